/*
 * Backs up the open data set's folder into a root the user chooses, and keeps the root and the
 * mode in the program head. destination builds the target path, and destinationProblem vets the
 * root and the target before run. run copies through the replaceable copier, then checks the
 * copied database. failureText explains a failed run from the last copy error. Relative paths are
 * taken against homeDir.
 */
#include "core/storage/DataBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlRecord>

#include "core/services/FileUtils.h"
#include "core/services/WriteFailure.h"
#include "core/storage/DataFolder.h"
#include "core/storage/SharedRows.h"
#include "core/tables/HM_HeadM.h"
#include "platform/db/Database.h"
#include "platform/shell/FolderCopy.h"

namespace core {

namespace {
namespace headM = core::tables::hm::HeadM;
}  // namespace

DataBackup::DataBackup(const QString& homeDir, const QString& dataPath)
    : copier(CopyFolder), homeDir_(homeDir), dataPath_(dataPath) {}

QString DataBackup::defaultRoot() {
#ifdef Q_OS_WIN
  return QStringLiteral("C:\\会計保存");
#else
  return QDir::homePath() + QStringLiteral("/会計保存");
#endif
}

QString DataBackup::storedRoot() const {
  // The stored root is normalised first, and one left empty falls back to defaultRoot.
  const QString root = core::normalised(programHead().value(headM::PathName2.name()).toString());
  return root.isEmpty() ? defaultRoot() : root;
}

int DataBackup::storedMode() const {
  // Any stored value other than Overwrite, null included, reads as TimeStamped.
  return programHead().value(headM::PM13.name()).toInt() == Overwrite ? Overwrite : TimeStamped;
}

void DataBackup::store(const QString& root, int mode) {
  writeProgramHead({{headM::PM13.name(), mode}, {headM::PathName2.name(), root}});
}

QString DataBackup::destination(const QString& root, int mode, const QDateTime& now) {
  QString dest = root;
  // Root "bk" in mode 1 gives "bk" plus a separator. Mode 0 appends the formatted time after that
  // separator.
  if (dest.isEmpty()) dest = QDir::rootPath();
  dest = core::withTrailingSeparator(dest);
  if (mode == TimeStamped) dest += now.toString(QStringLiteral("yyyy年MM月dd日HH時mm分"));
  return dest;
}

QString DataBackup::absolute(const QString& folder) const {
  return QDir::cleanPath(QDir(homeDir_).absoluteFilePath(folder));
}

QString DataBackup::source() const { return QDir::cleanPath(core::resolve(homeDir_, dataPath_)); }

QString DataBackup::destinationProblem(const QString& root, const QString& dest) const {
  const QString refusal =
      QStringLiteral("保存先のデータパス名が正しくないので、確かめてください。");
  // Example: the root "D" has one character and is refused.
  if (dest.size() < 2 || root.size() < 2) return refusal;
#ifdef Q_OS_WIN
  // "C:" or "C:x" is refused: a drive letter with no separator after it names a drive-relative
  // path.
  if (dest[1] == QLatin1Char(':') &&
      (dest.size() < 3 || (dest[2] != QLatin1Char('\\') && dest[2] != QLatin1Char('/'))))
    return refusal;
#endif
  // A backup inside the data folder would copy into itself.
  if (shell::copyWouldNestInSource(source(), absolute(dest))) return refusal;
  return QString();
}

bool DataBackup::run(const QString& dest) const {
  const QString from = source();
  const QString to = absolute(dest);
  // Reset first, so failureText reports only this run's cause.
  shell::resetCopyError();
  if (!copier || !copier(from, to)) return false;
  // folderCopyTarget gives where the folder lands with its name. The copied 'AAA' file is checked
  // there, because a copier that reports success does not prove a sound database arrived.
  const QString copied = QDir(shell::folderCopyTarget(from, to)).filePath(db::fileNameOf(db::AAA));
  return QFileInfo(copied).isFile() && shell::databaseIsSound(copied);
}

QString DataBackup::failureText(const QString& dest) const {
  const QString copied =
      QDir(shell::folderCopyTarget(source(), absolute(dest))).filePath(db::fileNameOf(db::AAA));
  return writeFailureText(QStringLiteral("保存先が正しくありません。"), shell::lastCopyError(),
                          {copied});
}

}  // namespace core
