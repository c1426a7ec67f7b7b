/*
 * Builds each list dialog on first use as a child of the screen widget and keeps it, then sets its
 * table's filter, range or cursor and reopens it before every showing. Every dialog is shown
 * through modal(), which gives the screen's window back its activation afterwards. The debit and
 * credit recently-used lists share the one account picker made by accounts(). Codes come back
 * trimmed. The recently-used lists answer nothing, without creating or showing a dialog, when
 * RecentLists has no rows for them.
 */
#include "vouchers/screens/EntryPickers.h"

#include <QDialog>
#include <QWidget>

#include "core/journal/RecentLists.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_WKTBL1.h"
#include "core/tables/WWW_hojokamoku.h"
#include "pickers/PickerTable.h"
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

// Shows a list modally by `show` and returns its result; the screen is active
// again afterwards.
template <class Show>
auto modal(QWidget* screen, Show show) {
  // show() runs the dialog to its end; activateWindow then returns keyboard focus to the screen's
  // own window.
  auto result = show();
  screen->window()->activateWindow();
  return result;
}

// The code of a recently-used list's choice; empty when it was cancelled.
QString codeOf(const std::optional<pickers::AccountChoice>& choice) {
  return choice ? choice->code : QString();
}

}  // namespace

// The dialogs are children of the screen and go with it.
EntryPickers::~EntryPickers() = default;

Tkamoku_SEL& EntryPickers::accounts() {
  // Created lazily with parent_ as Qt parent, so the screen deletes it; the defaulted destructor
  // deletes nothing itself.
  if (!accounts_) accounts_ = new Tkamoku_SEL(parent_);
  return *accounts_;
}

QString EntryPickers::account(const QString& near) {
  Tkamoku_SEL& picker = accounts();
  pickers::PickerTable* t = picker.Table1;
  // The filter is cleared each time so the whole chart is listed, whatever an earlier use left on
  // the table.
  t->setFiltered(false);
  t->open();
  // An empty `near` puts the cursor on the first row; otherwise findNearest places it on the
  // closest code.
  if (near.isEmpty())
    t->setCursor(0);
  else
    t->findNearest(kam::code.name(), near);
  // Reads the kamoku code column of the row pick() returns, so the caller gets a trimmed code
  // string.
  return modal(parent_, [&] { return picker.pick(); }).value(kam::code.name()).toString().trimmed();
}

QString EntryPickers::subAccount(const QString& account) {
  if (!subAccounts_) subAccounts_ = new Thojo_SEL(parent_);
  pickers::PickerTable* t = subAccounts_->Table1;
  // The range is set before open() on every call, so each showing lists only the sub-accounts of
  // this account.
  t->setRange(hoj::kamoku_CD.name(), account);
  t->open();
  return modal(parent_, [this] { return subAccounts_->pick(); })
      .value(hoj::hojo_CD.name())
      .toString()
      .trimmed();
}

std::optional<QString> EntryPickers::debitList() {
  // Tested before the dialog is made, so an empty list never creates one; nullopt (not shown)
  // stays distinct from an empty string (cancelled).
  if (core::RecentLists::debitRows().isEmpty()) return std::nullopt;
  if (!debit_) {
    debit_ = new TWKTBL0(parent_);
    // Both recently-used lists hand out the same Tkamoku_SEL that account() uses.
    debit_->setAccountPicker(&accounts());
  }
  debit_->Table1->open();
  return codeOf(modal(parent_, [this] { return debit_->pick(); }));
}

std::optional<QString> EntryPickers::creditList(const QString& debit) {
  if (core::RecentLists::creditRows(debit).isEmpty()) return std::nullopt;
  if (!credit_) {
    credit_ = new TWKTBL1(parent_);
    credit_->setAccountPicker(&accounts());
  }
  // Ranged on code1 = debit, the same range creditRows(debit) was checked for above.
  credit_->Table1->setRange(wk1::code1.name(), debit);
  credit_->Table1->open();
  return codeOf(modal(parent_, [this] { return credit_->pick(); }));
}

std::optional<QString> EntryPickers::descriptions(const QString& debit, const QString& credit) {
  if (!descriptions_) descriptions_ = new Ttekiyou(parent_);
  return modal(parent_, [&] { return descriptions_->pick(debit, credit); });
}

std::optional<int> EntryPickers::department() {
  if (!departments_) departments_ = new TBumon_SEL(parent_);
  pickers::PickerTable* t = departments_->BumonTB;
  t->setFiltered(false);
  t->open();
  // Starts on the session's current department; when locate finds no such code the cursor goes to
  // the first row.
  if (!t->locate(bum::code.name(), DM().CurBumonCode)) t->setCursor(0);
  const pickers::PickedRow picked = modal(parent_, [this] { return departments_->pick(); });
  // A pick with no row gives nullopt; otherwise the department code column is returned as an int.
  if (!picked.row) return std::nullopt;
  return picked.value(bum::code.name()).toInt();
}

}  // namespace vouchers
