/*
 * Creates and upgrades the tables of the three connections (db::HM, db::AAA, db::WWW) from SQL
 * scripts kept as Qt resources. Each Mk method runs its script, then walks a list of rebuild
 * rules: a rule pairs a table with a test (a column it lacks, or a column width from a list), and
 * a rule whose test holds has that table rebuilt to the script's layout. After the rebuilds come
 * in-place changes that need no rebuild: added columns, journal indexes, the seeded tax classes
 * and the corrected account names.
 */
#include "core/U_MakeTable.h"

#include <QFile>
#include <functional>
#include <initializer_list>

#include "core/LoginStore.h"
#include "core/Ui.h"
#include "core/WorkJournal.h"
#include "platform/db/Db.h"

using namespace core;

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initSqlResources() { Q_INIT_RESOURCE(core_resources); }

namespace {

// Reads a script or seed file from the :/sql/ resource folder; a missing resource throws
// db::DbError naming it.
QString resourceText(const QString& name) {
  // The static's initializer registers the resources on the first call only; later calls skip it.
  static const bool initialised = (initSqlResources(), true);
  Q_UNUSED(initialised);
  QFile file(QStringLiteral(":/sql/") + name);
  if (!file.open(QIODevice::ReadOnly))
    throw db::DbError(QStringLiteral("missing resource %1").arg(name));
  return QString::fromUtf8(file.readAll());
}

// False when the table does not exist, so no rule or column addition ever touches a table the data
// set lacks.
bool lacks(const QString& connection, const QString& table, const QString& column) {
  return db::tableExists(connection, table) && !db::hasColumn(connection, table, column);
}

// A rebuild is tried for table only when due, tested on the connection at the moment its turn
// comes.
struct RebuildRule {
  QString table;
  std::function<bool(const QString& connection)> due;
};

// Due when the table exists and has no such column, that is, it has the layout from before the
// column.
RebuildRule without(const QString& table, const QString& column) {
  return {table, [=](const QString& c) { return lacks(c, table, column); }};
}

// Due when the column's current width is one of the listed old widths: with {6, 8} a width of 6 or
// 8 triggers the rebuild, any other width does not. The list is copied into a QList because the
// lambda outlives the initializer_list's array.
RebuildRule widthOf(const QString& table, const QString& column, std::initializer_list<int> w) {
  const QList<int> widths(w);
  return {table, [=](const QString& c) {
            const int actual = db::columnWidth(c, table, column);
            return widths.contains(actual);
          }};
}

// Rules are tested in list order, each after the earlier rebuilds. rebuild's result is not
// checked: a failed rebuild has already shown its error and the next rule still runs.
void applyRebuilds(const QString& connection, const QString& script,
                   const QList<RebuildRule>& rules) {
  for (const RebuildRule& rule : rules)
    if (rule.due(connection)) TMakeTable::rebuild(connection, rule.table, script);
}

// The journal's indexes of the script that a data set from before them lacks
// (they serve the voucher list and the voucher numbers).
void addJournalIndexes(const QString& connection, const QString& script) {
  // Without the journal table there is nothing to index.
  if (!db::tableExists(connection, QStringLiteral("denpyou1"))) return;
  // Each line that starts with the prefix is run on its own as one statement; IF NOT EXISTS makes
  // the next opening's run change nothing.
  for (const QString& line : script.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String(R"(CREATE INDEX IF NOT EXISTS "denpyou1_)")))
      db::exec(connection, line.trimmed());
  }
}

// Adds columns to a table, all or none.
void addColumns(const QString& connection, const QString& table, const QStringList& columns,
                const QString& declaredType) {
  // The commit is reached only after every column was added.
  db::Transaction tx(connection);
  for (const QString& column : columns) db::addColumn(connection, table, column, declaredType);
  tx.commit();
}

// Added as one group: the presence of PM6 stands for all five.
const QStringList kHeadPm6To10 = {QStringLiteral("PM6"), QStringLiteral("PM7"),
                                  QStringLiteral("PM8"), QStringLiteral("PM9"),
                                  QStringLiteral("PM10")};

// `head` without PM6 gets PM6 to PM10; a failure is shown with the given text
// and the opening goes on.
void addHeadPmColumns(const QString& connection, const QString& failureText) {
  // Skips a head that already has PM6 and a data set without head.
  if (!lacks(connection, QStringLiteral("head"), QStringLiteral("PM6"))) return;
  try {
    addColumns(connection, QStringLiteral("head"), kHeadPm6To10, QStringLiteral("INTEGER"));
  } catch (const db::DbError&) {
    // Only a database failure is caught and shown; any other exception still propagates.
    ui().information(failureText);
  }
}

// The consumption-tax classes, when the table is empty.
void seedSyohizei(const QString& connection) {
  // Seeds only an empty table, so existing rows are never duplicated or overwritten.
  const QString table = QStringLiteral("syohizei");
  if (db::scalar(connection, QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::quoteId(table)))
          .toInt() > 0)
    return;
  static const QStringList columns = {QStringLiteral("zeiID"),   QStringLiteral("zeimei"),
                                      QStringLiteral("zeiritu"), QStringLiteral("kubun"),
                                      QStringLiteral("P1"),      QStringLiteral("P2"),
                                      QStringLiteral("P3"),      QStringLiteral("P4")};
  db::Transaction tx(connection);
  db::BatchInsert insert(connection, table, columns);
  for (const QString& line :
       resourceText(QStringLiteral("syohizei.csv")).split(QLatin1Char('\n'))) {
    const QString row = line.trimmed();
    // Blank lines and lines starting with # in the seed file are skipped.
    if (row.isEmpty() || row.startsWith(QLatin1Char('#'))) continue;
    const QStringList fields = row.split(QLatin1Char(','));
    // Each row must split into exactly the eight columns; a malformed row throws before the
    // commit, so nothing of the seed is kept.
    if (fields.size() != columns.size())
      throw db::DbError(QStringLiteral("malformed seed row: %1").arg(row));
    QVariantList values;
    // The fields are inserted as text, in the column order above.
    for (const QString& f : fields) values << f;
    insert.add(values);
  }
  tx.commit();
}

// 建物貸借料 is the old spelling of 建物賃借料: names that contain it get every
// 貸借料 replaced; other names that merely contain 貸借料 are left alone.
void fixChartNames(const QString& connection) {
  // Both charts are fixed. Once fixed, a name no longer contains 建物貸借料, so a later run matches no
  // rows.
  const QString column = db::quoteId(u"科目名");
  for (const QString& table : {QStringLiteral("kamoku"), QStringLiteral("kamoku2")}) {
    if (!db::tableExists(connection, table)) continue;
    db::exec(connection,
             QStringLiteral("UPDATE %1 SET %2 = replace(%2, ?, ?) WHERE instr(%2, ?) > 0")
                 .arg(db::quoteId(table), column),
             {QStringLiteral("貸借料"), QStringLiteral("賃借料"), QStringLiteral("建物貸借料")});
  }
}

}  // namespace

// Each returns the text of one script resource and throws db::DbError when it is missing.
QString TMakeTable::MakeHeadM() { return resourceText(QStringLiteral("MakeHeadM.sql")); }
QString TMakeTable::MakeTableA() { return resourceText(QStringLiteral("MakeTableA.sql")); }
QString TMakeTable::MakeTableW() { return resourceText(QStringLiteral("MakeTableW.sql")); }
QString TMakeTable::MakeTableJ() { return resourceText(QStringLiteral("MakeTableJ.sql")); }

// Collects the table of each CREATE TABLE statement, in script order; every other kind of
// statement is ignored.
QStringList TMakeTable::scriptTables(const QString& script) {
  QStringList tables;
  for (const QString& statement : db::splitScript(script)) {
    const db::StatementInfo info = db::analyzeStatement(statement);
    if (info.kind == db::StatementInfo::CreateTable) tables << info.table;
  }
  return tables;
}

// Returns false after an error box when the table could not be converted. On success it returns
// true after one information box for each column whose values could not be moved.
bool TMakeTable::rebuild(const QString& connection, const QString& table, const QString& script) {
  const db::RebuildResult result = db::rebuildTable(connection, table, script);
  if (!result.ok) {
    ui().error(QStringLiteral("テーブル「%1」を新しい形式に変更できませんでした。\n%2")
                   .arg(table, result.error));
    return false;
  }
  for (const QString& column : result.refusedColumns)
    ui().information(
        QStringLiteral("テーブル「%1」の項目「%2」に移せない値がありました。").arg(table, column));
  return true;
}

// The HeadM script always runs; the rules then convert an older HeadM or Regist.
void TMakeTable::MkheadM() {
  const QString& c = db::HM;
  const QString script = MakeHeadM();
  db::runScript(c, script);
  applyRebuilds(c, script,
                {without(QStringLiteral("HeadM"), QStringLiteral("PathName3")),
                 widthOf(QStringLiteral("Regist"), QStringLiteral("S1"), {50})});
  // The login's password hashes, added to a HeadM from before them.
  QStringList hashes;
  // Collects every column of core::all that HeadM lacks, so they are added in one all-or-none
  // step.
  for (const QString& column : core::all)
    if (lacks(c, QStringLiteral("HeadM"), column)) hashes << column;
  if (!hashes.isEmpty()) addColumns(c, QStringLiteral("HeadM"), hashes, core::declaredType);
}

// The data set's script runs once when at least one of its tables is missing; a complete data set
// skips it and only gets the upgrades below.
void TMakeTable::MkTableA() {
  const QString& c = db::AAA;
  const QString script = MakeTableA();
  for (const QString& table : scriptTables(script)) {
    if (!db::tableExists(c, table)) {
      db::runScript(c, script);
      break;
    }
  }
  const QString head = QStringLiteral("head");
  applyRebuilds(
      c, script,
      {without(QStringLiteral("Mkamoku"), QStringLiteral("SNo")),
       without(QStringLiteral("kamoku"), QStringLiteral("SNo")),
       without(QStringLiteral("kamoku2"), QStringLiteral("FlgI")),
       widthOf(head, QStringLiteral("職印１"), {6, 8}),
       without(QStringLiteral("BUMON"), QStringLiteral("S5")),
       without(QStringLiteral("zaisan"), QStringLiteral("kin1")),
       widthOf(head, QStringLiteral("法人名"), {40}), without(head, QStringLiteral("image1"))});
  // The failure text is passed on unchanged as the message shown when the PM columns cannot be
  // added.
  addHeadPmColumns(c, QStringLiteral("AAA"));
  addJournalIndexes(c, script);
  seedSyohizei(c);
  // FlgM missing means FlgN and FlgP are missing too; the three are added together.
  for (const QString& table : {QStringLiteral("kamoku"), QStringLiteral("kamoku2"),
                               QStringLiteral("Mkamoku"), QStringLiteral("Mkamoku2")}) {
    if (lacks(c, table, QStringLiteral("FlgM")))
      addColumns(c, table, {QStringLiteral("FlgM"), QStringLiteral("FlgN"), QStringLiteral("FlgP")},
                 QStringLiteral("INTEGER"));
  }
  fixChartNames(c);
}

// The work folder's kamoku and kamoku2 are dropped on every call, so the script below creates them
// afresh in its layout.
void TMakeTable::MkTableW() {
  const QString& c = db::WWW;
  db::dropTable(c, QStringLiteral("kamoku"));
  db::dropTable(c, QStringLiteral("kamoku2"));
  // The work journal table is ensured before the work script runs.
  WorkJournal::ensureTable();
  const QString script = MakeTableW();
  db::runScript(c, script);
  const QString head = QStringLiteral("head");
  applyRebuilds(
      c, script,
      {without(QStringLiteral("TEKIYOU"), QStringLiteral("BMNFlg")),
       widthOf(head, QStringLiteral("職印１"), {6, 8}),
       widthOf(head, QStringLiteral("法人名"), {40}), without(head, QStringLiteral("image1")),
       without(QStringLiteral("Mkamoku"), QStringLiteral("SNo")),
       without(QStringLiteral("BUMON"), QStringLiteral("S5"))});
  addHeadPmColumns(c, QStringLiteral("WWW 2017-07-23"));
}
