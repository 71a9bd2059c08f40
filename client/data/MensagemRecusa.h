#pragma once

#include "packet/Packet.h"

#include <QString>
#include <QStringList>

namespace vosk::data {

class ClientDataSet;
struct ErroAplicacao;

// The text of a row the database refused by one of its rules (the kind the server told: a key,
// a reference, a record others depend on, a required value, a CHECK), naming the fields by the
// captions `conjunto` gives them (Field::rotulo). The server's own text (which names none) where
// a field is not in the dataset, and for any other refusal.
QString MensagemDaRecusa(
    const ErroAplicacao &erro, const ClientDataSet *conjunto, packet::Change mudanca);

} // namespace vosk::data
