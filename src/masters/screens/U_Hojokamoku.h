#pragma once
// THojokamoku: the sub-accounts of one account of the chart ("Hojokamoku"). A
// grid of code and name; the Down key on the last row adds a row, "削    除"
// deletes the current row at once, a code that is not three digits from 001
// to 999 is cleared when its column is left. A hidden code generator (a
// double-click on the blank label at the right end of the top panel) replaces
// the account's sub-accounts by 001 … n with empty names.
//
// The rules live in SubAccounts: a changed code takes the sub-account's journal
// lines and department balances with it, and a sub-account in use is not
// deleted. With the data set locked nothing is written.

#include <QDialog>

#include "masters/SubAccounts.h"

class QLabel;
class QLineEdit;
class TLibGrid;
namespace masters {
class SubAccountGridModel;
class ChartEditor;
}  // namespace masters

class THojokamoku : public QDialog {
  Q_OBJECT
 public:
  THojokamoku(QWidget* parent, const masters::ChartEditor& chart, const QString& account);
  ~THojokamoku() override;

  void deleteRow();
  void revealGenerator();
  void runGenerator();
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  masters::SubAccounts logic_;
  QString account_;
  TLibGrid* grid_ = nullptr;
  masters::SubAccountGridModel* model_ = nullptr;
  QLabel* generatorLabel_ = nullptr;
  QLineEdit* generatorEdit_ = nullptr;
};
