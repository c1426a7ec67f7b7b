/*
 * Exports the grid's visible columns to a UTF-16 CSV file and, after that, to an xlsx sheet opened
 * with the desktop's program. CopyCsvFile builds FileString line by line from display texts under
 * a GridProgress whose cancel button sets CancelFlg. It writes the file once before reading rows
 * and again after. CopyExcel needs CopyCsvFile's line count in FCSVRecmax, then writes the sheet
 * straight from the model through XlsxBook. SheetFormats caches cell formats and SheetColumns
 * tracks widths, and the grid's form stays disabled while any GridProgress exists.
 */
#include "widgets/LibXGrid.h"

#include <xlsxwriter.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>
#include <optional>

#include "core/services/Ui.h"
#include "platform/db/Cp932.h"
#include "platform/report/XlsxBook.h"
#include "platform/shell/Shell.h"
#include "widgets/FieldModel.h"

using namespace widgets;

namespace widgets {

// The small progress window of the exports: a bar, a label and, for the file
// export, the cancel button. While it shows, the grid's form is disabled.
class GridProgress : public QWidget {
 public:
  // Top-level with no parent. The constructor disables the grid's window and the destructor
  // enables it again, so the object's lifetime brackets the export.
  GridProgress(TLibXGrid* grid, bool withCancel)
      : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowStaysOnTopHint),
        grid_(grid),
        form_(grid->window()) {
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("データ出力中"));
    setFixedSize(200, 110);
    auto* layout = new QVBoxLayout(this);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setTextVisible(false);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("ProgressLabel"));
    label_->setAlignment(Qt::AlignCenter);
    layout->addWidget(bar_);
    layout->addWidget(label_);
    if (withCancel) {
      auto* button = new QPushButton(QStringLiteral("キャンセル"), this);
      button->setObjectName(QStringLiteral("ProButton"));
      // ProButtonClick is reached through the processEvents calls made during the export loop.
      QObject::connect(button, &QPushButton::clicked, grid, &TLibXGrid::ProButtonClick);
      layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      // Centred on the primary screen's available area.
      move(screen->availableGeometry().center() - rect().center());
    }
    form_->setEnabled(false);
    show();
  }

  ~GridProgress() override {
    form_->setEnabled(true);
    form_->show();
  }

  void setRange(int maximum) {
    bar_->setRange(0, maximum);
    bar_->setValue(0);
  }
  void step(int by = 1) { bar_->setValue(bar_->value() + by); }
  void setLabel(const QString& text) {
    label_->setText(text);
    // Each label text is also emitted as the grid's progressLabelChanged signal.
    emit grid_->progressLabelChanged(text);
  }

 private:
  TLibXGrid* grid_;
  QWidget* form_;
  QProgressBar* bar_;
  QLabel* label_;
};

}  // namespace widgets

namespace {

// Separate from TLibMail's setting; set only through TLibXGrid::setProgramFolder.
QString& programFolderSetting() {
  static QString folder;
  return folder;
}

// Blanks and control characters removed from both ends (full-width blanks stay).
QString trimmed(const QString& text) {
  // Code units up to 0x20 are cut from both ends: a tab and a space before 12 leave 12, while
  // U+3000 stays.
  qsizetype start = 0, end = text.size();
  while (start < end && text.at(start).unicode() <= 0x20) ++start;
  while (end > start && text.at(end - 1).unicode() <= 0x20) --end;
  return text.mid(start, end - start);
}

// Writes the lines as UTF-16LE with byte-order mark and CR LF line ends. A
// symbolic link planted at the name is replaced, never written through.
bool writeUtf16File(const QString& path, const QStringList& lines) {
  if (QFileInfo(path).isSymLink() && !QFile::remove(path)) return false;
  QString text;
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  // Byte-order mark, then every UTF-16 code unit written low byte first.
  QByteArray bytes("\xFF\xFE", 2);
  for (const QChar c : text) {
    bytes.append(char(c.unicode() & 0xFF));
    bytes.append(char(c.unicode() >> 8));
  }
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves an earlier file as it was.
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool isNumberText(const QString& text) {
  QString t = text;
  // Commas go before parsing, so 1,234.5 counts as a number; an empty text does not.
  t.remove(u',');
  bool ok = false;
  t.toDouble(&ok);
  return ok && !t.isEmpty();
}

// A number format like the display text: thousands separators and decimals.
QString numberFormatLike(const QString& display) {
  // Decimals are counted after the first point: 1,234.50 gives #,##0.00 and 12 gives 0.
  const qsizetype point = display.indexOf(u'.');
  const int decimals = point < 0 ? 0 : int(display.size() - point - 1);
  QString format = display.contains(u',') ? QStringLiteral("#,##0") : QStringLiteral("0");
  if (decimals > 0) format += u'.' + QString(decimals, u'0');
  return format;
}

// Alpha is dropped, leaving only red, green and blue.
unsigned rgbOf(const QColor& c) { return unsigned(c.rgb() & 0xFFFFFF); }

// The cells' look in the sheet: font, borders and backgrounds.
struct SheetLook {
  QFont font;
  int borderWeight = 0;
  QColor borderColor;
  QColor color;       // invalid: no background
  QColor titleColor;  // invalid: the title row as the other cells
};

// The sheet's cell formats, each made when first used: one for each kind of
// row (title or data) and number format.
class SheetFormats {
 public:
  SheetFormats(XlsxBook& book, const SheetLook& look) : book_(book), look_(look) {}

  lxw_format* get(bool title, const QString& numberFormat) {
    // Keyed by row kind and number format, such as D#,##0.00, so each combination is made once.
    const QString key = (title ? QStringLiteral("T") : QStringLiteral("D")) + numberFormat;
    if (lxw_format* f = formats_.value(key)) return f;
    XlsxLook x;
    x.fontName = look_.font.family();
    // A font sized in pixels has no point size, so 11 points is used.
    x.fontSize = look_.font.pointSizeF() > 0 ? look_.font.pointSizeF() : 11;
    x.bold = look_.font.bold();
    x.italic = look_.font.italic();
    x.strikeOut = look_.font.strikeOut();
    if (look_.borderWeight > 0) {
      static const uint8_t styles[] = {LXW_BORDER_NONE, LXW_BORDER_HAIR, LXW_BORDER_THIN,
                                       LXW_BORDER_MEDIUM, LXW_BORDER_THICK};
      // Weights above 4 use the thickest entry, so 7 gives LXW_BORDER_THICK.
      x.border = styles[qBound(0, look_.borderWeight, 4)];
      x.borderColor = rgbOf(look_.borderColor);
    }
    // The title colour applies to title cells only when valid; otherwise color is used, and if
    // that is also invalid the cell has no fill.
    const QColor background = title && look_.titleColor.isValid() ? look_.titleColor : look_.color;
    if (background.isValid()) x.background = rgbOf(background);
    x.numberFormat = numberFormat;
    lxw_format* f = book_.addFormat(x);
    formats_.insert(key, f);
    return f;
  }

 private:
  XlsxBook& book_;
  SheetLook look_;
  QHash<QString, lxw_format*> formats_;
};

// The exported columns, the widths their texts need and which of them a
// caption ending in "." marks as numbers.
struct SheetColumns {
  explicit SheetColumns(const QList<int>& exported)
      : columns(exported), widths(exported.size(), 0), numericTitle(exported.size(), false) {}
  void fit(int n, const QString& text) {
    // Widths are counted by cp932::byteLength of the longest text in each column.
    widths[n] = qMax(widths[n], int(cp932::byteLength(text)));
  }

  QList<int> columns;
  QList<int> widths;
  QList<bool> numericTitle;
};

bool writeTitleRow(XlsxBook& book, SheetFormats& formats, const QAbstractItemModel* m,
                   SheetColumns& sheet) {
  bool ok = true;
  for (int n = 0; n < sheet.columns.size(); ++n) {
    const QString caption = trimmed(m->headerData(sheet.columns[n], Qt::Horizontal).toString());
    // Numbers in a column with such a caption are written without a number format.
    sheet.numericTitle[n] = caption.endsWith(u'.');
    // The write comes before && ok, so every cell is still written after a failure.
    ok = book.writeText(0, n, caption, formats.get(true, QString())) && ok;
    sheet.fit(n, caption);
  }
  return ok;
}

// One cell of a record: a number as a number, a date as a date, else text.
bool writeDataCell(XlsxBook& book, SheetFormats& formats, int row, int n, const QModelIndex& index,
                   SheetColumns& sheet) {
  const QString display = trimmed(index.data(Qt::DisplayRole).toString());
  // The width is fitted from the display text, blanks included.
  sheet.fit(n, display);
  const CellValue value = cellValue(index);
  if (display.isEmpty()) return book.writeBlank(row, n, formats.get(false, QString()));
  // Written as a number only if the display parses: 1,234 becomes 1234 with format #,##0, while a
  // non-numeric text falls through.
  if ((value.isNumber() || sheet.numericTitle[n]) && isNumberText(display)) {
    QString plain = display;
    plain.remove(u',');
    return book.writeNumber(
        row, n, plain.toDouble(),
        formats.get(false, sheet.numericTitle[n] ? QString() : numberFormatLike(display)));
  }
  // Dates take the stored ISO value, not the display text.
  if (value.kind == db::ColumnKind::Date && !value.stored.isNull()) {
    return book.writeDate(row, n, QDate::fromString(value.stored.toString(), Qt::ISODate),
                          formats.get(false, QStringLiteral("yyyy/mm/dd")));
  }
  return book.writeText(row, n, display, formats.get(false, QString()));
}

// Borders over every column of the grid past the exported ones, hidden ones
// included, as far as the written lines go.
void writeGridBorders(XlsxBook& book, SheetFormats& formats, const QAbstractItemModel* m,
                      int firstColumn, int lines, int titleRows) {
  for (int row = 0; row < lines; ++row) {
    for (int n = firstColumn; n < m->columnCount(); ++n) {
      // Title rows use the title format, so the title colour extends past the exported columns.
      book.writeBlank(row, n, formats.get(row < titleRows, QString()));
    }
  }
}

}  // namespace

TLibXGrid::TLibXGrid(QWidget* parent) : TLibGrid(parent) {
  const QDir folder(programFolder());
  // Fixed at construction: the CSV subfolder of the program folder if it exists then, else the
  // program folder.
  const QString base =
      folder.exists(QStringLiteral("CSV")) ? folder.filePath(QStringLiteral("CSV")) : folder.path();
  FCSVFileName = QDir(base).filePath(QStringLiteral("TMP$$$.CSV"));
}

TLibXGrid::~TLibXGrid() = default;

void TLibXGrid::setProgramFolder(const QString& folder) { programFolderSetting() = folder; }

QString TLibXGrid::programFolder() {
  const QString& f = programFolderSetting();
  if (!f.isEmpty()) return f;
  return QCoreApplication::applicationDirPath();
}

QList<int> TLibXGrid::exportColumns() const {
  QList<int> columns;
  if (!model()) return columns;
  // Visual order, so moved columns export where they are shown; hidden and zero-width columns are
  // left out.
  for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
    const int c = horizontalHeader()->logicalIndex(visual);
    if (!isColumnHidden(c) && columnWidth(c) > 0) columns.append(c);
  }
  return columns;
}

QString TLibXGrid::exportLine(const QList<int>& columns,
                              const std::function<QString(int)>& text) const {
  // A separator comes before every column except the one at visual position 0.
  const int first = horizontalHeader()->logicalIndex(0);
  QString line;
  for (const int c : columns) {
    if (c != first) line += FCSVCommaText;
    line += u'"' + trimmed(text(c)) + u'"';
  }
  return line;
}

bool TLibXGrid::saveFileString() const { return writeUtf16File(FCSVFileName, FileString); }

int TLibXGrid::CopyCsvFile() {
  // Built in place because a QWidget cannot be copied or moved; optional lets fail close it early.
  std::optional<GridProgress> progress(std::in_place, this, true);
  progress->setLabel(QStringLiteral("準備中"));
  // Lets the window paint before the work begins.
  QCoreApplication::processEvents();
  CancelFlg = false;
  FileString.clear();

  // Closes the window (enabling the form again) before the message.
  const auto fail = [&](const QString& message) {
    progress.reset();
    if (FShowErrDlg) {
      core::ui().beep();
      core::ui().error(message);
    }
    return 0;
  };
  if (!isBrowsing()) return fail(QStringLiteral("出力するデータがありません。"));
  // Writing the empty FileString first checks that the file can be created before any row is read.
  if (!saveFileString()) return fail(QStringLiteral("ＣＳＶファイルが作成できません。"));

  const QAbstractItemModel* m = model();
  const QList<int> columns = exportColumns();
  int result = 0;
  if (FColumnName) {
    FileString.append(exportLine(columns, [&](int c) {
      return m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }));
    // The title line counts, so result is the number of lines in the file.
    result = 1;
  }

  // Repaints stay off while recordCount fetches every row and the loop reads them.
  setUpdatesEnabled(false);
  const int total = recordCount();
  progress->setRange(total);
  int done = 0;
  for (int row = 0; row < total; ++row) {
    progress->step();
    // The label changes every tenth row: 10 / 35, 20 / 35, 30 / 35.
    if ((row + 1) % 10 == 0) {
      progress->setLabel(QStringLiteral("%1 / %2").arg(row + 1).arg(total));
    }
    QCoreApplication::processEvents();
    if (CancelFlg) {
      // A cancel returns the line count so far negated, so a title and 20 rows give -21; those
      // lines are still saved below.
      result = -result;
      break;
    }
    FileString.append(exportLine(
        columns, [&](int c) { return m->index(row, c).data(Qt::DisplayRole).toString(); }));
    ++result;
    ++done;
    emit recordExported(done, total);
  }
  progress->setLabel(QStringLiteral("%1 / %2").arg(done).arg(total));
  // The cursor returns to the first row and keeps its column.
  if (total > 0) setCurrentIndex(m->index(0, qMax(0, currentIndex().column())));
  setUpdatesEnabled(true);

  if (!saveFileString()) return fail(QStringLiteral("ＣＳＶ出力中にエラーが発生しました。"));
  return result;
}

bool TLibXGrid::CopyExcel() {
  FCSVRecmax = CopyCsvFile();
  // A cancelled, empty or failed export ends here with no sheet.
  if (FCSVRecmax <= 0) return false;

  const auto fail = [&](const QString& message, const QString& path) {
    if (!path.isEmpty()) QFile::remove(path);
    if (FShowErrDlg) {
      core::ui().beep();
      core::ui().error(message);
    }
    return false;
  };
  // An empty path counts as a failed write.
  const QString path = newSpreadsheetPath();
  bool written = false;
  {
    // Scoped, so the window closes and the form is enabled before the shell opens the file or a
    // message shows.
    GridProgress progress(this, false);
    progress.setRange(100);
    progress.setLabel(QStringLiteral("Excel 読み込み中"));
    written = !path.isEmpty() && writeSpreadsheet(path, progress);
  }
  // The failed sheet's file is removed.
  if (!written) return fail(QStringLiteral("Ｅｘｃｅｌ出力中にエラーが発生しました。"), path);
  // With no program for spreadsheet files the written file is kept and named.
  if (!shell::openDocument(path)) {
    // An empty path keeps the written file, whose native path ends the message.
    return fail(QStringLiteral("Ｍｉｃｒｏｓｏｆｔ Ｅｘｃｅｌ が見つかりません。\n\n"
                               "インストール後、再起動して下さい。\n") +
                    QDir::toNativeSeparators(path),
                QString());
  }
  return true;
}

// The sheet: the rows of the export file, numbers as numbers (with a format
// like their display), dates as dates, everything else as text; borders over
// the grid's columns and the written lines; the cell font; widths fitted.
bool TLibXGrid::writeSpreadsheet(const QString& path, GridProgress& progress) {
  XlsxBook book(path, FSheetName);
  if (!book.isOpen()) return false;
  const QAbstractItemModel* m = model();
  SheetColumns sheet(exportColumns());
  // FCSVRecmax includes the title line, so there are lines - titleRows data rows.
  const int lines = FCSVRecmax;
  const int titleRows = FColumnName ? 1 : 0;
  // Six advances of 10 take the bar of 100 to 60.
  const auto advance = [&] {
    progress.step(10);
    QCoreApplication::processEvents();
  };

  SheetFormats formats(book, SheetLook{.font = FCellFont,
                                       .borderWeight = FCellBorderWeight,
                                       .borderColor = FCellBorderColor,
                                       .color = FCellColor,
                                       .titleColor = FCellTitleColor});
  advance();

  bool ok = true;
  if (FColumnName) ok = writeTitleRow(book, formats, m, sheet);
  advance();

  for (int r = 0; r < lines - titleRows; ++r) {
    for (int n = 0; n < sheet.columns.size(); ++n) {
      // Model row r goes to sheet row r + titleRows.
      ok = writeDataCell(book, formats, r + titleRows, n, m->index(r, sheet.columns[n]), sheet) &&
           ok;
    }
  }
  advance();

  if (FCellBorderWeight > 0 || FCellColor.isValid()) {
    // Starts at the first sheet column after the exported ones.
    writeGridBorders(book, formats, m, int(sheet.columns.size()), lines, titleRows);
  }
  advance();

  // The xlsx header code for the sheet name, centred.
  if (!FSheetName.isEmpty()) book.setHeader("&C&A");
  book.setLandscape(FPageOrientation == xlLandscape);
  advance();

  if (FAutoFit) {
    // One more than the longest text's byte count.
    for (int n = 0; n < sheet.columns.size(); ++n) book.setColumnWidth(n, sheet.widths[n] + 1);
  }
  advance();
  return book.close() && ok;
}
