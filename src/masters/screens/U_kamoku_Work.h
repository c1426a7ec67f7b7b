#pragma once
// Tkamoku_Work: the chart work of the maintenance panel ("kamoku_Work"): the
// renumbering of account codes and the indentation of the names by level.

#include <QDialog>

class ChartEditor;

class Tkamoku_Work : public QDialog {
  Q_OBJECT
 public:
  Tkamoku_Work(QWidget* parent, const ChartEditor& chart);

  void renumber();
  void indent();

 private:
  const ChartEditor& chart_;
};
