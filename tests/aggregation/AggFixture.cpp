/*
 * Fixture helpers that write a test data set straight into the data-set tables (db::AAA) and read
 * the computation's work tables (db::WWW) back. Amounts are written as Amount values made from
 * whole yen and read back by dividing the stored integer by Amount::kScale, with NULL becoming
 * nullopt. compute and computeFiscalYear run the steps in one order: makeDenpyou, CreateTable,
 * Calc1, Calc2, CalcC. The row and digest helpers turn whole work tables into text so that runs
 * can be compared.
 */
#include "AggFixture.h"
#include "aggregation/screens/Modules.h"
#include "support/ModuleScope.h"

#include <QCryptographicHash>
#include <QSqlRecord>
#include <QStringList>

namespace aggtest {
namespace {

QVariant yen(qint64 y) { return QVariant::fromValue(Amount::fromYen(y)); }

QVariant flag(const std::optional<int>& f) { return f ? QVariant(*f) : QVariant(); }

// Integer division drops any fraction of a yen left in the stored units.
Money toYen(const QVariant& stored) {
  if (stored.isNull()) return std::nullopt;
  return stored.toLongLong() / Amount::kScale;
}

}  // namespace

// The data module starts on input department 1, the department that department_ holds by default.
AggTest::AggTest() {
  dm().BumonMode = 1;
  dm().CurBumonCode = 1;
  dm().CurBumonStr = QStringLiteral("1");
  dm().SelBumonCode = 1;
}

void AggTest::addAccount(int dept, const Account& a) {
  // A negative department writes the work chart on WWW with no B_ID column; any other writes the
  // department chart on AAA.
  const QString conn = dept < 0 ? db::WWW : db::AAA;
  const QString table = dept < 0 ? QStringLiteral("kamoku") : QStringLiteral("Mkamoku");
  QVariantMap values = {{QStringLiteral("code"), a.code},    {QStringLiteral("科目名"), a.name},
                        {QStringLiteral("FlgA"), flag(a.A)}, {QStringLiteral("FlgB"), flag(a.B)},
                        {QStringLiteral("FlgC"), flag(a.C)}, {QStringLiteral("FlgE"), flag(a.E)},
                        {QStringLiteral("FlgG"), flag(a.G)}, {QStringLiteral("FlgH"), flag(a.H)}};
  if (dept >= 0) values.insert(QStringLiteral("B_ID"), dept);
  // Amount columns go in after the flags, so one named like a flag column replaces that flag's
  // value.
  for (const auto& [column, y] : a.yen) values.insert(column, yen(y));
  db::RecordWriter(conn, table).insert(values);
}

void AggTest::addSub(int dept, const QString& code, const QString& hojo,
                     std::optional<qint64> openingYen) {
  // The shared sub-account row is written only once per (code, hojo), so several departments can
  // add the same sub-account; the department copy is added on every call.
  if (!db::scalar(db::AAA,
                  QStringLiteral("SELECT 1 FROM hojokamoku WHERE kamoku_CD = ? AND hojo_CD = ?"),
                  {code, hojo})
           .isValid())
    db::RecordWriter(db::AAA, QStringLiteral("hojokamoku"))
        .insert({{QStringLiteral("kamoku_CD"), code},
                 {QStringLiteral("hojo_CD"), hojo},
                 {QStringLiteral("補助科目名"), QStringLiteral("補助") + hojo}});
  db::RecordWriter(db::AAA, QStringLiteral("Mhojokamoku"))
      .insert({{QStringLiteral("B_ID"), dept},
               {QStringLiteral("kamoku_CD"), code},
               {QStringLiteral("hojo_CD"), hojo},
               {QStringLiteral("補助科目名"), QStringLiteral("補助") + hojo},
               {QStringLiteral("期首繰越"), openingYen ? yen(*openingYen) : QVariant()}});
}

void AggTest::addDepartment(int code, bool input, bool chosen) {
  t_.addDepartment(code, input, chosen);
}

void AggTest::addLine(const Line& l) {
  // Both sides carry the same amount, and each line takes the next SNo.
  db::RecordWriter(db::AAA, QStringLiteral("denpyou1"))
      .insert({{QStringLiteral("SNo"), nextSNo_++},
               {QStringLiteral("Sub_No"), 1},
               {QStringLiteral("hizuke"), l.date},
               {QStringLiteral("Lcode"), l.debit},
               {QStringLiteral("Rcode"), l.credit},
               {QStringLiteral("LHcode"), l.debitSub},
               {QStringLiteral("RHcode"), l.creditSub},
               {QStringLiteral("Lkingaku"), yen(l.yen)},
               {QStringLiteral("Rkingaku"), yen(l.yen)},
               {QStringLiteral("tekiyou1"), l.text},
               {QStringLiteral("FlgT"), l.dept},
               {QStringLiteral("FlgU"), flag(l.U)},
               {QStringLiteral("FlgV"), flag(l.V)},
               {QStringLiteral("FlgW"), flag(l.W)}});
}

void AggTest::selectDepartment(int code, bool input) {
  // The run's department and the data module's current-department fields are set together, so
  // steps that read either see the same department.
  department_ = departmentOfRun(code, input ? 1 : 0);
  dm().CurBumonCode = code;
  dm().CurBumonStr = QString::number(code);
  dm().SelBumonCode = code;
  dm().BumonMode = input ? 1 : 0;
}

void AggTest::compute(const QDate& K, const QDate& S, const QDate& E, bool naitoriF) {
  const core::Scope run = scope();
  // The steps run in this order, each working on the tables the one before left; CreateTable gets
  // false here.
  calc1_.makeDenpyou(run);
  calc1_.CreateTable(run, false);
  calc1_.Calc1(run, K, S, E, naitoriF);
  calc1_.Calc2(run, naitoriF);
  calc1_.CalcC();
}

QVariant AggTest::workValue(const QString& code, const QString& column, const QString& table) {
  // Rows of kamoku2 are found by SNo, those of any other table by code.
  const QString key =
      table == QLatin1String("kamoku2") ? QStringLiteral("SNo") : QStringLiteral("code");
  db::Query q(db::WWW);
  q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(db::quoteId(column), db::quoteId(table), db::quoteId(key)))
      .bind(0, code)
      .execOrThrow();
  // A missing row fails the test without stopping it and gives a null value, which work() turns
  // into nullopt.
  if (!q.next()) {
    ADD_FAILURE() << "no row " << code.toStdString() << " in " << table.toStdString();
    return {};
  }
  return q.value(0);
}

Money AggTest::work(const QString& code, const QString& column, const QString& table) {
  return toYen(workValue(code, column, table));
}

Money AggTest::workSub(const QString& code, const QString& hojo, const QString& column) {
  return toYen(db::scalar(db::WWW,
                          QStringLiteral("SELECT %1 FROM hojokamoku WHERE kamoku_CD = ? AND "
                                         "hojo_CD = ?")
                              .arg(db::quoteId(column)),
                          {code, hojo}));
}

std::map<QString, std::vector<qint64>> AggTest::wtbl7() {
  std::map<QString, std::vector<qint64>> rows;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral(
      "SELECT code, FlgC, tekiyoumei, kin0, kinL, kinR, kin1, kin2, Cnt FROM WTBL7"));
  while (q.next()) {
    std::vector<qint64> v;
    // Columns 3 to 7 (kin0 to kin2) become yen, with -1 standing for NULL; Cnt is kept unscaled.
    for (int i = 3; i < 8; ++i)
      v.push_back(q.value(i).isNull() ? -1 : q.value(i).toLongLong() / Amount::kScale);
    v.push_back(q.value(8).toLongLong());
    // Rows that share code, FlgC and tekiyoumei keep only the last one read.
    rows[q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString()] = v;
  }
  return rows;
}

QStringList workTableRows(const QString& table) {
  QStringList rows;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(db::quoteId(table)));
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i)
      cells << (q.value(i).isNull() ? QStringLiteral("∅") : q.value(i).toString());
    rows << cells.join(u'|');
  }
  return rows;
}

void computeFiscalYear(TDM& dm, int department, bool naitoriF) {
  const auto row = dm.bumonRow(department);
  if (!row) throw db::DbError(QStringLiteral("no department %1").arg(department));
  dm.CurBumonCode = department;
  dm.CurBumonStr = QString::number(department);
  dm.SelBumonCode = department;
  // F1 = 1 marks an input department; any other value runs it as a summary.
  dm.BumonMode = row->value(QStringLiteral("F1")).toInt() == 1 ? 1 : 0;
  dm.countBumon();
  const QDate K = dm.MHead().value(QStringLiteral("会計期首")).toDate();
  // The fiscal year ends the day before the next one starts: K = 2024-04-01 gives E = 2025-03-31.
  const QDate E = K.addYears(1).addDays(-1);
  dm.writeDS_head({{QStringLiteral("自期日"), K}, {QStringLiteral("至期日"), E}});
  TCalc1& c = calc1();
  const core::Scope scope = runScope(departmentOfRun(department, dm.BumonMode), QDate(), QDate());
  c.makeDenpyou(scope);
  // Unlike compute(), CreateTable gets true for a summary department (BumonMode 0), and Calc1 runs
  // from the year's start, with S = K.
  c.CreateTable(scope, dm.BumonMode == 0);
  c.Calc1(scope, K, K, E, naitoriF);
  c.Calc2(scope, naitoriF);
  c.CalcC();
}

QStringList workTableDigests() {
  QStringList digests;
  for (const char* table : {"denpyou1", "kamoku", "kamoku2", "hojokamoku", "WTBL7"}) {
    QStringList rows = workTableRows(QString::fromLatin1(table));
    // Sorting makes the digest independent of the order the query returned the rows in.
    rows.sort();
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& r : rows) {
      h.addData(r.toUtf8());
      // The newline after each row keeps the row boundaries in the hash, so the rows "ab", "c" and
      // the rows "a", "bc" hash differently.
      h.addData("\n");
    }
    // Each entry reads table=row count:first 16 hex digits of the SHA-256 of its rows.
    digests << QStringLiteral("%1=%2:%3")
                   .arg(QLatin1String(table))
                   .arg(rows.size())
                   .arg(QString::fromLatin1(h.result().toHex().left(16)));
  }
  return digests;
}

}  // namespace aggtest
