/*
 * Splits CSV lines in one character-by-character pass whose quoting rules and limits come from
 * CsvOptions, and reads a file into lines after choosing its encoding.
 */
#include "core/CsvReader.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/db/Cp932.h"

CsvOptions CsvOptions::tableCsv() {
  CsvOptions o;
  o.maxValues = 1001;
  return o;
}

CsvOptions CsvOptions::voucherCsv() {
  CsvOptions o;
  o.keepQuotedCommas = true;
  return o;
}

CsvOptions CsvOptions::outsideOffice() {
  CsvOptions o;
  o.quotedValues = false;
  o.maxValues = 18;
  o.maxValueLength = 100;
  o.maxLineLength = 500;
  return o;
}

QStringList splitCsvLine(const QString& line, const CsvOptions& options, bool* cut) {
  QStringList values;
  QString value;
  bool inQuotes = false;
  bool atStart = true;  // nothing of the current value read yet
  bool wasCut = false;
  int kept = 0;  // characters of the line kept so far, separators included

  // Runs at each separator and once at line end: a value longer than maxValueLength is cut to that
  // length and the cut is reported.
  const auto finishValue = [&] {
    if (options.maxValueLength > 0 && value.size() > options.maxValueLength) {
      value.truncate(options.maxValueLength);
      wasCut = true;
    }
    values.append(value);
    value.clear();
    atStart = true;
  };

  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (c == u'"') {
      // Example with quotedValues off: a"b",c gives ab and c, because the quotes only switch
      // whether commas are dropped.
      if (!options.quotedValues) {
        inQuotes = !inQuotes;
        continue;
      }
      if (inQuotes) {
        if (i + 1 < line.size() && line.at(i + 1) == u'"') {
          ++i;  // "" is one quote, kept below
        } else {
          inQuotes = false;
          continue;
        }
      } else if (atStart) {
        inQuotes = true;
        atStart = false;
        continue;
      }
    } else if (c == u',') {
      if (inQuotes) {
        if (!options.keepQuotedCommas) continue;
      } else {
        if (options.maxLineLength > 0 && kept >= options.maxLineLength) {
          wasCut = true;
          break;
        }
        ++kept;
        finishValue();
        // With maxValues 18, the eighteenth comma ends the split with 18 values, and the rest of
        // the line is dropped.
        if (options.maxValues > 0 && values.size() >= options.maxValues) {
          wasCut = true;
          break;
        }
        continue;
      }
    }
    if (options.maxLineLength > 0 && kept >= options.maxLineLength) {
      wasCut = true;
      break;
    }
    ++kept;
    value.append(c);
    atStart = false;
  }
  // An empty line still yields one empty value, and so does a trailing comma, as its final value;
  // an unclosed quote keeps the rest of the line in the last value.
  if (options.maxValues <= 0 || values.size() < options.maxValues) finishValue();
  if (cut) *cut = wasCut;
  return values;
}

std::optional<QStringList> readCsvLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;

  QString text;
  if (const auto bom = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*bom);  // skips the mark itself
    text = decoder.decode(bytes);
  } else {
    text = cp932::decode(bytes);
  }

  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c != u'\r' && c != u'\n') continue;
    lines.append(text.mid(start, i - start));
    // CR LF ends one line, not two; a final line break adds no empty line, while two breaks in a
    // row give an empty line.
    if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.append(text.mid(start));
  return lines;
}
