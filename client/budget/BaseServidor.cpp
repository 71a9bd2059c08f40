#include "client/budget/BaseServidor.h"

#include "client/data/ConnectionBroker.h"
#include "client/shell/Rotinas.h"
#include "packet/Packet.h"

#include <QSet>

namespace vosk::budget {

namespace {

// One row of a packet read by column name (regardless of case).
class Registro
{
public:
    Registro(const packet::Dataset &ds, size_t linha)
        : m_ds(ds)
        , m_linha(ds.rows.at(linha))
    { }

    const packet::Value &valor(const char *campo) const
    {
        static const packet::Value nulo;
        const int i = m_ds.indexOf(QLatin1String(campo));
        return i < 0 ? nulo : m_linha.at(size_t(i));
    }
    QString texto(const char *campo) const { return packet::toText(valor(campo)); }
    double numero(const char *campo) const { return texto(campo).toDouble(); }
    int inteiro(const char *campo) const { return int(numero(campo)); }
    QChar letra(const char *campo) const
    {
        const QString s = texto(campo);
        return s.isEmpty() ? QChar() : s.at(0);
    }
    QDateTime data(const char *campo) const
    {
        const packet::Value &v = valor(campo);
        if (const auto *d = std::get_if<QDateTime>(&v))
            return *d;
        if (const auto *d = std::get_if<QDate>(&v))
            return d->startOfDay();
        return {};
    }
    // The nested dataset whose column name contains `parte` (null when there is none).
    const packet::Dataset *aninhado(const QString &parte) const
    {
        for (int i = 0; i < m_ds.fields.size(); ++i) {
            if (!m_ds.fields.at(i).name.contains(parte, Qt::CaseInsensitive))
                continue;
            if (const auto *p = std::get_if<packet::DatasetPtr>(&m_linha.at(size_t(i))))
                return p->get();
        }
        return nullptr;
    }

private:
    const packet::Dataset &m_ds;
    const packet::Row &m_linha;
};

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
    l.tipo = r.letra("comp_in_tipo");
    l.item = {r.texto("comp_sg_fonte"), r.inteiro("comp_nr_codigo")};
    l.quantidade = r.numero("comp_qn_quantidade");
    l.produtividade = r.numero("comp_vl_produtividade");
    l.improdutividade = r.numero("comp_vl_improdutividade");
    l.insumo = r.letra("comp_in_insumo");
    return l;
}

ResumoEmpreendimento linhaResumo(const Registro &r)
{
    ResumoEmpreendimento l;
    l.insumo = {r.texto("font_sg_fonte_insu"), r.inteiro("insu_nr_codigo")};
    l.tipo = r.letra("comp_in_insumo");
    l.quantidade = r.numero("insu_qn_quantidade");
    l.produtiva = r.numero("insu_qn_produtiva");
    l.improdutiva = r.numero("insu_qn_improdutiva");
    return l;
}

std::shared_ptr<ServicoBase> servicoDe(const Registro &r)
{
    auto servico = std::make_shared<ServicoBase>();
    ServicoBase &s = *servico;
    s.descricao = r.texto("serv_tx_descricao");
    s.unidade = r.texto("serv_sg_unidade");
    s.grupo = r.inteiro("gpsv_nr_codigo");
    s.nivel = r.inteiro("serv_nr_nivel");
    const QChar padrao = r.letra("svpr_in_padrao");
    s.padrao = padrao.isNull() ? u'U' : padrao;
    s.producaoEquipe = r.numero("svpr_vl_prod_equipe");
    s.revisao = r.inteiro("svpr_nr_revisao");
    s.responsavel = r.texto("svpr_nm_responsavel");
    s.dataRevisao = r.data("svpr_dt_revisao");
    s.custos.equipamento = r.numero("svpr_vl_equipamento");
    s.custos.material = r.numero("svpr_vl_material");
    s.custos.maodeobra = r.numero("svpr_vl_maodeobra");
    s.custos.encargoSocial = r.numero("svpr_vl_encargosocial");
    s.custos.terceiro = r.numero("svpr_vl_terceiro");
    s.custos.unitario = r.numero("svpr_vl_unitario");
    return servico;
}

std::shared_ptr<InsumoBase> insumoDe(const Registro &r, const QHash<int, QChar> &tiposGrupo)
{
    auto insumo = std::make_shared<InsumoBase>();
    insumo->descricao = r.texto("insu_tx_descricao");
    insumo->unidade = r.texto("insu_sg_unidade");
    const auto grupo = tiposGrupo.constFind(r.inteiro("gpin_nr_codigo"));
    if (grupo != tiposGrupo.constEnd())
        insumo->tipoGrupo = *grupo;
    insumo->adotado = r.numero("inpr_vl_adotado");
    return insumo;
}

// "(a.fonte = 'X' AND a.codigo = 1) OR ...": the sources through the one quoting routine, the
// codes written by the program.
QString condicaoChaves(const QList<ChaveItem> &chaves, const QString &fonte, const QString &codigo)
{
    QStringList partes;
    partes.reserve(chaves.size());
    for (const ChaveItem &c : chaves) {
        partes << QStringLiteral("(%1 = %2 AND %3 = %4)")
                      .arg(fonte, shell::QuotedStr(c.fonte), codigo, QString::number(c.codigo));
    }
    return QLatin1Char('(') + partes.join(QLatin1String(" OR ")) + QLatin1Char(')');
}

// The statements name so many items at most.
constexpr qsizetype ItensPorLeitura = 150;

template<class T, class F> QList<T> linhas(const packet::Dataset *ds, F &&ler)
{
    QList<T> lista;
    if (!ds)
        return lista;
    for (size_t i = 0; i < ds->rows.size(); ++i)
        lista.append(ler(Registro(*ds, i)));
    return lista;
}

} // namespace

BaseServidor::BaseServidor(data::ConnectionBroker &broker, const pricebase::Periodo &periodo)
    : m_broker(broker)
    , m_periodo(periodo)
{ }

BaseServidor::~BaseServidor() = default;

const ServicoBase *BaseServidor::Servico(const ChaveItem &chave)
{
    const auto achado = m_servicos.constFind(chave);
    if (achado != m_servicos.constEnd())
        return achado->get();
    std::shared_ptr<ServicoBase> servico;
    const packet::Dataset ds = m_broker.GetRecords(
        QStringLiteral("dspGetServico"), parametros(chave, "SERV_NR_CODIGO", m_periodo));
    if (!ds.rows.empty()) {
        const Registro r(ds, 0);
        servico = servicoDe(r);
        ServicoBase &s = *servico;
        s.resumo = linhas<ResumoEmpreendimento>(r.aninhado(QStringLiteral("Resumo")), linhaResumo);
        const packet::Dataset *comp = nullptr;
        for (int i = 0; i < ds.fields.size() && !comp; ++i) {
            const QString &nome = ds.fields.at(i).name;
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
    if (m_tiposGrupo)
        return;
    m_tiposGrupo.emplace();
    const packet::Dataset grupos = m_broker.GetRecords(QStringLiteral("dspGrupoInsumo"), {});
    for (size_t i = 0; i < grupos.rows.size(); ++i) {
        const Registro r(grupos, i);
        m_tiposGrupo->insert(r.inteiro("gpin_nr_codigo"), r.letra("gpin_in_tipo"));
    }
}

const InsumoBase *BaseServidor::Insumo(const ChaveItem &chave)
{
    const auto achado = m_insumos.constFind(chave);
    if (achado != m_insumos.constEnd())
        return achado->get();
    lerGrupos();
    std::shared_ptr<InsumoBase> insumo;
    const packet::Dataset ds = m_broker.GetRecords(
        QStringLiteral("dspGetInsumo"), parametros(chave, "INSU_NR_CODIGO", m_periodo));
    if (!ds.rows.empty()) {
        const Registro r(ds, 0);
        insumo = insumoDe(r, *m_tiposGrupo);
        if (const packet::Dataset *eq = r.aninhado(QStringLiteral("Equipamento"));
            eq && !eq->rows.empty()) {
            const Registro e(*eq, 0);
            insumo->produtivo = e.numero("ipeq_vl_produtivo");
            insumo->improdutivo = e.numero("ipeq_vl_improdutivo");
            insumo->precoEquipamento = true;
        }
    }
    m_insumos.insert(chave, insumo);
    return insumo.get();
}

QString BaseServidor::condicaoPeriodo(const char *tabela) const
{
    return QStringLiteral("%1.peri_nr_ano = %2 AND %1.peri_nr_mes = %3 AND %1.peri_nr_ordem = %4")
        .arg(QLatin1String(tabela), QString::number(m_periodo.ano), QString::number(m_periodo.mes),
            QString::number(m_periodo.ordem));
}

void BaseServidor::Precarregar(const QList<ChaveItem> &servicos, const QList<ChaveItem> &insumos)
{
    QList<ChaveItem> insumosUsados = insumos;
    QList<ChaveItem> pendentes;
    for (const ChaveItem &c : servicos) {
        if (!m_servicos.contains(c) && !pendentes.contains(c))
            pendentes << c;
    }
    // Level by level: the auxiliary services found are read next.
    while (!pendentes.isEmpty()) {
        QList<ChaveItem> auxiliares;
        for (qsizetype i = 0; i < pendentes.size(); i += ItensPorLeitura)
            carregarServicos(pendentes.mid(i, ItensPorLeitura), auxiliares, insumosUsados);
        pendentes.clear();
        for (const ChaveItem &c : std::as_const(auxiliares)) {
            if (!m_servicos.contains(c) && !pendentes.contains(c))
                pendentes << c;
        }
    }
    QList<ChaveItem> faltam;
    QSet<ChaveItem> vistos;
    for (const ChaveItem &c : std::as_const(insumosUsados)) {
        if (!m_insumos.contains(c) && !vistos.contains(c)) {
            vistos.insert(c);
            faltam << c;
        }
    }
    if (faltam.isEmpty())
        return;
    lerGrupos();
    for (qsizetype i = 0; i < faltam.size(); i += ItensPorLeitura)
        carregarInsumos(faltam.mid(i, ItensPorLeitura));
}

void BaseServidor::PrecarregarFaltantes(const Empreendimento &emp)
{
    QSet<ChaveItem> temServico, temInsumo;
    for (const ServicoEmpreendimento &s : emp.servicos)
        temServico.insert(s.chave);
    for (const InsumoOrcamento &i : emp.orcamento.insumos)
        temInsumo.insert({i.fonte, i.codigo});
    QList<ChaveItem> servicos, insumos;
    const auto pedir = [&](QChar tipo, const ChaveItem &c) {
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
            if (!l.grupo)
                pedir(l.servicoInsumo == u'S' ? u'S' : u'I', {l.fonte, l.codigoItem});
        }
    }
    for (const ServicoEmpreendimento &s : emp.servicos) {
        for (const ComposicaoEmpreendimento &c : s.composicao)
            pedir(c.tipo == u'S' ? u'S' : u'I', c.item);
    }
    Precarregar(servicos, insumos);
}

void BaseServidor::carregarServicos(
    const QList<ChaveItem> &chaves, QList<ChaveItem> &auxiliares, QList<ChaveItem> &insumos)
{
    const QString periodoB = condicaoPeriodo("b");
    const packet::Dataset ds = m_broker.Select(
        QStringLiteral("SELECT * FROM tb_servico a, tb_servico_preco b WHERE a.font_sg_fonte = "
                       "b.font_sg_fonte AND a.serv_nr_codigo = b.serv_nr_codigo AND ")
        + periodoB + QStringLiteral(" AND ")
        + condicaoChaves(
            chaves, QStringLiteral("a.font_sg_fonte"), QStringLiteral("a.serv_nr_codigo")));
    const QString chavesB = condicaoChaves(
        chaves, QStringLiteral("b.font_sg_fonte"), QStringLiteral("b.serv_nr_codigo"));
    const packet::Dataset comp = m_broker.Select(
        QStringLiteral("SELECT * FROM tb_composicao b WHERE ") + periodoB + QStringLiteral(" AND ")
        + chavesB + QStringLiteral(" ORDER BY b.comp_in_tipo, b.comp_sg_fonte, b.comp_nr_codigo"));
    const packet::Dataset resumo
        = m_broker.Select(QStringLiteral("SELECT * FROM tb_composicao_resumo b WHERE ") + periodoB
            + QStringLiteral(" AND ") + chavesB
            + QStringLiteral(" ORDER BY b.font_sg_fonte_insu, b.insu_nr_codigo"));
    QHash<ChaveItem, std::shared_ptr<ServicoBase>> lidos;
    for (size_t i = 0; i < ds.rows.size(); ++i) {
        const Registro r(ds, i);
        lidos.insert({r.texto("font_sg_fonte"), r.inteiro("serv_nr_codigo")}, servicoDe(r));
    }
    for (size_t i = 0; i < comp.rows.size(); ++i) {
        const Registro r(comp, i);
        const auto s = lidos.constFind({r.texto("font_sg_fonte"), r.inteiro("serv_nr_codigo")});
        if (s == lidos.constEnd())
            continue;
        const ComposicaoEmpreendimento linha = linhaComposicao(r);
        (*s)->composicao.append(linha);
        (linha.tipo == u'S' ? auxiliares : insumos).append(linha.item);
    }
    for (size_t i = 0; i < resumo.rows.size(); ++i) {
        const Registro r(resumo, i);
        const auto s = lidos.constFind({r.texto("font_sg_fonte"), r.inteiro("serv_nr_codigo")});
        if (s == lidos.constEnd())
            continue;
        const ResumoEmpreendimento linha = linhaResumo(r);
        (*s)->resumo.append(linha);
        insumos.append(linha.insumo);
    }
    for (const ChaveItem &c : chaves)
        m_servicos.insert(c, lidos.value(c));
}

void BaseServidor::carregarInsumos(const QList<ChaveItem> &chaves)
{
    const packet::Dataset ds = m_broker.Select(
        QStringLiteral("SELECT * FROM tb_insumo a, tb_insumo_preco b WHERE a.font_sg_fonte = "
                       "b.font_sg_fonte AND a.insu_nr_codigo = b.insu_nr_codigo AND ")
        + condicaoPeriodo("b") + QStringLiteral(" AND ")
        + condicaoChaves(
            chaves, QStringLiteral("a.font_sg_fonte"), QStringLiteral("a.insu_nr_codigo")));
    const packet::Dataset equipamentos
        = m_broker.Select(QStringLiteral("SELECT * FROM tb_insumo_preco_equipamento b WHERE ")
            + condicaoPeriodo("b") + QStringLiteral(" AND ")
            + condicaoChaves(
                chaves, QStringLiteral("b.font_sg_fonte"), QStringLiteral("b.insu_nr_codigo")));
    QHash<ChaveItem, std::shared_ptr<InsumoBase>> lidos;
    for (size_t i = 0; i < ds.rows.size(); ++i) {
        const Registro r(ds, i);
        lidos.insert(
            {r.texto("font_sg_fonte"), r.inteiro("insu_nr_codigo")}, insumoDe(r, *m_tiposGrupo));
    }
    for (size_t i = 0; i < equipamentos.rows.size(); ++i) {
        const Registro e(equipamentos, i);
        const auto x = lidos.constFind({e.texto("font_sg_fonte"), e.inteiro("insu_nr_codigo")});
        if (x == lidos.constEnd())
            continue;
        (*x)->produtivo = e.numero("ipeq_vl_produtivo");
        (*x)->improdutivo = e.numero("ipeq_vl_improdutivo");
        (*x)->precoEquipamento = true;
    }
    for (const ChaveItem &c : chaves)
        m_insumos.insert(c, lidos.value(c));
}

std::optional<ChaveItem> BaseServidor::sucessor(
    const char *provedor, const char *campo, const ChaveItem &c)
{
    const packet::Dataset ds = m_broker.GetRecords(QLatin1String(provedor),
        {{QStringLiteral("FONT_SG_FONTE"), c.fonte},
            {QString::fromLatin1(campo).toUpper(), qint64(c.codigo)}});
    if (ds.rows.empty())
        return std::nullopt;
    const Registro r(ds, 0);
    return ChaveItem {r.texto("font_sg_fonte"), r.inteiro(campo)};
}

std::optional<ChaveItem> BaseServidor::SucessorServico(const ChaveItem &chave)
{
    return sucessor("dspServicoAnt2", "serv_nr_codigo", chave);
}

std::optional<ChaveItem> BaseServidor::SucessorInsumo(const ChaveItem &chave)
{
    return sucessor("dspInsumoAnt2", "insu_nr_codigo", chave);
}

} // namespace vosk::budget
