/*
 * Turns CSV files into records and values in two stages. readCsvText reads the bytes, decodes them
 * strictly and walks the whole text once to check the quoting and note where each record starts
 * and ends. CsvText::record later cuts one record out and splits it with splitCsvLine, which
 * applies the CsvOptions limits. readCsvRecords does both for every record. readCsvLines is a
 * lenient line reader that neither checks quotes nor refuses undecodable bytes.
 */
#include "core/services/CsvReader.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/db/Cp932.h"
#include "platform/db/Cp932Controls.h"

namespace core {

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

QStringList splitCsvLine(const QString& line, const CsvOptions& options, bool* cut,
                         bool* unclosed) {
  QStringList values;
  const qsizetype commas = line.count(u',');
  // Reserves the comma count plus one, capped by maxValues: 3 commas with maxValues 2 reserve 2.
  values.reserve(options.maxValues > 0 ? qMin<qsizetype>(commas + 1, options.maxValues)
                                       : commas + 1);
  // The current value is gathered in one buffer as long as the line; each
  // value is then copied out once.
  QString buffer(line.size(), Qt::Uninitialized);
  QChar* const value = buffer.data();
  qsizetype length = 0;  // characters of the current value
  bool inQuotes = false;
  bool atStart = true;  // nothing of the current value read yet
  bool wasCut = false;
  int kept = 0;  // characters of the line kept so far, separators included

  // Cuts the value to maxValueLength, marking the line as cut, then stores it; an empty value
  // becomes a null QString. With maxValueLength 100, a 120-character value keeps its first 100.
  const auto finishValue = [&] {
    if (options.maxValueLength > 0 && length > options.maxValueLength) {
      length = options.maxValueLength;
      wasCut = true;
    }
    values.append(length > 0 ? QString(value, length) : QString());
    length = 0;
    atStart = true;
  };

  qsizetype i = 0;
  for (; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (c == u'"') {
      // Toggled quotes never add to kept, so they do not count toward maxLineLength.
      if (!options.quotedValues) {
        inQuotes = !inQuotes;
        continue;
      }
      if (inQuotes) {
        // The second quote of a pair is skipped and the first falls through to be stored as a
        // literal quote.
        if (i + 1 < line.size() && line.at(i + 1) == u'"') {
          ++i;  // "" is one quote, kept below
        } else {
          inQuotes = false;
          continue;
        }
      } else if (atStart) {
        // A quote opens quotes only before any character of the value. A quote in mid-value falls
        // through and is kept as text.
        inQuotes = true;
        atStart = false;
        continue;
      }
    } else if (c == u',') {
      if (inQuotes) {
        if (!options.keepQuotedCommas) continue;
      } else {
        // The limit is checked before the separator is counted: with maxLineLength 500 and 500
        // characters kept, the comma is not taken and the line ends as cut.
        if (options.maxLineLength > 0 && kept >= options.maxLineLength) {
          wasCut = true;
          break;
        }
        ++kept;
        finishValue();
        // Once a separator completes the maxValues-th value, the rest is dropped: with 18,
        // anything after the eighteenth unquoted comma is lost.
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
    value[length++] = c;
    atStart = false;
  }
  // The last value is added only while there is room, so a break at maxValues appends nothing
  // more; an empty line still yields one null value.
  if (options.maxValues <= 0 || values.size() < options.maxValues) finishValue();
  if (cut) *cut = wasCut;
  if (unclosed) {
    // A line cut short: its rest is read for its quotes only.
    if (i < line.size()) atStart = line.at(i) == u',';
    for (++i; i < line.size(); ++i) {
      const QChar c = line.at(i);
      if (c == u'"' && (!options.quotedValues || inQuotes || atStart)) {
        if (options.quotedValues && inQuotes && i + 1 < line.size() && line.at(i + 1) == u'"')
          ++i;
        else
          inQuotes = !inQuotes;
      }
      atStart = c == u',' && !inQuotes;
    }
    *unclosed = inQuotes;
  }
  return values;
}

QString unclosedQuoteText() {
  return QStringLiteral("ダブルクォーテーション（\"）が閉じていません。");
}

namespace {

QString atLine(int line, const QString& text) {
  return QStringLiteral("%1 行目：").arg(line) + text;
}

int lineOf(const QString& text, qsizetype position) {
  int line = 1;
  for (qsizetype i = 0; i < position && i < text.size(); ++i) {
    if (text.at(i) == u'\n' ||
        (text.at(i) == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n')))
      ++line;
  }
  return line;
}

// The file's text, or the line holding the first byte that cannot be decoded.
std::optional<QString> decodeStrictly(const QByteArray& bytes, QString* error) {
  const QString badBytes = QStringLiteral("文字として読めないバイトがあります。");
  // The encoding comes from the byte-order mark. The refusal names the first replacement
  // character's line, or the last line when there is only a decoder error.
  if (const auto bom = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*bom);
    const QString text = decoder.decode(bytes);
    const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
    if (!decoder.hasError() && bad < 0) return text;
    *error = atLine(lineOf(text, bad < 0 ? text.size() : bad), badBytes);
    return std::nullopt;
  }
  // A file without a fault is decoded in one go.
  {
    QStringDecoder decoder("Shift_JIS");
    QString text = decoder.decode(bytes);
    if (!decoder.hasError() && !text.contains(QChar::ReplacementCharacter)) {
      cp932::restoreControls(text);
      return text;
    }
  }
  // A trail byte of the code page is never a line feed: the file can be
  // decoded line by line, so the message names the line.
  QString text;
  int line = 1;
  // Each LF-separated part gets a fresh decoder. The reported line is the part's number plus any
  // lone CRs before the bad character; with an error but no replacement character, it is the
  // part's own number.
  for (const QByteArray& part : bytes.split('\n')) {
    QStringDecoder decoder("Shift_JIS");
    const QString decoded = decoder.decode(part);
    if (decoder.hasError() || decoded.contains(QChar::ReplacementCharacter)) {
      *error = atLine(line + lineOf(decoded, decoded.indexOf(QChar::ReplacementCharacter)) - 1,
                      QStringLiteral("シフトJISの") + badBytes);
      return std::nullopt;
    }
    if (line > 1) text += u'\n';
    QString restored = decoded;
    cp932::restoreControls(restored);
    text += restored;
    ++line;
  }
  return text;
}

// The whole file, or nullopt with the message when it cannot be opened or read.
std::optional<QByteArray> readBytes(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("ファイル %1 を開けません。").arg(path);
    return std::nullopt;
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    *error = QStringLiteral("ファイル %1 を読めません。").arg(path);
    return std::nullopt;
  }
  return bytes;
}

QString unclosedQuote(int quoteLine) { return atLine(quoteLine, unclosedQuoteText()); }

}  // namespace

std::optional<CsvText> readCsvText(const QString& path, const CsvOptions& options, QString* error) {
  const std::optional<QByteArray> bytes = readBytes(path, error);
  if (!bytes) return std::nullopt;
  std::optional<QString> decoded = decodeStrictly(*bytes, error);
  if (!decoded) return std::nullopt;
  CsvText csv;
  csv.options_ = options;
  csv.text_ = std::move(*decoded);
  const QString& text = csv.text_;

  // recordLine is where the current record began; quoteLine and closeLine are where the last
  // quoted value opened and closed, so refusals can name the right line.
  int line = 1;
  int recordLine = 1;
  int quoteLine = 0;
  int closeLine = 0;
  qsizetype start = 0;
  bool inQuotes = false;
  bool atStart = true;      // nothing of the current value read yet
  bool afterClose = false;  // a quoted value has just closed
  const auto endRecord = [&](qsizetype end) { csv.spans_.push_back({recordLine, start, end}); };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    const bool lineBreak = c == u'\r' || c == u'\n';
    // CR LF is one break: the record ends at the CR and i skips the LF. Inside quotes, the break
    // stays in the value and only line advances.
    if (lineBreak && c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
      if (!inQuotes) endRecord(i);
      ++i;
    } else if (lineBreak && !inQuotes) {
      endRecord(i);
    }
    if (lineBreak) {
      ++line;
      if (!inQuotes) {
        start = i + 1;
        recordLine = line;
        atStart = true;
        afterClose = false;
      }
      continue;
    }
    // Without quoting, inQuotes stays false, so every break ends a record.
    if (!options.quotedValues) continue;
    if (inQuotes) {
      if (c != u'"') continue;
      if (i + 1 < text.size() && text.at(i + 1) == u'"') {
        ++i;
        continue;
      }
      inQuotes = false;
      afterClose = true;
      closeLine = line;
      continue;
    }
    if (c == u',') {
      atStart = true;
      afterClose = false;
      continue;
    }
    if (afterClose && closeLine > quoteLine) {
      // A quote that seemed to close a value over several lines opened the
      // next value: the first one was never closed.
      *error = unclosedQuote(quoteLine);
      return std::nullopt;
    }
    if (afterClose) {
      *error = atLine(line, QStringLiteral("ダブルクォーテーション（\"）で囲んだ値の後に"
                                           "カンマがありません。"));
      return std::nullopt;
    }
    if (c == u'"' && atStart) {
      inQuotes = true;
      quoteLine = line;
    }
    atStart = false;
  }
  if (inQuotes) {
    *error = unclosedQuote(quoteLine);
    return std::nullopt;
  }
  // A last record without a trailing break is added. An empty file yields no records.
  if (start < text.size()) endRecord(text.size());
  return csv;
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
    // CR LF ends one line, not two. A trailing break adds no empty line: a, LF, b, LF gives two
    // lines.
    if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.append(text.mid(start));
  return lines;
}

// Each call splits anew; i must be below size().
CsvRecord CsvText::record(std::size_t i) const {
  const Span& s = spans_[i];
  CsvRecord r;
  r.line = s.line;
  r.text = text_.mid(s.start, s.end - s.start);
  r.values = splitCsvLine(r.text, options_);
  return r;
}

std::optional<QList<CsvRecord>> readCsvRecords(const QString& path, const CsvOptions& options,
                                               QString* error) {
  const std::optional<CsvText> csv = readCsvText(path, options, error);
  if (!csv) return std::nullopt;
  QList<CsvRecord> records;
  records.reserve(qsizetype(csv->size()));
  for (std::size_t i = 0; i < csv->size(); ++i) records.append(csv->record(i));
  return records;
}

}  // namespace core
