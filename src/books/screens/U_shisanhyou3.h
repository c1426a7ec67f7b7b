#pragma once
// The description totals screen of the trial balance: the lines of one
// posting account summed by description, built afresh at every showing.

#include <QDialog>
#include "core/services/Scope.h"

namespace widgets {
class FieldModel;
}

class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class TLibXGrid;

class Tshisanhyou3 : public QDialog {
  Q_OBJECT
 public:
  // scope: the run whose descriptions it totals and prints.
  explicit Tshisanhyou3(const core::Scope& scope, QWidget* parent = nullptr);
  ~Tshisanhyou3() override;

  QLabel* Label1;  // heading: the account name
  TLibXGrid* LibXGrid1;
  QLineEdit* Edit1;      // sum of kurikoshi
  QLineEdit* Edit2;      // sum of Lkin
  QLineEdit* Edit3;      // sum of Rkin
  QLineEdit* Edit4;      // sum of zandaka
  QPushButton* Button1;  // "印      刷"
  QPushButton* Button2;  // "仕訳明細印刷"
  QPushButton* Button3;  // "エクセル出力"
  QPushButton* Button4;  // close

  // The account whose descriptions are summed.
  void setAccount(const QString& code) { account_ = code; }
  // The trial balance's run left internal transactions out.
  void setExcludesInternal(bool excluded) { excludesInternal_ = excluded; }
  // Builds the totals and lists them (done when the screen is shown).
  void load();

 public slots:
  void Button1Click();  // the description totals, titled after the account (Label1)
  void Button2Click();  // the journal lines of the current description
  void Button3Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const core::Scope scope_;
  QString account_;
  bool excludesInternal_ = false;
  bool loaded_ = false;
  QSqlQueryModel* query_;
  widgets::FieldModel* fields_;
};
