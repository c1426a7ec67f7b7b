#include "core/HeadLock.h"

#include <QDir>

HeadLock::HeadLock(const QString& dataFolder) : file_(fileName(dataFolder)) {
  // Never stale by age: a settings screen may stay open for hours.
  file_.setStaleLockTime(0);
}

HeadLock::~HeadLock() {
  if (file_.isLocked()) file_.unlock();
}

bool HeadLock::tryLock() { return file_.isLocked() || file_.tryLock(0); }

QString HeadLock::fileName(const QString& dataFolder) {
  return QDir(dataFolder).filePath(QStringLiteral("head.lock"));
}
