// The undertaking's own services and inputs, a part of its document: the figures the composition
// and the summary show (from the undertaking's inputs and services' unit costs), the codes new rows
// take, and a service built again (summary, costs, sale prices) when its composition or standard
// changes.

#include "client/budget/ServicosInsumos.h"

#include "client/budget/DocumentoEmpreendimento.h"

#include "client/budget/calc/BaseReferencia.h"
#include "client/budget/calc/ComposicaoDigitada.h"
#include "client/budget/calc/PrecoOrcamento.h"
#include "client/budget/calc/ServicosEmpreendimento.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/pricebase/calc/RegrasCatalogo.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoInsumo.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoServico.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbServico.h"

#include <QDateTime>

#include <utility>

namespace vosk::budget {

using data::ClientDataSet;

namespace {

// The order of these names matches the values array in escreverCustos; index 0 is the unit cost.
const char *const CamposCusto[] = {"CustoUnitario", "CustoUnitarioSemEncargo", "CustoProdutivo",
    "CustoImprodutivo", "CustoTotal", "CustoTotalSemEncargo"};

// The calculated fields are a kind code, a 250-character description under the name given, a
// 6-character unit and the six cost floats.
void camposCalculados(ClientDataSet &ds, const char *descricao)
{
    using packet::FieldType;
    ds.addField(QStringLiteral("Tipo"), FieldType::Integer, 0, data::FieldKind::Calculated);
    ds.addField(QLatin1String(descricao), FieldType::String, 250, data::FieldKind::Calculated);
    ds.addField(QStringLiteral("UnidadeInsumo"), FieldType::String, 6, data::FieldKind::Calculated);
    for (const char *campo : CamposCusto)
        ds.addField(QLatin1String(campo), FieldType::Float, 0, data::FieldKind::Calculated);
}

// Costs are written by position. With semUnitario set, CustoUnitario is skipped and keeps the
// value it had.
void escreverCustos(ClientDataSet &ds, const CustosCalculados &c, bool semUnitario)
{
    const double valores[] = {
        c.unitario, c.unitarioSemEncargo, c.produtivo, c.improdutivo, c.total, c.totalSemEncargo};
    for (int i = 0; i < 6; ++i) {
        if (i == 0 && semUnitario)
            continue;
        ds.fieldByName(QLatin1String(CamposCusto[i]))->setValue(valores[i]);
    }
}

// This returns the field's first character, or a null QChar when the field is empty, so a test
// such as tipo == u'S' is false for an empty field.
QChar letra(const ClientDataSet &ds, const QString &campo)
{
    const QString s = ds.fieldByName(campo)->asString();
    return s.isEmpty() ? QChar() : s.at(0);
}

// The code is read as an integer and narrowed to int to build the key.
ChaveItem chave(const ClientDataSet &ds, const QString &fonte, const QString &codigo)
{
    return {ds.fieldByName(fonte)->asString(), int(ds.fieldByName(codigo)->asInteger())};
}

} // namespace

// The document is the QObject parent, so this object is destroyed with it. All handlers are
// installed in the constructor.
ServicosInsumos::ServicosInsumos(DocumentoEmpreendimento &documento)
    : QObject(&documento)
    , doc(documento)
    , c(documento.Conjuntos())
{
    ligar();
}

ServicosInsumos::~ServicosInsumos() = default;

void ServicosInsumos::ligar()
{
    // The calculated fields of the composition and the summary, from the undertaking's inputs
    // and services' unit costs.
    camposCalculados(*c.cdsEmpreendimentoComposicao, "DescricaoComp");
    camposCalculados(*c.cdsEmpreendimentoComposicaoResumo, "DescricaoInsumo");
    // The social charge is read from the current undertaking record on each calculation, so a
    // change to it shows at the next recalculation.
    const auto encargo = [this] {
        return c.cdsCadastro->fieldByName(tb_empreendimento::empr_pr_encargo_social)->asFloat();
    };
    // Each composition row is either a service ('S', Tipo 1) or an input (any other letter, Tipo
    // 0). Its costs come from the cached input or the cached service unit cost.
    c.cdsEmpreendimentoComposicao->OnCalcFields = [this, encargo](ClientDataSet &d) {
        const QChar tipo = letra(d, tb_composicao::comp_in_tipo);
        const ChaveItem item
            = chave(d, tb_composicao::comp_sg_fonte, tb_composicao::comp_nr_codigo);
        d.fieldByName(QStringLiteral("Tipo"))->setValue(qint64(tipo == u'S' ? 1 : 0));
        ComposicaoEmpreendimento linha;
        linha.tipo = tipo;
        linha.item = item;
        linha.quantidade = d.fieldByName(tb_composicao::comp_qn_quantidade)->asFloat();
        linha.produtividade = d.fieldByName(tb_composicao::comp_vl_produtividade)->asFloat();
        linha.improdutividade = d.fieldByName(tb_composicao::comp_vl_improdutividade)->asFloat();
        // The standard is read from the current service record, which is the service whose
        // composition is being shown.
        const QChar padrao
            = letra(*c.cdsEmpreendimentoServico, tb_empreendimento_servico::serv_in_padrao);
        const auto i = m_insumosServicos.constFind(item);
        // An input is looked up only for rows that are not 'S'. A service row gets no input and
        // relies on the service cost cache. An input missing from the cache gets no description or
        // unit.
        const InsumoOrcamento *insumo
            = tipo != u'S' && i != m_insumosServicos.constEnd() ? &*i : nullptr;
        if (insumo) {
            d.fieldByName(QStringLiteral("DescricaoComp"))->setValue(insumo->descricao);
            d.fieldByName(QStringLiteral("UnidadeInsumo"))->setValue(insumo->unidade);
        }
        const CustosCalculados custos
            = CustosLinhaComposicao(linha, padrao, insumo, m_custoServicos.value(item), encargo());
        // The unit cost is left unwritten only when the standard is 'D' and the input's kind is
        // 'E'.
        escreverCustos(d, custos, padrao == u'D' && insumo && insumo->tipo == u'E');
    };
    // Summary rows are always inputs. Their kind code comes from TipoImagemInsumo applied to the
    // row's comp_in_insumo letter.
    c.cdsEmpreendimentoComposicaoResumo->OnCalcFields = [this, encargo](ClientDataSet &d) {
        ResumoEmpreendimento linha;
        linha.insumo
            = chave(d, tb_composicao_resumo::font_sg_fonte_insu, tb_insumo::insu_nr_codigo);
        linha.tipo = letra(d, tb_composicao::comp_in_insumo);
        linha.quantidade = d.fieldByName(tb_composicao_resumo::insu_qn_quantidade)->asFloat();
        linha.produtiva = d.fieldByName(tb_composicao_resumo::insu_qn_produtiva)->asFloat();
        linha.improdutiva = d.fieldByName(tb_composicao_resumo::insu_qn_improdutiva)->asFloat();
        d.fieldByName(QStringLiteral("Tipo"))->setValue(qint64(TipoImagemInsumo(linha.tipo)));
        const auto i = m_insumosServicos.constFind(linha.insumo);
        const InsumoOrcamento *insumo = i != m_insumosServicos.constEnd() ? &*i : nullptr;
        if (insumo) {
            d.fieldByName(QStringLiteral("DescricaoInsumo"))->setValue(insumo->descricao);
            d.fieldByName(QStringLiteral("UnidadeInsumo"))->setValue(insumo->unidade);
        }
        escreverCustos(d, CustosLinhaResumo(linha, insumo, encargo()), false);
    };
    // A new composition row: the service's keys, an input of the source the reference period
    // gives.
    c.cdsEmpreendimentoComposicao->OnNewRecord = [this](ClientDataSet &d) {
        // A new composition row copies the undertaking code and the current service's source and
        // code. It starts as an input ("I") whose source is taken from the undertaking's reference
        // year and month.
        const ClientDataSet &e = *c.cdsCadastro;
        const ClientDataSet &s = *c.cdsEmpreendimentoServico;
        d.fieldByName(tb_empreendimento::empr_nr_codigo)
            ->setValue(e.fieldByName(tb_empreendimento::empr_nr_codigo)->asInteger());
        d.fieldByName(tb_fonte::font_sg_fonte)
            ->setValue(s.fieldByName(tb_fonte::font_sg_fonte)->value());
        d.fieldByName(tb_servico::serv_nr_codigo)
            ->setValue(s.fieldByName(tb_servico::serv_nr_codigo)->value());
        d.fieldByName(tb_composicao::comp_in_tipo)->setAsString(QStringLiteral("I"));
        d.fieldByName(tb_composicao::comp_sg_fonte)
            ->setAsString(FontePorPeriodo(int(e.fieldByName(tb_periodo::peri_nr_ano)->asInteger()),
                int(e.fieldByName(tb_periodo::peri_nr_mes)->asInteger())));
    };
    // New rows take the undertaking's code, and the work's rows the work's too.
    const auto codigoEmpreendimento = [this](ClientDataSet &d) {
        d.fieldByName(tb_empreendimento::empr_nr_codigo)
            ->setValue(c.cdsCadastro->fieldByName(tb_empreendimento::empr_nr_codigo)->value());
    };
    // These three datasets take only the undertaking code.
    for (ClientDataSet *ds : {c.cdsEmpreendimentoInsumo, c.cdsEmpreendimentoServico,
             c.cdsEmpreendimentoComposicaoResumo}) {
        ds->OnNewRecord = codigoEmpreendimento;
    }
    for (ClientDataSet *ds : {c.cdsEmpreendimentoObraServico, c.cdsEmpreendimentoObraInsumo}) {
        // The work's datasets also take the work that is current when the row is inserted.
        ds->OnNewRecord = [this, codigoEmpreendimento](ClientDataSet &d) {
            codigoEmpreendimento(d);
            d.fieldByName(tb_empreendimento_obra::obra_nr_codigo)
                ->setValue(qint64(doc.ObraAtual()));
        };
    }
    // A unit cost typed by hand: the values on record no longer come from a calculation. A
    // standard changed: a service becoming 'D' without crew production gets 1, and the summary
    // and costs are built again from the composition.
    c.cdsEmpreendimentoServico->BeforeEdit = [this](ClientDataSet &d) {
        // The standard is saved before an edit so servicoGravado can tell after the post whether
        // it changed.
        m_padraoAntes = d.fieldByName(tb_empreendimento_servico::serv_in_padrao)->asString();
    };
    // The captions and the unit cost handler are set again each time the service dataset opens.
    c.cdsEmpreendimentoServico->AfterOpen = [this](ClientDataSet &d) {
        // The captions of the service's record on the composition page.
        const std::pair<QLatin1String, const char *> rotulos[] = {
            {tb_fonte::font_sg_fonte, "Fonte"}, {tb_servico::serv_nr_codigo, "Código"},
            {tb_servico::serv_tx_descricao, "Descrição"}, {tb_servico::serv_sg_unidade, "Unidade"},
            {tb_empreendimento_servico::serv_in_padrao, "Padrão"},
            {tb_empreendimento_servico::serv_vl_prod_equipe, "Produção da Equipe"},
            {tb_empreendimento_servico::serv_nr_revisao, "Revisão"},
            {tb_empreendimento_servico::serv_dt_incorporacao, "Data de Incorporação"},
            {tb_servico::serv_dt_ult_revisao, "Data da Última Revisão"},
            {tb_empreendimento_servico::serv_nm_responsavel, "Responsável"}};
        for (const auto &[campo, rotulo] : rotulos)
            d.fieldByName(campo)->displayLabel = QString::fromUtf8(rotulo);
        // A unit cost changed by hand turns the undertaking's automatic-calculation flag to "N".
        // Changes made while the document is silenced leave the flag alone.
        d.fieldByName(tb_empreendimento_servico::serv_vl_custo_unitario)->OnChange
            = [this](data::Field &) {
                  if (doc.EmSilencio())
                      return;
                  ClientDataSet &e = *c.cdsCadastro;
                  // The undertaking record is put into edit only when it is browsing. If it is
                  // already being edited or inserted, the flag is just set.
                  if (e.state() == data::DataSetState::Browse)
                      e.edit();
                  e.fieldByName(tb_empreendimento::empr_in_calculo_automatico)
                      ->setAsString(QStringLiteral("N"));
              };
    };
    // A typed kind and item are accepted as the price base's composition rows accept them.
    c.cdsEmpreendimentoComposicao->AfterOpen = [this](ClientDataSet &d) {
        // A non-empty refusal text from the price base rules is passed to doc.recusar. While the
        // document is silenced, the check is skipped.
        d.fieldByName(tb_composicao::comp_in_tipo)->OnValidate = [this](data::Field &f) {
            const QString recusa = pricebase::RecusaTipoComposicao(f.asString());
            if (!doc.EmSilencio() && !recusa.isEmpty())
                doc.recusar(recusa);
        };
        d.fieldByName(tb_composicao::comp_nr_codigo)->OnValidate
            = [this](data::Field &f) { itemComposicaoDigitado(f); };
    };
    // A posted service is checked for a change of standard.
    c.cdsEmpreendimentoServico->AfterPost = [this](ClientDataSet &d) { servicoGravado(d); };
    // Posting or deleting a composition row marks a composition change on the document.
    const auto aposComposicao = [this](ClientDataSet &) { doc.marcar(Mudanca::Composicao); };
    c.cdsEmpreendimentoComposicao->AfterPost = aposComposicao;
    c.cdsEmpreendimentoComposicao->AfterDelete = aposComposicao;
}

// The code of a composition row typed: an item the undertaking holds, or one the price base
// prices at the reference period.
void ServicosInsumos::itemComposicaoDigitado(const data::Field &campo)
{
    if (doc.EmSilencio())
        return;
    const ClientDataSet &d = *c.cdsEmpreendimentoComposicao;
    const QChar tipo = letra(d, tb_composicao::comp_in_tipo);
    const ChaveItem item {
        d.fieldByName(tb_composicao::comp_sg_fonte)->asString(), int(campo.asInteger())};
    // "Own" means the key is found in the caches that RecarregarCustosServicos fills: the service
    // cost cache for 'S', the input cache for anything else. The caches reflect only the last
    // reload.
    const bool proprio
        = tipo == u'S' ? m_custoServicos.contains(item) : m_insumosServicos.contains(item);
    Empreendimento emp;
    // The base is created for a bare Empreendimento that carries only the document's period: year,
    // month and order.
    const PeriodoModelo p = doc.Periodo();
    emp.periodo = {p.ano, p.mes, p.ordem};
    // The base created here is a temporary that lives only until this statement ends.
    const QString recusa
        = RecusaItemComposicao(tipo, item, proprio, *doc.criarBase(emp, false), emp.periodo);
    if (!recusa.isEmpty())
        doc.recusar(recusa);
}

void ServicosInsumos::servicoGravado(ClientDataSet &d)
{
    if (doc.EmSilencio())
        return;
    const QString padrao = d.fieldByName(tb_empreendimento_servico::serv_in_padrao)->asString();
    // An empty standard, or one equal to the saved one, does nothing, so a post that changes other
    // fields marks no composition change.
    if (padrao.isEmpty() || padrao == m_padraoAntes)
        return;
    // The saved standard is updated before the nested edit and post below, so those steps compare
    // against the new value.
    m_padraoAntes = padrao;
    data::Field *producao = d.fieldByName(tb_empreendimento_servico::serv_vl_prod_equipe);
    const double nova = ProducaoDoPadrao(padrao.at(0), producao->asFloat());
    // Production is written only when the rule returns a different value, which saves an extra
    // post.
    if (nova != producao->asFloat()) {
        // The silencing guard lasts until the end of this block. Meanwhile, the AfterPost raised
        // by d.post() below returns at once from servicoGravado.
        const auto silencio = doc.silenciar();
        d.edit();
        // The new production is written through GravarArredondado instead of a plain setValue.
        data::GravarArredondado(*producao, nova);
        d.post();
    }
    // The composition change is marked whenever the standard changed, even if production stayed
    // the same.
    doc.marcar(Mudanca::Composicao);
}

// What the composition's calculated fields read, taken again from the datasets.
void ServicosInsumos::RecarregarCustosServicos()
{
    // Both caches are emptied first, so a closed dataset leaves its cache empty instead of stale.
    m_insumosServicos.clear();
    m_custoServicos.clear();
    ClientDataSet &i = *c.cdsEmpreendimentoInsumo;
    if (i.active()) {
        for (int r = 0; r < i.recordCount(); ++r) {
            i.withRecord(r, [&] {
                InsumoOrcamento x;
                x.fonte = i.fieldByName(tb_fonte::font_sg_fonte)->asString();
                x.codigo = int(i.fieldByName(tb_insumo::insu_nr_codigo)->asInteger());
                x.tipo = letra(i, tb_empreendimento_insumo::insu_in_tipo);
                x.custoUnitario
                    = i.fieldByName(tb_empreendimento_insumo::insu_vl_custo_unitario)->asFloat();
                x.custoProdutivo
                    = i.fieldByName(tb_empreendimento_insumo::insu_vl_custo_produtivo)->asFloat();
                x.custoImprodutivo
                    = i.fieldByName(tb_empreendimento_insumo::insu_vl_custo_improdutivo)->asFloat();
                x.descricao = i.fieldByName(tb_insumo::insu_tx_descricao)->asString();
                x.unidade = i.fieldByName(tb_insumo::insu_sg_unidade)->asString();
                // Inputs are keyed by source and code. A later record with the same key replaces
                // the earlier one.
                m_insumosServicos.insert({x.fonte, x.codigo}, x);
            });
        }
    }
    ClientDataSet &s = *c.cdsEmpreendimentoServico;
    if (s.active()) {
        for (int r = 0; r < s.recordCount(); ++r) {
            s.withRecord(r, [&] {
                m_custoServicos.insert(
                    chave(s, tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo),
                    s.fieldByName(tb_empreendimento_servico::serv_vl_custo_unitario)->asFloat());
            });
        }
    }
    // The two datasets are refiltered only after both caches are complete.
    c.cdsEmpreendimentoComposicao->refilter();
    c.cdsEmpreendimentoComposicaoResumo->refilter();
}

// A composition row posted or deleted: the service's summary rebuilt from its composition (the
// inputs and auxiliary services the undertaking lacks copied from the base), then its costs and
// sale prices; the cursors come back to the same service and composition row.
void ServicosInsumos::MontarComposicaoAnalitica()
{
    ClientDataSet &servicos = *c.cdsEmpreendimentoServico;
    // Nothing happens while the document is silenced, or when the service dataset is closed or
    // empty.
    if (doc.EmSilencio() || !servicos.active() || servicos.isEmpty())
        return;
    // The current service's key is saved before the document is written back, so the service
    // cursor can be relocated afterwards.
    const ChaveItem servico = chave(servicos, tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo);
    // The whole undertaking is read into emp; the operations change emp in memory, and
    // escreverEmpreendimento writes it back.
    Empreendimento emp = doc.lerEmpreendimento();
    const std::unique_ptr<BaseReferencia> base = doc.criarBase(emp, false);
    RegrasServicos regras;
    regras.bdi = doc.PercentualBDI();
    // The user login is read only when doc.Usuario tests true; otherwise the user is left empty.
    regras.usuario = doc.Usuario ? doc.Usuario().login : QString();
    regras.agora = QDateTime::currentDateTime();
    {
        ServicosEmpreendimento operacoes(emp, *base, regras);
        operacoes.MontarComposicaoAnalitica(servico, doc.ObraAtual());
        // Every warning raised by the operations is passed to the document, as an error when its
        // erro flag is set.
        for (const AvisoCalculo &a : operacoes.Avisos())
            doc.avisar(a.texto, a.erro ? TipoAviso::Erro : TipoAviso::Aviso);
    }
    // The composition row number is saved before the write-back. It is restored only if it still
    // falls within 1 to recordCount: with row 5 saved and 4 rows left, the cursor stays where the
    // write left it.
    const qint64 linha = c.cdsEmpreendimentoComposicao->recNo();
    doc.escreverEmpreendimento(emp);
    // The lookup uses both fields, joined with ';', matched to the saved source and code.
    servicos.locate(tb_fonte::font_sg_fonte + u';' + tb_servico::serv_nr_codigo,
        {servico.fonte, qint64(servico.codigo)});
    if (linha > 0 && linha <= c.cdsEmpreendimentoComposicao->recordCount())
        c.cdsEmpreendimentoComposicao->setRecNo(int(linha));
    // The caches are reloaded from the written-back datasets before alterado is emitted.
    RecarregarCustosServicos();
    emit alterado();
}

} // namespace vosk::budget
