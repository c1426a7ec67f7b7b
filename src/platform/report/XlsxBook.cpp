/*
 * Writes a one-sheet .xlsx workbook through libxlsxwriter, which is opened at run time with
 * dlopen. When it or any needed function is missing, no workbook is ever created. library()
 * resolves the functions once per process. The constructor creates the workbook and its worksheet,
 * and the write and setup methods call the library only while isOpen() holds. close(), also run by
 * the destructor, writes the file and sets both handles to null. Two free helpers give a column's
 * letter name and a new temporary path ending in .xlsx.
 */
#include "platform/report/XlsxBook.h"

#include <dlfcn.h>
#include <xlsxwriter.h>
#include <QDir>
#include <QTemporaryFile>

namespace {

// The functions of libxlsxwriter this file calls, found when first needed.
struct Library {
  // Each pointer has the type of the function declared in xlsxwriter.h, so calls are checked
  // against the header while the address comes from dlsym.
  decltype(&workbook_new) workbookNew = nullptr;
  decltype(&workbook_add_worksheet) addWorksheet = nullptr;
  decltype(&workbook_add_format) addFormat = nullptr;
  decltype(&workbook_close) close = nullptr;
  decltype(&worksheet_write_string) writeString = nullptr;
  decltype(&worksheet_write_number) writeNumber = nullptr;
  decltype(&worksheet_write_datetime) writeDatetime = nullptr;
  decltype(&worksheet_write_boolean) writeBoolean = nullptr;
  decltype(&worksheet_write_blank) writeBlank = nullptr;
  decltype(&worksheet_set_column) setColumn = nullptr;
  decltype(&worksheet_set_header) setHeader = nullptr;
  decltype(&worksheet_set_landscape) setLandscape = nullptr;
  decltype(&worksheet_set_portrait) setPortrait = nullptr;
  decltype(&format_set_font_name) fontName = nullptr;
  decltype(&format_set_font_size) fontSize = nullptr;
  decltype(&format_set_bold) bold = nullptr;
  decltype(&format_set_italic) italic = nullptr;
  decltype(&format_set_font_strikeout) strikeOut = nullptr;
  decltype(&format_set_border) border = nullptr;
  decltype(&format_set_border_color) borderColor = nullptr;
  decltype(&format_set_bg_color) background = nullptr;
  decltype(&format_set_num_format) numberFormat = nullptr;

  template <typename F>
  static bool find(void* handle, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    return f != nullptr;
  }

  // The library as installed (its versioned name, then the development
  // link); null when it or one of the functions is missing.
  static const Library* load() {
    // RTLD_NOW resolves every symbol when the library opens; RTLD_LOCAL keeps its symbols from
    // other libraries loaded later.
    void* handle = dlopen("libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) handle = dlopen("libxlsxwriter.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    // Static, so the pointer returned stays valid for the whole process.
    static Library l;
    // && stops at the first missing symbol; a partly filled `l` is then not returned.
    const bool all = find(handle, "workbook_new", l.workbookNew) &&
                     find(handle, "workbook_add_worksheet", l.addWorksheet) &&
                     find(handle, "workbook_add_format", l.addFormat) &&
                     find(handle, "workbook_close", l.close) &&
                     find(handle, "worksheet_write_string", l.writeString) &&
                     find(handle, "worksheet_write_number", l.writeNumber) &&
                     find(handle, "worksheet_write_datetime", l.writeDatetime) &&
                     find(handle, "worksheet_write_boolean", l.writeBoolean) &&
                     find(handle, "worksheet_write_blank", l.writeBlank) &&
                     find(handle, "worksheet_set_column", l.setColumn) &&
                     find(handle, "worksheet_set_header", l.setHeader) &&
                     find(handle, "worksheet_set_landscape", l.setLandscape) &&
                     find(handle, "worksheet_set_portrait", l.setPortrait) &&
                     find(handle, "format_set_font_name", l.fontName) &&
                     find(handle, "format_set_font_size", l.fontSize) &&
                     find(handle, "format_set_bold", l.bold) &&
                     find(handle, "format_set_italic", l.italic) &&
                     find(handle, "format_set_font_strikeout", l.strikeOut) &&
                     find(handle, "format_set_border", l.border) &&
                     find(handle, "format_set_border_color", l.borderColor) &&
                     find(handle, "format_set_bg_color", l.background) &&
                     find(handle, "format_set_num_format", l.numberFormat);
    return all ? &l : nullptr;  // the handle stays open for the process
  }
};

const Library* library() {
  // The static is initialised once and thread-safely, so load runs once. A failed load is
  // remembered and never retried.
  static const Library* const loaded = Library::load();
  return loaded;
}

}  // namespace

XlsxBook::XlsxBook(const QString& path, const QString& sheetName) {
  const Library* x = library();
  if (!x) return;
  // encodeName gives the path in the local 8-bit file name encoding.
  book_ = x->workbookNew(QFile::encodeName(path).constData());
  if (!book_) return;
  // An empty name passes null, which leaves the sheet's name to the library. The UTF-8 temporary
  // lives until the call returns.
  sheet_ = x->addWorksheet(book_, sheetName.isEmpty() ? nullptr : sheetName.toUtf8().constData());
}

XlsxBook::~XlsxBook() { close(); }

// A book is open only where the library was loaded, so library() is not null
// below wherever book_ is set.

lxw_format* XlsxBook::addFormat(const XlsxLook& look) {
  if (!book_) return nullptr;
  const Library& x = *library();
  lxw_format* f = x.addFormat(book_);
  if (!f) return nullptr;
  // Only the properties that are set are applied: a font size above 0, and a border colour only
  // together with a border.
  if (!look.fontName.isEmpty()) x.fontName(f, look.fontName.toUtf8().constData());
  if (look.fontSize > 0) x.fontSize(f, look.fontSize);
  if (look.bold) x.bold(f);
  if (look.italic) x.italic(f);
  if (look.strikeOut) x.strikeOut(f);
  if (look.border != 0) {
    x.border(f, uint8_t(look.border));
    x.borderColor(f, lxw_color_t(look.borderColor));
  }
  if (look.background) x.background(f, lxw_color_t(*look.background));
  if (!look.numberFormat.isEmpty()) x.numberFormat(f, look.numberFormat.toUtf8().constData());
  return f;
}

bool XlsxBook::writeText(int row, int column, const QString& text, lxw_format* format) {
  if (!isOpen()) return false;
  // Empty text becomes a blank cell only when it has a format. Without one nothing is written, and
  // true is returned.
  if (text.isEmpty()) return format ? writeBlank(row, column, format) : true;
  return library()->writeString(sheet_, lxw_row_t(row), lxw_col_t(column),
                                text.toUtf8().constData(), format) == LXW_NO_ERROR;
}

bool XlsxBook::writeNumber(int row, int column, double value, lxw_format* format) {
  return isOpen() && library()->writeNumber(sheet_, lxw_row_t(row), lxw_col_t(column), value,
                                            format) == LXW_NO_ERROR;
}

bool XlsxBook::writeDate(int row, int column, const QDate& date, lxw_format* format) {
  if (!isOpen() || !date.isValid()) return false;
  // Time of day 0:00:00, so only the date is written.
  lxw_datetime dt{date.year(), date.month(), date.day(), 0, 0, 0};
  return library()->writeDatetime(sheet_, lxw_row_t(row), lxw_col_t(column), &dt, format) ==
         LXW_NO_ERROR;
}

bool XlsxBook::writeBoolean(int row, int column, bool value, lxw_format* format) {
  return isOpen() && library()->writeBoolean(sheet_, lxw_row_t(row), lxw_col_t(column),
                                             value ? 1 : 0, format) == LXW_NO_ERROR;
}

bool XlsxBook::writeBlank(int row, int column, lxw_format* format) {
  return isOpen() &&
         library()->writeBlank(sheet_, lxw_row_t(row), lxw_col_t(column), format) == LXW_NO_ERROR;
}

void XlsxBook::setColumnWidth(int column, double characters) {
  // The same first and last column sets the width of that one column, with no format.
  if (isOpen())
    library()->setColumn(sheet_, lxw_col_t(column), lxw_col_t(column), characters, nullptr);
}

void XlsxBook::setHeader(const char* codes) {
  if (isOpen()) library()->setHeader(sheet_, codes);
}

void XlsxBook::setLandscape(bool landscape) {
  if (!isOpen()) return;
  if (landscape)
    library()->setLandscape(sheet_);
  else
    library()->setPortrait(sheet_);
}

// Returns false when no workbook is open, so the destructor's call after an explicit close does
// nothing.
bool XlsxBook::close() {
  if (!book_) return false;
  // workbook_close writes the file and frees the workbook, so both pointers are cleared to avoid
  // any later use.
  const lxw_error result = library()->close(book_);
  book_ = nullptr;
  sheet_ = nullptr;
  return result == LXW_NO_ERROR;
}

QString excelColumnName(int column) {
  QString name;
  // Letters in base 26 without a zero digit, counting from 1: 1 is A, 26 is Z, 27 is AA, 28 is AB.
  // Zero or a negative column gives an empty name.
  for (int n = column; n > 0; n = (n - 1) / 26) name.prepend(QChar(u'A' + (n - 1) % 26));
  return name;
}

QString newSpreadsheetPath() {
  // QTemporaryFile replaces XXXXXX with characters that make the name unique and creates the file.
  // With auto-remove off, the file outlives this object, so the path stays usable; an empty string
  // means it could not be created.
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/Book_XXXXXX.xlsx"));
  file.setAutoRemove(false);
  if (!file.open()) return QString();
  return file.fileName();
}
