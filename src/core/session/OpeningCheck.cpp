#include "core/session/OpeningCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/services/RunningHandler.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/tables/AAA_head.h"
#include "platform/db/Db.h"
#include "platform/db/DirectSqlite.h"
#include "platform/db/FileStamp.h"

namespace core {
namespace {

// The files of an opening's checks: the data file, the work file and the
// journal file, each with its rollback journal.
QStringList filesOf(const QString& dataFile, const QString& workFolder) {
  QStringList files;
  for (const QString& f : {dataFile, QDir(workFolder).filePath(db::fileNameOf(db::WWW)),
                           QDir(workFolder).filePath(db::kJournalFile)})
    files << f << f + QStringLiteral("-journal");
  return files;
}

QStringList stampsOf(const QString& dataFile, const QString& workFolder) {
  QStringList stamps;
  for (const QString& f : filesOf(dataFile, workFolder)) stamps << db::fileStamp(f);
  return stamps;
}

std::unique_ptr<OpeningCheck>& started() {
  static std::unique_ptr<OpeningCheck> check;
  return check;
}

// A database file in write-ahead-log mode (its header's read and write
// versions 2), which opening it as the program does would turn back.
bool inWalMode(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly) || !f.seek(18)) return false;
  const QByteArray versions = f.read(2);
  return versions.size() == 2 && (versions[0] == 2 || versions[1] == 2);
}

}  // namespace

bool OpeningCheck::canStartFor(const QString& dataFile, const QString& workFolder) {
  const QStringList files = filesOf(dataFile, workFolder);
  for (int i = 0; i < files.size(); i += 2)
    if (QFileInfo::exists(files[i + 1]) || inWalMode(files[i])) return false;
  return true;
}

OpeningCheck::OpeningCheck(const QString& dataFile, const QString& workFolder, OpeningDepths depth)
    : dataFile_(dataFile),
      workFolder_(workFolder),
      depth_(depth),
      stamps_(stampsOf(dataFile, workFolder)),
      data_(std::async(std::launch::async,
                       [dataFile, depth = depth.data] {
                         return inspect(dataFile, tables::aaa::head::kTable.name(), depth);
                       })),
      work_(workFolder, depth.work) {}

OpeningCheck::~OpeningCheck() {
  if (data_.valid()) data_.wait();
}

bool OpeningCheck::holdsFor(const QString& dataFile, const QString& workFolder,
                            OpeningDepths depth) {
  if (data_.valid()) data_.wait();
  work_.wait();
  return dataFile == dataFile_ && workFolder == workFolder_ && depth == depth_ &&
         stampsOf(dataFile_, workFolder_) == stamps_;
}

Check OpeningCheck::dataFile() { return data_.get(); }

void startOpeningCheck(const QString& dataFile, const QString& workFolder, OpeningDepths depth) {
  started().reset();
  if (OpeningCheck::canStartFor(dataFile, workFolder))
    started() = std::make_unique<OpeningCheck>(dataFile, workFolder, depth);
}

void dropOpeningCheck() { started().reset(); }

std::unique_ptr<OpeningCheck> takeOpeningCheck(const QString& dataFile, const QString& workFolder,
                                               OpeningDepths depth) {
  std::unique_ptr<OpeningCheck> check = std::move(started());
  if (check && !check->holdsFor(dataFile, workFolder, depth)) check.reset();
  return check;
}

// ---- The full check of an open data set ----

namespace {

struct FullCheck {
  QString connection;
  QString file;
  QString owed;  // the note of the check owed
  db::direct::Interrupter stop;
  std::mutex mutex;
  std::condition_variable ready;
  bool done = false;
  bool stopped = false;  // the verdict says nothing: the check was stopped
  Check check;
  bool taken = false;
  std::thread thread;

  Check verdict() {
    std::unique_lock<std::mutex> lock(mutex);
    ready.wait(lock, [this] { return done; });
    return check;
  }
};

std::shared_ptr<FullCheck>& fullCheck() {
  static std::shared_ptr<FullCheck> check;
  return check;
}

std::function<void(const FullCheckVerdict&)>& listener() {
  static std::function<void(const FullCheckVerdict&)> f;
  return f;
}

// On the main thread: the verdict handed on when the main window waits for
// the treasurer, else a moment later.
void deliver(const std::weak_ptr<FullCheck>& weak) {
  const std::shared_ptr<FullCheck> check = weak.lock();
  if (!check || check != fullCheck() || check->taken) return;
  if (handlerRunning()) {
    QTimer::singleShot(50, QCoreApplication::instance(), [weak] { deliver(weak); });
    return;
  }
  const std::optional<FullCheckVerdict> verdict = takeFullCheck();
  if (!verdict) return;
  if (listener()) {
    listener()(*verdict);
    return;
  }
  if (verdict->check.verdict == Verdict::Sound) return;
  runHandler([&] {
    ui().error(refusalText(verdict->check, verdict->file, false));
    endProgram();
  });
}

}  // namespace

QString owedNoteOf(const QString& workFolder) {
  return QDir(workFolder).filePath(QStringLiteral("full-check.owed"));
}

bool fullCheckOwed(const QString& workFolder) { return QFileInfo::exists(owedNoteOf(workFolder)); }

bool startFullCheck(const QString& connection, const QString& dataFile, const QString& workFolder) {
  dropFullCheck();
  auto check = std::make_shared<FullCheck>();
  check->connection = connection;
  check->file = dataFile;
  check->owed = owedNoteOf(workFolder);
  if (!db::direct::holdWrites(connection,
                              [check] { return check->verdict().verdict == Verdict::Sound; }))
    return false;
  // Noted in the work folder until the file has passed: a run that ends
  // before (stopped by a close, or not ending cleanly) leaves the full check
  // to the next start.
  {
    QFile note(check->owed);
    if (!note.exists() && note.open(QIODevice::WriteOnly)) note.close();
  }
  fullCheck() = check;
  const std::weak_ptr<FullCheck> weak = check;
  check->thread = std::thread([raw = check.get(), weak] {
    Check result = inspect(raw->file, tables::aaa::head::kTable.name(), Depth::Full, &raw->stop);
    const bool stopped = raw->stop.stopped();
    if (QCoreApplication* app = QCoreApplication::instance(); app && !stopped)
      QMetaObject::invokeMethod(
          app, [weak] { deliver(weak); }, Qt::QueuedConnection);
    {
      const std::lock_guard<std::mutex> lock(raw->mutex);
      raw->check = std::move(result);
      raw->stopped = stopped;
      raw->done = true;
    }
    raw->ready.notify_all();
  });
  return true;
}

bool fullCheckPending() { return fullCheck() && !fullCheck()->taken; }

std::optional<FullCheckVerdict> takeFullCheck() {
  const std::shared_ptr<FullCheck> check = fullCheck();
  if (!check || check->taken) return std::nullopt;
  FullCheckVerdict verdict{check->file, check->verdict()};
  check->taken = true;
  if (check->thread.joinable()) check->thread.join();
  if (verdict.check.verdict == Verdict::Sound) {
    db::direct::holdWrites(check->connection, {});
    QFile::remove(check->owed);
  }
  return verdict;
}

void setFullCheckListener(std::function<void(const FullCheckVerdict&)> f) {
  listener() = std::move(f);
}

void dropFullCheck() {
  const std::shared_ptr<FullCheck> check = std::move(fullCheck());
  if (!check) return;
  check->stop.stop();
  if (check->thread.joinable()) check->thread.join();
  // A verdict that came in before the stop still counts; the note of a check
  // that did not end stays for the next start.
  if (!check->taken && !check->stopped && check->check.verdict == Verdict::Sound)
    QFile::remove(check->owed);
}

}  // namespace core
