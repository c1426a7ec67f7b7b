#pragma once
// Tkamoku_Work: the chart work of the maintenance panel ("kamoku_Work"): the
// renumbering of account codes and the indentation of the names by level.

#include <QDialog>

namespace masters {
class ChartEditor;
}

class Tkamoku_Work : public QDialog {
  Q_OBJECT
 public:
  Tkamoku_Work(QWidget* parent, const masters::ChartEditor& chart);

  void renumber();
  void indent();

 private:
  const masters::ChartEditor& chart_;
};
