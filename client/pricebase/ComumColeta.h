#pragma once

#include "client/pricebase/ConsultasColeta.h"
#include "client/pricebase/calc/BasePrecos.h"

#include <QString>

class QEventLoop;

namespace vosk::shell {
class TChildForm;
}

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

// Pieces the collection windows share.
namespace vosk::pricebase {

// What the collection windows read of tb_config.
struct ConfigColeta
{
    QString fontePadrao; // conf_sg_fonte_padrao
    Periodo aberto; // conf_nr_ano_aberto, conf_nr_mes_aberto, conf_nr_ordem_aberto
};
ConfigColeta LerConfigColeta(data::ConnectionBroker &broker);

// "março/2024-1": the open period as the collection windows show it after "Período:", as
// every period is shown; "-" when the configuration names none.
QString TextoPeriodoColeta(const Periodo &periodo);

// The supplier list of the collection windows (dspSQL over vw_fornecedor), opened.
void AbrirListaFornecedores(data::ClientDataSet &lista, data::ConnectionBroker &broker,
    const QString &sql = SqlListaFornecedores());

// Moves to the first row whose field starts with the text, without regard to case; an empty
// text does nothing. False when no row matches.
bool LocalizarInicio(data::ClientDataSet &ds, const QString &campo, const QString &texto);

// Moves to the row of that input (font_sg_fonte, insu_nr_codigo); false when none.
bool IrParaInsumo(data::ClientDataSet &ds, const ChaveItem &insumo);

// Shows a collection window modally until it hides itself (quitting `laco`, which points to the
// running loop meanwhile).
void ExibirModal(shell::TChildForm &janela, QEventLoop *&laco);

} // namespace vosk::pricebase
