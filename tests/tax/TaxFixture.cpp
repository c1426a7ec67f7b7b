/*
 * Gives each consumption-tax test a chart of accounts in departments 0, 1 and 2 with department 1
 * selected as input, and writes journal lines into denpyou1. It runs the general and simplified
 * tax over a period on the module's scope, and rows renders a WWW work table as text for
 * comparison.
 */
#include "TaxFixture.h"

#include "platform/db/Db.h"

namespace taxtest {
namespace {

// An empty optional gives a null QVariant rather than 0.
QVariant flag(const std::optional<int>& f) { return f ? QVariant(*f) : QVariant(); }

// B and C are written as FlgB and FlgC of each Mkamoku row.
struct Account {
  const char* code;
  const char* name;
  int B, C;
};

// Cash and an expense on the debit side (FlgC 0), two incomes on the credit
// side (FlgC 1), a heading row (FlgB 0) and an account with a long spaced name.
const Account kChart[] = {
    {"10100", "現　金", 1, 0},    {"50100", "消耗品費", 1, 0},
    {"40100", "事業 収入", 1, 1}, {"40200", "受取利息", 1, 1},
    {"49000", "収入の部", 0, 1},  {"50200", "ABCDE FGHIJ KLMNO PQRST UVWXY", 1, 0},
};

}  // namespace

// Copies the module's current scope and replaces only the period, so everything else stays as the
// module holds it.
core::Scope scopeOf(const QDate& from, const QDate& to) {
  core::Scope scope = DM().scope();
  scope.from = from;
  scope.to = to;
  return scope;
}

tax::TaxWorkTables::Counts runGeneral(const QDate& from, const QDate& to,
                                      tax::TaxWorkTables::Rounding rounding) {
  return tax::TaxWorkTables::run(*DM().dataSet(), scopeOf(from, to), rounding);
}

tax::SimplifiedTax::Counts runSimplified(const QDate& from, const QDate& to) {
  return tax::SimplifiedTax::run(scopeOf(from, to));
}

// Column names are quoted, but orderBy is used as given, so it may be rowid or an expression.
// Money columns, found through the table layout, print as plain amounts; for example, a row with
// code 10100 and a null kin reads "10100|∅".
QStringList rows(const QString& table, const QStringList& columns, const QString& orderBy) {
  const db::TableLayout layout = db::tableLayout(db::WWW, table);
  QStringList quoted;
  for (const QString& c : columns) quoted << db::quoteId(c);
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(quoted.join(u','), db::quoteId(table), orderBy));
  QStringList out;
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < columns.size(); ++i) {
      const QVariant v = q.value(i);
      const db::ColumnInfo* info = layout.find(columns[i]);
      if (v.isNull())
        cells << QStringLiteral("∅");
      else if (info && info->kind == db::ColumnKind::Money)
        cells << db::moneyFromSql(v).plainText();
      else
        cells << v.toString();
    }
    out << cells.join(u'|');
  }
  return out;
}

TaxTest::TaxTest() {
  // Every account goes into departments 0, 1 and 2 with FlgA 1, before department 1 is made
  // current.
  for (int dept : {0, 1, 2})
    for (const Account& a : kChart)
      db::RecordWriter(db::AAA, QStringLiteral("Mkamoku"))
          .insert({{QStringLiteral("B_ID"), dept},
                   {QStringLiteral("code"), QString::fromUtf8(a.code)},
                   {QStringLiteral("科目名"), QString::fromUtf8(a.name)},
                   {QStringLiteral("FlgA"), 1},
                   {QStringLiteral("FlgB"), a.B},
                   {QStringLiteral("FlgC"), a.C}});
  selectDepartment(1, true);
}

void TaxTest::addLine(const Line& l) {
  // SNo 0 takes the counter's value and advances it; an explicit SNo leaves the counter alone, so
  // several lines can share one slip under different Sub_No.
  const int SNo = l.SNo ? l.SNo : nextSNo_++;
  db::RecordWriter(db::AAA, QStringLiteral("denpyou1"))
      .insert({{QStringLiteral("SNo"), SNo},
               {QStringLiteral("Sub_No"), l.Sub_No},
               {QStringLiteral("hizuke"), l.date},
               {QStringLiteral("Lcode"), l.debit},
               {QStringLiteral("Rcode"), l.credit},
               {QStringLiteral("Lkingaku"), QVariant::fromValue(Amount::fromYen(l.yen))},
               {QStringLiteral("Rkingaku"), QVariant::fromValue(Amount::fromYen(l.yen))},
               {QStringLiteral("LflgS"), flag(l.debitClass)},
               {QStringLiteral("RflgS"), flag(l.creditClass)},
               {QStringLiteral("tekiyou1"), l.text1},
               {QStringLiteral("tekiyou2"), l.text2},
               {QStringLiteral("FlgT"), l.dept}});
}

void TaxTest::clearJournal() { db::exec(db::AAA, QStringLiteral("DELETE FROM denpyou1")); }

void TaxTest::addDepartment(int code, bool input, bool chosen) {
  t_.addDepartment(code, input, chosen);
}

// The code is set as current, as its text and as the selection; BumonMode 1 marks an input
// department and 0 a summary one.
void TaxTest::selectDepartment(int code, bool input) {
  dm().CurBumonCode = code;
  dm().CurBumonStr = QString::number(code);
  dm().SelBumonCode = code;
  dm().BumonMode = input ? 1 : 0;
}

}  // namespace taxtest
