#pragma once
// Tsyohizei2: the consumption tax by the simplified method ("消費税計算" when
// the data set's tax method is not the general one). It shows the period of
// the print head; its run writes the chosen period back, builds the work
// journal and the simplified tables (tax/SimplifiedTax.h) and previews the
// chosen form (tax/print/SimplifiedTaxPrint.h). An impossible date shows
// "日付に誤りがあります。" and nothing runs.
//
// Object names: SpinEdit1..3 (start year, month, day), SpinEdit4..6 (end),
// BitBtn1 (run), BitBtn2 (close), RadioGroup3 (form: RadioButton1
// "消費税集計一覧表", RadioButton2 "消費税取引明細書"), Panel8 (manual),
// Label1 (notice).

#include <QDate>
#include <QDialog>
#include <memory>

#include "tax/print/SimplifiedTaxPrint.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
namespace tax {
class TaxPeriodBoxes;
}

class Tsyohizei2 : public QDialog {
  Q_OBJECT
 public:
  explicit Tsyohizei2(QWidget* parent = nullptr);
  ~Tsyohizei2() override;

  QSpinBox* SpinEdit1;
  QSpinBox* SpinEdit2;
  QSpinBox* SpinEdit3;
  QSpinBox* SpinEdit4;
  QSpinBox* SpinEdit5;
  QSpinBox* SpinEdit6;
  QPushButton* BitBtn1;  // "実　行"
  QPushButton* BitBtn2;  // close
  QGroupBox* RadioGroup3;
  QRadioButton* RadioButton1;  // "消費税集計一覧表"
  QRadioButton* RadioButton2;  // "消費税取引明細書"
  QPushButton* Panel8;         // "操作説明"
  QLabel* Label1;

  // The period read from the print head at the last showing or run.
  QDate Kdate, Sdate, Edate;

  static QString manualAddress();
  // The form the option group stands at.
  tax::simplifiedtaxprint::Form form() const;

 public slots:
  void FormActivate();
  void BitBtn1Click();
  void Panel8Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void readPeriod();
  void dayChanged(int row);
  std::unique_ptr<tax::TaxPeriodBoxes> period_;
  bool loading_ = false;
};

namespace tax {
// Opens the screen modally (the menu's opener of "Tsyohizei2").
int openSyohizei2(QWidget* parent);
}  // namespace tax
