#pragma once

#include "packet/Packet.h"

#include <QString>

namespace vosk::server {

// A plain SQL identifier: a letter, then letters, digits, '_' or '$', at most 31 characters.
bool identificadorValido(const QString &nome);

// The statement of MaxValue with its literals as parameters.
struct ConsultaMaxima
{
    QString sql;
    packet::Params parametros;
};

// Builds "SELECT MAX(<campo>) FROM <tabela> " with one " WHERE " / "   AND " line per
// condition of `condicoes`: conditions one per line, or joined by AND on one line (as the data
// windows write them), each `<coluna> = <número | 'texto' | 'aaaa-mm-dd[ hh:mm[:ss]]'>`. Every
// literal becomes a parameter. Returns false with a message for the user when a name or a
// condition is refused.
bool montarMaxValue(const QString &tabela, const QString &campo, const QString &condicoes,
    ConsultaMaxima *consulta, QString *erro);

} // namespace vosk::server
