/*
 * Listens on a free loopback port and collects each connection's bytes until the request header
 * ends. It then answers once from the route table and hangs up, and url() builds addresses on the
 * chosen port.
 */
#include "support/LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer() {
  // Port 0 lets the system pick a free port, and url() reads it back through serverPort().
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        // The bytes received so far are kept on the socket as a dynamic property, so a request
        // split over several reads is joined before the blank line that ends the header is
        // searched for.
        const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (request.contains("\r\n\r\n")) answer(socket, request);
      });
    }
  });
}

QString LocalHttpServer::url(const QString& path) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

void LocalHttpServer::answer(QTcpSocket* socket, const QByteArray& request) {
  ++requests_;
  // The path is the second word of the request line, so "GET /a HTTP/1.1" gives "/a". A line with
  // no space gives an empty path, which answers 404 unless "" was routed.
  const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
  const QString path = line.size() > 1 ? QString::fromUtf8(line[1]) : QString();
  const Response r = routes_.value(path, Response{404, "not found", false});
  QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) +
                   " X\r\nContent-Length: " + QByteArray::number(r.body.size()) +
                   "\r\nConnection: close\r\n\r\n";
  // Content-Length still announces the full size, so with a 10-byte body only 5 bytes are sent
  // before the hang-up.
  out += r.cutShort ? r.body.left(r.body.size() / 2) : r.body;
  socket->write(out);
  socket->disconnectFromHost();
}
