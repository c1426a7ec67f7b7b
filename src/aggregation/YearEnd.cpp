// TCalc1: the year-end carry of the work accounts (CalcB1) and the purge and
// renumbering of the new year's journal (CalcB2).

#include <QDir>
#include <QStringList>
#include <array>
#include <span>

#include "aggregation/AccountTotals.h"
#include "core/journal/VoucherSeries.h"
#include "core/services/Ui.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/WWW_kamoku2.h"
#include "platform/db/Db.h"

namespace {

namespace t = core::tables;
namespace den = core::tables::aaa::denpyou1;
namespace wk = core::tables::www::kamoku;
namespace wk2 = core::tables::www::kamoku2;
namespace wh = core::tables::www::hojokamoku;

QString nulls(std::span<const t::Column> columns) {
  QStringList out;
  for (const t::Column& c : columns) out << c.sql() + QStringLiteral(" = NULL");
  return out.join(QStringLiteral(", "));
}

// The period's columns, alike in the accounts and the sub-accounts.
const std::array<t::Column, 6> kPeriod = {wk::前残高, wk::借方,     wk::貸方,
                                          wk::残高,   wk::残高合計, wk::差異};
const std::array<t::Column, 6> kSubPeriod = {wh::前残高, wh::借方,     wh::貸方,
                                             wh::残高,   wh::残高合計, wh::差異};
const std::array<t::Column, 9> kRevisions = {wk::注記２,     wk::補正額１,   wk::補正額２,
                                             wk::補正額３,   wk::補正額４,   wk::補正額５,
                                             wk::次年度予算, wk::予算増減額, wk::予算増減額２};
const std::array<t::Column, 9> kRevisions2 = {wk2::注記２,     wk2::補正額１,   wk2::補正額２,
                                              wk2::補正額３,   wk2::補正額４,   wk2::補正額５,
                                              wk2::次年度予算, wk2::予算増減額, wk2::予算増減額２};
const std::array<t::Column, 6> kPeriod2 = {wk2::前残高, wk2::借方,     wk2::貸方,
                                           wk2::残高,   wk2::残高合計, wk2::差異};

// The budget roll of an income row: last year's budget kept, next year's
// budget in force, the notes for next year become this year's.
QString budgetRoll(const t::Column& lastYear, const t::Column& initial, const t::Column& budget,
                   const t::Column& nextYear, const t::Column& note, const t::Column& nextNote) {
  return QStringLiteral("%1 = COALESCE(%2, 0), %3 = %4, %2 = %4, %5 = %6")
      .arg(lastYear.sql(), budget.sql(), initial.sql(), nextYear.sql(), note.sql(), nextNote.sql());
}

QString samePath(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

}  // namespace

void TCalc1::CalcB1() {
  db::Transaction tx(db::WWW);
  // Balance sheet: the closing balance opens the new year.
  db::exec(db::WWW, QStringLiteral("UPDATE %1 SET %2 = %3, %4, %5 = NULL WHERE %6 IN (SELECT %7 "
                                   "FROM %8 WHERE %9 = 1)")
                        .arg(wh::kTable.sql(), wh::期首繰越.sql(), wh::残高合計.sql(),
                             nulls(kSubPeriod), wh::比.sql(), wh::kamoku_CD.sql(), wk::code.sql(),
                             wk::kTable.sql(), wk::FlgB.sql()));
  db::exec(db::WWW, QStringLiteral("UPDATE %1 SET %2 = %3, %4, %5 = NULL WHERE %6 = 1")
                        .arg(wk::kTable.sql(), wk::期首繰越.sql(), wk::残高合計.sql(),
                             nulls(kPeriod), wk::前年実績.sql(), wk::FlgB.sql()));
  // Income and expenditure and the rows after it.
  db::exec(db::WWW, QStringLiteral(
                        "UPDATE %1 SET %2 = NULL, %3 = NULL, %4, %5 = NULL WHERE %6 IN (SELECT %7 "
                        "FROM %8 WHERE %9 > 1)")
                        .arg(wh::kTable.sql(), wh::予算.sql(), wh::期首繰越.sql(),
                             nulls(kSubPeriod), wh::比.sql(), wh::kamoku_CD.sql(), wk::code.sql(),
                             wk::kTable.sql(), wk::FlgB.sql()));
  db::exec(db::WWW, QStringLiteral("UPDATE %1 SET %2, %3 = %4, %5, %6 WHERE %7 > 1")
                        .arg(wk::kTable.sql(),
                             budgetRoll(wk::前年度予算, wk::当初予算, wk::予算, wk::次年度予算,
                                        wk::注記, wk::注記２),
                             wk::前年実績.sql(), wk::残高合計.sql(), nulls(kRevisions),
                             nulls(kPeriod), wk::FlgB.sql()));
  db::exec(db::WWW, QStringLiteral("UPDATE %1 SET %2, %3, %4, %5 = NULL WHERE %6 > 1")
                        .arg(wk2::kTable.sql(),
                             budgetRoll(wk2::前年度予算, wk2::当初予算, wk2::予算, wk2::次年度予算,
                                        wk2::注記, wk2::注記２),
                             nulls(kRevisions2), nulls(kPeriod2), wk2::比.sql(), wk2::FlgB.sql()));
  tx.commit();
}

bool TCalc1::CalcB2(const QDate& Edate, const QString& dataFolder, int renbanMode,
                    int departmentCount) {
  if (!db::isOpen(db::AAA) || samePath(db::folderOf(db::AAA)) != samePath(dataFolder)) {
    core::ui().error(
        QStringLiteral("新年度のデータフォルダーが開かれていないため、前年度の仕訳を"
                       "削除できません。"));
    return false;
  }
  const QString journal = den::kTable.name();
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
    if (c.compare(den::SNo.name(), Qt::CaseInsensitive) != 0 &&
        c.compare(den::Sub_No.name(), Qt::CaseInsensitive) != 0)
      rest << db::quoteId(c);

  // The lines that stay: those a DELETE of the lines dated up to Edate would
  // leave (a line without a date stays), found through the date index. They
  // alone are copied, and the journal with the others goes whole, so nothing
  // is deleted line by line.
  const QString stays = QStringLiteral("%1 > ? OR %1 IS NULL").arg(den::hizuke.sql());
  const QVariantList boundary{db::dateToSql(Edate)};
  db::Transaction tx(db::AAA);
  const qint64 remaining =
      db::scalar(db::AAA,
                 QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(den::kTable.sql(), stays),
                 boundary)
          .toLongLong();

  db::dropTable(db::AAA, copy);
  QString createCopy = create;
  const qsizetype open = createCopy.indexOf(QLatin1Char('('));
  createCopy =
      QStringLiteral("CREATE TABLE ") + db::quoteId(copy) + QLatin1Char(' ') + createCopy.mid(open);
  db::exec(db::AAA, createCopy);

  // Numbered as the voucher tools' renumbering numbers: by date, one series
  // or each department's own, and the lines of no department (or one outside
  // the data set's) above them.
  core::voucherseries::renumberInto(db::quoteId(copy), den::kTable.sql(),
                                    rest.join(QStringLiteral(", ")), stays, boundary, renbanMode,
                                    departmentCount);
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
