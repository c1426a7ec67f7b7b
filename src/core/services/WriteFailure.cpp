/*
 * Works out why a data write failed. The engine's message is classified by db::failureCause, then
 * checked against what the file system shows for the files involved. The result is a cause and a
 * native path, which causeLine turns into one line under the caller's message. writeFailureText is
 * the entry point: it logs the engine text, diagnoses, and appends the cause line to the caller's
 * message, or to the general sentence when that message is empty. For a DbError without files,
 * databaseFile finds the file through the error's connection.
 */
#include "core/services/WriteFailure.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStorageInfo>

#include "platform/db/Db.h"

namespace core {

namespace {

using db::FailureCause;

// Less free space than this on a folder's disk is a full disk: a write of the
// data set needs its pages and their copies in the rollback journal.
constexpr qint64 kLowSpace = 1024 * 1024;

QString native(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

// The nearest folder of path that exists (path itself when it does).
QString existingFolder(const QString& path) {
  QFileInfo f(QDir::cleanPath(path));
  // Climbs to parent folders until one exists. At the root the parent equals the path itself, so
  // an empty result ends the walk.
  while (!f.exists()) {
    const QString up = f.absolutePath();
    if (up == f.absoluteFilePath()) return QString();
    f = QFileInfo(up);
  }
  return f.absoluteFilePath();
}

// What the files show: a folder or file that cannot be written, or a disk
// without space. The first file's findings come first.
WriteFailure fromFiles(const QStringList& files) {
  for (const QString& file : files) {
    // Empty entries are skipped, so callers may pass a file they could not determine.
    if (file.isEmpty()) continue;
    const QFileInfo info(file);
    const QString folder = existingFolder(info.absolutePath());
    if (folder.isEmpty()) continue;
    // The folder is checked before the file itself, so a read-only folder is reported even when
    // the file is writable.
    if (!QFileInfo(folder).isWritable()) return {FailureCause::ReadOnly, native(folder)};
    if (info.exists() && !info.isWritable()) return {FailureCause::ReadOnly, native(file)};
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.isReady() && disk.isReadOnly())
      return {FailureCause::ReadOnly, native(folder)};
    // A negative count is never taken as low space. E.g. 512 KiB free is below the 1 MiB limit, so
    // the result is NoSpace naming the folder.
    if (disk.isValid() && disk.isReady() && disk.bytesAvailable() >= 0 &&
        disk.bytesAvailable() < kLowSpace)
      return {FailureCause::NoSpace, native(folder)};
  }
  return {};
}

QString firstFile(const QStringList& files) {
  for (const QString& f : files)
    if (!f.isEmpty()) return f;
  return QString();
}

}  // namespace

WriteFailure diagnoseWriteFailure(const QString& engineMessage, const QStringList& files) {
  const FailureCause engine = db::failureCause(engineMessage);
  const WriteFailure found = fromFiles(files);
  const QString file = firstFile(files);
  // The engine's classification decides the cause, and the file findings supply the path only when
  // they agree.
  switch (engine) {
    case FailureCause::ReadOnly:
      if (found.cause == FailureCause::ReadOnly) return found;
      // E.g. the engine says read-only while the files show low space: the cause is ReadOnly with
      // the first file's path.
      return {FailureCause::ReadOnly, file.isEmpty() ? QString() : native(file)};
    case FailureCause::NoSpace:
      if (found.cause == FailureCause::NoSpace) return found;
      return {FailureCause::NoSpace,
              file.isEmpty() ? QString() : native(QFileInfo(file).absolutePath())};
    case FailureCause::InUse:
      return {FailureCause::InUse, file.isEmpty() ? QString() : native(file)};
    case FailureCause::CannotOpen:
    case FailureCause::Unknown:
      // When the engine names no write cause, only what the files show is returned.
      return found;
  }
  return found;
}

WriteFailure diagnoseWriteFailure(const std::exception& error, const QStringList& files) {
  // For a DbError, its message() is classified rather than its what() text.
  if (const auto* d = dynamic_cast<const db::DbError*>(&error))
    return diagnoseWriteFailure(d->message(), files);
  return diagnoseWriteFailure(QString::fromUtf8(error.what()), files);
}

QString databaseFile(const QString& connection) {
  const QString folder = db::folderOf(connection);
  // A folder known to the db layer takes precedence over the connection's database name.
  if (!folder.isEmpty()) return QDir(folder).filePath(db::fileNameOf(connection));
  if (!QSqlDatabase::contains(connection)) return QString();
  const QString file = QSqlDatabase::database(connection, false).databaseName();
  // In-memory and URI names give no file, since there is no plain path to check.
  if (file.isEmpty() || file == QLatin1String(":memory:") ||
      file.startsWith(QLatin1String("file:")))
    return QString();
  return QFileInfo(file).absoluteFilePath();
}

QString causeLine(const WriteFailure& failure) {
  QString text;
  switch (failure.cause) {
    case FailureCause::ReadOnly:
      text = QStringLiteral("読み取り専用のため書き込めません：");
      break;
    case FailureCause::NoSpace:
      text = QStringLiteral("ディスクの空き容量が足りません：");
      break;
    case FailureCause::InUse:
      text = QStringLiteral("他のプログラムが使用中のため書き込めません：");
      break;
    case FailureCause::CannotOpen:
    case FailureCause::Unknown:
      // No line for these causes, so withCause leaves the message unchanged.
      return QString();
  }
  return text + failure.path;
}

QString withCause(const QString& message, const WriteFailure& failure) {
  const QString line = causeLine(failure);
  return line.isEmpty() ? message : message + QLatin1Char('\n') + line;
}

QString writeFailedText() { return QStringLiteral("データを書き込めませんでした。"); }

QString writeFailureText(const QString& message, const QString& engineMessage,
                         const QStringList& files) {
  // Logs only when there is an engine message; the file-only overload never logs.
  if (!engineMessage.isEmpty()) qInfo().noquote() << "write failed:" << engineMessage << files;
  return withCause(message.isEmpty() ? writeFailedText() : message,
                   diagnoseWriteFailure(engineMessage, files));
}

QString writeFailureText(const QString& message, const std::exception& error,
                         const QStringList& files) {
  const auto* engine = dynamic_cast<const db::DbError*>(&error);
  if (!engine) return writeFailureText(message, QString::fromUtf8(error.what()), files);
  // Without files of the caller's, the statement's own connection names it.
  return writeFailureText(message, engine->message(),
                          files.isEmpty() && !engine->connection().isEmpty()
                              ? QStringList{databaseFile(engine->connection())}
                              : files);
}

// With no engine message, the file checks alone decide the cause.
QString writeFailureText(const QString& message, const QStringList& files) {
  return writeFailureText(message, QString(), files);
}

}  // namespace core
