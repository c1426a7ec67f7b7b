/*
 * Opens the chosen data set at start-up in fixed stages: bind AAA to the data folder, upgrade an
 * old data set, make AAA's tables, initialise head, bind the work folder and make its tables, then
 * load the departments, run the pending conversions and read the lock. Each stage runs through
 * step, so a failure shows that stage's message and ends the program. The stages share the session
 * state s_: bindDataFolder sets WorkDir, which the upgrade and the work tables use. MkTableA runs
 * before any stage that queries AAA's tables.
 */
#include "core/DataSetOpen.h"

#include <QDir>

#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/DataLockStore.h"
#include "core/DataSetConversions.h"
#include "core/FiscalYear.h"
#include "core/SilentAbort.h"
#include "core/U_DBIsamVup.h"
#include "core/U_MakeTable.h"
#include "core/Ui.h"
#include "platform/db/Db.h"

namespace {

const QString& AAA = db::AAA;

// Runs one step of the opening; any error in it ends the program with the
// step's message.
template <typename F>
void step(const QString& failureText, F&& body) {
  try {
    body();
  } catch (const SilentAbort&) {
    throw;
  } catch (const std::exception&) {
    ui().error(failureText);
    endProgram();
  }
}

// BumonF1Tbl holds the F1 values at 0..100 and the F2 values at 101..201, so at most 101
// departments fit.
constexpr int kMaxDepartments = 101;

}  // namespace

QString DataSetOpener::unexpectedErrorText() {
  return QStringLiteral(
      "予期しないエラーが発生しましたので、終了します。\nもう一度起動してください。");
}

QString DataSetOpener::makeTablesErrorText(const QString& database) {
  return QStringLiteral("予期しないエラーが発生しましたので、終了します。(Make %1)").arg(database);
}

QString DataSetOpener::oldVersionText() {
  return QStringLiteral(
      "データのバージョンが異なるので、このソフトでは実行できませんので、終了します。");
}

void DataSetOpener::fail(const QString& message) {
  ui().error(message);
  endProgram();
}

// The data set cannot be used: the next start asks for a data folder again.
void DataSetOpener::refuseOldVersion() {
  // A failure to clear the stored name is ignored, so the version message is still shown.
  try {
    datafolder::setPathName1(QString());
  } catch (const db::DbError&) {
  }
  fail(oldVersionText());
}

OpenedDataSet DataSetOpener::open() {
  const QString unexpected = unexpectedErrorText();
  step(unexpected, [&] { bindDataFolder(); });
  // upgradeOldDataSet runs its own steps, because the user's answer falls between them.
  upgradeOldDataSet();
  step(makeTablesErrorText(QStringLiteral("AAA")), [&] { TMakeTable().MkTableA(); });
  step(unexpected, [&] { initialiseHead(); });
  step(makeTablesErrorText(QStringLiteral("WWW")), [&] { makeWorkTables(); });

  OpenedDataSet result;
  step(unexpected, [&] {
    loadDepartments();
    s_.CurBumonCode = -1;
    constInitil();
    result.caption = QStringLiteral("データパス名【") + s_.DataPathName + QStringLiteral("】");
    // The ratio conversion and the lock read share one step with the departments, so any failure
    // among them gives the unexpected-error message.
    conversions::anbunrituhenkou(AAA);
    readLock(result);
  });
  return result;
}

// 'AAA' on the data folder (created when missing), with the schema of the file
// not trusted: the folder may come from anywhere.
void DataSetOpener::bindDataFolder() {
  // The work folder is WKData under the program folder, not under the data folder.
  s_.WorkDir = db::folderPath(QDir(s_.HomeDir).filePath(QStringLiteral("WKData")));
  const QString folder = datafolder::resolve(s_.HomeDir, s_.DataPathName);
  // A folder of the older engine is refused before binding, since binding creates the AAA file
  // when it is missing.
  if (datafolder::isOriginalEngineFolder(folder)) refuseOldVersion();
  QString error;
  if (!db::bindFolder(AAA, folder, &error)) throw db::DbError(error);
  db::exec(AAA, QStringLiteral("PRAGMA trusted_schema=OFF"));
  s_.SeiriMode = 0;
  s_.MikessaiMode = 0;
}

void DataSetOpener::upgradeOldDataSet() {
  bool old = false;
  // Only the check runs in a step. Answering No to the question refuses the data set and clears
  // the stored folder name.
  step(unexpectedErrorText(), [&] { old = TDBIsamVup::isOldDataSet(); });
  if (!old) return;
  if (!confirmed(
          ui().askYesNo(QStringLiteral("新しいバージョンへデータ変更してもよいでしょうか。"))))
    refuseOldVersion();
  step(unexpectedErrorText(), [&] { TDBIsamVup().DBIsamVUP2(s_.WorkDir); });
}

// A new data set (empty 会計期首) gets its fiscal year, per-department voucher
// numbers and Western dates.
void DataSetOpener::initialiseHead() {
  const QString kisyu = db::quoteId(u"会計期首");
  db::Query head(AAA);
  head.execOrThrow(
      QStringLiteral("SELECT rowid, %1 FROM \"head\" ORDER BY rowid LIMIT 1").arg(kisyu));
  const bool hasRow = head.next();
  const QVariant rowid = hasRow ? head.value(0) : QVariant();
  // No head row, or a null 会計期首 in the first row, means a new data set; the rowid keeps the update
  // on that same row.
  const bool isNew = !hasRow || head.value(1).isNull();
  head.finish();
  if (isNew) {
    // 会計期首 and 自期日 both take the start of today's default fiscal year, 至期日 takes its end, and PM1
    // and PM2 start at 1.
    const FiscalYear fy = defaultFiscalYear(Clock::today());
    const QVariantList values{db::dateToSql(fy.start), db::dateToSql(fy.start),
                              db::dateToSql(fy.end)};
    if (hasRow)
      db::exec(
          AAA,
          QStringLiteral("UPDATE \"head\" SET %1 = ?, %2 = ?, %3 = ?, \"PM1\" = 1, \"PM2\" = 1 "
                         "WHERE rowid = ?")
              .arg(kisyu, db::quoteId(u"自期日"), db::quoteId(u"至期日")),
          values + QVariantList{rowid});
    else
      db::exec(AAA,
               QStringLiteral("INSERT INTO \"head\" (%1, %2, %3, \"PM1\", \"PM2\") "
                              "VALUES (?, ?, ?, 1, 1)")
                   .arg(kisyu, db::quoteId(u"自期日"), db::quoteId(u"至期日")),
               values);
  }
  // The row is read again after any write, so the session values come from what is stored.
  head.execOrThrow(
      QStringLiteral("SELECT \"PM1\", \"PM2\", %1 FROM \"head\" ORDER BY rowid LIMIT 1")
          .arg(kisyu));
  if (!head.next()) throw db::DbError(QStringLiteral("head has no row"));
  s_.RenbanMode = head.value(0).toInt();
  s_.SeirekiMode = head.value(1).toInt();
  s_.CodeLen = 5;
  s_.KaikeiKisyu = db::dateFromSql(head.value(2));
}

void DataSetOpener::makeWorkTables() {
  QString error;
  if (!db::bindFolder(db::WWW, s_.WorkDir, &error)) throw db::DbError(error);
  TMakeTable().MkTableW();
}

// The departments' input flags and passwords; every input department is chosen
// for summation.
void DataSetOpener::loadDepartments() {
  // The table is cleared first, so the slots past BumonCount hold 0.
  s_.BumonF1Tbl.fill(0);
  db::Query rows(AAA);
  rows.execOrThrow(QStringLiteral("SELECT \"F1\", \"F2\" FROM \"BUMON\" ORDER BY \"code\""));
  int i = 0;
  while (rows.next()) {
    if (i >= kMaxDepartments)
      throw db::DbError(QStringLiteral("more than %1 departments").arg(kMaxDepartments));
    s_.BumonF1Tbl[i] = rows.value(0).toInt();
    s_.BumonF1Tbl[kMaxDepartments + i] = rows.value(1).toInt();
    ++i;
  }
  rows.finish();
  s_.BumonCount = i;
  // Every input department (F1 = 1) is chosen; the F11 of the other rows is left as stored.
  db::exec(AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F11\" = 1 WHERE \"F1\" = 1"));
}

// The part of the per-data-set constants that changes stored data: with the
// simplified method, a data set not yet converted gets the 2019 shift.
void DataSetOpener::constInitil() {
  db::Query head(AAA);
  head.execOrThrow(QStringLiteral("SELECT \"PM3\", \"PM9\" FROM \"head\" ORDER BY rowid LIMIT 1"));
  // The conversion is due only when a head row exists whose PM3 is 1 and whose PM9 is still 0.
  const bool due = head.next() && head.value(0).toInt() == 1 && head.value(1).toInt() == 0;
  head.finish();
  if (due) conversions::conv_kanizei(AAA);
}

void DataSetOpener::readLock(OpenedDataSet& result) {
  const DataLockStore::State lock = DataLockStore(AAA).read();
  // DataLock is 1 when the data set is locked and -1 otherwise; the text gives the date as
  // yyyy/MM/dd, for example 2024/03/31.
  s_.DataLock = lock.locked ? 1 : -1;
  result.locked = lock.locked;
  if (lock.locked)
    result.lockText = QStringLiteral("このデータはロックされています。\nロック期日：") +
                      lock.date.toString(QStringLiteral("yyyy/MM/dd"));
}
