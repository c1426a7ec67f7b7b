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

// Splits one line into values. *cut (when given) tells whether a limit cut it.
QStringList splitCsvLine(const QString& line, const CsvOptions& options, bool* cut = nullptr);

// Reads a text file as lines (CR LF, LF or CR ends a line). A file starting
// with a byte-order mark is read in that encoding, any other in CP932.
// nullopt when the file does not exist or cannot be read.
std::optional<QStringList> readCsvLines(const QString& path);
