#pragma once

#include "client/budget/calc/AdministracaoLocal.h"
#include "client/budget/calc/ChaveItem.h"
#include "client/budget/calc/EncargosComplementares.h"
#include "client/budget/calc/EncargosSociais.h"
#include "client/budget/calc/Frete.h"
#include "client/budget/calc/TotaisPlanilha.h"

#include "client/pricebase/calc/BasePrecos.h"
#include "client/pricebase/calc/CustoItem.h"

#include <QChar>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QDebug;

// The undertaking as its calculation sees it: its own copies of services (with composition and
// summary) and inputs, its works with their budget rows, services and inputs, and its cost
// sheets. Plain data: the window fills it from its datasets and writes it back.
namespace vosk::budget {

// The six figures of a service by cost category: serv_vl_custo_* or serv_vl_preco_*
// (equipamento, material, maodeobra, encargosocial, terceiro, unitario), and svpr_vl_* of the
// price base.
using ValoresServico = pricebase::TotaisServico;

// The six stored costs of a composition or summary row, as its post stores them from the row's
// calculated costs: comp_vl_custo_unitario, comp_vl_custo_encargo, comp_vl_custo_produtivo,
// comp_vl_custo_improdutivo, comp_vl_custo_total, comp_vl_total_encargo.
struct CustosArmazenados
{
    double unitario = 0; // without social charges
    double encargo = 0; // with social charges
    double produtivo = 0;
    double improdutivo = 0;
    double total = 0; // without social charges
    double totalEncargo = 0; // with social charges

    friend bool operator==(const CustosArmazenados &, const CustosArmazenados &) = default;
};

// A composition row of an undertaking service (tb_empreendimento_composicao).
struct ComposicaoEmpreendimento
{
    QChar tipo = u'I'; // comp_in_tipo: 'I' input, 'S' auxiliary service
    ChaveItem item; // comp_sg_fonte, comp_nr_codigo
    double quantidade = 0; // comp_qn_quantidade
    double produtividade = 0; // comp_vl_produtividade: productive share of an equipment's hours
    double improdutividade = 0; // comp_vl_improdutividade
    QChar insumo; // comp_in_insumo: the input's kind, 'O' for an auxiliary service
    CustosArmazenados custos;

    friend bool operator==(const ComposicaoEmpreendimento &, const ComposicaoEmpreendimento &)
        = default;
};

// A summary row of an undertaking service (tb_empreendimento_comp_res): one input of the
// composition with every auxiliary service exploded.
struct ResumoEmpreendimento
{
    ChaveItem insumo; // font_sg_fonte_insu, insu_nr_codigo
    QChar tipo; // comp_in_insumo
    double quantidade = 0; // insu_qn_quantidade
    double produtiva = 0; // insu_qn_produtiva: productive equipment hours
    double improdutiva = 0; // insu_qn_improdutiva
    CustosArmazenados custos;

    friend bool operator==(const ResumoEmpreendimento &, const ResumoEmpreendimento &) = default;
};

// An undertaking service (tb_empreendimento_servico).
struct ServicoEmpreendimento
{
    ChaveItem chave; // font_sg_fonte, serv_nr_codigo
    QString descricao; // serv_tx_descricao
    QString unidade; // serv_sg_unidade
    int grupo = 0; // gpsv_nr_codigo
    int nivel = 0; // serv_nr_nivel: services are handled in ascending level
    QChar padrao = u'U'; // serv_in_padrao: 'U' per unit, 'D' per crew hour
    double producaoEquipe = 0; // serv_vl_prod_equipe
    QDateTime incorporacao; // serv_dt_incorporacao
    int revisao = 0; // serv_nr_revisao
    QString responsavel; // serv_nm_responsavel
    QDateTime ultimaRevisao; // serv_dt_ult_revisao
    ValoresServico custo; // serv_vl_custo_*
    ValoresServico preco; // serv_vl_preco_*: the sale prices
    double quantidadeTotal = 0; // serv_qn_total: over every budget row that uses it
    double valorTotal = 0; // serv_vl_total
    double percentualTotal = 0; // serv_pr_total: share of the direct cost, per cent
    QString numeroItem; // orca_nr_item: work code + "000000000" of the first work using it
    QList<ComposicaoEmpreendimento> composicao;
    QList<ResumoEmpreendimento> resumo; // by input source and code
};

QDebug operator<<(QDebug debug, const ServicoEmpreendimento &servico);

// A row of the undertaking's BDI sheet (tb_empreendimento_bdi).
struct LinhaBDIEmpreendimento
{
    QString numero; // bdii_nr_item
    QString unidade; // bdii_sg_unidade: empty on group rows
    QChar tipo; // bdii_in_tipo: 'N', 'C' cost, 'F' sale
    double grupoIncidencia = 0; // bdii_vl_incidencia: the incidence group number
    std::optional<double> percentual; // bdii_pr_incidencia
    ChaveItem insumo; // font_sg_fonte, insu_nr_codigo: an input linked to the row (optional)
    std::optional<double> quantidade; // bdii_qn_quantidade
    std::optional<double> prazo; // bdii_nr_prazo
    std::optional<double> total; // bdii_vl_total

    friend bool operator==(const LinhaBDIEmpreendimento &, const LinhaBDIEmpreendimento &)
        = default;
};

// The undertaking (cdsCadastro with its nested datasets) as the calculation reads and writes it.
struct Empreendimento
{
    pricebase::Periodo periodo; // peri_nr_ano, peri_nr_mes, peri_nr_ordem: the reference period
    QString fontePadrao; // conf_sg_fonte_padrao: the source of the inputs of rows without code
    QStringList fontesEstaticas; // conf_tx_bases_estaticas: sources whose copies keep their costs

    QChar tipoBDI = u'A'; // empr_in_bdi: 'C' computed from the sheet, 'A' typed
    QList<LinhaBDIEmpreendimento> planilhaBDI; // cdsEmpreendimentoBDI, in number order

    QChar tipoEncargo = u'A'; // empr_in_encargo_social: 'C' computed, 'A' typed
    QChar tipoEncargo2 = u'A'; // empr_in_encargo_social2
    double encargoSocial2 = 0; // empr_pr_encargo_social2 (the hourly one: orcamento.encargoSocial)
    QList<LinhaEncargo> encargos; // cdsEmpreendimentoEncargoSocial (hourly, sheet 1)
    QList<LinhaEncargo> encargos2; // cdsEmpreendimentoEncargoSocial2 (monthly, sheet 2)

    std::array<QList<LinhaAdminLocal>, 3> adminLocal; // the three sheets, in number order
    int periodosCronograma = 1; // empr_nr_periodo_cronograma (PO)
    PrecosEncargosComplementares precosComplementares; // the eight inputs of tb_config
    double totalHH = 0; // empr_vl_total_hh: man-hours of the direct cost (THH)
    double totalHH2 = 0; // empr_vl_total_hh2: management-team hours

    QList<ParFrete> fretes; // cdsEmpreendimentoFrete: the two costs are the calculation's

    QList<ServicoEmpreendimento> servicos; // cdsEmpreendimentoServico
    // The works with their rows, services and inputs; the undertaking's inputs (insumos); its
    // BDI (bdi: empr_pr_bdi, PercentualBDI once settled), hourly social charges, the three
    // local-administration totals, the complementary charges TEC and every total.
    Orcamento orcamento;
};

// The input of a budget item that names none (an item row without code): the installation's
// default source and "99" + the work code ("00") + the row's code ("00000") read as a number;
// for a work from 100 on or a row code from 100000 on (ten digits) 1,000,000,000 + work x
// 1,000,000 + row code. Throws vosk::Erro where no code is left (a row code from 1,000,000 on,
// or a code past the largest integer).
ChaveItem InsumoDoItemSemCodigo(const QString &fontePadrao, int obra, int codigoLinha);

// Whether `fonte` is one of the static sources (conf_tx_bases_estaticas).
bool FonteEstatica(const QStringList &fontesEstaticas, const QString &fonte);

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::ServicoEmpreendimento)
