#pragma once
// The monthly totals screen (月別集計): the balance-sheet accounts, the income
// and expenditure accounts and the fund-flow lines, one column per month of the
// period and a total. The tables are posted afresh at the opening and at each
// change of the display options (books/MonthlyPosting.h).

#include <QDialog>
#include "core/services/Scope.h"

namespace widgets {
class FieldModel;
}

class QCheckBox;
class QPushButton;
class QSqlQueryModel;
class QTabWidget;
namespace widgets {
class RadioGroup;
}

class TLibXGrid;

class Ttukibetu : public QDialog {
  Q_OBJECT
 public:
  // scope: the period dialog's run whose monthly tables it shows.
  explicit Ttukibetu(const core::Scope& scope, QWidget* parent = nullptr);
  ~Ttukibetu() override;

  widgets::RadioGroup* RadioGroup1;  // "月別増減" / "月別累計"
  widgets::RadioGroup* RadioGroup2;  // "０円科目の表示"
  QCheckBox* CheckBox1;              // "増減＋繰越額"
  QPushButton* Button2;              // "印　　刷"
  QPushButton* Button3;              // "エクセル出力"
  QPushButton* Button1;              // close
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  QWidget* TabSheet3;
  TLibXGrid* DBGrid1;
  TLibXGrid* DBGrid2;
  TLibXGrid* DBGrid3;

  TLibXGrid* activeGrid() const;
  // False after a posting stopped: the grids show no rows and printing is off.
  bool posted() const { return posted_; }

 public slots:
  void RadioGroup1Click();
  void RadioGroup2Click();
  void PageControl1Change();
  void Button2Click();
  void Button3Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const core::Scope scope_;
  void post();
  void openQueries();
  void closeQueries();

  QSqlQueryModel* query_[3];
  widgets::FieldModel* fields_[3];
  TLibXGrid* grid_[3];
  bool posted_ = false;
  bool shown_ = false;
};

namespace books {
// Shows the monthly totals screen of the run `scope` modally, maximised, and
// releases it.
int openMonthlyTotals(const core::Scope& scope, QWidget* parent);
}  // namespace books
