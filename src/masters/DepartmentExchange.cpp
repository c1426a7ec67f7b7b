/*
 * Copies chosen departments between the open data set ('AAA') and a data file in another folder.
 * Export writes the shared chart tables and the departments' chart copies and journal lines into
 * the folder's file. Import overwrites the open data set's existing department chart rows and
 * replaces those departments' journal lines. Both entry points follow the same order: ask, check
 * access, validate the folder, open a folder connection, then run refusals and copies inside
 * `guarded`. `guarded` turns a `Stop` into Refused and a `DbError` into Failed, and the copies run
 * in a single transaction on the written side.
 */
#include "masters/DepartmentExchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/storage/DataFileCheck.h"
#include "core/storage/DataLockStore.h"
#include "core/storage/SharedRows.h"
#include "core/storage/TableCsv.h"
#include "core/storage/TableMaker.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_LockF.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_Mkamoku2.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_head.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/AAA_kamoku2.h"
#include "core/tables/HM_HeadM.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace bumon = core::tables::aaa::BUMON;
namespace kamoku = core::tables::aaa::kamoku;
namespace mk = core::tables::aaa::Mkamoku;
namespace mk2 = core::tables::aaa::Mkamoku2;
namespace mhojo = core::tables::aaa::Mhojokamoku;
namespace headm = core::tables::hm::HeadM;

using core::tables::Column;
using core::tables::Table;

// Shown when the typed folder resolves to the open data set's own folders.
const QString kWrongFolder =
    QStringLiteral("データパス名の設定が間違っていますので、この処理は中止します。");
const QString kBadPath = QStringLiteral("パス名が不正であるので、実行できません。");
// The name of the journal table, used for existence checks and whole-table copies.
const QString kJournal = den::kTable.name();
const QString kNotExported =
    QStringLiteral("部門データを出力できませんでした。出力先のデータは元のままです。");
const QString kNotImported =
    QStringLiteral("部門データを入力できませんでした。データは元のままです。");

// A refusal found while copying: shown after everything was rolled back.
struct Stop : std::runtime_error {
  // `what()` is a fixed text. The Japanese text to show travels in `message`.
  explicit Stop(const QString& text) : std::runtime_error("stop"), message(text) {}
  QString message;
};

#ifdef Q_OS_WIN
// Path comparison is case-insensitive on Windows and exact elsewhere.
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// A path with its existing part resolved (links, ".", ".."), and what does not
// exist yet appended as written.
QString canonical(const QString& absolutePath) {
  // Trailing slashes are dropped, but a lone "/" is kept.
  QString existing = QDir::fromNativeSeparators(absolutePath);
  while (existing.size() > 1 && existing.endsWith(u'/')) existing.chop(1);
  QStringList rest;
  // Walks up until an existing ancestor is found. Example: for "/data/new/sub" with only "/data"
  // existing, rest becomes ["new", "sub"] and the result is canonical("/data") + "/new/sub".
  while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
    const QFileInfo info(existing);
    rest.prepend(info.fileName());
    const QString parent = info.path();
    // A root that does not exist is its own parent, so the loop stops there instead of running
    // forever.
    if (parent == existing) break;
    existing = parent;
  }
  QString out = QFileInfo(existing).canonicalFilePath();
  // If the existing part cannot be resolved, the cleaned text is used.
  if (out.isEmpty()) out = QDir::cleanPath(existing);
  for (const QString& part : rest) out = QDir::cleanPath(out + u'/' + part);
  return out;
}

bool samePath(const QString& a, const QString& b) {
  // An empty path never matches. An unresolvable canonical path therefore never counts as the open
  // data set's folder.
  return !a.isEmpty() && a.compare(b, kPathCase) == 0;
}

// Example: placeholders(3) gives "?, ?, ?", which is bound with `values` of the same list.
QString placeholders(int n) {
  QStringList marks;
  for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
  return marks.join(QStringLiteral(", "));
}

QVariantList values(const QList<int>& codes) {
  QVariantList out;
  for (int c : codes) out << c;
  return out;
}

// Keys (SNo, Sub_No) of the journal lines of the departments on a connection.
QSet<QPair<qint64, qint64>> lineKeys(const QString& connection, const QList<int>& departments) {
  QSet<QPair<qint64, qint64>> keys;
  db::Query q(connection);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 IN (%5)")
                       .arg(den::SNo.sql(), den::Sub_No.sql(), den::kTable.sql(), den::FlgT.sql(),
                            placeholders(int(departments.size()))))
      .bindAll(values(departments))
      .execOrThrow();
  while (q.next()) keys.insert({q.value(0).toLongLong(), q.value(1).toLongLong()});
  return keys;
}

// Voucher numbers of the lines of `connection` outside the departments whose
// keys are among `keys`: a copy of those keys would overwrite or collide with
// them.
QList<qint64> collisions(const QString& connection, const QList<int>& departments,
                         const QSet<QPair<qint64, qint64>>& keys) {
  QSet<qint64> numbers;
  // With no keys, or no journal on the connection, nothing can collide.
  if (keys.isEmpty() || !db::tableExists(connection, kJournal)) return {};
  db::Query q(connection);
  // FlgT IS NULL is tested on its own, because NOT IN never matches a NULL and lines without a
  // department would otherwise escape the check.
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 IS NULL OR %4 NOT IN (%5)")
                       .arg(den::SNo.sql(), den::Sub_No.sql(), den::kTable.sql(), den::FlgT.sql(),
                            placeholders(int(departments.size()))))
      .bindAll(values(departments))
      .execOrThrow();
  while (q.next()) {
    const QPair<qint64, qint64> key{q.value(0).toLongLong(), q.value(1).toLongLong()};
    if (keys.contains(key)) numbers.insert(key.first);
  }
  // The result holds distinct voucher numbers in ascending order.
  QList<qint64> out(numbers.begin(), numbers.end());
  std::sort(out.begin(), out.end());
  return out;
}

// Refuses a department whose amounts on `connection` lie beyond the limit
// every input keeps (either sign, the stored units compared as they are).
void refuseBeyondLimit(const QString& connection, const QString& name, const QString& column,
                       const QList<int>& departments) {
  QStringList beyond;
  // Only columns the layout marks as money are checked. A table without any is accepted as it is.
  for (const db::ColumnInfo& c : db::tableLayout(connection, name).columns)
    if (c.kind == db::ColumnKind::Money)
      beyond << QStringLiteral("%1 > ? OR %1 < ?").arg(db::quoteId(c.name));
  if (beyond.isEmpty()) return;
  QVariantList binds = values(departments);
  // Binds follow the text order: first the department codes, then one (limit, −limit) pair per
  // money column. Example: 2 money columns give codes + [L, −L, L, −L].
  for (qsizetype i = 0; i < beyond.size(); ++i) binds << Amount::kLimitRaw << -Amount::kLimitRaw;
  db::Query q(connection);
  // Only the lowest offending department code is reported.
  q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3) AND (%4) ORDER BY %1 LIMIT 1")
                       .arg(db::quoteId(column), db::quoteId(name),
                            placeholders(int(departments.size())),
                            beyond.join(QStringLiteral(" OR "))))
      .bindAll(binds)
      .execOrThrow();
  if (q.next())
    throw Stop(QStringLiteral("入力元のデータの部門 %1 に、%2 円を超える金額があります（%3）。"
                              "\nこの処理は中止します。")
                   .arg(q.value(0).toString(), Amount::fromYen(Amount::kLimitYen).display(), name));
}

void refuseCollisions(const QList<qint64>& numbers) {
  if (numbers.isEmpty()) return;
  QStringList shown;
  // At most 20 numbers are listed. Example: 25 collisions show the first 20 followed by "…".
  for (int i = 0; i < numbers.size() && i < 20; ++i) shown << QString::number(numbers[i]);
  if (numbers.size() > 20) shown << QStringLiteral("…");
  throw Stop(QStringLiteral("伝票番号が、マークを付けていない部門の仕訳と重なっていますので、"
                            "この処理は中止します。\n伝票番号：") +
             shown.join(QStringLiteral("、")));
}

// The marked departments the login does not open: refused before anything.
void refuseDepartmentsNotAllowed(const core::Access& access, const QList<int>& departments) {
  // Every marked code is tested, including 0.
  QStringList refused;
  for (int d : departments)
    if (!access.allows(d)) refused << QString::number(d);
  if (!refused.isEmpty())
    throw Stop(core::Access::noRightText() +
               QStringLiteral("\nマークを付けた部門に、権限のない部門があります。部門コード：") +
               refused.join(QStringLiteral("、")));
}

const QString kVoucherNotAllowed = QStringLiteral(
    "伝票番号 %1 の伝票には権限のない部門の仕訳がありますので、"
    "この処理は中止します。");

// A line of these departments in the open data set that stands in a voucher
// holding a line of a department the login does not open: the voucher would
// be split by the copy (exported in part, or its lines replaced).
void refuseSharedVouchers(const core::Access& access, const QList<int>& departments) {
  // If the login opens every department, or none is chosen, no voucher can be split, so the query
  // is skipped.
  if (access.allowsAll() || departments.isEmpty()) return;
  db::Query q(db::AAA);
  // The lowest voucher number containing a chosen department's line that fails `access`'s voucher
  // condition is reported.
  q.prepareOrThrow(
       QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4) AND NOT (%5) ORDER BY %1 LIMIT 1")
           .arg(den::SNo.sql(), den::kTable.sql(), den::FlgT.sql(),
                placeholders(int(departments.size())),
                access.sqlVoucherAllowed(den::kTable.sql() + u'.' + den::SNo.sql(),
                                         den::kTable.sql())))
      .bindAll(values(departments))
      .execOrThrow();
  if (q.next()) throw Stop(kVoucherNotAllowed.arg(q.value(0).toString()));
}

// The source lines of these departments that would join a voucher of the open
// data set holding a line of a department the login does not open.
void refuseJoiningVouchers(const core::Access& access, const QString& from,
                           const QList<int>& departments) {
  // Here the source's voucher numbers are tested against the open data set: a copied line must not
  // join a voucher there that the login may not fully open.
  if (access.allowsAll() || departments.isEmpty()) return;
  QList<int> numbers;
  db::Query q(from);
  q.prepareOrThrow(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 IN (%4) ORDER BY %1")
                       .arg(den::SNo.sql(), den::kTable.sql(), den::FlgT.sql(),
                            placeholders(int(departments.size()))))
      .bindAll(values(departments))
      .execOrThrow();
  while (q.next()) numbers << q.value(0).toInt();
  q.finish();
  // The first refused number becomes the `Stop` message.
  if (const std::optional<int> refused = access.firstVoucherRefused(numbers, db::AAA))
    throw Stop(kVoucherNotAllowed.arg(*refused));
}

// The whole table on a connection. Without a filter, a source reference means every row.
core::TableRef table(const QString& connection, const QString& name) {
  core::TableRef ref;
  ref.connection = connection;
  ref.table = name;
  ref.createScript = TMakeTable::MakeTableA();
  return ref;
}

// The rows of one department. As a destination it only receives updates of
// the rows it already has.
core::TableRef rowsOf(const QString& connection, const QString& name, const QString& column,
                      int code) {
  // The filter compares the department column with the bound code, so one reference covers exactly
  // one department's rows.
  core::TableRef ref = table(connection, name);
  ref.filter = db::quoteId(column) + QStringLiteral(" = ?");
  ref.filterValues = {code};
  return ref;
}

// Runs the copy; a refusal, an engine error or a copy routine's own failure
// (already shown) gives Failed after the transactions inside rolled back. An
// engine error shows failure with its cause and the file written (file).
template <class Body>
DepartmentExchange::Result guarded(const QString& failure, const QString& file, Body&& body) {
  // `Stop` becomes Refused with a warning. `DbError` becomes Failed with the cause and the file
  // named. `SilentAbort` becomes Failed with nothing more shown, because the copy routine has
  // already reported it.
  try {
    body();
    return DepartmentExchange::Result::Done;
  } catch (const Stop& s) {
    core::ui().warning(s.message);
    return DepartmentExchange::Result::Refused;
  } catch (const db::DbError& e) {
    core::ui().error(core::writeFailureText(failure, e, {file}));
  } catch (const core::SilentAbort&) {
    // The copy routine has shown why.
  }
  return DepartmentExchange::Result::Failed;
}

// The data file of another folder may be used: missing (export only) or sound.
bool usableFile(const QString& folder, bool mayBeMissing) {
  // The file checked is the data file name of 'AAA' inside the given folder, examined with the
  // head table as reference.
  const QString file = QDir(folder).filePath(db::fileNameOf(db::AAA));
  const core::Check check = core::inspect(file, core::tables::aaa::head::kTable.name());
  if (check.verdict == core::Verdict::Sound) return true;
  if (check.verdict == core::Verdict::Missing) {
    // A missing file is accepted only for export, which creates it.
    if (mayBeMissing) return true;
    core::ui().warning(
        QStringLiteral("指定したフォルダにデータがありませんので、実行できません。\n%1")
            .arg(folder));
    return false;
  }
  core::ui().warning(core::refusalText(check, file, false));
  return false;
}

// The tables every department shares; the departments without their
// passwords.
void copyShared(const QString& to) {
  // The numeric argument is `TableCopy`'s mode, passed through unchanged.
  const auto whole = [&](const Table& t, int mode) {
    TableCopy(table(db::AAA, t.name()), table(to, t.name()), mode);
  };
  whole(core::tables::aaa::hojokamoku::kTable, 2);
  whole(kamoku::kTable, 1);
  whole(core::tables::aaa::kamoku2::kTable, 1);
  // The department table is copied with an explicit field list holding every column except F2
  // (compared case-insensitively). F2 therefore never reaches the target.
  core::TableRef withoutPasswords = table(db::AAA, bumon::kTable.name());
  for (const QString& name : db::tableLayout(db::AAA, bumon::kTable.name()).names())
    if (name.compare(bumon::F2.name(), Qt::CaseInsensitive) != 0)
      withoutPasswords.fields.append({name, {}});
  TableCopy(withoutPasswords, table(to, bumon::kTable.name()), 1);
  whole(core::tables::aaa::head::kTable, 0);
}

// The chosen departments' charts and lines. Their lines in the target are
// replaced: no line of another department there may carry the key of a line
// copied.
void copyChosen(const QString& to, const QList<int>& chosen) {
  // The chosen departments' old lines in the target are deleted before the collision check. Their
  // own keys then never count as collisions, and only other departments' lines there can stop the
  // export.
  if (!chosen.isEmpty()) {
    if (db::tableExists(to, kJournal)) {
      db::exec(to,
               QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                   .arg(den::kTable.sql(), den::FlgT.sql(), placeholders(int(chosen.size()))),
               values(chosen));
    }
    refuseCollisions(collisions(to, chosen, lineKeys(db::AAA, chosen)));
  }
  // Each chosen department copies its two account charts, its sub-accounts (mode 3) and its
  // journal lines. The source is filtered to that department, and the target is the whole table.
  for (int k : chosen) {
    const auto copy = [&](const Table& name, const Column& column, int mode) {
      TableCopy(rowsOf(db::AAA, name.name(), column.name(), k), table(to, name.name()), mode);
    };
    copy(mk::kTable, mk::B_ID, 2);
    copy(mk2::kTable, mk2::B_ID, 2);
    copy(mhojo::kTable, mhojo::B_ID, 3);
    copy(den::kTable, den::FlgT, 2);
  }
}

// Departments not among these keep only their code; these are marked.
void keepOnlyCodes(const QString& to, const QList<int>& departments) {
  // A `col = NULL` item is built for every department column except the code.
  QStringList blank;
  for (const QString& name : db::tableLayout(to, bumon::kTable.name()).names())
    if (name.compare(bumon::code.name(), Qt::CaseInsensitive) != 0)
      blank << db::quoteId(name) + QStringLiteral(" = NULL");
  // Departments outside the list are blanked to their code. The export passes a list that starts
  // with 0, so department 0 always keeps its row.
  db::exec(to,
           QStringLiteral("UPDATE %1 SET %2 WHERE %3 NOT IN (%4)")
               .arg(bumon::kTable.sql(), blank.join(QStringLiteral(", ")), bumon::code.sql(),
                    placeholders(int(departments.size()))),
           values(departments));
  // The listed departments, 0 included, get F15 = 1.
  db::exec(to,
           QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 IN (%4)")
               .arg(bumon::kTable.sql(), bumon::F15.sql(), bumon::code.sql(),
                    placeholders(int(departments.size()))),
           values(departments));
}

}  // namespace

DepartmentExchange::DepartmentExchange(core::OpenDataSet dataSet) : ds_(std::move(dataSet)) {}

// Locking is the open data set's write lock.
bool DepartmentExchange::locked() const { return ds_.writeLocked(); }

// Sets F15 = 1 on department code 0 of the open data set. A locked data set is left unchanged.
void DepartmentExchange::markTotalRow() {
  if (locked()) return;
  db::exec(db::AAA, QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 = 0")
                        .arg(bumon::kTable.sql(), bumon::F15.sql(), bumon::code.sql()));
}

// Returns empty when the program head has no PathName3 column.
QString DepartmentExchange::savedFolder() const {
  const QSqlRecord r = core::programHead();
  return r.contains(headm::PathName3.name()) ? r.value(headm::PathName3.name()).toString()
                                             : QString();
}

void DepartmentExchange::saveFolder(const QString& text) {
  // A view-only login writes no setting of the program folder.
  if (ds_.access.viewOnly()) return;
  core::writeProgramHead({{headm::PathName3.name(), text}});
}

// The typed folder is resolved against the home folder. It is then compared with four canonical
// paths: the open data file's folder, the home folder, the data path and the work folder.
bool DepartmentExchange::isOwnFolder(const QString& folder) const {
  const QString typed = canonical(QDir(ds_.homeDir).absoluteFilePath(folder));
  const QString dataFile = db::database(db::AAA).databaseName();
  QStringList own{canonical(QFileInfo(dataFile).absolutePath()),
                  canonical(QDir(ds_.homeDir).absolutePath()),
                  canonical(QDir(ds_.homeDir).absoluteFilePath(ds_.dataPath)),
                  canonical(QDir(ds_.homeDir).absoluteFilePath(ds_.workDir))};
  for (const QString& o : own)
    if (samePath(typed, o)) return true;
  // A data file that is the open one under another name (a link to it).
  const QString typedFile =
      QFileInfo(QDir(typed).filePath(db::fileNameOf(db::AAA))).canonicalFilePath();
  // This also catches a folder whose data file is the open file reached under another name. An
  // empty canonical path never matches, through `samePath`.
  return samePath(typedFile, QFileInfo(dataFile).canonicalFilePath());
}

// A blank text is refused. Otherwise the folder is made absolute against the home folder, after
// the own-folder check.
std::optional<QString> DepartmentExchange::checkedFolder(const QString& text) const {
  if (text.trimmed().isEmpty()) {
    core::ui().warning(kBadPath);
    return std::nullopt;
  }
  const QString folder = db::folderPath(text.trimmed());
  if (isOwnFolder(folder)) {
    core::ui().warning(kWrongFolder);
    return std::nullopt;
  }
  return QDir(ds_.homeDir).absoluteFilePath(folder);
}

DepartmentExchange::Result DepartmentExchange::exportDepartments(const QString& folderText,
                                                                 const QList<int>& marked) {
  // Any answer but Yes cancels before any check runs.
  if (core::ui().ask(
          {QStringLiteral("マークを付けた部門のデータを　指定したデータフォルダに出力します。"),
           core::QuestionIcon::Warning, core::Buttons::YesNoCancel,
           core::Question::keepsData(core::Buttons::YesNoCancel)}) != core::Answer::Yes)
    return Result::Cancelled;
  // The access check runs through `guarded` so that its `Stop` is shown as a warning. Any outcome
  // but Done returns Refused.
  if (guarded(kNotExported, core::databaseFile(db::AAA),
              [&] { refuseDepartmentsNotAllowed(ds_.access, marked); }) != Result::Done)
    return Result::Refused;
  const std::optional<QString> folder = checkedFolder(folderText);
  if (!folder) return Result::Refused;
  // A folder that does not exist is created only after a second Yes.
  if (!QFileInfo(*folder).isDir()) {
    if (core::ui().ask({QStringLiteral("指定したデータフォルダが無いので作成します。"),
                        core::QuestionIcon::Warning, core::Buttons::YesNoCancel}) !=
        core::Answer::Yes)
      return Result::Cancelled;
    if (!QDir().mkpath(*folder)) {
      core::ui().error(QStringLiteral("フォルダ「%1」を作成できません。").arg(*folder));
      return Result::Failed;
    }
    // Now that it exists, links and ".." in it resolve.
    if (isOwnFolder(*folder)) {
      core::ui().warning(kWrongFolder);
      return Result::Refused;
    }
  }
  // After this, the target file is either missing or sound.
  if (!usableFile(*folder, true)) return Result::Refused;
  const QString targetFile = QDir(*folder).filePath(db::fileNameOf(db::AAA));
  // Remembered so that a failed export removes only a file it created itself.
  const bool newFile = !QFileInfo::exists(targetFile);

  QString error;
  db::FolderConnection target =
      db::FolderConnection::open(*folder, db::FolderConnection::ReadWrite, &error);
  if (!target.isOpen()) {
    core::ui().error(core::writeFailureText(kNotExported, error, {targetFile}));
    return Result::Failed;
  }
  const QString to = target.name();
  // A target that has a lock table and reads as locked is refused before any write.
  if (db::tableExists(to, core::tables::aaa::LockF::kTable.name()) &&
      core::DataLockStore(to).read().locked) {
    core::ui().warning(QStringLiteral("出力先のデータはロックされていますので、出力できません。"));
    return Result::Refused;
  }
  // The departments list always starts with 0, followed by the marked positive codes without
  // repeats. Example: marked {3, 0, 3, 5} gives departments {0, 3, 5} and chosen {3, 5}.
  QList<int> departments{0};
  for (int code : marked)
    if (code > 0 && !departments.contains(code)) departments << code;
  const QList<int> chosen = departments.mid(1);

  // The voucher check reads only the open data set, so it runs before the target's transaction.
  // Everything written to the target commits together or not at all.
  const Result result = guarded(kNotExported, targetFile, [&] {
    refuseSharedVouchers(ds_.access, chosen);
    db::Transaction tx(to);
    copyShared(to);
    copyChosen(to, chosen);
    keepOnlyCodes(to, departments);
    tx.commit();
  });
  // A file that existed before the export is kept even if the export fails.
  if (result != Result::Done && newFile) {
    // Nothing was copied: the file made for it would later read as a foreign one.
    target.close();
    QFile::remove(targetFile);
  }
  return result;
}

DepartmentExchange::Result DepartmentExchange::importDepartments(const QString& folderText,
                                                                 const QList<int>& marked) {
  if (core::ui().ask(
          {QStringLiteral("マークを付けた部門のデータを 指定したデータフォルダから入力します。"),
           core::QuestionIcon::Warning, core::Buttons::YesNoCancel,
           core::Question::keepsData(core::Buttons::YesNoCancel)}) != core::Answer::Yes)
    return Result::Cancelled;
  // A view-only login is reported as Locked, like a locked data set.
  if (!ds_.access.mayWrite()) {
    core::ui().warning(core::Access::viewOnlyText());
    return Result::Locked;
  }
  if (locked()) {
    core::ui().warning(core::OpenDataSet::lockedText());
    return Result::Locked;
  }
  if (guarded(kNotImported, core::databaseFile(db::AAA),
              [&] { refuseDepartmentsNotAllowed(ds_.access, marked); }) != Result::Done)
    return Result::Refused;
  const std::optional<QString> folder = checkedFolder(folderText);
  if (!folder) return Result::Refused;
  // Import requires an existing, sound data file.
  if (!usableFile(*folder, false)) return Result::Refused;
  QString error;
  // The source is opened read-only, so nothing of the other folder changes.
  db::FolderConnection source =
      db::FolderConnection::open(*folder, db::FolderConnection::ReadOnly, &error);
  if (!source.isOpen()) {
    core::ui().error(core::engineErrorText(error));
    return Result::Failed;
  }
  const QString from = source.name();
  QList<int> chosen;
  for (int code : marked)
    if (code > 0 && !chosen.contains(code)) chosen << code;
  // With no positive marked code, nothing is read or written and the result is Done.
  if (chosen.isEmpty()) return Result::Done;

  const Result result = guarded(kNotImported, core::databaseFile(db::AAA), [&] {
    // A source missing any of the four tables is refused before any write.
    for (const Table& name : {mk::kTable, mk2::kTable, mhojo::kTable, den::kTable}) {
      if (!db::tableExists(from, name.name()))
        throw Stop(QStringLiteral("入力元のデータにテーブル %1 がありません。").arg(name.name()));
    }
    // The source lines' keys are compared with the open data set's lines of other departments. The
    // chosen departments' own lines are about to be replaced, so they cannot collide.
    refuseCollisions(collisions(db::AAA, chosen, lineKeys(from, chosen)));
    // No voucher holding a line of a department the login does not open loses
    // or gains a line.
    refuseSharedVouchers(ds_.access, chosen);
    refuseJoiningVouchers(ds_.access, from, chosen);
    for (const Table& name : {mk::kTable, mk2::kTable, mhojo::kTable})
      refuseBeyondLimit(from, name.name(), mk::B_ID.name(), chosen);
    refuseBeyondLimit(from, kJournal, den::FlgT.name(), chosen);
    // Every refusal has already run, so the transaction opens only once the copy is known to be
    // allowed.
    db::Transaction tx(db::AAA);
    for (int k : chosen) {
      // Only the rows the open data set has are overwritten.
      const auto copy = [&](const Table& name, const Column& department, int mode) {
        TableCopy(rowsOf(from, name.name(), department.name(), k),
                  rowsOf(db::AAA, name.name(), department.name(), k), mode);
      };
      copy(mk::kTable, mk::B_ID, 2);
      copy(mk2::kTable, mk2::B_ID, 2);
      copy(mhojo::kTable, mhojo::B_ID, 3);
    }
    // The chosen departments' journal lines are deleted, then the source's lines are appended per
    // department.
    db::exec(db::AAA,
             QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                 .arg(den::kTable.sql(), den::FlgT.sql(), placeholders(int(chosen.size()))),
             values(chosen));
    for (int k : chosen)
      TableCopy(rowsOf(from, kJournal, den::FlgT.name(), k), table(db::AAA, kJournal), 2);
    tx.commit();
  });
  // When the copy did not finish, the account check below is skipped.
  if (result != Result::Done) return result;

  // Lines whose accounts the open chart does not have are not posted anywhere.
  QStringList missing;
  // The department list appears twice in the text, once for each side, so it is bound twice.
  db::Query q(db::AAA);
  q.prepareOrThrow(
       QStringLiteral("SELECT DISTINCT c FROM (SELECT %2 AS c FROM %4 WHERE %5 IN (%1) UNION "
                      "SELECT %3 FROM %4 WHERE %5 IN (%1)) WHERE c IS NOT NULL AND c <> '' AND c "
                      "NOT IN (SELECT %6 FROM %7 WHERE %6 IS NOT NULL) ORDER BY c")
           .arg(placeholders(int(chosen.size())), den::Lcode.sql(), den::Rcode.sql(),
                den::kTable.sql(), den::FlgT.sql(), kamoku::code.sql(), kamoku::kTable.sql()))
      .bindAll(values(chosen) + values(chosen))
      .execOrThrow();
  while (q.next()) missing << q.value(0).toString();
  // This only warns: the imported lines stay, and the result is still Done.
  if (!missing.isEmpty())
    core::ui().warning(
        QStringLiteral("入力した仕訳に、この会計の勘定科目にない科目コードがあります。"
                       "\n勘定科目設定で追加するまで、これらの仕訳は集計されません。\n") +
        missing.join(QStringLiteral("、")));
  return Result::Done;
}

}  // namespace masters
