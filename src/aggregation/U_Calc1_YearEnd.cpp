// TCalc1: the year-end carry of the work accounts (CalcB1) and the purge and
// renumbering of the new year's journal (CalcB2).

#include <QDir>
#include <QStringList>

#include "aggregation/U_Calc1.h"
#include "core/TDM.h"
#include "core/Ui.h"
#include "platform/db/Db.h"

namespace {

QString nulls(const QStringList& columns) {
  QStringList out;
  for (const QString& c : columns) out << db::quoteId(c) + QStringLiteral(" = NULL");
  return out.join(QStringLiteral(", "));
}

const QStringList kPeriod = {QStringLiteral("前残高"),   QStringLiteral("借方"),
                             QStringLiteral("貸方"),     QStringLiteral("残高"),
                             QStringLiteral("残高合計"), QStringLiteral("差異")};
const QStringList kRevisions = {
    QStringLiteral("注記２"),     QStringLiteral("補正額１"),   QStringLiteral("補正額２"),
    QStringLiteral("補正額３"),   QStringLiteral("補正額４"),   QStringLiteral("補正額５"),
    QStringLiteral("次年度予算"), QStringLiteral("予算増減額"), QStringLiteral("予算増減額２")};

// The budget roll of an income row: last year's budget kept, next year's
// budget in force, the notes for next year become this year's.
const QString kBudgetRoll = QStringLiteral(
    "\"前年度予算\" = COALESCE(\"予算\", 0), \"当初予算\" = \"次年度予算\", "
    "\"予算\" = \"次年度予算\", \"注記\" = \"注記２\"");

QString samePath(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

}  // namespace

void TCalc1::CalcB1() {
  db::Transaction tx(db::WWW);
  // Balance sheet: the closing balance opens the new year.
  db::exec(db::WWW, QStringLiteral("UPDATE \"hojokamoku\" SET \"期首繰越\" = \"残高合計\", %1, "
                                   "\"比\" = NULL WHERE \"kamoku_CD\" IN (SELECT \"code\" FROM "
                                   "\"kamoku\" WHERE \"FlgB\" = 1)")
                        .arg(nulls(kPeriod)));
  db::exec(db::WWW, QStringLiteral("UPDATE \"kamoku\" SET \"期首繰越\" = \"残高合計\", %1, "
                                   "\"前年実績\" = NULL WHERE \"FlgB\" = 1")
                        .arg(nulls(kPeriod)));
  // Income and expenditure and the rows after it.
  db::exec(db::WWW,
           QStringLiteral("UPDATE \"hojokamoku\" SET \"予算\" = NULL, \"期首繰越\" = NULL, %1, "
                          "\"比\" = NULL WHERE \"kamoku_CD\" IN (SELECT \"code\" FROM \"kamoku\" "
                          "WHERE \"FlgB\" > 1)")
               .arg(nulls(kPeriod)));
  db::exec(db::WWW, QStringLiteral("UPDATE \"kamoku\" SET %1, \"前年実績\" = \"残高合計\", %2, %3 "
                                   "WHERE \"FlgB\" > 1")
                        .arg(kBudgetRoll, nulls(kRevisions), nulls(kPeriod)));
  db::exec(db::WWW, QStringLiteral("UPDATE \"kamoku2\" SET %1, %2, %3, \"比\" = NULL "
                                   "WHERE \"FlgB\" > 1")
                        .arg(kBudgetRoll, nulls(kRevisions), nulls(kPeriod)));
  tx.commit();
}

bool TCalc1::CalcB2(const QDate& Edate, const QString& dataFolder) {
  if (!db::isOpen(db::AAA) || samePath(db::folderOf(db::AAA)) != samePath(dataFolder)) {
    core::ui().error(
        QStringLiteral("新年度のデータフォルダーが開かれていないため、前年度の仕訳を"
                       "削除できません。"));
    return false;
  }
  const QString journal = QStringLiteral("denpyou1");
  const QString copy = QStringLiteral("W$$$");
  // The journal's own layout and indexes, for the copy that takes its place.
  const QString create =
      db::scalar(db::AAA,
                 QStringLiteral("SELECT \"sql\" FROM \"sqlite_master\" WHERE \"type\" = 'table' "
                                "AND \"name\" = ? COLLATE NOCASE"),
                 {journal})
          .toString();
  const QList<db::IndexInfo> indexes = db::indexes(db::AAA, journal);
  const QString format = db::tableFormatVersion(db::AAA, journal);
  const QStringList columns = db::tableLayout(db::AAA, journal).names();
  QStringList rest;
  for (const QString& c : columns)
    if (c.compare(QLatin1String("SNo"), Qt::CaseInsensitive) != 0 &&
        c.compare(QLatin1String("Sub_No"), Qt::CaseInsensitive) != 0)
      rest << db::quoteId(c);

  // The lines that stay: those a DELETE of the lines dated up to Edate would
  // leave (a line without a date stays), found through the date index. They
  // alone are copied, and the journal with the others goes whole, so nothing
  // is deleted line by line.
  const QString stays = QStringLiteral(" WHERE \"hizuke\" > ? OR \"hizuke\" IS NULL");
  const QVariantList boundary{db::dateToSql(Edate)};
  db::Transaction tx(db::AAA);
  const qint64 remaining =
      db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM \"denpyou1\"") + stays, boundary)
          .toLongLong();

  db::dropTable(db::AAA, copy);
  QString createCopy = create;
  const qsizetype open = createCopy.indexOf(QLatin1Char('('));
  createCopy =
      QStringLiteral("CREATE TABLE ") + db::quoteId(copy) + QLatin1Char(' ') + createCopy.mid(open);
  db::exec(db::AAA, createCopy);

  // A new voucher where the date or the number changes, in the order of date,
  // number and line; per department, each department's own series from 1
  // (department 0 from 990001).
  const bool perDepartment = DM().RenbanMode == 1;
  const QString partition = perDepartment ? QStringLiteral("PARTITION BY \"FlgT\" ") : QString();
  const QString voucher =
      QStringLiteral("DENSE_RANK() OVER (%1ORDER BY \"hizuke\", \"SNo\")").arg(partition);
  const QString number = perDepartment
                             ? QStringLiteral(
                                   "CASE WHEN \"FlgT\" = 0 THEN 990000 + %1 ELSE \"FlgT\" * "
                                   "10000 + %1 END")
                                   .arg(voucher)
                             : voucher;
  const QString line = QStringLiteral(
                           "ROW_NUMBER() OVER (PARTITION BY %1\"hizuke\", \"SNo\" ORDER BY "
                           "\"Sub_No\")")
                           .arg(perDepartment ? QStringLiteral("\"FlgT\", ") : QString());
  db::exec(db::AAA,
           QStringLiteral("INSERT INTO %1 (\"SNo\", \"Sub_No\", %2) SELECT %3, %4, %2 "
                          "FROM \"denpyou1\"")
                   .arg(db::quoteId(copy), rest.join(QStringLiteral(", ")), number, line) +
               stays,
           boundary);
  const qint64 copied =
      db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM ") + db::quoteId(copy)).toLongLong();
  if (copied != remaining) {
    tx.rollback();
    core::ui().error(QStringLiteral("仕訳の番号付けで件数が合わないため、中止しました。"));
    return false;
  }
  db::dropTable(db::AAA, journal);
  db::renameTable(db::AAA, copy, journal);
  for (const db::IndexInfo& index : indexes) db::exec(db::AAA, index.sql);
  if (!format.isEmpty()) db::setTableFormat(db::AAA, journal, format);
  tx.commit();
  return true;
}
