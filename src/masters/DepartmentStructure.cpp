/*
 * Changes the numbering of departments in the open data set: adding one at the end, inserting one
 * at a code, removing one and swapping two. Insert, remove and swap move the department code in
 * BUMON, the per-department chart tables, the journal lines of denpyou1 and, with the work file
 * open, its template and description tables, and rebuildAnbunwari makes the bumon<k> ratio columns
 * follow. apply runs the data-set and work-file steps in one transaction with the work file
 * attached, and only after the commit renames the cyuki<code>.txt note files by the same moves.
 * Moves are lists of (to, from) pairs, run in an order that keeps each target code free.
 */
#include "masters/DepartmentStructure.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <utility>

#include "core/services/Ui.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_Mkamoku2.h"
#include "core/tables/AAA_anbunwari.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_DMem.h"
#include "core/tables/WWW_DMemH.h"
#include "core/tables/WWW_TEKIYOU.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

namespace an = core::tables::aaa::anbunwari;
namespace bumon = core::tables::aaa::BUMON;
namespace den = core::tables::aaa::denpyou1;
namespace mk = core::tables::aaa::Mkamoku;
namespace dmem = core::tables::www::DMem;
namespace dmemh = core::tables::www::DMemH;
namespace tekiyou = core::tables::www::TEKIYOU;

using core::tables::Column;
using core::tables::Table;

// The per-department tables of the chart with their department column.
const std::pair<Table, Column> kDepartmentCharts[] = {
    {mk::kTable, mk::B_ID},
    {core::tables::aaa::Mkamoku2::kTable, core::tables::aaa::Mkamoku2::B_ID},
    {core::tables::aaa::Mhojokamoku::kTable, core::tables::aaa::Mhojokamoku::B_ID}};

// The ratio table, whose department columns are named bumon<k>; during a rebuild the old table
// waits under kRatiosOld, which is dropped first if left over.
const QString kRatios = an::kTable.name();
const QString kRatiosOld = QStringLiteral("TMPTB");

// Example: 3 gives "bumon3".
QString column(int code) { return QStringLiteral("bumon%1").arg(code); }

// Codes of the department columns of anbunwari by their names (bumon<k>).
QList<int> ratioColumns() {
  // Matched case-insensitively, so BUMON12 counts as 12; the codes come in the table's column
  // order, not sorted.
  static const QRegularExpression re(QStringLiteral("^bumon([0-9]+)$"),
                                     QRegularExpression::CaseInsensitiveOption);
  QList<int> codes;
  for (const db::ColumnInfo& c : db::tableLayout(db::AAA, kRatios).columns) {
    const auto m = re.match(c.name);
    if (m.hasMatch()) codes << m.captured(1).toInt();
  }
  return codes;
}

// Every row, the total row (code 0) included, unlike departmentCount, which counts codes above 0.
int bumonRows() {
  return db::scalar(db::AAA, QStringLiteral("SELECT count(*) FROM %1").arg(bumon::kTable.sql()))
      .toInt();
}

// A department has accounts when Mkamoku holds at least one row for it.
bool hasAccounts(int department) {
  return db::scalar(db::AAA,
                    QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                        .arg(mk::kTable.sql(), mk::B_ID.sql()),
                    {department})
             .toInt() > 0;
}

// "UPDATE t SET c = ? WHERE c = ?": the rows of one code take another.
QString moveColumn(const Table& table, const Column& column, const QString& prefix = QString()) {
  // prefix is the attached work file's schema prefix when the table lives there; the statement is
  // bound as {to, from}.
  return QStringLiteral("UPDATE %1%2 SET %3 = ? WHERE %3 = ?")
      .arg(prefix, table.sql(), column.sql());
}

QString deleteWhere(const Table& table, const Column& column, const QString& prefix = QString()) {
  return QStringLiteral("DELETE FROM %1%2 WHERE %3 = ?").arg(prefix, table.sql(), column.sql());
}

QString insertDepartment() {
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
      .arg(bumon::kTable.sql(), bumon::code.sql());
}

// The schema the work folder's file is attached under for a change.
const QString kWorkSchema = QStringLiteral("work");
const QString kFailure = QStringLiteral("部門の構成を変更できませんでしたので、元に戻しました。\n");

}  // namespace

DepartmentStructure::DepartmentStructure(core::OpenDataSet dataSet) : ds_(std::move(dataSet)) {}

bool DepartmentStructure::locked() const { return ds_.locked; }

int DepartmentStructure::departmentCount() const {
  return db::scalar(db::AAA, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 > 0")
                                 .arg(bumon::kTable.sql(), bumon::code.sql()))
      .toInt();
}

bool DepartmentStructure::hasChart() const {
  return !db::scalar(db::AAA, QStringLiteral("SELECT 1 FROM %1 LIMIT 1")
                                  .arg(core::tables::aaa::kamoku::kTable.sql()))
              .isNull();
}

// Accepts one to three digits after trimming, within 1..departments: " 07 " gives 7 when there are
// at least 7 departments, while "0", "1000" or "-2" give nullopt.
std::optional<int> DepartmentStructure::parseCode(const QString& text, int departments) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
  const QString t = text.trimmed();
  if (!digits.match(t).hasMatch()) return std::nullopt;
  const int code = t.toInt();
  if (code < 1 || code > departments) return std::nullopt;
  return code;
}

DepartmentStructure::Result DepartmentStructure::apply(const std::function<void()>& data,
                                                       const WorkPart& work,
                                                       const QList<std::pair<int, int>>& notes) {
  try {
    // The work file joins the data set's transaction: both are written or
    // neither, whatever stops the program in between.
    std::optional<db::AttachedFile> workFile;
    if (db::isOpen(db::WWW))
      workFile.emplace(db::AAA, kWorkSchema,
                       QDir(db::folderOf(db::WWW)).filePath(db::fileNameOf(db::WWW)));
    db::Transaction tx(db::AAA);
    data();
    // Without an open work file the work step is skipped and only the data set changes.
    if (workFile) work(*workFile);
    tx.commit();
  } catch (const db::DbError& e) {
    core::ui().error(kFailure + e.message());
    return Result::Failed;
  }
  // The note files are renamed only after the commit, so a failed change leaves them as they were.
  renameNotes(notes);
  return Result::Done;
}

// Recreates anbunwari with columns bumon1..bumon<columns>, copying each old bumon<k> into
// bumon<map(k)> and dropping any whose target falls outside 1..columns, so a map result of 0 drops
// it. Example: four old columns with map k<3 ? k : k+1 and columns 5 give 1→1, 2→2, 3→4, 4→5, with
// bumon3 left empty.
void DepartmentStructure::rebuildAnbunwari(int columns, const std::function<int(int)>& map) {
  QStringList defs{an::code.sql() + QStringLiteral(" VARCHAR(5)"),
                   an::科目名.sql() + QStringLiteral(" VARCHAR(40)"),
                   an::FlgA.sql() + QStringLiteral(" INTEGER"),
                   an::FlgB.sql() + QStringLiteral(" INTEGER"),
                   an::FlgC.sql() + QStringLiteral(" INTEGER"),
                   an::合計.sql() + QStringLiteral(" INTEGER")};
  for (int k = 1; k <= columns; ++k) defs << db::quoteId(column(k)) + QStringLiteral(" INTEGER");
  defs << QStringLiteral("PRIMARY KEY (%1)").arg(an::code.sql());
  const QString create =
      QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);").arg(an::kTable.sql(), defs.join(u", "));

  db::Transaction tx(db::AAA);
  // Without an old table there is nothing to copy and the new one is created empty.
  const bool existed = db::tableExists(db::AAA, kRatios);
  QList<int> old;
  if (existed) {
    old = ratioColumns();
    db::dropTable(db::AAA, kRatiosOld);
    // The old table is renamed away before the create, since CREATE TABLE IF NOT EXISTS would
    // otherwise keep it unchanged.
    db::renameTable(db::AAA, kRatios, kRatiosOld);
  }
  db::runScript(db::AAA, create);
  if (existed) {
    QStringList to, from;
    // Fixed columns are copied only where the old table has them, so an older layout still copies.
    for (const Column& fixed : an::kColumns) {
      if (!db::hasColumn(db::AAA, kRatiosOld, fixed.name())) continue;
      to << fixed.sql();
      from << fixed.sql();
    }
    for (int k : old) {
      const int target = map(k);
      if (target < 1 || target > columns) continue;
      to << db::quoteId(column(target));
      from << db::quoteId(column(k));
    }
    // The two lists stay in step, so each value lands in its mapped column; columns not listed get
    // NULL.
    db::exec(db::AAA,
             QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                 .arg(an::kTable.sql(), to.join(u','), from.join(u','), db::quoteId(kRatiosOld)));
    db::dropTable(db::AAA, kRatiosOld);
  }
  tx.commit();
}

void DepartmentStructure::checkAnbunwari() {
  if (locked()) return;
  // One ratio column per BUMON row other than the total row; nothing is done when BUMON is empty.
  const int wanted = bumonRows() - 1;
  if (wanted < 0) return;
  if (db::tableExists(db::AAA, kRatios)) {
    QList<int> have = ratioColumns();
    std::sort(have.begin(), have.end());
    bool same = have.size() == wanted;
    // The columns must be exactly bumon1..bumon<wanted>: with a total row and three departments,
    // bumon1 and bumon2 alone fail and are rebuilt as bumon1..bumon3, keeping the first two.
    for (int k = 0; same && k < wanted; ++k) same = have[k] == k + 1;
    if (same) return;
  }
  // The identity map keeps each column under its own code and drops those above wanted.
  rebuildAnbunwari(wanted, [](int k) { return k; });
}

bool DepartmentStructure::ensureTotalRow() {
  if (locked()) return false;
  db::Transaction tx(db::AAA);
  bool created = false;
  // Reads the name of the row with the lowest code.
  const QVariant firstName =
      db::scalar(db::AAA, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1")
                              .arg(bumon::Bumonmei.sql(), bumon::kTable.sql(), bumon::code.sql()));
  if (firstName.isNull() || firstName.toString().isEmpty()) {
    db::exec(
        db::AAA,
        QStringLiteral("DELETE FROM %1 WHERE %2 = 0").arg(bumon::kTable.sql(), bumon::code.sql()));
    db::exec(db::AAA,
             QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (0, ?)")
                 .arg(bumon::kTable.sql(), bumon::code.sql(), bumon::Bumonmei.sql()),
             {QStringLiteral("合　計")});
    created = true;
  }
  // Applied whether or not the row was just made, so the code 0 row ends with F1 and F11 empty and
  // F4 0.
  db::exec(db::AAA, QStringLiteral("UPDATE %1 SET %2 = NULL, %3 = NULL, %4 = 0 WHERE %5 = 0")
                        .arg(bumon::kTable.sql(), bumon::F1.sql(), bumon::F11.sql(),
                             bumon::F4.sql(), bumon::code.sql()));
  tx.commit();
  // Runs after the commit in its own transaction, giving a newly made total row at least one
  // department.
  if (created && departmentCount() == 0) addDepartment();
  return created;
}

std::optional<int> DepartmentStructure::addDepartment() {
  if (locked()) return std::nullopt;
  const int n = departmentCount();
  if (n >= kMaxDepartments) {
    core::ui().warning(QStringLiteral("部門は%1まで登録できます。").arg(kMaxDepartments));
    return std::nullopt;
  }
  // The new code is one above the highest code of any row, so 1 on an empty BUMON.
  const int P = db::scalar(db::AAA, QStringLiteral("SELECT coalesce(max(%1), 0) FROM %2")
                                        .arg(bumon::code.sql(), bumon::kTable.sql()))
                    .toInt() +
                1;
  try {
    db::Transaction tx(db::AAA);
    const int N = bumonRows() + 1;  // rows once the new one exists, total row included
    // Example: rows 0, 1, 2 give P 3 and three columns, bumon1 and bumon2 kept in place and bumon3
    // empty.
    rebuildAnbunwari(N - 1, [P](int k) { return k < P ? k : k + 1; });
    db::exec(db::AAA, insertDepartment(), {P});
    tx.commit();
  } catch (const db::DbError& e) {
    core::ui().error(kFailure + e.message());
    return std::nullopt;
  }
  return P;
}

// Department `from` takes the code `to` in the data set ('AAA').
void DepartmentStructure::moveAaa(int to, int from) {
  // Chart rows and journal lines (FlgT) of `from` take `to`; insertAt and remove order their moves
  // so `to` is free.
  for (const auto& [table, department] : kDepartmentCharts)
    db::exec(db::AAA, moveColumn(table, department), {to, from});
  db::exec(db::AAA, moveColumn(den::kTable, den::FlgT), {to, from});
  // FlgW names the counterpart department only in that mode; otherwise it is a
  // mark (1) that must keep its value.
  if (ds_.naitoriMode == 1) db::exec(db::AAA, moveColumn(den::kTable, den::FlgW), {to, from});
  // With per-department numbering the moved lines take the new department's series: a line of
  // department 2 numbered 20015 moved to 3 becomes 30015.
  if (ds_.renbanMode == 1)
    db::exec(db::AAA,
             QStringLiteral("UPDATE %1 SET %2 = %3 * 10000 + (%2 % 10000) WHERE %3 = ?")
                 .arg(den::kTable.sql(), den::SNo.sql(), den::FlgT.sql()),
             {to});
}

// The same in the work folder's file: templates and remembered descriptions.
void DepartmentStructure::moveWww(const db::AttachedFile& work, int to, int from) {
  if (work.hasTable(dmemh::kTable.name()))
    db::exec(db::AAA, moveColumn(dmemh::kTable, dmemh::GID, work.prefix()), {to, from});
  // DMem rows are found by FlgT, and both their GID and FlgT are set to the new code.
  if (work.hasTable(dmem::kTable.name()))
    db::exec(db::AAA,
             QStringLiteral("UPDATE %1%2 SET %3 = ?, %4 = ? WHERE %4 = ?")
                 .arg(work.prefix(), dmem::kTable.sql(), dmem::GID.sql(), dmem::FlgT.sql()),
             {to, to, from});
  if (work.hasTable(tekiyou::kTable.name()))
    db::exec(db::AAA, moveColumn(tekiyou::kTable, tekiyou::BMNFlg, work.prefix()), {to, from});
}

void DepartmentStructure::renameNotes(const QList<std::pair<int, int>>& moves) {
  // Final place of each original file: follow the moves in order.
  QMap<int, int> finalOf;  // original code → final code (0: removed)
  QMap<int, int> holder;   // current code → original code
  for (const auto& [to, from] : moves) {
    // A code moved earlier in the list is traced back to its original: in an exchange
    // {-1,a},{a,b},{b,-1}, a ends as b and b ends as a.
    const int original = holder.contains(from) ? holder.take(from) : from;
    if (to != 0) {  // -1 is the exchange's holding code
      holder.insert(to, original);
      finalOf.insert(original, to);
    } else {
      finalOf.insert(original, 0);
    }
  }
  const QDir dir(ds_.dataPath);
  auto name = [](int code) { return QStringLiteral("cyuki%1.txt").arg(code); };
  auto temp = [](int code) { return QStringLiteral("cyuki%1.txt.moving").arg(code); };
  QList<int> moved;
  // Two phases: every file goes first to a .moving name, so no rename overwrites a file that still
  // has to move. Example: remove(2) of four gives 2→0, 3→2, 4→3, so cyuki2.txt is deleted and
  // cyuki3.txt and cyuki4.txt end as cyuki2.txt and cyuki3.txt.
  for (auto it = finalOf.cbegin(); it != finalOf.cend(); ++it) {
    if (!dir.exists(name(it.key()))) continue;
    if (it.value() == 0) {
      QFile::remove(dir.filePath(name(it.key())));
      continue;
    }
    QFile::remove(dir.filePath(temp(it.key())));
    // A file that cannot be renamed keeps its name and is left out of the second phase.
    if (QFile::rename(dir.filePath(name(it.key())), dir.filePath(temp(it.key()))))
      moved << it.key();
  }
  for (int original : moved) {
    const QString target = dir.filePath(name(finalOf.value(original)));
    // Any file already at the target is removed first.
    QFile::remove(target);
    QFile::rename(dir.filePath(temp(original)), target);
  }
}

DepartmentStructure::Result DepartmentStructure::insertAt(int P) {
  if (locked()) return Result::Locked;
  const int n = departmentCount();
  // P must be an existing code; the department at P and all above it move up by one.
  if (P < 1 || P > n) return Result::Refused;
  if (n >= kMaxDepartments) {
    core::ui().warning(QStringLiteral("部門は%1まで登録できます。").arg(kMaxDepartments));
    return Result::Refused;
  }
  QList<std::pair<int, int>> moves;
  // Example: n 3, P 2 gives (4,3), (3,2).
  for (int b = n + 1; b >= P + 1; --b) moves << std::pair{b, b - 1};
  return apply(
      [&] {
        // Ratio columns from P up shift by one, leaving bumon<P> empty for the new department.
        rebuildAnbunwari(n + 1, [P](int k) { return k < P ? k : k + 1; });
        // Downwards from the top, so that no code is taken while it is still in use.
        for (const auto& [to, from] : moves) moveAaa(to, from);
        for (const auto& [to, from] : moves)
          db::exec(db::AAA, moveColumn(bumon::kTable, bumon::code), {to, from});
        // Code P is free once the moves are done; the new row holds only its code.
        db::exec(db::AAA, insertDepartment(), {P});
      },
      [&](const db::AttachedFile& work) {
        for (const auto& [to, from] : moves) moveWww(work, to, from);
      },
      moves);
}

DepartmentStructure::Result DepartmentStructure::remove(int P) {
  if (locked()) return Result::Locked;
  const int n = departmentCount();
  // The last department cannot be removed.
  if (n <= 1) {
    core::ui().information(QStringLiteral("削除できる部門がありません。"));
    return Result::Refused;
  }
  if (P < 1 || P > n) return Result::Refused;
  QList<std::pair<int, int>> moves;
  // Example: n 4, P 2 gives (2,3), (3,4); the notes put (0,P) first so P's note file is deleted.
  for (int c = P + 1; c <= n; ++c) moves << std::pair{c - 1, c};
  QList<std::pair<int, int>> notes{{0, P}};
  notes << moves;
  return apply(
      [&] {
        // P's chart rows and journal lines are deleted before anything moves into its code.
        for (const auto& [table, department] : kDepartmentCharts)
          db::exec(db::AAA, deleteWhere(table, department), {P});
        db::exec(db::AAA, deleteWhere(den::kTable, den::FlgT), {P});
        // bumon<P> maps to 0 and is dropped; the columns above it shift down one.
        rebuildAnbunwari(n - 1, [P](int k) { return k < P ? k : (k == P ? 0 : k - 1); });
        // Upwards, so that each code is free before the next department takes it.
        for (const auto& [to, from] : moves) moveAaa(to, from);
        // The BUMON row P must go before P+1 takes its code.
        db::exec(db::AAA, deleteWhere(bumon::kTable, bumon::code), {P});
        for (const auto& [to, from] : moves)
          db::exec(db::AAA, moveColumn(bumon::kTable, bumon::code), {to, from});
      },
      [&](const db::AttachedFile& work) {
        // The deleted department's templates would block its successor's move.
        if (work.hasTable(dmemh::kTable.name()))
          db::exec(db::AAA, deleteWhere(dmemh::kTable, dmemh::GID, work.prefix()), {P});
        if (work.hasTable(dmem::kTable.name()))
          db::exec(db::AAA,
                   QStringLiteral("DELETE FROM %1%2 WHERE %3 = ? OR %4 = ?")
                       .arg(work.prefix(), dmem::kTable.sql(), dmem::GID.sql(), dmem::FlgT.sql()),
                   {P, P});
        for (const auto& [to, from] : moves) moveWww(work, to, from);
      },
      notes);
}

DepartmentStructure::Result DepartmentStructure::exchange(int a, int b) {
  if (locked()) return Result::Locked;
  const int n = departmentCount();
  if (a < 1 || b < 1 || a > n || b > n || a == b) return Result::Refused;
  // Both departments must have rows in Mkamoku.
  if (!hasAccounts(a) || !hasAccounts(b)) {
    core::ui().information(QStringLiteral("この部門間の移動は出来ません。"));
    return Result::Refused;
  }
  // -1 holds a while b takes its code, then -1 becomes b; the note files follow the same three
  // moves.
  const QList<std::pair<int, int>> swap{{-1, a}, {a, b}, {b, -1}};
  return apply(
      [&] {
        // The ratio columns are swapped only when the table holds both columns; otherwise they
        // stay.
        if (db::tableExists(db::AAA, kRatios)) {
          const QList<int> have = ratioColumns();
          if (have.contains(a) && have.contains(b))
            // The right-hand sides read the row's values before the update.
            db::exec(db::AAA,
                     QStringLiteral("UPDATE %1 SET %2 = %3, %3 = %2")
                         .arg(an::kTable.sql(), db::quoteId(column(a)), db::quoteId(column(b))));
        }
        // Every chart table and the journal lines pass through the three moves in order.
        for (const auto& [to, from] : swap) {
          for (const auto& [table, department] : kDepartmentCharts)
            db::exec(db::AAA, moveColumn(table, department), {to, from});
          db::exec(db::AAA, moveColumn(den::kTable, den::FlgT), {to, from});
          if (ds_.naitoriMode == 1)
            db::exec(db::AAA, moveColumn(den::kTable, den::FlgW), {to, from});
        }
        if (ds_.renbanMode == 1) {
          // Through negative numbers, which no voucher uses, to the new department's series.
          db::exec(db::AAA,
                   QStringLiteral("UPDATE %1 SET %2 = -(%3 * 10000 + (%2 % 10000)) WHERE %3 IN "
                                  "(?, ?) AND %2 > 0")
                       .arg(den::kTable.sql(), den::SNo.sql(), den::FlgT.sql()),
                   {a, b});
          // Example with a 2 and b 5: a line moved to 5 numbered 20015 became -50015 and now
          // 50015; lines numbered 0 or below are untouched by both steps.
          db::exec(db::AAA,
                   QStringLiteral("UPDATE %1 SET %2 = -%2 WHERE %3 IN (?, ?) AND %2 < 0")
                       .arg(den::kTable.sql(), den::SNo.sql(), den::FlgT.sql()),
                   {a, b});
        }
        // BUMON codes swap last, through the same -1 holding row.
        for (const auto& [to, from] : swap)
          db::exec(db::AAA, moveColumn(bumon::kTable, bumon::code), {to, from});
      },
      [&](const db::AttachedFile& work) {
        // Templates and descriptions are kept per department only with per-department numbering.
        if (ds_.renbanMode == 1)
          for (const auto& [to, from] : swap) moveWww(work, to, from);
      },
      swap);
}

}  // namespace masters
