#pragma once
// TBumonM: the department register ("部門登録"). The grid of the departments
// (name, level, input flag), adding, inserting, deleting and exchanging
// departments with all their data (DepartmentStructure), "実　行" which sets a new
// data set up from a template chart (DepartmentSetup), and the hidden template
// editing. exec() returns 1 when "実　行" ran (flg), 0 otherwise.

#include <QDialog>
#include <functional>
#include <memory>

#include "masters/DepartmentStructure.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlTableModel;
class QWidget;
namespace masters {
class BumonRegisterGridModel;
}
namespace widgets {
class RadioGroup;
}

class TLibXGrid;

class TBumonM : public QDialog {
  Q_OBJECT
 public:
  explicit TBumonM(QWidget* parent = nullptr);
  ~TBumonM() override;

  int Pcode = 0;
  int a1COde = 0;
  int a2Code = 0;
  bool flg = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QHBoxLayout* buildHeader();
  QHBoxLayout* buildGridAndNotes();
  QWidget* buildStructurePanel();
  void buildModel();
  void activate();
  void refresh(int code);
  int cursorCode() const;
  bool post();
  // Asks (with the backup advice), runs the operation with the hourglass, shows
  // the grid again on the code; after a done operation cancel stays disabled.
  bool runStructure(const QString& question,
                    const std::function<masters::DepartmentStructure::Result()>& operation,
                    int cursorAfter);
  void Button7Click();  // 部門の新規追加
  void Button6Click();  // 部門挿入
  void Button5Click();  // 部門削除
  void Button3Click();  // 部門移動の実行
  void Button2Click();  // 実　行
  void BitBtn1Click();  // cancel
  void KamokuEditClick();
  void showTemplateEditing();

  std::unique_ptr<masters::DepartmentStructure> structure_;
  QSqlTableModel* table_ = nullptr;
  masters::BumonRegisterGridModel* model_ = nullptr;
  TLibXGrid* grid_ = nullptr;
  QLabel* backupLabel_ = nullptr;
  QWidget* panelStructure_ = nullptr;
  QWidget* panelSecret_ = nullptr;
  widgets::RadioGroup* radio_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* run_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* kamokuEdit_ = nullptr;
  QLineEdit* bum1_ = nullptr;
  QLineEdit* bum2_ = nullptr;
  bool newTable_ = false;
};
