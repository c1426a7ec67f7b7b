/*
 * Extends QTableView with a line under the current row, a highlight that shows only with focus,
 * per-cell styling, fixed leading columns and least column widths. The fixed columns are a second
 * QTableView laid over the grid's left edge. It shares the grid's model and selection model and
 * shows only the first fixedColumns_ columns. Signal connections made when it is created keep its
 * column widths, row heights and vertical scroll in step with the grid. Column widths are raised
 * to leastColumnWidth on model reset, column insertion, header change, font or style change and
 * any header resize.
 */
#include "widgets/LibGrid.h"

#include <QAbstractProxyModel>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QStyledItemDelegate>

#include "widgets/FieldModel.h"

using namespace widgets;

namespace {

// The default cell drawing of the grid, then the screen's own styler.
class GridDelegate : public QStyledItemDelegate {
 public:
  // The grid is kept so the styler is read at each paint; a styler set later applies at the next
  // paint without a new delegate.
  GridDelegate(TLibGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The styler runs after the base class has filled in text, colours and font from the model's
    // roles, so anything it sets in the option overrides them.
    if (grid_->cellStyler()) grid_->cellStyler()(index, *option);
  }

 private:
  TLibGrid* grid_;
};

// The overlay drawing the fixed columns; it draws its part of the current-row
// line too.
class FixedColumnsView : public QTableView {
 public:
  // Parented to the grid, so it goes with the grid or when setFixedColumns(0) deletes it.
  explicit FixedColumnsView(TLibGrid* grid) : QTableView(grid), grid_(grid) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QTableView::paintEvent(event);
    const QModelIndex current = grid_->currentIndex();
    if (!grid_->selectLine() || !current.isValid()) return;
    // Column 0 gives the row's bottom edge even when the current cell lies in a scrolling column
    // that is hidden here.
    const QRect row = visualRect(model()->index(current.row(), 0));
    // In a fixed column the line stops at that cell's right edge. Otherwise it spans the whole
    // overlay and the grid's own line continues beneath it to the cell. For example, with 2 fixed
    // columns and column 5 current, the line crosses the full overlay width.
    const int right = current.column() < grid_->fixedColumns() ? visualRect(current).right()
                                                               : viewport()->width();
    QPainter p(viewport());
    p.setPen(grid_->selectedLine());
    p.drawLine(0, row.bottom(), right, row.bottom());
  }

 private:
  TLibGrid* grid_;
};

}  // namespace

TLibGrid::TLibGrid(QWidget* parent) : QTableView(parent) {
  setItemDelegate(new GridDelegate(this, this));
  horizontalHeader()->setSectionsMovable(false);
  // The focused highlight brushes are captured before applyHighlight(false) replaces them with the
  // base colours, so focusInEvent can bring them back.
  highlight_ = palette().brush(QPalette::Active, QPalette::Highlight);
  highlightedText_ = palette().brush(QPalette::Active, QPalette::HighlightedText);
  applyHighlight(false);
  // Neither a screen's nor the user's resizing cuts a title or an amount's figures.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int size) {
            // A size of 0 passes, so the header can still hide a column. A title needing 80 px
            // dragged to 50 px is set back to 80. The resize re-emits this signal with 80, which
            // fails the test, so it does not repeat.
            if (size > 0 && size < leastColumnWidth(column))
              horizontalHeader()->resizeSection(column, leastColumnWidth(column));
          });
}

// Selected cells show the highlight colours only while the grid has the
// focus; without it they look like any other cell.
void TLibGrid::applyHighlight(bool focused) {
  QPalette pal = palette();
  // Both groups are changed because the view paints with the Inactive group while its window is
  // not active.
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    // Without focus, Highlight takes the same group's Base brush and HighlightedText its Text
    // brush, read from pal before they are changed. A selected cell then looks like any other.
    pal.setBrush(group, QPalette::Highlight,
                 focused ? highlight_ : pal.brush(group, QPalette::Base));
    pal.setBrush(group, QPalette::HighlightedText,
                 focused ? highlightedText_ : pal.brush(group, QPalette::Text));
  }
  setPalette(pal);
  // The overlay gets the same palette so fixed cells change their highlight together with the
  // grid.
  if (fixed_) fixed_->setPalette(pal);
}

TLibGrid::~TLibGrid() = default;

void TLibGrid::setColumnDrag(bool on) {
  columnDrag_ = on;
  // The header's movable flag is what allows dragging; columnDrag_ only records it for the getter.
  horizontalHeader()->setSectionsMovable(on);
}

void TLibGrid::setSelectedLine(const QPen& pen) {
  selectedLine_ = pen;
  viewport()->update();
}

void TLibGrid::setSelectLine(bool on) {
  selectLine_ = on;
  viewport()->update();
  if (fixed_) fixed_->viewport()->update();
}

void TLibGrid::setCellStyler(CellStyler styler) {
  // Both delegates read it through cellStyler() at paint time, so a repaint is all it needs.
  styler_ = std::move(styler);
  viewport()->update();
}

void TLibGrid::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  if (model) {
    // UniqueConnection: setting the same model again adds no second connection, so each signal
    // runs each slot once.
    connect(model, &QAbstractItemModel::modelReset, this, &TLibGrid::syncFixedColumns,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::columnsInserted, this, &TLibGrid::syncFixedColumns,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::modelReset, this, &TLibGrid::widenColumns,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::columnsInserted, this, &TLibGrid::widenColumns,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &TLibGrid::widenColumns,
            Qt::UniqueConnection);
  }
  // Run at once because the model may already hold its columns and no reset need follow.
  widenColumns();
  if (fixed_) {
    fixed_->setModel(model);
    // QTableView::setModel has just made a new selection model; sharing it keeps current index and
    // selection alike in both views.
    fixed_->setSelectionModel(selectionModel());
    syncFixedColumns();
  }
}

void TLibGrid::setFixedColumns(int n) {
  // Negative counts become 0. At 0 the overlay is deleted; the header lambdas below stay connected
  // and check fixed_ for null.
  fixedColumns_ = qMax(0, n);
  if (fixedColumns_ == 0) {
    delete fixed_;
    fixed_ = nullptr;
    return;
  }
  // The overlay is built once; a later change of n only reruns syncFixedColumns.
  if (!fixed_) {
    fixed_ = new FixedColumnsView(this);
    fixed_->setObjectName(objectName() + QStringLiteral("_fixed"));
    // A delegate of its own: a view hears every editor its delegate commits,
    // and one shared with the grid would be told of the grid's editors too.
    fixed_->setItemDelegate(new GridDelegate(this, fixed_));
    fixed_->setPalette(palette());
    // NoFocus keeps keyboard focus, and with it the highlight and editing, on the grid.
    fixed_->setFocusPolicy(Qt::NoFocus);
    fixed_->verticalHeader()->hide();
    // Fixed resize mode: overlay widths come only from the grid's columns.
    fixed_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollMode(verticalScrollMode());
    fixed_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    // The grid's viewport goes directly under the overlay, so the overlay paints over its left
    // part.
    viewport()->stackUnder(fixed_);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
      // The width the column has now: a resize below its least width
      // has been undone meanwhile.
      if (fixed_ && column < fixedColumns_) {
        fixed_->setColumnWidth(column, columnWidth(column));
        layoutFixedView();
      }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
      if (fixed_) fixed_->setRowHeight(row, size);
    });
    // Scrolling is linked both ways, so a wheel over the overlay scrolls the grid. Setting an
    // equal value emits nothing, which ends the round trip.
    connect(fixed_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fixed_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    if (model()) {
      fixed_->setModel(model());
      // With no model yet, setModel shares it later.
      fixed_->setSelectionModel(selectionModel());
    }
    // A double-click on a fixed column is a double-click on the grid's row.
    connect(fixed_, &QAbstractItemView::doubleClicked, this, &QAbstractItemView::doubleClicked);
    fixed_->show();
  }
  syncFixedColumns();
}

void TLibGrid::syncFixedColumns() {
  if (!fixed_ || !model()) return;
  for (int c = 0; c < model()->columnCount(); ++c) {
    // The overlay also hides fixed columns hidden in the grid. For example, with 2 fixed columns
    // and column 1 hidden, the overlay shows only column 0.
    fixed_->setColumnHidden(c, c >= fixedColumns_ || isColumnHidden(c));
    if (c < fixedColumns_) fixed_->setColumnWidth(c, columnWidth(c));
  }
  // Rows never resized take the default height, so both views must agree on it or their rows would
  // drift apart.
  fixed_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  layoutFixedView();
}

void TLibGrid::layoutFixedView() {
  if (!fixed_) return;
  int width = 0;
  for (int c = 0; c < fixedColumns_ && model() && c < model()->columnCount(); ++c) {
    if (!isColumnHidden(c)) width += columnWidth(c);
  }
  // The width is the sum of the visible fixed columns; widths 60 and 90 give 150. It starts right
  // of the vertical header and frame and is as tall as viewport plus header, so its header covers
  // the grid's.
  fixed_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), width,
                      viewport()->height() + horizontalHeader()->height());
}

bool TLibGrid::isAmountColumn(int column) const {
  if (!model()) return false;
  // The kind comes from header data under FieldModel's Kind role; a model without that role gives
  // an invalid variant, so no amount column.
  const QVariant kind = model()->headerData(column, Qt::Horizontal, widgets::Kind);
  return kind.isValid() && kind.toInt() == int(db::ColumnKind::Money);
}

int TLibGrid::amountColumnWidth() const {
  const QFontMetrics fm(font());
  // The wider of the plain figure and the one with the △ sign, in the grid's current font, so it
  // follows font changes.
  const int figure = qMax(fm.horizontalAdvance(QStringLiteral("999,999,999,999")),
                          fm.horizontalAdvance(QStringLiteral("△999,999,999,999")));
  // The cell's text margins on both sides and the grid line.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  // For example, figures of 100 px and a metric of 2 give margin 3 and width 100 + 6 + 1 = 107.
  return figure + 2 * margin + 1;
}

int TLibGrid::leastColumnWidth(int column) const {
  int least = 0;
  // With the header hidden there is no title to keep whole, so only an amount column has a least
  // width then.
  if (!horizontalHeader()->isHidden()) least = horizontalHeader()->sectionSizeHint(column);
  if (isAmountColumn(column)) least = qMax(least, amountColumnWidth());
  return least;
}

void TLibGrid::widenColumns() {
  if (!model()) return;
  for (int c = 0; c < model()->columnCount(); ++c) {
    // Only raises widths, never narrows; hidden columns are skipped.
    if (isColumnHidden(c)) continue;
    const int least = leastColumnWidth(c);
    if (columnWidth(c) < least) setColumnWidth(c, least);
  }
}

int TLibGrid::sizeHintForColumn(int column) const {
  int hint = QTableView::sizeHintForColumn(column);
  // Qt measures the rows in view only; a list of ordinary length is measured
  // whole, so that fitting a column to its contents cuts no row below.
  const QAbstractItemModel* m = model();
  // Beyond kRowsMeasured rows the base hint stands, bounding the cost of asking every row's
  // delegate.
  if (m && m->rowCount() <= kRowsMeasured && !isColumnHidden(column)) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int line = showGrid() ? 1 : 0;
    for (int r = 0; r < m->rowCount(); ++r) {
      if (isRowHidden(r)) continue;
      const QModelIndex index = m->index(r, column);
      // Each index's own delegate is asked, and one pixel is added when the grid line is drawn.
      hint = qMax(hint, itemDelegateForIndex(index)->sizeHint(option, index).width() + line);
    }
  }
  return isAmountColumn(column) ? qMax(hint, amountColumnWidth()) : hint;
}

void TLibGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // A new font or style changes title and figure widths, so least widths are applied again.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) widenColumns();
}

void TLibGrid::updateGeometries() {
  QTableView::updateGeometries();
  // Header sizes or scroll bars may have changed, so the overlay's geometry is recomputed.
  layoutFixedView();
}

void TLibGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  layoutFixedView();
}

QModelIndex TLibGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = QTableView::moveCursor(action, modifiers);
  // Moving left onto a scrolling column under the overlay lowers the scroll value by the covered
  // part. With overlay width 150 and the cell's left at 100, the value drops by 50.
  if (fixed_ && action == MoveLeft && current.column() >= fixedColumns_) {
    const int covered = fixed_->width();
    const int x = visualRect(current).left();
    if (x < covered) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - covered);
  }
  return current;
}

void TLibGrid::keyPressEvent(QKeyEvent* event) {
  const auto moveDown = [this] {
    const QModelIndex cur = currentIndex();
    // At the last row present in the model nothing moves.
    if (cur.isValid() && cur.row() + 1 < model()->rowCount())
      setCurrentIndex(model()->index(cur.row() + 1, cur.column()));
  };
  if (enterMovesDown_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      currentIndex().isValid()) {
    if (state() == EditingState)
      // Enter from an open cell editor: the editor hands its text over once this
      // key is done, and only then does the cursor move down.
      QMetaObject::invokeMethod(this, moveDown, Qt::QueuedConnection);
    else
      moveDown();
    // Consumed, so QTableView never sees this Enter.
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TLibGrid::commitOpenEditor() {
  // Editors are direct children of the viewport.
  for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!editor->isVisible()) continue;
    // Only visible children count as open editors; commitData hands the text to the model before
    // closeEditor removes the editor.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void TLibGrid::fetchAll() {
  if (!model()) return;
  while (model()->canFetchMore(QModelIndex())) model()->fetchMore(QModelIndex());
}

int TLibGrid::recordCount() {
  // Fetches everything first, so the count covers all rows, not only the loaded portion.
  fetchAll();
  return model() ? model()->rowCount() : 0;
}

bool TLibGrid::isBrowsing() const {
  if (!model() || state() == EditingState) return false;
  const QAbstractItemModel* m = model();
  while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(m)) m = proxy->sourceModel();
  if (!m) return false;
  // QSqlTableModel derives from QSqlQueryModel, so a table model without pending changes still
  // passes through the error check below.
  if (const auto* table = qobject_cast<const QSqlTableModel*>(m); table && table->isDirty()) {
    return false;
  }
  if (const auto* query = qobject_cast<const QSqlQueryModel*>(m);
      query && query->lastError().isValid()) {
    return false;
  }
  return true;
}

void TLibGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const QModelIndex current = currentIndex();
  if (!selectLine_ || !current.isValid()) return;
  const QRect cell = visualRect(current);
  QPainter p(viewport());
  p.setPen(selectedLine_);
  // Runs from the viewport's left edge to the current cell's right edge; the overlay draws its own
  // part over the left end.
  p.drawLine(0, cell.bottom(), cell.right(), cell.bottom());
}

void TLibGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // Scrolling shifts painted pixels, so the whole viewport is repainted to avoid dragging the old
  // line along.
  if (selectLine_) viewport()->update();
}

void TLibGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (selectLine_) {
    viewport()->update();
    if (fixed_) fixed_->viewport()->update();
  }
}

void TLibGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  applyHighlight(true);
  viewport()->update();
  // Both views repaint so the highlight change also shows in the fixed columns.
  if (fixed_) fixed_->viewport()->update();
}

void TLibGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  applyHighlight(false);
  viewport()->update();
  if (fixed_) fixed_->viewport()->update();
}
