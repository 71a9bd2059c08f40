// The cost sheets of the undertaking's document: the BDI sheet and its percentage, the two
// social-charges sheets and their percentages, the three local-administration sheets and their
// totals (sheet 1's complementary charges with them), and the freight pairs. Each sheet is a
// copy of the installation's model taken when its kind asks for it; a changed sheet gives the
// undertaking its percentage or total, which the budget's prices read.

#include "client/budget/DocumentoEmpreendimento.h"

#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/LinhasBDI.h"
#include "client/budget/LinhasEncargo.h"
#include "client/budget/PlanilhaAdminLocal.h"
#include "client/budget/calc/AdministracaoLocal.h"
#include "client/budget/calc/EncargosComplementares.h"
#include "client/budget/calc/EncargosSociais.h"
#include "client/budget/calc/Frete.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/PercentualBDI.h"
#include "client/budget/calc/PlanilhaBDI.h"
#include "client/budget/campos/CamposAdminLocal.h"
#include "client/budget/campos/CamposBDI.h"
#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/budget/campos/CamposEncargo.h"
#include "client/budget/campos/CamposFrete.h"
#include "client/budget/campos/CamposInsumo.h"
#include "client/budget/campos/CamposResumo.h"
#include "client/budget/campos/CamposServico.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "core/Bandeira.h"

#include <QScopeGuard>

#include <cmath>

namespace vosk::budget {

namespace cadm = campos::adminlocal;
namespace cbdi = campos::bdi;
namespace cemp = campos::empreendimento;
namespace cenc = campos::encargo;
namespace cfrete = campos::frete;
namespace cins = campos::insumo;
namespace cres = campos::resumo;
namespace cserv = campos::servico;

// The price base's inputs a freight pair names that the undertaking does not use, read once per
// preparation of the sheet (empty: no price at the reference period).
struct CacheFrete
{
    QHash<ChaveItem, std::optional<InsumoModelo>> base;
};

namespace {

std::optional<double> opcional(const data::Field *f)
{
    return f->isNull() ? std::nullopt : std::optional<double>(f->asFloat());
}

void excluirTodas(data::ClientDataSet &ds)
{
    while (!ds.isEmpty()) {
        ds.first();
        ds.deleteRecord();
    }
}

// The social-charges sheets: the undertaking's kind and percentage fields, and their captions.
struct FolhaEncargos
{
    const QString &tipo;
    const QString &percentual;
    const char *rotuloTipo;
    const char *rotuloPercentual;
};

const FolhaEncargos &folhaEncargos(int planilha)
{
    static const FolhaEncargos folhas[2] = {
        {cemp::TipoEncargoSocial, cemp::EncargoSocial, "Tipo de Encargo", "Encargos Sociais (%)"},
        {cemp::TipoEncargoSocial2, cemp::EncargoSocial2, "Tipo de Encargo Mensalista",
            "Encargos Sociais Mensalistas (%)"},
    };
    return folhas[planilha - 1];
}

// The undertaking's field holding each local-administration sheet's total.
const QString &totalAdminLocal(int numero)
{
    static const QString *const totais[3]
        = {&cemp::AdminLocal01, &cemp::AdminLocal02, &cemp::AdminLocal03};
    return *totais[numero - 1];
}

// A row with a unit costs quantity x term x unit cost; a group row's total comes from its items.
void totalizarLinhaAdminLocal(data::ClientDataSet &d)
{
    const LinhaAdminLocal l = LerLinhaAdminLocal(d);
    if (!l.unidade.isEmpty())
        data::GravarArredondado(*d.fieldByName(cadm::Total), TotalLinhaAdminLocal(l));
}

// The labour of the undertaking's services (the quantities of their summary rows of kind 'P')
// and the kinds of its inputs. The services' cursor comes back to its row.
DadosHorasMaoDeObra dadosHoras(const ConjuntosEmpreendimento &c, const Orcamento &orcamento)
{
    DadosHorasMaoDeObra dados;
    for (const InsumoOrcamento &i : orcamento.insumos)
        dados.tipoInsumo.insert({i.fonte, i.codigo}, i.tipo);
    data::ClientDataSet &servicos = *c.cdsEmpreendimentoServico;
    if (!servicos.active() || servicos.isEmpty())
        return dados;
    data::ClientDataSet &resumo = *c.cdsEmpreendimentoComposicaoResumo;
    const int atual = servicos.recNo();
    data::ControlesDesligados s(servicos);
    data::ControlesDesligados r(resumo);
    for (int i = 1; i <= servicos.recordCount(); ++i) {
        servicos.setRecNo(i);
        QList<double> &maoDeObra
            = dados.maoDeObraPorServico[ChaveItem {servicos.fieldByName(cserv::Fonte)->asString(),
                int(servicos.fieldByName(cserv::Codigo)->asInteger())}];
        if (!resumo.active())
            continue;
        for (int k = 0; k < resumo.recordCount(); ++k) {
            resumo.withRecord(k, [&] {
                if (resumo.fieldByName(cres::TipoInsumo)->asString().trimmed()
                    == QLatin1String("P"))
                    maoDeObra.append(resumo.fieldByName(cres::Quantidade)->asFloat());
            });
        }
    }
    servicos.setRecNo(atual);
    return dados;
}

bool temLinhaEncargos(const Orcamento &orcamento)
{
    for (const ObraOrcamento &obra : orcamento.obras) {
        for (const LinhaOrcamento &l : obra.linhas) {
            if (!l.grupo && l.tipoValor == ValorEncargosComplementares)
                return true;
        }
    }
    return false;
}

// The pairs of a freight sheet (the undertaking's or the model), in its order.
QList<InsumosFrete> paresFrete(data::ClientDataSet &ds)
{
    QList<InsumosFrete> pares;
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            const auto chave = [&ds](const QString &fonte, const QString &insumo) {
                return ChaveItem {
                    ds.fieldByName(fonte)->asString(), int(ds.fieldByName(insumo)->asInteger())};
            };
            pares.append(
                {chave(cfrete::Fonte1, cfrete::Insumo1), chave(cfrete::Fonte2, cfrete::Insumo2)});
        });
    }
    return pares;
}

void adicionarCamposFrete(data::ClientDataSet &ds)
{
    for (const char *campo : {"Descr1", "Descr2"})
        ds.addField(
            QLatin1String(campo), packet::FieldType::String, 250, data::FieldKind::Calculated);
    for (const char *campo : {"Unid1", "Unid2"})
        ds.addField(
            QLatin1String(campo), packet::FieldType::String, 10, data::FieldKind::Calculated);
    for (const char *campo : {"Custo1", "Custo2", "CustoFrete"})
        ds.addField(
            QLatin1String(campo), packet::FieldType::Numeric, 0, data::FieldKind::Calculated, 2);
}

} // namespace

void DocumentoEmpreendimento::ligarPlanilhas()
{
    ligarBDI();
    ligarEncargos();
    ligarAdminLocal(c.cdsEmpreendimentoAdminLocal01, 1);
    ligarAdminLocal(c.cdsEmpreendimentoAdminLocal02, 2);
    ligarAdminLocal(c.cdsEmpreendimentoAdminLocal03, 3);
    ligarFrete();
    // The kinds on the record prepare their sheets; a percentage of the kind "Calculado" comes
    // from its sheet and is not typed.
    const auto recusarCalculado = [this](const data::Field &percentual, const QString &tipo) {
        if (m_silencio || percentual.dataSet()->fieldByName(tipo)->asString() != QLatin1String("C"))
            return;
        recusar(QStringLiteral("Este percentual é calculado pela sua planilha enquanto o tipo é "
                               "\"Calculado\"."));
    };
    const auto aposAbrir = c.cdsCadastro->AfterOpen;
    c.cdsCadastro->AfterOpen = [this, aposAbrir, recusarCalculado](data::ClientDataSet &d) {
        if (aposAbrir)
            aposAbrir(d);
        const auto preparar = [this](const std::function<void()> &f) {
            if (!m_silencio && c.cdsCadastro->state() != data::DataSetState::Insert)
                f();
        };
        d.fieldByName(cemp::TipoBDI)->displayLabel = QStringLiteral("Tipo de B.D.I.");
        d.fieldByName(cemp::TipoBDI)->OnChange
            = [this, preparar](data::Field &) { preparar([this] { PrepararPlanilhaBDI(); }); };
        d.fieldByName(cemp::BDI)->OnValidate
            = [recusarCalculado](data::Field &f) { recusarCalculado(f, cemp::TipoBDI); };
        for (int k = 1; k <= 2; ++k) {
            const FolhaEncargos &f = folhaEncargos(k);
            d.fieldByName(f.tipo)->displayLabel = QString::fromUtf8(f.rotuloTipo);
            d.fieldByName(f.percentual)->displayLabel = QString::fromUtf8(f.rotuloPercentual);
            d.fieldByName(f.tipo)->OnChange = [this, preparar, k](data::Field &) {
                preparar([this, k] { PrepararEncargosSociais(k); });
            };
            d.fieldByName(f.percentual)->OnValidate
                = [recusarCalculado, &tipo = f.tipo](
                      data::Field &campo) { recusarCalculado(campo, tipo); };
        }
    };
}

// The input of a code typed on a sheet's row: its warning told and the typing refused when it
// has no price at the reference period.
InsumoModelo DocumentoEmpreendimento::insumoComPreco(const QString &fonte, int codigo)
{
    std::optional<InsumoModelo> insumo = LerInsumoModelo(m_broker, fonte, codigo, Periodo());
    if (!insumo)
        recusar(AvisoSemPreco(QStringLiteral("insumo"), fonte, codigo, Periodo()));
    return *insumo;
}

// --- the BDI sheet

void DocumentoEmpreendimento::ligarBDI()
{
    data::ClientDataSet *ds = c.cdsEmpreendimentoBDI;
    // Every change of a row by the user leaves the sale prices behind the sheet until the
    // undertaking is calculated.
    const auto alterado = [this](data::ClientDataSet &) {
        if (!m_silencio)
            m_bdiPendente = true;
    };
    ds->BeforeInsert = alterado;
    ds->BeforeEdit = alterado;
    ds->BeforeDelete = alterado;
    ds->OnNewRecord = [this](data::ClientDataSet &d) {
        d.fieldByName(cbdi::Empreendimento)
            ->setValue(c.cdsCadastro->fieldByName(cemp::Codigo)->value());
    };
    ds->AfterPost = [this](data::ClientDataSet &) { marcar(Mudanca::BDI); };
    ds->AfterDelete = [this](data::ClientDataSet &) { marcar(Mudanca::BDI); };
    ds->AfterOpen = [this](data::ClientDataSet &d) {
        d.fieldByName(cbdi::Numero)->OnGetText
            = [](const data::Field &f, bool) { return FormatarNumeroItem(f.asString()); };
        d.fieldByName(cbdi::Insumo)->OnValidate = [this](data::Field &f) { insumoBDIDigitado(f); };
        for (const QString &campo : {cbdi::Quantidade, cbdi::Prazo, cbdi::Percentual})
            d.fieldByName(campo)->OnChange = [this](data::Field &f) { totalLinhaBDI(f); };
    };
}

// Group sums, the undertaking's BDI percentage (the sheet's for the kind "Calculado", the typed
// one otherwise) and the percentage the sale prices use.
void DocumentoEmpreendimento::calcularPlanilhaBDI()
{
    if (m_silencio || !Aberto())
        return;
    const double antes = m_percentualBDI;
    {
        Bandeira silencio(m_silencio);
        data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
        data::ClientDataSet &e = *c.cdsCadastro;
        ds.checkBrowseMode();
        data::Field *bdi = e.fieldByName(cemp::BDI);
        const QChar tipo = LetraDoCampo(e.fieldByName(cemp::TipoBDI));
        const ResultadoBDI r = budget::CalcularPlanilhaBDI(LerLinhasBDI(ds), tipo, bdi->asFloat());
        QList<std::optional<double>> grupos;
        for (const LinhaBDIEmpreendimento &l : r.linhas)
            grupos.append(l.unidade.isEmpty() ? l.percentual : std::nullopt);
        GravarColunaModelo(ds, cbdi::Percentual, grupos);
        if (tipo == u'C' && (bdi->isNull() || std::abs(bdi->asFloat() - r.percentual) >= 0.00005)) {
            if (e.state() == data::DataSetState::Browse)
                e.edit();
            data::GravarArredondado(*bdi, r.percentual);
        }
        m_percentualBDI = bdi->asFloat();
        m_orcamento.bdi = m_percentualBDI;
    }
    if (std::abs(m_percentualBDI - antes) >= 0.00005)
        m_bdiPendente = true;
    emit bdiCalculado();
}

// Kind "Arbitrado": the sheet emptied. Otherwise an empty sheet receives every row of the
// model; a sheet with rows is kept. Then the sheet is calculated.
void DocumentoEmpreendimento::PrepararPlanilhaBDI()
{
    if (!Aberto())
        return;
    data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
    {
        const auto espera = esperar();
        Bandeira silencio(m_silencio);
        data::ControlesDesligados controles(ds);
        if (c.cdsCadastro->fieldByName(cemp::TipoBDI)->asString() == QLatin1String("A")) {
            excluirTodas(ds);
        } else if (ds.isEmpty()) {
            m_modeloBDI->close();
            m_modeloBDI->open();
            const packet::Value codigo = c.cdsCadastro->fieldByName(cemp::Codigo)->value();
            for (int r = 0; r < m_modeloBDI->recordCount(); ++r) {
                m_modeloBDI->setRecNo(r + 1);
                ds.append();
                ds.fieldByName(cbdi::Empreendimento)->setValue(codigo);
                for (const QString &campo : {cbdi::Codigo, cbdi::Numero, cbdi::Descricao,
                         cbdi::Tipo, cbdi::Unidade, cbdi::GrupoIncidencia, cbdi::Percentual})
                    ds.fieldByName(campo)->setValue(m_modeloBDI->fieldByName(campo)->value());
                ds.post();
            }
            ds.first();
        }
    }
    calcularPlanilhaBDI();
}

// A sheet of kind "Calculado" where no row has an incidence group of 1 or more.
bool DocumentoEmpreendimento::PlanilhaBDIInadequada() const
{
    return c.cdsCadastro->fieldByName(cemp::TipoBDI)->asString() == QLatin1String("C")
        && !PlanilhaBDIAdequada(PlanilhaBDI(LerLinhasBDI(*c.cdsEmpreendimentoBDI)));
}

// The row's money total again after one of its fields changed: kind 'F' from the undertaking's
// total value, kind 'C' with an input from the input's price at the reference period (the
// undertaking's cost when it holds the input) x quantity x term; cleared with the field.
void DocumentoEmpreendimento::totalLinhaBDI(const data::Field &editado)
{
    if (m_silencio)
        return;
    data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
    const QChar tipo = LetraDoCampo(ds.fieldByName(cbdi::Tipo));
    if (tipo != u'C' && tipo != u'F')
        return;
    if (editado.isNull()) {
        ds.fieldByName(cbdi::Total)->clear();
        return;
    }
    ValoresLinhaBDI v;
    v.tipo = tipo;
    v.quantidade = opcional(ds.fieldByName(cbdi::Quantidade));
    v.prazo = opcional(ds.fieldByName(cbdi::Prazo));
    v.percentual = opcional(ds.fieldByName(cbdi::Percentual));
    v.total = opcional(ds.fieldByName(cbdi::Total));
    const QString fonte = ds.fieldByName(cbdi::Fonte)->asString().trimmed();
    const int insumo = int(ds.fieldByName(cbdi::Insumo)->asInteger());
    if (tipo == u'C' && insumo > 0) {
        data::ClientDataSet &proprios = *c.cdsEmpreendimentoInsumo;
        if (proprios.active()
            && proprios.locate(cins::Fonte + u';' + cins::Codigo, {fonte, qint64(insumo)})) {
            v.precoInsumo = PrecoInsumoBDI(proprios.fieldByName(cins::CustoUnitario)->asFloat(),
                proprios.fieldByName(cins::Tipo)->asString() == QLatin1String("P"));
        } else {
            const std::optional<InsumoModelo> base
                = LerInsumoModelo(m_broker, fonte, insumo, Periodo());
            if (base)
                v.precoInsumo = PrecoInsumoBDI(base->preco, base->tipoGrupo == QChar(u'P'));
        }
    }
    const std::optional<double> total
        = TotalLinhaBDI(v, c.cdsCadastro->fieldByName(cemp::Faturamento)->asFloat());
    if (total)
        data::GravarArredondado(*ds.fieldByName(cbdi::Total), *total);
    else
        ds.fieldByName(cbdi::Total)->clear();
}

// An input chosen for a row: its description and unit ("mês" for labour); the group number the
// user typed stays; the row's total from the input's price.
void DocumentoEmpreendimento::insumoBDIDigitado(data::Field &campo)
{
    if (m_silencio || campo.asInteger() <= 0)
        return;
    data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
    const InsumoModelo insumo
        = insumoComPreco(ds.fieldByName(cbdi::Fonte)->asString(), int(campo.asInteger()));
    ds.fieldByName(cbdi::Descricao)->setAsString(insumo.descricao);
    ds.fieldByName(cbdi::Unidade)
        ->setAsString(UnidadeDoInsumo(insumo.unidade, insumo.tipoGrupo == QChar(u'P')));
    totalLinhaBDI(campo);
}

// --- the social-charges sheets (1 hourly, 2 monthly)

void DocumentoEmpreendimento::ligarEncargos()
{
    for (int k = 1; k <= 2; ++k) {
        data::ClientDataSet *ds
            = k == 1 ? c.cdsEmpreendimentoEncargoSocial : c.cdsEmpreendimentoEncargoSocial2;
        ds->OnNewRecord = [this](data::ClientDataSet &d) {
            d.fieldByName(cenc::Empreendimento)
                ->setValue(c.cdsCadastro->fieldByName(cemp::Codigo)->value());
        };
        ds->BeforeInsert = [this, k](data::ClientDataSet &) { m_antesEncargo[k - 1] = {}; };
        // The sign column is not shown: a group row the user types counts in the percentage.
        ds->BeforePost = [this](data::ClientDataSet &d) {
            if (!m_silencio)
                AssinarLinhaDigitada(d);
        };
        ds->BeforeEdit = [this, k](data::ClientDataSet &d) {
            if (!m_silencio)
                m_antesEncargo[k - 1] = LinhaFormulaAtual(d);
        };
        ds->AfterPost = [this, k](data::ClientDataSet &) {
            marcar(k == 1 ? Mudanca::LinhaEncargos1 : Mudanca::LinhaEncargos2);
        };
        // A deleted row leaves the groups: the sheet is totalled again, so the percentage never
        // counts a row that is gone.
        ds->AfterDelete = [this, k](data::ClientDataSet &) {
            marcar(k == 1 ? Mudanca::Encargos1 : Mudanca::Encargos2);
        };
    }
    c.cdsEmpreendimentoEncargoSocial->AfterOpen = [this](data::ClientDataSet &d) {
        d.fieldByName(cenc::Insumo)->OnValidate
            = [this](data::Field &f) { insumoEncargoDigitado(f); };
    };
}

// Kind 'A': the sheet emptied. Any other kind: an empty sheet receives the model of the
// reference period (items, descriptions and signs; units, formulas and values of the item rows;
// never the model's input link) and is totalled; a sheet with rows is kept.
void DocumentoEmpreendimento::PrepararEncargosSociais(int planilha)
{
    if (!Aberto())
        return;
    data::ClientDataSet &ds
        = planilha == 1 ? *c.cdsEmpreendimentoEncargoSocial : *c.cdsEmpreendimentoEncargoSocial2;
    data::ClientDataSet &modelo = *m_modeloEncargos[planilha - 1];
    const auto mostrar = qScopeGuard([this] { emit encargosMudaram(); });
    const QString tipo = c.cdsCadastro->fieldByName(folhaEncargos(planilha).tipo)->asString();
    switch (PreparoDaPlanilhaEncargos(tipo, ds.isEmpty())) {
    case PreparoEncargos::Esvaziar: {
        Bandeira silencio(m_silencio);
        data::ControlesDesligados controles(ds);
        excluirTodas(ds);
        return;
    }
    case PreparoEncargos::Manter:
        return;
    case PreparoEncargos::CopiarModelo:
        break;
    }
    // The wait shows only for the model's reading and copying (a sheet kept or emptied is at
    // once, and a calculation prepares both sheets twice but reads each model once).
    bool &lido = m_modeloEncargosLido[planilha - 1];
    const bool ler = !(m_modelosUmaVez && lido && modelo.active());
    std::shared_ptr<void> espera;
    if (ler || !modelo.isEmpty())
        espera = esperar();
    if (ler) {
        modelo.close();
        for (const QString &p : {cemp::Ano, cemp::Mes, cemp::Ordem})
            modelo.setParam(p, c.cdsCadastro->fieldByName(p)->value());
        modelo.open();
        lido = m_modelosUmaVez;
    }
    if (modelo.isEmpty()) {
        // Left empty, a sheet of kind "Calculado" would total 0 %: the user is told, but for the
        // run's second preparation (told before the run already).
        const PeriodoModelo periodo = Periodo();
        const QString aviso = AvisoSemModeloEncargos(planilha, tipo, periodo.ano, periodo.mes);
        if (!m_silencio && !aviso.isEmpty())
            avisar(aviso);
        return;
    }
    {
        Bandeira silencio(m_silencio);
        data::ControlesDesligados controles(ds);
        const packet::Value codigo = c.cdsCadastro->fieldByName(cemp::Codigo)->value();
        for (const LinhaEncargo &l : CopiarModeloEncargos(LerLinhasEncargo(modelo))) {
            ds.append();
            ds.fieldByName(cenc::Empreendimento)->setValue(codigo);
            ds.fieldByName(cenc::Item)->setAsString(l.item);
            ds.fieldByName(cenc::Descricao)->setAsString(l.descricao);
            ds.fieldByName(cenc::Sinal)->setAsString(l.sinal);
            if (!l.unidade.isEmpty()) {
                ds.fieldByName(cenc::Unidade)->setAsString(l.unidade);
                ds.fieldByName(cenc::Formula)->setAsString(l.formula);
                if (l.valor)
                    data::GravarArredondado(*ds.fieldByName(cenc::Valor), *l.valor);
            }
            ds.post();
        }
        ds.first();
    }
    totalizarEncargos(planilha);
}

// The hourly sheet of a reference period from May 2007 to March 2009 has no model: a sheet of
// the kind "Calculado" left empty there is told to the user.
bool DocumentoEmpreendimento::PeriodoSemModeloEncargos() const
{
    const PeriodoModelo periodo = Periodo();
    return c.cdsCadastro->fieldByName(cemp::TipoEncargoSocial)->asString() == QLatin1String("C")
        && c.cdsEmpreendimentoEncargoSocial->isEmpty()
        && PeriodoSemEncargosSociais(periodo.ano, periodo.mes);
}

// The groups signed '+' take the sums of their items (any other group shows no value and counts
// nothing); their total is the undertaking's percentage of the sheet.
void DocumentoEmpreendimento::totalizarEncargos(int planilha)
{
    data::ClientDataSet &ds
        = planilha == 1 ? *c.cdsEmpreendimentoEncargoSocial : *c.cdsEmpreendimentoEncargoSocial2;
    double total = 0;
    {
        Bandeira silencio(m_silencio);
        total = TotalizarLinhasEncargo(ds, RegraSinal::SomenteMais);
    }
    gravarPercentualEncargos(planilha, total);
}

void DocumentoEmpreendimento::gravarPercentualEncargos(int planilha, double total)
{
    data::ClientDataSet &e = *c.cdsCadastro;
    data::Field *campo = e.fieldByName(folhaEncargos(planilha).percentual);
    if (campo->isNull() || std::abs(campo->asFloat() - total) >= 0.00005) {
        Bandeira silencio(m_silencio);
        if (e.state() == data::DataSetState::Browse)
            e.edit();
        data::GravarArredondado(*campo, total);
    }
    if (planilha == 1)
        m_orcamento.encargoSocial = total; // the labour inputs' line values follow it
    emit encargosMudaram();
}

// A row posted by the user: its item renamed in the formulas, its formula computed, the rows
// that read it computed again, the sheet totalled; then the messages of the formulas that did
// not compile and the cycle's warning.
void DocumentoEmpreendimento::encargoGravado(int planilha)
{
    data::ClientDataSet &ds
        = planilha == 1 ? *c.cdsEmpreendimentoEncargoSocial : *c.cdsEmpreendimentoEncargoSocial2;
    RecalculoEncargos r;
    {
        Bandeira silencio(m_silencio);
        r = RecalcularAposGravar(ds, m_antesEncargo[planilha - 1], RegraSinal::SomenteMais);
    }
    gravarPercentualEncargos(planilha, r.total);
    for (const QString &erro : std::as_const(r.erros))
        avisar(erro, TipoAviso::Erro);
    if (!r.aviso.isEmpty())
        avisar(r.aviso);
}

// An input typed on an hourly row: its description, and its price at the reference period as
// the row's value (labour in "mês" at 220 hours of the price, any other input in its unit); the
// formula is cleared.
void DocumentoEmpreendimento::insumoEncargoDigitado(data::Field &campo)
{
    if (m_silencio || campo.asInteger() <= 0)
        return;
    data::ClientDataSet &ds = *c.cdsEmpreendimentoEncargoSocial;
    const InsumoModelo insumo
        = insumoComPreco(ds.fieldByName(cenc::Fonte)->asString(), int(campo.asInteger()));
    const LinhaEncargo valorada
        = ValorarLinhaPorInsumo({}, insumo.preco, insumo.unidade, insumo.tipoGrupo == QChar(u'P'));
    ds.fieldByName(cenc::Descricao)->setAsString(insumo.descricao);
    ds.fieldByName(cenc::Formula)->clear();
    ds.fieldByName(cenc::Unidade)->setAsString(valorada.unidade);
    data::GravarArredondado(*ds.fieldByName(cenc::Valor), valorada.valor.value_or(0));
}

// --- the local-administration sheets

data::ClientDataSet *DocumentoEmpreendimento::PlanilhaAdminLocal(int numero) const
{
    data::ClientDataSet *const folhas[] = {c.cdsEmpreendimentoAdminLocal01,
        c.cdsEmpreendimentoAdminLocal02, c.cdsEmpreendimentoAdminLocal03};
    return numero >= 1 && numero <= 3 ? folhas[numero - 1] : nullptr;
}

int DocumentoEmpreendimento::NumeroAdminLocal() const
{
    for (int n = 1; n <= 3; ++n) {
        if (m_adminLocalAtual && m_adminLocalAtual == PlanilhaAdminLocal(n))
            return n;
    }
    return 0;
}

// The events of one sheet: the row's total, the row code and kind of a new row, the pricing of a
// typed code, the recalculation after a post or a delete.
void DocumentoEmpreendimento::ligarAdminLocal(data::ClientDataSet *ds, int numero)
{
    ds->AfterOpen = [this](data::ClientDataSet &d) {
        d.fieldByName(cadm::Descricao)->required = false;
        d.fieldByName(cadm::Numero)->OnGetText
            = [](const data::Field &f, bool) { return FormatarNumeroItem(f.asString()); };
        d.fieldByName(cadm::Marca)->OnValidate = [this](data::Field &f) {
            if (!MarcaAdminLocalValida(f.asString()))
                recusar(AvisoMarcaAdminLocal());
        };
        const auto precificar = [this, &d](data::Field &) {
            if (!m_silencio)
                precificarAdminLocal(d);
        };
        d.fieldByName(cadm::Fonte)->OnChange = precificar;
        d.fieldByName(cadm::CodigoInsumo)->OnChange = precificar;
        // The row's total follows what is typed, before the row is posted.
        for (const QString &campo : {cadm::Quantidade, cadm::Unitario, cadm::Prazo})
            d.fieldByName(campo)->OnChange = [this, &d](data::Field &) {
                if (!m_silencio)
                    totalizarLinhaAdminLocal(d);
            };
    };
    ds->BeforePost = [this](data::ClientDataSet &d) {
        if (d.fieldByName(cadm::Empreendimento)->isNull())
            d.fieldByName(cadm::Empreendimento)
                ->setValue(c.cdsCadastro->fieldByName(cemp::Codigo)->value());
        if (!m_silencio)
            totalizarLinhaAdminLocal(d);
    };
    const auto depois = [this, ds, numero](bool excluiu) {
        if (m_silencio || m_adminLocalAtual != ds || m_valoresOmitidos)
            return;
        const bool encargos = RepreciaEncargosComplementares(
            numero, excluiu, ds->fieldByName(cadm::TipoValor)->asString());
        marcar(encargos ? Mudanca::EncargosComplementares | Mudanca::AdminLocal
                        : Mudancas(Mudanca::AdminLocal));
    };
    ds->AfterPost = [depois](data::ClientDataSet &) { depois(false); };
    ds->AfterDelete = [depois](data::ClientDataSet &) { depois(true); };
}

// The row's source and code looked up in the price base at the reference period: its
// description, unit and unit cost (labour with the monthly social charges). A row marked as a
// service is priced from the service, never from an input of the same code. Nothing found, the
// row keeps its values.
void DocumentoEmpreendimento::precificarAdminLocal(data::ClientDataSet &d)
{
    const LinhaAdminLocal l = LerLinhaAdminLocal(d);
    if (l.fonte.isEmpty() || l.codigoInsumoServico <= 0)
        return;
    const std::optional<InsumoModelo> item = l.insumoServico == u'S'
        ? LerServicoModelo(m_broker, l.fonte, l.codigoInsumoServico, Periodo())
        : LerInsumoModelo(m_broker, l.fonte, l.codigoInsumoServico, Periodo());
    if (!item)
        return;
    const LinhaAdminLocal p = PrecificarLinhaAdminLocal(l,
        ItemBaseAdminLocal {item->descricao, item->unidade, item->preco, item->tipoGrupo},
        c.cdsCadastro->fieldByName(cemp::EncargoSocial2)->asFloat());
    d.fieldByName(cadm::Descricao)->setAsString(p.descricao);
    d.fieldByName(cadm::Unidade)->setAsString(p.unidade);
    if (p.valorUnitario)
        data::GravarArredondado(*d.fieldByName(cadm::Unitario), *p.valorUnitario);
}

// The sheet in use (`numero`), prepared: an empty one receives the installation's model (never
// for the consultation role), sheet 1's charges rows priced, the sheet totalled.
void DocumentoEmpreendimento::PrepararAdminLocal(int numero)
{
    data::ClientDataSet *folha = PlanilhaAdminLocal(numero);
    if (!folha)
        return;
    data::ClientDataSet &ds = *folha;
    m_adminLocalAtual = &ds;
    bool copiou = false;
    {
        const auto espera = esperar();
        const QString provedor = QStringLiteral("dspAdminLocal0%1").arg(numero);
        if (m_modeloAdminLocal->providerName() != provedor) {
            m_modeloAdminLocal->close();
            m_modeloAdminLocal->setProviderName(provedor);
        }
        if (!ds.active())
            ds.open();
        copiou = ds.isEmpty() && !SomenteConsulta();
        if (copiou) {
            if (!m_modeloAdminLocal->active())
                m_modeloAdminLocal->open();
            Bandeira silencio(m_silencio);
            CopiarModeloAdminLocal(ds, *m_modeloAdminLocal,
                c.cdsCadastro->fieldByName(cemp::Codigo)->value(),
                [this, &ds] { precificarAdminLocal(ds); });
        }
    }
    // The model's charges rows hold the model's own, shorter figure: the undertaking's replace it.
    if (copiou && numero == 1)
        atualizarEncargosComplementares();
    if (!SomenteConsulta())
        totalizarAdminLocal();
}

void DocumentoEmpreendimento::AbrirPlanilhasAdminLocal()
{
    for (int n = 1; n <= 3; ++n) {
        data::ClientDataSet *ds = PlanilhaAdminLocal(n);
        m_adminLocalAtual = ds;
        if (!ds->active())
            ds->open();
        if (!ds->isEmpty())
            totalizarAdminLocal();
    }
}

// Every group of levels 1 to 3 takes the total of its block; the undertaking's field of the sheet
// takes the sum of the item rows. A changed total asks for the calculation before the save, and
// the budget rows of the sheet's kind are priced again.
void DocumentoEmpreendimento::totalizarAdminLocal()
{
    const int numero = NumeroAdminLocal();
    if (m_silencio || numero == 0 || !m_adminLocalAtual->active())
        return;
    data::ClientDataSet &ds = *m_adminLocalAtual;
    data::ClientDataSet &e = *c.cdsCadastro;
    ds.checkBrowseMode();
    data::Field *totalEmpreendimento = e.fieldByName(totalAdminLocal(numero));
    const double antes = totalEmpreendimento->asFloat();
    {
        Bandeira silencio(m_silencio);
        QList<LinhaAdminLocal> linhas;
        for (int r = 0; r < ds.recordCount(); ++r)
            ds.withRecord(r, [&] { linhas.append(LerLinhaAdminLocal(ds)); });
        const TotaisAdminLocal totais = budget::TotalizarGruposAdminLocal(linhas);
        QList<std::optional<double>> grupos;
        for (const LinhaAdminLocal &l : std::as_const(totais.linhas))
            grupos.append(l.unidade.isEmpty() && NivelItem(l.numero) <= 3
                    ? std::optional<double>(l.total)
                    : std::nullopt);
        GravarColunaModelo(ds, cadm::Total, grupos);
        if (std::abs(antes - totais.total) >= 0.005) {
            if (e.state() == data::DataSetState::Browse)
                e.edit();
            data::GravarArredondado(*totalEmpreendimento, totais.total);
        }
    }
    if (std::abs(totalEmpreendimento->asFloat() - antes) >= 0.005) {
        m_calculoPendente = true;
        calcularTotais(true);
    }
    emit adminLocalMudou();
}

// --- the complementary labour charges

// THH: the man-hours of every budget row of every work, hidden rows included, read from the
// copy of the budget, so the budget's cursor never moves (a row being posted is taken as it
// stands).
double DocumentoEmpreendimento::horasMaoDeObra()
{
    QList<ObraOrcamento> obras = m_orcamento.obras;
    data::ClientDataSet &orc = *c.cdsOrcamento;
    const int i = IndiceObra(m_orcamento, ObraAtual());
    if (i >= 0 && orc.active() && !orc.isEmpty())
        GuardarLinha(obras[i], LerLinhaOrcamento(orc));
    return budget::CalcularHorasMaoDeObra(obras, dadosHoras(c, m_orcamento));
}

double DocumentoEmpreendimento::horasEquipe()
{
    if (!m_adminLocalAtual || !m_adminLocalAtual->active())
        return 0;
    QList<LinhaAdminLocal> linhas;
    data::ClientDataSet &ds = *m_adminLocalAtual;
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] { linhas.append(LerLinhaAdminLocal(ds)); });
    return budget::CalcularHorasEquipe(linhas);
}

// The direct cost's charges: THH stored in the record when no budget row is being posted (and
// `gravarHoras`), and the charges kept for the rows of kind "E" (their price when posted or
// totalled).
void DocumentoEmpreendimento::encargosComplementaresObra(bool gravarHoras)
{
    Bandeira silencio(m_silencio);
    data::ClientDataSet &e = *c.cdsCadastro;
    const double horas = horasMaoDeObra();
    const int periodos = int(e.fieldByName(cemp::PeriodosCronograma)->asInteger());
    m_orcamento.encargosComplementares = budget::CalcularEncargosComplementares(
        horas, periodos, Configuracao().precosComplementares)
                                             .total;
    data::Field *hh = e.fieldByName(cemp::TotalHH);
    const bool postando
        = c.cdsOrcamento->active() && c.cdsOrcamento->state() != data::DataSetState::Browse;
    if (gravarHoras && !postando && (hh->isNull() || hh->asFloat() != horas)) {
        if (e.state() == data::DataSetState::Browse)
            e.edit();
        data::GravarArredondado(*hh, horas);
    }
}

// The current row of sheet 1 as the management team's charges: the team's hours stored in the
// record, quantity 1, term 1 and the charges as unit cost; posted.
void DocumentoEmpreendimento::encargosComplementaresDaLinha()
{
    if (!m_adminLocalAtual || m_adminLocalAtual->isEmpty())
        return;
    Bandeira silencio(m_silencio);
    data::ClientDataSet &e = *c.cdsCadastro;
    const double horas = horasEquipe();
    if (e.state() == data::DataSetState::Browse)
        e.edit();
    data::GravarArredondado(*e.fieldByName(cemp::TotalHH2), horas);
    const int periodos = int(e.fieldByName(cemp::PeriodosCronograma)->asInteger());
    const TermosEncargosComplementares termos = budget::CalcularEncargosComplementares(
        horas, periodos, Configuracao().precosComplementares);
    data::ClientDataSet &ds = *m_adminLocalAtual;
    const LinhaAdminLocal l = LinhaEncargosComplementares(LerLinhaAdminLocal(ds), termos.total);
    if (ds.state() == data::DataSetState::Browse)
        ds.edit();
    data::GravarArredondado(*ds.fieldByName(cadm::Quantidade), *l.quantidade);
    data::GravarArredondado(*ds.fieldByName(cadm::Prazo), *l.prazo);
    data::GravarArredondado(*ds.fieldByName(cadm::Unitario), *l.valorUnitario);
    data::GravarArredondado(*ds.fieldByName(cadm::Total), TotalLinhaAdminLocal(l));
    ds.post();
}

// Every row of kind "E" of the sheet in use priced again; the cursor back on its row.
void DocumentoEmpreendimento::atualizarEncargosComplementares()
{
    if (!m_adminLocalAtual || !m_adminLocalAtual->active() || m_adminLocalAtual->isEmpty())
        return;
    data::ClientDataSet &ds = *m_adminLocalAtual;
    ds.checkBrowseMode();
    QList<int> codigos;
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            if (ds.fieldByName(cadm::TipoValor)->asString().trimmed() == QLatin1String("E"))
                codigos.append(int(ds.fieldByName(cadm::Codigo)->asInteger()));
        });
    }
    if (codigos.isEmpty())
        return;
    const int atual = int(ds.fieldByName(cadm::Codigo)->asInteger());
    data::ControlesDesligados controles(ds);
    for (int codigo : std::as_const(codigos)) {
        if (ds.locate(cadm::Codigo, {qint64(codigo)}))
            encargosComplementaresDaLinha();
    }
    ds.locate(cadm::Codigo, {qint64(atual)});
}

// The budget's copy read again takes the direct cost's charges when a row of kind "E" needs
// them. Reading changes nothing in the record (an undertaking just opened or undone has nothing
// to save): the hours are stored when a row is posted or the undertaking calculated.
void DocumentoEmpreendimento::atualizarEncargosDoEspelho()
{
    if (temLinhaEncargos(m_orcamento))
        encargosComplementaresObra(false);
}

// --- the freight sheet

void DocumentoEmpreendimento::ligarFrete()
{
    m_cacheFrete = std::make_shared<CacheFrete>();
    data::ClientDataSet &frete = *c.cdsEmpreendimentoFrete;
    adicionarCamposFrete(frete);
    frete.OnCalcFields = [this](data::ClientDataSet &ds) { calcularFrete(ds); };
    frete.OnNewRecord = [this](data::ClientDataSet &ds) {
        ds.fieldByName(cfrete::Empreendimento)
            ->setValue(c.cdsCadastro->fieldByName(cemp::Codigo)->value());
    };
    // A changed pair prices the freight rows of the budget again.
    frete.AfterPost = [this](data::ClientDataSet &) { marcar(Mudanca::Frete); };
    frete.AfterDelete = [this](data::ClientDataSet &) { marcar(Mudanca::Frete); };
}

// Each side shows the undertaking's own description, unit and cost of the input, else the price
// base's at the reference period (LadoDoFrete); the freight is the difference of the two costs.
void DocumentoEmpreendimento::calcularFrete(data::ClientDataSet &ds)
{
    QHash<ChaveItem, LadoFrete> proprios;
    for (const InsumoOrcamento &i : std::as_const(m_orcamento.insumos))
        proprios.insert({i.fonte.trimmed(), i.codigo}, {i.descricao, i.unidade, i.custoUnitario});
    const auto daBase = [this](const ChaveItem &chave) -> std::optional<LadoFrete> {
        if (!m_cacheFrete->base.contains(chave))
            m_cacheFrete->base.insert(
                chave, LerInsumoModelo(m_broker, chave.fonte, chave.codigo, Periodo()));
        if (const std::optional<InsumoModelo> &b = m_cacheFrete->base.value(chave))
            return LadoFrete {b->descricao, b->unidade, b->preco};
        return std::nullopt;
    };
    std::optional<double> custos[2];
    const QString *const fontes[] = {&cfrete::Fonte1, &cfrete::Fonte2};
    const QString *const insumos[] = {&cfrete::Insumo1, &cfrete::Insumo2};
    for (int lado = 1; lado <= 2; ++lado) {
        const ChaveItem chave {ds.fieldByName(*fontes[lado - 1])->asString(),
            int(ds.fieldByName(*insumos[lado - 1])->asInteger())};
        if (chave.fonte.trimmed().isEmpty() || chave.codigo <= 0)
            continue;
        const std::optional<LadoFrete> l = LadoDoFrete(chave, proprios, daBase);
        ds.fieldByName(QStringLiteral("Descr%1").arg(lado))
            ->setAsString(l ? l->descricao : QString());
        ds.fieldByName(QStringLiteral("Unid%1").arg(lado))->setAsString(l ? l->unidade : QString());
        if (l) {
            data::GravarArredondado(*ds.fieldByName(QStringLiteral("Custo%1").arg(lado)), l->custo);
            custos[lado - 1] = l->custo;
        }
    }
    data::GravarArredondado(
        *ds.fieldByName(QStringLiteral("CustoFrete")), CustoFrete(custos[0], custos[1]));
}

// The model's pairs the undertaking's sheet lacks, appended; pairs already there and pairs the
// model no longer has stay as they are.
void DocumentoEmpreendimento::PrepararPlanilhaFrete()
{
    data::ClientDataSet &frete = *c.cdsEmpreendimentoFrete;
    m_cacheFrete->base.clear();
    if (SomenteConsulta() || !Aberto())
        return;
    const auto espera = esperar();
    if (!m_modeloFrete->active())
        m_modeloFrete->open();
    if (!frete.active())
        frete.open();
    frete.checkBrowseMode();
    const QList<InsumosFrete> novos = ParesFaltantes(paresFrete(*m_modeloFrete), paresFrete(frete));
    {
        Bandeira silencio(m_silencio);
        for (const InsumosFrete &par : novos) {
            frete.append();
            frete.fieldByName(cfrete::Fonte1)->setAsString(par.insumo1.fonte);
            frete.fieldByName(cfrete::Insumo1)->setValue(qint64(par.insumo1.codigo));
            frete.fieldByName(cfrete::Fonte2)->setAsString(par.insumo2.fonte);
            frete.fieldByName(cfrete::Insumo2)->setValue(qint64(par.insumo2.codigo));
            frete.post();
        }
    }
    if (!frete.isEmpty())
        frete.first();
    if (!novos.isEmpty())
        calcularTotais(true);
}

} // namespace vosk::budget
