#pragma once
// Tkurikoshi: the opening-balance screen ("繰越金設定"). Per department the
// balance brought forward of every balance-sheet account, with its subtotal
// and total rows kept equal to the sums of their items; a summary department
// shows the sums of its input departments. The rules live in OpeningBalanceCalc;
// with the data set locked or view-only nothing is written.

#include <QDialog>
#include <memory>
#include <vector>

#include "masters/OpeningBalanceCalc.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
namespace widgets {
class RadioGroup;
}

class TLibEdit;
class TLibGrid;
class TCalc5;
namespace masters {
class Model;
}

class Tkurikoshi : public QDialog {
  Q_OBJECT
 public:
  explicit Tkurikoshi(QWidget* parent = nullptr);
  ~Tkurikoshi() override;

  // Every row of the department, and the indices of the rows shown ("0円表示").
  const std::vector<masters::opening::Row>& rows() const { return rows_; }
  const std::vector<int>& shown() const { return shown_; }
  // Whether balances can be typed in the current department.
  bool enterable() const { return enterable_; }

  // Handlers (also used by the tests).
  void comboBox1Change(int code);  // the department list
  void recalcClick();              // "再計算"
  void printClick();               // "印　　刷"
  void subAccountClick();          // "補助科目繰越金設定", double-click on a row
  void zeroClick();                // "0円表示"
  void enter();                    // Enter in the grid

  void done(int result) override;

  // Used by the grid model.
  bool cellEditable(int shownRow) const;
  bool storeCell(int shownRow, const QVariant& value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildUi();
  QHBoxLayout* buildTopRow();
  void buildGrid();
  QHBoxLayout* buildFooter();
  QHBoxLayout* buildButtons();
  bool bumonCalc(int code);
  void kurikoshiCalc();
  void applyZeroChoice();
  void showFooter(const masters::opening::Footer& f);
  void showDepartment();
  void currentRowChanged();
  int currentRow() const;  // index into rows_, -1 when none
  void goToRow(int rowIndex, int column);

  masters::OpeningBalanceCalc calc_;
  std::unique_ptr<TCalc5> ownCalc5_;
  std::vector<masters::opening::Row> rows_;
  std::vector<int> shown_;
  bool enterable_ = false;
  // The current department passed its check on this screen: only then is it
  // recalculated (also at close).
  bool passed_ = false;

  QComboBox* departments_ = nullptr;
  TLibGrid* grid_ = nullptr;
  masters::Model* model_ = nullptr;
  widgets::RadioGroup* zeroChoice_ = nullptr;
  TLibEdit* debitBox_ = nullptr;
  TLibEdit* creditBox_ = nullptr;
  QLabel* summaryLabel_ = nullptr;
  QPushButton* subAccountButton_ = nullptr;
};
