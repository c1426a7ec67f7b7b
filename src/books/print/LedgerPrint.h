#pragma once
// The ledger print: the ledgers of WTBL2 (books/LedgerBuilder.h) on the
// ledger template, one group of pages per ledger. "印　　刷" prints the ledger
// shown, a range, or every account or sub-account; "一括印刷" prints every
// posting account, an account with sub-accounts as one ledger per
// sub-account (and as its own ledger too where a line of it has no
// sub-account), gathered in WTBL2C and copied back into WTBL2. A drop pass
// then takes out the ledgers the options leave out. The options live in
// Regist row 600; the option form is Tmotocyou_P (books/screens/U_motocyou_P.h).

#include <QString>

#include "books/LedgerBuilder.h"
#include "core/services/Scope.h"
#include "core/session/OpenDataSet.h"

namespace report {
class Report;
}

namespace books::ledgerprint {

inline constexpr int kRegistId = 600;

// "印刷範囲の選択".
enum Range {
  Shown = 0,            // the ledger on the screen, as it is
  AccountRange = 1,     // accounts from start to end
  SubAccountRange = 2,  // sub-accounts from start to end
  AllAccounts = 3,
  AllSubAccounts = 4,
};

struct Options {
  int range = Shown;  // not stored
  // The picked bounds: codes and names (a sub-account code for a sub-account
  // range, with its account code in startAccount / endAccount). Empty until
  // picked; not stored.
  QString startCode, startName, startAccount;
  QString endCode, endName, endAccount;
  int noTransactions = 1;  // P3 "範囲期間内に取引のない科目": 0 印刷する, 1 印刷しない
  int pageNumbers = 0;  // P1 "ページ番号": 0 印刷する, 1 印刷しない
  bool duplex = false;  // "両面印刷時科目改頁": each ledger on an odd page; not stored
  bool noPageBreak = false;  // "科目改頁しないで印刷"; not stored
  int departmentColumn = 1;  // P4 "右端の部門表示": 0 印刷する, 1 印刷しない
  int withSubAccounts = 0;   // P5 "補助科目付き科目": 0 印刷する, 1 印刷しない
  // What the head prints (not stored): the organisation's name and the date
  // style of the data set, the department and the period of the ledger's run.
  core::OpenDataSet dataSet;
  core::Scope scope;
};

// Row 600 of Regist, or the defaults when there is none (only the stored
// options are read).
Options loadOptions();
// Writes row 600 (appended the first time).
void saveOptions(const Options& o);

// Fills WTBL2 with the ledgers of the range (Shown leaves it as it is) and
// runs the drop pass of the range. The builder's state is changed as the
// builders change it.
void fill(books::LedgerBuilder& builder, const Options& o);
// The batch: every posting account's ledger, or one ledger per sub-account
// of an account with sub-accounts, gathered in WTBL2C and copied into WTBL2;
// then the drop pass of the account ledgers. An account with sub-accounts
// also gets its own ledger, before those of its sub-accounts, when a line of
// it in the period is in none of them (no sub-account code, or one not in
// the chart), and the drop pass keeps it whatever "補助科目付き科目" says (the
// batch does not offer that option). One transaction on 'WWW'.
void fillBatch(books::LedgerBuilder& builder, const Options& o);

// The drop pass of account ledgers: for each posting account of the work
// chart, its rows of WTBL2 are deleted when it has no journal row in the
// period (three rows or fewer) and the options leave such accounts out (or
// its closing balance is zero), when it is a balance-sheet account with FlgG
// 901 to 919, when its FlgG is 100 or 110, or when it has sub-accounts and
// the options leave those out. Sub-account ledgers (8-character keys) are
// never touched.
void dropAccountLedgers(const Options& o);
// The drop pass of sub-account ledgers: the first rule only.
void dropSubAccountLedgers(const Options& o);

// The title and code line of a ledger from its key (account code, or account
// code + sub-account code): "総勘定元帳　【path】" / "科目コード (11100)", and
// "総勘定元帳　【path補助科目名】" / "科目コード (11100-001)".
struct Title {
  QString title;
  QString code;
};
Title ledgerTitle(const QString& key);
// The title an export's file name begins with: "総勘定元帳【現金】", with
// "・" and the sub-account's name for a sub-account ledger.
QString fileTitle(const QString& key);

// "2024年 4月 1日から 2025年 3月31日まで": the period of the scope in the data
// set's date style.
QString periodText(const core::OpenDataSet& ds, const core::Scope& scope);

// Loads the ledger template and binds WTBL2, the head texts and the options
// to it, ready to preview. Database errors throw.
void setUp(report::Report& r, const Options& o);

}  // namespace books::ledgerprint
