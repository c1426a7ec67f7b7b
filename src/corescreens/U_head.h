#pragma once
// Thead: the settings screen of the open data set (menu entry "会計期首"),
// opened after the exclusive open of head. It edits the fiscal-year start, the
// print date style, the consumption-tax method, lines per voucher (a hidden
// choice), the seal captions and pictures, and the two passwords of the login.
// Everything is stored when the screen closes (HeadSettings); there is no
// cancel. A refused password keeps the screen open.

#include <QDialog>
#include <array>
#include <functional>

#include "core/session/HeadSettings.h"

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLibEdit;
class TDM;

class Thead : public QDialog {
  Q_OBJECT
 public:
  explicit Thead(TDM& dm, QWidget* parent = nullptr);

  QLabel* Label1;                          // "会計期首"
  QDateEdit* DBDateEdit1;                  // 会計期首
  QGroupBox* RadioGroup1;                  // "印刷時の表示選択"
  QGroupBox* RadioGroup2;                  // "消費税計算の選択"
  QGroupBox* RadioGroup4;                  // "1頁の最大仕訳数" (hidden until revealed)
  QLabel* Panel5;                          // the blank area whose double-click reveals RadioGroup4
  std::array<TLibEdit*, 5> DBEdit{};       // 職印１…５ (DBEdit1…DBEdit5)
  std::array<QLabel*, 5> DBImage{};        // seal pictures (DBImage1…DBImage5)
  std::array<QPushButton*, 5> BtnRead{};   // "読込" (BtnRead1…BtnRead5)
  std::array<QPushButton*, 5> BtnClear{};  // "削除" (BtnClear1…BtnClear5)
  QLineEdit* Edit1;                        // user password
  QLineEdit* Edit2;                        // view-only password
  QPushButton* Button1;                    // "会計期首について"
  QPushButton* Button2;                    // "消費税計算について"
  QPushButton* Button3;                    // "閉じる"

  // The chosen radio of a group (-1 when none).
  static int itemIndex(QGroupBox* group);
  static void setItemIndex(QGroupBox* group, int index);

  // Shows the lines-per-voucher choice with its message (the double-click on
  // Panel5) and the re-enabling double-click on Label1.
  void revealLinesPerVoucher();
  void enableLinesPerVoucher();

  // The file a "読込" reads (a file dialog normally; tests replace it).
  std::function<QString()> chooseBitmap;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The parts of the screen, built in the order of the focus chain.
  QLabel* buildFiscalYearStart();
  void buildChoices();
  QGroupBox* buildPasswords();
  QGroupBox* buildSeals();
  void layOut(QLabel* example, QGroupBox* passwords, QGroupBox* seals, QLabel* note);

  void FormShow();
  // Stores the settings, then the data module reloads its globals, the print
  // head is refreshed, the module sets up its constants and the print head's
  // period becomes the whole fiscal year (HeadSettings). False when a
  // password was refused.
  bool FormClose();
  void reloadGlobals();
  void readImage(int i);
  void clearImage(int i);
  void showImage(int i);

  TDM& dm_;
  core::HeadSettings settings_;
  core::HeadSettingsValues values_;
  bool shown_ = false;
  bool closed_ = false;
};
