#include "vouchers/JournalList.h"

#include <QBrush>
#include <QColor>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/db/Db.h"
#include "platform/text/DisplayFormat.h"

namespace vouchers {

namespace {

const char* const kSelect =
    "SELECT d.\"SNo\", d.\"Sub_No\", d.\"hizuke\", d.\"Lcode\", kl.\"科目名\", d.\"Lkingaku\", "
    "d.\"Rcode\", kr.\"科目名\", d.\"Rkingaku\", d.\"tekiyou1\", d.\"tekiyou2\", d.\"LHcode\", "
    "hl.\"補助科目名\", d.\"RHcode\", hr.\"補助科目名\", d.\"FlgT\", d.\"LflgS\", d.\"RflgS\" "
    "FROM \"denpyou1\" d "
    "LEFT JOIN \"kamoku\" kl ON kl.\"code\" = d.\"Lcode\" "
    "LEFT JOIN \"kamoku\" kr ON kr.\"code\" = d.\"Rcode\" "
    "LEFT JOIN \"hojokamoku\" hl ON hl.\"kamoku_CD\" = d.\"Lcode\" AND hl.\"hojo_CD\" = d.\"LHcode\" "
    "LEFT JOIN \"hojokamoku\" hr ON hr.\"kamoku_CD\" = d.\"Rcode\" AND hr.\"hojo_CD\" = d.\"RHcode\" ";

constexpr int kFlgTColumn = 15;

}  // namespace

JournalList::JournalList(QObject* parent) : QSqlQueryModel(parent) {}

void JournalList::open(const QString& where, const QVariantList& binds, const QString& orderBy) {
  where_ = where;
  binds_ = binds;
  QSqlQuery q(db::database(db::AAA));
  q.prepare(QString::fromUtf8(kSelect) + (where.isEmpty() ? QString() : " WHERE " + where) +
            orderBy);
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
  if (!q.exec()) throw db::DbError(q.lastError().text(), q.lastQuery());
  db::detail::countStatement();
  setQuery(std::move(q));
}

void JournalList::openOrdered(Order order, std::optional<int> department) {
  order_ = order;
  const QString by = order == Order::Date
                         ? QStringLiteral(" ORDER BY d.\"hizuke\", d.\"SNo\", d.\"Sub_No\"")
                         : QStringLiteral(" ORDER BY d.\"SNo\", d.\"Sub_No\"");
  if (department)
    open(QStringLiteral("d.\"FlgT\" = ?"), {*department}, by);
  else
    open(QString(), {}, by);
}

void JournalList::openDay(const QDate& day, std::optional<int> department) {
  order_ = Order::None;
  QString where = QStringLiteral("d.\"hizuke\" = ?");
  QVariantList binds{db::bindable(day)};
  if (department) {
    where = QStringLiteral("d.\"FlgT\" = ? AND ") + where;
    binds.prepend(*department);
  }
  open(where, binds, QStringLiteral(" ORDER BY d.\"SNo\", d.\"Sub_No\""));
}

int JournalList::countBefore(const QString& keyCondition, const QVariantList& keyBinds) {
  QString sql = QStringLiteral("SELECT COUNT(*) FROM \"denpyou1\" d WHERE ") + keyCondition;
  if (!where_.isEmpty()) sql += QStringLiteral(" AND ") + where_;
  return db::scalar(db::AAA, sql, keyBinds + binds_).toInt();
}

int JournalList::fetchTo(int row) {
  while (rowCount() <= row && canFetchMore()) fetchMore();
  return row < rowCount() ? row : -1;
}

int JournalList::rowOf(int s, int n) {
  QString inList = QStringLiteral("d.\"SNo\" = ? AND d.\"Sub_No\" = ?");
  if (!where_.isEmpty()) inList += QStringLiteral(" AND ") + where_;
  const QVariant h = db::scalar(
      db::AAA, QStringLiteral("SELECT d.\"hizuke\" FROM \"denpyou1\" d WHERE ") + inList,
      QVariantList{s, n} + binds_);
  if (!h.isValid()) return -1;
  const int before =
      order_ == Order::Date
          ? countBefore(QStringLiteral("(d.\"hizuke\", d.\"SNo\", d.\"Sub_No\") < (?, ?, ?)"),
                        {h, s, n})
          : countBefore(QStringLiteral("(d.\"SNo\", d.\"Sub_No\") < (?, ?)"), {s, n});
  return fetchTo(before);
}

int JournalList::firstRowOf(const QDate& day) {
  QString sql = QStringLiteral(
      "SELECT d.\"SNo\", d.\"Sub_No\" FROM \"denpyou1\" d WHERE d.\"hizuke\" = ?");
  if (!where_.isEmpty()) sql += QStringLiteral(" AND ") + where_;
  sql += QStringLiteral(" ORDER BY d.\"SNo\", d.\"Sub_No\" LIMIT 1");
  db::Query q(db::AAA);
  q.prepareOrThrow(sql);
  q.bindAll(QVariantList{db::bindable(day)} + binds_).execOrThrow();
  if (!q.next()) return -1;
  return rowOf(q.value(0).toInt(), q.value(1).toInt());
}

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
  return rowCount() - 1;
}

int JournalList::sno(int row) const { return record(row).value(0).toInt(); }
int JournalList::sub(int row) const { return record(row).value(1).toInt(); }
QDate JournalList::date(int row) const { return db::dateFromSql(record(row).value(2)); }
int JournalList::department(int row) const { return record(row).value(kFlgTColumn).toInt(); }

QVariant JournalList::data(const QModelIndex& index, int role) const {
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
      return v.isNull() ? QString()
                        : fmt::formatAmount(QStringLiteral("#,#"), v.toLongLong());
    default:
      return v;
  }
}

QVariant JournalList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QSqlQueryModel::headerData(section, orientation, role);
  const bool debit = section >= Lcode && section <= Lkingaku;
  const bool credit = section >= Rcode && section <= Rkingaku;
  if (role == Qt::BackgroundRole && (debit || section == LHcode || section == LHkamokumei))
    return QBrush(QColor(0xff, 0xff, 0x80));
  if (role == Qt::BackgroundRole && (credit || section == RHcode || section == RHkamokumei))
    return QBrush(QColor(0x80, 0xff, 0x80));
  if (role != Qt::DisplayRole) return QSqlQueryModel::headerData(section, orientation, role);
  static const QStringList titles = {
      "伝票番号", "枝番",     "日付", "コード", "借方科目", "借方金額", "コード",   "貸方科目",
      "貸方金額", "摘要名１", "摘要名２", "補助", "借方補助科目", "補助", "貸方補助科目"};
  return section < titles.size() ? titles[section] : QVariant();
}

}  // namespace vouchers
