/*
 * Fits a table view's columns to its width. setColumns sets preferred widths; refit then measures
 * the visible columns against room and, if they overflow, narrows the columns that have a floor in
 * proportion to what each can give above it. The filter on the grid refits on every resize, and
 * fitted runs after each fit.
 */
#include "widgets/ColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace widgets {

ColumnFit::ColumnFit(QTableView* grid) : QObject(grid), grid_(grid) {
  grid->installEventFilter(this);
}

void ColumnFit::setColumns(std::vector<Column> columns) {
  columns_ = std::move(columns);
  refit();
}

int ColumnFit::room(const QTableView* grid) {
  int w = grid->width() - 2 * grid->frameWidth();
  if (grid->verticalHeader()->isVisible()) w -= grid->verticalHeader()->sizeHint().width();
  if (grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
    w -= grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid->verticalScrollBar());
  return w;
}

void ColumnFit::refit() {
  // fitting_ stops a fit from starting while another one is running.
  if (fitting_ || columns_.empty()) return;
  fitting_ = true;
  QHeaderView* h = grid_->horizontalHeader();
  const int n = std::min(int(columns_.size()), h->count());
  for (int c = 0; c < n; ++c)
    if (columns_[std::size_t(c)].width > 0)
      grid_->setColumnWidth(c, columns_[std::size_t(c)].width);
  int total = 0;
  for (int c = 0; c < h->count(); ++c)
    if (!h->isSectionHidden(c)) total += h->sectionSize(c);
  // Hidden columns count neither in the total nor in what can be cut.
  int excess = total - room(grid_);
  if (excess > 0) {
    int spare = 0;
    for (int c = 0; c < n; ++c) {
      const Column& x = columns_[std::size_t(c)];
      if (x.floor > 0 && !h->isSectionHidden(c)) spare += std::max(0, h->sectionSize(c) - x.floor);
    }
    for (int c = 0; c < n && spare > 0; ++c) {
      const Column& x = columns_[std::size_t(c)];
      if (x.floor <= 0 || h->isSectionHidden(c)) continue;
      const int can = std::max(0, h->sectionSize(c) - x.floor);
      // Rounded up, so that the cuts together reach the excess.
      const int cut = std::min(can, int((qint64(excess) * can + spare - 1) / spare));
      grid_->setColumnWidth(c, h->sectionSize(c) - cut);
    }
  }
  fitting_ = false;
  if (fitted) fitted();
}

bool ColumnFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::Resize) refit();
  return QObject::eventFilter(watched, event);
}

}  // namespace widgets
