/*
 * Drives the inputs window, either made here on a connection or wrapped from one already open. Its
 * code is read from the record's control and its period from the current price row.
 */
#include "tests/pricebase/PilotoInsumo.h"

#include "client/pricebase/InsumoFrm.h"

using vosk::pricebase::TInsumoForm;

PilotoInsumo::PilotoInsumo(vosk::data::ConnectionBroker &broker)
    : PilotoCatalogo(exibida(new TInsumoForm(broker)))
{ }

PilotoInsumo::PilotoInsumo(TInsumoForm *janela)
    : PilotoCatalogo(janela)
{ }

void PilotoInsumo::abrir(const QString &fonte, int codigo) const
{
    // This cast holds only because both constructors take a TInsumoForm.
    static_cast<TInsumoForm *>(janela())->AbrirInsumo(fonte, codigo);
}

int PilotoInsumo::codigo() const
{
    return texto(QStringLiteral("insu_nr_codigo")).toInt();
}

QString PilotoInsumo::periodo() const
{
    return celulaAtual(QStringLiteral("gridPrecos"), QStringLiteral("Periodo"));
}
