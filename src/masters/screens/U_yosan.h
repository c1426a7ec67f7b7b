#pragma once
// Tyosan: the budget screen ("予算設定"). Per department the budget of every
// income-and-expenditure account for this year (initial budget, revisions,
// resulting budget, last year's budget, change) and next year, with a note per
// account and year; the revision switches of the data set; a summary
// department shows the sums of its input departments. The rules live in
// BudgetCalc; with the data set locked or view-only nothing is written.

#include <QDate>
#include <QDialog>
#include <memory>
#include <vector>

#include "masters/BudgetCalc.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
namespace widgets {
class RadioGroup;
}

class TLibGrid;
class TCalc5;
namespace masters {
class BudgetGridModel;
}

class Tyosan : public QDialog {
  Q_OBJECT
 public:
  explicit Tyosan(QWidget* parent = nullptr);
  ~Tyosan() override;

  // The rows shown (the side chosen), in code order.
  const std::vector<masters::budget::Row>& rows() const { return rows_; }
  masters::budget::Side side() const;
  // Whether amounts (not notes) can be entered in the current department.
  bool inputDepartment() const { return input_; }

  // Handlers (also used by the tests).
  void departmentChange(int code);  // DBLookupComboBox1CloseUp
  void recalcClick();               // "再計算"
  void copyClick();                 // "予算複写（今年⇒次年）"
  void printClick();                // "予算書印刷"
  void revisionPrintClick();        // "補正予算書印刷"
  void sideClick();                 // the statement-side choice
  void enter();                     // Enter in the grid shown

  void done(int result) override;

  // Used by the grid model.
  bool editable(int grid, int row, bool noteColumn) const;
  bool storeCell(int grid, int row, int field, const QVariant& value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildUi();
  QHBoxLayout* buildTopRow(bool locked);
  QHBoxLayout* buildSwitches(bool locked);
  void buildPages();
  QHBoxLayout* buildButtons(bool locked);
  void bumonYosanCalc();
  void yosanCalc();
  void reload();
  void showDepartmentLabel();
  void selectDepartmentInList(int code);
  TLibGrid* currentGrid() const;

  masters::BudgetCalc calc_;
  std::unique_ptr<TCalc5> ownCalc5_;
  std::vector<masters::budget::Row> rows_;
  bool input_ = true;
  bool settingSide_ = false;
  QVariant headFrom_, headTo_;  // the print head's period when the screen opened

  QTabWidget* pages_ = nullptr;
  TLibGrid* grid1_ = nullptr;
  TLibGrid* grid2_ = nullptr;
  masters::BudgetGridModel* model1_ = nullptr;
  masters::BudgetGridModel* model2_ = nullptr;
  QCheckBox* switches_[4] = {};
  widgets::RadioGroup* sideChoice_ = nullptr;
  QComboBox* departments_ = nullptr;
  QLabel* summaryLabel_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* revisionPrintButton_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QPushButton* recalcButton_ = nullptr;
};
