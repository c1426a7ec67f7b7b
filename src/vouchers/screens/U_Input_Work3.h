#pragma once
// TInput_Work3: the budget pop-up of the entry screen ("予算・累計額等の情報").
// Created once at start-up and kept; the caller sets keyCode and BumonNo
// before every showing. Any character key closes it.

#include <QDialog>

#include "vouchers/BudgetInfo.h"

class QLabel;

class TInput_Work3 : public QDialog {
  Q_OBJECT
 public:
  explicit TInput_Work3(QWidget* parent = nullptr);
  ~TInput_Work3() override;

  QString keyCode;  // the account code of the line's side
  int BumonNo = 0;  // the department

  // The start-up instance, or nullptr while none is alive.
  static TInput_Work3* instance();

  // Reads the figures for keyCode and BumonNo into the labels.
  void activate();
  int exec() override;
  const vouchers::BudgetFigures& figures() const { return figures_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  vouchers::BudgetFigures figures_;
  QLabel* department_ = nullptr;
  QLabel* account_ = nullptr;
  QLabel* captions_[3] = {};
  QLabel* values_[3] = {};
};
