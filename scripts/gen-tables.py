#!/usr/bin/env python3
"""Writes src/core/tables/ from the table scripts of resources/sql/.

One header per table and database: the table's name, a constant per column
(its name as a record holds it and quoted for SQL text) and the ordered
column list, as the CREATE TABLE statement declares them. The same table
name in two databases (kamoku, head, BUMON, denpyou1) gets a header for each,
named after the database: AAA_kamoku.h, WWW_kamoku.h.

  scripts/gen-tables.py [REPO]          write the headers
  scripts/gen-tables.py --check [REPO]  exit 1 (naming the files) when the
                                        headers differ from what it writes
"""

import os
import re
import sys

# Script → (file prefix, namespace, what the database is).
SCRIPTS = [
    ("MakeHeadM.sql", "HM", "hm", "the program folder's database 'HM'"),
    ("MakeTableA.sql", "AAA", "aaa", "the data folder's database 'AAA'"),
    ("MakeTableW.sql", "WWW", "www", "the work folder's database 'WWW'"),
    ("MakeTableJ.sql", "Journal", "journal",
     "the work journal (journal.db, attached to 'WWW' as \"journal\")"),
    ("MakeWorkTables.sql", "Work", "work",
     "the work tables the program creates while it computes and prints"),
]

# The work tables are not created by one script run at opening: each module
# creates its own when it needs it, from the header's kCreate. A statement may
# be preceded by "-- header: NAME" where two modules use one table name with
# different layouts (WKTBL); the header and namespace are then named NAME.
WORK = "MakeWorkTables.sql"

CREATE = re.compile(
    r'(?:/\*header:(\w+)\*/\s*)?'
    r'(CREATE\s+TABLE\s+IF\s+NOT\s+EXISTS\s+(?:"(\w+)"\.)?"([^"]+)"\s*\((.*?)\);)', re.S)
COLUMN = re.compile(r'^"([^"]+)"\s+([A-Z]+(?:\(\d+\))?)(?:\s+[A-Z ]+)?$')


def strip_comments(text):
    text = re.sub(r'^--\s*header:\s*(\w+)\s*$', r'/*header:\1*/', text, flags=re.M)
    return "\n".join(line.split("--", 1)[0].rstrip() for line in text.splitlines())


def tables(script_text):
    for m in CREATE.finditer(strip_comments(script_text)):
        alias, statement, schema, table, body = m.groups()
        columns = []
        for item in (part.strip() for part in body.split(",")):
            c = COLUMN.match(item)
            if c:
                columns.append((c.group(1), c.group(2)))
        yield alias, statement, schema, table, columns


def quoted(name):
    return '"' + name.replace('"', '""') + '"'


def u16(text):
    return 'u"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def identifier(name, prefix, table, script):
    if not re.fullmatch(r"[^\W\d]\w*", name):
        sys.exit(f"{script}: column {name} of {table} is no C++ name")
    return name


def header(script, prefix, ns, what, schema, table, columns, alias=None, statement=None):
    space = f"core::tables::{ns}::{alias or table}"
    out = [
        f"// Written by scripts/gen-tables.py from resources/sql/{script}; do not edit.",
        f"// The table {table} of {what}.",
        "// clang-format off",
        "#pragma once",
        "",
        "#include <array>",
        "",
        '#include "core/tables/Identifier.h"',
        "",
        f"namespace {space} {{",
        "",
        f"inline constexpr Table kTable{{{u16(table)}, {u16(quoted(table))}}};",
    ]
    if schema:
        out.append(f"inline constexpr Table kQualified{{{u16(table)}, "
                   f"{u16(quoted(schema) + '.' + quoted(table))}}};")
    if statement:
        out.append(f"inline constexpr Statement kCreate{{{u16(statement)}}};")
    out.append("")
    for name, decl in columns:
        ident = identifier(name, prefix, table, script)
        out.append(f"inline constexpr Column {ident}{{{u16(name)}, {u16(quoted(name))}}};  // {decl}")
    out.append("")
    out.append(f"inline constexpr std::array<Column, {len(columns)}> kColumns{{")
    for name, _ in columns:
        out.append(f"    {name},")
    out.append("};")
    out.append("")
    out.append(f"}}  // namespace {space}")
    out.append("// clang-format on")
    return "\n".join(out) + "\n"


def alias_header(script, prefix, ns, what, table, first_prefix, first_ns):
    return "\n".join([
        f"// Written by scripts/gen-tables.py from resources/sql/{script}; do not edit.",
        f"// The table {table} of {what}: the layout of {first_prefix}_{table}.h.",
        "#pragma once",
        "",
        f'#include "core/tables/{first_prefix}_{table}.h"',
        "",
        f"namespace core::tables::{ns} {{",
        f"namespace {table} = {first_ns}::{table};",
        f"}}  // namespace core::tables::{ns}",
    ]) + "\n"


def expected(repo):
    files, layouts, work = {}, {}, []
    for script, prefix, ns, what in SCRIPTS:
        text = open(os.path.join(repo, "resources", "sql", script), encoding="utf-8").read()
        for alias, statement, schema, table, columns in tables(text):
            name = f"{prefix}_{alias or table}.h"
            if name in files:
                sys.exit(f"{script}: table {alias or table} twice")
            layout = (table, schema, tuple(columns))
            if script == WORK:
                files[name] = header(script, prefix, ns, what, schema, table, columns, alias,
                                     statement)
                work.append(alias or table)
            elif layout in layouts:
                files[name] = alias_header(script, prefix, ns, what, table, *layouts[layout])
            else:
                layouts[layout] = (prefix, ns)
                files[name] = header(script, prefix, ns, what, schema, table, columns)
    files[INDEX] = work_index(work)
    return files


INDEX = "WorkTables.h"


def work_index(names):
    out = [
        f"// Written by scripts/gen-tables.py from resources/sql/{WORK}; do not edit.",
        "// Every work table with its statement and columns, for the check that each",
        "// statement makes the columns its header lists.",
        "// clang-format off",
        "#pragma once",
        "",
        "#include <span>",
        "",
    ]
    out += [f'#include "core/tables/Work_{n}.h"' for n in names]
    out += [
        "",
        "namespace core::tables::work {",
        "",
        "struct WorkTable {",
        "  Table table;",
        "  Statement create;",
        "  std::span<const Column> columns;",
        "};",
        "",
        "inline constexpr WorkTable kAll[] = {",
    ]
    out += [f"    {{{n}::kTable, {n}::kCreate, {n}::kColumns}}," for n in names]
    out += ["};", "", "}  // namespace core::tables::work", "// clang-format on"]
    return "\n".join(out) + "\n"


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    repo = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(repo, "src", "core", "tables")
    files = expected(repo)
    generated = {f for f in os.listdir(folder) if (f.startswith(tuple(p + "_" for _, p, _, _ in SCRIPTS))
                 or f == INDEX) and f.endswith(".h")} if os.path.isdir(folder) else set()
    if check:
        wrong = sorted(f for f in files if not os.path.exists(os.path.join(folder, f))
                       or open(os.path.join(folder, f), encoding="utf-8").read() != files[f])
        wrong += sorted(f"{f} (no table)" for f in generated - files.keys())
        for f in wrong:
            print(f"src/core/tables/{f}: not as scripts/gen-tables.py writes it")
        return 1 if wrong else 0
    os.makedirs(folder, exist_ok=True)
    for f in generated - files.keys():
        os.remove(os.path.join(folder, f))
    for f, text in files.items():
        with open(os.path.join(folder, f), "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
