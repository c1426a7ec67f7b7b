#pragma once
// Meets each modal window as it becomes the active one, once it has been laid
// out and painted: visit() reads it, then leave() leaves it. By default the
// period dialogs and the merge dialog run (their Button1), so that the report
// screens behind them come with figures, and every other window closes.

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

class ModalVisitor : public QObject {
 public:
  ModalVisitor();

 protected:
  virtual void visit(QWidget* w) = 0;
  virtual void leave(QWidget* w);

 private:
  void poll();

  QTimer timer_;
  QPointer<QWidget> current_;
};
