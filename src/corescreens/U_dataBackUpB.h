#pragma once
// TdataBackUpB: the backup screen (menu entry "バックアップコピー"). Copies the
// open data set's folder into the backup folder (DataBackup); the root and the
// mode are stored whenever the screen closes.

#include <QDialog>
#include <functional>

#include "core/storage/DataBackup.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLibEdit;
class TDM;

class TdataBackUpB : public QDialog {
  Q_OBJECT
 public:
  explicit TdataBackUpB(TDM& dm, QWidget* parent = nullptr);

  core::DataBackup& backup() { return backup_; }

  QLabel* Panel1;          // heading
  QLineEdit* Edit1;        // "保存元パス名" (read-only)
  TLibEdit* Edit2;         // "保存先": the root
  QGroupBox* RadioGroup1;  // "保存方式"
  QLineEdit* Edit3;        // the destination (read-only)
  QPushButton* Button1;    // "実　　行"
  QPushButton* Button2;    // "操作説明"
  QPushButton* Button3;    // "参　照"
  QPushButton* Button4;    // "閉じる"

  int mode() const;
  void setMode(int mode);

  // The folder "参　照" offers (a folder dialog normally; tests replace it).
  std::function<QString()> chooseFolder;

  void done(int result) override;

 public slots:
  void Button1Click();
  void Button3Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The parts of the screen, built in the order of the focus chain.
  void buildFields();
  QButtonGroup* buildModes();
  QLabel* buildNote();
  void layOut(QLabel* note);

  void FormActivate();
  void updateDestination();

  TDM& dm_;
  core::DataBackup backup_;
  bool activated_ = false;
};
