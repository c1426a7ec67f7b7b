/*
 * Builds data sets of the old format. The constructor creates the old tables with column lists
 * assembled by the helpers below and writes one head row. department() and account() then add rows
 * with bound parameters, so they need the constructor's tables. markOld stamps the tables with the
 * old format so they read as the earlier generation's.
 */
#include "support/OldDataSet.h"

#include <QStringList>

#include "platform/db/Db.h"

namespace {

// Lists quoted columns named prefix plus number, for every number from `from` to `to` inclusive,
// all of one type. A nonzero width pads the number with zeros: ("A", 0, 25, "SMALLINT", 2) gives
// "A00" through "A25", 26 columns, while width 0 gives "F1" through "F15".
QString range(const QString& prefix, int from, int to, const QString& type, int width = 0) {
  QStringList out;
  for (int i = from; i <= to; ++i)
    out << QStringLiteral("\"%1%2\" %3")
               .arg(prefix,
                    width ? QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'))
                          : QString::number(i),
                    type);
  return out.join(QStringLiteral(", "));
}

// Twelve flag columns, FlgA through FlgL, followed by FlgAN, all SMALLINT.
QString flags() {
  QStringList out;
  for (char c = 'A'; c <= 'L'; ++c) out << QStringLiteral("\"Flg%1\" SMALLINT").arg(QLatin1Char(c));
  return out.join(QStringLiteral(", ")) + QStringLiteral(", \"FlgAN\" SMALLINT");
}

// Marks only the tables the connection holds when it is called, so it must come after every CREATE
// TABLE. A table created later stays unmarked.
void markOld(const QString& connection) {
  for (const QString& t : db::tableNames(connection))
    db::setTableFormat(connection, t, db::kOldTableFormat);
}

}  // namespace

OldDataSet::OldDataSet(const QString& folder) {
  QString error;
  c_ = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite, &error);
  // A folder that cannot be opened throws with the connection's message before any table is made.
  if (!c_.isOpen()) throw db::DbError(error);
  const QString c = c_.name();
  // head gets PM1 to PM5 in the first placeholder and five seal-name columns in the second, both
  // filled by one arg call.
  db::exec(c, QStringLiteral(
                  "CREATE TABLE \"head\" (\"法人名\" VARCHAR(40), \"施設名\" VARCHAR(40), "
                  "\"代表者\" VARCHAR(20), \"郵便番号\" VARCHAR(10), \"住所\" VARCHAR(40), "
                  "\"電話\" VARCHAR(15), %1, \"会計期首\" DATE, \"自期日\" DATE, \"至期日\" DATE, "
                  "\"PassWord\" VARCHAR(10), \"PathName1\" VARCHAR(30), \"PathName2\" VARCHAR(30), "
                  "%2)")
                  .arg(range(QStringLiteral("PM"), 1, 5, QStringLiteral("INTEGER")),
                       QStringLiteral("\"職印１\" VARCHAR(8), \"職印２\" VARCHAR(8), "
                                      "\"職印３\" VARCHAR(8), \"職印４\" VARCHAR(8), "
                                      "\"職印５\" VARCHAR(8)")));
  // BUMON gets F1 to F15 as INTEGER and S1 to S4 as VARCHAR(10), keyed by code.
  db::exec(c, QStringLiteral("CREATE TABLE \"BUMON\" (\"code\" INTEGER, \"Bumonmei\" VARCHAR(40), "
                             "\"Path\" VARCHAR(200), %1, %2, PRIMARY KEY (\"code\"))")
                  .arg(range(QStringLiteral("F"), 1, 15, QStringLiteral("INTEGER")),
                       range(QStringLiteral("S"), 1, 4, QStringLiteral("VARCHAR(10)"))));
  // kamoku gets the flag columns, A00 to A25 as SMALLINT and B00 to B25 as INTEGER.
  db::exec(c,
           QStringLiteral("CREATE TABLE \"kamoku\" (\"code\" VARCHAR(5), \"科目名\" VARCHAR(40), "
                          "%1, %2, %3, PRIMARY KEY (\"code\"))")
               .arg(flags(), range(QStringLiteral("A"), 0, 25, QStringLiteral("SMALLINT"), 2),
                    range(QStringLiteral("B"), 0, 25, QStringLiteral("INTEGER"), 2)));
  db::exec(c,
           QStringLiteral(
               "CREATE TABLE \"denpyou1\" (\"SNo\" INTEGER, \"Sub_No\" INTEGER, \"hizuke\" DATE, "
               "\"Lcode\" VARCHAR(5), \"Rcode\" VARCHAR(5), \"LHcode\" VARCHAR(3), "
               "\"RHcode\" VARCHAR(3), \"Lkingaku\" MONEY, \"Rkingaku\" MONEY, "
               "\"tekiyou1\" VARCHAR(40), \"tekiyou2\" VARCHAR(40), \"LflgS\" SMALLINT, "
               "\"RflgS\" SMALLINT, \"FlgT\" SMALLINT, \"FlgU\" SMALLINT, \"FlgV\" SMALLINT, "
               "\"FlgW\" SMALLINT, PRIMARY KEY (\"SNo\", \"Sub_No\"))"));
  // head holds a single row with only five columns set, PM1 and PM2 among them; every other column
  // stays NULL.
  db::exec(c,
           QStringLiteral("INSERT INTO \"head\" (\"法人名\", \"会計期首\", \"PM1\", \"PM2\", "
                          "\"PassWord\") VALUES (?, ?, 1, 1, ?)"),
           {QStringLiteral("旧労働組合"), QStringLiteral("2015-04-01"), QStringLiteral("zebQ3P7")});
  // Marked only after all four tables exist.
  markOld(c);
}

void OldDataSet::department(int code, const QString& name, std::optional<int> f1) {
  // An empty name or an absent f1 is stored as NULL rather than as an empty text or zero; the
  // other BUMON columns stay NULL.
  db::exec(
      c_.name(),
      QStringLiteral("INSERT INTO \"BUMON\" (\"code\", \"Bumonmei\", \"F1\") VALUES (?, ?, ?)"),
      {code, name.isEmpty() ? QVariant() : QVariant(name), f1 ? QVariant(*f1) : QVariant()});
}

void OldDataSet::account(const QString& code, const QString& name, int flgA, int flgB,
                         std::optional<int> flgG, const QList<int>& ratios) {
  // FlgC is written as 1 for every account; only the listed columns get values.
  QStringList columns{QStringLiteral("\"code\""), QStringLiteral("\"科目名\""),
                      QStringLiteral("\"FlgA\""), QStringLiteral("\"FlgB\""),
                      QStringLiteral("\"FlgC\""), QStringLiteral("\"FlgG\"")};
  QVariantList values{code, name, flgA, flgB, 1, flgG ? QVariant(*flgG) : QVariant()};
  for (qsizetype i = 0; i < ratios.size(); ++i) {
    // Ratio i goes to column A plus i padded to two digits: ratios {100, 60, 40} fill A00, A01 and
    // A02.
    columns << QStringLiteral("\"A%1\"").arg(i, 2, 10, QLatin1Char('0'));
    values << ratios[i];
  }
  QStringList marks;
  // One placeholder per value, so the column and value lists line up.
  for (qsizetype i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
  db::exec(c_.name(),
           QStringLiteral("INSERT INTO \"kamoku\" (%1) VALUES (%2)")
               .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
           values);
}

void OldDataSet::oldWorkFolder(const QString& folder) {
  QString error;
  // A second connection in the same folder, this time on the file work.db.
  auto w = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite, &error,
                                      QStringLiteral("work.db"));
  if (!w.isOpen()) throw db::DbError(error);
  // WKTBL0 gets two rows, keyed by renNo.
  db::exec(w.name(), QStringLiteral("CREATE TABLE \"WKTBL0\" (\"renNo\" SMALLINT, \"code1\" "
                                    "VARCHAR(5), \"F\" SMALLINT, PRIMARY KEY (\"renNo\"))"));
  db::exec(w.name(),
           QStringLiteral("INSERT INTO \"WKTBL0\" VALUES (3, '11100', 1), (7, '11200', 1)"));
  // The work journal has a column "old" that the data set's denpyou1 lacks.
  db::exec(w.name(),
           QStringLiteral("CREATE TABLE \"denpyou1\" (\"SNo\" INTEGER, \"Sub_No\" INTEGER, "
                          "\"FlgT\" SMALLINT, \"old\" INTEGER)"));
  db::exec(w.name(), QStringLiteral("INSERT INTO \"denpyou1\" VALUES (1, 1, 0, 42)"));
  markOld(w.name());
}
