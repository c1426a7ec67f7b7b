#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for download tests. It runs in the test's
// thread and is served by whatever event loop runs (downloads spin their own).
// Unknown paths answer 404.

#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

class LocalHttpServer : public QObject {
 public:
  struct Response {
    int status = 200;
    QByteArray body;
    bool cutShort = false;  // announce the whole body, send half, then hang up
  };

  LocalHttpServer();
  void route(const QString& path, const Response& response) { routes_[path] = response; }
  void route(const QString& path, const QByteArray& body) { routes_[path] = {200, body, false}; }
  QString url(const QString& path) const;
  int requestCount() const { return requests_; }

 private:
  void answer(class QTcpSocket* socket, const QByteArray& request);
  QTcpServer server_;
  QHash<QString, Response> routes_;
  int requests_ = 0;
};
