#pragma once
// What the opening of a data set fixes and every computation, print and check
// reads of it: the folders, the data set's constants from its head, the lock,
// the tax tables and the statement titles. A plain value: the screens take it
// from the shared data module (TDM::openDataSet()) and hand it down; tests
// build one directly.

#include <QDate>
#include <QString>
#include <array>

#include "core/Access.h"
#include "core/TaxRates.h"

namespace core {

struct OpenDataSet {
  // ---- folders ----
  QString homeDir;   // program folder, without a trailing separator
  QString dataPath;  // data folder, with a trailing separator
  QString workDir;   // program folder + "WKData" + separator
  QString tempDir;   // the private temporary folder; empty when it could not be made

  QString houjinMei;  // the organisation's name
  QString editionCode;

  // ---- constants of the data set's head ----
  int renbanMode = 0;
  int seirekiMode = 0;  // 0 era dates, 1 Western
  int zeiMode = 0;      // 0 general, 1 simplified, 2 none
  int naitoriMode = 0;  // internal transactions
  int maxGyou = 20;     // lines per voucher
  int codeLen = 5;
  QDate kaikeiKisyu;   // start of the fiscal year
  int bumonPassF = 0;  // 1 department passwords in force
  // F1 of departments 0..100, F2 in 101..201.
  std::array<int, 202> bumonF1Tbl{};

  // ---- lock ----
  bool locked = false;    // the data lock is set
  bool viewOnly = false;  // opened for viewing only
  QString loginPassword;  // the text typed at login (opens department passwords)
  // What the login may touch: the departments it opens, view-only or not.
  Access access;
  // The data set may not be changed.
  bool writeLocked() const { return locked || viewOnly; }
  // What a refused change says while the data set is locked.
  static QString lockedText() {
    return QStringLiteral("データがロックされていますので、変更できません。");
  }

  // ---- consumption tax ----
  std::array<QString, 51> zeiKubunMei;  // labels by tax class
  std::array<double, 7> zeiRitu{};      // by rate class
  std::array<double, 51> kanniRitu{};   // 1 - deemed purchase ratio, by business class
  QDate kaiseiBi;                       // rate switch date 2019-10-01
  TaxRates rates;                       // the rates as last set for a date

  // The tax rates valid on this date (the shared module's ConstInitil2).
  TaxRates ratesOn(const QDate& date) const { return taxRatesOn(date, kaiseiBi, rates); }

  std::array<QString, 25> syohyoMei;  // statement titles

  // Date text by seirekiMode: 0 full date, 1 period start ("…日から"),
  // 2 period end ("…日まで").
  QString dspDate(const QDate& date, int kubun) const;
};

}  // namespace core
