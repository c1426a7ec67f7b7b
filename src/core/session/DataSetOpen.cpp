#include "core/session/DataSetOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/services/Clock.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/session/DataPathChoice.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/FiscalYear.h"
#include "core/session/OpeningCheck.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "core/session/UnfinishedYear.h"
#include "core/storage/DataFileCheck.h"
#include "core/storage/DataFolder.h"
#include "core/storage/DataLockStore.h"
#include "core/storage/DataSetConversions.h"
#include "core/storage/FormatUpgrade.h"
#include "core/storage/OpenFailure.h"
#include "core/storage/TableMaker.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_head.h"
#include "core/tables/HM_HeadM.h"
#include "platform/db/Db.h"
#include "platform/db/DirectSqlite.h"
#include "platform/shell/FolderCopy.h"

namespace core {

namespace {

const QString& AAA = db::AAA;

namespace head = core::tables::aaa::head;
namespace bumon = core::tables::aaa::BUMON;

// Runs one step of the opening; any error in it ends the program with the
// step's message, followed by its cause when the error or the files tell it
// (files: the database files the step writes).
template <typename F>
void step(const QString& failureText, const QStringList& files, F&& body) {
  try {
    body();
  } catch (const SilentAbort&) {
    throw;
  } catch (const std::exception& e) {
    ui().error(withCause(failureText, diagnoseWriteFailure(e, files)));
    endProgram();
  }
}

constexpr int kMaxDepartments = 101;

// The page limit of a new data set's file while it is made (0: none).
int newFilePageLimit = 0;

// The name a new data set is made under, beside the data file it becomes.
QString newDataFileName() { return db::fileNameOf(db::AAA) + QStringLiteral(".new"); }

void removeWithJournal(const QString& file) {
  QFile::remove(file);
  QFile::remove(file + QStringLiteral("-journal"));
}

}  // namespace

void DataSetOpener::setNewFilePageLimit(int pages) { newFilePageLimit = pages; }

QString DataSetOpener::refusedText(const QString& folder) {
  return QStringLiteral("データフォルダ「%1」のデータを開けませんでした。")
      .arg(QDir::toNativeSeparators(folder));
}

QString DataSetOpener::notCreatedText(const QString& folder) {
  return QStringLiteral("データフォルダ「%1」に新しいデータを作成できませんでした。")
      .arg(QDir::toNativeSeparators(folder));
}

QString DataSetOpener::tooLongText(const QString& folder) {
  return QStringLiteral("データパス名が長すぎますので、データフォルダ「%1」を開けません。\n")
             .arg(QDir::toNativeSeparators(folder)) +
         dataFolderPathLimitText();
}

// The data folder's file cannot be used for a cause the data-folder dialog can
// mend (another folder, or this one once its cause is gone): the message with
// its cause, and the dialog instead of the end of the program.
void DataSetOpener::refuseWithCause(const QString& text, const QString& engineMessage) {
  db::closeConnection(AAA);
  ui().error(text + u'\n' + openFailureLine(engineMessage, dataFile()));
  throw DataFolderRefused{};
}

// A step of the opening that writes the data set: a failure whose cause is
// known (read-only, no space, in use) and lies in the data folder refuses the
// folder; any other ends the program with the step's message, as step() does.
template <typename F>
void DataSetOpener::dataStep(const QString& failureText, const QStringList& files, F&& body) {
  try {
    body();
  } catch (const SilentAbort&) {
    throw;
  } catch (const std::exception& e) {
    const WriteFailure failure = diagnoseWriteFailure(e, files);
    const QString work = QDir::toNativeSeparators(QDir::cleanPath(workFolderOfHome()));
    const bool inWork = failure.path == work || failure.path.startsWith(work + QDir::separator());
    if (failure.cause != db::FailureCause::Unknown && !inWork) {
      db::closeConnection(AAA);
      ui().error(withCause(refusedText(core::resolve(dm_.HomeDir, dm_.DataPathName)), failure));
      throw DataFolderRefused{};
    }
    ui().error(withCause(failureText, failure));
    endProgram();
  }
}

QString DataSetOpener::unexpectedErrorText() {
  return QStringLiteral(
      "予期しないエラーが発生しましたので、終了します。\nもう一度起動してください。");
}

QString DataSetOpener::makeTablesErrorText(const QString& database) {
  return QStringLiteral("予期しないエラーが発生しましたので、終了します。(Make %1)").arg(database);
}

QString DataSetOpener::oldVersionText() {
  return QStringLiteral(
      "データのバージョンが異なるので、このソフトでは実行できませんので、終了します。");
}

void DataSetOpener::fail(const QString& message) {
  ui().error(message);
  endProgram();
}

// The data set cannot be used: the next start asks for a data folder again.
void DataSetOpener::refuseOldVersion() {
  try {
    dm_.writeHeadM({{core::tables::hm::HeadM::PathName1.name(), QString()}});
  } catch (const db::DbError&) {
  }
  fail(oldVersionText());
}

namespace {

QString workFolderOf(const QString& homeDir) {
  return db::folderPath(QDir(homeDir).filePath(QStringLiteral("WKData")));
}

}  // namespace

QString DataSetOpener::workFolderOfHome() const { return workFolderOf(dm_.HomeDir); }

OpenedDataSet DataSetOpener::open() {
  const QString unexpected = unexpectedErrorText();
  const QStringList data{dataFile()};
  const QStringList work{workFile()};
  const QStringList both = data + work;
  step(unexpected, both, [&] { bindDataFolder(); });
  upgradeOldDataSet();
  dataStep(makeTablesErrorText(QStringLiteral("AAA")), data, [&] { TMakeTable::MkTableA(); });
  dataStep(unexpected, data, [&] { initialiseHead(); });
  step(makeTablesErrorText(QStringLiteral("WWW")), work, [&] { TMakeTable::MkTableW(); });
  if (!workSetAside_.isEmpty()) {
    QString message;
    step(unexpected, work, [&] { message = core::carryOverWorkTables(workSetAside_, db::WWW); });
    ui().information(message);
  }

  OpenedDataSet result;
  dataStep(unexpected, both, [&] {
    // The one-time conversions of an opening, all or nothing: clear-text
    // department passwords become hashes, the 2019 tax classes shift, ratios
    // in percent become per mille.
    db::Transaction tx(AAA);
    core::prepareDepartmentPasswords();
    loadDepartments();
    dm_.CurBumonCode = -1;
    dm_.ConstInitil();
    result.caption = dataPathCaption(*dm_.dataSet());
    core::anbunrituhenkou(AAA);
    tx.commit();
    readLock(result);
  });
  // The data set opened is a year of the list, to be chosen there again.
  try {
    PathRecList(dm_.HomeDir).enter(dm_.DataPathName);
  } catch (const db::DbError&) {
    // A program folder that cannot be written keeps its list as it is.
  }
  return result;
}

QString DataSetOpener::dataFile() const {
  return QDir(core::resolve(dm_.HomeDir, dm_.DataPathName)).filePath(db::fileNameOf(AAA));
}

QString DataSetOpener::workFile() const {
  return QDir(workFolderOf(dm_.HomeDir)).filePath(db::fileNameOf(db::WWW));
}

void DataSetOpener::checkAhead() {
  QString stored;
  try {
    stored = dm_.HeadM().value(tables::hm::HeadM::PathName1.name()).toString();
  } catch (const db::DbError&) {
    return;  // the start-up reports it after the login
  }
  if (stored.isEmpty()) return;
  const QString folder = core::resolve(dm_.HomeDir, stored);
  if (!QFileInfo(folder).isDir() || !core::dataFolderPathFits(folder) ||
      core::isOriginalEngineFolder(folder) || core::isMarked(folder))
    return;
  core::startOpeningCheck(QDir(folder).filePath(db::fileNameOf(AAA)), workFolderOf(dm_.HomeDir),
                          depths());
}

// The full check of the data file after an unclean end is made once the data
// set is open, on a thread of its own, where its writes can be held back until
// it has passed; the opening itself checks the data file at the quick depth
// then. The work folder's files are checked in full before they are used.
core::OpeningDepths DataSetOpener::depths() const {
  if (!dm_.FullFileCheck) return core::Depth::Quick;
  return {db::direct::enabled() ? core::Depth::Quick : core::Depth::Full, core::Depth::Full};
}

// 'AAA' on the data folder and 'WWW' on the work folder, both created when
// missing. A folder of the original engine's files is refused before anything
// is created in it; so is a data file that is empty, damaged, not ours or
// holding triggers or views. A damaged work file is set aside and made afresh.
// The files are checked in full after an unclean end (dm.FullFileCheck, kept
// until a data folder has passed), quickly otherwise; the data file's full
// check may go on after the binding (depths()), its writes held back until it
// has passed.
void DataSetOpener::bindDataFolder() {
  // A full check still under way on the data set open so far ends first: its
  // verdict is this opening's when it opens the same file.
  std::optional<core::FullCheckVerdict> before = core::takeFullCheck();
  if (before && before->check.verdict == core::Verdict::Sound) dm_.FullFileCheck = false;
  dm_.WorkDir = workFolderOf(dm_.HomeDir);
  const QString folder = core::resolve(dm_.HomeDir, dm_.DataPathName);
  // SQLite cannot open a file of a longer path: the folder is refused before
  // anything is made in it.
  if (!core::dataFolderPathFits(folder)) {
    if (before) db::closeConnection(AAA);
    ui().warning(tooLongText(folder));
    throw DataFolderRefused{};
  }
  if (core::isOriginalEngineFolder(folder)) refuseOldVersion();
  if (core::isMarked(folder)) {
    ui().warning(unfinishedYearText());
    throw DataFolderRefused{};
  }
  const QString dataFile = QDir(folder).filePath(db::fileNameOf(AAA));
  if (before && before->file != dataFile) before.reset();
  const core::OpeningDepths depth = depths();
  // The work folder's files are checked meanwhile; what is damaged there is
  // set aside only once the data file has passed. The start-up may have
  // started these checks already, while the login waited.
  std::unique_ptr<core::OpeningCheck> ahead = core::takeOpeningCheck(dataFile, dm_.WorkDir, depth);
  std::optional<core::WorkFolderCheck> own;
  if (!ahead) own.emplace(dm_.WorkDir, depth.work);
  core::WorkFolderCheck& work = ahead ? ahead->workFolder() : *own;
  core::Check check =
      ahead ? ahead->dataFile() : core::inspect(dataFile, head::kTable.name(), depth.data);
  if (before && before->check.verdict != core::Verdict::Sound) check = before->check;
  const auto refuse = [&] {
    // The data set found damaged in the background is let go with it.
    if (before) db::closeConnection(AAA);
    const QString text = core::refusalText(check, dataFile, false);
    if (check.verdict == core::Verdict::Damaged)
      ui().error(text);
    else
      ui().warning(text);
    throw DataFolderRefused{};
  };
  // An empty file alone in its folder is what a first opening cut short by a
  // full disk left (an older program made the data file in place): the data set
  // may be made there afresh.
  if (check.verdict == core::Verdict::NotOurs && core::holdsOnlyAnEmptyDataFile(folder)) {
    if (before) db::closeConnection(AAA);
    before.reset();
    if (!core::offerNewDataSet(folder)) refuse();
    check = core::Check{};
  }
  if (check.verdict != core::Verdict::Missing && check.verdict != core::Verdict::Sound) refuse();
  db::closeConnection(db::WWW);
  workSetAside_ = work.apply();
  const bool fullLater =
      dm_.FullFileCheck && depth.data != core::Depth::Full && check.verdict == core::Verdict::Sound;
  if (check.verdict == core::Verdict::Missing) {
    // A folder that cannot be entered hides its data file: not a new folder.
    if (!noAccessLine(dataFile).isEmpty()) refuseWithCause(refusedText(folder), QString());
    createDataSet(folder);
  }
  try {
    dm_.DataPath();
  } catch (const db::DbError& e) {
    // The work folder is the program folder's: its failure ends the program.
    if (db::isOpen(AAA)) throw;
    refuseWithCause(refusedText(folder), e.message());
  }
  if (fullLater && !core::startFullCheck(AAA, dataFile, dm_.WorkDir)) {
    // The writes cannot be held back after all: the full check now.
    check = core::inspect(dataFile, head::kTable.name(), core::Depth::Full);
    if (check.verdict != core::Verdict::Sound) {
      db::closeConnection(AAA);
      refuse();
    }
  }
  if (!fullLater || !core::fullCheckPending()) dm_.FullFileCheck = false;
}

// A new data set is made whole in a file of its own beside the data file, and
// takes the data file's name only when its tables are complete and on disk: a
// full disk or an end of the program midway leaves no data file, and the
// folder stays a new one. A failure refuses the folder with its cause.
void DataSetOpener::createDataSet(const QString& folder) {
  const QString file = QDir(folder).filePath(newDataFileName());
  QString error;
  try {
    removeWithJournal(file);
    {
      auto made = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite, &error,
                                             newDataFileName());
      if (!made.isOpen()) throw db::DbError(error);
      db::exec(made.name(), QStringLiteral("PRAGMA synchronous=FULL"));
      if (newFilePageLimit > 0)
        db::exec(made.name(), QStringLiteral("PRAGMA max_page_count=%1").arg(newFilePageLimit));
      db::Transaction tx(made.name());
      TMakeTable::MkTableA(made.name());
      tx.commit();
    }
    std::error_code failed;
    std::filesystem::rename(std::filesystem::path(file.toStdU16String()),
                            std::filesystem::path(dataFile().toStdU16String()), failed);
    if (failed)
      throw db::DbError(
          QStringLiteral("cannot rename %1: %2")
              .arg(QDir::toNativeSeparators(file), QString::fromStdString(failed.message())));
    shell::syncFolderEntries(folder);
  } catch (const std::exception& e) {
    removeWithJournal(file);
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    error = dbError ? dbError->message() : QString::fromUtf8(e.what());
    db::closeConnection(AAA);
    ui().error(notCreatedText(folder) + u'\n' + openFailureLine(error, file));
    throw DataFolderRefused{};
  }
}

void DataSetOpener::upgradeOldDataSet() {
  bool old = false;
  step(unexpectedErrorText(), {dataFile()}, [&] { old = TDBIsamVup::isOldDataSet(); });
  if (!old) return;
  if (!confirmed(ui().ask({QStringLiteral("新しいバージョンへデータ変更してもよいでしょうか。"),
                           QuestionIcon::Warning, Buttons::YesNo})))
    refuseOldVersion();
  step(unexpectedErrorText(), {dataFile()}, [&] { TDBIsamVup::DBIsamVUP2(); });
}

// A new data set (empty 会計期首) gets its fiscal year, per-department voucher
// numbers and Western dates.
void DataSetOpener::initialiseHead() {
  const QString kisyu = head::会計期首.name();
  if (dm_.MHead().value(kisyu).isNull()) {
    const FiscalYear fy = defaultFiscalYear(Clock::today());
    dm_.writeMHead({{kisyu, fy.start},
                    {head::自期日.name(), fy.start},
                    {head::至期日.name(), fy.end},
                    {head::PM1.name(), 1},
                    {head::PM2.name(), 1}});
  }
  const QSqlRecord head = dm_.MHead();
  dm_.RenbanMode = head.value(head::PM1.name()).toInt();
  dm_.SeirekiMode = head.value(head::PM2.name()).toInt();
  dm_.CodeLen = 5;
  dm_.KaikeiKisyu = head.value(kisyu).toDate();
}

// The departments' input flags and passwords; every input department is chosen
// for summation.
void DataSetOpener::loadDepartments() {
  dm_.BumonF1Tbl.fill(0);
  db::Query rows(AAA);
  rows.execOrThrow(
      QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
          .arg(bumon::F1.sql(), bumon::F2.sql(), bumon::kTable.sql(), bumon::code.sql()));
  int i = 0;
  while (rows.next()) {
    if (i >= kMaxDepartments)
      throw db::DbError(QStringLiteral("more than %1 departments").arg(kMaxDepartments));
    dm_.BumonF1Tbl[i] = rows.value(0).toInt();
    dm_.BumonF1Tbl[kMaxDepartments + i] = rows.value(1).toInt();
    ++i;
  }
  rows.finish();
  dm_.BumonCount = i;
  // Written only where it changes something: an opening that finds every
  // input department chosen writes nothing.
  if (db::scalar(AAA,
                 QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %3 = 1 AND %2 IS NOT 1)")
                     .arg(bumon::kTable.sql(), bumon::F11.sql(), bumon::F1.sql()))
          .toBool())
    db::exec(AAA, QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 = 1")
                      .arg(bumon::kTable.sql(), bumon::F11.sql(), bumon::F1.sql()));
}

void DataSetOpener::readLock(OpenedDataSet& result) {
  const DataLockStore::State lock = DataLockStore(AAA).read();
  dm_.DataLock = lock.locked ? 1 : -1;
  result.locked = lock.locked;
  if (lock.locked)
    result.lockText = QStringLiteral("このデータはロックされています。\nロック期日：") +
                      lock.date.toString(QStringLiteral("yyyy/MM/dd"));
}

}  // namespace core
