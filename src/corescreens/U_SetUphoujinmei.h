#pragma once
// The organisation-name dialog: asked when the installation has no name. It
// cannot be left without a name; the name is stored in HeadM as typed and the
// shared HoujinMei is the same text with every blank removed.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TSetUphoujinmei : public QDialog {
  Q_OBJECT
 public:
  explicit TSetUphoujinmei(QWidget* parent = nullptr);

  QLabel* Label1;  // heading
  QLabel* Label2;  // "例）"
  QLabel* Label3;  // four example lines, blank in this edition
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLineEdit* DBEdit1;
  QPushButton* Button1;

 public slots:
  void Button1Click();
  void done(int result) override;
  void reject() override {}

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormActivate();
  bool stored_ = false;
};
