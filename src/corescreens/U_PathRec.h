#pragma once
// TPathRec ("データパス名の記録"): the list of fiscal years and their data
// folders (`PathRec`), edited in place; "選　　択" makes the current row's folder
// the data folder. The rules are PathRecList's.

#include <QDialog>

#include "core/session/DataPathChoice.h"
#include "core/session/TDM.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class TLibXGrid;

class TPathRec : public QDialog {
  Q_OBJECT
 public:
  explicit TPathRec(TDM& dm, QWidget* parent = nullptr);

  QLineEdit* Edit1;  // 変更前のデータパス名
  TLibXGrid* DBGrid1;
  QPushButton* Button1;  // 追　　加
  QPushButton* Button2;  // 削　　除
  QPushButton* Button3;  // 選　　択

  // The `No` of the grid's current row; 0 when there is none.
  int currentNo() const;

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();

 protected:
  void showEvent(QShowEvent* event) override;
  // Posts a pending grid edit before the dialog closes.
  void done(int result) override;

 private:
  void FormActivate();
  void reload(int selectNo);
  void itemChanged(QStandardItem* item);
  void reposition();

  TDM& dm_;
  core::PathRecList list_;
  QStandardItemModel* model_;
  bool loading_ = false;
};
