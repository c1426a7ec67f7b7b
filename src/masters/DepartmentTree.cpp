/*
 * Builds the department summation tree from BUMON rows held in memory and writes it back through
 * the given connection. load reads every row in code order. The free function make clears the
 * computed columns, sets the tree marks from each row's level, fills each input department's
 * enclosing summary codes, and sets F11 on the choice walk. DepartmentTree::make runs it on loaded
 * rows and writes every computed column back in one transaction. Each writing method calls
 * refuseViewOnly first, so a view-only access writes nothing.
 */
#include "masters/DepartmentTree.h"

#include <QStringList>
#include <array>

#include "core/services/SilentAbort.h"
#include "core/tables/AAA_BUMON.h"
#include "platform/db/Db.h"

using namespace masters;

namespace masters {
namespace {

int levelOf(const DepartmentTreeRow& r) { return r.F4.value_or(0); }
bool isSummary(const DepartmentTreeRow& r) { return !r.F1.has_value(); }
bool isInput(const DepartmentTreeRow& r) { return r.F1 == 1; }

}  // namespace

// Rows are taken in code order. The walk starts at the first row with code ≥ current and keeps
// each following row until one whose level is not above the first's. For example, levels 1,2,2,1
// from index 0 give indexes 0,1,2.
QList<int> choiceRange(const QList<DepartmentTreeRow>& rows, int current) {
  QList<int> range;
  int level0 = 0;
  for (int i = 0; i < rows.size(); ++i) {
    if (rows[i].code < current) continue;
    if (range.isEmpty()) {
      level0 = levelOf(rows[i]);
    } else if (levelOf(rows[i]) <= level0) {
      break;
    }
    range << i;
  }
  return range;
}

void make(QList<DepartmentTreeRow>& rows, int current) {
  // 1. Clear.
  for (DepartmentTreeRow& r : rows) {
    r.F5to10.fill(std::nullopt);
    r.F11.reset();
    r.S.fill(QString());
  }
  // 2. Marks.
  for (DepartmentTreeRow& r : rows) {
    const int level = levelOf(r);
    if (isSummary(r)) {
      // A summary department at level L gets L×10 in S[L−1], so level 2 gives S2 = "20". Levels
      // outside 1…4 get no mark.
      if (level >= 1 && level <= 4) r.S[level - 1] = QString::number(level * 10);
    } else if (isInput(r)) {
      // An input department at level L marks S1…S(L−1) with "1", never past S4. For example, level
      // 3 marks S1 and S2.
      for (int k = 1; k < level && k <= 4; ++k) r.S[k - 1] = QStringLiteral("1");
    }
  }
  // 3. Parents: pass k walks the level-k summary departments and the input
  // departments below level k, remembering the last summary department seen.
  for (int k = 1; k <= 4; ++k) {
    int c = 0;
    int a = 0;
    for (DepartmentTreeRow& r : rows) {
      // Pass k sees only rows marked in S[k−1]: level-k summary departments and input departments
      // deeper than k. Code 0, the total row, is skipped.
      if (r.code <= 0 || r.S[k - 1].isEmpty()) continue;
      if (isSummary(r)) {
        c = r.code;
        a = levelOf(r);
      } else if (isInput(r) && a >= 1 && a <= 4) {
        // Within pass k, a is the level of the last summary seen, so it is k. An input department
        // below summary 7 of level 2 therefore gets F6 = 7. Input rows seen before any summary
        // keep an empty parent.
        r.F5to10[a - 1] = c;
      }
    }
  }
  // 4. Choice.
  const QList<int> range = choiceRange(rows, current);
  for (int n = 0; n < range.size(); ++n) {
    DepartmentTreeRow& r = rows[range[n]];
    // The walk's first row is always chosen; later rows only when F12 is exactly 1.
    if (n == 0 || r.F12 == 1) r.F11 = 1;
  }
}

}  // namespace masters

namespace {

// The department table of the tree's connection ('AAA' or 'WWW', one layout).
namespace bumon = core::tables::aaa::BUMON;

std::optional<int> optInt(const QVariant& v) {
  const auto i = db::intFromSql(v);
  return i ? std::optional<int>(int(*i)) : std::nullopt;
}

QVariant sqlInt(std::optional<int> v) { return v ? QVariant(*v) : QVariant(); }

}  // namespace

DepartmentTree::DepartmentTree(const QString& connection, core::Access access)
    : connection_(connection), access_(std::move(access)) {}

void DepartmentTree::refuseViewOnly() const {
  if (access_.viewOnly()) core::failWith(core::Access::viewOnlyText());
}

// Only input departments are compared; the F11 of summary rows may differ without effect.
bool DepartmentTree::storedChoiceIs(int current) const {
  const QList<DepartmentTreeRow> stored = load();
  QList<DepartmentTreeRow> made = stored;
  masters::make(made, current);
  for (int i = 0; i < stored.size(); ++i)
    if (isInput(stored[i]) && (stored[i].F11 == 1) != (made[i].F11 == 1)) return false;
  return true;
}

QList<DepartmentTreeRow> DepartmentTree::load() const {
  QList<DepartmentTreeRow> rows;
  db::Query q(connection_);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(core::tables::sqlList(std::array{
                             bumon::code, bumon::F1, bumon::F4, bumon::F12, bumon::F5, bumon::F6,
                             bumon::F7, bumon::F8, bumon::F9, bumon::F10, bumon::F11, bumon::S1,
                             bumon::S2, bumon::S3, bumon::S4, bumon::S5}),
                         bumon::kTable.sql(), bumon::code.sql()));
  while (q.next()) {
    DepartmentTreeRow r;
    // A NULL code reads as 0.
    r.code = q.value(0).toInt();
    r.F1 = optInt(q.value(1));
    r.F4 = optInt(q.value(2));
    r.F12 = optInt(q.value(3));
    for (int i = 0; i < 6; ++i) r.F5to10[i] = optInt(q.value(4 + i));
    r.F11 = optInt(q.value(10));
    for (int i = 0; i < 5; ++i) r.S[i] = q.value(11 + i).toString();
    rows << r;
  }
  return rows;
}

void DepartmentTree::clearChoice() {
  refuseViewOnly();
  db::Transaction t(connection_);
  db::exec(connection_,
           QStringLiteral("UPDATE %1 SET %2 = NULL").arg(bumon::kTable.sql(), bumon::F11.sql()));
  t.commit();
}

void DepartmentTree::make(int current) {
  refuseViewOnly();
  QList<DepartmentTreeRow> rows = load();
  masters::make(rows, current);
  db::Transaction t(connection_);
  db::Query q(connection_);
  QStringList sets;
  for (const core::tables::Column& c :
       {bumon::F5, bumon::F6, bumon::F7, bumon::F8, bumon::F9, bumon::F10, bumon::F11, bumon::S1,
        bumon::S2, bumon::S3, bumon::S4, bumon::S5})
    sets << c.sql() + QStringLiteral(" = ?");
  // The SET order must match the bind order below: F5…F10, F11, S1…S5, then code for the WHERE.
  q.prepareOrThrow(
      QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
          .arg(bumon::kTable.sql(), sets.join(QStringLiteral(", ")), bumon::code.sql()));
  for (const DepartmentTreeRow& r : rows) {
    QVariantList v;
    for (const auto& p : r.F5to10) v << sqlInt(p);
    v << sqlInt(r.F11);
    for (const QString& s : r.S) v << db::textToSql(s);
    v << r.code;
    q.bindAll(v).execOrThrow();
  }
  t.commit();
}

void DepartmentTree::markFromF12(int code, std::optional<int> restrictToCurrent) {
  refuseViewOnly();
  const QVariant f12 =
      db::scalar(connection_,
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(bumon::F12.sql(), bumon::kTable.sql(), bumon::code.sql()),
                 {code});
  // Any stored F12, 0 included, marks the row; only NULL leaves F11 empty.
  bool mark = !f12.isNull();
  if (mark && restrictToCurrent) {
    const QList<DepartmentTreeRow> rows = load();
    bool inside = false;
    // The row counts as inside when its code is among the codes the walk from the current
    // department covers.
    for (int i : masters::choiceRange(rows, *restrictToCurrent)) inside |= rows[i].code == code;
    mark = inside;
  }
  db::Transaction t(connection_);
  db::exec(connection_,
           QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
               .arg(bumon::kTable.sql(), bumon::F11.sql(), bumon::code.sql()),
           {mark ? QVariant(1) : QVariant(), code});
  t.commit();
}

bool DepartmentTree::rename(int current, const QString& name) {
  refuseViewOnly();
  db::Transaction t(connection_);
  db::RecordWriter w(connection_, bumon::kTable.name());
  const int n = w.update({{bumon::Bumonmei.name(), name}}, {{bumon::code.name(), current}});
  t.commit();
  // n is the count of rows the update touched, so 0 means no row has that code.
  return n > 0;
}

bool DepartmentTree::setFlag(int code, const QString& column, std::optional<int> value) {
  refuseViewOnly();
  // The column name is matched without regard to case.
  const bool f12 = column.compare(bumon::F12.name(), Qt::CaseInsensitive) == 0;
  const bool f3 = column.compare(bumon::F3.name(), Qt::CaseInsensitive) == 0;
  if (!f12 && !f3) return false;
  // Only F12 limits its values, to 0 or 1 or empty; F3 takes any value.
  if (f12 && value && (*value < 0 || *value > 1)) return false;
  db::Transaction t(connection_);
  db::exec(connection_,
           QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
               .arg(bumon::kTable.sql(), (f12 ? bumon::F12 : bumon::F3).sql(), bumon::code.sql()),
           {sqlInt(value), code});
  t.commit();
  return true;
}
