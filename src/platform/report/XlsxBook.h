#pragma once
// A spreadsheet file (.xlsx) with one sheet, written with libxlsxwriter: the
// stand-in for handing a grid to the spreadsheet program. Texts are always
// written as texts (never parsed as formulas), numbers as numbers, dates as
// dates.
//
// The library is loaded when the first book is made, not when the program
// starts: it brings a cryptography library with it, and the few programs'
// starts that never write a sheet would pay for loading both. A book made
// where it cannot be loaded is not open (isOpen() false), as one whose file
// cannot be created.

#include <QDate>
#include <QString>
#include <optional>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// The look of a cell format (XlsxBook::addFormat).
struct XlsxLook {
  QString fontName;     // empty: the library's default
  double fontSize = 0;  // 0: the library's default
  bool bold = false;
  bool italic = false;
  bool strikeOut = false;
  int border = 0;                      // a border style of the library (LXW_BORDER_*), 0 none
  unsigned borderColor = 0;            // 0xRRGGBB
  std::optional<unsigned> background;  // 0xRRGGBB
  QString numberFormat;                // empty: general
};

class XlsxBook {
 public:
  // Creates the workbook at path with one sheet (its name, or the default).
  explicit XlsxBook(const QString& path, const QString& sheetName = QString());
  ~XlsxBook();
  XlsxBook(const XlsxBook&) = delete;
  XlsxBook& operator=(const XlsxBook&) = delete;

  bool isOpen() const { return book_ != nullptr && sheet_ != nullptr; }
  // A new cell format of the look, owned by the workbook (null when not open).
  lxw_format* addFormat(const XlsxLook& look = {});

  // Cell writers (row and column from 0); false when the cell was refused.
  bool writeText(int row, int column, const QString& text, lxw_format* format = nullptr);
  bool writeNumber(int row, int column, double value, lxw_format* format = nullptr);
  // format must carry a date number format.
  bool writeDate(int row, int column, const QDate& date, lxw_format* format);
  bool writeBoolean(int row, int column, bool value, lxw_format* format = nullptr);
  bool writeBlank(int row, int column, lxw_format* format);
  void setColumnWidth(int column, double characters);
  // The printed page: a header of the library's codes ("&C&A"), the orientation.
  void setHeader(const char* codes);
  void setLandscape(bool landscape);

  // Writes the file; false when it could not be written.
  bool close();

 private:
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
};

// Spreadsheet column letters of a column number from 1: 1 → "A", 27 → "AA",
// 52 → "AZ", 53 → "BA", 702 → "ZZ", 703 → "AAA".
QString excelColumnName(int column);

// Path of a new, empty .xlsx file in the user's temporary folder; empty when
// none could be created.
QString newSpreadsheetPath();
