/*
 * Supplies the price base's services and inputs for one fixed period, each cached by source and
 * code after its first read. Servico and Insumo read one item through a provider. Precarregar
 * reads many at once: it cuts the keys into lots, runs generated SELECTs per table, and walks
 * compositions level by level so that auxiliary services and their inputs are read too. Colunas
 * and Registro read answer rows by column name on every path. An item the base lacks is cached as
 * null, so later lookups return nullptr without asking again.
 */
#include "client/budget/BaseServidor.h"

#include "client/data/ConnectionBroker.h"
#include "client/shell/Rotinas.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbGrupoServico.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/tabelas/TbInsumoPrecoEquipamento.h"
#include "client/tabelas/TbServico.h"
#include "client/tabelas/TbServicoPreco.h"
#include "packet/Table.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace vosk::budget {

// Codes listed in one statement (over all its sources).
constexpr qsizetype CodigosPorLeitura = 1000;
// A run of at least FaixaMinima consecutive codes of a source is read as one range.
constexpr qsizetype FaixaMinima = 32;

// Items of one or more sources read by one statement per table.
struct Lote
{
    // Items of one source: listed, or (with `faixa`) those of a range of codes.
    struct Parte
    {
        QString fonte;
        QList<int> codigos;
        // The inclusive first and last code when the part is read as a range. codigos still lists
        // every code of the range, so the loaders can cache each one, including those the base
        // lacks.
        std::optional<std::pair<int, int>> faixa;
    };
    // Parts may belong to different sources; lotes() keeps their listed codes plus one slot per
    // range within CodigosPorLeitura.
    QList<Parte> partes;

    // The rows of `tabela` (as b) of the items in the period, "SELECT colunas FROM ... juncao"
    // for each part, joined by UNION ALL. Listed items are found through the table's key by
    // joining sp_chaves_periodo (database/36_chaves_periodo.sql); a range is read as it lies in
    // the period. The source goes through the one quoting routine, the codes and the period
    // are written by the program.
    QString consulta(const QString &colunas, const char *tabela, const char *campoCodigo,
        const pricebase::Periodo &p, const QString &juncao = {}) const
    {
        // The period as the three numbers that sp_chaves_periodo takes after the codes.
        const QString periodo
            = QStringLiteral("%1, %2, %3")
                  .arg(QString::number(p.ano), QString::number(p.mes), QString::number(p.ordem));
        QStringList selects;
        for (const Parte &parte : partes) {
            // A range part filters the table directly by source, code span and period. juncao
            // follows the b alias, so it can add a JOIN before the WHERE.
            if (parte.faixa) {
                selects << QStringLiteral(
                    "SELECT %1 FROM %2 b%3 WHERE b.font_sg_fonte = %4 AND b.%5 BETWEEN %6 AND "
                    "%7 AND b.peri_nr_ano = %8 AND b.peri_nr_mes = %9 AND b.peri_nr_ordem = %10")
                               .arg(colunas, QLatin1String(tabela), juncao,
                                   shell::QuotedStr(parte.fonte), QLatin1String(campoCodigo),
                                   QString::number(parte.faixa->first),
                                   QString::number(parte.faixa->second), QString::number(p.ano),
                                   QString::number(p.mes), QString::number(p.ordem));
                continue;
            }
            // Listed codes go into one comma-joined text: codes 5, 9 and 12 become '5,9,12',
            // passed to sp_chaves_periodo with the source and period. Its keys are then joined to
            // the table, and juncao is appended after the join condition.
            QStringList lista;
            lista.reserve(parte.codigos.size());
            for (const int codigo : parte.codigos)
                lista << QString::number(codigo);
            selects << QStringLiteral(
                "SELECT %1 FROM sp_chaves_periodo(%2, '%3', %4) k JOIN %5 b ON "
                "b.font_sg_fonte = k.font_sg_fonte AND b.%6 = k.codigo AND b.peri_nr_ano = "
                "k.peri_nr_ano AND b.peri_nr_mes = k.peri_nr_mes AND b.peri_nr_ordem = "
                "k.peri_nr_ordem%7")
                           .arg(colunas, shell::QuotedStr(parte.fonte), lista.join(u','), periodo,
                               QLatin1String(tabela), QLatin1String(campoCodigo), juncao);
        }
        // One statement for the whole lot; UNION ALL keeps every part's rows as they come.
        return selects.join(QLatin1String(" UNION ALL "));
    }
    // The same rows of `tabela` in this order (the columns named as in `tabela`).
    QString consultaOrdenada(const QString &colunas, const char *tabela, const char *campoCodigo,
        const pricebase::Periodo &p, const QString &ordem) const
    {
        // The union is wrapped in a derived table so ORDER BY can name the output columns without
        // the b alias; no extra join is passed.
        return QStringLiteral("SELECT * FROM (%1) d ORDER BY %2")
            .arg(consulta(colunas, tabela, campoCodigo, p, QString()), ordem);
    }
};

namespace {

// The columns of an answer, each found by name (regardless of case) once, not for every row.
class Colunas
{
public:
    explicit Colunas(const packet::Table &tabela)
        : m_tabela(tabela)
    { }

    const packet::Table &tabela() const { return m_tabela; }
    // Found names are remembered by pointer, not by text. The same QLatin1String constant hits the
    // cache, while equal text at another address is looked up again and added. A missing column is
    // remembered as -1 too.
    int indice(QLatin1String campo) const
    {
        for (const auto &[nome, i] : m_achadas) {
            if (nome == campo.data())
                return i;
        }
        const int i = m_tabela.indexOf(campo);
        m_achadas.emplace_back(campo.data(), i);
        return i;
    }

private:
    const packet::Table &m_tabela;
    mutable std::vector<std::pair<const char *, int>> m_achadas;
};

// One row of an answer read by column name.
class Registro
{
public:
    Registro(const Colunas &colunas, qsizetype linha)
        : m_colunas(colunas)
        , m_linha(linha)
    { }

    // A column absent from the answer reads as a null value.
    packet::Value valor(QLatin1String campo) const
    {
        const int i = m_colunas.indice(campo);
        return i < 0 ? packet::Value() : m_colunas.tabela().value(m_linha, i);
    }
    QString texto(QLatin1String campo) const { return packet::toText(valor(campo)); }
    // A number as its text reads (0 for null): a decimal, an integer or a double straight.
    double numero(QLatin1String campo) const
    {
        // Decimal, integer and double values convert directly. Anything else goes through its
        // text, where the empty text of a null reads 0, as does unparsable text.
        const packet::Value v = valor(campo);
        if (const auto *d = std::get_if<Decimal>(&v))
            return d->toDouble();
        if (const auto *i = std::get_if<qint64>(&v))
            return double(*i);
        if (const auto *r = std::get_if<double>(&v))
            return *r;
        return packet::toText(v).toDouble();
    }
    // Truncates toward zero through int().
    int inteiro(QLatin1String campo) const { return int(numero(campo)); }
    QChar letra(QLatin1String campo) const
    {
        const QString s = texto(campo);
        // Gives a null QChar for an empty or null field; servicoDe uses this to apply its default.
        return s.isEmpty() ? QChar() : s.at(0);
    }
    QDateTime data(QLatin1String campo) const
    {
        // A date-only value becomes the start of that day; any other value gives an invalid
        // QDateTime.
        const packet::Value v = valor(campo);
        if (const auto *d = std::get_if<QDateTime>(&v))
            return *d;
        if (const auto *d = std::get_if<QDate>(&v))
            return d->startOfDay();
        return {};
    }
    // The nested dataset of the first column whose name contains `parte` and that holds one
    // (null when none does).
    const packet::Table *aninhado(const QString &parte) const
    {
        const packet::Table &t = m_colunas.tabela();
        for (int i = 0; i < t.columnCount(); ++i) {
            // Names match case-insensitively by substring, so the caller's fragment decides which
            // nested column is taken.
            if (!t.fields().at(i).name.contains(parte, Qt::CaseInsensitive))
                continue;
            if (const packet::Table *n = t.nestedAt(m_linha, i))
                return n;
        }
        return nullptr;
    }

private:
    const Colunas &m_colunas;
    qsizetype m_linha;
};

// The provider parameters: the source, the code under the caller's upper-case field name, and the
// three period parts.
packet::Params parametros(const ChaveItem &c, const char *campoCodigo, const pricebase::Periodo &p)
{
    return {{QStringLiteral("FONT_SG_FONTE"), c.fonte},
        {QString::fromLatin1(campoCodigo), qint64(c.codigo)},
        {QStringLiteral("PERI_NR_ANO"), qint64(p.ano)},
        {QStringLiteral("PERI_NR_MES"), qint64(p.mes)},
        {QStringLiteral("PERI_NR_ORDEM"), qint64(p.ordem)}};
}

ComposicaoEmpreendimento linhaComposicao(const Registro &r)
{
    ComposicaoEmpreendimento l;
    l.tipo = r.letra(tb_composicao::comp_in_tipo);
    // The component's key: its own source and code, not the composed service's.
    l.item = {r.texto(tb_composicao::comp_sg_fonte), r.inteiro(tb_composicao::comp_nr_codigo)};
    l.quantidade = r.numero(tb_composicao::comp_qn_quantidade);
    l.produtividade = r.numero(tb_composicao::comp_vl_produtividade);
    l.improdutividade = r.numero(tb_composicao::comp_vl_improdutividade);
    l.insumo = r.letra(tb_composicao::comp_in_insumo);
    return l;
}

ResumoEmpreendimento linhaResumo(const Registro &r)
{
    ResumoEmpreendimento l;
    l.insumo
        = {r.texto(tb_composicao_resumo::font_sg_fonte_insu), r.inteiro(tb_insumo::insu_nr_codigo)};
    l.tipo = r.letra(tb_composicao::comp_in_insumo);
    l.quantidade = r.numero(tb_composicao_resumo::insu_qn_quantidade);
    l.produtiva = r.numero(tb_composicao_resumo::insu_qn_produtiva);
    l.improdutiva = r.numero(tb_composicao_resumo::insu_qn_improdutiva);
    return l;
}

std::shared_ptr<ServicoBase> servicoDe(const Registro &r)
{
    auto servico = std::make_shared<ServicoBase>();
    ServicoBase &s = *servico;
    s.descricao = r.texto(tb_servico::serv_tx_descricao);
    s.unidade = r.texto(tb_servico::serv_sg_unidade);
    s.grupo = r.inteiro(tb_grupo_servico::gpsv_nr_codigo);
    s.nivel = r.inteiro(tb_servico::serv_nr_nivel);
    const QChar padrao = r.letra(tb_servico_preco::svpr_in_padrao);
    // A missing standard letter defaults to 'U'.
    s.padrao = padrao.isNull() ? u'U' : padrao;
    s.producaoEquipe = r.numero(tb_servico_preco::svpr_vl_prod_equipe);
    s.revisao = r.inteiro(tb_servico_preco::svpr_nr_revisao);
    s.responsavel = r.texto(tb_servico_preco::svpr_nm_responsavel);
    s.dataRevisao = r.data(tb_servico_preco::svpr_dt_revisao);
    s.custos.equipamento = r.numero(tb_servico_preco::svpr_vl_equipamento);
    s.custos.material = r.numero(tb_servico_preco::svpr_vl_material);
    s.custos.maodeobra = r.numero(tb_servico_preco::svpr_vl_maodeobra);
    s.custos.encargoSocial = r.numero(tb_servico_preco::svpr_vl_encargosocial);
    s.custos.terceiro = r.numero(tb_servico_preco::svpr_vl_terceiro);
    s.custos.unitario = r.numero(tb_servico_preco::svpr_vl_unitario);
    return servico;
}

std::shared_ptr<InsumoBase> insumoDe(const Registro &r, const QHash<int, QChar> &tiposGrupo)
{
    auto insumo = std::make_shared<InsumoBase>();
    insumo->descricao = r.texto(tb_insumo::insu_tx_descricao);
    insumo->unidade = r.texto(tb_insumo::insu_sg_unidade);
    // The group's type is set only when lerGrupos knew the group; otherwise tipoGrupo keeps its
    // default.
    const auto grupo = tiposGrupo.constFind(r.inteiro(tb_grupo_insumo::gpin_nr_codigo));
    if (grupo != tiposGrupo.constEnd())
        insumo->tipoGrupo = *grupo;
    insumo->adotado = r.numero(tb_insumo_preco::inpr_vl_adotado);
    return insumo;
}

// A source's codes, sorted and each once, as the parts they are read in: the runs of
// consecutive codes long enough as ranges, the other codes listed.
QList<Lote::Parte> partesDaFonte(const QString &fonte, QList<int> codigos)
{
    // Sorting and removing duplicates comes first: {7, 3, 4, 3, 5} becomes {3, 4, 5, 7}. The runs
    // 3–5 and 7 are both shorter than FaixaMinima, so the result is one listed part [3, 4, 5, 7].
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    // The first part collects every listed code; range parts are appended after it.
    QList<Lote::Parte> partes {{fonte, {}, {}}};
    for (qsizetype i = 0; i < codigos.size();) {
        qsizetype fim = i + 1;
        while (fim < codigos.size() && codigos.at(fim) == codigos.at(fim - 1) + 1)
            ++fim;
        // A run of the 40 codes 100 to 139 becomes a range part (100, 139) that still lists its 40
        // codes.
        if (fim - i >= FaixaMinima)
            partes.append(
                {fonte, codigos.mid(i, fim - i), std::pair {codigos.at(i), codigos.at(fim - 1)}});
        else
            partes.first().codigos.append(codigos.mid(i, fim - i));
        i = fim;
    }
    // When every code fell into ranges, the empty listed part is dropped.
    if (partes.first().codigos.isEmpty())
        partes.removeFirst();
    return partes;
}

// The items by source, in the order their sources first come, cut into lots: a lot lists up to
// CodigosPorLeitura codes of every source it can (a range counts as one), a source's codes
// going on into the next lot when it is full.
QList<Lote> lotes(const QList<ChaveItem> &chaves)
{
    // Sources are found by linear search, which keeps the order they first appear in. Codes are
    // only appended here; partesDaFonte removes duplicates.
    QList<std::pair<QString, QList<int>>> porFonte;
    for (const ChaveItem &c : chaves) {
        auto fonte = std::find_if(
            porFonte.begin(), porFonte.end(), [&c](const auto &f) { return f.first == c.fonte; });
        if (fonte == porFonte.end())
            fonte = porFonte.insert(porFonte.end(), {c.fonte, {}});
        fonte->second.append(c.codigo);
    }
    QList<Lote> cortados;
    qsizetype livres = 0;
    // Opens a new lot whenever the current one has no free slot, giving each new lot
    // CodigosPorLeitura slots.
    const auto lote = [&]() -> Lote & {
        if (livres == 0) {
            cortados.append(Lote());
            livres = CodigosPorLeitura;
        }
        return cortados.last();
    };
    for (const auto &[fonte, codigos] : std::as_const(porFonte)) {
        for (Lote::Parte &p : partesDaFonte(fonte, codigos)) {
            // A range takes one slot however many codes it spans.
            if (p.faixa) {
                lote().partes.append(std::move(p));
                --livres;
                continue;
            }
            for (qsizetype i = 0; i < p.codigos.size();) {
                Lote &l = lote();
                // Listed codes fill what is left. 2500 listed codes of one source give lots of
                // 1000, 1000 and 500, and the next source starts filling the 500 free slots of the
                // last lot.
                const qsizetype n = std::min(livres, p.codigos.size() - i);
                l.partes.append({fonte, p.codigos.mid(i, n), {}});
                livres -= n;
                i += n;
            }
        }
    }
    return cortados;
}

// The inputs of `lote` with their prices: only the columns insumoDe reads (the rest, wide texts,
// dates and decimals, would cost their decoding on both sides for nothing).
QString consultaInsumos(const Lote &lote, const pricebase::Periodo &p)
{
    return lote.consulta(QStringLiteral("b.font_sg_fonte, b.insu_nr_codigo, a.insu_tx_descricao, "
                                        "a.insu_sg_unidade, a.gpin_nr_codigo, b.inpr_vl_adotado"),
        "tb_insumo_preco", "insu_nr_codigo", p,
        QStringLiteral(" JOIN tb_insumo a ON a.font_sg_fonte = b.font_sg_fonte AND "
                       "a.insu_nr_codigo = b.insu_nr_codigo"));
}

// The equipment prices of the inputs of `lote`: the columns carregarInsumos reads.
QString consultaEquipamentos(const Lote &lote, const pricebase::Periodo &p)
{
    return lote.consulta(QStringLiteral("b.font_sg_fonte, b.insu_nr_codigo, b.ipeq_vl_produtivo, "
                                        "b.ipeq_vl_improdutivo"),
        "tb_insumo_preco_equipamento", "insu_nr_codigo", p);
}

// Reads every row of a nested table through `ler`; a null table gives an empty list.
template<class T, class F> QList<T> linhas(const packet::Table *t, F &&ler)
{
    QList<T> lista;
    if (!t)
        return lista;
    const Colunas colunas(*t);
    lista.reserve(t->rowCount());
    for (qsizetype i = 0; i < t->rowCount(); ++i)
        lista.append(ler(Registro(colunas, i)));
    return lista;
}

} // namespace

BaseServidor::BaseServidor(data::ConnectionBroker &broker, const pricebase::Periodo &periodo)
    : m_broker(broker)
    , m_periodo(periodo)
{ }

BaseServidor::~BaseServidor() = default;

// Returns the cached entry, possibly null, when the key was met before; otherwise one
// dspGetServico request reads the service with its nested summary and composition. The returned
// pointer stays valid after later inserts, since the object lives behind the shared_ptr, not
// inside the hash.
const ServicoBase *BaseServidor::Servico(const ChaveItem &chave)
{
    const auto achado = m_servicos.constFind(chave);
    if (achado != m_servicos.constEnd())
        return achado->get();
    std::shared_ptr<ServicoBase> servico;
    const packet::Table ds = m_broker.GetRecordsTable(
        QStringLiteral("dspGetServico"), parametros(chave, "SERV_NR_CODIGO", m_periodo));
    // An empty answer caches null, so a service the base lacks costs one request only.
    if (ds.rowCount() > 0) {
        const Colunas colunas(ds);
        const Registro r(colunas, 0);
        servico = servicoDe(r);
        ServicoBase &s = *servico;
        s.resumo = linhas<ResumoEmpreendimento>(r.aninhado(QStringLiteral("Resumo")), linhaResumo);
        const packet::Table *comp = nullptr;
        // The composition is the first nested column whose name holds "Composicao" but not
        // "Resumo", so a column naming both is read only as the summary.
        for (int i = 0; i < ds.columnCount() && !comp; ++i) {
            const QString &nome = ds.fields().at(i).name;
            if (nome.contains(QLatin1String("Composicao"), Qt::CaseInsensitive)
                && !nome.contains(QLatin1String("Resumo"), Qt::CaseInsensitive)) {
                comp = r.aninhado(nome);
            }
        }
        s.composicao = linhas<ComposicaoEmpreendimento>(comp, linhaComposicao);
    }
    m_servicos.insert(chave, servico);
    return servico.get();
}

void BaseServidor::lerGrupos()
{
    // Groups are read once. The optional is set before the request, so even an empty answer counts
    // as read.
    if (m_tiposGrupo)
        return;
    m_tiposGrupo.emplace();
    const packet::Table grupos = m_broker.GetRecordsTable(QStringLiteral("dspGrupoInsumo"), {});
    const Colunas colunas(grupos);
    for (qsizetype i = 0; i < grupos.rowCount(); ++i) {
        const Registro r(colunas, i);
        m_tiposGrupo->insert(
            r.inteiro(tb_grupo_insumo::gpin_nr_codigo), r.letra(tb_grupo_insumo::gpin_in_tipo));
    }
}

const InsumoBase *BaseServidor::Insumo(const ChaveItem &chave)
{
    const auto achado = m_insumos.constFind(chave);
    if (achado != m_insumos.constEnd())
        return achado->get();
    lerGrupos();
    std::shared_ptr<InsumoBase> insumo;
    const packet::Table ds = m_broker.GetRecordsTable(
        QStringLiteral("dspGetInsumo"), parametros(chave, "INSU_NR_CODIGO", m_periodo));
    if (ds.rowCount() > 0) {
        const Colunas colunas(ds);
        const Registro r(colunas, 0);
        // insumoDe needs the group types, hence the lerGrupos call above.
        insumo = insumoDe(r, *m_tiposGrupo);
        // Only the first equipment row is read. Without one, the input gets no equipment prices
        // and is not marked as having them.
        if (const packet::Table *eq = r.aninhado(QStringLiteral("Equipamento"));
            eq && eq->rowCount() > 0) {
            const Colunas doEquipamento(*eq);
            const Registro e(doEquipamento, 0);
            insumo->produtivo = e.numero(tb_insumo_preco_equipamento::ipeq_vl_produtivo);
            insumo->improdutivo = e.numero(tb_insumo_preco_equipamento::ipeq_vl_improdutivo);
            insumo->precoEquipamento = true;
        }
    }
    m_insumos.insert(chave, insumo);
    return insumo.get();
}

void BaseServidor::Precarregar(const QList<ChaveItem> &servicos, const QList<ChaveItem> &insumos)
{
    QList<ChaveItem> insumosUsados = insumos;
    QList<ChaveItem> pendentes;
    QSet<ChaveItem> pedidos;
    // Keeps only keys neither cached nor already requested in this call, so a service reached
    // through several compositions is read once and the loop below ends.
    const auto pedir = [&](const QList<ChaveItem> &chaves) {
        pendentes.clear();
        for (const ChaveItem &c : chaves) {
            if (!m_servicos.contains(c) && !pedidos.contains(c)) {
                pedidos.insert(c);
                pendentes << c;
            }
        }
    };
    pedir(servicos);
    // Level by level: the auxiliary services found are read next.
    while (!pendentes.isEmpty()) {
        QList<ChaveItem> auxiliares;
        // Each lot collects the auxiliary services its compositions name and adds its composition
        // and summary inputs to insumosUsados.
        for (const Lote &lote : lotes(pendentes))
            carregarServicos(lote, auxiliares, insumosUsados);
        pedir(auxiliares);
    }
    // Repeated items are read once: lotes() takes each code of a source once.
    QList<ChaveItem> faltam;
    // Inputs already cached, including those cached as null, are skipped.
    for (const ChaveItem &c : std::as_const(insumosUsados)) {
        if (!m_insumos.contains(c))
            faltam << c;
    }
    if (faltam.isEmpty())
        return;
    // insumoDe, called inside carregarInsumos, needs the input groups.
    lerGrupos();
    m_insumos.reserve(m_insumos.size() + faltam.size());
    for (const Lote &lote : lotes(faltam))
        carregarInsumos(lote);
}

void BaseServidor::PrecarregarFaltantes(const Empreendimento &emp)
{
    // Starts from what the undertaking already carries, so its own services and its budget inputs
    // are not requested.
    QSet<ChaveItem> temServico, temInsumo;
    for (const ServicoEmpreendimento &s : emp.servicos)
        temServico.insert(s.chave);
    for (const InsumoOrcamento &i : emp.orcamento.insumos)
        temInsumo.insert({i.fonte, i.codigo});
    QList<ChaveItem> servicos, insumos;
    const auto pedir = [&](QChar tipo, const ChaveItem &c) {
        // Codes below 1 are ignored.
        if (c.codigo < 1)
            return;
        if (tipo == u'S' && !temServico.contains(c)) {
            temServico.insert(c);
            servicos << c;
        } else if (tipo != u'S' && !temInsumo.contains(c)) {
            temInsumo.insert(c);
            insumos << c;
        }
    };
    for (const ObraOrcamento &obra : emp.orcamento.obras) {
        for (const LinhaOrcamento &l : obra.linhas) {
            // Group rows carry no item. A row is a service when its type is 'S'; anything else is
            // an input.
            if (!l.grupo)
                pedir(l.servicoInsumo == u'S' ? u'S' : u'I', {l.fonte, l.codigoItem});
        }
    }
    // Components of the undertaking's services are requested too, by the same type rule.
    for (const ServicoEmpreendimento &s : emp.servicos) {
        for (const ComposicaoEmpreendimento &c : s.composicao)
            pedir(c.tipo == u'S' ? u'S' : u'I', c.item);
    }
    Precarregar(servicos, insumos);
}

void BaseServidor::carregarServicos(
    const Lote &lote, QList<ChaveItem> &auxiliares, QList<ChaveItem> &insumos)
{
    // Only the columns servicoDe, linhaComposicao and linhaResumo read: the others (among them
    // a blob) would cost their decoding on both sides for nothing.
    const packet::Table ds = m_broker.Select(lote.consulta(
        QStringLiteral("b.font_sg_fonte, b.serv_nr_codigo, a.serv_tx_descricao, "
                       "a.serv_sg_unidade, a.gpsv_nr_codigo, a.serv_nr_nivel, b.svpr_in_padrao, "
                       "b.svpr_vl_prod_equipe, b.svpr_nr_revisao, b.svpr_nm_responsavel, "
                       "b.svpr_dt_revisao, b.svpr_vl_equipamento, b.svpr_vl_material, "
                       "b.svpr_vl_maodeobra, b.svpr_vl_encargosocial, b.svpr_vl_terceiro, "
                       "b.svpr_vl_unitario"),
        "tb_servico_preco", "serv_nr_codigo", m_periodo,
        QStringLiteral(" JOIN tb_servico a ON a.font_sg_fonte = b.font_sg_fonte AND "
                       "a.serv_nr_codigo = b.serv_nr_codigo")));
    // Composition rows are sorted by type, component source and code across the whole lot, so each
    // service's lines are appended in that order.
    const packet::Table comp = m_broker.Select(lote.consultaOrdenada(
        QStringLiteral("b.font_sg_fonte, b.serv_nr_codigo, b.comp_in_tipo, b.comp_sg_fonte, "
                       "b.comp_nr_codigo, b.comp_qn_quantidade, b.comp_vl_produtividade, "
                       "b.comp_vl_improdutividade, b.comp_in_insumo"),
        "tb_composicao", "serv_nr_codigo", m_periodo,
        QStringLiteral("comp_in_tipo, comp_sg_fonte, comp_nr_codigo")));
    // Summary rows are sorted by input source and code across the whole lot.
    const packet::Table resumo = m_broker.Select(lote.consultaOrdenada(
        QStringLiteral("b.font_sg_fonte, b.serv_nr_codigo, b.font_sg_fonte_insu, "
                       "b.insu_nr_codigo, b.insu_qn_quantidade, b.insu_qn_produtiva, "
                       "b.insu_qn_improdutiva, b.comp_in_insumo"),
        "tb_composicao_resumo", "serv_nr_codigo", m_periodo,
        QStringLiteral("font_sg_fonte_insu, insu_nr_codigo")));
    // The lot's services by key, so that composition and summary rows can be attached to theirs;
    // rows of a service not read here are skipped.
    QHash<ChaveItem, std::shared_ptr<ServicoBase>> lidos;
    const Colunas doServico(ds), daComposicao(comp), doResumo(resumo);
    for (qsizetype i = 0; i < ds.rowCount(); ++i) {
        const Registro r(doServico, i);
        lidos.insert({r.texto(tb_fonte::font_sg_fonte), r.inteiro(tb_servico::serv_nr_codigo)},
            servicoDe(r));
    }
    for (qsizetype i = 0; i < comp.rowCount(); ++i) {
        const Registro r(daComposicao, i);
        const auto s = lidos.constFind(
            {r.texto(tb_fonte::font_sg_fonte), r.inteiro(tb_servico::serv_nr_codigo)});
        if (s == lidos.constEnd())
            continue;
        // Service components go to auxiliares for the next level; other components go to the
        // inputs to read.
        const ComposicaoEmpreendimento linha = linhaComposicao(r);
        (*s)->composicao.append(linha);
        (linha.tipo == u'S' ? auxiliares : insumos).append(linha.item);
    }
    for (qsizetype i = 0; i < resumo.rowCount(); ++i) {
        const Registro r(doResumo, i);
        const auto s = lidos.constFind(
            {r.texto(tb_fonte::font_sg_fonte), r.inteiro(tb_servico::serv_nr_codigo)});
        if (s == lidos.constEnd())
            continue;
        const ResumoEmpreendimento linha = linhaResumo(r);
        (*s)->resumo.append(linha);
        // Every summary input is queued for reading; lotes() removes duplicate codes later.
        insumos.append(linha.insumo);
    }
    // Every code of the lot is cached, range codes included. A code the answer lacked gets null,
    // so it is not requested again.
    for (const Lote::Parte &p : lote.partes) {
        for (const int codigo : p.codigos) {
            const ChaveItem c {p.fonte, codigo};
            m_servicos.insert(c, lidos.value(c));
        }
    }
}

void BaseServidor::carregarInsumos(const Lote &lote)
{
    // Two statements per lot: inputs with their prices, then equipment prices.
    const packet::Table ds = m_broker.Select(consultaInsumos(lote, m_periodo));
    const packet::Table equipamentos = m_broker.Select(consultaEquipamentos(lote, m_periodo));
    // The lot holds only items not yet read and its rows only theirs: each goes straight in.
    const Colunas doInsumo(ds), doEquipamento(equipamentos);
    for (qsizetype i = 0; i < ds.rowCount(); ++i) {
        const Registro r(doInsumo, i);
        m_insumos.insert({r.texto(tb_fonte::font_sg_fonte), r.inteiro(tb_insumo::insu_nr_codigo)},
            insumoDe(r, *m_tiposGrupo));
    }
    for (qsizetype i = 0; i < equipamentos.rowCount(); ++i) {
        const Registro e(doEquipamento, i);
        const auto x = m_insumos.constFind(
            {e.texto(tb_fonte::font_sg_fonte), e.inteiro(tb_insumo::insu_nr_codigo)});
        // Equipment rows for an input that is cached as null, or not cached at all, are ignored.
        if (x == m_insumos.constEnd() || !*x)
            continue;
        (*x)->produtivo = e.numero(tb_insumo_preco_equipamento::ipeq_vl_produtivo);
        (*x)->improdutivo = e.numero(tb_insumo_preco_equipamento::ipeq_vl_improdutivo);
        (*x)->precoEquipamento = true;
    }
    // Those the base lacks are kept as null, so that they are not asked again.
    for (const Lote::Parte &p : lote.partes) {
        // operator[] adds a null entry only for codes still absent and leaves inputs already read
        // untouched.
        for (const int codigo : p.codigos)
            m_insumos[ChaveItem {p.fonte, codigo}];
    }
}

// Builds, without running them, the statements Precarregar would use for these inputs: per lot,
// the input query followed by the equipment query.
QStringList ConsultasInsumos(const QList<ChaveItem> &chaves, const pricebase::Periodo &periodo)
{
    QStringList consultas;
    for (const Lote &lote : lotes(chaves))
        consultas << consultaInsumos(lote, periodo) << consultaEquipamentos(lote, periodo);
    return consultas;
}

std::optional<ChaveItem> BaseServidor::sucessor(
    const char *provedor, QLatin1String campo, const ChaveItem &c)
{
    // The code parameter's name is the field name upper-cased. The first row's source and code
    // give the successor, whose source may differ from the one asked for.
    const packet::Table ds = m_broker.GetRecordsTable(QLatin1String(provedor),
        {{QStringLiteral("FONT_SG_FONTE"), c.fonte}, {QString(campo).toUpper(), qint64(c.codigo)}});
    // No row means no successor.
    if (ds.rowCount() == 0)
        return std::nullopt;
    const Colunas colunas(ds);
    const Registro r(colunas, 0);
    return ChaveItem {r.texto(tb_fonte::font_sg_fonte), r.inteiro(campo)};
}

std::optional<ChaveItem> BaseServidor::SucessorServico(const ChaveItem &chave)
{
    return sucessor("dspServicoAnt2", tb_servico::serv_nr_codigo, chave);
}

std::optional<ChaveItem> BaseServidor::SucessorInsumo(const ChaveItem &chave)
{
    return sucessor("dspInsumoAnt2", tb_insumo::insu_nr_codigo, chave);
}

} // namespace vosk::budget
