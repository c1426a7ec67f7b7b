#!/usr/bin/env python3
"""Tests of scripts/check-layers.py on small trees made in a temporary folder.

Each tree is a clean one (it passes) with one wrong include planted in it:
the check must fail and name the file and line of the include, in whichever
form it is written.

  python3 scripts/test_check_layers.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py")

LAYERS = """\
# The layers, from the bottom.
set(KAIKEI_LAYERS
  "platform/db"
  "platform/report"
  "core"
  "printcommon"
  "widgets"
  "corescreens pickers"
  "aggregation"
  "books"
  "tax"
  "app")
"""

# A tree that keeps every rule: each library uses its own logic and lower
# layers, screens use their print and logic, app includes every screen, the
# shared data module is read by screens, app and the pickers' screens only,
# and the work journal's table is named by its own steps. Widgets are used by
# screens only, the report engine by print, screens and core/reports, and the
# vouchers' logic reads the recently-used lists of core.
CLEAN = {
    "platform/db/Db.h": "#pragma once\n#include <QString>\n#include <vector>\n",
    "core/session/TDM.h": '#pragma once\n#include "platform/db/Db.h"\n',
    "core/session/TDM.cpp": '#include "TDM.h"\n',
    "core/session/Access.h": "#pragma once\n#include <platform/db/Db.h>\n",
    "core/journal/WorkJournal.cpp": "auto t = core::tables::journal::denpyou1::kTable.sql();\n"
                            "void f() { WorkJournal::ensureBuilt(); }\n",
    "corescreens/Password.h": '#pragma once\n#include "core/session/Access.h"\n',
    "pickers/Picker.h": '#pragma once\n#include "core/session/Access.h"\n',
    "pickers/U_Pick.h": '#pragma once\n#include "core/session/TDM.h"\n#include "pickers/Picker.h"\n',
    "platform/report/Report.h": '#pragma once\n#include "platform/db/Db.h"\n',
    "core/reports/ReportHost.cpp": '#include "platform/report/Report.h"\n',
    "core/reports/ReportServices.cpp": '#include <platform/report/Report.h>\n',
    "printcommon/Preview.h": '#pragma once\n#include "platform/report/Report.h"\n'
                             '#include "core/session/Access.h"\n',
    "widgets/Grid.h": '#pragma once\n#include "platform/report/Report.h"\n'
                      '#include <printcommon/Preview.h>\n',
    "core/journal/RecentLists.h": '#pragma once\n#include "core/session/Access.h"\n',
    "aggregation/Run.h": '#pragma once\n#include "core/session/Access.h"\n',
    "aggregation/screens/Modules.h": '#pragma once\n#include "aggregation/Run.h"\n',
    "aggregation/screens/RunScreen.h": '#pragma once\n#include "aggregation/Run.h"\n'
                                       '#include <core/session/TDM.h>\n#include <pickers/Picker.h>\n'
                                       '#include "widgets/Grid.h"\n',
    "aggregation/print/RunPrint.h": '#pragma once\n#include "aggregation/Run.h"\n',
    "books/Ledger.h": "#pragma once\n#include <aggregation/Run.h>\n#include \"core/session/Access.h\"\n"
                      "#include <QList>\n#include <map>\n",
    "books/Ledger.cpp": '#include "Ledger.h"\n#include "aggregation/print/RunPrint.h"\n',
    "books/print/LedgerPrint.h": '#pragma once\n#include "books/Ledger.h"\n'
                                 '#include <aggregation/print/RunPrint.h>\n'
                                 '#include "printcommon/Preview.h"\n#include <platform/report/Report.h>\n',
    "books/Journal.cpp": '#include "core/journal/RecentLists.h"\n',
    "books/screens/LedgerScreen.h": '#pragma once\n#include "books/print/LedgerPrint.h"\n'
                                    '#include "pickers/Picker.h"\n',
    "books/screens/LedgerScreen.cpp": '#include "LedgerScreen.h"\n#include "../Ledger.h"\n'
                                      '#include <core/session/TDM.h>\n#include "pickers/U_Pick.h"\n',
    "tax/Tax.h": '#pragma once\n#include "books/Ledger.h"\n',
    "app/Main.cpp": '#include "core/session/TDM.h"\n#include <books/screens/LedgerScreen.h>\n'
                    '#include "aggregation/screens/RunScreen.h"\n#include <corescreens/Password.h>\n',
    "app/Registration.cpp": "// A screen of books: #include <books/screens/LedgerScreen.h>\n",
}

# The planted file's first lines, so that the include is not its first line.
HEAD = "// A file of the planted tree.\n#pragma once\n\n"
LINE = 4


def run_check(files):
    """(exit status, lines printed) of the check on a tree of the given files
    (path below src/: text) besides the layer list."""
    with tempfile.TemporaryDirectory() as repo:
        src = os.path.join(repo, "src")
        os.makedirs(src)
        with open(os.path.join(src, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write(LAYERS)
        for rel, text in files.items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, repo], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


def faults(lines):
    """The lines that name a fault (all but the closing count)."""
    return [line for line in lines if line.startswith("src/")]


def written(header, form):
    return f'"{header}"' if form == '"' else f"<{header}>"


class LayerCheck(unittest.TestCase):
    def expect_faults(self, files, expected):
        """The check fails on CLEAN with files planted, naming exactly the
        expected (file:line, words of its message)."""
        status, lines = run_check({**CLEAN, **files})
        self.assertEqual(status, 1, lines)
        found = faults(lines)
        self.assertEqual(sorted(line.split(": ", 1)[0] for line in found),
                         sorted(where for where, _ in expected), lines)
        for where, words in expected:
            self.assertTrue(any(line.startswith(where + ": ") and words in line for line in found),
                            f"{where}: {words!r} not in {lines}")

    def expect_each_include_fault(self, cases):
        """Each (file planted, header it includes, words of the message): the
        include, written in either form, is the one fault named."""
        for rel, header, words in cases:
            for form in '"<':
                with self.subTest(file=rel, include=written(header, form)):
                    self.expect_faults(
                        {rel: HEAD + f"#include {written(header, form)}\n"},
                        [(f"src/{rel}:{LINE}", f"includes {written(header, form)}: {words}")])

    def test_a_clean_tree_passes(self):
        status, lines = run_check(CLEAN)
        self.assertEqual((status, lines), (0, []))

    def test_each_include_rule_fails_in_either_form(self):
        # (file planted, header it includes, words of the message)
        cases = [
            ("core/Bad.cpp", "books/Ledger.h", "books lies above core"),
            ("aggregation/Bad.cpp", "books/print/LedgerPrint.h", "books lies above aggregation"),
            ("pickers/Bad.cpp", "corescreens/Password.h", "corescreens and pickers lie in one layer"),
            ("corescreens/Bad.cpp", "pickers/Picker.h", "pickers and corescreens lie in one layer"),
            ("books/Bad.cpp", "books/screens/LedgerScreen.h", "the logic of books uses its screens/"),
            ("books/Bad.cpp", "books/print/LedgerPrint.h", "the logic of books uses its print/"),
            ("books/print/Bad.cpp", "books/screens/LedgerScreen.h",
             "books/print uses books/screens"),
            ("books/screens/Bad.cpp", "aggregation/screens/RunScreen.h",
             "a screen of aggregation: open it through the screen registry"),
            # A helper of the screens of every subsystem is still screens.
            ("aggregation/Bad.cpp", "aggregation/screens/Modules.h",
             "the logic of aggregation uses its screens/"),
            ("aggregation/print/Bad.cpp", "aggregation/screens/Modules.h",
             "aggregation/print uses aggregation/screens"),
            ("books/Bad.cpp", "aggregation/screens/Modules.h",
             "a helper of the screens of aggregation: only screens use it"),
            ("tax/Bad.cpp", "corescreens/Password.h",
             "a screen of corescreens: open it through the screen registry"),
        ]
        self.expect_each_include_fault(cases)

    def test_neither_logic_nor_print_uses_widgets(self):
        # (file planted, header it includes, words of the message)
        cases = [
            ("books/Bad.cpp", "widgets/Grid.h",
             "the logic of books uses the widget library widgets: widgets belong to its screens/"),
            ("books/Bad.h", "pickers/Picker.h",
             "the logic of books uses the widget library pickers"),
            ("aggregation/Bad.cpp", "platform/report/Report.h",
             "the logic of aggregation uses platform/report: prints belong to its print/"),
            ("tax/Bad.cpp", "printcommon/Preview.h",
             "the logic of tax uses printcommon: prints belong to its print/"),
            ("core/Bad.cpp", "platform/report/Report.h",
             "core uses the report engine outside core/reports/"),
            ("core/tables/Bad.h", "platform/report/Report.h",
             "core uses the report engine outside core/reports/"),
            ("books/print/Bad.cpp", "widgets/Grid.h",
             "books/print uses the widget library widgets: widgets belong to books/screens"),
            ("aggregation/print/Bad.h", "pickers/Picker.h",
             "aggregation/print uses the widget library pickers"),
        ]
        self.expect_each_include_fault(cases)

    def test_the_shared_module_is_reached_only_by_screens_and_app(self):
        reads = "reads the shared data module"
        cases = [
            # (file planted, header it includes, words of each message)
            ("books/Bad.cpp", "core/session/TDM.h", [reads + ": take the data set"]),
            ("aggregation/print/Bad.cpp", "core/session/TDM.h", [reads + ": take the data set"]),
            ("core/Bad.cpp", "core/session/TDM.h", [reads + ": take the data set"]),
            ("pickers/Bad.cpp", "core/session/TDM.h", [reads + ": take the data set"]),
            # Through a header that may include it itself (a widget the logic
            # may not use besides).
            ("books/Bad.cpp", "pickers/U_Pick.h",
             [reads + " (through pickers/U_Pick.h)", "the logic of books uses the widget library"]),
        ]
        for rel, header, messages in cases:
            for form in '"<':
                with self.subTest(file=rel, include=written(header, form)):
                    self.expect_faults({rel: HEAD + f"#include {written(header, form)}\n"},
                                       [(f"src/{rel}:{LINE}", words) for words in messages])
        # Through a header of the logic that includes it: both are named.
        for form in '"<':
            with self.subTest(through="core/Session.h", form=form):
                self.expect_faults(
                    {"core/Session.h": HEAD + f"#include {written('core/session/TDM.h', form)}\n",
                     "books/Bad.cpp": HEAD + f"#include {written('core/Session.h', form)}\n"},
                    [(f"src/core/Session.h:{LINE}", reads + ": take"),
                     (f"src/books/Bad.cpp:{LINE}", reads + " (through core/Session.h)")])

    def test_only_the_work_journals_steps_name_or_build_its_table(self):
        # (words of the message, text after HEAD, line of the fault)
        cases = [
            ("names the work journal's table",
             "auto t = core::tables::journal::denpyou1::kTable.sql();\n", LINE),
            ("names the work journal's table",
             "namespace wj = core::tables::journal::denpyou1;\n"
             "auto t = wj::kQualified.name();\n", LINE + 1),
            ("builds the work journal", "void f() { core::WorkJournal::ensureBuilt(a); }\n", LINE),
        ]
        for words, text, line in cases:
            with self.subTest(text=text):
                self.expect_faults({"books/Bad.cpp": HEAD + text},
                                   [(f"src/books/Bad.cpp:{line}", words)])

    def test_every_spelling_of_an_include_counts(self):
        # An include of a higher layer from core/Bad.cpp, spelt in many ways;
        # (text after HEAD, line of its #).
        cases = [
            ('#include "books/Ledger.h"\n', LINE),
            ("#include <books/Ledger.h>\n", LINE),
            ('#  include "books/Ledger.h"\n', LINE),
            ("  #include <books/Ledger.h>\n", LINE),
            ('\t# \tinclude\t"books/Ledger.h"  // the ledger\n', LINE),
            ("#include<books/Ledger.h>\n", LINE),
            ('/* a note */ #include "books/Ledger.h"\n', LINE),
            ('#/* a note */include "books/Ledger.h"\n', LINE),
            ('#include \\\n  "books/Ledger.h"\n', LINE),
            ('#if defined(LEDGER)\n#  include "books/Ledger.h"\n#endif\n', LINE + 1),
            ("#ifdef LEDGER\n#else\n  #  include <books/Ledger.h>\n#endif\n", LINE + 2),
            ('#if 0\n#include "books/Ledger.h"\n#endif\n', LINE + 1),
            # Written from the including file's folder.
            ('#include "../books/Ledger.h"\n', LINE),
            # Code and comments before it that look like a string or a comment.
            ('const char* s = "/*";\n#include "books/Ledger.h"\n', LINE + 1),
            ("int n = 1'000'000; char c = '\"';\n#include <books/Ledger.h>\n", LINE + 1),
            ('auto r = R"x(\n)" */ /*\n)x";\n#include "books/Ledger.h"\n', LINE + 3),
            ("/* one\n   two */\n#include <books/Ledger.h>\n", LINE + 2),
        ]
        for text, line in cases:
            with self.subTest(text=text):
                self.expect_faults({"core/Bad.cpp": HEAD + text},
                                   [(f"src/core/Bad.cpp:{line}", "books lies above core")])

    def test_what_is_no_include_of_a_project_header_passes(self):
        cases = [
            '// #include "books/Ledger.h"\n',
            "/* #include <books/Ledger.h> */\n",
            '/*\n#include "books/Ledger.h"\n*/\n',
            '/* a note */ // #include "books/Ledger.h"\n',
            '#include "core/session/Access.h" /*\n#include "books/Ledger.h" */\n',
            'const char* s = "#include \\"books/Ledger.h\\"";\n',
            'auto r = R"(\n#include "books/Ledger.h"\n)";\n',
            'auto r = u8R"x(\n#include <books/Ledger.h>\n)x";\n',
            "int x; #include <books/Ledger.h>\n",
            # Not a file below src/: a Qt, standard or system header.
            "#include <QString>\n#include <vector>\n#include <sys/stat.h>\n",
            '#include "Ledger.h"\n#include <books/Missing.h>\n',
            # A folder, not a file.
            "#include <books>\n",
        ]
        for text in cases:
            with self.subTest(text=text):
                status, lines = run_check({**CLEAN, "core/Bad.cpp": HEAD + text})
                self.assertEqual((status, lines), (0, []))


if __name__ == "__main__":
    unittest.main()
