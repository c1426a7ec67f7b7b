#pragma once
// A grid's columns kept within its width: each column has the width it takes
// when there is room and, where it may give some up, the narrowest it may
// become. When the visible columns are wider than the room beside the row
// numbers and a vertical scroll bar, the columns that may narrow give up the
// excess in proportion to what each can spare, so that the last column lies
// within the grid without scrolling sideways (a column narrows no further
// than its caption, see TLibGrid). The fit is made again whenever the grid is
// resized.

#include <QObject>
#include <functional>
#include <vector>

class QTableView;

namespace widgets {

class ColumnFit : public QObject {
 public:
  struct Column {
    int width = 0;  // 0: the column keeps the width it has
    int floor = 0;  // the narrowest it may become; 0: it does not narrow
  };

  explicit ColumnFit(QTableView* grid);

  // The columns from the first on (later ones keep their widths); fits them.
  void setColumns(std::vector<Column> columns);
  void refit();
  // Called after each fit (a grid that stands in line with this one).
  std::function<void()> fitted;

  // The width the grid's columns have beside its row numbers and a vertical
  // scroll bar.
  static int room(const QTableView* grid);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableView* grid_;
  std::vector<Column> columns_;
  bool fitting_ = false;
};

}  // namespace widgets
