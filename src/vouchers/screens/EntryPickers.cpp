#include "vouchers/screens/EntryPickers.h"

#include <QDialog>
#include <QWidget>

#include "core/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_WKTBL1.h"
#include "core/tables/WWW_hojokamoku.h"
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

namespace kam = core::tables::aaa::kamoku;
namespace hoj = core::tables::www::hojokamoku;
namespace wk1 = core::tables::www::WKTBL1;
namespace bum = core::tables::aaa::BUMON;

// Shows a list modally; the screen is active again afterwards.
void showModal(QDialog& list, QWidget* screen) {
  list.exec();
  screen->window()->activateWindow();
}

// The code of a recently-used list's choice; empty when it was cancelled.
QString codeOf(const std::optional<pickers::AccountChoice>& choice) {
  return choice ? choice->code : QString();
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
    t->findNearest(kam::code.name(), near);
  showModal(picker, parent_);
  return t->field(kam::code.name()).toString().trimmed();
}

QString EntryPickers::subAccount(const QString& account) {
  if (!subAccounts_) subAccounts_ = new Thojo_SEL(parent_);
  pickers::PickerTable* t = subAccounts_->Table1;
  t->setRange(hoj::kamoku_CD.name(), account);
  t->open();
  showModal(*subAccounts_, parent_);
  return t->field(hoj::hojo_CD.name()).toString().trimmed();
}

std::optional<QString> EntryPickers::debitList() {
  if (pickers::RecentLists::debitRows().isEmpty()) return std::nullopt;
  if (!debit_) {
    debit_ = new TWKTBL0(parent_);
    debit_->setAccountPicker(&accounts());
  }
  debit_->Table1->open();
  showModal(*debit_, parent_);
  return codeOf(debit_->choice());
}

std::optional<QString> EntryPickers::creditList(const QString& debit) {
  if (pickers::RecentLists::creditRows(debit).isEmpty()) return std::nullopt;
  if (!credit_) {
    credit_ = new TWKTBL1(parent_);
    credit_->setAccountPicker(&accounts());
  }
  credit_->Table1->setRange(wk1::code1.name(), debit);
  credit_->Table1->open();
  showModal(*credit_, parent_);
  return codeOf(credit_->choice());
}

std::optional<QString> EntryPickers::descriptions(const QString& debit, const QString& credit) {
  if (!descriptions_) descriptions_ = new Ttekiyou(parent_);
  descriptions_->setPair(debit, credit);
  showModal(*descriptions_, parent_);
  return descriptions_->choice();
}

std::optional<int> EntryPickers::department() {
  if (!departments_) departments_ = new TBumon_SEL(parent_);
  pickers::PickerTable* t = departments_->BumonTB;
  t->setFiltered(false);
  t->open();
  if (!t->locate(bum::code.name(), DM().CurBumonCode)) t->setCursor(0);
  showModal(*departments_, parent_);
  if (t->cursor() < 0) return std::nullopt;
  return t->field(bum::code.name()).toInt();
}

}  // namespace vouchers
