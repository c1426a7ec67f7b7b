#pragma once
// The journal check of the entry screen ("仕訳の点検"), without a window.
//
// Every line of denpyou1 ('AAA'; all departments, all dates) of the vouchers
// the login may open (none of their lines of a department its access does not
// allow), in voucher and line order, is judged against the current department's work accounts and
// sub-accounts ('WWW'). The findings go into the work table WTBL10 ('WWW'),
// made again by every run, one row per finding, numbered in the order found:
//   "不正な科目コード1"  the code is not in the chart;
//   "不正な科目コード2"  the account cannot take entries (FlgA not 0, or a
//                        FlgB 2 account of level 21 … 49);
//   "補助科目がない"      an account with sub-accounts and none given;
//   "補助科目が不正です"  a sub-account the account does not have;
//   "部門がありません"    the line's department is not in BUMON (or empty);
//   "入力部門ではありません"  a department other than 0 that is not an input
//                        department (a summary department).
// A line side whose account has no default tax class loses its tax class.
// Those corrections are collected while reading and written afterwards in one
// transaction, and not at all while the data set is locked or the login is
// view-only.

#include <QDate>
#include <QList>
#include <QString>

namespace core {
struct OpenDataSet;
}

namespace vouchers {

struct JournalFinding {
  int BumonCD = 0;
  int denpyoNo = 0;
  int denpyoSuB = 0;
  QString LkamokuCD, RkamokuCD, LHkamokuCD, RHkamokuCD;
  QDate hizuke;
  QString Memo;
};

class JournalCheck {
 public:
  // The closing message when nothing was found.
  static QString cleanText();

  // Runs the check over the vouchers ds.access allows; the findings as
  // written to WTBL10. Clears tax classes only where the data set may be
  // written.
  static QList<JournalFinding> run(const core::OpenDataSet& ds);
  // Tax classes cleared by the last run (0 when locked or view-only).
  static int lastCleared();
};

}  // namespace vouchers
