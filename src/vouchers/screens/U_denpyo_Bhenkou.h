#pragma once
// Tdenpyo_Bhenkou: moves a range of vouchers to another department
// (DepartmentMover). Gflg is 1 once the move ran; the voucher tools screen
// then renumbers the journal by date.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tdenpyo_Bhenkou : public QDialog {
  Q_OBJECT
 public:
  explicit Tdenpyo_Bhenkou(QWidget* parent = nullptr);

  int Gflg = 0;
  QLineEdit* Edit1;      // "伝票の範囲" from
  QLineEdit* Edit2;      // … to
  QComboBox* ComboBox1;  // "変更前部門" (one series only)
  QComboBox* ComboBox2;  // "変更後部門"
  QPushButton* BtnRun;   // "部門変更の実行"
  QPushButton* BtnClose;

  void run();
  // A list was closed on an entry: a summary department, or one the login
  // may not use, goes back to entry 0.
  void listChosen(QComboBox* list);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* sourcePanel_ = nullptr;
};
