#pragma once

#include "client/pricebase/LeituraPeriodo.h"
#include "client/pricebase/calc/BasePrecos.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace vosk::data {
class ConnectionBroker;
}

// The SQL of the services and inputs windows. Sources go through the quoting routine; codes and
// periods are numbers the program writes.
namespace vosk::pricebase {

// The window's search over vw_find_servico_preco / vw_find_insumo_preco, in lines, for a source
// mode: the legacy sources (1) or every other one (0); without a mode (-1) no condition.
QStringList SqlBuscaServicos(int modo = -1);
QStringList SqlBuscaInsumos(int modo = -1);

// The item searches of a composition row: active auxiliary services and inputs, each with its
// price of the period as "Custo Unit" / "Custo Unitário".
QStringList SqlPesquisaServicoAuxiliar(const Periodo &periodo);
QStringList SqlPesquisaInsumo(const Periodo &periodo);

// The compositions (any period, any service) that use the item: an input (kind 'I') or an
// auxiliary service ('S').
QString SqlContarUsos(QChar tipo, const QString &fonte, qint64 codigo);

// The composition rows of a service in a period.
QString SqlContarComposicao(const QString &fonte, qint64 codigo, const Periodo &periodo);

// The compositions of active services that use the item in the last closed period, or in the
// open one.
QString SqlContarUsosAtivos(QChar tipo, const QString &fonte, qint64 codigo, bool periodoAberto);

// The deletion of an input (its price rows go with it).
QString SqlExcluirInsumo(const QString &fonte, qint64 codigo);

// Whether an active service's composition uses the item in the last closed period and, when
// `linhaAberta` (the shown price row is of the open period), in the open one too: such an item
// can't be disabled.
bool UsadoNoPeriodoAtual(data::ConnectionBroker &broker, QChar tipo, const QString &fonte,
    qint64 codigo, bool linhaAberta);

} // namespace vosk::pricebase
