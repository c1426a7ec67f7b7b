/*
 * Keeps three ranked recently-used lists in the WWW database: debit accounts in WKTBL0, credit
 * accounts per debit in WKTBL1, and descriptions per debit/credit pair in tekiyou. It also reads
 * these lists back for the pickers. Every change that alters order goes through rerank, which
 * reads one Group's rows with all their columns, lets a lambda move, add or drop rows in memory,
 * then deletes the group and writes the list back ranked 1 … n inside one transaction. The Group
 * helpers choose the table, its rank column and a NULL-safe WHERE clause, while the readers join
 * account names or filter descriptions by department and text. setText is the only write that
 * updates a row in place without reranking.
 */
#include "pickers/RecentLists.h"

#include <QSqlRecord>
#include <QVariantMap>
#include <functional>

#include "platform/db/Db.h"

namespace pickers {

namespace {

// Table names are put into the SQL text as quoted identifiers, never bound as values.
const QString WKTBL0 = QStringLiteral("WKTBL0");
const QString WKTBL1 = QStringLiteral("WKTBL1");
const QString TEKIYOU = QStringLiteral("tekiyou");

// A code as a key value: empty codes are stored as NULL.
QVariant key(const QString& code) { return code.isEmpty() ? QVariant() : QVariant(code); }

// One group of ranked rows (the whole WKTBL0, one debit account's WKTBL1 rows,
// one pair's tekiyou rows).
struct Group {
  QString table;
  QString rank;   // the rank column
  QString where;  // selects the group ("1 = 1" for a whole table); NULL-safe with IS
  // Values for the ? placeholders of where, in order. readGroup and the DELETE in rerank bind the
  // same list, so both act on exactly the same rows.
  QVariantList binds;
};

// Rows come back as column-name maps from SELECT *, so columns this code never names survive the
// delete and rewrite in rerank with their values unchanged.
QList<QVariantMap> readGroup(const Group& g) {
  db::Query q(db::WWW);
  q.prepareOrThrow(QStringLiteral("SELECT * FROM \"%1\" WHERE %2 ORDER BY \"%3\"")
                       .arg(g.table, g.where, g.rank));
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
  db::Transaction tx(db::WWW);
  QList<QVariantMap> rows = readGroup(g);
  reorder(rows);
  // The whole group is deleted and re-inserted rather than updated, so ranks stay dense: after
  // rank 2 of 1, 2, 3 is dropped, the two remaining rows are written back as 1 and 2.
  db::exec(db::WWW, QStringLiteral("DELETE FROM \"%1\" WHERE %2").arg(g.table, g.where), g.binds);
  db::RecordWriter writer(db::WWW, g.table);
  int rank = 0;
  for (QVariantMap& row : rows) {
    // Any rank read from the table is overwritten here; only the position in the list decides it.
    row.insert(g.rank, ++rank);
    writer.insert(row);
  }
  // Commit is reached only after every insert has returned.
  tx.commit();
}

// '1 = 1' makes all of WKTBL0 one group while keeping the same WHERE shape as the other groups.
Group debitGroup() { return {WKTBL0, QStringLiteral("renNo"), QStringLiteral("1 = 1"), {}}; }
Group creditGroup(const QString& debit) {
  // IS rather than = lets an empty debit, bound as NULL by key(), match its stored NULL rows.
  return {WKTBL1, QStringLiteral("renNo"), QStringLiteral("\"code1\" IS ?"), {key(debit)}};
}
// tekiyou ranks by RenNo, not renNo; every lookup on its rows must use that spelling.
Group pairGroup(const QString& code1, const QString& code2) {
  return {TEKIYOU,
          QStringLiteral("RenNo"),
          QStringLiteral("\"code1\" IS ? AND \"code2\" IS ?"),
          {key(code1), key(code2)}};
}

// Compares as strings, so an int renNo of 3 matches a stored 3 or '3'. With duplicates the first,
// highest-ranked row wins, and -1 means not found.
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

// Expects the query's columns in the order rank, code, name. A code with no kamoku row gets an
// empty name from the LEFT JOIN's NULL.
QList<RecentLists::AccountRow> accountRows(const QString& sql, const QVariantList& binds) {
  db::Query q(db::WWW);
  q.prepareOrThrow(sql).bindAll(binds).execOrThrow();
  QList<RecentLists::AccountRow> rows;
  while (q.next())
    rows << RecentLists::AccountRow{q.value(0).toInt(), q.value(1).toString(),
                                    q.value(2).toString()};
  return rows;
}

// extraWhere is appended after the pair test and must start with ' AND'. Its binds are added after
// the pair's two, matching the placeholder order.
QList<RecentLists::Description> descriptionRows(const QString& extraWhere,
                                                const QVariantList& extraBinds,
                                                const QString& code1, const QString& code2) {
  db::Query q(db::WWW);
  q.prepareOrThrow(QStringLiteral("SELECT \"RenNo\", \"摘要名\", \"BMNFlg\" FROM \"tekiyou\" "
                                  "WHERE \"code1\" IS ? AND \"code2\" IS ?%1 ORDER BY \"RenNo\"")
                       .arg(extraWhere));
  q.addBind(key(code1)).addBind(key(code2));
  for (const QVariant& b : extraBinds) q.addBind(b);
  q.execOrThrow();
  QList<RecentLists::Description> rows;
  while (q.next()) {
    RecentLists::Description d;
    d.renNo = q.value(0).toInt();
    d.text = q.value(1).toString();
    // A NULL BMNFlg leaves bumon unset rather than 0.
    if (!q.value(2).isNull()) d.bumon = q.value(2).toInt();
    rows << d;
  }
  return rows;
}

}  // namespace

// Builds a contains pattern for LIKE … ESCAPE '\'. Each backslash, % and _ gets a backslash first,
// so 'a_b' becomes '%a\_b%' and matches only a literal underscore. Empty text gives '%%', which
// matches every non-NULL value.
QString likeContains(const QString& text) {
  QString escaped;
  escaped.reserve(text.size() + 2);
  for (const QChar c : text) {
    if (c == u'\\' || c == u'%' || c == u'_') escaped += u'\\';
    escaped += c;
  }
  return u'%' + escaped + u'%';
}

// Keeps the text up to and including the first full-width ／, so '水道代／６月分' is stored as '水道代／'.
// Text without one is kept whole.
QString RecentLists::storedDescription(const QString& text) {
  const qsizetype slash = text.indexOf(u'／');
  return slash < 0 ? text : text.left(slash + 1);
}

void RecentLists::useDebit(const QString& code) {
  // An empty code is never recorded.
  if (code.isEmpty()) return;
  rerank(debitGroup(), [&](QList<QVariantMap>& rows) {
    const QString column = QStringLiteral("code1");
    // Only a new code grows the list. Once the list holds more than DebitCap rows, the
    // lowest-ranked row is dropped before the new code goes in front; a known code just moves to
    // the front.
    if (indexOf(rows, column, code) < 0 && rows.size() > DebitCap) rows.removeLast();
    moveToFront(rows, column, code, {{column, code}});
  });
}

void RecentLists::useCredit(const QString& debit, const QString& credit) {
  // An empty debit or credit records nothing; the credit list has no cap.
  if (debit.isEmpty() || credit.isEmpty()) return;
  rerank(creditGroup(debit), [&](QList<QVariantMap>& rows) {
    moveToFront(rows, QStringLiteral("code2"), credit,
                {{QStringLiteral("code1"), debit}, {QStringLiteral("code2"), credit}});
  });
}

QList<RecentLists::AccountRow> RecentLists::debitRows() {
  return accountRows(
      QStringLiteral("SELECT w.\"renNo\", w.\"code1\", k.\"科目名\" FROM \"WKTBL0\" w "
                     "LEFT JOIN \"kamoku\" k ON k.\"code\" = w.\"code1\" "
                     "ORDER BY w.\"renNo\""),
      {});
}

// Returns one debit account's credit rows in rank order; an empty debit binds NULL through key().
QList<RecentLists::AccountRow> RecentLists::creditRows(const QString& debit) {
  return accountRows(
      QStringLiteral("SELECT w.\"renNo\", w.\"code2\", k.\"科目名\" FROM \"WKTBL1\" w "
                     "LEFT JOIN \"kamoku\" k ON k.\"code\" = w.\"code2\" "
                     "WHERE w.\"code1\" IS ? ORDER BY w.\"renNo\""),
      {key(debit)});
}

void RecentLists::removeDebit(int renNo) {
  // Rows ranked after the removed one move up by one. An unknown renNo still rewrites the list,
  // unchanged.
  rerank(debitGroup(), [&](QList<QVariantMap>& rows) {
    const int at = indexOf(rows, QStringLiteral("renNo"), renNo);
    if (at >= 0) rows.removeAt(at);
  });
}

void RecentLists::removeCredit(const QString& debit, int renNo) {
  rerank(creditGroup(debit), [&](QList<QVariantMap>& rows) {
    const int at = indexOf(rows, QStringLiteral("renNo"), renNo);
    if (at >= 0) rows.removeAt(at);
  });
}

QList<RecentLists::Description> RecentLists::descriptions(const QString& code1,
                                                          const QString& code2,
                                                          std::optional<int> bumon) {
  // With a department, only rows whose BMNFlg equals it are listed.
  if (bumon) return descriptionRows(QStringLiteral(" AND \"BMNFlg\" = ?"), {*bumon}, code1, code2);
  return descriptionRows(QString(), {}, code1, code2);
}

QList<RecentLists::Description> RecentLists::search(const QString& code1, const QString& code2,
                                                    const QString& text, std::optional<int> bumon) {
  // A contains-match on the description; the ESCAPE clause reads the backslashes that likeContains
  // adds.
  QString where = QStringLiteral(" AND \"摘要名\" LIKE ? ESCAPE '\\'");
  QVariantList binds{likeContains(text)};
  if (bumon) {
    where += QStringLiteral(" AND \"BMNFlg\" = ?");
    binds << *bumon;
  }
  return descriptionRows(where, binds, code1, code2);
}

void RecentLists::choose(const QString& code1, const QString& code2, std::optional<int> renNo,
                         const QString& text, int bumon) {
  rerank(pairGroup(code1, code2), [&](QList<QVariantMap>& rows) {
    const QString rank = QStringLiteral("RenNo");
    // With no renNo, or one not found, a new row for the pair is built; otherwise the existing row
    // is lifted out with all its columns.
    const int at = renNo ? indexOf(rows, rank, *renNo) : -1;
    QVariantMap row = at >= 0 ? rows.takeAt(at)
                              : QVariantMap{{QStringLiteral("code1"), key(code1)},
                                            {QStringLiteral("code2"), key(code2)}};
    // An existing department flag is kept; only a row without one takes bumon.
    if (row.value(QStringLiteral("BMNFlg")).isNull()) row.insert(QStringLiteral("BMNFlg"), bumon);
    row.insert(QStringLiteral("摘要名"), storedDescription(text));
    // Prepending gives the row rank 1, so the latest choice heads the list next time.
    rows.prepend(row);
  });
}

int RecentLists::insertBlank(const QString& code1, const QString& code2, int bumon) {
  rerank(pairGroup(code1, code2), [&](QList<QVariantMap>& rows) {
    // The new row has no 摘要名 yet and ranks first, so it sits at index 0 when the list is read
    // back.
    rows.prepend({{QStringLiteral("code1"), key(code1)},
                  {QStringLiteral("code2"), key(code2)},
                  {QStringLiteral("BMNFlg"), bumon}});
  });
  return 1;
}

void RecentLists::setText(const QString& code1, const QString& code2, int renNo,
                          const QString& text) {
  // Updates one row in place, found by pair and RenNo, and leaves every rank as it was. The text
  // is cut at ／ like every stored description.
  db::RecordWriter(db::WWW, TEKIYOU)
      .update({{QStringLiteral("摘要名"), storedDescription(text)}},
              {{QStringLiteral("code1"), key(code1)},
               {QStringLiteral("code2"), key(code2)},
               {QStringLiteral("RenNo"), renNo}});
}

void RecentLists::removeDescription(const QString& code1, const QString& code2, int renNo) {
  rerank(pairGroup(code1, code2), [&](QList<QVariantMap>& rows) {
    const int at = indexOf(rows, QStringLiteral("RenNo"), renNo);
    if (at >= 0) rows.removeAt(at);
  });
}

}  // namespace pickers
