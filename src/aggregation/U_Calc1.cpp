// TCalc1: the module, the work journal (makeDenpyou) and the work accounts
// (CreateTable). Posting is in U_Calc1_Posting.cpp, balances in U_Calc1_Balances.cpp.

#include "aggregation/U_Calc1.h"

#include <QCoreApplication>
#include <QStringList>

#include "core/TDM.h"
#include "core/WorkJournal.h"
#include "platform/db/Db.h"

namespace {

TCalc1* instance = nullptr;

QString columns(const QStringList& names, const QString& prefix = QString()) {
  QStringList q;
  for (const QString& n : names) q << prefix + db::quoteId(n);
  return q.join(QStringLiteral(", "));
}

const QString kChosen =
    QStringLiteral("SELECT \"code\" FROM \"BUMON\" WHERE \"F1\" = 1 AND \"F11\" = 1");

// Copies the rows of one 'AAA' query into a 'WWW' table: the query's columns are
// the chart columns followed by the summed amounts, in the order of targets.
void copyRows(const QString& select, const QVariantList& binds, const QString& table,
              const QStringList& targets) {
  db::Query read(db::AAA);
  read.prepareOrThrow(select).bindAll(binds).execOrThrow();
  db::RowBatch rows;
  while (read.next()) {
    rows.row();
    for (int i = 0; i < targets.size(); ++i) rows.addValue(read.value(i));
  }
  db::insertRows(db::WWW, table, targets, rows);
}

// "SUM(COALESCE("x", 0)) AS "x"" for each amount: a department's empty amount
// counts as 0, and an account no chosen department has stays empty.
QString sums(const QStringList& amounts) {
  QStringList s;
  for (const QString& a : amounts)
    s << QStringLiteral("SUM(COALESCE(%1, 0)) AS %1").arg(db::quoteId(a));
  return s.join(QStringLiteral(", "));
}

const QString kWtbl7 = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS \"WTBL7\" (\n"
    "  \"code\" VARCHAR(5), \"FlgC\" INTEGER, \"tekiyoumei\" VARCHAR(40), \"kin0\" MONEY,\n"
    "  \"kinL\" MONEY, \"kinR\" MONEY, \"kin1\" MONEY, \"kin2\" MONEY, \"Cnt\" INTEGER,\n"
    "  PRIMARY KEY (\"code\", \"FlgC\", \"tekiyoumei\")\n"
    ");\n");

}  // namespace

TCalc1& calc1() {
  if (!instance) qFatal("calc1(): the computation module TCalc1 has not been created");
  return *instance;
}

bool hasCalc1() { return instance != nullptr; }

TCalc1::TCalc1() {
  if (instance) qFatal("TCalc1: only one module may exist");
  instance = this;
}

TCalc1::~TCalc1() {
  if (instance == this) instance = nullptr;
}

void TCalc1::makeDenpyou() {
  // One transaction on 'WWW': the builders empty the work journal and fill it in
  // their own transaction, rolled back on error (the journal is then as it was).
  TDM& dm = DM();
  if (dm.BumonMode > 0 || dm.ShinnendoMode == 1) {
    dm.WdenpyoMake();
  } else {
    // The data set's journal is read once for all chosen departments; the result
    // is the one of making each of them current in turn and appending its lines.
    const QList<int> departments = core::WorkJournal::chosenDepartments();
    dm.WdenpyoMakeSum(departments);
    if (!departments.isEmpty()) {
      dm.CurBumonCode = departments.last();
      dm.CurBumonStr = QString::number(dm.CurBumonCode);
    }
    QCoreApplication::processEvents();
  }
}

void TCalc1::CreateTable(bool /*flg*/) {
  TDM& dm = DM();
  db::Transaction tx(db::WWW);
  if (dm.BumonMode > 0 || dm.ShinnendoMode == 1)
    dm.WkamokuCopy();
  else
    CreateTableSum();

  db::dropTable(db::WWW, QStringLiteral("WTBL7"));
  db::runScript(db::WWW, kWtbl7);

  // Work accounts ready for posting: the brought-forward balance is the opening
  // balance, the computed columns are empty.
  db::exec(db::WWW,
           QStringLiteral("UPDATE \"kamoku\" SET \"前残高\" = \"期首繰越\", \"借方\" = NULL, "
                          "\"貸方\" = NULL, \"残高\" = NULL, \"残高合計\" = NULL, \"差異\" = NULL, "
                          "\"比\" = NULL, \"実績比\" = NULL"));
  // Rows 112 and 119 carry the opening balance of the 110 row met before them in
  // code order (0 before any).
  {
    db::Query q(db::WWW);
    q.execOrThrow(QStringLiteral(
        "SELECT \"code\", \"FlgG\", \"期首繰越\" FROM \"kamoku\" WHERE \"FlgG\" IN (110, 112, 119) "
        "ORDER BY \"code\""));
    qint64 carried = 0;
    QList<QString> carryRows;
    QList<qint64> carryValues;
    while (q.next()) {
      if (q.value(1).toInt() == 110) {
        carried = q.value(2).isNull() ? 0 : q.value(2).toLongLong();
      } else {
        carryRows << q.value(0).toString();
        carryValues << carried;
      }
    }
    q.finish();
    db::Query u(db::WWW);
    u.prepareOrThrow(QStringLiteral("UPDATE \"kamoku\" SET \"前残高\" = ? WHERE \"code\" = ?"));
    for (qsizetype i = 0; i < carryRows.size(); ++i)
      u.bind(0, qlonglong(carryValues[i])).bind(1, carryRows[i]).execOrThrow();
  }
  db::exec(db::WWW,
           QStringLiteral("UPDATE \"hojokamoku\" SET \"前残高\" = \"期首繰越\", \"借方\" = NULL, "
                          "\"貸方\" = NULL, \"残高\" = NULL, \"残高合計\" = NULL"));
  tx.commit();
}

// The work accounts of a summary department: its own chart rows (B_ID =
// SelBumonCode) with the opening balances, budgets and previous-year results
// summed over the chosen input departments, one read per table.
void TCalc1::CreateTableSum() {
  const int sel = DM().SelBumonCode;
  db::Transaction tx(db::WWW);
  for (const char* t : {"kamoku", "kamoku2", "hojokamoku"})
    db::emptyTable(db::WWW, QString::fromLatin1(t));

  const QStringList chart = {
      QStringLiteral("code"), QStringLiteral("科目名"), QStringLiteral("FlgA"),
      QStringLiteral("FlgB"), QStringLiteral("FlgC"),   QStringLiteral("FlgD"),
      QStringLiteral("FlgE"), QStringLiteral("FlgG"),   QStringLiteral("FlgH"),
      QStringLiteral("FlgI"), QStringLiteral("FlgJ"),   QStringLiteral("FlgK"),
      QStringLiteral("FlgL"), QStringLiteral("注記"),   QStringLiteral("注記２")};
  const QStringList budget = {QStringLiteral("当初予算"), QStringLiteral("補正額１"),
                              QStringLiteral("補正額２"), QStringLiteral("補正額３"),
                              QStringLiteral("補正額４"), QStringLiteral("補正額５"),
                              QStringLiteral("予算"),     QStringLiteral("期首繰越")};
  const QStringList kamokuAmounts = budget + QStringList{QStringLiteral("前年実績")};
  copyRows(QStringLiteral("SELECT %1, %2 FROM \"Mkamoku\" AS c LEFT JOIN (SELECT \"code\", %3 "
                          "FROM \"Mkamoku\" WHERE \"B_ID\" IN (%4) GROUP BY \"code\") AS s "
                          "ON s.\"code\" = c.\"code\" WHERE c.\"B_ID\" = ? ORDER BY c.\"code\"")
               .arg(columns(chart, QStringLiteral("c.")),
                    columns(kamokuAmounts, QStringLiteral("s.")), sums(kamokuAmounts), kChosen),
           {sel}, QStringLiteral("kamoku"), chart + kamokuAmounts);

  const QStringList chart2 = {
      QStringLiteral("SNo"),  QStringLiteral("科目名"), QStringLiteral("FlgA"),
      QStringLiteral("FlgB"), QStringLiteral("FlgC"),   QStringLiteral("FlgD"),
      QStringLiteral("FlgE"), QStringLiteral("FlgG"),   QStringLiteral("FlgH"),
      QStringLiteral("FlgI"), QStringLiteral("FlgJ"),   QStringLiteral("FlgK"),
      QStringLiteral("FlgL"), QStringLiteral("FlgM"),   QStringLiteral("code"),
      QStringLiteral("注記"), QStringLiteral("注記２")};
  copyRows(QStringLiteral("SELECT %1, %2 FROM \"Mkamoku2\" AS c LEFT JOIN (SELECT \"SNo\", %3 "
                          "FROM \"Mkamoku2\" WHERE \"B_ID\" IN (%4) GROUP BY \"SNo\") AS s "
                          "ON s.\"SNo\" = c.\"SNo\" WHERE c.\"B_ID\" = ? ORDER BY c.\"SNo\"")
               .arg(columns(chart2, QStringLiteral("c.")), columns(budget, QStringLiteral("s.")),
                    sums(budget), kChosen),
           {sel}, QStringLiteral("kamoku2"), chart2 + budget);

  const QStringList hojo = {QStringLiteral("kamoku_CD"), QStringLiteral("hojo_CD"),
                            QStringLiteral("補助科目名")};
  const QStringList hojoAmounts = {QStringLiteral("期首繰越")};
  copyRows(QStringLiteral("SELECT %1, %2 FROM \"hojokamoku\" AS c LEFT JOIN (SELECT "
                          "\"kamoku_CD\", \"hojo_CD\", %3 FROM \"Mhojokamoku\" WHERE \"B_ID\" IN "
                          "(%4) GROUP BY \"kamoku_CD\", \"hojo_CD\") AS s ON s.\"kamoku_CD\" = "
                          "c.\"kamoku_CD\" AND s.\"hojo_CD\" = c.\"hojo_CD\" ORDER BY "
                          "c.\"kamoku_CD\", c.\"hojo_CD\"")
               .arg(columns(hojo, QStringLiteral("c.")), columns(hojoAmounts, QStringLiteral("s.")),
                    sums(hojoAmounts), kChosen),
           {}, QStringLiteral("hojokamoku"), hojo + hojoAmounts);
  tx.commit();
}
