/*
 * Exports a table view's visible columns, in on-screen order, to a new .xlsx file and opens it.
 * The header row carries each column's label and width. Data rows follow from row 2, with each
 * cell written by the kind its cellValue reports, after the model has been fetched in full. A
 * refusal or failure ends through abortSilently, so the caller continues only when the file was
 * opened.
 */
#include "widgets/DBGridToExcel.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "platform/report/XlsxBook.h"
#include "platform/shell/Shell.h"
#include "widgets/FieldModel.h"

using namespace widgets;

namespace {

// Writes one cell from the stored value by its column's kind; false when the
// spreadsheet refused it.
bool writeCell(XlsxBook& book, int row, int n, const CellValue& value, const QString& text,
               lxw_format* dateFormat) {
  // A null value or empty display text leaves the cell blank and still counts as written.
  if (value.stored.isNull() || text.isEmpty()) return true;
  if (value.kind == db::ColumnKind::Money) {
    // Money is stored as an integer scaled by 10000, so 12345000 is written as 1234.5.
    return book.writeNumber(row, n, double(value.stored.toLongLong()) / 10000.0);
  }
  if (value.isNumber()) return book.writeNumber(row, n, value.stored.toDouble());
  if (value.kind == db::ColumnKind::Date) {
    // Dates are stored as ISO text and written as date values in the yyyy/mm/dd format.
    return book.writeDate(row, n, QDate::fromString(value.stored.toString(), Qt::ISODate),
                          dateFormat);
  }
  return book.writeText(row, n, text);
}

}  // namespace

void DBGridToExcel(QTableView* grid) {
  if (core::ui().ask({QStringLiteral("Excelに出力しますか？"), core::QuestionIcon::Information,
                      core::Buttons::YesNo}) != core::Answer::Yes)
    core::abortSilently();

  const auto cannotStart = [] {
    core::ui().information(QStringLiteral("Excelを起動できません。"));
    core::abortSilently();
  };
  QAbstractItemModel* m = grid->model();
  const QString path = newSpreadsheetPath();
  if (!m || path.isEmpty()) cannotStart();

  const QHeaderView* header = grid->horizontalHeader();
  QList<int> columns;
  // Walking visual positions and mapping them to logical columns keeps the order the user sees
  // after moving columns.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int c = header->logicalIndex(visual);
    if (!grid->isColumnHidden(c)) columns.append(c);
  }

  bool written = false;
  {
    XlsxBook book(path);
    XlsxLook dates;
    dates.numberFormat = QStringLiteral("yyyy/mm/dd");
    lxw_format* dateFormat = book.addFormat(dates);
    for (int n = 0; n < columns.size(); ++n) {
      const int c = columns[n];
      const QVariant chars = m->headerData(c, Qt::Horizontal, widgets::DisplayWidth);
      // Without a DisplayWidth header value, the width in characters is the pixel width over the
      // average character width: 160 pixels at 8 per character gives 20. qMax keeps the divisor at
      // 1 or more.
      const double width = chars.isValid() ? chars.toDouble()
                                           : double(grid->columnWidth(c)) /
                                                 qMax(1, grid->fontMetrics().averageCharWidth());
      book.setColumnWidth(n, width);
      book.writeText(0, n, m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    }

    while (m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
    // The row count is read after every row was fetched, so a lazily loaded model exports in full.
    const int rows = m->rowCount();
    for (int r = 0; r < rows; ++r) {
      for (int n = 0; n < columns.size(); ++n) {
        const QModelIndex index = m->index(r, columns[n]);
        const QVariant raw = index.data(widgets::RawText);
        // RawText comes first, so values are exported without display formatting where the model
        // offers it.
        const QString text =
            raw.isValid() ? raw.toString() : index.data(Qt::DisplayRole).toString();
        if (!writeCell(book, r + 1, n, cellValue(index), text, dateFormat)) {
          const QModelIndex first = m->index(r, 0);
          const QVariant id = first.data(widgets::RawText);
          core::ui().information(QStringLiteral("エラー発生　レコードID ") +
                                 (id.isValid() ? id.toString() : first.data().toString()));
          // A refused cell reports the ID from the row's first column and ends only that row;
          // later rows are still written.
          break;
        }
      }
    }
    // Leaves the grid on its first row and keeps the current column, or column 0 when nothing is
    // current.
    if (rows > 0) grid->setCurrentIndex(m->index(0, qMax(0, grid->currentIndex().column())));
    // The book is closed inside the block, so the file is complete before it is removed or opened.
    written = book.close();
  }
  if (!written) {
    // A failed close removes the partial file before the message.
    QFile::remove(path);
    cannotStart();
  }
  // With no program for spreadsheet files the written file is kept and named,
  // so the user can still open it.
  if (!shell::openDocument(path)) {
    core::ui().information(QStringLiteral("Excelを起動できません。") + QLatin1Char('\n') +
                           QDir::toNativeSeparators(path));
    core::abortSilently();
  }
}
