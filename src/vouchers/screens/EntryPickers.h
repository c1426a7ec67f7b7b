#pragma once
// The lists the voucher entry screen opens from its fields: the account and
// sub-account pickers, the recently-used debit and credit lists, the
// description list and the department picker. Each list is made once and
// kept, so its table keeps its state between uses; each is shown modally and
// returns its choice (a picker's current row whatever way it was closed).

#include <QString>
#include <optional>

class QWidget;
class TBumon_SEL;
class TWKTBL0;
class TWKTBL1;
class Thojo_SEL;
class Tkamoku_SEL;
class Ttekiyou;

namespace vouchers {

class EntryPickers {
 public:
  explicit EntryPickers(QWidget* parent);
  virtual ~EntryPickers();
  EntryPickers(const EntryPickers&) = delete;
  EntryPickers& operator=(const EntryPickers&) = delete;

  // The account picker over the whole chart, on the nearest code to `near`
  // (the first account when empty): the code of its current row.
  virtual QString account(const QString& near);
  // The sub-account picker ranged on the account: its current hojo_CD.
  virtual QString subAccount(const QString& account);
  // The debit list when WKTBL0 has rows: the code chosen, empty when it was
  // cancelled; nothing when the list has no rows (it is not shown).
  virtual std::optional<QString> debitList();
  // The credit list ranged on code1 = debit when that range has rows: the
  // code chosen, empty when it was cancelled; nothing when the range is empty.
  virtual std::optional<QString> creditList(const QString& debit);
  // The description list of the account pair: the text chosen or typed, or
  // nothing when it was cancelled.
  virtual std::optional<QString> descriptions(const QString& debit, const QString& credit);
  // The department picker from the current department: the code of its
  // current row, or nothing when it has none.
  virtual std::optional<int> department();

 private:
  Tkamoku_SEL& accounts();

  QWidget* parent_;
  Tkamoku_SEL* accounts_ = nullptr;
  Thojo_SEL* subAccounts_ = nullptr;
  TWKTBL0* debit_ = nullptr;
  TWKTBL1* credit_ = nullptr;
  Ttekiyou* descriptions_ = nullptr;
  TBumon_SEL* departments_ = nullptr;
};

}  // namespace vouchers
