#pragma once

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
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

// The rows of one item by period. An item has few periods (the batch reads one), so they lie
// in a list sorted by period and searched in place: one small block per item, sized to what
// was read, where a hash would reserve room for dozens of periods. The part of a hash's
// interface the pricing uses, with the same meaning.
template<typename T> class PorPeriodo
{
    struct Linha
    {
        Periodo periodo;
        T valor;
    };
    template<typename L, typename V> class Iterador
    {
    public:
        Iterador() = default;
        explicit Iterador(L *linha)
            : m_linha(linha)
        { }
        const Periodo &key() const { return m_linha->periodo; }
        V &value() const { return m_linha->valor; }
        V &operator*() const { return m_linha->valor; }
        V *operator->() const { return &m_linha->valor; }
        Iterador &operator++()
        {
            ++m_linha;
            return *this;
        }
        friend bool operator==(const Iterador &, const Iterador &) = default;

    private:
        L *m_linha = nullptr;
    };

public:
    using key_type = Periodo;
    using mapped_type = T;
    using iterator = Iterador<Linha, T>;
    using const_iterator = Iterador<const Linha, const T>;

    qsizetype size() const { return m_linhas.size(); }
    bool isEmpty() const { return m_linhas.isEmpty(); }
    const_iterator cbegin() const { return const_iterator(m_linhas.constData()); }
    const_iterator cend() const { return const_iterator(m_linhas.constData() + m_linhas.size()); }
    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }
    iterator begin() { return iterator(m_linhas.data()); }
    iterator end() { return iterator(m_linhas.data() + m_linhas.size()); }

    const_iterator constFind(const Periodo &periodo) const
    {
        const qsizetype i = Posicao(periodo);
        return Em(i, periodo) ? const_iterator(m_linhas.constData() + i) : cend();
    }
    iterator find(const Periodo &periodo)
    {
        const qsizetype i = Posicao(periodo);
        return Em(i, periodo) ? iterator(m_linhas.data() + i) : end();
    }
    bool contains(const Periodo &periodo) const { return constFind(periodo) != cend(); }
    T value(const Periodo &periodo) const
    {
        const const_iterator it = constFind(periodo);
        return it == cend() ? T() : *it;
    }
    const T operator[](const Periodo &periodo) const { return value(periodo); }
    // The row of the period, added empty when there is none.
    T &operator[](const Periodo &periodo)
    {
        const qsizetype i = Posicao(periodo);
        if (!Em(i, periodo))
            Inserir(i, periodo, T());
        return m_linhas[i].valor;
    }
    void insert(const Periodo &periodo, const T &valor)
    {
        const qsizetype i = Posicao(periodo);
        if (Em(i, periodo))
            m_linhas[i].valor = valor;
        else
            Inserir(i, periodo, valor);
    }

private:
    // Where the period is, or where it would go.
    qsizetype Posicao(const Periodo &periodo) const
    {
        const Linha *inicio = m_linhas.constData();
        return std::partition_point(inicio, inicio + m_linhas.size(), [&periodo](const Linha &l) {
            return l.periodo < periodo;
        }) - inicio;
    }
    bool Em(qsizetype i, const Periodo &periodo) const
    {
        return i < m_linhas.size() && m_linhas.at(i).periodo == periodo;
    }
    void Inserir(qsizetype i, const Periodo &periodo, const T &valor)
    {
        if (m_linhas.isEmpty())
            m_linhas.reserve(1); // most items have one period: no room beyond it
        m_linhas.insert(i, {periodo, valor});
    }

    QList<Linha> m_linhas; // by period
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
    PorPeriodo<PrecoInsumo> precos;
    PorPeriodo<RegistroEquipamento> equipamentos;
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
    PorPeriodo<PrecoServico> precos;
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
