#include "platform/shell/Shell.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSaveFile>
#include <memory>

namespace shell {

namespace {

Backend* installed = nullptr;

Opener& opener() {
  static Opener o;
  return o;
}

bool isLoopbackHost(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

// https everywhere; plain http only to this machine, where nothing travels over a network.
bool allowedAddress(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

}  // namespace

bool Backend::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool Backend::startProgram(const QString& program, const QStringList& arguments,
                           const QString& workingDirectory) {
  return QProcess::startDetached(program, arguments, workingDirectory);
}

bool Backend::download(const QUrl& url, const QString& fileName, const DownloadLimits& limits) {
  if (!allowedAddress(url)) return false;
  QSaveFile out(fileName);
  if (!out.open(QIODevice::WriteOnly)) return false;

  QNetworkAccessManager manager;
  manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
  QNetworkRequest request(url);
  request.setTransferTimeout(limits.idleTimeoutMs);
  std::unique_ptr<QNetworkReply> reply(manager.get(request));

  bool ok = true;
  qint64 received = 0;
  auto take = [&] {
    if (!ok || !reply->isOpen()) return;
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty()) return;
    received += chunk.size();
    if (received > limits.maxBytes || out.write(chunk) != chunk.size()) {
      ok = false;
      reply->abort();
    }
  };
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
  QObject::connect(reply.get(), &QNetworkReply::redirected, &loop, [&](const QUrl& target) {
    if (allowedAddress(target)) {
      emit reply->redirectAllowed();
    } else {
      ok = false;
      reply->abort();
    }
  });
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  take();

  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
  ok = ok && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 &&
       (!length.isValid() || length.toLongLong() == received);
  if (!ok) {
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
