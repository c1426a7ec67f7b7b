#pragma once
// Tinput4: the cash and deposit book ("現金・預金入力"). A thin screen over
// CashBook: the selectors (department, fund account, its sub-account, the
// period), each saving the book before it changes and put back when the save
// fails; the grid DBGrid1 of the rows with its Enter flow; the buttons; the
// count and the four figures.

#include <QDialog>
#include <QString>

#include "vouchers/CashBook.h"

class QAbstractTableModel;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DateBox;
}
namespace vouchers {
class CashBookModel;
class CashGrid;
}  // namespace vouchers

class Tinput4 : public QDialog {
  Q_OBJECT
 public:
  explicit Tinput4(QWidget* parent = nullptr);
  ~Tinput4() override;

  vouchers::CashBook& book() { return book_; }
  // The lists, the first fund account, the lock; the book loaded.
  void setUp();
  int exec() override;

  // Column positions of the grid.
  enum Column {
    ColSNo,
    ColSubNo,
    ColHizuke,
    ColBCode,
    ColKamokumei,
    ColBHcode,
    ColHojomei,
    ColIkingaku,
    ColOkingaku,
    ColTekiyou1,
    ColTekiyou2,
    ColumnCount = 19
  };

  // The keyboard flow of Enter on the current cell.
  void enterKey();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The screen's parts, top to bottom, and their connections.
  void buildUi();
  QHBoxLayout* selectorRow(QWidget* top);
  QHBoxLayout* buttonRow(QWidget* top);
  vouchers::CashGrid* bookGrid();
  QHBoxLayout* figureRow();
  void connectParts();
  void fillFundAccounts();
  void fillSubAccounts();
  void reload();
  void showCount();
  void applyLock();
  bool locked() const;
  int currentRow() const;
  void select(int row, int column);

  void departmentChanged(int index);
  void fundChosen(int index);
  void subChosen(int index);
  void periodChosen();
  void newVoucher();
  void addLine();
  void deleteRow();
  void deleteRecord();
  void openInput3();
  void closeBook();
  void print();
  void excel();
  void recalc();
  void helpClicked();
  void rowLeft(int previous);
  void belowLast();
  void counterEnter(int row);
  void subAccountPicker(int row);
  void descriptionList(int row);
  void showFigures(const vouchers::CashBook::Figures& f);

  vouchers::CashBook book_;
  vouchers::CashBookModel* model_ = nullptr;
  vouchers::CashGrid* grid_ = nullptr;
  QComboBox* bumonBox_ = nullptr;
  QLineEdit* fundCode_ = nullptr;
  QComboBox* fundList_ = nullptr;
  QLineEdit* subCode_ = nullptr;
  QComboBox* subList_ = nullptr;
  widgets::DateBox* from_ = nullptr;
  widgets::DateBox* to_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* addLine_ = nullptr;
  QPushButton* write_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* input3_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* excel_ = nullptr;
  QPushButton* recalc_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* kurikoshi_ = nullptr;
  QLabel* receipts_ = nullptr;
  QLabel* payments_ = nullptr;
  QLabel* balance_ = nullptr;
  int bumonIndex_ = 0;  // the department list's entry before a change
  QDate fromBefore_, toBefore_;
  QString lastCounter_;
  bool busy_ = false;
};
