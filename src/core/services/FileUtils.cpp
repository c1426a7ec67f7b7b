/*
 * File-system helpers. They create a folder path step by step and copy a folder or one file
 * through the shell layer, asking before overwriting and showing progress. A wait keeps the event
 * loop running.
 */
#include "core/services/FileUtils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include "core/services/Ui.h"
#include "platform/shell/FolderCopy.h"

using namespace core;

namespace {

bool isSeparator(QChar c) {
#ifdef Q_OS_WIN
  return c == QLatin1Char('/') || c == QLatin1Char('\\');
#else
  return c == QLatin1Char('/');
#endif
}

QString withTrailingSeparator(const QString& folder) {
  if (!folder.isEmpty() && isSeparator(folder.back())) return folder;
  return folder + QLatin1Char('/');
}

}  // namespace

// Each prefix ending in a separator is created in turn, so "a/b/c" creates "a/" and "a/b/" but not
// c. The result is false when nothing new was made.
bool MakeDirAll(const QString& path) {
  bool created = false;
  for (qsizetype i = 0; i < path.size(); ++i) {
    if (!isSeparator(path[i])) continue;
    const QString folder = path.left(i + 1);
    if (!QFileInfo::exists(folder) && QDir().mkdir(folder)) created = true;
  }
  return created;
}

bool CopyFolder(const QString& source, const QString& destination) {
  const QString dest = withTrailingSeparator(destination);
  if (!QFileInfo(source).isDir() || shell::copyWouldNestInSource(source, dest)) return false;
  MakeDirAll(dest);
  const QDir target(shell::folderCopyTarget(source, dest));
  // Only a non-empty target asks; answering No returns false with nothing copied.
  if (target.exists() && !target.isEmpty() &&
      !confirmed(
          ui().ask({QStringLiteral("コピー先に同じ名前のファイルがあります。") + QLatin1Char('\n') +
                        QStringLiteral("上書きしてもよいですか。"),
                    QuestionIcon::Warning, Buttons::YesNo, Question::keepsData(Buttons::YesNo)})))
    return false;
  bool progressStarted = false;
  // Progress starts on the first callback, with its total, and is ended only if it started.
  const bool ok = shell::copyFolderInto(source, dest, [&](int done, int total) {
    if (!progressStarted) {
      ui().progressStart(QString(), total);
      progressStarted = true;
    }
    ui().progressStep(done);
  });
  if (progressStarted) ui().progressEnd();
  return ok;
}

void CopyOneFile(const QString& sourceDir, const QString& destinationDir, const QString& name) {
  const QString from = withTrailingSeparator(sourceDir);
  const QString to = withTrailingSeparator(destinationDir);
  MakeDirAll(to);
  shell::copyFile(from + name, to + name);
}

void WaitMsec(int ms) {
  if (ms <= 0) return;
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // Each pass restarts the timer for the time still left, so an early return from loop.exec()
  // cannot shorten the wait. Events are processed meanwhile.
  for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
    timer.start(int(left));
    loop.exec();
  }
}
