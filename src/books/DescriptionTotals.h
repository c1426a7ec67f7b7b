#pragma once
// Description totals of one posting account: every work-journal line that
// names the account is summed by its description (the text of tekiyou1 before
// the first "／") into the work table Wktbl4, and its lines within the
// fiscal year up to the period end are kept as detail rows in WTBL. Both
// tables are dropped and created again by every build.
//
// For a summary department an apportioned line is taken once: through the
// work-journal line of department 0 that holds the sum of the chosen
// departments' shares, never through the shares themselves; the elimination
// lines (FlgT 999) of internal transactions are taken with their amounts (not
// counted as lines), so an internal account sums to the trial balance. This
// holds under either voucher numbering. The scope of the computation that
// made the trial balance (its department, period and options) chooses the
// lines as it did there.

#include <QDate>
#include <QList>
#include <QString>
#include <array>

namespace core {
struct Scope;
}

namespace books::descriptiontotals {

// The description key of a text: up to, not including, its first "／".
QString keyOf(const QString& tekiyou1);

// Builds Wktbl4 and WTBL for the account from the work journal, for the
// scope the trial balance was computed with: its department (a summary one
// or not), its period and its adjusting (seiri) and unsettled (mikessai)
// options; lines before fiscalStart (the data set's 会計期首) count nowhere.
// excludeInternal: internal transactions were left out; an input department
// then leaves out its internal lines (FlgW not 0) as the posting did (a
// summary department nets them with its elimination lines either way).
// Throws db::DbError.
void build(const QString& accountCode, const core::Scope& scope, const QDate& fiscalStart,
           bool excludeInternal = false);

// Sums of kurikoshi, Lkin, Rkin and zandaka of Wktbl4 (stored units).
std::array<qint64, 4> sums();

// The list statement over Wktbl4.
QString listSql();

struct Detail {
  int sNo = 0;
  int id = 0;
  int subId = 0;
  QDate hizuke;
  QString tekimei;
  QString aitekamoku;
  qint64 kurikoshi = 0;
  qint64 lkin = 0;
  qint64 rkin = 0;
};
// The detail rows of one description (as listed in Wktbl4), in SNo order.
// The description is matched as a bound value, whatever characters it holds.
QList<Detail> details(const QString& description);

}  // namespace books::descriptiontotals
