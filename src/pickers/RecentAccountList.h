#pragma once
// What TWKTBL0 and TWKTBL1 share: a list of recently used accounts (code and
// the work chart's name) with the keys, buttons and result of both.

#include <optional>

#include "core/tables/WWW_WKTBL0.h"
#include "core/tables/WWW_WKTBL1.h"
#include "pickers/PickerDialog.h"

class QPushButton;
class Tkamoku_SEL;

namespace pickers {

// The account a recently-used list hands back: its code and name.
struct AccountChoice {
  QString code;
  QString name;
  friend bool operator==(const AccountChoice&, const AccountChoice&) = default;
};

class RecentAccountList : public PickerDialog {
  Q_OBJECT
 public:
  PickerTable* Table1 = nullptr;
  PickerGrid* DBGrid1 = nullptr;
  QPushButton* Button1 = nullptr;  // "不要科目の削除"
  QPushButton* Button2 = nullptr;  // "科目一覧"
  QPushButton* Button3 = nullptr;  // cancel

  // The entry screen's account picker, used for "科目一覧" and a typed code;
  // without one the list makes its own when needed.
  void setAccountPicker(Tkamoku_SEL* picker) { picker_ = picker; }

  // Shows the list modally: the account chosen, or nothing when it was
  // cancelled. In place of PickerDialog::pick: the choice may come from the
  // account picker, not the list's own row.
  std::optional<AccountChoice> pick();
  // The result of the current or last showing: the account chosen where the
  // list was left, nothing while none is chosen or after a cancel.
  const std::optional<AccountChoice>& choice() const { return choice_; }

  // Esc and the cancel button: no choice.
  void reject() override;

 protected:
  enum Side { Debit, Credit };
  // typedCode: the list's own digits typed into the grid since it was activated;
  // viewOnly: a view-only login, which removes nothing from the list.
  RecentAccountList(Side side, QString& typedCode, bool viewOnly, QWidget* parent);
  void showEvent(QShowEvent* event) override;

 private:
  bool gridKey(QKeyEvent* event);
  void takeRow();
  void pickFrom(const QString& code);
  void deleteRow();
  QString codeColumn() const {
    return side_ == Debit ? core::tables::www::WKTBL0::code1.name()
                          : core::tables::www::WKTBL1::code2.name();
  }

  Side side_;
  QString& typedCode_;
  bool viewOnly_ = false;
  Tkamoku_SEL* picker_ = nullptr;
  std::optional<AccountChoice> choice_;
};

}  // namespace pickers
