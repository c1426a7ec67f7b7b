/*
 * Runs an opening's integrity checks ahead on other threads and hands them over only while they
 * still apply. One process-wide slot holds the checks started last: startOpeningCheck() replaces
 * them, takeOpeningCheck() moves them out and keeps them only when holdsFor() agrees, and
 * dropOpeningCheck() empties the slot. holdsFor() compares the file names and the depth, and
 * compares the stamps of the six files taken at construction with fresh ones.
 */
#include "core/OpeningCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/tables/AAA_head.h"
#include "platform/db/Db.h"
#include "platform/db/FileStamp.h"

namespace core {
namespace {

// The files of an opening's checks: the data file, the work file and the
// journal file, each with its rollback journal.
QStringList filesOf(const QString& dataFile, const QString& workFolder) {
  QStringList files;
  // Each file is followed by its "-journal" path, so even indexes are database files and odd
  // indexes their journals; canStartFor() relies on this pairing.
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
  // A function-local static, made on first use.
  static std::unique_ptr<OpeningCheck> check;
  return check;
}

// A database file in write-ahead-log mode (its header's read and write
// versions 2), which opening it as the program does would turn back.
bool inWalMode(const QString& file) {
  QFile f(file);
  // Header byte 18 is the write version and byte 19 the read version. A file that is missing,
  // unreadable or shorter than 20 bytes counts as not in WAL mode.
  if (!f.open(QIODevice::ReadOnly) || !f.seek(18)) return false;
  const QByteArray versions = f.read(2);
  return versions.size() == 2 && (versions[0] == 2 || versions[1] == 2);
}

}  // namespace

bool OpeningCheck::canStartFor(const QString& dataFile, const QString& workFolder) {
  const QStringList files = filesOf(dataFile, workFolder);
  // i steps over the file/journal pairs: files[i] is the database, files[i + 1] its journal.
  for (int i = 0; i < files.size(); i += 2)
    if (QFileInfo::exists(files[i + 1]) || inWalMode(files[i])) return false;
  return true;
}

OpeningCheck::OpeningCheck(const QString& dataFile, const QString& workFolder, Depth depth)
    : dataFile_(dataFile),
      workFolder_(workFolder),
      depth_(depth),
      stamps_(stampsOf(dataFile, workFolder)),
      data_(std::async(std::launch::async,
                       [dataFile, depth] {
                         return inspect(dataFile, tables::aaa::head::kTable.name(), depth);
                       })),
      work_(workFolder, depth) {}

OpeningCheck::~OpeningCheck() {
  // Waits so the data file's thread does not outlive the object.
  if (data_.valid()) data_.wait();
}

bool OpeningCheck::holdsFor(const QString& dataFile, const QString& workFolder, Depth depth) {
  // valid() is false once dataFile() has taken the result, and the wait is then skipped.
  if (data_.valid()) data_.wait();
  work_.wait();
  return dataFile == dataFile_ && workFolder == workFolder_ && depth == depth_ &&
         stampsOf(dataFile_, workFolder_) == stamps_;
}

// get() can be called only once; after it data_ is no longer valid.
Check OpeningCheck::dataFile() { return data_.get(); }

void startOpeningCheck(const QString& dataFile, const QString& workFolder, Depth depth) {
  // Resetting first ends the earlier checks (the destructor waits for them) and leaves the slot
  // empty when the new start is refused.
  started().reset();
  if (OpeningCheck::canStartFor(dataFile, workFolder))
    started() = std::make_unique<OpeningCheck>(dataFile, workFolder, depth);
}

void dropOpeningCheck() { started().reset(); }

std::unique_ptr<OpeningCheck> takeOpeningCheck(const QString& dataFile, const QString& workFolder,
                                               Depth depth) {
  std::unique_ptr<OpeningCheck> check = std::move(started());
  // Checks that no longer hold are destroyed here, which waits for their threads.
  if (check && !check->holdsFor(dataFile, workFolder, depth)) check.reset();
  return check;
}

}  // namespace core
