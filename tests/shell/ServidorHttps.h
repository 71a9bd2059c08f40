#pragma once

#include "tests/shell/ServidorHttp.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>

// The tiny HTTP server over TLS, with a self-signed certificate for 127.0.0.1 made at start by
// the openssl command; a client trusts it by adding `certificado` to its authorities. pronto()
// is false (and erro() says why) when the certificate could not be made.
class ServidorHttps : public ServidorHttp
{
public:
    ServidorHttps();

    bool pronto() const { return !certificado.isNull() && m_erro.isEmpty(); }
    QString erro() const { return m_erro; }
    QSslCertificate certificado;

protected:
    void incomingConnection(qintptr descritor) override;

private:
    QSslKey m_chave;
    QString m_erro;
};
