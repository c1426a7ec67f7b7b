#pragma once
// The record form options ("調書作成"): the voucher range, the format and the
// texts the records print (seal titles, year, names, issue date), and
// "調書印刷". The voucher entry screen opens it from "調　書" with both range
// boxes at its current voucher. The run is vouchers/print/RecordForms.h.

#include <QDialog>
#include <QList>

#include "core/services/ScreenRequests.h"
#include "vouchers/print/RecordForms.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vouchers {
// The option groups each format shows.
struct CyosyoVisibility {
  bool method = false;    // 収入・支出方法, 年度, 起票日
  bool tekiyou1 = false;  // the first "摘要名表示"
  bool codes = false;     // the code-range panel
  bool tekiyou2 = false;  // the second "摘要名表示"
  bool remarks = false;   // "* 備考"
  bool pairs = false;     // "上）団体名　　下）氏名" and 県職/連合/病院
  bool operator==(const CyosyoVisibility&) const = default;
};
CyosyoVisibility cyosyoVisibility(int format);
}  // namespace vouchers

class Tcyosyosettei : public QDialog {
  Q_OBJECT
 public:
  // Both range boxes start at the request's voucher number.
  explicit Tcyosyosettei(const core::RecordFormRequest& request = {}, QWidget* parent = nullptr);

  // The options as the controls hold them.
  vouchers::recordforms::Options options() const;
  void done(int result) override;

  QLineEdit* EditFrom;
  QLineEdit* EditTo;
  QComboBox* ComboFormat;  // "書式選択"
  QPushButton* BtnPrint;   // "調書印刷"
  QPushButton* BtnClose;
  QWidget* PanelMethod;
  QLineEdit* EditMethod;           // 収入・支出方法
  QLineEdit* EditKaikei;           // 会計名称
  QLineEdit* EditMeisyo;           // 名称
  QLineEdit* EditReceipt;          // 書式１の領収書文言
  QDateEdit* DateKihyou;           // 起票日
  QCheckBox* CheckName;            // 表示しない (領収書　氏名　印の欄)
  QLineEdit* EditNendo;            // 年度
  QList<QLineEdit*> EditSyokumei;  // 役職名 1 … 8
  QWidget* PanelCode;
  QLineEdit* EditCodeFrom;
  QLineEdit* EditCodeTo;
  QWidget* PanelBikou;
  QPlainTextEdit* MemoBikou;
  QWidget* PanelPair;
  QList<QLineEdit*> EditPair;  // organisation, person × 3
  QButtonGroup* PairChoice;    // 県職 1, 連合 2, 病院 3; none checked at first
  QWidget* GroupTekiyou1;
  QButtonGroup* Tekiyou1;
  QWidget* GroupTekiyou2;
  QButtonGroup* Tekiyou2;
  QCheckBox* CheckSyasen;   // 空白印欄には斜線を入れる
  QCheckBox* CheckReceipt;  // 領収書・請求書の表示しない

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The parts of the form, made in this order.
  QGridLayout* buildRangeRow();
  void buildMethodPanel();
  QFormLayout* buildNames();
  QGroupBox* buildTitles();
  void buildFormatPanels();
  void buildLayout(QGridLayout* top, QFormLayout* names, QGroupBox* titles);

  void applyVisibility();
  void load(const vouchers::recordforms::Options& o);
  void print();

  bool activatedOnce_ = false;
};
