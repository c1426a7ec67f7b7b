#pragma once
// TShinnendo ("新年度更新処理"): the new folder's name, the boundary between the
// closing and the new year (proposed, editable after a double-click beside
// it), the progress of the departments and "実    行". The run is
// NewYearRollover's; the folder box proposes the next year's folder, and a
// refused folder name or boundary leaves the dialog open for correction.

#include <QDialog>

#include "masters/NewYearRollover.h"

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TDM;
class TLibEdit;

class TShinnendo : public QDialog {
  Q_OBJECT
 public:
  explicit TShinnendo(TDM& dm, QWidget* parent = nullptr);

  QLabel* Label2;       // the closing year's folder
  TLibEdit* LibEdit1;   // the new folder
  QSpinBox* SpinEdit1;  // year
  QSpinBox* SpinEdit2;  // month
  QSpinBox* SpinEdit3;  // day
  QLabel* Label12;      // the blank label whose double-click unlocks the date
  QProgressBar* Gauge1;
  QLineEdit* Edit1;      // the department being carried
  QPushButton* BitBtn1;  // "実    行"
  QPushButton* BitBtn2;  // cancel
  QPushButton* Button1;  // "新年度更新処理について"

  // The three spin boxes become editable.
  void unlockBoundary();
  // The closing year's folder (the tool tip) in Label2, shortened to its width.
  void showFolder();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QGridLayout* buildFolders();
  QGroupBox* buildBoundary();
  QHBoxLayout* buildProgressRow();
  QHBoxLayout* buildButtons();
  masters::NewYearRollover::Outcome BitBtn1Click();
  TDM& dm_;
  bool shown_ = false;
};
