// The module of downloads (platform/shell/HttpDownload.h), over Qt Network.

#include "platform/shell/HttpDownload.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

// Runs its own event loop until the reply finishes, which blocks the caller while holding back
// user input. Each readyRead appends the bytes received so far; going over maxBytes or a short
// write to out aborts the reply.
extern "C" Q_DECL_EXPORT bool kaikeiDownload(const QUrl& url, QIODevice& out, qint64 maxBytes,
                                             int idleTimeoutMs, bool (*allowed)(const QUrl&)) {
  QNetworkAccessManager manager;
  // Each redirect waits for the handler below, which lets it continue only when allowed() accepts
  // the new address.
  manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
  QNetworkRequest request(url);
  // The timeout counts time without transferred bytes, not the total time of the download.
  request.setTransferTimeout(idleTimeoutMs);
  std::unique_ptr<QNetworkReply> reply(manager.get(request));

  bool ok = true;
  qint64 received = 0;
  auto take = [&] {
    if (!ok || !reply->isOpen()) return;
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty()) return;
    received += chunk.size();
    if (received > maxBytes || out.write(chunk) != chunk.size()) {
      ok = false;
      reply->abort();
    }
  };
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
  QObject::connect(reply.get(), &QNetworkReply::redirected, &loop, [&](const QUrl& target) {
    if (allowed(target)) {
      emit reply->redirectAllowed();
    } else {
      ok = false;
      reply->abort();
    }
  });
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply that has already finished skips the loop.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  // Takes whatever arrived between the last readyRead and finished.
  take();

  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
  // Without a Content-Length any size passes; with one, the received count must match it, which
  // catches a body cut short.
  return ok && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 &&
         (!length.isValid() || length.toLongLong() == received);
}
