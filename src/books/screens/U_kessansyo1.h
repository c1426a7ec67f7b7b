#pragma once
// The financial statements screen: the balance sheet, the income and
// expenditure statement and the two net-assets statements of the last
// statements computation, the notes editor, the print form, the Excel export
// and the manual. The lists are read at the first showing only.

#include <QDialog>
#include "core/services/Scope.h"

namespace widgets {
class FieldModel;
}

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTabWidget;
class TLibXGrid;

class Tkessansyo1 : public QDialog {
  Q_OBJECT
 public:
  // scope: the period dialog's run whose statements it shows.
  explicit Tkessansyo1(const core::Scope& scope, QWidget* parent = nullptr);
  ~Tkessansyo1() override;

  QLabel* Label1;  // period
  QTabWidget* PageControl1;
  TLibXGrid* LibXGrid1;        // balance sheet
  TLibXGrid* LibXGrid2;        // income and expenditure
  TLibXGrid* LibXGrid3;        // Stock1
  TLibXGrid* LibXGrid4;        // Stock2
  QGroupBox* RadioGroup1;      // "０円科目の表示"
  QRadioButton* RadioButton1;  // "する"
  QRadioButton* RadioButton2;  // "しない"
  QPushButton* Button1;        // "決算書脚注"
  QPushButton* Button2;        // "印　　刷"
  QPushButton* Button3;        // "財産目録印刷"
  QPushButton* Button4;        // "エクセル出力"
  QPushButton* Button5;        // "操作説明"
  QPushButton* Button6;        // close

  TLibXGrid* grid(int tab) const;
  TLibXGrid* activeGrid() const { return grid(currentTab()); }
  int currentTab() const;

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const core::Scope scope_;
  void openLists(bool accountsOnly);
  void closeLists();

  QSqlQueryModel* queries_[4];
  widgets::FieldModel* fields_[4];
  TLibXGrid* grids_[4];
  bool shown_ = false;
};

namespace books {
// Shows the statements screen of the run `scope` modally, maximised, and
// releases it.
int openStatements(const core::Scope& scope, QWidget* parent);
}  // namespace books
