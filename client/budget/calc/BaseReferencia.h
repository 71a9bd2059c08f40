#pragma once

#include "client/budget/calc/Empreendimento.h"

#include <QChar>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vosk::budget {

// A service of the price base at the undertaking's reference period: dspGetServico with its
// composition (dspComposicao, the rows dspComposicaoPreco lists too) and its stored summary
// (dspComposicaoResumo).
struct ServicoBase
{
    QString descricao; // serv_tx_descricao
    QString unidade; // serv_sg_unidade
    int grupo = 0; // gpsv_nr_codigo
    int nivel = 0; // serv_nr_nivel
    QChar padrao = u'U'; // svpr_in_padrao
    double producaoEquipe = 0; // svpr_vl_prod_equipe
    int revisao = 0; // svpr_nr_revisao
    QString responsavel; // svpr_nm_responsavel
    QDateTime dataRevisao; // svpr_dt_revisao
    ValoresServico custos; // svpr_vl_equipamento ... svpr_vl_unitario
    QList<ComposicaoEmpreendimento> composicao; // stored costs not used
    QList<ResumoEmpreendimento> resumo; // stored costs not used
};

// An input of the price base at the reference period (dspGetInsumo with its equipment price).
struct InsumoBase
{
    QString descricao; // insu_tx_descricao
    QString unidade; // insu_sg_unidade
    std::optional<QChar> tipoGrupo; // gpin_in_tipo of its group; empty when the group is unknown
    double adotado = 0; // inpr_vl_adotado
    double produtivo = 0; // ipeq_vl_produtivo, 0 without an equipment price
    double improdutivo = 0; // ipeq_vl_improdutivo
    bool precoEquipamento = false; // the period has the input's equipment price (ipeq_*)
};

// The price base at the undertaking's reference period, as the calculation asks it: one
// service or input at a time, only for what the undertaking lacks. The window answers from the
// server (and keeps what it read); the tests and the benchmark from a snapshot
// (BaseInstantaneo). An answer stays valid until the object is destroyed.
class BaseReferencia
{
public:
    virtual ~BaseReferencia() = default;
    // The service with a price row at the period; null when the base has none.
    virtual const ServicoBase *Servico(const ChaveItem &chave) = 0;
    // The input with a price row at the period; null when the base has none.
    virtual const InsumoBase *Insumo(const ChaveItem &chave) = 0;
    // The base service that names `chave` as its predecessor (dspServicoAnt2; the first when
    // several do), for the substitution of legacy sources.
    virtual std::optional<ChaveItem> SucessorServico(const ChaveItem &chave) = 0;
    // The base input that names `chave` as its predecessor (dspInsumoAnt2).
    virtual std::optional<ChaveItem> SucessorInsumo(const ChaveItem &chave) = 0;
    // The inputs that will be asked for, read at once where the base can (a hint; nothing by
    // default).
    virtual void PrepararInsumos(const QList<ChaveItem> &chaves) { Q_UNUSED(chaves); }
};

} // namespace vosk::budget
