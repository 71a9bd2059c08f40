#pragma once

#include "client/data/ConnectionBroker.h"
#include "remote/Erros.h"
#include "tests/server/ServidorDeTeste.h"

// The client's connection broker logged in to a test server as a new user of the given role
// (the tests that drive client code against a real server). Header only: the test program
// links the client data layer.
inline void EntrarComBroker(vosk::data::ConnectionBroker &broker, ServidorDeTeste &srv,
    const QString &login, const QString &perfil)
{
    const QString senha = QStringLiteral("senha-") + login;
    srv.criarUsuario(login, senha, perfil);
    broker.AfterConnect = [login, senha](vosk::data::ConnectionBroker &b) {
        const QCborArray r = b.chamar(
            QStringLiteral("Login"), argumentosLogin(login, senha, ServidorDeTeste::versao()));
        if (r.at(0).toString() != QLatin1String("OK"))
            throw vosk::remote::ErroChamada(r.at(0).toString());
    };
    broker.conectar(QStringLiteral("127.0.0.1"), srv.porta());
}
