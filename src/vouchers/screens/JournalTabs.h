#pragma once
// The three journal tabs of the entry screen besides the entry itself: the
// list ("仕訳一覧表"), the search ("仕訳検索") and the check ("仕訳点検").
// Each panel talks to the entry screen only through JournalTabHost.

#include <QAbstractTableModel>
#include <QDate>
#include <QWidget>
#include <functional>

#include "vouchers/JournalSearch.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
namespace widgets {
class RadioGroup;
}

namespace vouchers {

class JournalList;

// What the tabs need of the entry screen.
struct JournalTabHost {
  std::function<QDate()> entryDate;                    // the date boxes; invalid when not a date
  std::function<void(const QDate&)> setEntryDate;      // a list click
  std::function<void(int sno, int department)> touch;  // the voucher to open and the department box
  std::function<void()> forgetVoucher;                 // no voucher to open (the list's last)
  std::function<void()> openEntry;                     // the entry tab, loading the voucher to open
  std::function<bool(int code)> changeDepartment;      // the department check; false refused
  std::function<int()> department;                     // DenBumonCode
};

// ---- "仕訳一覧表" ----
class JournalListPanel : public QWidget {
  Q_OBJECT
 public:
  JournalListPanel(JournalTabHost host, QWidget* parent = nullptr);
  // Entering the tab: "当日絞込" when no order is chosen, focus on the grid.
  void enter();
  // "すべての一覧表" (RadioGroup5Click) and "当日絞込" (Button11Click).
  void orderChanged();
  void today();
  JournalList* list() const { return model_; }
  QTableView* grid() const { return grid_; }

 private:
  std::optional<int> filterDepartment() const;
  void showRow(int row);

  JournalTabHost host_;
  JournalList* model_ = nullptr;
  QButtonGroup* order_ = nullptr;
  QTableView* grid_ = nullptr;
};

// The search result as the grid shows it: the rows of wdenpyo; single lines
// editable, compound lines blue and read-only.
class JournalSearchModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column {
    SNo,
    Sub_No,
    hizuke,
    FlgU,
    FlgV,
    Lkingaku,
    Rkingaku,
    LflgS,
    Lcode,
    Lkamokumei,
    LHcode,
    LHkamokumei,
    RflgS,
    Rcode,
    Rkamokumei,
    RHcode,
    RHkamokumei,
    tekiyou1,
    tekiyou2,
    FlgW,
    FlgT,
    ColumnCount
  };
  explicit JournalSearchModel(QObject* parent = nullptr);
  void reload(JournalSearch::Order order);
  void setLocked(bool locked) { locked_ = locked; }
  const JournalSearchRow& row(int r) const { return rows_[r]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  void rowEdited();

 private:
  QList<JournalSearchRow> rows_;
  bool locked_ = false;
};

// ---- "仕訳検索" ----
class JournalSearchPanel : public QWidget {
  Q_OBJECT
 public:
  JournalSearchPanel(JournalTabHost host, QWidget* parent = nullptr);
  void enter();
  // "検索実行" (Button15CliCk), "変更を確定" (Button10Click), "印　刷" (Button2CliCk).
  void search();
  // True unless a refused or locked write-back keeps the changes pending.
  bool confirm();
  void print();
  // After a tab change: the pending changes are forgotten.
  void clearPending();
  bool pending() const { return pending_; }
  JournalSearchConditions conditions() const;
  JournalSearchModel* model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The parts of the panel, top to bottom, and their connections.
  QHBoxLayout* notesRow();
  QVBoxLayout* departmentAndKind();
  QGroupBox* codeConditions();
  QGridLayout* rangeConditions();
  QVBoxLayout* searchButtons();
  QTableView* resultGrid();
  QHBoxLayout* footerRow();
  void connectParts();

  void departmentChosen();
  // "部門選択" and the department box disabled, on "部門別", under department
  // passwords.
  void restrictDepartments();
  void accountEnter(QLineEdit* box, QLabel* name, QWidget* next);
  void subEnter(QLineEdit* box, QLineEdit* account, QLabel* name, QWidget* next);
  void showFooter();
  JournalSearch::Order order() const;

  JournalTabHost host_;
  JournalSearch search_;
  JournalSearchModel* model_ = nullptr;
  bool pending_ = false;
  widgets::RadioGroup* bumonSelect_ = nullptr;
  QComboBox* bumonBox_ = nullptr;
  widgets::RadioGroup* kind_ = nullptr;
  QLineEdit *debit_ = nullptr, *credit_ = nullptr, *debitSub_ = nullptr, *creditSub_ = nullptr;
  QLabel *debitName_ = nullptr, *creditName_ = nullptr, *debitSubName_ = nullptr,
         *creditSubName_ = nullptr;
  QLineEdit* text_ = nullptr;
  QDateEdit *from_ = nullptr, *to_ = nullptr;
  QLineEdit *lower_ = nullptr, *upper_ = nullptr;
  widgets::RadioGroup* order_ = nullptr;
  QPushButton *run_ = nullptr, *confirm_ = nullptr, *print_ = nullptr, *excel_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel *count_ = nullptr, *debitSum_ = nullptr, *creditSum_ = nullptr;
};

// ---- "仕訳点検" ----
class JournalCheckPanel : public QWidget {
  Q_OBJECT
 public:
  JournalCheckPanel(JournalTabHost host, QWidget* parent = nullptr);
  // "仕訳の点検" (BitBtn10CliCk).
  void run();
  QTableView* grid() const { return grid_; }

 private:
  JournalTabHost host_;
  QTableView* grid_ = nullptr;
};

}  // namespace vouchers
