#pragma once
// The voucher print form ("印刷する伝票番号の範囲"): department, period or
// number range, layout and display options, and "実　　行". The voucher entry
// screen opens it from "伝票印刷", and from "単票印刷" preset to one voucher
// (TanpyoF, TanpyoNo). The print itself is vouchers/print/VoucherFormPrint.h.

#include <QDate>
#include <QString>

#include "core/services/ScreenRequests.h"
#include "vouchers/print/VoucherFormPrint.h"
#include "vouchers/screens/PeriodSpins.h"
#include "widgets/PrintOptionsForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
namespace widgets {
class RadioGroup;
}

class TLibEdit;

class TInput3Pform : public widgets::PrintOptionsForm {
  Q_OBJECT
 public:
  // Preset to the request's single voucher ("単票印刷") when it names one.
  explicit TInput3Pform(const core::VoucherPrintRequest& request = {}, QWidget* parent = nullptr);

  // To print one voucher (from the request).
  bool TanpyoF = false;
  QString TanpyoNo;
  // The department-list entry put back when a department is refused.
  int MemoCBInd = 0;

  QComboBox* ComboBox1;  // "会計部門の選択"
  QGroupBox* GroupBox1;  // "期間範囲"
  QSpinBox* SpinEdit1;   // 自 year, month, day
  QSpinBox* SpinEdit2;
  QSpinBox* SpinEdit3;
  QSpinBox* SpinEdit4;  // 至 year, month, day
  QSpinBox* SpinEdit5;
  QSpinBox* SpinEdit6;
  QGroupBox* GroupBox2;  // "伝票番号範囲"
  TLibEdit* LibEdit1;
  TLibEdit* LibEdit2;
  widgets::RadioGroup* RadioGroup1;  // "選　　　　択" (P1)
  widgets::RadioGroup* RadioGroup2;  // "整列順" (P2)
  widgets::RadioGroup* RadioGroup3;  // "相手方表示" (P4)
  widgets::RadioGroup* RadioGroup4;  // "摘要欄の部門名表示" (P5)
  widgets::RadioGroup* RadioGroup5;  // "伝票番号の印刷" (P8)
  widgets::RadioGroup* RadioGroup6;  // "領収書表示" (P9)
  widgets::RadioGroup* RadioGroup7;  // "入金・出金・振替別表示" (P10)
  widgets::RadioGroup* RadioGroup8;  // "自動按分表示" (P11)
  widgets::RadioGroup* RadioGroup9;  // "法人名の表示"
  QCheckBox* CheckBox1;              // "伺い日付を空白にする"
  QPushButton* BitBtn1;              // "実　　行"
  QPushButton* BitBtn2;              // "閉じる"
  QLabel* HelpPanel;                 // "仕訳印刷について"

  // The options as the controls show them.
  vouchers::voucherprint::Options options() const;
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
  void applyVisibility();
  void setDates(const QDate& from, const QDate& to);

  vouchers::PeriodSpins period_;
  bool shown_ = false;
  bool settingUp_ = false;
  // The department the list's check last accepted, as the check left the
  // mode and code; none accepted yet (the entry shown at the start refused),
  // "実　　行" refuses.
  bool departmentAccepted_ = false;
  int mode_ = 1;
  int department_ = 0;
  QString departmentText_;
  bool apportionOffered_ = false;
};
