#pragma once
// What TWKTBL0 and TWKTBL1 share: a list of recently used accounts (code and
// the work chart's name) with the keys, buttons and result of both.

#include "core/tables/WWW_WKTBL0.h"
#include "core/tables/WWW_WKTBL1.h"
#include "pickers/PickerDialog.h"

class QPushButton;
class Tkamoku_SEL;

namespace pickers {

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

  // Esc and the cancel button: the result is emptied.
  void reject() override;

 protected:
  enum Side { Debit, Credit };
  // typedCode: the list's own digits typed into the grid since it was activated;
  // viewOnly: a view-only login, which removes nothing from the list.
  RecentAccountList(Side side, QString& typedCode, bool viewOnly, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  // The result, given where the list is left: the account chosen (code and
  // name), or both empty on cancel. The screens' lists hand it on.
  virtual void takeResult(const QString& code, const QString& name) = 0;

 private:
  bool gridKey(QKeyEvent* event);
  void takeRow();
  void pickFrom(const QString& code);
  void deleteRow();
  void setResult(const QString& code, const QString& name);
  QString codeColumn() const {
    return side_ == Debit ? core::tables::www::WKTBL0::code1.name()
                          : core::tables::www::WKTBL1::code2.name();
  }

  Side side_;
  QString& typedCode_;
  bool viewOnly_ = false;
  Tkamoku_SEL* picker_ = nullptr;
};

}  // namespace pickers
