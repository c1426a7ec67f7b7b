#!/usr/bin/env python3
# Counts (1) local widget helpers: file-scope free functions returning a widget
# pointer, defined in a .cpp outside src/widgets and src/platform; (2) function bodies over 80 lines.
import re, sys, pathlib
root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else 'src')
W = r'(QPushButton|QLabel|QLineEdit|QRadioButton|QCheckBox|QGroupBox|QSpinBox|QComboBox|QWidget|QHBoxLayout|QGridLayout|QFrame|QToolButton)'
helper = re.compile(r'^(static )?' + W + r'\s*\*\s*([a-zA-Z_]+)\(')
sig = re.compile(r'^[A-Za-z_~][^;{}()]*\([^;]*\)[^;]*\{\s*$')
helpers, long = [], []
for p in sorted(root.rglob('*.cpp')):
    lines = p.read_text(encoding='utf-8').splitlines()
    rel = str(p)
    if not rel.startswith(str(root / 'widgets')) and not rel.startswith(str(root / 'platform')):
        helpers += [f'{rel}:{i+1}:{m.group(3)}' for i, l in enumerate(lines) if (m := helper.match(l))]
    i = 0
    while i < len(lines):
        l = lines[i]
        # a function definition starts at column 0 (possibly a multi-line signature)
        if l and not l[0].isspace() and not l.startswith(('namespace', '}', '#', '//', 'using', 'struct', 'class', 'enum')) and '(' in l:
            j = i
            while j < len(lines) and '{' not in lines[j] and ';' not in lines[j]: j += 1
            if j < len(lines) and '{' in lines[j] and ';' not in lines[j].split('{')[0]:
                depth, k = 0, j
                while k < len(lines):
                    depth += lines[k].count('{') - lines[k].count('}')
                    if depth <= 0: break
                    k += 1
                n = k - i + 1
                if n > 80: long.append(f'{rel}:{i+1}: {n} lines')
                i = k + 1; continue
        i += 1
print('local widget helpers:', len(helpers)); [print('  ', h) for h in helpers]
print('functions over 80 lines:', len(long)); [print('  ', h) for h in long]
