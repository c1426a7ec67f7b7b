/*
 * Installs a process-wide message handler. It records warnings and worse into a mutex-guarded
 * list, except the offscreen platform's own notes, and forwards every message to the handler that
 * was installed before. The destructor puts that handler back.
 */
#include "support/QtWarnings.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex mutex;
QStringList collected;
QtMessageHandler passOn = nullptr;

bool platformNote(const QMessageLogContext& context, const QString& text) {
  // A null category counts as empty, so only the text test can match it.
  const QLatin1String category(context.category ? context.category : "");
  return category.startsWith(QLatin1String("qt.qpa")) ||
         text.startsWith(QLatin1String("This plugin does not support"));
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Debug and info messages are forwarded but never kept.
  if (type != QtDebugMsg && type != QtInfoMsg && !platformNote(context, text)) {
    QMutexLocker lock(&mutex);
    collected << text;
  }
  if (passOn) passOn(type, context, text);
}

}  // namespace

QtWarnings::QtWarnings() {
  {
    QMutexLocker lock(&mutex);
    collected.clear();
  }
  previous_ = qInstallMessageHandler(handler);
  // The handler is a plain function pointer with no object, so the handler to forward to is kept
  // in a namespace variable.
  passOn = previous_;
}

QtWarnings::~QtWarnings() {
  qInstallMessageHandler(previous_);
  passOn = nullptr;
}

QStringList QtWarnings::texts() const {
  QMutexLocker lock(&mutex);
  return collected;
}
