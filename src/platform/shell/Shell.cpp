/*
 * Routes every shell call through one backend. The free functions call backend(), which returns
 * the installed test backend when one is set and a static default otherwise. openUrl and
 * openDocument first try an Opener when one is set. The default download checks the address, opens
 * a QSaveFile and hands it to the download module, which QLibrary loads on first use and keeps
 * loaded. Only a successful, complete transfer is committed. Redirects are judged by the same
 * allowedAddress function that is passed to the module.
 */
#include "platform/shell/Shell.h"

#include <arpa/inet.h>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLibrary>
#include <QProcess>
#include <QSaveFile>
#include <algorithm>

#include "platform/shell/HttpDownload.h"

namespace shell {

namespace {

// Not owned; setBackend only stores the pointer, and the caller must keep the object alive while
// it is installed.
Backend* installed = nullptr;

Opener& opener() {
  // A function-local static, so it is created on first use.
  static Opener o;
  return o;
}

// localhost, 127.0.0.0/8, ::1 and the IPv4-mapped 127.0.0.0/8.
bool isLoopbackHost(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QByteArray text = host.toLatin1();
  unsigned char v4[4];
  // Any 127.x.y.z address counts, such as 127.0.1.1. A host name fails both inet_pton parses and
  // is refused.
  if (inet_pton(AF_INET, text.constData(), v4) == 1) return v4[0] == 127;
  unsigned char v6[16];
  if (inet_pton(AF_INET6, text.constData(), v6) != 1) return false;
  static const unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::equal(v6, v6 + 16, loopback)) return true;
  return std::equal(v6, v6 + 12, mapped) && v6[12] == 127;
}

// https everywhere; plain http only to this machine, where nothing travels over a network.
bool allowedAddress(const QUrl& url) {
  // A URL without a host, such as a file URL, is never fetched.
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

// The download module: beside the program, else where this build put it.
module::DownloadEntry downloadEntry() {
  // Resolved once and cached even when no module was found; every later download then fails
  // without searching again.
  static const module::DownloadEntry entry = [] {
    QStringList folders;
    if (QCoreApplication::instance()) folders << QCoreApplication::applicationDirPath();
    folders << QStringLiteral(KAIKEI_MODULE_DIR);
    for (const QString& folder : folders) {
      // QLibrary adds the platform's file prefix and suffix to the bare module name.
      QLibrary module(QDir(folder).filePath(QLatin1String(module::kDownloadModule)));
      if (const auto f =
              reinterpret_cast<module::DownloadEntry>(module.resolve(module::kDownloadEntry)))
        return f;  // the module stays loaded
    }
    return module::DownloadEntry(nullptr);
  }();
  return entry;
}

}  // namespace

bool Backend::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool Backend::startProgram(const QString& program, const QStringList& arguments,
                           const QString& workingDirectory) {
  return QProcess::startDetached(program, arguments, workingDirectory);
}

bool Backend::download(const QUrl& url, const QString& fileName, const DownloadLimits& limits) {
  // The address is checked before the file is opened, so a refused address leaves no file behind.
  if (!allowedAddress(url)) return false;
  QSaveFile out(fileName);
  if (!out.open(QIODevice::WriteOnly)) return false;

  const module::DownloadEntry fetch = downloadEntry();
  // A missing module counts as a failed transfer.
  const bool ok = fetch && fetch(url, out, limits.maxBytes, limits.idleTimeoutMs, allowedAddress);
  if (!ok) {
    // cancelWriting discards the temporary file, so fileName keeps whatever it held before.
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

Backend& backend() {
  if (installed) return *installed;
  static Backend real;
  return real;
}

void setBackend(Backend* b) { installed = b; }

void setOpener(Opener o) { opener() = std::move(o); }

bool openDocument(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }

// openDocument ends up here too, so an installed Opener also sees local documents.
bool openUrl(const QUrl& url) { return opener() ? opener()(url) : backend().openUrl(url); }

bool openUrl(const QString& url) { return openUrl(QUrl(url)); }

bool startProgram(const QString& program, const QStringList& arguments,
                  const QString& workingDirectory) {
  return backend().startProgram(program, arguments, workingDirectory);
}

bool download(const QUrl& url, const QString& fileName, const DownloadLimits& limits) {
  return backend().download(url, fileName, limits);
}

}  // namespace shell
