/*
 * Connects the services window's composition datasets to the pricing engine. Recalcular reads the
 * price row and the synthetic rows, loads their prices into the PrecosJanela caches, and runs
 * MontarComposicaoAnalitica. It then indexes the result's lines and summary by "TIPO|FONTE|codigo"
 * keys built by ChaveLinha. CalcularLinha, CalcularResumo, GravarCustosLinha and SincronizarResumo
 * look up the dataset's current row by the same key to fill calculated fields, write stored costs,
 * or make the analytic rows match, so they reflect only the latest Recalcular. RecusaCodigo loads
 * a typed item into the caches before asking the catalogue rules about it.
 */
#include "client/pricebase/ServicoComposicao.h"

#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/pricebase/CamposPeriodo.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/pricebase/calc/RegrasCatalogo.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbServico.h"
#include "client/tabelas/TbServicoPreco.h"
#include "core/Formatos.h"

#include <QSet>

#include <algorithm>

namespace vosk::pricebase {

using data::ClientDataSet;
using data::Field;

namespace {

// The calculated cost fields of both composition datasets, in the order of CustoLinha.
const char *const CamposCusto[] = {"CustoUnitario", "CustoUnitarioSemEncargo", "CustoProdutivo",
    "CustoImprodutivo", "CustoTotal", "CustoTotalSemEncargo"};

// The stored cost columns of both composition tables.
const QLatin1String CustosArmazenados[]
    = {tb_composicao::comp_vl_custo_unitario, tb_composicao::comp_vl_custo_encargo,
        tb_composicao::comp_vl_custo_produtivo, tb_composicao::comp_vl_custo_improdutivo,
        tb_composicao::comp_vl_custo_total, tb_composicao::comp_vl_total_encargo};

// The price row's total columns, in the order of the values built by GravarTotais.
const QLatin1String CamposTotais[]
    = {tb_servico_preco::svpr_vl_equipamento, tb_servico_preco::svpr_vl_material,
        tb_servico_preco::svpr_vl_maodeobra, tb_servico_preco::svpr_vl_encargosocial,
        tb_servico_preco::svpr_vl_terceiro, tb_servico_preco::svpr_vl_unitario};

// A null c, meaning a row that has no line in the result, writes zero into all six calculated
// fields, so no costs from an earlier row stay shown.
void DefinirCustos(ClientDataSet &ds, const CustoLinha *c)
{
    const double valores[]
        = {c ? c->unitario : 0.0, c ? c->unitarioSemEncargo : 0.0, c ? c->produtivo : 0.0,
            c ? c->improdutivo : 0.0, c ? c->total : 0.0, c ? c->totalSemEncargo : 0.0};
    for (int i = 0; i < 6; ++i)
        data::GravarArredondado(*ds.fieldByName(QLatin1String(CamposCusto[i])), valores[i]);
}

// custos[i] goes into CustosArmazenados[i], so callers must list their values in that column
// order.
void GravarCustos(ClientDataSet &ds, const double (&custos)[6])
{
    for (int c = 0; c < 6; ++c)
        data::GravarArredondado(*ds.fieldByName(CustosArmazenados[c]), custos[c]);
}

// The picture index of a synthetic row: auxiliary service 1; inputs E 2, M 3, P 4, S 5.
int IndiceImagemTipo(QChar tipoLinha, QChar insumo)
{
    // Any other input kind, including a null one, gives 0.
    if (tipoLinha == u'S')
        return 1;
    const int i = QStringLiteral("EMPS").indexOf(insumo);
    return i < 0 ? 0 : i + 2;
}

QChar Caractere(const Field *f)
{
    // Trimmed and upper-cased, so " s" reads as 'S'; a blank field gives a null QChar.
    const QString t = f->asString().trimmed().toUpper();
    return t.isEmpty() ? QChar() : t.at(0);
}

QString ChaveDaLinha(const ClientDataSet &ds)
{
    return ChaveLinha(Caractere(ds.fieldByName(tb_composicao::comp_in_tipo)),
        ds.fieldByName(tb_composicao::comp_sg_fonte)->asString(),
        int(ds.fieldByName(tb_composicao::comp_nr_codigo)->asInteger()));
}

QString ChaveDoResumo(const ClientDataSet &ds)
{
    // Analytic rows are always inputs, so the kind is fixed to 'I' and the source comes from the
    // input-source column.
    return ChaveLinha(u'I', ds.fieldByName(tb_composicao_resumo::font_sg_fonte_insu)->asString(),
        int(ds.fieldByName(tb_insumo::insu_nr_codigo)->asInteger()));
}

} // namespace

QString ChaveLinha(QChar tipo, const QString &fonte, int codigo)
{
    // Only the source is upper-cased: ('I', "abc", 42) gives "I|ABC|42", the same key as source
    // "ABC".
    return QStringLiteral("%1|%2|%3").arg(QString(tipo), fonte.toUpper(), QString::number(codigo));
}

QList<LinhaComposicao> LerComposicao(ClientDataSet &composicao)
{
    QList<LinhaComposicao> linhas;
    // A closed dataset gives an empty list.
    if (!composicao.active())
        return linhas;
    const auto campo = [&composicao](QLatin1String c) { return composicao.fieldByName(c); };
    const Field *tipo = campo(tb_composicao::comp_in_tipo);
    const Field *fonte = campo(tb_composicao::comp_sg_fonte);
    const Field *codigo = campo(tb_composicao::comp_nr_codigo);
    const Field *quantidade = campo(tb_composicao::comp_qn_quantidade);
    const Field *prod = campo(tb_composicao::comp_vl_produtividade);
    const Field *improd = campo(tb_composicao::comp_vl_improdutividade);
    const Field *insumo = campo(tb_composicao::comp_in_insumo);
    // recNo is 1-based, so recNo 3 makes row index 2 the current one. That row is read through its
    // fields, so unposted edits count; every other row is read from its stored values with
    // valueAt.
    const int atual = composicao.recNo() - 1;
    for (int i = 0; i < composicao.recordCount(); ++i) {
        const auto ler
            = [&](const Field *f) { return i == atual ? f->value() : composicao.valueAt(i, f); };
        LinhaComposicao l;
        const QString t = packet::toText(ler(tipo)).trimmed().toUpper();
        // A blank kind counts as an input row.
        l.tipo = t.isEmpty() ? QChar(u'I') : t.at(0);
        l.item = {packet::toText(ler(fonte)).trimmed().toUpper(), int(Numero(ler(codigo)))};
        l.quantidade = Numero(ler(quantidade));
        l.produtividade = Numero(ler(prod));
        l.improdutividade = Numero(ler(improd));
        const QString k = packet::toText(ler(insumo));
        l.insumo = k.isEmpty() ? QChar() : k.at(0);
        // Rows with code 0 or less, such as a row just appended, are left out of the pricing.
        if (l.item.codigo > 0)
            linhas.append(l);
    }
    return linhas;
}

ComposicaoServico::ComposicaoServico(data::ConnectionBroker &broker)
    : m_precos(broker)
{ }

void ComposicaoServico::Limpar()
{
    // The result and both indexes are cleared together, because the indexes hold positions into
    // the result.
    m_resultado = {};
    m_linhaPorChave.clear();
    m_resumoPorChave.clear();
}

void ComposicaoServico::Recalcular(
    const ChaveItem &servico, ClientDataSet *preco, ClientDataSet *composicao, const Periodo &p)
{
    Limpar();
    // Returning after Limpar leaves an empty result, so every later lookup misses and the
    // calculated fields show zeros.
    if (!preco->active() || preco->isEmpty() || !composicao->active())
        return;
    PrecoServico dados;
    const QString padrao = preco->fieldByName(tb_servico_preco::svpr_in_padrao)->asString();
    // A blank standard defaults to 'U'.
    dados.padrao = padrao.isEmpty() ? QChar(u'U') : padrao.at(0);
    dados.producaoEquipe = preco->fieldByName(tb_servico_preco::svpr_vl_prod_equipe)->asFloat();
    dados.composicao = LerComposicao(*composicao);
    // The items' prices must be in the cache before the engine reads m_precos.base().
    m_precos.GarantirComposicao(dados.composicao, p);
    m_resultado = MontarComposicaoAnalitica(m_precos.base(), servico, dados, p, Variante::Janela);
    for (qsizetype i = 0; i < m_resultado.linhas.size(); ++i) {
        const LinhaComposicao &l = m_resultado.linhas.at(i).linha;
        // QHash::insert replaces an existing key, so when two lines share a key, the last one's
        // index is kept.
        m_linhaPorChave.insert(ChaveLinha(l.tipo, l.item.fonte, l.item.codigo), i);
    }
    for (qsizetype i = 0; i < m_resultado.resumo.size(); ++i) {
        const ChaveItem &k = m_resultado.resumo.at(i).insumo;
        m_resumoPorChave.insert(ChaveLinha(u'I', k.fonte, k.codigo), i);
    }
}

void ComposicaoServico::CalcularLinha(ClientDataSet &ds, const Periodo &p) const
{
    const QChar tipo = Caractere(ds.fieldByName(tb_composicao::comp_in_tipo));
    const auto i = m_linhaPorChave.constFind(ChaveDaLinha(ds));
    QString descricao, unidade;
    QChar insumo;
    // A row that is not in the result gets zero costs, an empty description and unit, and a
    // picture index taken from its kind alone.
    const LinhaPrecificada *l = i == m_linhaPorChave.cend() ? nullptr : &m_resultado.linhas.at(*i);
    DefinirCustos(ds, l ? &l->custo : nullptr);
    if (l) {
        insumo = l->insumo;
        if (l->linha.tipo == u'S') {
            // Auxiliary services take their description and unit from the cached services; inputs
            // take them from the priced input, when there is one.
            const auto s = m_precos.base().servicos.constFind(l->linha.item);
            if (s != m_precos.base().servicos.cend()) {
                descricao = s->descricao;
                unidade = s->unidade;
            }
        } else if (l->preco.insumo) {
            descricao = l->preco.insumo->descricao;
            unidade = l->preco.insumo->unidade;
        }
    }
    ds.fieldByName(QStringLiteral("DescricaoComp"))->setValue(descricao);
    ds.fieldByName(QStringLiteral("UnidadeComp"))->setValue(unidade);
    ds.fieldByName(QStringLiteral("Tipo"))->setValue(qint64(IndiceImagemTipo(tipo, insumo)));
    // the period's social charges on labour rows, through the display format of the column
    const DadosPeriodo *d = m_precos.base().dadosPeriodo(p);
    // The social-charge text is shown only on labour rows ('P') whose period data is present, and
    // is empty otherwise.
    ds.fieldByName(QStringLiteral("Encargo"))
        ->setValue(insumo == u'P' && d
                ? formatarNumero(d->encargoSocial, QStringLiteral("##,##0.00##"))
                : QString());
}

void ComposicaoServico::CalcularResumo(ClientDataSet &ds) const
{
    const auto i = m_resumoPorChave.constFind(ChaveDoResumo(ds));
    const LinhaResumo *r = i == m_resumoPorChave.cend() ? nullptr : &m_resultado.resumo.at(*i);
    DefinirCustos(ds, r ? &r->custo : nullptr);
    const Insumo *insumo = r ? r->preco.insumo : nullptr;
    ds.fieldByName(QStringLiteral("DescricaoInsumo"))
        ->setValue(insumo ? insumo->descricao : QString());
    ds.fieldByName(QStringLiteral("UnidadeInsumo"))->setValue(insumo ? insumo->unidade : QString());
    ds.fieldByName(QStringLiteral("Tipo"))
        ->setValue(r && !r->tipo.isNull() ? QString(r->tipo) : QString());
}

void ComposicaoServico::GravarCustosLinha(ClientDataSet &ds) const
{
    const QChar tipo = Caractere(ds.fieldByName(tb_composicao::comp_in_tipo));
    const auto i = m_linhaPorChave.constFind(ChaveDaLinha(ds));
    Field *fonte = ds.fieldByName(tb_composicao::comp_sg_fonte);
    fonte->setValue(fonte->asString().trimmed().toUpper());
    // A row missing from the result is marked 'O', and its stored costs are left as they were.
    if (i == m_linhaPorChave.cend()) {
        ds.fieldByName(tb_composicao::comp_in_insumo)->setValue(QStringLiteral("O"));
        return;
    }
    const LinhaPrecificada &l = m_resultado.linhas.at(*i);
    ds.fieldByName(tb_composicao::comp_in_insumo)->setValue(QString(l.insumo));
    const bool servico = tipo == u'S';
    // Service rows store the calculated unit cost and the total. Input rows store the adopted cost
    // as unit cost and the total without charges in the total column, while the last column gets
    // the full total.
    GravarCustos(ds,
        {servico ? l.custo.unitario : l.custoAdotado, l.custo.unitario, l.custo.produtivo,
            l.custo.improdutivo, servico ? l.custo.total : l.custo.totalSemEncargo, l.custo.total});
}

void ComposicaoServico::SincronizarResumo(
    ClientDataSet &ds, const ChaveItem &servico, const Periodo &p) const
{
    if (!ds.active())
        return;
    const data::ControlesDesligados controles(ds);
    QSet<QString> presentes;
    // First pass: rows whose input the result no longer has are deleted. No next() follows
    // deleteRecord, so the loop relies on the delete leaving the cursor on the following row.
    ds.first();
    while (!ds.eof()) {
        const QString chave = ChaveDoResumo(ds);
        if (!m_resumoPorChave.contains(chave)) {
            ds.deleteRecord();
            continue;
        }
        presentes.insert(chave);
        ds.next();
    }
    // Second pass, in result order: rows kept by the first pass are located by input source and
    // code and edited. The others are appended with the service key, the period and the input key.
    for (const LinhaResumo &r : m_resultado.resumo) {
        if (presentes.contains(ChaveLinha(u'I', r.insumo.fonte, r.insumo.codigo))) {
            ds.locate(QString(tb_composicao_resumo::font_sg_fonte_insu) + u';'
                    + tb_insumo::insu_nr_codigo,
                {r.insumo.fonte, qint64(r.insumo.codigo)});
            ds.edit();
        } else {
            ds.append();
            ds.fieldByName(tb_fonte::font_sg_fonte)->setValue(servico.fonte);
            ds.fieldByName(tb_servico::serv_nr_codigo)->setValue(qint64(servico.codigo));
            DefinirPeriodo(ds, p);
            ds.fieldByName(tb_composicao_resumo::font_sg_fonte_insu)->setValue(r.insumo.fonte);
            ds.fieldByName(tb_insumo::insu_nr_codigo)->setValue(qint64(r.insumo.codigo));
        }
        data::GravarArredondado(
            *ds.fieldByName(tb_composicao_resumo::insu_qn_quantidade), r.quantidades.quantidade);
        data::GravarArredondado(
            *ds.fieldByName(tb_composicao_resumo::insu_qn_produtiva), r.quantidades.produtiva);
        data::GravarArredondado(
            *ds.fieldByName(tb_composicao_resumo::insu_qn_improdutiva), r.quantidades.improdutiva);
        ds.fieldByName(tb_composicao::comp_in_insumo)
            ->setValue(r.tipo.isNull() ? QStringLiteral("O") : QString(r.tipo));
        // Costs are written only when the input's price was found; otherwise the row keeps
        // whatever costs it already had.
        if (r.preco.encontrado())
            GravarCustos(ds,
                {r.preco.adotado, r.custo.unitario, r.custo.produtivo, r.custo.improdutivo,
                    r.custo.totalSemEncargo, r.custo.total});
        ds.post();
    }
    // Leaves the cursor on the first analytic row.
    ds.first();
}

void ComposicaoServico::GravarTotais(ClientDataSet &preco) const
{
    const TotaisServico &t = m_resultado.totais;
    const double valores[]
        = {t.equipamento, t.material, t.maodeobra, t.encargoSocial, t.terceiro, t.unitario};
    for (int i = 0; i < 6; ++i)
        data::GravarArredondado(*preco.fieldByName(CamposTotais[i]), valores[i]);
}

bool ComposicaoServico::ItemDireto(QChar tipo, const QString &fonte, int codigo) const
{
    return m_linhaPorChave.contains(ChaveLinha(tipo, fonte, codigo));
}

// False when the result has no analytic rows.
bool ComposicaoServico::ComHorasEquipamento() const
{
    return std::any_of(
        m_resultado.resumo.cbegin(), m_resultado.resumo.cend(), [](const LinhaResumo &r) {
            return r.quantidades.produtiva > 0 || r.quantidades.improdutiva > 0;
        });
}

QString ComposicaoServico::RecusaCodigo(QChar tipo, const ChaveItem &item, const Periodo &p)
{
    // A code of 0 or less is never refused, so a row without a code yet passes.
    if (item.codigo <= 0)
        return {};
    // The item is loaded into the cache of its kind before the rule reads the base.
    if (tipo == u'S')
        m_precos.GarantirServico(item);
    else
        m_precos.GarantirInsumo(item);
    return RecusaCodigoComposicao(m_precos.base(), tipo, item, p);
}

} // namespace vosk::pricebase
