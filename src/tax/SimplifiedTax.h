#pragma once
// The consumption tax by the simplified method (簡易計算): the tax on sales less
// a deemed share of it, the deemed purchase ratio of the business class. The
// run builds the work journal of the period and two work tables of 'WWW':
//   WTBL9   one row per income account (FlgC 1) with a default tax class:
//           for class 0 (課税対象外) and for each business class 1 to 12 the
//           amount including tax, the tax-exclusive amount and the net tax
//           (kin/akin/bkin for class 0, kin1..12/akin1..12/bkin1..12, and the
//           totals of classes 1 to 12 in kin0/akin0/bkin0);
//   WTBL9B  one row per journal-line side whose account has a default tax
//           class, its amount signed by the account's normal side.
// They replace the general method's tables of the same names (SQLite names are
// not case-sensitive, so WTBL9B is also WTBL9b). Both are built in memory from
// one pass over the lines and written in one transaction (all or nothing).
//
// Business classes: 1 to 6 at 8 %, 7 to 12 at 10 %, with deemed purchase
// ratios 90, 80, 70, 60, 50 and 40 % in each group; class 0 and any other
// class take the 10 % divisor and no tax.

#include <QDate>
#include <QString>

namespace core {
struct Scope;
}

namespace tax {

class SimplifiedTax {
 public:
  // Tax-exclusive amount and net tax of one side, in whole yen.
  struct SideTax {
    qint64 excluded = 0;
    qint64 tax = 0;
    bool operator==(const SideTax&) const = default;
  };

  struct Counts {
    qint64 lines = 0;     // journal lines of the period read
    qint64 accounts = 0;  // WTBL9 rows
    qint64 sides = 0;     // WTBL9B rows
  };

  // Rate in percent of a class: 8 for classes 1 to 6, 10 for every other.
  static int ratePercent(int cls);
  // 1 − the deemed purchase ratio, in tenths: 1…6 for classes 1 to 6 and 7 to
  // 12, 0 for class 0 and every class above 12.
  static int factorTenths(int cls);

  // One side of amount a (MONEY raw units, 1/10000 yen) of class cls:
  // x = a / (1 + r) rounded half up to whole yen, t = x × q × r rounded half up.
  // Computed exactly in integers; a negative amount is rounded by its
  // magnitude and the sign put back, so a correction cancels its sale exactly.
  static SideTax side(qint64 raw, int cls);

  // The run of the screen without a window, for the scope's period and
  // department: the period written into the print head (read back as stored),
  // the work journal, the two tables. Errors propagate (db::DbError).
  static Counts run(const core::Scope& scope);

  // The two tables for the work-journal lines dated from..to (both included).
  static Counts create(const QDate& from, const QDate& to);

  // The calculated column 消費税区分 of the line list for a FlgS text:
  // "仕入率90％(8%)" … "仕入率40％(10%)" for 1 to 12, empty otherwise.
  static QString classText(const QString& FlgS);
};

}  // namespace tax
