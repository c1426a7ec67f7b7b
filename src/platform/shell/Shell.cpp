#include "platform/shell/Shell.h"

#include <QDesktopServices>

namespace shell {
namespace {

Opener& current() {
  static Opener opener;
  return opener;
}

bool open(const QUrl& url) {
  if (current()) return current()(url);
  return QDesktopServices::openUrl(url);
}

}  // namespace

bool openDocument(const QString& path) { return open(QUrl::fromLocalFile(path)); }

bool openUrl(const QUrl& url) { return open(url); }

void setOpener(Opener opener) { current() = std::move(opener); }

}  // namespace shell
