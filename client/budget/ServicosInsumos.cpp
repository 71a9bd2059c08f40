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
#include "client/budget/campos/CamposComposicao.h"
#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/budget/campos/CamposInsumo.h"
#include "client/budget/campos/CamposResumo.h"
#include "client/budget/campos/CamposServico.h"
#include "client/budget/campos/CamposServicoObra.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/pricebase/calc/RegrasCatalogo.h"
#include "core/Bandeira.h"

#include <QDateTime>

#include <utility>

namespace vosk::budget {

namespace ccomp = campos::composicao;
namespace cemp = campos::empreendimento;
namespace cins = campos::insumo;
namespace cres = campos::resumo;
namespace cserv = campos::servico;
namespace csobra = campos::servicoobra;

using data::ClientDataSet;

namespace {

const char *const CamposCusto[] = {"CustoUnitario", "CustoUnitarioSemEncargo", "CustoProdutivo",
    "CustoImprodutivo", "CustoTotal", "CustoTotalSemEncargo"};

void camposCalculados(ClientDataSet &ds, const char *descricao)
{
    using packet::FieldType;
    ds.addField(QStringLiteral("Tipo"), FieldType::Integer, 0, data::FieldKind::Calculated);
    ds.addField(QLatin1String(descricao), FieldType::String, 250, data::FieldKind::Calculated);
    ds.addField(QStringLiteral("UnidadeInsumo"), FieldType::String, 6, data::FieldKind::Calculated);
    for (const char *campo : CamposCusto)
        ds.addField(QLatin1String(campo), FieldType::Float, 0, data::FieldKind::Calculated);
}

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

QChar letra(const ClientDataSet &ds, const QString &campo)
{
    const QString s = ds.fieldByName(campo)->asString();
    return s.isEmpty() ? QChar() : s.at(0);
}

ChaveItem chave(const ClientDataSet &ds, const QString &fonte, const QString &codigo)
{
    return {ds.fieldByName(fonte)->asString(), int(ds.fieldByName(codigo)->asInteger())};
}

} // namespace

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
    const auto encargo
        = [this] { return c.cdsCadastro->fieldByName(cemp::EncargoSocial)->asFloat(); };
    c.cdsEmpreendimentoComposicao->OnCalcFields = [this, encargo](ClientDataSet &d) {
        const QChar tipo = letra(d, ccomp::Tipo);
        const ChaveItem item = chave(d, ccomp::FonteItem, ccomp::CodigoItem);
        d.fieldByName(QStringLiteral("Tipo"))->setValue(qint64(tipo == u'S' ? 1 : 0));
        ComposicaoEmpreendimento linha;
        linha.tipo = tipo;
        linha.item = item;
        linha.quantidade = d.fieldByName(ccomp::Quantidade)->asFloat();
        linha.produtividade = d.fieldByName(ccomp::Produtividade)->asFloat();
        linha.improdutividade = d.fieldByName(ccomp::Improdutividade)->asFloat();
        const QChar padrao = letra(*c.cdsEmpreendimentoServico, cserv::Padrao);
        const auto i = m_insumosServicos.constFind(item);
        const InsumoOrcamento *insumo
            = tipo != u'S' && i != m_insumosServicos.constEnd() ? &*i : nullptr;
        if (insumo) {
            d.fieldByName(QStringLiteral("DescricaoComp"))->setValue(insumo->descricao);
            d.fieldByName(QStringLiteral("UnidadeInsumo"))->setValue(insumo->unidade);
        }
        const CustosCalculados custos
            = CustosLinhaComposicao(linha, padrao, insumo, m_custoServicos.value(item), encargo());
        escreverCustos(d, custos, padrao == u'D' && insumo && insumo->tipo == u'E');
    };
    c.cdsEmpreendimentoComposicaoResumo->OnCalcFields = [this, encargo](ClientDataSet &d) {
        ResumoEmpreendimento linha;
        linha.insumo = chave(d, cres::FonteInsumo, cres::Insumo);
        linha.tipo = letra(d, cres::TipoInsumo);
        linha.quantidade = d.fieldByName(cres::Quantidade)->asFloat();
        linha.produtiva = d.fieldByName(cres::QuantidadeProdutiva)->asFloat();
        linha.improdutiva = d.fieldByName(cres::QuantidadeImprodutiva)->asFloat();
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
        const ClientDataSet &e = *c.cdsCadastro;
        const ClientDataSet &s = *c.cdsEmpreendimentoServico;
        d.fieldByName(ccomp::Empreendimento)->setValue(e.fieldByName(cemp::Codigo)->asInteger());
        d.fieldByName(ccomp::Fonte)->setValue(s.fieldByName(cserv::Fonte)->value());
        d.fieldByName(ccomp::Servico)->setValue(s.fieldByName(cserv::Codigo)->value());
        d.fieldByName(ccomp::Tipo)->setAsString(QStringLiteral("I"));
        d.fieldByName(ccomp::FonteItem)
            ->setAsString(FontePorPeriodo(int(e.fieldByName(cemp::Ano)->asInteger()),
                int(e.fieldByName(cemp::Mes)->asInteger())));
    };
    // New rows take the undertaking's code, and the work's rows the work's too.
    const auto codigoEmpreendimento = [this](ClientDataSet &d) {
        d.fieldByName(cemp::Codigo)->setValue(c.cdsCadastro->fieldByName(cemp::Codigo)->value());
    };
    for (ClientDataSet *ds : {c.cdsEmpreendimentoInsumo, c.cdsEmpreendimentoServico,
             c.cdsEmpreendimentoComposicaoResumo}) {
        ds->OnNewRecord = codigoEmpreendimento;
    }
    for (ClientDataSet *ds : {c.cdsEmpreendimentoObraServico, c.cdsEmpreendimentoObraInsumo}) {
        ds->OnNewRecord = [this, codigoEmpreendimento](ClientDataSet &d) {
            codigoEmpreendimento(d);
            d.fieldByName(csobra::Obra)->setValue(qint64(doc.ObraAtual()));
        };
    }
    // A unit cost typed by hand: the values on record no longer come from a calculation. A
    // standard changed: a service becoming 'D' without crew production gets 1, and the summary
    // and costs are built again from the composition.
    c.cdsEmpreendimentoServico->BeforeEdit
        = [this](ClientDataSet &d) { m_padraoAntes = d.fieldByName(cserv::Padrao)->asString(); };
    c.cdsEmpreendimentoServico->AfterOpen = [this](ClientDataSet &d) {
        // The captions of the service's record on the composition page.
        const std::pair<const QString &, const char *> rotulos[] = {{cserv::Fonte, "Fonte"},
            {cserv::Codigo, "Código"}, {cserv::Descricao, "Descrição"}, {cserv::Unidade, "Unidade"},
            {cserv::Padrao, "Padrão"}, {cserv::ProducaoEquipe, "Produção da Equipe"},
            {cserv::Revisao, "Revisão"}, {cserv::Incorporacao, "Data de Incorporação"},
            {cserv::UltimaRevisao, "Data da Última Revisão"}, {cserv::Responsavel, "Responsável"}};
        for (const auto &[campo, rotulo] : rotulos)
            d.fieldByName(campo)->displayLabel = QString::fromUtf8(rotulo);
        d.fieldByName(cserv::CustoUnitario)->OnChange = [this](data::Field &) {
            if (doc.m_silencio)
                return;
            ClientDataSet &e = *c.cdsCadastro;
            if (e.state() == data::DataSetState::Browse)
                e.edit();
            e.fieldByName(cemp::CalculoAutomatico)->setAsString(QStringLiteral("N"));
        };
    };
    // A typed kind and item are accepted as the price base's composition rows accept them.
    c.cdsEmpreendimentoComposicao->AfterOpen = [this](ClientDataSet &d) {
        d.fieldByName(ccomp::Tipo)->OnValidate = [this](data::Field &f) {
            const QString recusa = pricebase::RecusaTipoComposicao(f.asString());
            if (!doc.m_silencio && !recusa.isEmpty())
                doc.recusar(recusa);
        };
        d.fieldByName(ccomp::CodigoItem)->OnValidate
            = [this](data::Field &f) { itemComposicaoDigitado(f); };
    };
    c.cdsEmpreendimentoServico->AfterPost = [this](ClientDataSet &d) { servicoGravado(d); };
    const auto aposComposicao = [this](ClientDataSet &) { doc.marcar(Mudanca::Composicao); };
    c.cdsEmpreendimentoComposicao->AfterPost = aposComposicao;
    c.cdsEmpreendimentoComposicao->AfterDelete = aposComposicao;
}

// The code of a composition row typed: an item the undertaking holds, or one the price base
// prices at the reference period.
void ServicosInsumos::itemComposicaoDigitado(const data::Field &campo)
{
    if (doc.m_silencio)
        return;
    const ClientDataSet &d = *c.cdsEmpreendimentoComposicao;
    const QChar tipo = letra(d, ccomp::Tipo);
    const ChaveItem item {d.fieldByName(ccomp::FonteItem)->asString(), int(campo.asInteger())};
    const bool proprio
        = tipo == u'S' ? m_custoServicos.contains(item) : m_insumosServicos.contains(item);
    Empreendimento emp;
    const PeriodoModelo p = doc.Periodo();
    emp.periodo = {p.ano, p.mes, p.ordem};
    const QString recusa
        = RecusaItemComposicao(tipo, item, proprio, *doc.criarBase(emp, false), emp.periodo);
    if (!recusa.isEmpty())
        doc.recusar(recusa);
}

void ServicosInsumos::servicoGravado(ClientDataSet &d)
{
    if (doc.m_silencio)
        return;
    const QString padrao = d.fieldByName(cserv::Padrao)->asString();
    if (padrao.isEmpty() || padrao == m_padraoAntes)
        return;
    m_padraoAntes = padrao;
    data::Field *producao = d.fieldByName(cserv::ProducaoEquipe);
    const double nova = ProducaoDoPadrao(padrao.at(0), producao->asFloat());
    if (nova != producao->asFloat()) {
        Bandeira silencio(doc.m_silencio);
        d.edit();
        data::GravarArredondado(*producao, nova);
        d.post();
    }
    doc.marcar(Mudanca::Composicao);
}

// What the composition's calculated fields read, taken again from the datasets.
void ServicosInsumos::RecarregarCustosServicos()
{
    m_insumosServicos.clear();
    m_custoServicos.clear();
    ClientDataSet &i = *c.cdsEmpreendimentoInsumo;
    if (i.active()) {
        for (int r = 0; r < i.recordCount(); ++r) {
            i.withRecord(r, [&] {
                InsumoOrcamento x;
                x.fonte = i.fieldByName(cins::Fonte)->asString();
                x.codigo = int(i.fieldByName(cins::Codigo)->asInteger());
                x.tipo = letra(i, cins::Tipo);
                x.custoUnitario = i.fieldByName(cins::CustoUnitario)->asFloat();
                x.custoProdutivo = i.fieldByName(cins::CustoProdutivo)->asFloat();
                x.custoImprodutivo = i.fieldByName(cins::CustoImprodutivo)->asFloat();
                x.descricao = i.fieldByName(cins::Descricao)->asString();
                x.unidade = i.fieldByName(cins::Unidade)->asString();
                m_insumosServicos.insert({x.fonte, x.codigo}, x);
            });
        }
    }
    ClientDataSet &s = *c.cdsEmpreendimentoServico;
    if (s.active()) {
        for (int r = 0; r < s.recordCount(); ++r) {
            s.withRecord(r, [&] {
                m_custoServicos.insert(chave(s, cserv::Fonte, cserv::Codigo),
                    s.fieldByName(cserv::CustoUnitario)->asFloat());
            });
        }
    }
    c.cdsEmpreendimentoComposicao->refilter();
    c.cdsEmpreendimentoComposicaoResumo->refilter();
}

// A composition row posted or deleted: the service's summary rebuilt from its composition (the
// inputs and auxiliary services the undertaking lacks copied from the base), then its costs and
// sale prices; the cursors come back to the same service and composition row.
void ServicosInsumos::MontarComposicaoAnalitica()
{
    ClientDataSet &servicos = *c.cdsEmpreendimentoServico;
    if (doc.m_silencio || !servicos.active() || servicos.isEmpty())
        return;
    const ChaveItem servico = chave(servicos, cserv::Fonte, cserv::Codigo);
    Empreendimento emp = doc.lerEmpreendimento();
    const std::unique_ptr<BaseReferencia> base = doc.criarBase(emp, false);
    RegrasServicos regras;
    regras.bdi = doc.PercentualBDI();
    regras.usuario = doc.Usuario ? doc.Usuario().login : QString();
    regras.agora = QDateTime::currentDateTime();
    {
        ServicosEmpreendimento operacoes(emp, *base, regras);
        operacoes.MontarComposicaoAnalitica(servico, doc.ObraAtual());
        for (const AvisoCalculo &a : operacoes.Avisos())
            doc.avisar(a.texto, a.erro ? TipoAviso::Erro : TipoAviso::Aviso);
    }
    const qint64 linha = c.cdsEmpreendimentoComposicao->recNo();
    doc.escreverEmpreendimento(emp);
    servicos.locate(cserv::Fonte + u';' + cserv::Codigo, {servico.fonte, qint64(servico.codigo)});
    if (linha > 0 && linha <= c.cdsEmpreendimentoComposicao->recordCount())
        c.cdsEmpreendimentoComposicao->setRecNo(int(linha));
    RecarregarCustosServicos();
    emit alterado();
}

} // namespace vosk::budget
