// The undertaking's BDI sheet, page 9: a copy of the price base's model taken when the BDI kind
// is "Calculado" (emptied when it is "Arbitrado"). Every posted or deleted row sums the groups
// again and, for the kind "Calculado", gives the undertaking its BDI percentage, which every sale
// price of the window multiplies by. A changed sheet asks for the undertaking's calculation when
// the budget sheet is entered.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/budget/LinhasBDI.h"
#include "client/budget/ModelosCusto.h"
#include "client/budget/calc/CalculoEmpreendimento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/calc/PercentualBDI.h"
#include "client/budget/calc/PlanilhaBDI.h"
#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"
#include "client/widgets/ItemFixo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;
using namespace camposbdi;

namespace {

std::optional<double> opcional(const data::Field *f)
{
    return f->isNull() ? std::nullopt : std::optional<double>(f->asFloat());
}

// "##,##0.####%".
QString textoBDI(double valor)
{
    QString t = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 4);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u','))
        t.chop(1);
    return t + QLatin1Char('%');
}

} // namespace

void TEmpreendimentoForm::montarPaginaBDI()
{
    cdsBDI = CriarConjunto(QStringLiteral("cdsBDI"), QStringLiteral("dspBdi"), 99);
    data::ClientDataSet *ds = c.cdsEmpreendimentoBDI;
    QWidget *pagina = paginas.at(9);
    auto *layout = new QVBoxLayout(pagina);
    auto *barra = new QHBoxLayout;
    btnVoltarBDI = BotaoDaPagina(pagina, "btnVoltarBDI", "←", "Retorna um nível");
    btnAvancarBDI = BotaoDaPagina(pagina, "btnAvancarBDI", "→", "Avança um nível");
    btnSubirBDI = BotaoDaPagina(pagina, "btnSubirBDI", "↑", "Sobe SubItens");
    btnBaixarBDI = BotaoDaPagina(pagina, "btnBaixarBDI", "↓", "Desce SubItens");
    for (QToolButton *b : {btnVoltarBDI, btnAvancarBDI, btnSubirBDI, btnBaixarBDI})
        barra->addWidget(b);
    LblTituloBDI = new QLabel(pagina);
    LblTituloBDI->setObjectName(QStringLiteral("LblTituloBDI"));
    barra->addWidget(LblTituloBDI, 1);
    layout->addLayout(barra);
    gridBDI = new widgets::DBGrid(new widgets::DataSource(ds, this), pagina);
    gridBDI->setObjectName(QStringLiteral("gridBDI"));
    gridBDI->ordenarPeloTitulo = false;
    gridBDI->setLayoutColunas(QStringLiteral(
        "bdii_nr_item 11 \"Item\" ro; font_sg_fonte 7 \"Fonte\"; insu_nr_codigo 9 \"Insumo\" "
        "botao; bdii_tx_descricao 72 \"Descrição\"; bdii_sg_unidade 14 \"Unid\"; "
        "bdii_in_tipo 17 \"Incidência\" lista \"Não Incide\" N \"Custo\" C \"Venda\" F; "
        "bdii_vl_incidencia 7 \"Grupo\" fmt \"###\"; bdii_pr_incidencia 16 \"Perc.\" "
        "fmt \"##,##0.00##\""));
    gridBDI->OnCalcCellColors = [ds](data::Field *, bool, widgets::EstiloCelula &e) {
        CoresLinhaModelo(e, ds->fieldByName(Unidade)->asString().trimmed().isEmpty(),
            NivelItem(ds->fieldByName(Numero)->asString()));
    };
    connect(gridBDI, &widgets::DBGrid::erro, this,
        [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, BotaoOk); });
    connect(gridBDI, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        if (campo.compare(QLatin1String("insu_nr_codigo"), Qt::CaseInsensitive) == 0)
            shell::Guardar([this] { dbxInsumoBDICustomDlg(); });
    });
    layout->addWidget(gridBDI, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    pnlBDI4 = new QLabel(pagina);
    pnlBDI4->setObjectName(QStringLiteral("pnlBDI4"));
    rodape->addWidget(pnlBDI4);
    lblBDI = new QLabel(pagina);
    lblBDI->setObjectName(QStringLiteral("lblBDI"));
    lblBDI->setMinimumWidth(100);
    lblBDI->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(lblBDI);
    layout->addLayout(rodape);

    // Every change of a row by the user leaves the sale prices behind the sheet until the
    // undertaking is calculated.
    const auto alterado = [this](data::ClientDataSet &) {
        if (!Processando)
            BDIPendente = true;
    };
    ds->BeforeInsert = alterado;
    ds->BeforeEdit = alterado;
    ds->BeforeDelete = alterado;
    ds->OnNewRecord = [this](data::ClientDataSet &d) {
        d.fieldByName(QStringLiteral("empr_nr_codigo"))
            ->setValue(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value());
    };
    // The outline commands: numbers from the numbering engine; a changed sheet is calculated
    // again unless the quick edit is on.
    EstruturaBDI.emplace(CamposEstrutura {Numero, Codigo, Unidade}, Processando, ds);
    EstruturaBDI->PodeAlterar = [this] { return !gridBDI->somenteLeitura(); };
    EstruturaBDI->AposMudar = [this] {
        BDIPendente = true;
        if (!Escondervalores1->isChecked())
            CalcularPlanilhaBDI();
    };
    acoesBDI = EstruturaBDI->CriarAcoes(pagina);
    pagina->addActions(acoesBDI);
    const QToolButton *botoes[] = {btnVoltarBDI, btnAvancarBDI, btnSubirBDI, btnBaixarBDI};
    for (int i = 0; i < 4; ++i)
        connect(botoes[i], &QToolButton::clicked, acoesBDI.at(i), &QAction::trigger);
    gridBDI->OnKeyDown = [this](QKeyEvent *ev) {
        return ComandosEstrutura::TeclaGrade(
            ev, *gridBDI, acoesBDI, [this] { InserirItemBDI(); },
            [this] { EstruturaBDI->ExcluirBloco(); });
    };
    ds->AfterPost = [this](data::ClientDataSet &) { cdsEmpreendimentoBDIAfterPost(); };
    ds->AfterDelete = [this](data::ClientDataSet &) { cdsEmpreendimentoBDIAfterPost(); };
    ds->AfterOpen = [this](data::ClientDataSet &d) {
        d.fieldByName(Numero)->OnGetText
            = [](const data::Field &f, bool) { return FormatarNumeroItem(f.asString()); };
        d.fieldByName(QStringLiteral("insu_nr_codigo"))->OnValidate
            = [this](data::Field &f) { cdsEmpreendimentoBDIinsu_nr_codigoValidate(f); };
        for (const QString &campo : {Quantidade, Prazo, Percentual}) {
            d.fieldByName(campo)->OnChange = [this](data::Field &f) { recalcularTotalLinhaBDI(f); };
        }
    };
    rvpEmpreendimento->setItensCampo(QStringLiteral("empr_in_bdi"), TiposCalculo());
    const auto aposAbrir = cdsCadastro->AfterOpen;
    cdsCadastro->AfterOpen = [this, aposAbrir](data::ClientDataSet &d) {
        if (aposAbrir)
            aposAbrir(d);
        d.fieldByName(QStringLiteral("empr_in_bdi"))->displayLabel
            = QStringLiteral("Tipo de B.D.I.");
        d.fieldByName(QStringLiteral("empr_in_bdi"))->OnChange
            = [this](data::Field &) { cdsCadastroempr_in_bdiValidate(); };
        d.fieldByName(QStringLiteral("empr_pr_bdi"))->OnValidate = [this](data::Field &f) {
            if (!Processando)
                RecusarPercentualCalculado(f, "empr_in_bdi");
        };
    };
}

QList<widgets::ItemFixo> TiposCalculo()
{
    return {{QStringLiteral("Arbitrado"), QStringLiteral("A")},
        {QStringLiteral("Calculado"), QStringLiteral("C")}};
}

void RecusarPercentualCalculado(const data::Field &percentual, const char *tipo)
{
    if (percentual.dataSet()->fieldByName(QLatin1String(tipo))->asString() != QLatin1String("C"))
        return;
    Mensagem(QStringLiteral("Este percentual é calculado pela sua planilha enquanto o tipo é "
                            "\"Calculado\"."),
        TipoMensagem::Aviso, BotaoOk);
    data::silentAbort();
}

void TEmpreendimentoForm::mostrarBDI()
{
    const bool aberto = cdsCadastro->active() && !cdsCadastro->isEmpty();
    pnlBDI4->setText(LegendaBDI(4));
    lblBDI->setText(aberto
            ? textoBDI(cdsCadastro->fieldByName(QStringLiteral("empr_pr_bdi"))->asFloat())
            : QString());
    gridBDI->setSomenteLeitura(!aberto || SomenteConsulta()
        || cdsCadastro->fieldByName(QStringLiteral("empr_in_bdi"))->asString()
            == QLatin1String("A"));
    for (QToolButton *b : {btnVoltarBDI, btnAvancarBDI, btnSubirBDI, btnBaixarBDI})
        b->setEnabled(!gridBDI->somenteLeitura());
    for (QAction *a : std::as_const(acoesBDI))
        a->setEnabled(!gridBDI->somenteLeitura());
}

// A new row numbered by the outline's rules, of its parent's incidence kind ('C' without one),
// posted at once; the user completes it.
void TEmpreendimentoForm::InserirItemBDI()
{
    data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
    ds.checkBrowseMode(); // the row's own post rules first
    const QList<LinhaBDI> linhas = PlanilhaBDI(LerLinhasBDI(ds));
    EstruturaBDI->Inserir([&ds, &linhas](const QString &numero) {
        ds.fieldByName(Tipo)->setAsString(QString(TipoNovaLinhaBDI(linhas, numero)));
    });
}

// Group sums, the undertaking's BDI percentage (the sheet's for the kind "Calculado", the typed
// one otherwise) and PercentualBDI, which the window's sale prices use.
void TEmpreendimentoForm::CalcularPlanilhaBDI()
{
    if (Processando || !cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    const double antes = PercentualBDI;
    {
        Bandeira processando(Processando);
        data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
        ds.checkBrowseMode();
        data::Field *bdi = cdsCadastro->fieldByName(QStringLiteral("empr_pr_bdi"));
        const QChar tipo = LetraDoCampo(cdsCadastro->fieldByName(QStringLiteral("empr_in_bdi")));
        const ResultadoBDI r = budget::CalcularPlanilhaBDI(LerLinhasBDI(ds), tipo, bdi->asFloat());
        QList<std::optional<double>> grupos;
        for (const LinhaBDIEmpreendimento &l : r.linhas)
            grupos.append(l.unidade.isEmpty() ? l.percentual : std::nullopt);
        GravarColunaModelo(ds, Percentual, grupos);
        if (tipo == u'C' && (bdi->isNull() || std::abs(bdi->asFloat() - r.percentual) >= 0.00005)) {
            if (cdsCadastro->state() == data::DataSetState::Browse)
                cdsCadastro->edit();
            bdi->setAsFloat(r.percentual);
        }
        PercentualBDI = bdi->asFloat();
        Espelho().bdi = PercentualBDI;
    }
    if (std::abs(PercentualBDI - antes) >= 0.00005)
        BDIPendente = true;
    mostrarBDI();
}

void TEmpreendimentoForm::cdsEmpreendimentoBDIAfterPost()
{
    if (!Processando && !Escondervalores1->isChecked())
        CalcularPlanilhaBDI();
}

// Kind "Arbitrado": the sheet emptied. Otherwise an empty sheet receives every row of the
// model; a sheet with rows is kept. Then the sheet is calculated.
void TEmpreendimentoForm::PrepararPlanilhaBDI()
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
    {
        shell::EsperaAberta espera;
        Bandeira processando(Processando);
        ds.disableControls();
        const auto religar = qScopeGuard([&ds] { ds.enableControls(); });
        if (cdsCadastro->fieldByName(QStringLiteral("empr_in_bdi"))->asString()
            == QLatin1String("A")) {
            while (!ds.isEmpty()) {
                ds.first();
                ds.deleteRecord();
            }
        } else if (ds.isEmpty()) {
            cdsBDI->close();
            cdsBDI->open();
            const packet::Value codigo
                = cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value();
            for (int r = 0; r < cdsBDI->recordCount(); ++r) {
                cdsBDI->setRecNo(r + 1);
                ds.append();
                ds.fieldByName(QStringLiteral("empr_nr_codigo"))->setValue(codigo);
                for (const QString &campo : {Codigo, Numero, QStringLiteral("bdii_tx_descricao"),
                         Tipo, Unidade, GrupoIncidencia, Percentual})
                    ds.fieldByName(campo)->setValue(cdsBDI->fieldByName(campo)->value());
                ds.post();
            }
            ds.first();
        }
    }
    CalcularPlanilhaBDI();
}

void TEmpreendimentoForm::cdsCadastroempr_in_bdiValidate()
{
    if (Processando || cdsCadastro->state() == data::DataSetState::Insert)
        return;
    PrepararPlanilhaBDI();
}

// Page 9 entered: the title, the sheet prepared; a sheet of kind "Calculado" where no row has an
// incidence group of 1 or more is told to the user.
void TEmpreendimentoForm::EntrarPaginaBDI()
{
    LblTituloBDI->setText(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->displayText()
        + QStringLiteral(" - ")
        + cdsCadastro->fieldByName(QStringLiteral("empr_tx_descricao"))->asString());
    PrepararPlanilhaBDI();
    mostrarBDI();
    if (cdsCadastro->fieldByName(QStringLiteral("empr_in_bdi"))->asString() == QLatin1String("C")
        && !PlanilhaBDIAdequada(PlanilhaBDI(LerLinhasBDI(*c.cdsEmpreendimentoBDI)))) {
        Mensagem(QStringLiteral("Identificamos que a planilha de BDI não está adequada a nova "
                                "forma de cálculo de seu percentual, desta forma o percentual de "
                                "BDI calculado pode não estar correto, favor corrigi-la."),
            TipoMensagem::Aviso, BotaoOk);
    }
}

// The budget sheet entered while the BDI sheet changed since the last calculation: Yes
// calculates the undertaking.
void TEmpreendimentoForm::PerguntarRecalculoBDI()
{
    if (BDIPendente && !SomenteConsulta()
        && Mensagem(QStringLiteral("Antes de entrar na planilha de orçamento é necessário "
                                   "recalcular o BDI, deseja efetuar agora?"),
               TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
            == BotaoSim)
        CalcularEmpreendimento();
}

// The row's money total again after one of its fields changed: kind 'F' from the undertaking's
// total value, kind 'C' with an input from the input's price at the reference period (the
// undertaking's cost when it holds the input) x quantity x term; cleared with the field.
void TEmpreendimentoForm::recalcularTotalLinhaBDI(const data::Field &editado)
{
    if (Processando)
        return;
    data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
    const QChar tipo = LetraDoCampo(ds.fieldByName(Tipo));
    if (tipo != u'C' && tipo != u'F')
        return;
    if (editado.isNull()) {
        ds.fieldByName(Total)->clear();
        return;
    }
    ValoresLinhaBDI v;
    v.tipo = tipo;
    v.quantidade = opcional(ds.fieldByName(Quantidade));
    v.prazo = opcional(ds.fieldByName(Prazo));
    v.percentual = opcional(ds.fieldByName(Percentual));
    v.total = opcional(ds.fieldByName(Total));
    const QString fonte = ds.fieldByName(QStringLiteral("font_sg_fonte"))->asString().trimmed();
    const int insumo = int(ds.fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger());
    if (tipo == u'C' && insumo > 0) {
        data::ClientDataSet &proprios = *c.cdsEmpreendimentoInsumo;
        if (proprios.active()
            && proprios.locate(
                QStringLiteral("font_sg_fonte;insu_nr_codigo"), {fonte, qint64(insumo)})) {
            v.precoInsumo = PrecoInsumoBDI(
                proprios.fieldByName(QStringLiteral("insu_vl_custo_unitario"))->asFloat(),
                proprios.fieldByName(QStringLiteral("insu_in_tipo"))->asString()
                    == QLatin1String("P"));
        } else {
            const std::optional<InsumoModelo> base
                = LerInsumoModelo(broker(), fonte, insumo, periodoReferencia());
            if (base)
                v.precoInsumo = PrecoInsumoBDI(base->preco, base->tipoGrupo == QChar(u'P'));
        }
    }
    const std::optional<double> total = TotalLinhaBDI(
        v, cdsCadastro->fieldByName(QStringLiteral("empr_vl_faturamento"))->asFloat());
    if (total)
        ds.fieldByName(Total)->setAsFloat(*total);
    else
        ds.fieldByName(Total)->clear();
}

// An input chosen for a row: its description and unit ("mês" for labour); the group number the
// user typed stays; the row's total from the input's price.
void TEmpreendimentoForm::cdsEmpreendimentoBDIinsu_nr_codigoValidate(data::Field &campo)
{
    if (Processando || campo.asInteger() <= 0)
        return;
    data::ClientDataSet &ds = *c.cdsEmpreendimentoBDI;
    const InsumoModelo insumo
        = InsumoComPreco(broker(), ds.fieldByName(QStringLiteral("font_sg_fonte"))->asString(),
            int(campo.asInteger()), periodoReferencia());
    ds.fieldByName(QStringLiteral("bdii_tx_descricao"))->setAsString(insumo.descricao);
    ds.fieldByName(Unidade)->setAsString(
        UnidadeDoInsumo(insumo.unidade, insumo.tipoGrupo == QChar(u'P')));
    recalcularTotalLinhaBDI(campo);
}

void TEmpreendimentoForm::dbxInsumoBDICustomDlg()
{
    escolherInsumoDaLinha(*c.cdsEmpreendimentoBDI, gridBDI);
}

PeriodoModelo TEmpreendimentoForm::periodoReferencia() const
{
    const auto inteiro
        = [this](const char *nome) { return int(cdsCadastro->fieldByName(nome)->asInteger()); };
    return {inteiro("peri_nr_ano"), inteiro("peri_nr_mes"), inteiro("peri_nr_ordem")};
}

// The input picker of the undertaking's sheets: the input search at the reference period; the
// chosen input's source and code written into the sheet's current row (its validation then
// fetches the input), and the grid on the input's column.
void TEmpreendimentoForm::escolherInsumoDaLinha(data::ClientDataSet &ds, widgets::DBGrid *grade)
{
    if (grade->somenteLeitura())
        return;
    const std::optional<InsumoEscolhido> escolhido
        = EscolherInsumoModelo(*FindInsumo, periodoReferencia());
    if (escolhido && !ds.isEmpty()) {
        if (ds.state() == data::DataSetState::Browse)
            ds.edit();
        ds.fieldByName(QStringLiteral("font_sg_fonte"))->setAsString(escolhido->fonte);
        ds.fieldByName(QStringLiteral("insu_nr_codigo"))->setValue(qint64(escolhido->codigo));
    }
    grade->setFocus();
    grade->setCampoAtual(QStringLiteral("insu_nr_codigo"));
}

} // namespace vosk::budget
