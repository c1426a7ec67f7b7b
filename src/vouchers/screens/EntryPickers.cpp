#include "vouchers/screens/EntryPickers.h"

#include <QDialog>
#include <QWidget>

#include "core/TDM.h"
#include "pickers/PickerTable.h"
#include "pickers/RecentLists.h"
#include "pickers/U_Bumon_SEL.h"
#include "pickers/U_WKTBL0.h"
#include "pickers/U_WKTBL1.h"
#include "pickers/U_hojo_SEL.h"
#include "pickers/U_kamoku_SEL.h"
#include "pickers/U_tekiyou.h"

namespace vouchers {

EntryPickers::EntryPickers(QWidget* parent) : parent_(parent) {}

namespace {

// Shows a list modally; the screen is active again afterwards.
void showModal(QDialog& list, QWidget* screen) {
  list.exec();
  screen->window()->activateWindow();
}

}  // namespace

// The dialogs are children of the screen and go with it.
EntryPickers::~EntryPickers() = default;

Tkamoku_SEL& EntryPickers::accounts() {
  if (!accounts_) accounts_ = new Tkamoku_SEL(parent_);
  return *accounts_;
}

QString EntryPickers::account(const QString& near) {
  Tkamoku_SEL& picker = accounts();
  pickers::PickerTable* t = picker.Table1;
  t->setFiltered(false);
  t->open();
  if (near.isEmpty())
    t->setCursor(0);
  else
    t->findNearest(QStringLiteral("code"), near);
  showModal(picker, parent_);
  return t->field(QStringLiteral("code")).toString().trimmed();
}

QString EntryPickers::subAccount(const QString& account) {
  if (!subAccounts_) subAccounts_ = new Thojo_SEL(parent_);
  pickers::PickerTable* t = subAccounts_->Table1;
  t->setRange(QStringLiteral("kamoku_CD"), account);
  t->open();
  showModal(*subAccounts_, parent_);
  return t->field(QStringLiteral("hojo_CD")).toString().trimmed();
}

bool EntryPickers::debitList() {
  if (pickers::RecentLists::debitRows().isEmpty()) return false;
  if (!debit_) {
    debit_ = new TWKTBL0(parent_);
    debit_->setAccountPicker(&accounts());
  }
  debit_->Table1->open();
  showModal(*debit_, parent_);
  return true;
}

bool EntryPickers::creditList(const QString& debit) {
  if (pickers::RecentLists::creditRows(debit).isEmpty()) return false;
  if (!credit_) {
    credit_ = new TWKTBL1(parent_);
    credit_->setAccountPicker(&accounts());
  }
  credit_->Table1->setRange(QStringLiteral("code1"), debit);
  credit_->Table1->open();
  showModal(*credit_, parent_);
  return true;
}

void EntryPickers::descriptions() {
  if (!descriptions_) descriptions_ = new Ttekiyou(parent_);
  showModal(*descriptions_, parent_);
}

std::optional<int> EntryPickers::department() {
  if (!departments_) departments_ = new TBumon_SEL(parent_);
  pickers::PickerTable* t = departments_->BumonTB;
  t->setFiltered(false);
  t->open();
  if (!t->locate(QStringLiteral("code"), DM().CurBumonCode)) t->setCursor(0);
  showModal(*departments_, parent_);
  if (t->cursor() < 0) return std::nullopt;
  return t->field(QStringLiteral("code")).toInt();
}

}  // namespace vouchers
