#pragma once
// The data-lock dialog: locks the open data set at a chosen date, after a
// question. The lock cannot be undone.

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

class TLockFm : public QDialog {
  Q_OBJECT
 public:
  // Works on the data set of 'AAA' (DataPathName).
  explicit TLockFm(QWidget* parent = nullptr);

  QLabel* Panel1;  // title
  QLabel* Label1;  // warning
  QLabel* Label2;  // "ロックする日付"
  QDateEdit* DateTimePicker1;
  QLabel* Label3;  // data folder
  QPushButton* Button1;
  QPushButton* Button2;

 public slots:
  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
};
