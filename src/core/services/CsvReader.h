#pragma once
// The one CSV tokenizer of the program. Every CSV file the program reads is
// split here; the options describe each layout:
//  - tableCsv():      the table CSV files (values in optional double quotes,
//                     "" inside quotes is one quote, every comma left inside a
//                     value dropped, at most 1001 values);
//  - voucherCsv():    the vouchers in the program's own layout (the same
//                     quoting, commas inside quotes kept);
//  - outsideOffice(): the outside office's journal file (every double quote
//                     switches the quoted state and is dropped, quoted commas
//                     dropped, 500 characters per line, 100 per value, 18
//                     values).

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace core {

struct CsvOptions {
  // true: a quote opens a quoted value only at the start of a value and ""
  // inside it stands for one quote; false: every quote toggles the quoted
  // state and is itself dropped.
  bool quotedValues = true;
  // Commas inside quotes are part of the value (true) or dropped (false).
  bool keepQuotedCommas = false;
  // Limits; 0 = none. Longer lines and values are cut, further values dropped.
  int maxValues = 0;
  int maxValueLength = 0;
  int maxLineLength = 0;  // counted after quotes and dropped commas are removed

  static CsvOptions tableCsv();
  static CsvOptions voucherCsv();
  static CsvOptions outsideOffice();
};

// Splits one line into values. *cut (when given) tells whether a limit cut it;
// *unclosed (when given) whether the line ends inside quotes.
QStringList splitCsvLine(const QString& line, const CsvOptions& options, bool* cut = nullptr,
                         bool* unclosed = nullptr);

// The refusal of a quote that never closes, without its line.
QString unclosedQuoteText();

// Reads a text file as lines (CR LF, LF or CR ends a line). A file starting
// with a byte-order mark is read in that encoding, any other in CP932.
// nullopt when the file does not exist or cannot be read.
std::optional<QStringList> readCsvLines(const QString& path);

// One record of a CSV file: its text (line breaks inside quoted values kept),
// the line of the file it starts on (1-based) and its values.
struct CsvRecord {
  int line = 0;
  QString text;
  QStringList values;
};

// Reads a CSV file for an import, strictly: a quoted value may hold line
// breaks (as the program's own writers write them), and the file is refused
// as a whole, with a message naming the line ("12 行目：…"), when it cannot be
// read, holds bytes that are not CP932 (or not of its byte-order mark's
// encoding), or has a quoted value that never closes or is followed by
// anything but a comma. Values are split with options; with quotedValues off
// every line is one record. nullopt with *error set on refusal.
std::optional<QList<CsvRecord>> readCsvRecords(const QString& path, const CsvOptions& options,
                                               QString* error);

// A CSV file read and checked as readCsvRecords reads it, held as its text:
// the records are split only when asked for, so a large file is not held a
// second time as values.
class CsvText {
 public:
  std::size_t size() const { return spans_.size(); }
  // Record i (0-based, the header line included), split with the options
  // the file was read with.
  CsvRecord record(std::size_t i) const;

 private:
  friend std::optional<CsvText> readCsvText(const QString&, const CsvOptions&, QString*);
  struct Span {
    int line = 0;
    qsizetype start = 0, end = 0;
  };
  CsvOptions options_;
  QString text_;
  std::vector<Span> spans_;
};

// The same checks and refusals as readCsvRecords.
std::optional<CsvText> readCsvText(const QString& path, const CsvOptions& options, QString* error);

}  // namespace core
