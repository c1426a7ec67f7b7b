#pragma once
// The work journal and the three work tables of a general-method tax run, in
// the work database 'WWW' (the tables in its scratch file, db::kScratchSchema):
//   WTBL9a  one row per account touched by the period's lines: the account's
//           amounts by tax class, each in the account's own normal direction;
//   WTBL9b  one row per journal-line side that carries a tax class;
//   WTBL9   one row per taxable side (classes 1, 2, 11, 12, 13) with the
//           consumption tax included in its amount.
// The lines are read once, in the work journal's key order, and the three
// tables are dropped, created and written in one transaction on 'WWW' (all or
// nothing). Lines of department 0 (FlgT 0) are never counted.

#include <QDate>
#include <QString>

namespace core {
struct OpenDataSet;
struct Scope;
}  // namespace core

namespace tax {

class TaxWorkTables {
 public:
  // The rounding of the included tax of WTBL9. The period screen keeps it at
  // Truncate; the others exist for completeness.
  enum class Rounding { Round, Truncate, RoundUp };

  struct Counts {
    qint64 lines = 0;     // journal lines of the period read
    qint64 accounts = 0;  // WTBL9a rows
    qint64 sides = 0;     // WTBL9b rows
    qint64 taxable = 0;   // WTBL9 rows
    QDate from, to;       // the period as stored in the print head (run only)
  };

  // The whole run of the period screen without a window, for the scope's
  // period and department: the period written into the print head (read back
  // as stored, in from and to of the counts), the work journal and the three
  // tables. The result screen shows the rates of the stored period start.
  // Errors propagate (db::DbError); the tables are then as they were.
  static Counts run(const core::OpenDataSet& dataSet, const core::Scope& scope,
                    Rounding rounding = Rounding::Truncate);

  // The work chart of the scope's department and its work journal, or for a
  // summary department the merged work journal of every chosen input department.
  static void syohizeiDenpyou(const core::Scope& scope);

  // The first steps of a run of either tax screen: the scope's period written
  // into the print head and read back as stored (S, E), then syohizeiDenpyou.
  static void journalForPeriod(const core::Scope& scope, QDate* S, QDate* E);

  // The three tables for the lines dated from..to (both included), with the
  // standard rate on each side of the data set's rate switch.
  static Counts create(const core::OpenDataSet& dataSet, const QDate& from, const QDate& to,
                       Rounding rounding = Rounding::Truncate);

  // Tax included in amount a (yen) at factor k (1.1, 1.08): truncated toward
  // zero to whole yen after the rounding add-on, away from zero by a's sign.
  static double includedTax(double a, double k, Rounding rounding);

  // "%.5d-%.2d" of a voucher and line number ("00012-03", "990001-03").
  static QString voucherLineNumber(qint64 SNo, qint64 Sub_No);
};

}  // namespace tax
