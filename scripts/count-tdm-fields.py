#!/usr/bin/env python3
# Counts the data members declared in the public section of TDM (one per name:
# "QString a, b;" counts two). Reads src/core/session/TDM.h, or the header given on
# standard input with "-"; "-v" lists the names as well.
#   python3 scripts/count-tdm-fields.py
#   git show <rev>:src/core/session/TDM.h | python3 scripts/count-tdm-fields.py -
import pathlib, re, sys

args = sys.argv[1:]
src = sys.stdin.read() if "-" in args else pathlib.Path("src/core/session/TDM.h").read_text(encoding="utf-8")
body = src[src.index("class TDM"):]
body = body[body.index(" public:"):body.index(" private:")]
body = re.sub(r"//[^\n]*", "", body)
names = []
# A nested struct declared with a member: "struct X { ... } name;".
nested = r"struct\s+\w+\s*\{[^}]*\}\s*(\w+)\s*;"
names += re.findall(nested, body)
body = re.sub(nested, "", body)
# Parameter lists mark functions; bodies end declarations as ";" does.
while re.search(r"\([^()]*\)", body):
    body = re.sub(r"\([^()]*\)", "@", body)
body = re.sub(r"\{[^{}]*\}", "{}", body)
for stmt in re.split(r";|\{\}", body):
    s = " ".join(stmt.split()).replace("public:", "").strip()
    if not s or "@" in s or s.startswith(("using", "static", "friend", "enum", "Q_OBJECT")):
        continue
    s = re.sub(r"<[^<>]*(<[^<>]*>[^<>]*)*>", "<>", s)  # template arguments
    s = re.sub(r"=[^,]*", "", s)  # initialisers
    parts = [p.strip() for p in s.split(",") if p.strip()]
    names += [p.split()[-1] for p in parts]
print(len(names))
if "-v" in args:
    print(" ".join(names))
