/*
 * Rewrites voucher numbers of the whole journal: renumber builds a renumbered copy in WTBL7 and
 * swaps it in for denpyou1 within one AAA transaction, and deleteRange removes lines by number.
 * Both first pass toolMayRun for every department and return false without writing when it
 * refuses.
 */
#include "vouchers/JournalRenumberer.h"

#include <QStringList>
#include <span>

#include "core/journal/VoucherSeries.h"
#include "core/session/OpenDataSet.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_head.h"
#include "core/tables/Work_WTBL7_renumber.h"
#include "platform/db/Db.h"
#include "vouchers/ToolGate.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace head = core::tables::aaa::head;
namespace w7 = core::tables::work::WTBL7_renumber;

// The journal's columns after the number and the line number, copied as they are.
const QString kColumns = core::tables::sqlList(std::span(den::kColumns).subspan(2));
// The first two columns must be the number and line number, so kColumns leaves exactly those to
// the renumbering.
static_assert(den::kColumns[0].plain == u"SNo" && den::kColumns[1].plain == u"Sub_No");

}  // namespace

bool JournalRenumberer::renumber(const core::OpenDataSet& ds, int renbanMode, int bumonCount) {
  if (!toolMayRun(ds, ToolReach::AllDepartments)) return false;
  {
    // A throw anywhere below leaves this block before commit.
    db::Transaction tx(db::AAA);
    // Made without a format row: it becomes the journal, whose row stays.
    db::exec(db::AAA, QStringLiteral("DROP TABLE IF EXISTS %1").arg(w7::kTable.sql()));
    db::exec(db::AAA, w7::kCreate.sql());

    core::voucherseries::renumberInto(w7::kTable.sql(), den::kTable.sql(), kColumns,
                                      QStringLiteral("1"), {}, renbanMode, bumonCount);

    // A count mismatch throws before the drop, leaving the old journal untouched.
    const qint64 before =
        db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM %1").arg(den::kTable.sql()))
            .toLongLong();
    const qint64 after =
        db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM %1").arg(w7::kTable.sql()))
            .toLongLong();
    if (before != after)
      throw db::DbError(QStringLiteral("伝票番号の付替えで仕訳の行数が一致しません（%1 → %2）。")
                            .arg(before)
                            .arg(after));

    // The journal's own indexes, to be made again under their names.
    QStringList indexes;
    db::Query q(db::AAA);
    // Read before the drop, since dropping denpyou1 removes its indexes; SQLite's automatic
    // indexes have NULL sql and no statement to re-run.
    q.prepareOrThrow(QStringLiteral(
        R"(SELECT "sql" FROM sqlite_master WHERE type = 'index' AND tbl_name = 'denpyou1'
           AND "sql" IS NOT NULL)"));
    q.execOrThrow();
    while (q.next()) indexes << q.value(0).toString();
    q.finish();

    db::exec(db::AAA, QStringLiteral("DROP TABLE %1").arg(den::kTable.sql()));
    afterDrop();
    db::exec(
        db::AAA,
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(w7::kTable.sql(), den::kTable.sql()));
    // Run after the rename, so the indexes land on the new denpyou1 under their old names.
    for (const QString& sql : indexes) db::exec(db::AAA, sql);
    // Stored in the same transaction, so head and journal change together.
    core::writeDataHead({{head::PM1.name(), renbanMode}});
    tx.commit();
  }
  return true;
}

bool JournalRenumberer::deleteRange(const core::OpenDataSet& ds, int from, int to) {
  if (!toolMayRun(ds, ToolReach::AllDepartments)) return false;
  db::Transaction tx(db::AAA);
  // Inclusive at both ends; from greater than to deletes nothing.
  db::exec(db::AAA,
           QStringLiteral("DELETE FROM %1 WHERE %2 >= ? AND %2 <= ?")
               .arg(den::kTable.sql(), den::SNo.sql()),
           {from, to});
  tx.commit();
  return true;
}

}  // namespace vouchers
