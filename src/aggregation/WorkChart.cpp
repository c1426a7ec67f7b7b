/*
 * Loads the work tables kamoku, kamoku2 and hojokamoku of a connection into row structs and writes
 * chosen columns back. Each load selects a fixed column list and reads the results by position, so
 * the select list and the index reads must change together. Each save fills a RowBatch whose
 * values follow the key and then the SET list in order. It then passes the batch to
 * db::updateRows, keyed by code, by SNo, or by kamoku_CD with hojo_CD.
 */
#include "aggregation/WorkChart.h"

#include <QStringList>

#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/WWW_kamoku2.h"
#include "platform/db/Db.h"

namespace aggregation {
namespace {

// The work charts (the chart tables of a data set name these columns alike).
namespace k = core::tables::www::kamoku;
namespace k2 = core::tables::www::kamoku2;
namespace h = core::tables::www::hojokamoku;

// Indexed by KCol, so its order must follow the enum; kamokuColumn and loadKamoku both map a KCol
// to its column through this array.
const std::array<core::tables::Column, kKColCount> kKColNames = {
    k::当初予算,   k::補正額１,   k::補正額２,   k::補正額３,     k::補正額４, k::補正額５, k::予算,
    k::前年度予算, k::予算増減額, k::期首繰越,   k::前残高,       k::借方,     k::貸方,     k::残高,
    k::残高合計,   k::差異,       k::次年度予算, k::予算増減額２, k::前年実績, k::差異２};

// A NULL flag stays nullopt, kept apart from 0; the row's accessors count it as 0.
std::optional<int> flag(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toInt();
}

// A NULL ratio stays nullopt in the same way.
std::optional<double> ratio(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toDouble();
}

QString quotedList(const QStringList& names) {
  QStringList q;
  for (const QString& n : names) q << db::quoteId(n);
  return q.join(QStringLiteral(", "));
}

}  // namespace

QString kamokuColumn(KCol column) { return kKColNames[size_t(column)].name(); }

std::vector<KamokuRow> loadKamoku(const QString& connection) {
  QStringList cols = core::tables::names(
      std::array{k::code, k::科目名, k::FlgA, k::FlgB, k::FlgC, k::FlgE, k::FlgG, k::FlgH});
  for (int c = 0; c < kKColCount; ++c) cols << kamokuColumn(KCol(c));
  cols << k::比.name() << k::実績比.name();
  db::Query q(connection);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(quotedList(cols), k::kTable.sql(), k::code.sql()));
  std::vector<KamokuRow> rows;
  while (q.next()) {
    KamokuRow r;
    r.code = q.value(0).toString();
    r.name = q.value(1).toString();
    r.flgA = flag(q.value(2));
    r.flgB = flag(q.value(3));
    r.flgC = flag(q.value(4));
    r.flgE = flag(q.value(5));
    r.flgG = flag(q.value(6));
    r.flgH = flag(q.value(7));
    // The 20 money columns follow the eight fixed ones, so KCol c is read at position 8 + c; for
    // example, 前年実績 (18) is at 26, and the two ratios are at 28 and 29.
    for (int c = 0; c < kKColCount; ++c) r.m[size_t(c)] = db::rawMoneyFromSql(q.value(8 + c));
    r.hi = ratio(q.value(8 + kKColCount));
    r.jissekiHi = ratio(q.value(9 + kKColCount));
    rows.push_back(std::move(r));
  }
  return rows;
}

int saveKamoku(const QString& connection, const std::vector<KamokuRow>& rows,
               const KamokuColumns& columns) {
  QStringList sets;
  if (columns.name) sets << k::科目名.name();
  for (KCol c : columns.money) sets << kamokuColumn(c);
  if (columns.ratios) sets << k::比.name() << k::実績比.name();
  // With no column chosen, returns 0 without touching the database.
  if (sets.isEmpty()) return 0;
  db::RowBatch batch;
  for (const KamokuRow& r : rows) {
    if (!r.dirty) continue;
    // Each batch row starts with the code key, then follows the order of sets: the name, the
    // chosen money columns, then both ratios.
    batch.row().add(QStringView(r.code));
    if (columns.name) batch.addValue(db::textToSql(r.name, 40));
    for (KCol c : columns.money) batch.add(r.m[size_t(c)]);
    if (columns.ratios) batch.add(r.hi).add(r.jissekiHi);
  }
  db::updateRows(connection, k::kTable.name(), {k::code.name()}, sets, batch);
  // The count of dirty rows batched; updateRows has already been called even when this is 0.
  return batch.rows();
}

std::vector<Kamoku2Row> loadKamoku2(const QString& connection) {
  db::Query q(connection);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(core::tables::sqlList(std::array{
                             k2::SNo, k2::FlgA, k2::FlgB, k2::FlgC, k2::予算, k2::前残高, k2::借方,
                             k2::貸方, k2::残高, k2::残高合計, k2::差異, k2::比}),
                         k2::kTable.sql(), k2::SNo.sql()));
  std::vector<Kamoku2Row> rows;
  while (q.next()) {
    Kamoku2Row r;
    // SNo is read as a 64-bit integer, the key that saveKamoku2Balances matches on.
    r.sno = q.value(0).toLongLong();
    r.flgA = flag(q.value(1));
    r.flgB = flag(q.value(2));
    r.flgC = flag(q.value(3));
    r.yosan = db::rawMoneyFromSql(q.value(4));
    r.zenZan = db::rawMoneyFromSql(q.value(5));
    r.kari = db::rawMoneyFromSql(q.value(6));
    r.kashi = db::rawMoneyFromSql(q.value(7));
    r.zan = db::rawMoneyFromSql(q.value(8));
    r.zanGoukei = db::rawMoneyFromSql(q.value(9));
    r.sai = db::rawMoneyFromSql(q.value(10));
    r.hi = ratio(q.value(11));
    rows.push_back(r);
  }
  return rows;
}

void saveKamoku2Balances(const QString& connection, const std::vector<Kamoku2Row>& rows) {
  db::RowBatch batch;
  for (const Kamoku2Row& r : rows)
    batch.row().add(r.sno).add(r.zan).add(r.zanGoukei).add(r.sai).add(r.hi);
  db::updateRows(connection, k2::kTable.name(), {k2::SNo.name()},
                 core::tables::names(std::array{k2::残高, k2::残高合計, k2::差異, k2::比}), batch);
}

std::vector<HojoRow> loadHojo(const QString& connection) {
  db::Query q(connection);
  // Sorted by kamoku_CD then hojo_CD, the two columns saveHojo uses as its key.
  q.execOrThrow(
      QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, %4")
          .arg(core::tables::sqlList(std::array{h::kamoku_CD, h::hojo_CD, h::期首繰越, h::前残高,
                                                h::借方, h::貸方, h::残高, h::残高合計, h::差異}),
               h::kTable.sql(), h::kamoku_CD.sql(), h::hojo_CD.sql()));
  std::vector<HojoRow> rows;
  while (q.next()) {
    HojoRow r;
    r.kamokuCode = q.value(0).toString();
    r.hojoCode = q.value(1).toString();
    r.kishu = db::rawMoneyFromSql(q.value(2));
    r.zenZan = db::rawMoneyFromSql(q.value(3));
    r.kari = db::rawMoneyFromSql(q.value(4));
    r.kashi = db::rawMoneyFromSql(q.value(5));
    r.zan = db::rawMoneyFromSql(q.value(6));
    r.zanGoukei = db::rawMoneyFromSql(q.value(7));
    r.sai = db::rawMoneyFromSql(q.value(8));
    rows.push_back(std::move(r));
  }
  return rows;
}

int saveHojo(const QString& connection, const std::vector<HojoRow>& rows) {
  db::RowBatch batch;
  for (const HojoRow& r : rows) {
    if (!r.dirty) continue;
    // Dirty rows only; kishu (期首繰越) is loaded but not written back here.
    batch.row()
        .add(QStringView(r.kamokuCode))
        .add(QStringView(r.hojoCode))
        .add(r.zenZan)
        .add(r.kari)
        .add(r.kashi)
        .add(r.zan)
        .add(r.zanGoukei)
        .add(r.sai);
  }
  db::updateRows(
      connection, h::kTable.name(), {h::kamoku_CD.name(), h::hojo_CD.name()},
      core::tables::names(std::array{h::前残高, h::借方, h::貸方, h::残高, h::残高合計, h::差異}),
      batch);
  return batch.rows();
}

}  // namespace aggregation
