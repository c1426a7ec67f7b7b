/*
 * Keeps voucher templates in the work database as header rows of DMemH and line rows of DMem,
 * joined on the header's group (GID) and code (ID = SNo). ensureTables creates both tables and the
 * seed header. headers and load read them, filtered through the login's access. Each writer first
 * refuses a view-only login, then a template refusal turns down, then a key that would collide.
 * Only after those checks does it run its statements, in one db::Transaction where more than one
 * statement is needed. refusal is the shared test of whether a template may be used: by its own
 * department and by the department (FlgT) of every line it holds.
 */
#include "vouchers/VoucherTemplateStore.h"

#include <QSet>
#include <array>

#include "core/services/AmountLimit.h"
#include "core/services/Ui.h"
#include "core/storage/SharedRows.h"
#include "core/storage/TableMaker.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/WWW_DMem.h"
#include "core/tables/WWW_DMemH.h"
#include "platform/db/Db.h"
#include "platform/db/Script.h"

namespace vouchers {

namespace {

namespace mem = core::tables::www::DMem;
namespace memh = core::tables::www::DMemH;
namespace bum = core::tables::aaa::BUMON;
namespace reg = core::tables::hm::Regist;

// The Regist row shared by readOptions and writeOptions: P1 holds the view and P2 the zero-amount
// choice.
constexpr int kOptionsRegist = 10;

// The columns of a template line besides its key, as stored.
const QString kLineColumns = core::tables::sqlList(std::array{
    mem::Lcode, mem::Rcode, mem::LHcode, mem::RHcode, mem::Lkingaku, mem::Rkingaku, mem::tekiyou1,
    mem::tekiyou2, mem::LflgS, mem::RflgS, mem::FlgT, mem::FlgU, mem::FlgV, mem::FlgW, mem::Lkamoku,
    mem::Rkamoku, mem::LHkamoku, mem::RHkamoku, mem::Bumonmei});

// Turns a class field into an integer column value: " 3 " gives 3, while an empty or non-numeric
// text gives NULL rather than 0.
QVariant classToSql(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? QVariant(v) : QVariant();
}

// Callers append the VALUES tuple: ensureTables a literal one with a NULL GID, the writers three
// bound placeholders.
const QString kInsertHeader =
    QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES ")
        .arg(memh::kTable.sql(), memh::GID.sql(), memh::ID.sql(), memh::Name.sql());

// "IS ?" lets a null GID match the lines of a template without a department, which "= ?" would
// never match; binds GID, then SNo.
const QString kDeleteLines = QStringLiteral("DELETE FROM %1 WHERE %2 IS ? AND %3 = ?")
                                 .arg(mem::kTable.sql(), mem::GID.sql(), mem::SNo.sql());
// Binds the new GID first, then the header's current GID and ID.
const QString kMoveHeader = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS ? AND %3 = ?")
                                .arg(memh::kTable.sql(), memh::GID.sql(), memh::ID.sql());

// A NULL column becomes an empty QString, so the draft never holds a null text.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Checks the key (GID, ID) with "IS", so a null gid asks about the headers without a department.
bool headerExists(const QVariant& gid, int id) {
  return db::scalar(db::WWW,
                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS ? AND %3 = ?")
                        .arg(memh::kTable.sql(), memh::GID.sql(), memh::ID.sql()),
                    {gid, id})
             .toInt() > 0;
}

// Returns false so a writer can refuse with "return refuseDuplicate();".
bool refuseDuplicate() {
  core::ui().warning(VoucherTemplateStore::duplicateMessage());
  return false;
}

// A negative department code stands for no department and becomes a NULL GID: -1 gives NULL, 0
// stays 0.
QVariant departmentValue(int code) { return code < 0 ? QVariant() : QVariant(code); }

// A writer's refusal for a view-only login, after its message.
bool refuseViewOnly(const core::Access& access) {
  // Unlike the other refusers, this returns true on refusal; callers then return false themselves.
  if (access.mayWrite()) return false;
  core::ui().information(core::Access::viewOnlyText());
  return true;
}

// Returns false, like refuseDuplicate, for the writers' "return refuseNoRight();".
bool refuseNoRight() {
  core::ui().information(core::Access::noRightText());
  return false;
}

}  // namespace

QString VoucherTemplateStore::duplicateMessage() {
  return QStringLiteral("正常に実行できませんでした。指定した番号の重複などが考えられます。");
}

QString VoucherTemplateStore::noDepartmentMessage() {
  return QStringLiteral("該当する部門がありません。");
}

void VoucherTemplateStore::ensureTables() {
  QStringList missing;
  // Keeps only the two template tables' statements from the work folder's full creation script.
  for (const QString& statement : db::splitScript(TMakeTable::MakeTableW())) {
    const db::StatementInfo info = db::analyzeStatement(statement);
    if (info.table.compare(memh::kTable.name(), Qt::CaseInsensitive) == 0 ||
        info.table.compare(mem::kTable.name(), Qt::CaseInsensitive) == 0)
      missing << statement;
  }
  const db::ScriptResult created = db::runScript(db::WWW, missing.join(QStringLiteral(";\n")));
  // The seed header goes in only when DMemH was created by this run, so an existing table is never
  // seeded twice.
  for (const QString& table : created.createdTables)
    if (table.compare(memh::kTable.name(), Qt::CaseInsensitive) == 0)
      db::exec(db::WWW, kInsertHeader + QStringLiteral("(NULL, 1, ?)"),
               {QStringLiteral("一時記憶")});
  // Run on every call; IF NOT EXISTS makes the repeat harmless.
  db::exec(db::WWW, QStringLiteral("CREATE INDEX IF NOT EXISTS \"ID\" ON %1(%2)")
                        .arg(memh::kTable.sql(), memh::ID.sql()));
}

QList<VoucherTemplateStore::Header> VoucherTemplateStore::headers(std::optional<int> department,
                                                                  const core::Access& access) {
  // Lists by ID then GID, so the same code in several groups comes together.
  db::Query q(db::WWW);
  if (department) {
    q.prepareOrThrow(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 = ? ORDER BY %2, %1")
            .arg(memh::GID.sql(), memh::ID.sql(), memh::Name.sql(), memh::kTable.sql()));
    q.addBind(*department);
  } else {
    q.prepareOrThrow(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %2, %1")
            .arg(memh::GID.sql(), memh::ID.sql(), memh::Name.sql(), memh::kTable.sql()));
  }
  q.execOrThrow();
  QList<Header> list;
  while (q.next()) {
    // A template of a department the login may not use is left out.
    if (!q.value(0).isNull() && !access.allows(q.value(0).toInt())) continue;
    list << Header{q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toInt()),
                   q.value(1).toInt(), textOf(q.value(2))};
  }
  return list;
}

// A login allowed every department skips the line query. Otherwise the header's own department is
// tested first, then each distinct FlgT of its lines; a line with a NULL FlgT never refuses.
QString VoucherTemplateStore::refusal(const Header& header, const core::Access& access) {
  if (access.allowsAll()) return QString();
  if (!header.GID.isNull() && !access.allows(header.GID.toInt()))
    return core::Access::noRightText();
  db::Query q(db::WWW);
  q.prepareOrThrow(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 IS ? AND %4 = ?")
                       .arg(mem::FlgT.sql(), mem::kTable.sql(), mem::GID.sql(), mem::SNo.sql()));
  q.addBind(header.GID).addBind(header.ID).execOrThrow();
  while (q.next())
    if (!q.value(0).isNull() && !access.allows(q.value(0).toInt()))
      return core::Access::noRightText();
  return QString();
}

int VoucherTemplateStore::registrationCode(int typed, int base) {
  // A code below 10000 is moved into the base's range: typed 25 with base 3 gives 30025; typed
  // 12345 is kept as it is.
  return typed < 10000 ? base * 10000 + typed : typed;
}

int VoucherTemplateStore::load(const Header& header, VoucherDraft& draft, int maxGyou,
                               bool zeroAmounts, const core::Access& access) {
  // The refusal comes before anything is written to the draft, which is why a -1 result leaves the
  // array untouched.
  if (const QString refused = refusal(header, access); !refused.isEmpty()) {
    core::ui().information(refused);
    return -1;
  }
  // Clamped so the draft index stays inside the array; a negative maxGyou loads nothing and clears
  // nothing.
  const int max = std::clamp(maxGyou, 0, kVoucherArraySize);
  db::Query q(db::WWW);
  q.prepareOrThrow(
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS ? AND %4 = ? ORDER BY %5")
          .arg(kLineColumns, mem::kTable.sql(), mem::GID.sql(), mem::SNo.sql(), mem::Sub_No.sql()));
  q.addBind(header.GID).addBind(header.ID).execOrThrow();
  int k = 0;
  // Stored lines beyond max are not read. Lines are packed into consecutive elements in Sub_No
  // order, so a gap left by a skipped blank element disappears on load.
  while (k < max && q.next()) {
    TDenpyou3& e = draft[std::size_t(k)];
    e.LCode = textOf(q.value(mem::Lcode.name()));
    e.RCode = textOf(q.value(mem::Rcode.name()));
    e.LHCode = textOf(q.value(mem::LHcode.name()));
    e.RHCode = textOf(q.value(mem::RHcode.name()));
    e.Lkingaku = zeroAmounts ? Amount() : db::moneyFromSql(q.value(mem::Lkingaku.name()));
    e.Rkingaku = zeroAmounts ? Amount() : db::moneyFromSql(q.value(mem::Rkingaku.name()));
    e.tekiyou1 = textOf(q.value(mem::tekiyou1.name()));
    e.tekiyou2 = textOf(q.value(mem::tekiyou2.name()));
    e.LflgS = textOf(q.value(mem::LflgS.name()));
    e.RflgS = textOf(q.value(mem::RflgS.name()));
    e.flgT = textOf(q.value(mem::FlgT.name()));
    // A NULL flag reads as 0.
    e.flgU = q.value(mem::FlgU.name()).toInt();
    e.flgV = q.value(mem::FlgV.name()).toInt();
    e.flgW = q.value(mem::FlgW.name()).toInt();
    e.Lkamoku = textOf(q.value(mem::Lkamoku.name()));
    e.Rkamoku = textOf(q.value(mem::Rkamoku.name()));
    e.LHkamoku = textOf(q.value(mem::LHkamoku.name()));
    e.RHkamoku = textOf(q.value(mem::RHkamoku.name()));
    e.Bumonmei = textOf(q.value(mem::Bumonmei.name()));
    ++k;
  }
  const int loaded = k;
  // Only elements from the last loaded one up to max are cleared; elements at or past max keep
  // what they held.
  for (; k < max; ++k) {
    TDenpyou3& e = draft[std::size_t(k)];
    for (QString* s :
         {&e.LCode, &e.RCode, &e.LHCode, &e.RHCode, &e.Lkamoku, &e.Rkamoku, &e.LHkamoku,
          &e.RHkamoku, &e.tekiyou1, &e.tekiyou2, &e.Bumonmei, &e.LflgS, &e.RflgS, &e.flgT})
      s->clear();
    e.Lkingaku = Amount();
    e.Rkingaku = Amount();
    e.flgU = e.flgV = e.flgW = 0;
  }
  return loaded;
}

bool VoucherTemplateStore::registerVoucher(const Header& header, int department,
                                           const VoucherDraft& draft, int maxGyou,
                                           const core::Access& access) {
  if (refuseViewOnly(access)) return false;
  // department is the target group: a negative one means no department and needs no right.
  if (department >= 0 && !access.allows(department)) return refuseNoRight();
  if (!refusal(header, access).isEmpty()) return refuseNoRight();
  const QVariant D = departmentValue(department);
  // True when the group changes: null to a department, a department to null, or one department to
  // another. With GID 2 and department 2, or a null GID and -1, nothing moves.
  const bool moves = !(header.GID.isNull() && D.isNull()) &&
                     (header.GID.isNull() || D.isNull() || header.GID.toInt() != D.toInt());
  // The target key is checked only when moving; staying in the same group simply replaces the
  // template's own lines.
  if (moves && headerExists(D, header.ID)) return refuseDuplicate();
  const int max = std::clamp(maxGyou, 0, kVoucherArraySize);
  for (int k = 0; k < max; ++k) {
    const TDenpyou3& e = draft[std::size_t(k)];
    // Every element up to max is checked, blank ones included, before the transaction starts, so a
    // refusal writes nothing.
    if (!e.Lkingaku.withinLimit() || !e.Rkingaku.withinLimit()) {
      core::ui().warning(core::amountLimitText(QStringLiteral("番号【%1】").arg(k + 1)));
      return false;
    }
  }
  db::Transaction t(db::WWW);
  // The header and its old lines leave their old group together.
  db::exec(db::WWW, kDeleteLines, {header.GID, header.ID});
  // A header that was never stored is created directly in the target group; an existing one is
  // moved there.
  if (!headerExists(header.GID, header.ID))
    db::exec(db::WWW, kInsertHeader + QStringLiteral("(?, ?, ?)"),
             {D, header.ID, db::textToSql(header.Name, 20)});
  else
    db::exec(db::WWW, kMoveHeader, {D, header.GID, header.ID});
  // Clears stray lines already held under the target key so the new Sub_No values cannot collide;
  // when nothing moves this repeats the first delete.
  db::exec(db::WWW, kDeleteLines, {D, header.ID});
  db::Query insert(db::WWW);
  // %1 is the line column list and %2 the table, so the key columns come first. The 22
  // placeholders match GID, SNo, Sub_No and the 19 columns of kLineColumns, in that order.
  insert.prepareOrThrow(
      QStringLiteral("INSERT INTO %2 (%3, %4, %5, %1) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
          .arg(kLineColumns, mem::kTable.sql(), mem::GID.sql(), mem::SNo.sql(), mem::Sub_No.sql()));
  for (int k = 0; k < max; ++k) {
    const TDenpyou3& e = draft[std::size_t(k)];
    // An element with no amount and no description is not stored, even if it carries codes. Its
    // Sub_No number is skipped, so Sub_No keeps the element's position.
    if (e.Lkingaku.isEmpty() && e.Rkingaku.isEmpty() && e.tekiyou1.isEmpty() &&
        e.tekiyou2.isEmpty())
      continue;
    // The class fields go through classToSql, so a text that is not a number is stored as NULL.
    insert.bindAll({D,
                    header.ID,
                    k + 1,
                    db::textToSql(e.LCode),
                    db::textToSql(e.RCode),
                    db::textToSql(e.LHCode),
                    db::textToSql(e.RHCode),
                    db::moneyToSql(e.Lkingaku),
                    db::moneyToSql(e.Rkingaku),
                    db::textToSql(e.tekiyou1),
                    db::textToSql(e.tekiyou2),
                    classToSql(e.LflgS),
                    classToSql(e.RflgS),
                    classToSql(e.flgT),
                    e.flgU,
                    e.flgV,
                    e.flgW,
                    db::textToSql(e.Lkamoku),
                    db::textToSql(e.Rkamoku),
                    db::textToSql(e.LHkamoku),
                    db::textToSql(e.RHkamoku),
                    db::textToSql(e.Bumonmei)});
    insert.execOrThrow();
  }
  t.commit();
  return true;
}

// A single insert, so no transaction is needed; the new header starts with no lines.
bool VoucherTemplateStore::addHeader(const Header& header, const core::Access& access) {
  if (refuseViewOnly(access)) return false;
  if (!header.GID.isNull() && !access.allows(header.GID.toInt())) return refuseNoRight();
  if (headerExists(header.GID, header.ID)) return refuseDuplicate();
  db::exec(db::WWW, kInsertHeader + QStringLiteral("(?, ?, ?)"),
           {header.GID, header.ID, db::textToSql(header.Name, 20)});
  return true;
}

bool VoucherTemplateStore::updateHeader(const Header& old, int newId, const QString& newName,
                                        const core::Access& access) {
  if (refuseViewOnly(access)) return false;
  if (!refusal(old, access).isEmpty()) return refuseNoRight();
  // The duplicate test looks only within the header's own group, since the group does not change
  // here.
  if (newId != old.ID && headerExists(old.GID, newId)) return refuseDuplicate();
  db::Transaction t(db::WWW);
  db::exec(db::WWW,
           QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 IS ? AND %2 = ?")
               .arg(memh::kTable.sql(), memh::ID.sql(), memh::Name.sql(), memh::GID.sql()),
           {newId, db::textToSql(newName, 20), old.GID, old.ID});
  // Lines already under the new code in this group would collide with the renamed ones on Sub_No;
  // as no header had that code, they are deleted first.
  if (newId != old.ID) {
    // Lines left behind under a code no header has could never be loaded again.
    db::exec(db::WWW, kDeleteLines, {old.GID, newId});
    db::exec(db::WWW,
             QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 IS ? AND %2 = ?")
                 .arg(mem::kTable.sql(), mem::SNo.sql(), mem::GID.sql()),
             {newId, old.GID, old.ID});
  }
  t.commit();
  return true;
}

// Only the lines of the header's own group go. Lines with the same code under another GID stay,
// together with that group's header.
bool VoucherTemplateStore::deleteHeader(const Header& header, const core::Access& access) {
  if (refuseViewOnly(access)) return false;
  if (!refusal(header, access).isEmpty()) return refuseNoRight();
  db::Transaction t(db::WWW);
  db::exec(db::WWW,
           QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 IS ?")
               .arg(mem::kTable.sql(), mem::SNo.sql(), mem::GID.sql()),
           {header.ID, header.GID});
  db::exec(db::WWW,
           QStringLiteral("DELETE FROM %1 WHERE %2 IS ? AND %3 = ?")
               .arg(memh::kTable.sql(), memh::GID.sql(), memh::ID.sql()),
           {header.GID, header.ID});
  t.commit();
  return true;
}

bool VoucherTemplateStore::moveDepartment(const Header& header, const QString& typed,
                                          const core::Access& access) {
  if (refuseViewOnly(access)) return false;
  if (!refusal(header, access).isEmpty()) return refuseNoRight();
  bool ok = false;
  // The typed text must be an integer that is a department code of BUMON in the data set's
  // database.
  const int T = typed.trimmed().toInt(&ok);
  if (!ok || db::scalar(db::AAA,
                        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                            .arg(bum::kTable.sql(), bum::code.sql()),
                        {T})
                     .toInt() == 0) {
    core::ui().warning(noDepartmentMessage());
    return false;
  }
  // Typing the template's own department succeeds with nothing written, before the right to that
  // department is tested.
  if (!header.GID.isNull() && header.GID.toInt() == T) return true;
  if (!access.allows(T)) return refuseNoRight();
  if (headerExists(T, header.ID)) return refuseDuplicate();
  db::Transaction t(db::WWW);
  // The header and its lines change group in one transaction, so they never end up in different
  // groups.
  db::exec(db::WWW, kMoveHeader, {T, header.GID, header.ID});
  db::exec(db::WWW,
           QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS ? AND %3 = ?")
               .arg(mem::kTable.sql(), mem::GID.sql(), mem::SNo.sql()),
           {T, header.GID, header.ID});
  t.commit();
  return true;
}

// Every key is computed and tested in memory first; the writes start only when no line and no
// header would collide.
bool VoucherTemplateStore::regroup(const core::Access& access) {
  if (refuseViewOnly(access)) return false;
  if (!access.allowsAll()) {
    core::ui().information(core::Access::allDepartmentsText());
    return false;
  }
  // The keys after the change, checked before anything is written.
  const auto key = [](const QVariant& v) {
    // A null group is written "-", so line keys look like "-/5/1" and "3/5/1".
    return v.isNull() ? QStringLiteral("-") : v.toString();
  };
  QSet<QString> lineKeys;
  QHash<int, QVariant> groupOfCode;  // the FlgT of the first line of each code, in the
                                     // order of the regrouped keys
  {
    db::Query q(db::WWW);
    // Sorting by FlgT first means that, for each code, groupOfCode takes the line with the
    // smallest FlgT in that order: code 5 with lines of FlgT 3 and 1 gives the header group 1.
    q.execOrThrow(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1, %2, %3")
                      .arg(mem::FlgT.sql(), mem::SNo.sql(), mem::Sub_No.sql(), mem::kTable.sql()));
    while (q.next()) {
      // FlgT is normalised to an integer so its key text matches the integer GIDs read by
      // headers().
      const QVariant flgT = q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toInt());
      const QString k = key(flgT) + u'/' + key(q.value(1)) + u'/' + key(q.value(2));
      if (lineKeys.contains(k)) return refuseDuplicate();
      lineKeys.insert(k);
      const int sno = q.value(1).toInt();
      if (!groupOfCode.contains(sno)) groupOfCode.insert(sno, flgT);
    }
  }
  // Called without access, so every header is read, whatever group it is in.
  const QList<Header> list = headers();
  QSet<QString> headerKeys;
  QList<QPair<Header, QVariant>> moves;
  for (const Header& h : list) {
    // A header whose code has no lines keeps its present group.
    const QVariant gid = groupOfCode.contains(h.ID) ? groupOfCode.value(h.ID) : h.GID;
    const QString k = key(gid) + u'/' + QString::number(h.ID);
    if (headerKeys.contains(k)) return refuseDuplicate();
    headerKeys.insert(k);
    moves << qMakePair(h, gid);
  }
  db::Transaction t(db::WWW);
  // Every line takes its own FlgT as its group in one statement.
  db::exec(db::WWW, QStringLiteral("UPDATE %1 SET %2 = %3")
                        .arg(mem::kTable.sql(), mem::GID.sql(), mem::FlgT.sql()));
  // Headers go through a free key first so two swapped groups never meet.
  const int parked = db::scalar(db::WWW, QStringLiteral("SELECT COALESCE(MIN(%1), 0) FROM %2")
                                             .arg(memh::ID.sql(), memh::kTable.sql()))
                         .toInt();
  int n = 0;
  // First pass: each header keeps its group but takes a parking code, so headers whose codes are
  // swapped between groups never share a key mid-way. For example, A/5 and B/5 may be trading
  // groups.
  for (const auto& [h, gid] : moves)
    db::exec(db::WWW,
             QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 IS ? AND %2 = ?")
                 .arg(memh::kTable.sql(), memh::ID.sql(), memh::GID.sql()),
             {parked - 1 - n++, h.GID, h.ID});
  // Second pass: n restarts at 0, so each header is found again by its parking code and given its
  // new group and original ID.
  n = 0;
  for (const auto& [h, gid] : moves)
    db::exec(db::WWW,
             QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %2 IS ? AND %3 = ?")
                 .arg(memh::kTable.sql(), memh::GID.sql(), memh::ID.sql()),
             {gid, h.ID, h.GID, parked - 1 - n++});
  t.commit();
  return true;
}

VoucherTemplateStore::Options VoucherTemplateStore::readOptions() {
  Options o;
  // A missing row leaves the defaults. P1 values other than 1 fall back to view 0.
  if (const std::optional<QSqlRecord> r = core::readRegist(kOptionsRegist)) {
    o.view = r->value(reg::P1.name()).toInt() == 1 ? 1 : 0;
    o.zeroAmounts = r->value(reg::P2.name()).toInt() == 1;
  }
  return o;
}

void VoucherTemplateStore::writeOptions(const Options& options, const core::Access& access) {
  // Returns without any message, unlike the writers' refusals.
  if (!access.mayWrite()) return;  // the program folder's settings stay as they are
  core::writeRegist(kOptionsRegist, {{reg::P1.name(), options.view},
                                     {reg::P2.name(), options.zeroAmounts ? 1 : 0}});
}

}  // namespace vouchers
