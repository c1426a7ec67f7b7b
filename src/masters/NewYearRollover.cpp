#include "masters/NewYearRollover.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "aggregation/AccountTotals.h"
#include "core/journal/WorkAccounts.h"
#include "core/journal/WorkJournal.h"
#include "core/services/Scope.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WaitCursor.h"
#include "core/services/WriteFailure.h"
#include "core/session/DataPathChoice.h"
#include "core/session/FiscalYear.h"
#include "core/session/UnfinishedYear.h"
#include "core/storage/DataFolder.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_LockF.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_head.h"
#include "core/tables/HM_HeadM.h"
#include "core/tables/WWW_head.h"
#include "masters/OpeningBalanceCalc.h"
#include "platform/db/Db.h"
#include "platform/shell/FolderCopy.h"

namespace masters {

namespace {

namespace mk = core::tables::aaa::Mkamoku;

// Characters a folder name of this program may not hold. The separator of
// the platform is allowed (a path of folders); the other one is not.
bool hasForbiddenCharacter(const QString& text) {
  static const QString common = QStringLiteral("*;<>?");
  for (const QChar c : text)
    if (common.contains(c)) return true;
#ifdef Q_OS_WIN
  return text.contains(QLatin1Char('/'));
#else
  return text.contains(QLatin1Char('\\'));
#endif
}

// The outermost folder of path that does not exist yet (what mkpath creates).
QString firstMissing(const QString& path) {
  QString missing;
  for (QFileInfo f(QDir::cleanPath(QDir(path).absolutePath())); !f.exists();
       f = QFileInfo(f.absolutePath())) {
    missing = f.absoluteFilePath();
    if (f.absolutePath() == f.absoluteFilePath()) break;  // the root
  }
  return missing;
}

QDate headStart() {
  return db::dateFromSql(core::dataHead().value(core::tables::aaa::head::会計期首.name()));
}

}  // namespace

QString NewYearRollover::confirmText() {
  return QStringLiteral("新年度更新処理を実行しますが、実行してもよろしいでしょうか？");
}
QString NewYearRollover::badNameText() {
  return QStringLiteral("データパス名に誤りがありますので、訂正してください。");
}
QString NewYearRollover::existsText() {
  return QStringLiteral("同名のデータフォルダが既に存在しますので、実行できません。");
}
QString NewYearRollover::badDateText() { return QStringLiteral("日付に誤りがあります。"); }
QString NewYearRollover::doneText() { return QStringLiteral("新年度更新処理が終了しました。"); }

NewYearRollover::NewYearRollover(core::OpenDataSet dataSet, std::unique_ptr<Module> module)
    : ds_(std::move(dataSet)), module_(std::move(module)) {}

QDate NewYearRollover::proposedBoundary() const { return core::fiscalYearEnd(headStart()); }

QString NewYearRollover::proposedFolder() const {
  const QDate start = headStart();
  // Named as the data-folder dialog stores it: relative inside the program folder.
  const QString current =
      core::relativeToProgramFolder(ds_.homeDir, core::resolve(ds_.homeDir, ds_.dataPath));
  return nextFolderName(current, start.isValid() ? start.year() : 0);
}

QString NewYearRollover::nextFolderName(const QString& current, int year) {
  const QString next = QStringLiteral("%1").arg(year + 1, 4, 10, QLatin1Char('0'));
  QString name = current;
  while (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'))) name.chop(1);
  const qsizetype lastStart =
      qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1;
  // The year as a number of its own: not part of a longer run of digits.
  const QRegularExpression yearText(
      QStringLiteral("(?<![0-9])%1(?![0-9])").arg(year, 4, 10, QLatin1Char('0')));
  qsizetype at = -1;
  for (auto it = yearText.globalMatch(name, lastStart); it.hasNext();)
    at = it.next().capturedStart();
  if (year <= 0 || at < 0) return next;
  return name.left(at) + next + name.mid(at + 4);
}

QString NewYearRollover::folderOf(const QString& text) const {
  if (text.trimmed().isEmpty() || hasForbiddenCharacter(text)) return QString();
  return core::resolve(ds_.homeDir, text);
}

namespace {

using Outcome = NewYearRollover::Outcome;

// The checks before anything is written: no folder of the new name, a
// boundary within the closing year (its start given back), and the
// treasurer's yes.
std::optional<Outcome> refusal(const QString& homeDir, const QString& target, const QString& parent,
                               const QDate& boundary, QDate* start) {
  try {
    // What an interrupted roll-over left beside the new folder goes first.
    core::clearLeftovers(homeDir, parent);
  } catch (const db::DbError&) {
    // A leftover that stays is never opened; the next start tries again.
  }
  if (QFileInfo::exists(target)) {
    core::ui().warning(NewYearRollover::existsText());
    return Outcome::Refused;
  }
  *start = headStart();
  if (!boundary.isValid() || !start->isValid() || boundary < *start ||
      boundary > core::fiscalYearEnd(*start)) {
    core::ui().warning(NewYearRollover::badDateText());
    return Outcome::Refused;
  }
  if (!core::confirmed(core::ui().ask(
          {NewYearRollover::confirmText(), core::QuestionIcon::Warning, core::Buttons::YesNo})))
    return Outcome::Stopped;
  return std::nullopt;
}

// Every file of the old folder into the working folder; databases as checked
// snapshots. Of the data set only the structure is checked here: the new
// year's is checked whole (indexes included) before it takes its name. The
// name of the file that could not be copied, or "" (shell::lastCopyError()
// then tells why).
QString copyFiles(const QString& oldPath, const QStringList& files, const QString& workPath) {
  const QString dataFile = db::fileNameOf(db::AAA);
  shell::resetCopyError();
  for (const QString& f : files) {
    if (!shell::copyFile(QDir(oldPath).filePath(f), QDir(workPath).filePath(f),
                         f == dataFile ? shell::DatabaseCheck::Quick : shell::DatabaseCheck::Full))
      return f;
  }
  return QString();
}

// The complete and checked working folder takes the new year's name.
void takeName(QTemporaryDir& work, const QString& target, bool* renamed) {
  db::closeConnection(db::AAA);
  if (!QDir().rename(work.path(), target))
    throw std::runtime_error(QStringLiteral("cannot rename %1")
                                 .arg(QDir::toNativeSeparators(work.path()))
                                 .toStdString());
  *renamed = true;
  work.setAutoRemove(false);
  // The rename itself reaches the disk before the year list names the folder.
  shell::syncFolderEntries(QFileInfo(target).absolutePath());
}

// Only now the new folder is a year of the list and the one to open.
void listYear(const QString& newFolderText, const QString& stored) {
  core::PathRecList::ensureTable();
  db::Transaction tx(db::HM);
  const int no = core::PathRecList::add();
  core::PathRecList::setYear(no, core::PathRecList::yearLabel(newFolderText));
  core::PathRecList::setPath(no, stored);
  core::writeProgramHead({{core::tables::hm::HeadM::PathName1.name(), stored}});
  tx.commit();
}

// The new year's folder and its files are open to whom the closing year's
// were, with their group and modes: the working folder it was built in was
// made for this process only, and the data set was written afresh. A file of
// the new year without a namesake in the closing year takes the closing data
// set's. Nothing is lost when this fails; what fails stays as it was made.
void keepPermissions(const QString& from, const QString& to) {
  const QString closingData = QDir(from).filePath(db::fileNameOf(db::AAA));
  const QDir year(to);
  for (const QString& name : year.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QString closing = QDir(from).filePath(name);
    shell::keepAccess(QFileInfo::exists(closing) ? closing : closingData, year.filePath(name));
  }
  shell::keepAccess(from, to);
}

// The new year opened with its period; the menu opens the data set again and
// reports what it finds when that fails.
void openNewYear(NewYearRollover::Module& module, const QString& stored, const QDate& newStart) {
  try {
    module.bindDataFolder(stored);
    core::writePrintHead({{core::tables::www::head::自期日.name(), newStart},
                          {core::tables::www::head::至期日.name(), core::fiscalYearEnd(newStart)}});
  } catch (const std::exception&) {
  }
}

}  // namespace

NewYearRollover::Outcome NewYearRollover::run(const QString& newFolderText, const QDate& boundary) {
  const QString oldFolder = ds_.dataPath;
  const QString newFolder = folderOf(newFolderText);
  if (newFolder.isEmpty()) {
    core::ui().warning(badNameText());
    return Outcome::Refused;
  }
  const QString target = QDir::cleanPath(QDir::fromNativeSeparators(newFolder));
  const QString parent = QFileInfo(target).absolutePath();
  // The year list and HeadM name the new folder whole, or the year is not made.
  const QString stored = core::relativeToProgramFolder(ds_.homeDir, target);
  if (!core::dataFolderNameFits(stored)) return Outcome::Refused;
  // The year is built in a working folder beside the new one, whose name is
  // the longer: SQLite must open the data file there and after the rename.
  if (!core::dataFolderPathFitsOrSay(core::workingFolderTemplate(target)) ||
      !core::dataFolderPathFitsOrSay(target))
    return Outcome::Refused;
  QDate start;
  if (const std::optional<Outcome> r = refusal(ds_.homeDir, target, parent, boundary, &start))
    return *r;

  core::WaitCursor busy;
  const QString oldPath = core::resolve(ds_.homeDir, oldFolder);
  const QStringList files = QDir(oldPath).entryList(QDir::Files | QDir::Hidden | QDir::System);
  const QString createdParent = firstMissing(parent);
  if (!QDir().mkpath(parent)) {
    core::ui().warning(badNameText());
    return Outcome::Refused;
  }
  QTemporaryDir work(core::workingFolderTemplate(target));
  bool renamed = false;
  // Back to the closing year; nothing of the new one stays.
  const auto undo = [&] {
    module_->endYearEnd();
    module_->setLocked(ds_.locked);
    db::closeConnection(db::AAA);
    work.remove();
    if (renamed) QDir(target).removeRecursively();
    if (!createdParent.isEmpty()) QDir(createdParent).removeRecursively();
    try {
      module_->bindDataFolder(oldFolder);
    } catch (const std::exception&) {
      // The menu opens the data set again and reports what it finds.
    }
  };
  if (!work.isValid() || !core::mark(work.path(), ds_.homeDir)) {
    undo();
    core::ui().error(core::writeFailureText(
        QStringLiteral("新年度のデータフォルダーを作成できませんでした。"), {target}));
    return Outcome::Stopped;
  }
  if (const QString failed = copyFiles(oldPath, files, work.path()); !failed.isEmpty()) {
    // Named by where the new year's file goes: the closing year's is intact.
    const QString error = shell::lastCopyError();
    undo();
    core::ui().error(
        core::writeFailureText(QStringLiteral("データフォルダーをコピーできませんでした。"), error,
                               {QDir(target).filePath(failed)}));
    return Outcome::Stopped;
  }

  const QDate newStart = core::fiscalYearEnd(start).addDays(1);
  // What the step under way writes, for the message of a failure: the new
  // year's data set (named by the folder it takes) and the work folder, the
  // new folder's name, then the program folder's list of years.
  QStringList writing{QDir(target).filePath(db::fileNameOf(db::AAA)), core::databaseFile(db::WWW)};
  try {
    const QString workFolder = db::folderPath(work.path());
    module_->bindDataFolder(workFolder);
    writing[1] = core::databaseFile(db::WWW);
    rollForward(workFolder, boundary);
    check(newStart);
    writing = QStringList{target};
    takeName(work, target, &renamed);
    writing = QStringList{core::databaseFile(db::HM)};
    listYear(newFolderText, stored);
  } catch (const core::SilentAbort&) {
    undo();
    throw;
  } catch (const std::exception& e) {
    undo();
    core::ui().error(core::writeFailureText(
        QStringLiteral("新年度更新処理を正常に実行できませんでした。"), e, writing));
    return Outcome::Stopped;
  }

  // The year is registered: what follows cannot take it back. A mark that
  // stays goes with the next start.
  core::unmark(target);
  keepPermissions(oldPath, target);
  openNewYear(*module_, stored, newStart);
  core::ui().information(doneText());
  return Outcome::Done;
}

void NewYearRollover::rollForward(const QString& folder, const QDate& E) {
  // The new year is written in one transaction, and the work tables in one:
  // the steps' own transactions become savepoints of these, so the copy is
  // synced to disk once, at the end, instead of at every step (it is not a
  // year until it is complete, checked and renamed).
  db::Transaction newYear(db::AAA);
  db::Transaction work(db::WWW);
  const QSqlRecord head = core::dataHead();
  const QDate K = db::dateFromSql(head.value(core::tables::aaa::head::会計期首.name()));
  // The departments are counted here: no department check may have run.
  const int count = db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM ") +
                                            core::tables::aaa::BUMON::kTable.sql())
                        .toInt();

  TCalc1& c1 = module_->ledgers();
  const int renban = head.value(core::tables::aaa::head::PM1.name()).toInt();
  module_->beginYearEnd(renban, count);
  // Every department's lines are summed in one pass over the journal; a
  // department whose work chart differs from its chart's rows builds its
  // work journal and posts it as any computation does.
  QList<int> departments;
  {
    db::Query q(db::AAA);
    q.prepareOrThrow(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 >= 1 AND %1 < ?")
                         .arg(mk::B_ID.sql(), mk::kTable.sql()));
    q.addBind(count).execOrThrow();
    while (q.next()) departments << q.value(0).toInt();
  }
  std::sort(departments.begin(), departments.end());
  struct Release {
    TCalc1& c1;
    ~Release() { c1.releasePostings(); }
  } release{c1};
  // Before the first write of the new year: the pass then reads the copied file
  // side by side.
  c1.holdPostings(departments, K, K, E);
  // A locked closing year gives an unlocked new year.
  db::exec(db::AAA, QStringLiteral("DELETE FROM %1").arg(core::tables::aaa::LockF::kTable.sql()));
  module_->setLocked(false);
  for (int d = 1; d < count; ++d) {
    if (progress) progress(d, count);
    module_->enterDepartment(d);
    const bool hasAccounts = db::scalar(db::AAA,
                                        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                            .arg(mk::kTable.sql(), mk::B_ID.sql()),
                                        {d})
                                 .isValid();
    if (!hasAccounts) continue;
    // Department d as an input department, every voucher included, in the
    // new-year run.
    core::Scope scope;
    scope.department.code = d;
    scope.department.str = QString::number(d);
    scope.department.mode = 1;
    scope.department.selected = d;
    scope.from = K;
    scope.to = E;
    scope.shinnendoMode = 1;
    c1.CreateTable(scope, false);
    if (!c1.Calc1Held(scope, K, K, E)) {
      // An input department's work journal, emptied first in the new-year run.
      core::WorkJournal::make(d, 1, true);
      c1.Calc1(scope, K, K, E, false);
    }
    c1.Calc2(scope, false);
    c1.CalcB1();
    core::WorkAccounts::copyBack(d);
  }
  // The total row opens the new year with the sums of what the input
  // departments carried.
  // (The new year is unlocked by now.)
  core::OpenDataSet unlocked = ds_;
  unlocked.locked = false;
  OpeningBalanceCalc(unlocked).recalcAsTotal(0);
  {
    // The closing year's journal is dropped whole without its pages being
    // overwritten one by one (which wrote, and first saved aside, the whole
    // journal again): the file is rewritten below, so that none of those
    // pages stays in the new year's file. (On a failure the connection is
    // closed, and the setting goes with it.)
    const int secureDelete = db::scalar(db::AAA, QStringLiteral("PRAGMA secure_delete")).toInt();
    db::exec(db::AAA, QStringLiteral("PRAGMA secure_delete=FAST"));
    const bool purged = c1.CalcB2(E, folder, renban, count);
    db::exec(db::AAA,
             QStringLiteral("PRAGMA secure_delete=%1")
                 .arg(secureDelete == 2 ? QStringLiteral("FAST") : QString::number(secureDelete)));
    if (!purged) core::abortSilently();
  }
  module_->endYearEnd();

  const QDate newStart = core::fiscalYearEnd(K).addDays(1);
  core::writeDataHead({{core::tables::aaa::head::会計期首.name(), newStart}});
  work.commit();
  newYear.commit();
  module_->setFiscalStart(newStart);
  // The new year's file written afresh: only what the new year holds, none of
  // the closing year's freed pages.
  db::exec(db::AAA, QStringLiteral("VACUUM"));
}

void NewYearRollover::check(const QDate& newStart) {
  const QStringList integrity = db::integrityCheck(db::AAA);
  if (integrity != QStringList{QStringLiteral("ok")})
    throw db::DbError(integrity.join(QLatin1Char('\n')));
  if (headStart() != newStart) throw db::DbError(QStringLiteral("the fiscal year did not move on"));
}

}  // namespace masters
