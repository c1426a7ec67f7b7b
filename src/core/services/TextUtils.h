#pragma once
// Space handling and byte-safe cutting of texts.

#include <QString>

// Every half-width blank and every full-width blank (U+3000) removed.
QString DelSpace(const QString& text);
// Full-width blanks made half-width, then every half-width blank removed:
// the same result as DelSpace.
QString DelSpace2(const QString& text);
// Full-width blanks made half-width, then characters up to U+0020 (blanks and
// control characters) removed from both ends.
QString ZenSpaceTrim(const QString& text);
// The first n bytes of text in the Japanese ANSI code page (CP932), or n − 1
// when byte n would be the first byte of a double-byte character; a shorter
// text whole.
QString LeftByteStr(const QString& text, int n);
