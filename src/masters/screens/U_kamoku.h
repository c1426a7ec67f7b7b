#pragma once
// Tkamoku: the chart-of-accounts editor ("勘定科目の設定"). A grid over kamoku
// with a navigator, the list prints, the Excel hand-over, the sub-account
// panel with the option of department-specific names, the tax-class legend
// and a hidden maintenance panel for the CSV exchange of the chart. Closing
// it posts pending edits, stores the option and copies the chart into every
// department (ChartPropagation); in template mode it edits a template
// folder's chart and copies nothing.
//
// The rules live in ChartEditor; with the data set locked every control that
// would write is disabled.

#include <QDialog>
#include <functional>
#include <memory>

#include "masters/ChartEditor.h"
#include "platform/db/Database.h"

class QLabel;
class QPushButton;
class QSqlTableModel;
class QWidget;
class QFrame;
class QVBoxLayout;
class TLibGrid;
namespace masters {
class KamokuGridModel;
}
namespace widgets {
class RadioGroup;
}

namespace masters {
// The dialogs the editor opens that are built with the sub-account and code
// screens, given to each editor. An empty opener leaves its button disabled.
struct KamokuDialogs {
  // The sub-account editor of one account (chart connection, account code).
  std::function<void(QWidget* parent, const ChartEditor& chart, const QString& code)> subAccounts;
  // The per-department sub-account names of one account.
  std::function<void(QWidget* parent, const ChartEditor& chart, const QString& code)>
      departmentNames;
  // The code change, and the chart work (renumbering, indentation), on the
  // editor's chart (the template's in template mode).
  std::function<void(QWidget* parent, const ChartEditor& chart)> codeChange;
  std::function<void(QWidget* parent, const ChartEditor& chart)> chartWork;
};
// The sub-account, code-change and chart-work screens.
KamokuDialogs chartEditorDialogs();
}  // namespace masters

class Tkamoku : public QDialog {
  Q_OBJECT
 public:
  // templateFolder: empty for the data set's chart, else the template chart
  // folder to edit (template mode). dialogs: the dialogs its buttons open
  // (none: those buttons stay disabled).
  explicit Tkamoku(QWidget* parent = nullptr, const QString& templateFolder = QString(),
                   masters::KamokuDialogs dialogs = {});
  ~Tkamoku() override;

  const masters::ChartEditor& chart() const { return *chart_; }
  // The dialogs its buttons open (tests replace one).
  masters::KamokuDialogs& dialogs() { return dialogs_; }

  // Navigator actions on the current row (also used by the navigator buttons).
  bool post();
  void insertRow();
  void deleteRow();
  void cancelEdits();

  // Button handlers.
  void printAccounts();
  void printSubAccounts();
  void subAccountButton();
  void gridDoubleClick();
  void revealMaintenance();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildUi();
  QFrame* buildTopPanel();
  QFrame* buildMaintenancePanel();
  QVBoxLayout* buildSidePanel();
  void buildModel();
  void connectGrid();
  void connectNavigator();
  void refresh();
  void updatePanel();
  void applyLock();
  int currentRow() const;
  QVariant currentValue(const QString& field) const;
  void moveNextCell();

  db::FolderConnection templateConnection_;
  std::unique_ptr<masters::ChartEditor> chart_;
  masters::KamokuDialogs dialogs_;
  QSqlTableModel* table_ = nullptr;
  masters::KamokuGridModel* model_ = nullptr;
  TLibGrid* grid_ = nullptr;
  QFrame* hojoPanel_ = nullptr;
  QFrame* maintenance_ = nullptr;
  QLabel* secretStrip_ = nullptr;
  QPushButton* hojoButton_ = nullptr;
  QPushButton* namesButton_ = nullptr;
  QLabel* namesNote_ = nullptr;
  widgets::RadioGroup* names_ = nullptr;  // 部門別の名称: 0 する, 1 しない
  bool closing_ = false;
};
