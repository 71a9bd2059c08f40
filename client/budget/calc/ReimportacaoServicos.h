#pragma once

#include "client/budget/calc/BaseReferencia.h"
#include "client/budget/calc/Empreendimento.h"

#include <QList>
#include <QMetaType>
#include <QString>

// The re-import of services and inputs (ReimportarServicos): the chosen copies are deleted so
// that the next calculation copies them anew from the price base at the reference period.
namespace vosk::budget {

// A row of the chooser (cdsServicos of TReimportacaoServicosForm).
struct ItemReimportacao
{
    bool marcado = false; // check: "S" / "N"
    ChaveItem chave; // font_sg_fonte, serv_nr_codigo
    QString descricao; // serv_tx_descricao
    QString unidade; // serv_sg_unidade
    double custoUnitario = 0; // serv_vl_custo_unitario

    friend bool operator==(const ItemReimportacao &, const ItemReimportacao &) = default;
};

// The chooser's list: one unmarked row per undertaking service, in their order.
QList<ItemReimportacao> ItensReimportacao(const QList<ServicoEmpreendimento> &servicos);

struct OpcoesReimportacao
{
    QList<ChaveItem> servicos; // the marked rows, in the list's order
    bool insumosRelacionados = false; // "Reimportar os insumos relacionados"
    bool insumosPlanilha = false; // "Reimportar os insumos da planilha"
};

// Deletes every marked service that the undertaking holds and the base has at the reference
// period (its composition and summary with it), and with "insumos relacionados" the inputs of
// its summary that the base has; with "insumos da planilha" the inputs of the budget rows of
// kind 'I' that the base has. Services are deleted only when some work lists a service. Copies
// of a static source are never deleted: they could not be copied again as they are. The window
// then calculates twice without the options dialog.
Empreendimento ReimportarServicos(
    Empreendimento empreendimento, const OpcoesReimportacao &opcoes, BaseReferencia &base);

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::ItemReimportacao)
