#pragma once
// Tsyohizei: the period screen of the general-method consumption tax
// ("消費税計算"). It shows the period of the print head; its run writes the
// chosen period back, builds the work journal and the tax work tables
// (tax/TaxWorkTables.h) and opens the result screen Tsyohizei_fm when one is
// registered. An impossible date shows "日付に誤りがあります。" and nothing runs.
//
// Object names: SpinEdit1..3 (start year, month, day), SpinEdit4..6 (end),
// BitBtn1 (run), BitBtn2 (close), Panel8 (manual), RadioGroup1 (rounding of
// the included tax, not shown, fixed at "切り捨て").

#include <QDate>
#include <QDialog>

#include "tax/TaxWorkTables.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class Tsyohizei : public QDialog {
  Q_OBJECT
 public:
  explicit Tsyohizei(QWidget* parent = nullptr);

  QSpinBox* SpinEdit1;
  QSpinBox* SpinEdit2;
  QSpinBox* SpinEdit3;
  QSpinBox* SpinEdit4;
  QSpinBox* SpinEdit5;
  QSpinBox* SpinEdit6;
  QPushButton* BitBtn1;  // "実　行"
  QPushButton* BitBtn2;  // close
  QPushButton* Panel8;   // "操作説明"
  QGroupBox* RadioGroup1;
  QRadioButton* RadioButton1;  // "四捨五入"
  QRadioButton* RadioButton2;  // "切り捨て"
  QRadioButton* RadioButton3;  // "切り上げ"

  // The period read from the print head at the last showing or run.
  QDate Kdate, Sdate, Edate;

  // The address of the screen's manual document.
  static QString manualAddress();

  // The rounding the option group stands at.
  tax::TaxWorkTables::Rounding rounding() const;

 public slots:
  void FormActivate();
  void BitBtn1Click();
  void Panel8Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Checks the date of one row of boxes (0 start, 1 end); shows the message
  // when it is impossible.
  bool checkDate(int row, QDate* date);
  void dayChanged(int row);
  bool loading_ = false;
};

namespace tax {
// Opens the screen modally (the menu's opener of "Tsyohizei").
int openSyohizei(QWidget* parent);
}  // namespace tax
