/*
 * Keeps the WKTBL0, WKTBL1 and tekiyou lists on 'WWW' ranked by one pattern. A Group names a
 * table, its rank column and the WHERE that picks one list. rerank reads that list in rank order
 * as column maps, lets a lambda reorder it, then deletes the group and writes every row back
 * ranked 1 … n. The use, remove, choose and insertBlank methods differ only in their lambda. Reads
 * go through accountRows and descriptionRows, and setText alone updates a row in place without
 * renumbering.
 */
#include "core/journal/RecentLists.h"

#include <QSqlRecord>
#include <QVariantMap>
#include <functional>

#include "core/tables/WWW_TEKIYOU.h"
#include "core/tables/WWW_WKTBL0.h"
#include "core/tables/WWW_WKTBL1.h"
#include "core/tables/WWW_kamoku.h"
#include "platform/db/Db.h"

namespace core {

namespace {

namespace w0 = core::tables::www::WKTBL0;
namespace w1 = core::tables::www::WKTBL1;
namespace tek = core::tables::www::TEKIYOU;
namespace kamoku = core::tables::www::kamoku;

// A code as a key value: empty codes are stored as NULL.
QVariant key(const QString& code) { return code.isEmpty() ? QVariant() : QVariant(code); }

// One group of ranked rows (the whole WKTBL0, one debit account's WKTBL1 rows,
// one pair's tekiyou rows).
struct Group {
  core::tables::Table table;
  core::tables::Column rank;  // the rank column
  QString where;              // selects the group ("1 = 1" for a whole table); NULL-safe with IS
  QVariantList binds;
};

// Each row comes back as a map of every column it has, so rerank writes columns it never names
// back unchanged.
QList<QVariantMap> readGroup(const Group& g) {
  db::Query q(db::WWW);
  q.prepareOrThrow(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                       .arg(g.table.sql(), g.where, g.rank.sql()));
  q.bindAll(g.binds).execOrThrow();
  QList<QVariantMap> rows;
  while (q.next()) {
    const QSqlRecord r = q.record();
    QVariantMap row;
    for (int i = 0; i < r.count(); ++i) row.insert(r.fieldName(i), r.value(i));
    rows << row;
  }
  return rows;
}

// Reads the group in rank order, lets `reorder` change the list, and writes
// it back ranked 1 … n, all in one transaction on 'WWW'.
void rerank(const Group& g, const std::function<void(QList<QVariantMap>&)>& reorder) {
  // The read, the delete and the rewrite all share this transaction, which is committed only after
  // the last insert.
  db::Transaction tx(db::WWW);
  QList<QVariantMap> rows = readGroup(g);
  reorder(rows);
  // The whole group is deleted and inserted again rather than updated, so every row takes its new
  // rank whatever its old one was.
  db::exec(db::WWW, QStringLiteral("DELETE FROM %1 WHERE %2").arg(g.table.sql(), g.where), g.binds);
  db::RecordWriter writer(db::WWW, g.table.name());
  int rank = 0;
  for (QVariantMap& row : rows) {
    // Ranks restart at 1 in list order; this is what closes the gap a removed row leaves.
    row.insert(g.rank.name(), ++rank);
    writer.insert(row);
  }
  tx.commit();
}

// "1 = 1" makes the whole WKTBL0 table one list.
Group debitGroup() { return {w0::kTable, w0::renNo, QStringLiteral("1 = 1"), {}}; }
Group creditGroup(const QString& debit) {
  // IS ? rather than = ? lets a NULL key (an empty code, see key) match its own rows.
  return {w1::kTable, w1::renNo, w1::code1.sql() + QStringLiteral(" IS ?"), {key(debit)}};
}
Group pairGroup(const QString& code1, const QString& code2) {
  return {tek::kTable,
          tek::RenNo,
          QStringLiteral("%1 IS ? AND %2 IS ?").arg(tek::code1.sql(), tek::code2.sql()),
          {key(code1), key(code2)}};
}

// Values are compared as strings, so an int renNo matches however the column returns it. The first
// match wins, and -1 means none.
int indexOf(const QList<QVariantMap>& rows, const QString& column, const QVariant& value) {
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].value(column).toString() == value.toString()) return int(i);
  return -1;
}

// Moves the row holding value in column to the front, or puts a new row there.
void moveToFront(QList<QVariantMap>& rows, const QString& column, const QString& value,
                 const QVariantMap& fresh) {
  const int at = indexOf(rows, column, value);
  if (at >= 0)
    rows.move(at, 0);
  else
    rows.prepend(fresh);
}

// The SQL must select rank, code and name in that order. With the LEFT JOIN, a code missing from
// the work chart gives a NULL name, which reads as an empty string.
QList<RecentLists::AccountRow> accountRows(const QString& sql, const QVariantList& binds) {
  db::Query q(db::WWW);
  q.prepareOrThrow(sql).bindAll(binds).execOrThrow();
  QList<RecentLists::AccountRow> rows;
  while (q.next())
    rows << RecentLists::AccountRow{q.value(0).toInt(), q.value(1).toString(),
                                    q.value(2).toString()};
  return rows;
}

// extraWhere must start with " AND" because it follows the pair condition. Its binds go after the
// two pair keys, in the order its placeholders appear.
QList<RecentLists::Description> descriptionRows(const QString& extraWhere,
                                                const QVariantList& extraBinds,
                                                const QString& code1, const QString& code2) {
  db::Query q(db::WWW);
  q.prepareOrThrow(
      QStringLiteral("SELECT %2, %3, %4 FROM %5 WHERE %6 IS ? AND %7 IS ?%1 ORDER BY %2")
          .arg(extraWhere, tek::RenNo.sql(), tek::摘要名.sql(), tek::BMNFlg.sql(),
               tek::kTable.sql(), tek::code1.sql(), tek::code2.sql()));
  q.addBind(key(code1)).addBind(key(code2));
  for (const QVariant& b : extraBinds) q.addBind(b);
  q.execOrThrow();
  QList<RecentLists::Description> rows;
  while (q.next()) {
    RecentLists::Description d;
    d.renNo = q.value(0).toInt();
    d.text = q.value(1).toString();
    // A NULL BMNFlg stays nullopt instead of reading as department 0.
    if (!q.value(2).isNull()) d.bumon = q.value(2).toInt();
    rows << d;
  }
  return rows;
}

}  // namespace

// Each "\", "%" and "_" gets a backslash before it, and the result is wrapped in "%": for example,
// 50%_off becomes %50\%\_off%.
QString likeContains(const QString& text) {
  QString escaped;
  escaped.reserve(text.size() + 2);
  for (const QChar c : text) {
    if (c == u'\\' || c == u'%' || c == u'_') escaped += u'\\';
    escaped += c;
  }
  return u'%' + escaped + u'%';
}

QString RecentLists::storedDescription(const QString& text) {
  const qsizetype slash = text.indexOf(u'／');
  return slash < 0 ? text : text.left(slash + 1);
}

void RecentLists::useDebit(const QString& code) {
  if (code.isEmpty()) return;
  rerank(debitGroup(), [&](QList<QVariantMap>& rows) {
    const QString column = w0::code1.name();
    // Only a code not yet listed can drop a row, and only when more than DebitCap rows exist. With
    // 21 rows, a new code removes rank 21 and is then prepended, leaving 21 rows. With 20 rows, it
    // simply grows the table to 21. A listed code just moves to the front.
    if (indexOf(rows, column, code) < 0 && rows.size() > DebitCap) rows.removeLast();
    moveToFront(rows, column, code, {{column, code}});
  });
}

void RecentLists::useCredit(const QString& debit, const QString& credit) {
  if (debit.isEmpty() || credit.isEmpty()) return;
  rerank(creditGroup(debit), [&](QList<QVariantMap>& rows) {
    // The fresh row carries both keys because the credit list of each debit account lives in the
    // one WKTBL1 table.
    moveToFront(rows, w1::code2.name(), credit,
                {{w1::code1.name(), debit}, {w1::code2.name(), credit}});
  });
}

QList<RecentLists::AccountRow> RecentLists::debitRows() {
  return accountRows(
      QStringLiteral("SELECT w.%1, w.%2, k.%3 FROM %4 w LEFT JOIN %5 k ON k.%6 = w.%2 ORDER BY "
                     "w.%1")
          .arg(w0::renNo.sql(), w0::code1.sql(), kamoku::科目名.sql(), w0::kTable.sql(),
               kamoku::kTable.sql(), kamoku::code.sql()),
      {});
}

QList<RecentLists::AccountRow> RecentLists::creditRows(const QString& debit) {
  return accountRows(
      QStringLiteral("SELECT w.%1, w.%2, k.%3 FROM %4 w LEFT JOIN %5 k ON k.%6 = w.%2 WHERE w.%7 "
                     "IS ? ORDER BY w.%1")
          .arg(w1::renNo.sql(), w1::code2.sql(), kamoku::科目名.sql(), w1::kTable.sql(),
               kamoku::kTable.sql(), kamoku::code.sql(), w1::code1.sql()),
      {key(debit)});
}

void RecentLists::removeDebit(int renNo) {
  rerank(debitGroup(), [&](QList<QVariantMap>& rows) {
    // A renNo that no row holds leaves the list as it is, but the group is still rewritten.
    const int at = indexOf(rows, w0::renNo.name(), renNo);
    if (at >= 0) rows.removeAt(at);
  });
}

void RecentLists::removeCredit(const QString& debit, int renNo) {
  rerank(creditGroup(debit), [&](QList<QVariantMap>& rows) {
    const int at = indexOf(rows, w1::renNo.name(), renNo);
    if (at >= 0) rows.removeAt(at);
  });
}

QList<RecentLists::Description> RecentLists::descriptions(const QString& code1,
                                                          const QString& code2,
                                                          std::optional<int> bumon) {
  // The department only filters the rows; RenNo keeps the rank it has over all departments.
  if (bumon)
    return descriptionRows(QStringLiteral(" AND %1 = ?").arg(tek::BMNFlg.sql()), {*bumon}, code1,
                           code2);
  return descriptionRows(QString(), {}, code1, code2);
}

QList<RecentLists::Description> RecentLists::search(const QString& code1, const QString& code2,
                                                    const QString& text, std::optional<int> bumon) {
  // ESCAPE '\' matches the backslashes that likeContains puts before wildcards.
  QString where = QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(tek::摘要名.sql());
  QVariantList binds{likeContains(text)};
  if (bumon) {
    where += QStringLiteral(" AND %1 = ?").arg(tek::BMNFlg.sql());
    binds << *bumon;
  }
  return descriptionRows(where, binds, code1, code2);
}

void RecentLists::choose(const QString& code1, const QString& code2, std::optional<int> renNo,
                         const QString& text, int bumon) {
  rerank(pairGroup(code1, code2), [&](QList<QVariantMap>& rows) {
    // Without renNo, or with a renNo no row holds, a new row is built from the pair's keys. A
    // found row is taken out so that it is not listed twice.
    const int at = renNo ? indexOf(rows, tek::RenNo.name(), *renNo) : -1;
    QVariantMap row =
        at >= 0 ? rows.takeAt(at)
                : QVariantMap{{tek::code1.name(), key(code1)}, {tek::code2.name(), key(code2)}};
    // A department already on the row is kept; only an empty one takes bumon.
    if (row.value(tek::BMNFlg.name()).isNull()) row.insert(tek::BMNFlg.name(), bumon);
    row.insert(tek::摘要名.name(), storedDescription(text));
    // The prepended row becomes rank 1 over every department of the pair.
    rows.prepend(row);
  });
}

int RecentLists::insertBlank(const QString& code1, const QString& code2, int bumon) {
  rerank(pairGroup(code1, code2), [&](QList<QVariantMap>& rows) {
    rows.prepend({{tek::code1.name(), key(code1)},
                  {tek::code2.name(), key(code2)},
                  {tek::BMNFlg.name(), bumon}});
  });
  // The blank row is always prepended, so rerank always gives it rank 1.
  return 1;
}

void RecentLists::setText(const QString& code1, const QString& code2, int renNo,
                          const QString& text) {
  // Updates the single row found by the pair and renNo, with no rerank, so the rank stays as it
  // is.
  db::RecordWriter(db::WWW, tek::kTable.name())
      .update({{tek::摘要名.name(), storedDescription(text)}}, {{tek::code1.name(), key(code1)},
                                                                {tek::code2.name(), key(code2)},
                                                                {tek::RenNo.name(), renNo}});
}

void RecentLists::removeDescription(const QString& code1, const QString& code2, int renNo) {
  rerank(pairGroup(code1, code2), [&](QList<QVariantMap>& rows) {
    const int at = indexOf(rows, tek::RenNo.name(), renNo);
    if (at >= 0) rows.removeAt(at);
  });
}

}  // namespace core
