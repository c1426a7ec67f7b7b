/*
 * Steers the keyboard on the voucher entry screen through an event filter on the date boxes and on
 * every line panel's edit fields. Enter takes a field's value into its line and then moves the
 * focus using the navigation table's then/otherwise steps. Arrow keys move the same way, and
 * losing focus settles a value typed without Enter. Every change goes through put, which writes
 * the work row, redisplays the panel and refreshes the totals. The codes taken by the last Enter
 * (taken_, codeTaken_) and the code seen at focus-in (codeAtFocusIn_) feed the lists and the
 * tax-class step. attachDateBoxes and attach must run before any event is followed.
 */
#include "vouchers/screens/EntryKeyFlow.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>

#include "core/services/AmountLimit.h"
#include "core/services/SilentAbort.h"
#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "vouchers/CodeLookup.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/print/VoucherPrintTexts.h"
#include "vouchers/screens/EntryPickers.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/VoucherLinePanel.h"

namespace vouchers {

using vouchers::entrynav::Arrow;
using vouchers::entrynav::Field;
using vouchers::entrynav::Target;

namespace {

// Byte limit for both description lines, applied with LeftByteStr.
constexpr int kDescriptionBytes = 40;
// Sets both the sub-account fields' maximum length and the typed length at which a code is taken
// without opening the picker.
constexpr int kSubAccountLength = 3;

// The department check of a line's department: the shared module's, without
// the merge dialog, an input department required unless the code is 0.
DepartmentCheck lineDepartmentCheck(TDM& dm) {
  // Captures the TDM by reference, so the check must not outlive it. Code 0 is allowed without an
  // input department; any other code requires one.
  return [&dm](int code) { return dm.BumonChk(code != 0, code, {.withoutMergeDialog = true}); };
}

bool isEnterKey(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

std::optional<Arrow> arrowOf(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Up:
      return Arrow::Up;
    case Qt::Key_Down:
      return Arrow::Down;
    case Qt::Key_Left:
      return Arrow::Left;
    case Qt::Key_Right:
      return Arrow::Right;
    default:
      return std::nullopt;
  }
}

// A focus change that is not the user's: a list or a message opening over the
// screen and closing again.
bool windowChange(Qt::FocusReason reason) {
  // Activation and popup focus changes come from a list or message opening and closing. They are
  // ignored so that such a dialog does not trigger the focus-in or focus-out handling.
  return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}  // namespace

EntryKeyFlow::EntryKeyFlow(TInput3& screen)
    : QObject(&screen), screen_(screen), pickers_(std::make_unique<EntryPickers>(&screen)) {}

EntryKeyFlow::~EntryKeyFlow() = default;

void EntryKeyFlow::setPickers(std::unique_ptr<EntryPickers> pickers) {
  pickers_ = std::move(pickers);
}

void EntryKeyFlow::attachDateBoxes(QLineEdit* year, QLineEdit* month, QLineEdit* day) {
  year_ = year;
  month_ = month;
  day_ = day;
  // year_ and month_ are what focusOut compares against to run the year and month checks.
  for (QLineEdit* e : {year, month, day}) e->installEventFilter(this);
}

void EntryKeyFlow::attach(VoucherLinePanel* panel, bool oneSeries) {
  // Every call overwrites oneSeries_, so the last panel attached decides it for all lines.
  oneSeries_ = oneSeries;
  for (QLineEdit* e : panel->findChildren<QLineEdit*>()) e->installEventFilter(this);
  panel->field(QStringLiteral("Lcode"))->setMaxLength(5);
  panel->field(QStringLiteral("Rcode"))->setMaxLength(5);
  panel->field(QStringLiteral("LHcode"))->setMaxLength(kSubAccountLength);
  panel->field(QStringLiteral("RHcode"))->setMaxLength(kSubAccountLength);
}

bool EntryKeyFlow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut) return false;
  auto* e = qobject_cast<QLineEdit*>(watched);
  if (!e) return false;
  // Only a field whose direct parent is a line panel gets a line number from it. The date boxes
  // use the screen's current line instead.
  const auto* panel = qobject_cast<VoucherLinePanel*>(e->parentWidget());
  // A field whose line is being taken down is no longer followed.
  if (!panel && e != year_ && e != month_ && e != day_) return false;
  const int line = panel ? panel->lineNo() : screen_.currentLine();
  if (type == QEvent::FocusIn) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (!windowChange(reason)) core::runHandler([&] { focusIn(e, line, reason); });
    // Focus events are always passed on (false), so the field still gets its normal focus
    // behaviour.
    return false;
  }
  if (type == QEvent::FocusOut) {
    if (!windowChange(static_cast<QFocusEvent*>(event)->reason()))
      core::runHandler([&] { focusOut(e, line); });
    return false;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  const std::optional<Field> f = vouchers::entrynav::fieldOf(e->objectName());
  if (isEnterKey(key)) {
    // Enter never reaches a field or the dialog's default button.
    if (f && !e->isReadOnly()) core::runHandler([&] { enter(e, *f, line); });
    // Enter is consumed even on read-only or unmapped fields, so it never triggers the dialog's
    // default button.
    return true;
  }
  if (!f || e->isReadOnly()) return false;
  bool handled = false;
  core::runHandler([&] { handled = keyPress(e, *f, line, key); });
  // Other keys reach the field unless keyPress reports that it handled them.
  return handled;
}

bool EntryKeyFlow::keyPress(QLineEdit* e, Field f, int line, QKeyEvent* key) {
  // Arrows are checked first, so they work the same on amount fields.
  if (const std::optional<Arrow> a = arrowOf(key))
    return arrow(f, line, *a, key->modifiers().testFlag(Qt::ControlModifier));
  if (f == Field::LKingaku || f == Field::RKingaku) {
    if (const std::optional<QString> text = vouchers::amountKey(e->text(), key->text())) {
      // setText clears QLineEdit's modified flag, so the flag is set again for the focus-out
      // handlers. A key that leaves the text unchanged is still swallowed.
      if (*text != e->text()) {
        e->setText(*text);
        e->setModified(true);
      }
      return true;
    }
  }
  // Only in the debit code field does "*" copy the line above instead of typing.
  if (f == Field::Lcode && key->text() == u"*") {
    copyAbove(line);
    return true;
  }
  return false;
}

void EntryKeyFlow::enter(QLineEdit* e, Field f, int line) {
  // Date boxes act on the screen's current line, since they belong to no panel.
  if (vouchers::entrynav::isDateBox(f)) line = screen_.currentLine();
  bool holds = true;
  switch (f) {
    case Field::Year:
    case Field::Month:
      holds = !e->text().trimmed().isEmpty();
      break;
    case Field::Day:
      break;
    case Field::Lcode:
    case Field::Rcode: {
      const std::optional<bool> subAccounts = enterCode(f == Field::Lcode ? Debit : Credit, line);
      // Code: not found leaves the focus in place. Otherwise holds says whether the account has
      // sub-accounts, which picks then or otherwise.
      if (!subAccounts) return;  // not found: the focus stays
      holds = *subAccounts;
      break;
    }
    case Field::LHcode:
    case Field::RHcode:
      enterSubAccount(f == Field::LHcode ? Debit : Credit, line);
      break;
    case Field::LKingaku:
    case Field::RKingaku: {
      const std::optional<bool> toClass = enterAmount(f == Field::LKingaku ? Debit : Credit, line);
      // Amount: over the limit the focus stays. Otherwise holds comes from the tax step's
      // toClassField.
      if (!toClass) return;  // beyond the limit: the focus stays
      holds = *toClass;
      break;
    }
    case Field::LflgS:
    case Field::RflgS:
      // Tax class: the panel's current line is written back as it stands, with no extra
      // processing.
      put(lineOf(line));
      break;
    case Field::Tekiyou1:
      enterDescription1(line);
      break;
    case Field::Tekiyou2: {
      TDenpyou3 l = lineOf(line);
      l.tekiyou2 = LeftByteStr(e->text(), kDescriptionBytes);
      put(l);
      // After the second description line the step chosen depends on whether the screen runs as
      // one series.
      holds = oneSeries_;
      break;
    }
    case Field::Bumon: {
      const std::optional<bool> taken = enterDepartment(line);
      // Department: a cancelled picker or a refused code leaves the focus in place.
      if (!taken) return;
      holds = *taken;
      break;
    }
  }
  const vouchers::entrynav::EnterStep& step = vouchers::entrynav::enterStep(f);
  const std::optional<Target>& target = holds ? step.then : step.otherwise;
  if (target) go(*target, line);
}

std::optional<bool> EntryKeyFlow::enterCode(Side side, int line) {
  TDM& dm = DM();
  const bool debit = side == Debit;
  const QString typed = fieldAt(debit ? Field::Lcode : Field::Rcode, line)->text().trimmed();
  QString taken;
  // A code of full length is taken as typed, and a shorter one opens the account picker with it.
  // An empty field opens the debit list, or the credit list narrowed by the debit code of the last
  // Enter. A cancelled list falls back to the unfiltered picker.
  if (typed.size() >= dm.CodeLen) {
    taken = typed;
  } else if (!typed.isEmpty()) {
    taken = pickers_->account(typed);
  } else {
    const std::optional<QString> listed =
        debit ? pickers_->debitList() : pickers_->creditList(taken_->code[Debit]);
    taken = listed ? *listed : pickers_->account(QString());
  }

  const vouchers::Account a = takeCode(side, line, taken, true);
  // "予算差異等のポップアップ": the figures of the account just taken.
  if (screen_.budgetPopupOn() && !taken_->code[side].isEmpty()) screen_.showBudget(line, debit);
  if (!a.found) return std::nullopt;
  return a.hasSubAccounts;
}

vouchers::Account EntryKeyFlow::takeCode(Side side, int line, const QString& taken, bool remember) {
  TDM& dm = DM();
  const bool debit = side == Debit;
  // A code left without its Enter is shown only: the codes taken by the last
  // Enter (the lists and the tax-class default use them) stay as they were.
  QString shownCode, selName;
  // With remember the code is written straight into taken_ through this reference. Otherwise it
  // goes to a local that is thrown away.
  QString& selCode = remember ? taken_->code[side] : shownCode;
  const vouchers::Account a = vouchers::account(taken);
  if (a.found && a.accepted) {
    selCode = a.code;
    selName = a.name;
  } else {
    // Not found, or an account that takes no voucher lines: no message.
    selCode.clear();
    selName.clear();
  }

  TDenpyou3 l = lineOf(line);
  (debit ? l.LflgF : l.RflgF) = a.defaultClass;
  (debit ? l.LCode : l.RCode) = selCode;
  (debit ? l.Lkamoku : l.Rkamoku) = ZenSpaceTrim(selName);
  (debit ? l.LflgD : l.RflgD) = a.hasSubAccounts ? 1 : 0;
  if (a.found && !a.hasSubAccounts) {
    (debit ? l.LHCode : l.RHCode).clear();
    (debit ? l.LHkamoku : l.RHkamoku).clear();
  }
  if (debit) {
    // One series: a line without a department takes the current one.
    if (oneSeries_ && l.flgT.isEmpty() && dm.CurBumonCode >= 0) {
      const vouchers::Department d =
          vouchers::takeDepartment(dm.CurBumonCode, lineDepartmentCheck(dm));
      if (d.outcome == vouchers::DepartmentOutcome::Taken) {
        l.flgT = dm.CurBumonStr;
        l.Bumonmei = d.name;
      }
    }
    // Taking a debit code forgets the credit code taken earlier, so the credit list is narrowed by
    // the new debit.
    if (remember) taken_->code[Credit].clear();
  }
  if (remember) codeTaken_[side] = selCode;
  put(l);
  return a;
}

void EntryKeyFlow::leaveCode(Side side, int line) {
  const bool debit = side == Debit;
  const QString typed = fieldAt(debit ? Field::Lcode : Field::Rcode, line)->text().trimmed();
  // Only a full-length code is looked up. takeCode runs without remember, so the codes of the last
  // Enter stay unchanged.
  if (typed.size() >= DM().CodeLen) {
    const vouchers::Account a = takeCode(side, line, typed, false);
    if (a.found && a.accepted) return;
  }
  // Incomplete (no list opens on leaving), not in the chart or taking no
  // voucher lines: the code stays as typed, without a name, and the write
  // refuses it with its own message.
  TDenpyou3 l = lineOf(line);
  (debit ? l.LCode : l.RCode) = typed;
  (debit ? l.Lkamoku : l.Rkamoku).clear();
  (debit ? l.LflgF : l.RflgF).clear();
  put(l);
}

void EntryKeyFlow::leaveSubAccount(Side side, int line) {
  const bool debit = side == Debit;
  TDenpyou3 l = lineOf(line);
  const QString account = debit ? l.LCode : l.RCode;
  const QString code = fieldAt(debit ? Field::LHcode : Field::RHcode, line)->text().trimmed();
  (debit ? l.LHkamoku : l.RHkamoku) =
      code.isEmpty() ? QString() : vouchers::subAccountName(account, code).value_or(QString());
  put(l);
}

void EntryKeyFlow::leaveDepartment(QLineEdit* e, int line) {
  const QString typed = e->text().trimmed();
  TDenpyou3 l = lineOf(line);
  // Emptying the field clears only the name; flgT is left as it was.
  if (typed.isEmpty()) {
    l.Bumonmei.clear();
    put(l);
    return;
  }
  TDM& dm = DM();
  const vouchers::Department d = vouchers::takeDepartment(typed, lineDepartmentCheck(dm));
  if (d.outcome != vouchers::DepartmentOutcome::Taken) {
    // Said as its Enter says it; emptied, and the focus comes back for another code.
    l.flgT.clear();
    l.Bumonmei.clear();
    put(l);
    refocus(e);
    return;
  }
  // After a successful check the line takes the department text TDM holds (CurBumonStr).
  l.flgT = dm.CurBumonStr;
  l.Bumonmei = d.name;
  put(l);
}

void EntryKeyFlow::enterSubAccount(Side side, int line) {
  const bool debit = side == Debit;
  TDenpyou3 l = lineOf(line);
  const QString account = debit ? l.LCode : l.RCode;
  const QString typed = fieldAt(debit ? Field::LHcode : Field::RHcode, line)->text().trimmed();
  // Three or more characters are taken as typed; a shorter entry opens the picker for the line's
  // account. A picker that returns nothing empties both the code and the name.
  const QString code = typed.size() >= kSubAccountLength ? typed : pickers_->subAccount(account);
  (debit ? l.LHCode : l.RHCode) = code;
  (debit ? l.LHkamoku : l.RHkamoku) =
      code.isEmpty() ? QString() : vouchers::subAccountName(account, code).value_or(QString());
  put(l);
}

std::optional<bool> EntryKeyFlow::enterAmount(Side side, int line) {
  const bool debit = side == Debit;
  TDenpyou3 l = lineOf(line);
  // The limit is checked on the amount already in the line before anything else changes.
  if (!(debit ? l.Lkingaku : l.Rkingaku).withinLimit()) {
    core::ui().warning(core::amountLimitText());
    return std::nullopt;
  }
  // A credit amount left blank on a line with a debit code copies the debit amount, so debit 10000
  // gives credit 10000.
  if (!debit && !l.LCode.isEmpty() && fieldAt(Field::RKingaku, line)->text().trimmed().isEmpty())
    l.Rkingaku = l.Lkingaku;
  QString& taxClass = debit ? l.LflgS : l.RflgS;
  // The new tax class depends on the account's default class, the code taken by the last Enter,
  // the code present at focus-in and the current class.
  const vouchers::TaxStep step = vouchers::taxOnAmountEnter(
      debit ? l.LflgF : l.RflgF, codeTaken_[side], codeAtFocusIn_[side], taxClass);
  taxClass = step.taxClass;
  put(l);
  return step.toClassField;
}

void EntryKeyFlow::enterDescription1(int line) {
  TDenpyou3 l = lineOf(line);
  const QString text = fieldAt(Field::Tekiyou1, line)->text();
  QString description;
  // Typed text, or a line with neither code, is kept as it is. Otherwise the description picker
  // opens for the codes now in the fields, and those codes also replace taken_.
  if (!text.trimmed().isEmpty() || (l.LCode.isEmpty() && l.RCode.isEmpty())) {
    description = text;
  } else {
    taken_->code[Debit] = fieldAt(Field::Lcode, line)->text().trimmed();
    taken_->code[Credit] = fieldAt(Field::Rcode, line)->text().trimmed();
    description =
        pickers_->descriptions(taken_->code[Debit], taken_->code[Credit]).value_or(QString());
  }
  // The line is read again after the picker returns, so the write starts from the panel's current
  // line and not from the copy made before the picker opened.
  l = lineOf(line);
  l.tekiyou1 = LeftByteStr(description, kDescriptionBytes);
  put(l);
}

std::optional<bool> EntryKeyFlow::enterDepartment(int line) {
  TDM& dm = DM();
  QString typed = fieldAt(Field::Bumon, line)->text().trimmed();
  if (typed.isEmpty()) {
    // An empty field opens the department picker, and cancelling it leaves the focus in place.
    const std::optional<int> picked = pickers_->department();
    if (!picked) return std::nullopt;
    typed = QString::number(*picked);
  }
  const vouchers::Department d = vouchers::takeDepartment(typed, lineDepartmentCheck(dm));
  TDenpyou3 l = lineOf(line);
  if (d.outcome != vouchers::DepartmentOutcome::Taken) {
    // Emptied; the focus stays for another code.
    l.flgT.clear();
    l.Bumonmei.clear();
    put(l);
    return std::nullopt;
  }
  l.flgT = dm.CurBumonStr;
  l.Bumonmei = d.name;
  put(l);
  return true;
}

void EntryKeyFlow::copyAbove(int line) {
  if (line <= 1) return;
  put(vouchers::copyOfAbove(lineOf(line - 1), lineOf(line)));
  // The copy moves the focus to the first description of the same line (offset 0).
  go({Field::Tekiyou1, 0}, line);
}

bool EntryKeyFlow::arrow(Field f, int line, Arrow key, bool ctrl) {
  if (vouchers::entrynav::isDateBox(f)) line = screen_.currentLine();
  const vouchers::entrynav::ArrowMove m = vouchers::entrynav::arrowMove(f, key);
  // With Ctrl held, a field whose table keeps ordinary Ctrl behaviour gets the key back unless the
  // move also applies with Ctrl.
  if (ctrl && vouchers::entrynav::ctrlKeepsOrdinary(f) && !m.alsoWithCtrl) return false;
  // A stop entry swallows the key without moving.
  if (m.stop) return true;
  if (!m.then) return false;
  bool holds = true;
  switch (m.condition) {
    case vouchers::entrynav::ArrowCondition::Always:
      break;
    case vouchers::entrynav::ArrowCondition::TargetHoldsValue:
      // The condition tests the target field on this line, not the field being left.
      holds = !fieldAt(m.then->field, line)->text().trimmed().isEmpty();
      break;
    case vouchers::entrynav::ArrowCondition::FirstLine:
      holds = line == 1;
      break;
    case vouchers::entrynav::ArrowCondition::OneSeries:
      holds = oneSeries_;
      break;
  }
  const std::optional<Target>& target = holds ? m.then : m.otherwise;
  if (!target) return false;
  go(*target, line);
  return true;
}

void EntryKeyFlow::focusIn(QLineEdit* e, int line, Qt::FocusReason) {
  const QString name = e->objectName();
  // The code at focus-in is what the tax step compares with the code of the last Enter.
  if (name == u"Lcode") codeAtFocusIn_[Debit] = e->text().trimmed();
  if (name == u"Rcode") codeAtFocusIn_[Credit] = e->text().trimmed();
  // Read-only boxes pass the focus on to the field they belong with.
  std::optional<Field> next;
  if (name == u"LHkamoku" || name == u"LkubunS") next = Field::LKingaku;
  if (name == u"RHkamoku" || name == u"RkubunS" || name == u"Bumonmei") next = Field::RKingaku;
  if (name == u"Sub_No") next = Field::Lcode;
  if (next) {
    QLineEdit* target = fieldAt(*next, line);
    // Passing the focus is delayed until the current focus change has finished. The target is the
    // timer's context, so a deleted target drops the call.
    QTimer::singleShot(0, target, [target] { target->setFocus(Qt::TabFocusReason); });
  }
}

void EntryKeyFlow::focusOut(QLineEdit* e, int line) {
  // The focus passing through on its way back to a refused date box.
  if (refocusing_) return;
  TDM& dm = DM();
  const QString name = e->objectName();
  if (e == year_) return checkYear(e);
  if (e == month_) return checkMonth(e);
  if (name == u"Lcode" || name == u"Rcode") {
    const bool debit = name == u"Lcode";
    // A code typed and left without its Enter shows its name all the same.
    if (e->isModified() && !e->text().trimmed().isEmpty()) leaveCode(debit ? Debit : Credit, line);
    if (e->text().trimmed().isEmpty()) {
      TDenpyou3 l = lineOf(line);
      if (debit)
        vouchers::clearDebit(l);
      else
        vouchers::clearCredit(l);
      put(l);
    }
    // Runs on every exit from a code field, whether or not it changed, using the codes of the last
    // Enter.
    if (debit)
      vouchers::debitCodeLeft(taken_->code[Debit], dm.CodeLen);
    else
      vouchers::creditCodeLeft(taken_->code[Debit], taken_->code[Credit], dm.CodeLen);
    return;
  }
  if ((name == u"LHcode" || name == u"RHcode") && e->isModified())
    return leaveSubAccount(name == u"LHcode" ? Debit : Credit, line);
  if (name == u"flgT" && e->isModified() && !e->isReadOnly()) return leaveDepartment(e, line);
  // In the automatic-apportionment entry (department 0) a warning appears whenever the credit
  // amount differs from the debit. The amounts themselves stay unchanged.
  if (name == u"RKingaku" && screen_.entry().department() == 0) {
    const TDenpyou3 l = lineOf(line);
    if (l.Rkingaku != l.Lkingaku)
      core::ui().warning(
          QStringLiteral("自動按分仕訳では複合仕訳は出来ません。単一仕訳にしてください。"));
  }
}

void EntryKeyFlow::checkYear(QLineEdit* e) {
  bool ok = false;
  const int year = e->text().trimmed().toInt(&ok);
  // A non-integer shows only the conversion error. The text stays and the focus is not forced
  // back.
  if (!ok) return core::ui().error(vouchers::voucherpages::texts::notAnInteger(e->text()));
  // Up to 3000 is accepted, so "2024" passes while "3001" is cleared and the focus returns.
  if (year <= 3000) return;
  core::ui().warning(
      QStringLiteral("このシステムでは入力できませんのでバージョンアップして下さい。"));
  e->clear();
  refocus(e);
}

void EntryKeyFlow::checkMonth(QLineEdit* e) {
  bool ok = false;
  const int month = e->text().trimmed().toInt(&ok);
  if (!ok) return core::ui().error(vouchers::voucherpages::texts::notAnInteger(e->text()));
  // Only 1 to 12 passes; "13" is cleared and the focus returns.
  if (month >= 1 && month <= 12) return;
  core::ui().warning(QStringLiteral("もう一度,入れ直してください。"));
  e->clear();
  refocus(e);
}

void EntryKeyFlow::refocus(QLineEdit* e) {
  refocusing_ = true;
  // The focus is set after the current focus change finishes, because setting it during a
  // focus-out would be undone by that change.
  QTimer::singleShot(0, e, [this, e] {
    e->setFocus();
    refocusing_ = false;
  });
}

void EntryKeyFlow::go(const Target& t, int line) {
  QLineEdit* target = nullptr;
  switch (t.field) {
    case Field::Year:
      target = year_;
      break;
    case Field::Month:
      target = month_;
      break;
    case Field::Day:
      target = day_;
      break;
    default:
      target = fieldAt(t.field, std::clamp(line + t.line, 1, screen_.lineCount()));
  }
  if (!target) return;
  target->setFocus(Qt::TabFocusReason);
  // Only the nearest enclosing scroll area is scrolled to show the target.
  for (QWidget* p = target->parentWidget(); p; p = p->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(p)) {
      area->ensureWidgetVisible(target);
      break;
    }
  }
}

QLineEdit* EntryKeyFlow::fieldAt(Field f, int line) const {
  const VoucherLinePanel* p = screen_.linePanel(line);
  // Returns null when the line has no panel; go then does nothing.
  return p ? p->field(vouchers::entrynav::fieldName(f)) : nullptr;
}

// Expects the line to have a panel, since it is dereferenced without a check.
TDenpyou3 EntryKeyFlow::lineOf(int line) const { return screen_.linePanel(line)->line(); }

void EntryKeyFlow::put(const TDenpyou3& l) {
  // The panel is found by the line's own SuB_No, not the caller's line. With no panel nothing is
  // written.
  VoucherLinePanel* p = screen_.linePanel(l.SuB_No);
  if (!p) return;
  screen_.entry().putWorkRow(l);
  // The row is stored first, then the panel is redrawn with the data set's tax-class names, and
  // the totals are recomputed last from the stored rows.
  p->display(l, DM().dataSet()->zeiKubunMei);
  screen_.TotalsRefresh();
}

}  // namespace vouchers
