#pragma once

#include <QStringList>

#include <vector>

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

// The save of a data window: one transaction for every dataset with pending changes. A
// refused row makes the reconcile handler roll back, note the server's message and abort
// silently; the result is then false.
bool salvarComoJanela(vosk::data::ConnectionBroker &broker,
    const std::vector<vosk::data::ClientDataSet *> &conjuntos, QStringList *mensagens = nullptr);
