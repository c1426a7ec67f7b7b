#pragma once
// TBumonInOut: the department data exchange ("部門データの入力・出力"). The
// departments with their marks ("マーク", 1 = chosen), the folder of the other
// data set, "エクスポート（出力）" and "インポート（入力）". The rules live in
// DepartmentExchange; with the data locked the marks are not stored and the import
// is disabled.

#include <QDialog>
#include <QList>
#include <functional>

#include "masters/DepartmentExchange.h"

class QLineEdit;
class QPushButton;
class QSqlTableModel;
class QVBoxLayout;
namespace masters {
class BumonMarkGridModel;
}
class TLibXGrid;

class TBumonInOut : public QDialog {
  Q_OBJECT
 public:
  explicit TBumonInOut(QWidget* parent = nullptr);
  ~TBumonInOut() override;

  // The folder dialog of "参照" (replaced in tests); "" = cancelled.
  std::function<QString()> chooseFolder;

  // The codes of the departments marked in the grid.
  QList<int> markedDepartments() const;

  // Closing saves the pending marks and the folder typed.
  void done(int result) override;

 private:
  QVBoxLayout* buildRightPanel();
  void buildModel();
  void post();
  void Button1Click();  // 参照
  void Button2Click();  // エクスポート（出力）
  void Button3Click();  // インポート（入力）

  masters::DepartmentExchange exchange_;
  QSqlTableModel* table_ = nullptr;
  masters::BumonMarkGridModel* model_ = nullptr;
  TLibXGrid* grid_ = nullptr;
  QLineEdit* Edit1 = nullptr;
};
