/*
 * Turns a prepared report into a spreadsheet by the position of its texts alone. writeXlsx first
 * gathers every non-blank text item from every page with its top and left edges, then clusters all
 * left edges into one shared list of column starts. Each page's cells are sorted by top and
 * grouped into rows, and rows are numbered on from one page to the next. Cells that land in the
 * same row and column are merged into one text cell.
 */
#include "platform/report/ReportXlsx.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/report/XlsxBook.h"

namespace report {
namespace {

// Texts whose left edges lie this close share a column; texts whose tops lie
// this close share a row.
constexpr double kColumnTolerance = 2.0;  // mm
constexpr double kRowTolerance = 1.0;     // mm
constexpr double kMmPerCharacter = 2.0;   // spreadsheet column width unit, roughly

struct Cell {
  double top = 0;
  double left = 0;
  QString text;
  QVariant number;
};

// Column starts: the left edges sorted, each cluster represented by its first edge.
std::vector<double> columnStarts(std::vector<double> lefts) {
  // Each cluster is measured from its first edge rather than chained: lefts 10, 11.5, 13 and 40
  // give starts 10, 13 and 40, since 11.5 lies within 2 mm of 10 but 13 does not.
  std::sort(lefts.begin(), lefts.end());
  std::vector<double> starts;
  for (double x : lefts)
    if (starts.empty() || x > starts.back() + kColumnTolerance) starts.push_back(x);
  return starts;
}

int columnOf(const std::vector<double>& starts, double left) {
  // Picks the last start not beyond the left edge, and a start at most 1e-9 above the edge still
  // counts. With starts 10, 13 and 40, a left of 11.5 maps to column 0 and 40 maps to column 2.
  const auto it = std::upper_bound(starts.begin(), starts.end(), left + 1e-9);
  return std::max(0, int(it - starts.begin()) - 1);
}

}  // namespace

bool writeXlsx(const PreparedReport& report, const QString& path, QString* error,
               const std::function<void(int)>& progress) {
  std::vector<std::vector<Cell>> pages(size_t(report.pageCount()));
  std::vector<double> lefts;
  for (int p = 0; p < report.pageCount(); ++p) {
    for (const PreparedItem& item : report.pages[size_t(p)].items) {
      if (item.kind() != ReportObject::Kind::Text) continue;
      const QString text = report.textOf(item, p);
      // Texts that are empty after trimming produce neither a cell nor a column edge.
      if (text.trimmed().isEmpty()) continue;
      pages[size_t(p)].push_back({item.rect.top(), item.rect.left(), text,
                                  item.hasNumber() ? QVariant(item.number) : QVariant()});
      lefts.push_back(item.rect.left());
    }
  }
  const std::vector<double> starts = columnStarts(lefts);

  XlsxBook book(path);
  if (!book.isOpen()) {
    if (error) *error = QStringLiteral("%1: cannot write the file").arg(path);
    return false;
  }
  XlsxLook look;
  look.numberFormat = QStringLiteral("#,##0");
  lxw_format* whole = book.addFormat(look);
  look.numberFormat = QStringLiteral("#,##0.####");
  lxw_format* fraction = book.addFormat(look);
  for (size_t c = 0; c < starts.size(); ++c) {
    // Widths are millimetre gaps over 2 mm per character, with a floor of 2, and the last column
    // gets 20 mm. For example, starts 10 and 13 give 1.5, which is raised to 2.
    const double next = c + 1 < starts.size() ? starts[c + 1] : starts[c] + 20;
    book.setColumnWidth(int(c), std::max(2.0, (next - starts[c]) / kMmPerCharacter));
  }

  bool ok = true;
  // row is shared across pages, so each page continues below the previous one. It starts at -1, so
  // the first cell's row change yields row 0.
  int row = -1;
  for (size_t p = 0; p < pages.size(); ++p) {
    std::vector<Cell>& cells = pages[p];
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.top < b.top; });
    double rowTop = -1e9;
    QMap<int, Cell> line;  // column -> cell of the current row
    auto flush = [&] {
      for (auto it = line.cbegin(); it != line.cend(); ++it) {
        const Cell& cell = it.value();
        if (cell.number.isValid()) {
          const double v = cell.number.toDouble();
          // Whole values get "#,##0" and others "#,##0.####". ok stays false once any write fails,
          // but writing continues.
          ok = book.writeNumber(row, it.key(), v, v == std::floor(v) ? whole : fraction) && ok;
        } else {
          ok = book.writeText(row, it.key(), cell.text) && ok;
        }
      }
      line.clear();
    };
    for (const Cell& cell : cells) {
      // A row holds every cell within 1 mm of the row's first top: tops 50, 50.8 and 51.5 give one
      // row at 50 and a new one at 51.5.
      if (cell.top > rowTop + kRowTolerance) {
        flush();
        ++row;
        rowTop = cell.top;
      }
      const int column = columnOf(starts, cell.left);
      auto it = line.find(column);
      if (it == line.end()) {
        line.insert(column, cell);
      } else {  // two texts in one cell: joined as text
        it->text += QLatin1Char(' ') + cell.text;
        // A merged cell is never written as a number.
        it->number = QVariant();
      }
    }
    flush();
    if (progress) progress(int(p) + 1);
  }
  // A failed close and any failed write give the same message.
  if (!book.close() || !ok) {
    if (error) *error = QStringLiteral("%1: cannot write the file").arg(path);
    return false;
  }
  return true;
}

}  // namespace report
