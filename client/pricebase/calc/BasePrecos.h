#pragma once

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>

#include <compare>
#include <optional>

// A snapshot of the price base in plain containers: what the pricing functions read.
// Sources are kept upper-cased, as the database compares them.
namespace vosk::pricebase {

// Price period key (peri_nr_ano, peri_nr_mes, peri_nr_ordem).
struct Periodo
{
    int ano = 0;
    int mes = 0;
    int ordem = 0;

    friend auto operator<=>(const Periodo &, const Periodo &) = default;
};
size_t qHash(const Periodo &periodo, size_t seed = 0);
// "fevereiro/2024-1": the month's name, the year, "-" and the order within the month.
QString TextoPeriodo(const Periodo &periodo);

// A row of tb_periodo.
struct DadosPeriodo
{
    Periodo periodo;
    bool fechado = true; // peri_dt_fechamento filled
    double encargoSocial = 0; // peri_pr_encargo_social, percent
    double juros = 0; // peri_pr_juros, percent
};

// An input or a service: source and code.
struct ChaveItem
{
    QString fonte;
    int codigo = 0;

    friend bool operator==(const ChaveItem &, const ChaveItem &) = default;
};
size_t qHash(const ChaveItem &chave, size_t seed = 0);
// "00012/VOSK": the code as shown (5 digits), "/" and the source.
QString TextoItem(const ChaveItem &chave);

// A price row of an input (tb_insumo_preco).
struct PrecoInsumo
{
    double adotado = 0; // inpr_vl_adotado
    double previsto = 0; // inpr_vl_previsto (collected)
};

// The seven outputs of an equipment record (ipeq_vl_*), 2 decimals each.
struct CustoEquipamento
{
    double depreciacao = 0;
    double juros = 0;
    double manutencao = 0;
    double material = 0;
    double pessoal = 0;
    double produtivo = 0;
    double improdutivo = 0;
};

// A crew row (tb_insumo_preco_equip_mao): a labour input and how many per equipment hour.
struct MembroEquipe
{
    ChaveItem maodeobra;
    double quantidade = 0; // inem_qn_quantidade
};

// Technical values of an equipment record; an empty optional is an empty column.
struct DadosTecnicosEquipamento
{
    std::optional<double> aquisicao; // ipeq_vl_aquisicao (Aq)
    std::optional<double> potencia; // ineq_vl_potencia (P)
    std::optional<int> vidaUtil; // ineq_nr_vida_util (N), years
    std::optional<int> horasAno; // ineq_nr_horas_trab_ano (H)
    std::optional<double> coefManutencao; // ineq_vl_coef_manutencao (K), a plain factor
    std::optional<int> residual; // ineq_vl_residual (R), percent
    std::optional<double> usoMaterial; // ineq_pr_uso_material (U), a plain factor
    QString incideSeguro; // ipeq_in_imp_seguro: "S" or "N"
};

// An equipment record of an input in one period (tb_insumo_preco_equipamento).
struct RegistroEquipamento
{
    DadosTecnicosEquipamento dados;
    ChaveItem combustivel; // font_sg_fonte_comb, insu_nr_codigo_comb
    QList<MembroEquipe> equipe;
    CustoEquipamento custo; // as stored
};

struct Insumo
{
    QString descricao; // insu_tx_descricao
    QString unidade; // insu_sg_unidade
    QChar tipo; // gpin_in_tipo of its group; null when the group is unknown
    QHash<Periodo, PrecoInsumo> precos;
    QHash<Periodo, RegistroEquipamento> equipamentos;
};

// A synthetic composition row (tb_composicao).
struct LinhaComposicao
{
    QChar tipo = u'I'; // comp_in_tipo: 'I' input, 'S' auxiliary service
    ChaveItem item; // comp_sg_fonte, comp_nr_codigo
    double quantidade = 0; // comp_qn_quantidade
    double produtividade = 0; // comp_vl_produtividade
    double improdutividade = 0; // comp_vl_improdutividade
    QChar insumo; // comp_in_insumo as stored
};

// A service price row (tb_servico_preco) with the composition of its period.
struct PrecoServico
{
    QChar padrao = u'U'; // svpr_in_padrao
    double producaoEquipe = 0; // svpr_vl_prod_equipe
    double unitario = 0; // svpr_vl_unitario as stored
    QList<LinhaComposicao> composicao;
};

struct Servico
{
    QString descricao; // serv_tx_descricao
    QString unidade; // serv_sg_unidade
    QHash<Periodo, PrecoServico> precos;
};

struct BasePrecos
{
    QList<DadosPeriodo> periodos; // ordered by year, month and order
    Periodo ultimoFechado; // conf_nr_*_fechado of tb_config
    QHash<ChaveItem, Insumo> insumos;
    QHash<ChaveItem, Servico> servicos;

    const DadosPeriodo *dadosPeriodo(const Periodo &periodo) const;
    // The preceding row of the period list; empty for the first period or an unknown one.
    std::optional<Periodo> periodoAnterior(const Periodo &periodo) const;
};

} // namespace vosk::pricebase

Q_DECLARE_TYPEINFO(vosk::pricebase::ChaveItem, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vosk::pricebase::LinhaComposicao, Q_RELOCATABLE_TYPE);
