#pragma once
// TCSV_Out ("ＣＳＶ入力・出力"): the journal lines of a range of voucher
// numbers written to a CSV file in the program's own layout, and such a file
// read back, keeping its voucher numbers or giving new ones. Opened from the
// voucher tools screen with the entry screen's department (aBID, aBBID,
// aBumonmei). The import mode is kept in Regist row 501 (P1).

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class RadioGroup;
}

class TCSV_Out : public QDialog {
  Q_OBJECT
 public:
  explicit TCSV_Out(QWidget* parent = nullptr);

  // Set by the opener before showing.
  QString aBID;
  int aBBID = 0;
  QString aBumonmei;

  QLineEdit* Edit1;         // "始点伝票番号"
  QLineEdit* Edit2;         // "終点伝票番号"
  QPushButton* BtnExport;   // "CSV出力の実行"
  widgets::RadioGroup* RadioGroup1;  // "選　　択" (Regist 501 P1)
  QPushButton* BtnImport;   // "ＣＳＶ入力"
  QLabel* BumonCaption;     // "CSVデータを読み込む部門（経理区分）名"
  QLineEdit* BumonName;     // aBumonmei, read-only
  QPushButton* BtnClose;

  // The file dialogs; tests replace them. An empty name is Cancel.
  std::function<QString()> chooseSaveFile;
  std::function<QString()> chooseOpenFile;

  void exportClick();
  void importClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool activated_ = false;
};
