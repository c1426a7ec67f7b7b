#pragma once
// The sub-account totals screen of the trial balance: the sub-accounts of one
// account, or of every account, with their total line.

#include <QDialog>
#include "core/services/Scope.h"

namespace widgets {
class FieldModel;
}

class QComboBox;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class TLibXGrid;

class Tshisanhyou2 : public QDialog {
  Q_OBJECT
 public:
  // scope: the run whose sub-accounts it totals and prints.
  explicit Tshisanhyou2(const core::Scope& scope, QWidget* parent = nullptr);
  ~Tshisanhyou2() override;

  QComboBox* DBLookupComboBox1;  // account choice (data: the account code)
  TLibXGrid* LibXGrid1;
  QLineEdit* Edit1;      // sum of 前残高
  QLineEdit* Edit2;      // sum of 借方
  QLineEdit* Edit3;      // sum of 貸方
  QLineEdit* Edit4;      // sum of 残高合計
  QPushButton* Button1;  // "印      刷"
  QPushButton* Button2;  // "エクセル出力"
  QPushButton* Button3;  // close

  // Positions the choice on the account (on all accounts when the account has
  // no sub-accounts) and lists it.
  void setAccount(const QString& code);

 public slots:
  void Button1Click();
  void Button2Click();

 private:
  const core::Scope scope_;
  void choose();
  // Widens the window to the grid's columns, within the screen.
  void widenToColumns();

  QSqlQueryModel* query_;
  widgets::FieldModel* fields_;
};
