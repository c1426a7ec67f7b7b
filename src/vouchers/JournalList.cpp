/*
 * Presents the journal as a lazily fetched query model and finds a line's row by counting rather
 * than scanning. open builds one statement from kSelect, the caller's condition and the access
 * gate, and remembers condition and binds; rowOf, firstRowOf and countBefore reuse them, so their
 * counts cover exactly the list's rows. openOrdered and openDay record the order in order_, which
 * rowOf needs to count the same way. data and headerData only format and label.
 */
#include "vouchers/JournalList.h"

#include <QBrush>
#include <QColor>
#include <QSqlError>
#include <QSqlQuery>

#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "platform/db/Db.h"
#include "platform/text/DisplayFormat.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;

// The journal's lines (d) with the names of their accounts and sub-accounts.
const QString kSelect = [] {
  namespace kamoku = core::tables::aaa::kamoku;
  namespace hojo = core::tables::aaa::hojokamoku;
  // Result positions: 0–3 number, line number, date, debit code; 4 debit name; 5 debit amount; 6
  // credit code; 7 credit name; 8 credit amount; 9–10 descriptions; 11–12 debit sub-code and name;
  // 13–14 credit sub-code and name; 15 FlgT; 16–17 tax classes. The first 15 match Column. LEFT
  // JOINs keep lines whose codes have no chart or sub-account row, with NULL names.
  return QStringLiteral(
             "SELECT d.%1, d.%2, d.%3, d.%4, kl.%5, d.%6, d.%7, kr.%5, d.%8, d.%9, d.%10, d.%11, "
             "hl.%12, d.%13, hr.%12, d.%14, d.%15, d.%16 FROM %17 d "
             "LEFT JOIN %18 kl ON kl.%19 = d.%4 LEFT JOIN %18 kr ON kr.%19 = d.%7 "
             "LEFT JOIN %20 hl ON hl.%21 = d.%4 AND hl.%22 = d.%11 "
             "LEFT JOIN %20 hr ON hr.%21 = d.%7 AND hr.%22 = d.%13 ")
      .arg(den::SNo.sql(), den::Sub_No.sql(), den::hizuke.sql(), den::Lcode.sql(),
           kamoku::科目名.sql(), den::Lkingaku.sql(), den::Rcode.sql(), den::Rkingaku.sql(),
           den::tekiyou1.sql(), den::tekiyou2.sql(), den::LHcode.sql(), hojo::補助科目名.sql(),
           den::RHcode.sql(), den::FlgT.sql(), den::LflgS.sql(), den::RflgS.sql(),
           den::kTable.sql(), kamoku::kTable.sql(), kamoku::code.sql(), hojo::kTable.sql(),
           hojo::kamoku_CD.sql(), hojo::hojo_CD.sql());
}();

// The journal's column in the statements' alias: d."name".
QString d(const core::tables::Column& column) { return QStringLiteral("d.") + column.sql(); }

// " ORDER BY " the columns.
QString orderBy(std::initializer_list<core::tables::Column> columns) {
  QStringList by;
  for (const core::tables::Column& c : columns) by << d(c);
  return QStringLiteral(" ORDER BY ") + by.join(QStringLiteral(", "));
}

// Position of FlgT in kSelect, past the displayed columns of Column.
constexpr int kFlgTColumn = 15;

}  // namespace

JournalList::JournalList(QObject* parent) : QSqlQueryModel(parent) {}

void JournalList::open(QString where, const QVariantList& binds, const QString& orderBy,
                       const core::Access& access) {
  // The gate: no line of a voucher holding a line of a department the login
  // does not open. Every department allowed, the statement stays as it was.
  if (!access.allowsAll()) {
    // The gate names the journal as d.SNo, the alias every statement here uses.
    const QString gate = access.sqlVoucherAllowed(d(den::SNo), den::kTable.sql());
    where = where.isEmpty() ? gate : where + QStringLiteral(" AND ") + gate;
  }
  // Kept so counts and look-ups apply the list's own filter and binds.
  where_ = where;
  binds_ = binds;
  QSqlQuery q(db::database(db::AAA));
  q.prepare(kSelect + (where.isEmpty() ? QString() : " WHERE " + where) + orderBy);
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
  if (!q.exec()) throw db::DbError(q.lastError().text(), q.lastQuery());
  db::detail::countStatement();
  setQuery(std::move(q));
}

void JournalList::openOrdered(Order order, std::optional<int> department,
                              const core::Access& access) {
  order_ = order;
  // Date order breaks ties by number and line number, so each line has one position and rowOf's
  // counts are exact.
  const QString by = order == Order::Date ? orderBy({den::hizuke, den::SNo, den::Sub_No})
                                          : orderBy({den::SNo, den::Sub_No});
  if (department)
    open(d(den::FlgT) + QStringLiteral(" = ?"), {*department}, by, access);
  else
    open(QString(), {}, by, access);
}

void JournalList::openDay(const QDate& day, std::optional<int> department,
                          const core::Access& access) {
  order_ = Order::None;
  QString where = d(den::hizuke) + QStringLiteral(" = ?");
  QVariantList binds{db::bindable(day)};
  // The department condition comes first, so its value is prepended to keep placeholder order.
  if (department) {
    where = d(den::FlgT) + QStringLiteral(" = ? AND ") + where;
    binds.prepend(*department);
  }
  open(where, binds, orderBy({den::SNo, den::Sub_No}), access);
}

// Key binds go first because keyCondition precedes the list's condition in the statement.
int JournalList::countBefore(const QString& keyCondition, const QVariantList& keyBinds) {
  QString sql =
      QStringLiteral("SELECT COUNT(*) FROM %1 d WHERE ").arg(den::kTable.sql()) + keyCondition;
  if (!where_.isEmpty()) sql += QStringLiteral(" AND ") + where_;
  return db::scalar(db::AAA, sql, keyBinds + binds_).toInt();
}

// Fetches in the model's batches until the row is loaded; -1 when the list ends before it.
int JournalList::fetchTo(int row) {
  while (rowCount() <= row && canFetchMore()) fetchMore();
  return row < rowCount() ? row : -1;
}

int JournalList::rowOf(int s, int n) {
  // The line must also pass the list's filter, or it is not in the list.
  QString inList = QStringLiteral("%1 = ? AND %2 = ?").arg(d(den::SNo), d(den::Sub_No));
  if (!where_.isEmpty()) inList += QStringLiteral(" AND ") + where_;
  const QVariant h = db::scalar(
      db::AAA,
      QStringLiteral("SELECT %1 FROM %2 d WHERE ").arg(d(den::hizuke), den::kTable.sql()) + inList,
      QVariantList{s, n} + binds_);
  // No date found means the line is not in the open list.
  if (!h.isValid()) return -1;
  // The count of list rows before the line is its row, since the list is ordered by exactly these
  // keys: in number order with lines (5,1), (5,2), (7,1), rowOf(7,1) counts 2 and returns row 2.
  // openDay's list (Order::None) is one date in number order, so the number comparison fits it.
  const int before =
      order_ == Order::Date
          ? countBefore(QStringLiteral("(%1, %2, %3) < (?, ?, ?)")
                            .arg(d(den::hizuke), d(den::SNo), d(den::Sub_No)),
                        {h, s, n})
          : countBefore(QStringLiteral("(%1, %2) < (?, ?)").arg(d(den::SNo), d(den::Sub_No)),
                        {s, n});
  return fetchTo(before);
}

// Finds the date's lowest-numbered line, then its row through rowOf.
int JournalList::firstRowOf(const QDate& day) {
  QString sql = QStringLiteral("SELECT %1, %2 FROM %3 d WHERE %4 = ?")
                    .arg(d(den::SNo), d(den::Sub_No), den::kTable.sql(), d(den::hizuke));
  if (!where_.isEmpty()) sql += QStringLiteral(" AND ") + where_;
  sql += orderBy({den::SNo, den::Sub_No}) + QStringLiteral(" LIMIT 1");
  db::Query q(db::AAA);
  q.prepareOrThrow(sql);
  q.bindAll(QVariantList{db::bindable(day)} + binds_).execOrThrow();
  if (!q.next()) return -1;
  return rowOf(q.value(0).toInt(), q.value(1).toInt());
}

// If the remembered line is gone, the date's first line is tried, then the last row.
int JournalList::returnRow(std::optional<std::pair<int, int>> remembered, const QDate& day) {
  if (remembered) {
    const int r = rowOf(remembered->first, remembered->second);
    if (r >= 0) return r;
  }
  if (day.isValid()) {
    const int r = firstRowOf(day);
    if (r >= 0) return r;
  }
  while (canFetchMore()) fetchMore();
  // Every row is fetched first, so this is the true last row; an empty list gives -1.
  return rowCount() - 1;
}

// Positions 0, 1, 2 and 15 of kSelect.
int JournalList::sno(int row) const { return record(row).value(0).toInt(); }
int JournalList::sub(int row) const { return record(row).value(1).toInt(); }
QDate JournalList::date(int row) const { return db::dateFromSql(record(row).value(2)); }
int JournalList::department(int row) const { return record(row).value(kFlgTColumn).toInt(); }

QVariant JournalList::data(const QModelIndex& index, int role) const {
  // Right-aligns the columns up to Sub_No and both amount columns.
  if (role == Qt::TextAlignmentRole &&
      (index.column() == Lkingaku || index.column() == Rkingaku || index.column() <= Sub_No))
    return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return QSqlQueryModel::data(index, role);
  const QVariant v = QSqlQueryModel::data(index, role);
  switch (index.column()) {
    case hizuke:
      return fmt::formatDate(QStringLiteral("yy/mm/dd"), db::dateFromSql(v));
    case Lkingaku:
    case Rkingaku:
      // A NULL amount shows blank rather than 0.
      return v.isNull() ? QString() : fmt::formatAmount(QStringLiteral("#,#"), v.toLongLong());
    default:
      return v;
  }
}

QVariant JournalList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QSqlQueryModel::headerData(section, orientation, role);
  // Debit code, name, amount and debit sub-account columns get one background; the credit ones
  // another.
  const bool debit = section >= Lcode && section <= Lkingaku;
  const bool credit = section >= Rcode && section <= Rkingaku;
  if (role == Qt::BackgroundRole && (debit || section == LHcode || section == LHkamokumei))
    return QBrush(QColor(0xff, 0xff, 0x80));
  if (role == Qt::BackgroundRole && (credit || section == RHcode || section == RHkamokumei))
    return QBrush(QColor(0x80, 0xff, 0x80));
  if (role != Qt::DisplayRole) return QSqlQueryModel::headerData(section, orientation, role);
  static const QStringList titles = {"伝票番号",     "枝番",     "日付",        "コード",
                                     "借方科目",     "借方金額", "コード",      "貸方科目",
                                     "貸方金額",     "摘要名１", "摘要名２",    "補助",
                                     "借方補助科目", "補助",     "貸方補助科目"};
  // Sections past the 15 titles get no title.
  return section < titles.size() ? titles[section] : QVariant();
}

}  // namespace vouchers
