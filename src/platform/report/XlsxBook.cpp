#include "platform/report/XlsxBook.h"

#include <xlsxwriter.h>
#include <QDir>
#include <QTemporaryFile>

XlsxBook::XlsxBook(const QString& path, const QString& sheetName) {
  book_ = workbook_new(QFile::encodeName(path).constData());
  if (!book_) return;
  sheet_ =
      workbook_add_worksheet(book_, sheetName.isEmpty() ? nullptr : sheetName.toUtf8().constData());
}

XlsxBook::~XlsxBook() { close(); }

lxw_format* XlsxBook::addFormat() { return book_ ? workbook_add_format(book_) : nullptr; }

bool XlsxBook::writeText(int row, int column, const QString& text, lxw_format* format) {
  if (!isOpen()) return false;
  if (text.isEmpty()) return format ? writeBlank(row, column, format) : true;
  return worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column),
                                text.toUtf8().constData(), format) == LXW_NO_ERROR;
}

bool XlsxBook::writeNumber(int row, int column, double value, lxw_format* format) {
  return isOpen() && worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value,
                                            format) == LXW_NO_ERROR;
}

bool XlsxBook::writeDate(int row, int column, const QDate& date, lxw_format* format) {
  if (!isOpen() || !date.isValid()) return false;
  lxw_datetime dt{date.year(), date.month(), date.day(), 0, 0, 0};
  return worksheet_write_datetime(sheet_, lxw_row_t(row), lxw_col_t(column), &dt, format) ==
         LXW_NO_ERROR;
}

bool XlsxBook::writeBoolean(int row, int column, bool value, lxw_format* format) {
  return isOpen() && worksheet_write_boolean(sheet_, lxw_row_t(row), lxw_col_t(column),
                                             value ? 1 : 0, format) == LXW_NO_ERROR;
}

bool XlsxBook::writeBlank(int row, int column, lxw_format* format) {
  return isOpen() &&
         worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(column), format) == LXW_NO_ERROR;
}

void XlsxBook::setColumnWidth(int column, double characters) {
  if (isOpen()) {
    worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), characters, nullptr);
  }
}

bool XlsxBook::close() {
  if (!book_) return false;
  const lxw_error result = workbook_close(book_);
  book_ = nullptr;
  sheet_ = nullptr;
  return result == LXW_NO_ERROR;
}

QString excelColumnName(int column) {
  QString name;
  for (int n = column; n > 0; n = (n - 1) / 26) name.prepend(QChar(u'A' + (n - 1) % 26));
  return name;
}

QString newSpreadsheetPath() {
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/Book_XXXXXX.xlsx"));
  file.setAutoRemove(false);
  if (!file.open()) return QString();
  return file.fileName();
}
