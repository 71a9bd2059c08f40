#include "client/budget/BaseServidor.h"

#include "client/data/ConnectionBroker.h"
#include "packet/Packet.h"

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
        servico = std::make_shared<ServicoBase>();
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

const InsumoBase *BaseServidor::Insumo(const ChaveItem &chave)
{
    const auto achado = m_insumos.constFind(chave);
    if (achado != m_insumos.constEnd())
        return achado->get();
    if (!m_tiposGrupo) {
        m_tiposGrupo.emplace();
        const packet::Dataset grupos = m_broker.GetRecords(QStringLiteral("dspGrupoInsumo"), {});
        for (size_t i = 0; i < grupos.rows.size(); ++i) {
            const Registro r(grupos, i);
            m_tiposGrupo->insert(r.inteiro("gpin_nr_codigo"), r.letra("gpin_in_tipo"));
        }
    }
    std::shared_ptr<InsumoBase> insumo;
    const packet::Dataset ds = m_broker.GetRecords(
        QStringLiteral("dspGetInsumo"), parametros(chave, "INSU_NR_CODIGO", m_periodo));
    if (!ds.rows.empty()) {
        const Registro r(ds, 0);
        insumo = std::make_shared<InsumoBase>();
        insumo->descricao = r.texto("insu_tx_descricao");
        insumo->unidade = r.texto("insu_sg_unidade");
        const auto grupo = m_tiposGrupo->constFind(r.inteiro("gpin_nr_codigo"));
        if (grupo != m_tiposGrupo->constEnd())
            insumo->tipoGrupo = *grupo;
        insumo->adotado = r.numero("inpr_vl_adotado");
        if (const packet::Dataset *eq = r.aninhado(QStringLiteral("Equipamento"));
            eq && !eq->rows.empty()) {
            const Registro e(*eq, 0);
            insumo->produtivo = e.numero("ipeq_vl_produtivo");
            insumo->improdutivo = e.numero("ipeq_vl_improdutivo");
        }
    }
    m_insumos.insert(chave, insumo);
    return insumo.get();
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
