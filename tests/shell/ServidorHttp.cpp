/*
 * Listens on a free loopback port and answers each connection once. It waits until the request's
 * headers end, looks its path up in arquivos, then writes the reply, closes the socket and deletes
 * it.
 */
#include "tests/shell/ServidorHttp.h"

#include <QTcpSocket>

ServidorHttp::ServidorHttp()
{
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, &ServidorHttp::atender);
}

QString ServidorHttp::url() const
{
    return QStringLiteral("%1://127.0.0.1:%2/").arg(esquema).arg(serverPort());
}

void ServidorHttp::atender()
{
    while (QTcpSocket *s = nextPendingConnection()) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
            // peek leaves the bytes buffered, so a request that arrives in pieces is read whole on
            // a later readyRead.
            const QByteArray pedido = s->peek(65536);
            if (!pedido.contains("\r\n\r\n"))
                return;
            s->readAll();
            ++pedidos;
            // "GET /logo.png HTTP/1.1" splits to "/logo.png", and mid(1) drops the slash, giving
            // the key "logo.png".
            const QString caminho = QString::fromLatin1(pedido.split(' ').value(1)).mid(1);
            const bool existe = arquivos.contains(caminho);
            const QByteArray corpo = arquivos.value(caminho);
            const QByteArray status = existe ? "200 OK" : "404 Not Found";
            s->write("HTTP/1.1 " + status + "\r\nContent-Length: "
                + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
            s->disconnectFromHost();
        });
    }
}
