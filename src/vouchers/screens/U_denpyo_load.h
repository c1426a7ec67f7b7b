#pragma once
// Tdenpyo_Load ("伝票の読込"): the source data folder and the period of the
// load from another data folder (VoucherImporter). The folder and the dates
// are kept in the options row Regist 220 (S1, D1, D2), written on close.

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

class Tdenpyo_Load : public QDialog {
  Q_OBJECT
 public:
  explicit Tdenpyo_Load(QWidget* parent = nullptr);

  static constexpr int RegistId = 220;

  QLineEdit* Edit1;        // "読込先のデータフォルダの指定"
  QPushButton* BtnBrowse;  // "参　照"
  QDateEdit* DateEdit1;    // "期間指定"
  QDateEdit* DateEdit2;
  QPushButton* BtnRun;  // "実　　行"
  QPushButton* BtnClose;

  void run();

 protected:
  void done(int result) override;
};
