/*
 * Decides which addresses may be opened and opens them through the platform shell. allowedUrl
 * accepts an http or https URL with a host. It also accepts a path or file URL that resolves,
 * after links, to an existing file inside ManualFolder; anything else gives an empty URL.
 * GoHomePage opens the allowed form of HomePageAddress and records the outcome in result_.
 * openHelp and openWebPage do this with a temporary TLibMail and warn through the UI service on
 * failure, and attachHelp makes a widget call openHelp on a left-button release.
 */
#include "widgets/LibMail.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include "core/services/Ui.h"
#include "platform/shell/Shell.h"

using namespace widgets;

TLibMail::TLibMail(QObject* parent) : QObject(parent) {}

namespace {
QString& programFolderSetting() {
  // One function-local static shared by every TLibMail, set by setProgramFolder and empty until
  // then.
  static QString folder;
  return folder;
}
}  // namespace

void TLibMail::setProgramFolder(const QString& folder) { programFolderSetting() = folder; }

QString TLibMail::ManualFolder() {
  const QString& set = programFolderSetting();
  // An empty setting falls back to the current folder at the time of each call.
  return QDir(set.isEmpty() ? QDir::currentPath() : set).filePath(QStringLiteral("manual"));
}

namespace {

bool isWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

// The canonical path of an existing file inside the manual folder, or empty.
QString manualDocument(const QString& path) {
  // Empty when the manual folder does not exist, and then no document is allowed.
  const QString folder = QFileInfo(TLibMail::ManualFolder()).canonicalFilePath();
  if (folder.isEmpty()) return {};
  // A relative path is resolved against the manual folder; an absolute one stays as it is.
  const QFileInfo file(QDir(TLibMail::ManualFolder()).absoluteFilePath(path));
  const QString canonical = file.canonicalFilePath();
  if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) return {};
  // Canonical paths compared with a trailing '/' reject ../ escapes, links that lead outside and a
  // sibling folder such as manual2.
  return canonical.startsWith(folder + QLatin1Char('/')) ? canonical : QString();
}

}  // namespace

QUrl TLibMail::allowedUrl(const QString& address) {
  const QString text = address.trimmed();
  if (text.isEmpty()) return {};
  // StrictMode makes malformed text invalid instead of repairing it.
  const QUrl url(text, QUrl::StrictMode);
  if (isWebAddress(url)) return url;
  QString path;
  // A file URL is reduced to its local path and checked like a plain path.
  if (url.isValid() && url.isLocalFile()) {
    path = url.toLocalFile();
  } else if (url.scheme().isEmpty() || QDir::isAbsolutePath(text)) {
    // A plain path (a drive letter parses as a scheme on Windows).
    path = text;
  } else {
    // Any other scheme, such as mailto or ftp, is refused.
    return {};
  }
  const QString document = manualDocument(path);
  return document.isEmpty() ? QUrl() : QUrl::fromLocalFile(document);
}

void TLibMail::GoHomePage() {
  const QUrl url = allowedUrl(HomePageAddress);
  // An empty URL is never passed to the shell.
  result_ = !url.isEmpty() && shell::openUrl(url);
}

namespace {

// Opens the address through TLibMail; when it cannot be opened, says so with
// the text what(address).
bool openOrSay(const QString& address, QString (*what)(const QString&)) {
  // A fresh object per call, so no earlier result carries over.
  TLibMail mail;
  mail.HomePageAddress = address;
  mail.GoHomePage();
  if (!mail.FResult()) core::ui().warning(what(address.trimmed()));
  return mail.FResult();
}

}  // namespace

QString widgets::helpNotOpenedText(const QString& address) {
  return QStringLiteral("説明書を開けませんでした。\n次のアドレスを開いてください。\n") + address;
}

bool widgets::openHelp(const QString& address) { return openOrSay(address, &helpNotOpenedText); }

QString widgets::pageNotOpenedText(const QString& address) {
  return QStringLiteral("ページを開けませんでした。\n次のアドレスを開いてください。\n") + address;
}

bool widgets::openWebPage(const QString& address) { return openOrSay(address, &pageNotOpenedText); }

namespace {

// Opens the document of the panel it watches on a click of the left button.
class HelpClick : public QObject {
 public:
  HelpClick(QWidget* panel, const QString& address) : QObject(panel), address_(address) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      openHelp(address_);
      // The release is consumed, so the panel itself gets no release of its own.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QString address_;
};

}  // namespace

void widgets::attachHelp(QWidget* panel, const QString& address) {
  panel->setCursor(Qt::PointingHandCursor);
  // Parented to the panel, the filter is deleted with it.
  panel->installEventFilter(new HelpClick(panel, address));
}
