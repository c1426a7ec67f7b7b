#pragma once
// A union's year worked as a treasurer works it, through the real program:
// the main menu window with its long-lived modules over an empty program
// folder, every screen opened from its menu entry and driven by objectName,
// keys and the message script. Each step of the year is one function; the
// test calls them in the treasurer's order and checks the figures a
// treasurer checks.
//
// KAIKEI_E2E_KEEP=<folder> keeps screenshots of the screens and the PDF
// files of the prints there.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "support/ModalScript.h"
#include "app/MenuEntries.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

namespace app {
class LongLivedModules;
}

class QAbstractItemModel;
class QLineEdit;
class QPushButton;
class QTableView;
class TInput3;
class Tmain;

namespace e2e {

// The union: three input departments under the total.
inline constexpr int kGeneral = 1;  // 一般会計
inline constexpr int kStrike = 2;   // 闘争資金会計
inline constexpr int kMutual = 3;   // 共済会計
inline const QList<int> kInputDepartments{kGeneral, kStrike, kMutual};

// One line of a voucher as typed: codes, sub-account codes, amount (yen),
// description; the line's department is the one the screen gives.
struct Line {
  QString debit;
  QString debitSub;
  QString credit;
  QString creditSub;
  qint64 yen = 0;
  QString text;
};

struct Voucher {
  QDate date;
  std::vector<Line> lines;
};

// One row of the cash book: a receipt or a payment of cash.
struct CashLine {
  QDate date;
  QString account;
  qint64 yen = 0;
  bool receipt = false;
  QString text;
};

// What a trial balance shows for one department.
struct TrialFigures {
  qint64 debitTotal = 0;              // the balance sheet's footer, debit side (yen)
  qint64 creditTotal = 0;             // credit side
  qint64 carryBs = 0;                 // 次期繰越収支差額 of the balance sheet
  qint64 carryPl = 0;                 // of the income statement
  std::map<QString, qint64> closing;  // 残高合計 of every posting account, by code (yen)
  QStringList messages;               // shown at opening (the carry-over check)
};

// A list as shown: its titles, and per code (first column) the amounts of the
// columns after code and name.
struct GridFigures {
  QStringList titles;
  std::map<QString, QList<qint64>> rows;
};

// The statements as shown: amount by account name (blanks removed).
struct StatementFigures {
  std::map<QString, qint64> balanceSheet;
  std::map<QString, qint64> income;  // 決算
  std::map<QString, qint64> budget;  // 予算
};

class YearWalk {
 public:
  YearWalk();
  ~YearWalk();

  // ---- the steps, in a treasurer's order ----
  void firstStart(const QString& organisation, const QString& dataFolder);
  void setFiscalYear(const QDate& start);
  void registerDepartments(const QStringList& names);
  void setRatios(const std::map<QString, QList<int>>& perMille);
  void setOpeningBalances(int department, const std::map<QString, qint64>& yen,
                          const std::map<QString, qint64>& subAccounts);
  void setBudgets(int department, const std::map<QString, qint64>& yen);
  void enterVouchers(int department, const std::vector<Voucher>& vouchers);
  // Types `first`, registers it as the template `name`, then enters one
  // voucher from the template on each of `dates`.
  void enterWithTemplate(int department, const Voucher& first, const QString& name,
                         const std::vector<QDate>& dates);
  void enterCashBook(int department, const std::vector<CashLine>& lines);
  void checkJournal(int department);
  // The voucher tools' CSV exchange: `file` (the program's own layout) read
  // with new voucher numbers into the department; `lines` journal lines.
  void importVoucherCsv(int department, const QString& file, int lines);
  TrialFigures trialBalance(int department, const QString& pdfName = QString());
  void ledger(int department, const QString& code, qint64 expectedClosing);
  StatementFigures statements(int department, const QString& pdfName = QString());
  void breakdown(const QString& pdfName = QString());
  void monthlyTotals(int department, const QString& pdfName = QString());
  qint64 consumptionTax(const QString& pdfName = QString());
  void backup(const QString& root);
  void rollOver(const QString& nextFolder);
  // The opening balances the opening-balance screen shows, by code (yen).
  std::map<QString, qint64> openingBalances(int department);

  // ledger-cli's balance of each account of the last computed journal,
  // compared with the trial balance just shown; returns the accounts compared
  // (0 when ledger-cli is missing: a failure under CI=true, a skip otherwise).
  int compareWithLedgerCli(int department, const TrialFigures& trial);

  // ---- shared helpers ----
  Tmain& window() { return *window_; }
  ScriptedUi& ui() { return ui_; }
  ModalScript& script() { return *script_; }
  const TestFolders& folders() const { return folders_; }
  // Clicks a menu entry on the department's row and waits until every
  // scripted window has been met.
  void openEntry(app::Entry entry, int department = -1);
  // Saves a screenshot when KAIKEI_E2E_KEEP is set.
  static void shot(QWidget* w, const QString& name);
  // Exports the report the preview shows to PDF (kept when KAIKEI_E2E_KEEP
  // is set) and closes the preview; returns the page count.
  int exportPdf(QWidget* preview, const QString& name);
  QStringList pdfs() const { return pdfs_; }

  QDate fiscalStart_;
  QString shotBeforeWrite_;  // the next voucher's screenshot name, taken before F7
  QDate fiscalEnd() const { return fiscalStart_.addYears(1).addDays(-1); }
  // The last breakdown (its first tab) and monthly totals (the income
  // statement's tab) as shown.
  GridFigures breakdown_, monthly_;

  std::map<QString, QString> stepsTaken;  // for the failure messages

 private:
  void finishScript(const char* step);
  // The period dialog `dialog` over the fiscal year (after the merge dialog of
  // the total).
  void queuePeriod(const QString& dialog, int department);
  // Every print of a print form: each button's preview exported to PDF.
  void printForm(QWidget* form, const QStringList& buttons, const QString& prefix);
  // A screen's print button opening its print form `formClass`.
  void printFrom(QPushButton* printButton, const QString& formClass, const QStringList& buttons,
                 const QString& prefix);
  void editChartIn(QWidget* chartEditor);
  // Types into a grid cell as the user does: the first key opens the editor,
  // Enter posts it.
  void typeCell(QTableView* grid, int row, int col, const QString& text);
  // Types one voucher into the entry screen from the keyboard and writes it (F7).
  void typeVoucher(TInput3& screen, const Voucher& v);

  TestFolders folders_;
  ScriptedUi ui_;
  std::unique_ptr<Tmain> window_;
  std::unique_ptr<app::LongLivedModules> modules_;
  std::unique_ptr<ModalScript> script_;
  QString previousDir_;
  QStringList pdfs_;
};

// Widget look-up by objectName; a missing widget fails the test.
template <class W = QWidget>
W* find(const QObject* root, const QString& name) {
  W* w = root ? root->findChild<W*>(name) : nullptr;
  EXPECT_TRUE(w) << name.toStdString();
  return w;
}

// The column of a grid whose title is `title` (-1 when none).
int column(const QAbstractItemModel* m, const QString& title);
// The row of a grid whose column `col` shows `text` (-1 when none).
int rowOf(const QAbstractItemModel* m, int col, const QString& text);

GridFigures readGrid(const QAbstractItemModel* m);

// Money as the screens show it ("1,234", "-1,234" or "△1,234"; empty is 0).
qint64 shownYen(const QString& text);

}  // namespace e2e
