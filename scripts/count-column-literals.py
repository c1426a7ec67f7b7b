#!/usr/bin/env python3
# Counts quoted column names of resources/sql/*.sql in src/ outside src/core/tables/:
# "name" (a C++ literal) and \"name\" (an SQL identifier in a C++ literal).
import os, re, sys, collections
repo = sys.argv[1] if len(sys.argv) > 1 else "."
names = set()
for f in os.listdir(f"{repo}/resources/sql"):
    if f.endswith(".sql"):
        for body in re.findall(r'CREATE TABLE[^(]*\((.*?)\);', open(f"{repo}/resources/sql/{f}", encoding="utf-8").read(), re.S):
            names |= set(re.findall(r'^\s*"([^"]+)"\s+[A-Z]', body.replace(",", ",\n"), re.M))
pat = re.compile(r'\\?"(' + "|".join(map(re.escape, sorted(names, key=len, reverse=True))) + r')\\?"')
per_name, per_file = collections.Counter(), collections.Counter()
for root, _, files in os.walk(f"{repo}/src"):
    if os.path.normpath(root).endswith(os.path.join("core", "tables")):
        continue
    for f in files:
        if f.endswith((".cpp", ".h")):
            p = os.path.join(root, f)
            for m in pat.finditer(open(p, encoding="utf-8").read()):
                per_name[m.group(1)] += 1; per_file[p] += 1
print("columns:", len(names), "occurrences:", sum(per_name.values()), "files:", len(per_file))
for n, c in per_name.most_common(int(sys.argv[2]) if len(sys.argv) > 2 else 15):
    print(f"  {n}: {c}")
