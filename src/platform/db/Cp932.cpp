#include "platform/db/Cp932.h"
#include "platform/db/Cp932Controls.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace cp932 {
namespace {

constexpr const char* kCodec = "Shift_JIS";

char16_t normalizedChar(char16_t c) {
  switch (c) {
    case 0x301C:
      return 0xFF5E;  // WAVE DASH → FULLWIDTH TILDE
    case 0x2212:
      return 0xFF0D;  // MINUS SIGN → FULLWIDTH HYPHEN-MINUS
    case 0x2016:
      return 0x2225;  // DOUBLE VERTICAL LINE → PARALLEL TO
    case 0x2014:
      return 0x2015;  // EM DASH → HORIZONTAL BAR
    case 0x00A2:
      return 0xFFE0;  // CENT SIGN
    case 0x00A3:
      return 0xFFE1;  // POUND SIGN
    case 0x00AC:
      return 0xFFE2;  // NOT SIGN
    case 0x00A6:
      return 0xFFE4;  // BROKEN BAR
    case 0x00A5:
      return 0x005C;  // YEN SIGN: the code page's 0x5C
    default:
      return c;
  }
}

// Bytes of one character (one code point, given as its UTF-16 units).
QByteArray encodeChar(QStringEncoder& encoder, QStringView ch) {
  if (ch.size() == 1 && ch.front().unicode() < 0x80)
    return QByteArray(1, char(ch.front().unicode()));
  encoder.resetState();
  QByteArray bytes = encoder.encode(ch);
  if (encoder.hasError() || bytes.isEmpty()) {
    encoder = QStringEncoder(kCodec);
    return QByteArray(1, '?');
  }
  return bytes;
}

template <typename F>
void forEachChar(QStringView text, F&& f) {
  qsizetype i = 0;
  while (i < text.size()) {
    qsizetype n =
        (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    if (!f(text.mid(i, n))) return;
    i += n;
  }
}

// IBM's table against the code page for the three controls it swaps; the
// mapping is its own inverse in neither direction, so each has its table.
char16_t controlFromIcu(char16_t c) {
  switch (c) {
    case 0x001C:
      return 0x001A;
    case 0x007F:
      return 0x001C;
    case 0x001A:
      return 0x007F;
    default:
      return c;
  }
}
char16_t controlToIcu(char16_t c) {
  switch (c) {
    case 0x001A:
      return 0x001C;
    case 0x001C:
      return 0x007F;
    case 0x007F:
      return 0x001A;
    default:
      return c;
  }
}

bool swappedControl(char16_t c) { return c == 0x001A || c == 0x001C || c == 0x007F; }

}  // namespace

void restoreControls(QString& decoded) {
  for (QChar& c : decoded)
    if (swappedControl(c.unicode())) c = QChar(controlFromIcu(c.unicode()));
}

QString normalize(QStringView text) {
  QString out = text.toString();
  for (QChar& c : out) c = QChar(normalizedChar(c.unicode()));
  return out;
}

QByteArray encode(QStringView text) {
  const QString norm = normalize(text);
  QString forIcu = norm;
  for (QChar& c : forIcu)
    if (swappedControl(c.unicode())) c = QChar(controlToIcu(c.unicode()));
  QStringEncoder encoder(kCodec);
  QByteArray whole = encoder.encode(forIcu);
  if (!encoder.hasError()) return whole;
  // Slow path: some character is missing from the code page (encodeChar
  // writes a byte below 0x80 as it is).
  QStringEncoder charEncoder(kCodec);
  QByteArray out;
  forEachChar(norm, [&](QStringView ch) {
    out += encodeChar(charEncoder, ch);
    return true;
  });
  return out;
}

QString decode(QByteArrayView bytes) {
  QStringDecoder decoder(kCodec);
  QString text = decoder.decode(bytes);
  restoreControls(text);
  return text;
}

qsizetype byteLength(QStringView text) {
  bool ascii = true;
  for (const QChar c : text) ascii = ascii && c.unicode() < 0x80;
  return ascii ? text.size() : encode(text).size();
}

QString leftBytes(QStringView text, qsizetype maxBytes) {
  if (maxBytes <= 0) return QString();
  if (text.size() * 2 <= maxBytes) return text.toString();   // at most two bytes a character
  if (byteLength(text) <= maxBytes) return text.toString();  // the sum of its characters' bytes
  const QString norm = normalize(text);
  QStringEncoder encoder(kCodec);
  qsizetype used = 0;
  qsizetype end = 0;  // in UTF-16 units of text (normalize keeps positions)
  forEachChar(norm, [&](QStringView ch) {
    const qsizetype n = encodeChar(encoder, ch).size();
    if (used + n > maxBytes) return false;
    used += n;
    end += ch.size();
    return true;
  });
  return text.left(end).toString();
}

}  // namespace cp932
