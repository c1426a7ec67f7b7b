#pragma once
// TCSV_denpyo ("CSV伝票入力"): an outside accounting office's journal file
// read into one department. Opened from the voucher tools screen with the
// entry screen's department (aBID, aBBID, aBumonmei); closes after an import
// or a cancelled file choice.

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QPushButton;

class TCSV_denpyo : public QDialog {
  Q_OBJECT
 public:
  explicit TCSV_denpyo(QWidget* parent = nullptr);

  // Set by the opener before showing.
  QString aBID;
  int aBBID = 0;
  QString aBumonmei;

  QComboBox* ComboBox1;  // "会計部門の選択"
  QPushButton* BitBtn1;  // "実　　行"
  QPushButton* BtnClose;

  // The file dialog; tests replace it. An empty name is Cancel.
  std::function<QString()> chooseOpenFile;

  void runClick();

  // The department choice: the department check without the merge dialog,
  // requiring an input department unless the code is 0; on success the
  // department is the program's current one.
  static bool chooseOfficeDepartment(int department);

  // The proposed file name: the organisation name without path characters
  // + ".CSV".
  static QString proposedFileName(const QString& houjinMei);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool activated_ = false;
};
