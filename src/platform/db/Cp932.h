// Japanese ANSI code page (CP932) helpers: encoding, decoding, byte lengths and
// byte-safe cuts. Column widths, CSV files and fixed-width fields count CP932 bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace cp932 {

// Maps the code points that Linux input methods produce for characters of the
// code page to the ones the code page maps (WAVE DASH → FULLWIDTH TILDE, MINUS
// SIGN → FULLWIDTH HYPHEN-MINUS, ...). Other characters are kept.
QString normalize(QStringView text);

// Encodes to CP932 after normalize(); a character the code page lacks becomes '?'.
QByteArray encode(QStringView text);

// Decodes CP932 bytes; an invalid sequence becomes U+FFFD.
QString decode(QByteArrayView bytes);

// Number of bytes encode(text) produces.
qsizetype byteLength(QStringView text);

// The longest leading part of text whose encoding takes at most maxBytes bytes,
// cut between characters only (a double-byte character is never split).
QString leftBytes(QStringView text, qsizetype maxBytes);

}  // namespace cp932
