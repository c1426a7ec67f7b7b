#pragma once
// The journal day book's option form ("仕訳日記帳の集計期間"): department,
// period and the print options, and "実　　行". The voucher entry screen
// opens it from "日記帳印刷". The print itself is vouchers/print/DayBook.h.

#include <QDate>

#include "vouchers/print/DayBook.h"
#include "vouchers/screens/PeriodSpins.h"
#include "widgets/PrintOptionsForm.h"

class QComboBox;
class QPushButton;
class QSpinBox;
namespace widgets {
class RadioGroup;
}

class TInput3Pform2 : public widgets::PrintOptionsForm {
  Q_OBJECT
 public:
  explicit TInput3Pform2(QWidget* parent = nullptr);

  // The department-list entry put back when a department is refused.
  int MemoCBInd = 0;

  QComboBox* ComboBox1;  // "会計部門の選択"
  QSpinBox* SpinEdit1;   // 自 year, month, day
  QSpinBox* SpinEdit2;
  QSpinBox* SpinEdit3;
  QSpinBox* SpinEdit4;  // 至 year, month, day
  QSpinBox* SpinEdit5;
  QSpinBox* SpinEdit6;
  widgets::RadioGroup* RadioGroup1;  // "改ページの選択" (P3)
  widgets::RadioGroup* RadioGroup2;  // "部門名の表示" (P2)
  widgets::RadioGroup* RadioGroup3;  // "ページ数印刷" (P6)
  widgets::RadioGroup* RadioGroup4;  // "自動按分" (P7)
  widgets::RadioGroup* RadioGroup5;  // "伝票番号の印刷"
  widgets::RadioGroup* RadioGroup6;  // "未決済伝票の扱い"
  widgets::RadioGroup* RadioGroup7;  // "整理伝票の扱い"
  QPushButton* BitBtn1;              // "実　　行"
  QPushButton* BitBtn2;              // "閉じる"

  vouchers::daybook::Options options() const;
  // The period of the spin edits; invalid when a date is impossible.
  QDate fromDate() const;
  QDate toDate() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void FormShow();
  void departmentChanged(int index);
  void execute();

  vouchers::PeriodSpins period_;
  bool shown_ = false;
  bool settingUp_ = false;
  // The department the list's check last accepted, as the check left the
  // mode and code; none accepted yet (the entry shown at the start refused),
  // "実　　行" refuses.
  bool departmentAccepted_ = false;
  int mode_ = 1;
  int department_ = 0;
  bool apportionOffered_ = false;
};
