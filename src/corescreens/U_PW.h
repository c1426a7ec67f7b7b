#pragma once
// The password dialog of the login: one password box and "OK". Closing it in
// any way counts as "OK"; the box's text is the typed password.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TPW : public QDialog {
  Q_OBJECT
 public:
  explicit TPW(QWidget* parent = nullptr);

  // Prepares the box before showing: the default password's text while no
  // user password is set, empty otherwise.
  void prepare(bool showDefault);
  QString password() const;

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* Edit1;
  QPushButton* Button1;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
};
