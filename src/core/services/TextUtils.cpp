/*
 * Removes and trims blanks, treating the full-width blank U+3000 like a half-width one.
 * Byte-limited cutting is left to the CP932 helper.
 */
#include "core/services/TextUtils.h"

#include "platform/db/Cp932.h"

namespace {
constexpr QChar kFullWidthSpace(0x3000);
}

QString DelSpace(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text)
    if (c != QLatin1Char(' ') && c != kFullWidthSpace) out.append(c);
  return out;
}

QString DelSpace2(const QString& text) {
  QString spaced = text;
  spaced.replace(kFullWidthSpace, QLatin1Char(' '));
  return spaced.remove(QLatin1Char(' '));
}

QString ZenSpaceTrim(const QString& text) {
  QString spaced = text;
  spaced.replace(kFullWidthSpace, QLatin1Char(' '));
  qsizetype begin = 0;
  qsizetype end = spaced.size();
  while (begin < end && spaced[begin].unicode() <= 0x20) ++begin;
  while (end > begin && spaced[end - 1].unicode() <= 0x20) --end;
  return spaced.mid(begin, end - begin);
}

QString LeftByteStr(const QString& text, int n) { return cp932::leftBytes(text, n); }
