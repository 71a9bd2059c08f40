#pragma once

#include <QByteArray>
#include <QMap>
#include <QTcpServer>

// A tiny HTTP server on 127.0.0.1: GET of a known path answers its bytes, anything else 404.
// A subclass may hand its connections over TLS (incomingConnection) and name its scheme.
class ServidorHttp : public QTcpServer
{
public:
    ServidorHttp();
    QMap<QString, QByteArray> arquivos;
    int pedidos = 0;
    QString url() const;

protected:
    QString esquema = QStringLiteral("http");

private:
    void atender();
};
