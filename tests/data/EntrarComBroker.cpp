#include "tests/data/EntrarComBroker.h"

#include "client/data/ConnectionBroker.h"
#include "remote/Erros.h"
#include "tests/server/ServidorDeTeste.h"

void entrarComBroker(vosk::data::ConnectionBroker &broker, quint16 porta, const QString &usuario,
    const QString &senha)
{
    // The user and password are captured by value because the hook runs after this function
    // returns.
    broker.AfterConnect = [usuario, senha](vosk::data::ConnectionBroker &b) {
        const QCborArray r = b.chamar(
            QStringLiteral("Login"), argumentosLogin(usuario, senha, ServidorDeTeste::versao()));
        if (r.at(0).toString() != QLatin1String("OK"))
            throw vosk::remote::ErroChamada(r.at(0).toString());
    };
    broker.conectar(QStringLiteral("127.0.0.1"), porta);
}
