#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "packet/Packet.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QLabel;
class QColor;

namespace vosk::data {
class ConnectionBroker;
}

// What the export, publication and update windows list: the periods and the sources of the
// installation, read through the server.
namespace vosk::pricebase {

struct LinhaPeriodo
{
    Periodo periodo;
    QDateTime fechamento; // null while the period is open
};

struct LinhaFonte
{
    QString sigla;
    QString descricao;
};

// Every period, newest first; only the closed ones when asked.
QList<LinhaPeriodo> PeriodosDoBanco(data::ConnectionBroker &broker, bool soFechados = false);
// Every source, by acronym.
QList<LinhaFonte> FontesDoBanco(data::ConnectionBroker &broker);

// The packages applied here (period, attachment, when): tb_publicacao_internet.
QString SqlPacotesAplicados();
// The periods published (attachment 0) and when.
QString SqlPeriodosPublicados();
// The installation's first index and default source.
QString SqlConfigReorganizacao();

// The session's database kind ("FIREBIRD" before a login says otherwise).
QString TipoBancoDaSessao();

// A legend of a list's colours: the text on its background (none when invalid), in its colour.
QLabel *Legenda(const QString &texto, const QColor &fundo, const QColor &letra);

// A date or date-time of a packet value; null for anything else.
QDateTime DataHoraDe(const packet::Value &valor);

} // namespace vosk::pricebase
