#pragma once

#include <QString>

namespace vosk::data {
class ConnectionBroker;
}

// Connects the broker to the test server on 127.0.0.1 and logs in as a client does; a refused
// login throws remote::ErroChamada with the server's answer.
void entrarComBroker(vosk::data::ConnectionBroker &broker, quint16 porta, const QString &usuario,
    const QString &senha);
