#include "widgets/LibMail.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/TDM.h"
#include "platform/shell/Shell.h"

TLibMail::TLibMail(QObject* parent) : QObject(parent) {}

QString TLibMail::ManualFolder() {
  const QString home = hasDM() ? DM().HomeDir : QDir::currentPath();
  return QDir(home).filePath(QStringLiteral("manual"));
}

namespace {

bool isWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

// The canonical path of an existing file inside the manual folder, or empty.
QString manualDocument(const QString& path) {
  const QString folder = QFileInfo(TLibMail::ManualFolder()).canonicalFilePath();
  if (folder.isEmpty()) return {};
  const QFileInfo file(QDir(TLibMail::ManualFolder()).absoluteFilePath(path));
  const QString canonical = file.canonicalFilePath();
  if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) return {};
  return canonical.startsWith(folder + QLatin1Char('/')) ? canonical : QString();
}

}  // namespace

QUrl TLibMail::allowedUrl(const QString& address) {
  const QString text = address.trimmed();
  if (text.isEmpty()) return {};
  const QUrl url(text, QUrl::StrictMode);
  if (isWebAddress(url)) return url;
  QString path;
  if (url.isValid() && url.isLocalFile()) {
    path = url.toLocalFile();
  } else if (url.scheme().isEmpty() || QDir::isAbsolutePath(text)) {
    // A plain path (a drive letter parses as a scheme on Windows).
    path = text;
  } else {
    return {};
  }
  const QString document = manualDocument(path);
  return document.isEmpty() ? QUrl() : QUrl::fromLocalFile(document);
}

void TLibMail::GoHomePage() {
  const QUrl url = allowedUrl(HomePageAddress);
  result_ = !url.isEmpty() && shell::openUrl(url);
}
