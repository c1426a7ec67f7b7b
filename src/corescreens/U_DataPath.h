#pragma once
// TDataPath ("データパス名の設定"): the data folder typed or chosen in the folder
// browser; a new folder is created after a question, an existing one verified.
// The rules are DataPathLogic's.

#include <QDialog>
#include <functional>

#include "core/session/DataPathChoice.h"
#include "core/session/TDM.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TDataPath : public QDialog {
  Q_OBJECT
 public:
  explicit TDataPath(TDM& dm, QWidget* parent = nullptr);

  QLabel* Label1;  // the program folder
  QLabel* Label5;  // (例１)
  QLabel* Label6;  // (例２)
  QLabel* Label7;  // network example
  QLineEdit* Edit1;
  QPushButton* Button1;  // 参照
  QPushButton* Button2;  // 実　行

  // The folder browser; returns the chosen folder or "" (replaceable in tests).
  std::function<QString(QWidget* parent, const QString& start)> browseFolder;

 public slots:
  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  TDM& dm_;
  core::DataPathLogic logic_;
};
