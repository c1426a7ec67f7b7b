#pragma once
// TLibGrid: the data grid of the list screens, a QTableView over a model (as a
// rule a FieldModel over a QSqlTableModel or QSqlQueryModel).
//  - SelectLine draws a line with the SelectedLine pen along the bottom of the
//    current cell, from the grid's left edge to the cell's right edge;
//  - the selected cell is highlighted only while the grid has the focus;
//  - columns can be dragged only with ColumnDrag;
//  - a cell styler lets a screen adjust the drawing of every cell (colours,
//    font) on top of the default drawing;
//  - the first n columns can be fixed, staying in place while the other
//    columns scroll;
//  - an amount column (a MONEY column of a FieldModel below) is never
//    narrower than the widest figure, "△999,999,999,999" in the grid's font.

#include <QPen>
#include <QTableView>
#include <functional>

class TLibGrid : public QTableView {
  Q_OBJECT
 public:
  using CellStyler = std::function<void(const QModelIndex&, class QStyleOptionViewItem&)>;

  explicit TLibGrid(QWidget* parent = nullptr);
  ~TLibGrid() override;

  bool columnDrag() const { return columnDrag_; }
  void setColumnDrag(bool on);
  QPen selectedLine() const { return selectedLine_; }
  void setSelectedLine(const QPen& pen);
  bool selectLine() const { return selectLine_; }
  void setSelectLine(bool on);

  void setCellStyler(CellStyler styler);
  const CellStyler& cellStyler() const { return styler_; }

  // Keeps the first n columns in place (0 = none).
  void setFixedColumns(int n);
  int fixedColumns() const { return fixedColumns_; }
  // The view drawing the fixed columns; nullptr without fixed columns.
  QTableView* fixedView() const { return fixed_; }

  void setModel(QAbstractItemModel* model) override;

  // Enter on a cell that is not being edited moves the cursor to the next row,
  // in the same column (off by default).
  void setEnterMovesDown(bool on) { enterMovesDown_ = on; }

  // An open cell editor hands its text to the model and closes, as leaving the
  // cell would; nothing happens when no cell is being edited.
  void commitOpenEditor();

  // Loads every row of the model (SQL models fetch in portions).
  void fetchAll();
  // Number of rows after fetchAll().
  int recordCount();
  // False when there is no model, the model holds unsaved changes or a cell is
  // being edited: nothing may be exported then.
  bool isBrowsing() const;

  bool isAmountColumn(int column) const;
  // The least width of an amount column in pixels.
  int amountColumnWidth() const;
  // The least width of a column: its title whole, and an amount column's
  // figures. Neither a screen's nor the user's resizing goes below it.
  int leastColumnWidth(int column) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void updateGeometries() override;
  int sizeHintForColumn(int column) const override;
  void changeEvent(QEvent* event) override;

 private:
  // Lists up to this length are measured whole when a column is fitted to
  // its contents.
  static constexpr int kRowsMeasured = 5000;
  void applyHighlight(bool focused);
  void layoutFixedView();
  void syncFixedColumns();
  void widenColumns();

  bool columnDrag_ = false;
  bool enterMovesDown_ = false;
  bool selectLine_ = false;
  QPen selectedLine_;
  QBrush highlight_;
  QBrush highlightedText_;
  CellStyler styler_;
  int fixedColumns_ = 0;
  QTableView* fixed_ = nullptr;
};
