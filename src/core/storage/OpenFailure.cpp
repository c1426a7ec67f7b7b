#include "core/storage/OpenFailure.h"

#include <QDir>
#include <QFileInfo>

#include "core/services/WriteFailure.h"
#include "core/storage/DataFolder.h"
#include "platform/db/EnginePath.h"
#include "platform/db/FailureCause.h"

namespace core {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

// A folder may be entered (Unix: its search permission; Windows tells only
// whether it can be read).
bool enterable(const QFileInfo& folder) {
#ifdef Q_OS_WIN
  return folder.isReadable();
#else
  return folder.isExecutable();
#endif
}

// A folder that cannot be listed or entered, or a file that cannot be read:
// the first of them on the way to file. Empty when every one gives access.
QString withoutAccess(const QString& file) {
  const QFileInfo info(QDir::cleanPath(file));
  // The nearest folder that can be seen; a folder that cannot be entered hides
  // what lies in it.
  QFileInfo folder(info.absolutePath());
  while (!folder.exists()) {
    const QString up = folder.absolutePath();
    if (up == folder.absoluteFilePath()) return QString();
    folder = QFileInfo(up);
  }
  if (!folder.isReadable() || !enterable(folder)) return folder.absoluteFilePath();
  if (folder.absoluteFilePath() != info.absolutePath()) return QString();
  if (info.exists() && !info.isReadable()) return info.absoluteFilePath();
  return QString();
}

}  // namespace

bool isDamageText(const QString& engineMessage) {
  switch (db::failureCause(engineMessage)) {
    case db::FailureCause::ReadOnly:
    case db::FailureCause::NoSpace:
    case db::FailureCause::InUse:
    case db::FailureCause::CannotOpen:
      return false;
    case db::FailureCause::Unknown:
      break;
  }
  // Texts of the database layer itself about a file it could not reach.
  return !engineMessage.startsWith(QStringLiteral("cannot read")) &&
         !engineMessage.startsWith(QStringLiteral("no database file"));
}

QString noAccessLine(const QString& file) {
  const QString denied = withoutAccess(file);
  return denied.isEmpty() ? QString()
                          : QStringLiteral("アクセス権がないため開けません：") + native(denied);
}

QString openFailureLine(const QString& engineMessage, const QString& file) {
  if (!db::enginePathFits(file))
    return QStringLiteral("パス名が長すぎるため開けません：") + native(file) + u'\n' +
           dataFolderPathLimitText();
  if (const QString denied = noAccessLine(file); !denied.isEmpty()) return denied;
  if (!QFileInfo(QFileInfo(file).absolutePath()).isDir())
    return QStringLiteral("フォルダがありません：") + native(QFileInfo(file).absolutePath());
  const WriteFailure failure = diagnoseWriteFailure(engineMessage, {file});
  // Another program's hold keeps this one from reading too.
  if (failure.cause == db::FailureCause::InUse)
    return QStringLiteral("他のプログラムが使用中のため開けません：") + failure.path;
  const QString cause = causeLine(failure);
  if (!cause.isEmpty()) return cause;
  return QStringLiteral("開けません：") + native(file) +
         QStringLiteral("（詳細：%1）").arg(engineMessage);
}

}  // namespace core
