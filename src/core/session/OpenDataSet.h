#pragma once
// What the opening of a data set fixes and every computation, print and check
// reads of it: the folders, the data set's constants from its head, the lock,
// the tax tables and the statement titles. A plain value. The shared data
// module makes one when the data set is opened and a new one whenever
// something it holds changes (TDM::dataSet()), never changing one it made:
// the screens hold that pointer and hand the value down; tests build one
// directly.

#include <QDate>
#include <QString>
#include <array>

#include "core/services/TaxRates.h"
#include "core/session/Access.h"

namespace core {

struct OpenDataSet {
  // ---- folders ----
  QString homeDir;   // program folder, without a trailing separator
  QString dataPath;  // data folder, with a trailing separator
  QString workDir;   // program folder + "WKData" + separator

  QString houjinMei;  // the organisation's name

  // ---- constants of the data set's head ----
  int renbanMode = 0;
  int seirekiMode = 0;  // 0 era dates, 1 Western
  int naitoriMode = 0;  // internal transactions
  int maxGyou = 20;     // lines per voucher
  QDate kaikeiKisyu;    // start of the fiscal year
  // F1 of departments 0..100, F2 in 101..201.
  std::array<int, 202> bumonF1Tbl{};

  // ---- lock ----
  bool locked = false;    // the data lock is set
  bool viewOnly = false;  // opened for viewing only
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
  TaxRates rates;                       // the rates as last set for a date (TDM::ConstInitil2)

  // The tax rates valid on this date.
  TaxRates ratesOn(const QDate& date) const { return taxRatesOn(date, kaiseiBi, rates); }

  std::array<QString, 25> syohyoMei;  // statement titles

  // Date text by seirekiMode: 0 full date, 1 period start ("…日から"),
  // 2 period end ("…日まで").
  QString dspDate(const QDate& date, int kubun) const;
};

}  // namespace core
