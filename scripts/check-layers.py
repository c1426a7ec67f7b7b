#!/usr/bin/env python3
"""Checks that every include of src/ points down the layers.

The layers are written once, at the top of src/CMakeLists.txt, as the list
KAIKEI_LAYERS: one quoted entry a layer, from the bottom, each naming its
libraries (folders below src/). A file may include a header of its own
library or of a library in a lower layer; never one of a higher layer, nor
one of another library of its own layer. Inside a subsystem (a library with
screens/ and print/ folders) the logic at its root uses neither its screens/
nor its print/, and print/ does not use screens/. A screen of another
subsystem is never included: it is opened through the screen registry; only
app, which calls each subsystem's registration, may include them. The core's
screens are a library of their own (corescreens): the whole of it counts as
screens.

No logic uses a widget: the logic of a subsystem (the files at the root of
its folder) includes nothing of the widget libraries (widgets, pickers,
corescreens), of the report engine (platform/report) nor of the print
modules' common library (printcommon); no file of core includes the report
engine, but those of core/reports, which install its host; and a
subsystem's print/ includes nothing of the widget libraries.

Two rules besides: only the work journal's own steps name its table or build
it (the others take it from core::WorkJournal::readable()), and outside the
screens, app and the shared data module's own files no file reaches
core/session/TDM.h, directly or through a header (computations, prints and
core logic take the data set and the scope as values).

Every include directive counts, whatever its form: "x/y.h" (looked for
beside the including file first, then below src/, as the compiler does) and
<x/y.h> when x/y.h is a file below src/ (a Qt or standard header is not),
with any spaces around the #, inside a conditional block or not. A directive
inside a comment or a string literal does not count.

Prints one line per wrong include (file:line and why) and exits 1 when there
is any; 0 otherwise.

  scripts/check-layers.py [REPO]
"""

import bisect
import functools
import os
import re
import sys

# The pieces of C++ source text the include reader tells apart; anything else
# is read a character at a time.
TOKEN = re.compile(r"""
    (?P<newline>\n)
  | (?P<blank>[ \t\f\v\r]+)
  | (?:[^\s"'/\#\w]|\w+(?=[^\w"']|\Z))(?:[^\n"'/\#\w]|\w+(?=[^\w"']|\Z))*
  | /\*.*?(?:\*/|\Z)
  | //[^\n]*
  | (?:u8|[uUL])?R"(?P<delimiter>[^()\\\s]{0,16})\(.*?(?:\)(?P=delimiter)"|\Z)
  | (?:u8|[uUL])?(?P<quote>["'])(?:\\.|(?!(?P=quote))[^\\\n])*(?P=quote)?
  | \.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*
  | [A-Za-z_][A-Za-z0-9_]*
  | (?P<hash>\#)
  | .
""", re.S | re.X)
# An include directive from its #: blanks and comments may stand around
# "include".
DIRECTIVE = re.compile(r"""
    \#(?:[ \t\f\v\r]|/\*.*?\*/)*include(?:[ \t\f\v\r]|/\*.*?\*/)*
    (?:"(?P<quoted>[^"\n]+)"|<(?P<bracketed>[^>\n]+)>)
""", re.S | re.X)
PARTS = ("screens", "print")
SCREEN_LIBRARIES = ("corescreens",)
# Headers of a library of screens that are no screen but a helper of the
# screens of every subsystem (and of app): only screens may include them.
SCREEN_HELPERS = ("corescreens/DepartmentScope.h", "aggregation/screens/Modules.h")
# The libraries of widgets, which neither logic nor print uses.
WIDGET_LIBRARIES = ("widgets", "pickers", "corescreens")
# The report engine and what the print modules share over it: print and
# screens use them, logic does not.
REPORT_LIBRARIES = ("platform/report", "printcommon")
# The libraries that are no subsystem's logic: the platform, the core, the
# libraries of widgets, the print modules' common library and the program.
NOT_SUBSYSTEMS = ("platform", "core") + WIDGET_LIBRARIES + ("printcommon", "app")


def read_layers(cmake_file):
    text = open(cmake_file, encoding="utf-8").read()
    m = re.search(r"set\(\s*KAIKEI_LAYERS\s+(.*?)\)", text, re.S)
    if not m:
        sys.exit(f"{cmake_file}: no set(KAIKEI_LAYERS ...) list")
    body = re.sub(r"#[^\n]*", "", m.group(1))
    layers = [entry.split() for entry in re.findall(r'"([^"]*)"', body)]
    if not layers:
        sys.exit(f"{cmake_file}: KAIKEI_LAYERS is empty")
    return layers


def include_directives(text):
    """(line, header as written, "<" or '"') of every include directive of a
    C++ source text, in order. Comments, string and character literals are
    skipped (a directive is a # that begins a line of code), and a line
    continued by a backslash is read as one; the line given is that of the
    #."""
    if "include" not in text:
        return []
    # Join continued lines, remembering where each joined line break was.
    joins = [m.start() for m in re.finditer(r"\\\r?\n", text)]
    code = re.sub(r"\\\r?\n", "", text)
    # Line breaks removed before each offset of code, to give original lines.
    removed = []
    shift = 0
    for at in joins:
        removed.append(at - shift)
        shift += len(re.match(r"\\\r?\n", text[at:]).group(0))
    found = []
    line = 1
    line_start = True  # nothing but blanks and comments yet on this line
    pos = 0
    while True:
        m = TOKEN.match(code, pos)
        if not m:
            break
        if m.group("newline"):
            line += 1
            line_start = True
        elif m.group("hash") and line_start:
            d = DIRECTIVE.match(code, pos)
            if d:
                header = d.group("quoted") or d.group("bracketed")
                form = '"' if d.group("quoted") else "<"
                found.append((line + bisect.bisect_right(removed, pos), header, form))
                pos = d.end()
                line += code.count("\n", m.start(), pos)
                line_start = False
                continue
            line_start = False
        elif not (m.group("blank") or m.group(0).startswith(("/*", "//"))):
            line_start = False
        line += code.count("\n", m.start(), m.end()) if not m.group("newline") else 0
        pos = m.end()
    return found


def project_header(src, rel, written, form):
    """The path below src/ of the project header an include of the file rel
    (below src/) reaches, or None when it reaches none (a Qt, standard or
    system header, or a generated one)."""
    candidates = [os.path.join(src, written)]
    if form == '"':
        candidates.insert(0, os.path.join(src, os.path.dirname(rel), written))
    for path in candidates:
        if os.path.isfile(path):
            below = os.path.relpath(os.path.normpath(path), src).replace(os.sep, "/")
            return None if below.startswith("../") else below
    return None


@functools.lru_cache(maxsize=None)
def project_includes(src):
    """{file below src/: [(line, header below src/, as written with its quotes
    or brackets)]} of every C++ file of src/."""
    includes = {}
    for file, rel in sources(src):
        with open(file, encoding="utf-8", errors="replace") as f:
            text = f.read()
        includes[rel] = []
        for number, written, form in include_directives(text):
            target = project_header(src, rel, written, form)
            if target is not None:
                shown = f'"{written}"' if form == '"' else f"<{written}>"
                includes[rel].append((number, target, shown))
    return includes


class Layers:
    def __init__(self, layers):
        self.rank = {}
        for i, libs in enumerate(layers):
            for lib in libs:
                self.rank[lib] = i
        # Longest folder first, so that a library inside another wins over it.
        self.libs = sorted(self.rank, key=len, reverse=True)

    def place(self, path):
        """(library, part) of a path below src/, or None outside every library.
        part is "screens" or "print" inside a subsystem's folder of that name
        and "screens" throughout a library of screens, else "" (its logic)."""
        for lib in self.libs:
            if path == lib or path.startswith(lib + "/"):
                if path in SCREEN_HELPERS:
                    return lib, "helper"
                if lib in SCREEN_LIBRARIES:
                    return lib, "screens"
                rest = path[len(lib) + 1:]
                first = rest.split("/", 1)[0] if "/" in rest else ""
                return lib, first if first in PARTS else ""
        return None


def check(repo):
    src = os.path.join(repo, "src")
    layers = Layers(read_layers(os.path.join(src, "CMakeLists.txt")))
    faults = []
    for rel, includes in project_includes(src).items():
        own = layers.place(rel)
        if own is None:
            continue
        lib, part = own
        for number, target, shown in includes:
            other = layers.place(target)
            if other is None:
                continue
            why = fault(layers, lib, part, *other) or widget_fault(rel, lib, part, other[0])
            if why:
                faults.append(f"src/{rel}:{number}: includes {shown}: {why}")
    return faults


def sources(src):
    """(path, path below src/ with forward slashes) of every C++ file of src/."""
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".h", ".hpp", ".cpp", ".cc")):
                file = os.path.join(root, name)
                yield file, os.path.relpath(file, src).replace(os.sep, "/")


def fault(layers, lib, part, olib, opart):
    if olib == lib:
        if opart == "helper":
            opart = "screens"  # a helper of the screens is theirs within its subsystem
        if part == "" and opart:
            return f"the logic of {lib} uses its {opart}/"
        if part == "print" and opart == "screens":
            return f"{lib}/print uses {lib}/screens"
        return None
    if layers.rank[olib] > layers.rank[lib]:
        return f"{olib} lies above {lib}"
    if layers.rank[olib] == layers.rank[lib]:
        return f"{olib} and {lib} lie in one layer"
    if opart == "helper":
        if part == "screens" or lib == "app":
            return None
        return f"a helper of the screens of {olib}: only screens use it"
    if opart == "screens" and lib != "app":
        return f"a screen of {olib}: open it through the screen registry"
    return None


def is_subsystem(lib):
    return lib.split("/", 1)[0] not in NOT_SUBSYSTEMS


def widget_fault(rel, lib, part, olib):
    """Why an include that keeps the layers still breaks the rules of widgets
    and print, or None."""
    if part == "" and is_subsystem(lib):
        if olib in WIDGET_LIBRARIES:
            return f"the logic of {lib} uses the widget library {olib}: widgets belong to its screens/"
        if olib in REPORT_LIBRARIES:
            return f"the logic of {lib} uses {olib}: prints belong to its print/"
    if (lib == "core" or lib.startswith("core/")) and olib == "platform/report":
        if not rel.startswith("core/reports/"):
            return "core uses the report engine outside core/reports/"
    if part == "print" and olib in WIDGET_LIBRARIES:
        return f"{lib}/print uses the widget library {olib}: widgets belong to {lib}/screens"
    return None


# The work journal is read through core::WorkJournal::readable(), which builds
# it first where a build is pending: no other file names its table or builds
# it itself, but the steps that read a pending build from the data set.
WORK_JOURNAL_STEPS = {
    "core/journal/WorkJournal.cpp",
    "core/storage/WorkJournalTable.cpp",
    "aggregation/Posting.cpp",
    "aggregation/InternalElimination.cpp",
    "tax/TaxWorkTables.cpp",
}
JOURNAL_ALIAS = re.compile(r"namespace\s+(\w+)\s*=\s*core::tables::journal::denpyou1\s*;")


def work_journal_readers(repo):
    src = os.path.join(repo, "src")
    faults = []
    for file, rel in sources(src):
        if rel in WORK_JOURNAL_STEPS:
            continue
        with open(file, encoding="utf-8", errors="replace") as f:
            text = f.read()
        names = ["core::tables::journal::denpyou1", "tables::journal::denpyou1"]
        names += JOURNAL_ALIAS.findall(text)
        table = re.compile(r"(?<![\w:])(?:" + "|".join(re.escape(n) for n in names) +
                           r")::(?:kTable|kQualified)\.(?:sql|name)\(")
        for number, line in enumerate(text.split("\n"), 1):
            if table.search(line):
                faults.append(f"src/{rel}:{number}: names the work journal's table: "
                              "take it from core::WorkJournal::readable()")
            elif "WorkJournal::ensureBuilt(" in line and not rel.startswith("core/"):
                faults.append(f"src/{rel}:{number}: builds the work journal: "
                              "take its table from core::WorkJournal::readable()")
    return faults


# The shared data module (core/session/TDM.h) is the screens' and app's:
# computations, prints and core logic take what they read of it as arguments
# (the data set as opened, core::OpenDataSet; the run's scope, core::Scope). Its
# own files and the operations that set it (opening a data set and the
# department check) may include it.
SHARED_MODULE = "core/session/TDM.h"
SHARED_MODULE_OWN = {
    "core/session/TDM.h",
    "core/session/TDM.cpp",
    "core/session/TDM_dates.cpp",
    "core/session/TDM_worktables.cpp",
    # Opening a data set binds it and loads the module's per-data-set state.
    "core/session/DataSetOpen.cpp",
    # The department check sets the module's current department.
    "core/session/DepartmentCheck.cpp",
}


def may_use_shared_module(rel):
    lib = rel.split("/", 1)[0]
    parts = rel.split("/")
    if lib in ("app",) + SCREEN_LIBRARIES:
        return True
    if lib == "pickers" and parts[-1].startswith("U_"):
        return True  # the pickers' screens
    return "screens" in parts[1:-1] or rel in SHARED_MODULE_OWN


def shared_module_readers(repo):
    src = os.path.join(repo, "src")
    includes = {rel: [(n, t) for n, t, _ in incs] for rel, incs in project_includes(src).items()}
    # The headers that bring the module in, directly or through another header.
    reaching = {SHARED_MODULE}
    grew = True
    while grew:
        grew = False
        for rel, incs in includes.items():
            if rel.endswith(".h") and rel not in reaching and any(t in reaching for _, t in incs):
                reaching.add(rel)
                grew = True
    faults = []
    for rel, incs in sorted(includes.items()):
        if may_use_shared_module(rel):
            continue
        for n, t in ((n, t) for n, t in incs if t in reaching):
            how = "" if t == SHARED_MODULE else f" (through {t})"
            faults.append(f"src/{rel}:{n}: reads the shared data module{how}: take the data set "
                          "(core::OpenDataSet) and the scope (core::Scope) as arguments")
    return faults


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.abspath(repo)
    faults = check(root) + work_journal_readers(root) + shared_module_readers(root)
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} fault(s) against the layers of src/CMakeLists.txt, the work journal's readers or the shared module's")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
