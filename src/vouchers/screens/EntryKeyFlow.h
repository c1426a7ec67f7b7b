#pragma once
// The keyboard of the voucher entry tab: one event filter over the date boxes
// and every line field. Enter walks the path of EntryNavigation (it never
// reaches a field or the dialog's default button), the arrow keys follow its
// table, and the code, amount, description and department fields do their
// look-ups on Enter (CodeLookup, EntryPickers). Leaving a code field updates
// the recently-used lists.

#include <QObject>
#include <QString>
#include <memory>

#include "vouchers/CodeLookup.h"
#include "vouchers/EntryNavigation.h"
#include "vouchers/VoucherLine.h"

class QKeyEvent;
class QLineEdit;
class TInput3;

namespace vouchers {

class EntryPickers;
class VoucherLinePanel;

class EntryKeyFlow : public QObject {
  Q_OBJECT
 public:
  // Per side (debit, credit): the account taken by the last Enter on a code of
  // any line (a debit taken empties the credit), or the pair the description
  // list was last opened on. Kept across lines, vouchers and the entry
  // screens of one run. The credit list is ranged on the debit, and leaving a
  // code field files them in the recently-used lists.
  struct TakenAccounts {
    QString code[2];
  };

  explicit EntryKeyFlow(TInput3& screen);
  ~EntryKeyFlow() override;

  // The lists the fields open (replaces the default ones).
  void setPickers(std::unique_ptr<EntryPickers> pickers);
  // Follows the keys of the date boxes and of a line panel's fields.
  void attachDateBoxes(QLineEdit* year, QLineEdit* month, QLineEdit* day);
  void attach(VoucherLinePanel* panel, bool oneSeries);
  // Shares the accounts last taken with the other entry screens of the run.
  void shareTakenAccounts(std::shared_ptr<TakenAccounts> taken) { taken_ = std::move(taken); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Side { Debit, Credit };
  bool keyPress(QLineEdit* e, vouchers::entrynav::Field f, int line, QKeyEvent* key);
  void enter(QLineEdit* e, vouchers::entrynav::Field f, int line);
  bool arrow(vouchers::entrynav::Field f, int line, vouchers::entrynav::Arrow key, bool ctrl);
  void focusIn(QLineEdit* e, int line, Qt::FocusReason reason);
  void focusOut(QLineEdit* e, int line);

  // The Enter steps; each answers the condition of its step of the path, or
  // nothing when the focus stays.
  std::optional<bool> enterCode(Side side, int line);
  void enterSubAccount(Side side, int line);
  // The look-up of a code taken (steps after its completion), as Enter does
  // it: the line's code and name, default class and department; the focus
  // stays where it is. `remember`: the code becomes the one taken by the
  // last Enter (the accounts taken), as Enter's own look-up makes it.
  vouchers::Account takeCode(Side side, int line, const QString& taken, bool remember);
  // Fields left without their Enter (Tab, a click, an arrow): the names shown
  // as Enter shows them, without opening a list.
  void leaveCode(Side side, int line);
  void leaveSubAccount(Side side, int line);
  void leaveDepartment(QLineEdit* e, int line);
  std::optional<bool> enterAmount(Side side, int line);
  void enterDescription1(int line);
  std::optional<bool> enterDepartment(int line);
  void copyAbove(int line);
  void checkYear(QLineEdit* e);
  void checkMonth(QLineEdit* e);
  // Puts the focus back into a refused date box once the current change is over.
  void refocus(QLineEdit* e);

  // Moves the focus (a field of the line + t.line, kept within the lines).
  void go(const vouchers::entrynav::Target& t, int line);
  QLineEdit* fieldAt(vouchers::entrynav::Field f, int line) const;
  // The line as typed and its return: into the work table, shown again with
  // its labels, totals refreshed.
  TDenpyou3 lineOf(int line) const;
  void put(const TDenpyou3& l);

  TInput3& screen_;
  std::unique_ptr<EntryPickers> pickers_;
  QLineEdit* year_ = nullptr;
  QLineEdit* month_ = nullptr;
  QLineEdit* day_ = nullptr;
  bool oneSeries_ = false;
  bool refocusing_ = false;
  // Per side: the text the code field held when it got the focus, and the
  // code taken by the last Enter in it (they decide the default tax class).
  QString codeAtFocusIn_[2];
  QString codeTaken_[2];
  std::shared_ptr<TakenAccounts> taken_ = std::make_shared<TakenAccounts>();
};

}  // namespace vouchers
