#pragma once
// Theigou: the modal merge dialog in which the user chooses the departments a
// summary department adds up (BUMON.F12 "集計対象=1", F3 "非表示=1") and names
// the total. The summation tree itself is DepartmentTree's.

#include <QDialog>

#include "masters/DepartmentTree.h"

class QLineEdit;
class QPushButton;
class QTableView;
namespace masters {
class BumonGridModel;
}

class Theigou : public QDialog {
  Q_OBJECT
 public:
  explicit Theigou(QWidget* parent = nullptr);
  ~Theigou() override;

  // 0 after "実　　行" (and from creation), 1 after the cancel button.
  int HeigouC = 0;
  bool CloseF = false;

  // The opener the department check uses (registered as "Theigou"): the
  // dialog shown modally over the active window; its HeigouC.
  static int open(QWidget* parent);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 public slots:
  void done(int result) override;
  void reject() override;

 private:
  void activate();
  void fitColumns();
  void execute();
  void rowKeyPressed(int row);

  masters::DepartmentTree tree_;
  // A view-only login: nothing of BUMON is written.
  bool viewOnly_ = false;
  masters::BumonGridModel* model_ = nullptr;
  QLineEdit* Edit1 = nullptr;
  QTableView* FixDBGrid1 = nullptr;
  QPushButton* runButton_ = nullptr;
  QPushButton* LibBtBtn1 = nullptr;
  bool activated_ = false;
  bool closing_ = false;
  bool closeBox_ = false;
};
