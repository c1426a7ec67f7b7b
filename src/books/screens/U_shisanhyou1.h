#pragma once
// The trial balance screen: the balance-sheet and the income-and-expenditure
// lists of the work accounts, their footer totals, the carry-over check, the
// period change and the drill-downs to the sub-account and description
// totals. The rules are in books/TrialBalance.h.

#include <QDialog>

#include "books/TrialBalance.h"
#include "core/services/ScreenRequests.h"

namespace widgets {
class FieldModel;
}

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTabWidget;
class TLibXGrid;

class Tshisanhyou1 : public QDialog {
  Q_OBJECT
 public:
  // request: the scope of the run that computed the figures, what the screen
  // shows and prints; the period change takes the scope of the new run.
  explicit Tshisanhyou1(const core::ReportRequest& request, QWidget* parent = nullptr);
  ~Tshisanhyou1() override;

  QLineEdit* DBEdit1;  // period start
  QLabel* Label1;      // "～"
  QLineEdit* DBEdit2;  // period end
  QTabWidget* PageControl1;
  QWidget* TabSheet1;  // balance sheet
  QWidget* TabSheet2;  // income and expenditure
  TLibXGrid* LibXGrid1;
  TLibXGrid* LibXGrid2;
  QGroupBox* RadioGroup1;      // "０円科目の表示"
  QRadioButton* RadioButton1;  // "する"
  QRadioButton* RadioButton2;  // "しない"
  QPushButton* Button1;        // "集計期間の変更"
  QPushButton* Button2;        // "補助科目集計"
  QPushButton* Button3;        // "摘要名集計"
  QPushButton* Button4;        // "印　　刷"
  QPushButton* Button5;        // "エクセル出力"
  QPushButton* Button6;        // "試算表について"
  QPushButton* Button7;        // close
  QLabel* Label3;
  QLabel* Label4;
  QLineEdit* EditEx1;
  QLineEdit* EditEx2;

  // The grid of the active tab.
  TLibXGrid* activeGrid() const;

  // Activation refresh: the run's period, carry-over check, footer, both lists.
  void refresh();

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildPeriod();
  void buildLists();
  void buildButtons();
  void layOut();
  void openLists();
  void closeLists();
  void refreshFooter();
  void showHead();
  // FlgA, FlgD, code and 科目名 of the current row of the active list; false
  // when the list has no row.
  bool currentRow(QVariant& flgA, QVariant& flgD, QString& code, QString& name) const;

  QSqlQueryModel* query1_;
  QSqlQueryModel* query2_;
  widgets::FieldModel* fields1_;
  widgets::FieldModel* fields2_;
  bool shown_ = false;
  books::trialbalance::CarryOvers carryOvers_;  // of the last check
  core::Scope scope_;
};
