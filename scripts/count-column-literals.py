#!/usr/bin/env python3
# Counts quoted column names of resources/sql/*.sql in src/ outside src/core/tables/:
# "name" (a C++ literal) and \"name\" (an SQL identifier in a C++ literal).
#   count-column-literals.py [REPO [TOP]] [--names-from OTHER]
# --names-from takes the column names from OTHER's scripts (to count an older
# tree by the names the current scripts declare).
import os, re, sys, collections
args = sys.argv[1:]
names_from = None
if "--names-from" in args:
    i = args.index("--names-from")
    names_from = args[i + 1]
    del args[i:i + 2]
repo = args[0] if args else "."
names_from = names_from or repo
names = set()
for f in os.listdir(f"{names_from}/resources/sql"):
    if f.endswith(".sql"):
        for body in re.findall(r'CREATE TABLE[^(]*\((.*?)\);', open(f"{names_from}/resources/sql/{f}", encoding="utf-8").read(), re.S):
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
for n, c in per_name.most_common(int(args[1]) if len(args) > 1 else 15):
    print(f"  {n}: {c}")
