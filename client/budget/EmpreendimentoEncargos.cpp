// The undertaking's social-charges sheets, pages 10 (hourly, sheet 1) and 11 (monthly,
// sheet 2): each a copy of the price base's model of the reference period, taken when the kind
// of social charges is "Calculado" and emptied when it is "Arbitrado". A posted row renames its
// item in the formulas, computes its formula and the rows that read it; then the groups signed
// '+' take the sums of their items and their total is the undertaking's percentage.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/budget/LinhasEncargo.h"
#include "client/budget/ModelosCusto.h"
#include "client/budget/calc/EncargosSociais.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"
#include "client/widgets/ItemFixo.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vosk::budget {

using shell::BotaoOk;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

struct Folha
{
    const char *tipo; // the record's kind field
    const char *percentual; // the record's percentage field
    const char *titulo;
    const char *rodape;
    const char *colunas;
    const char *rotuloTipo;
    const char *rotuloPercentual;
};

const Folha Folhas[2] = {
    {"empr_in_encargo_social", "empr_pr_encargo_social", "Planilha de Encargo Social Horista",
        "Encargo Social Horista",
        "enci_nr_item 6 \"Item\"; font_sg_fonte 8 \"Fonte\"; insu_nr_codigo 10 \"Insumo\" botao; "
        "enci_tx_descricao 57 \"Descrição\"; enci_sg_unidade 8 \"Unid\"; "
        "enci_tx_formula 39 \"Fórmula\"; enci_vl_item 17 \"Valor\" fmt \"##,##0.00##\"; "
        "enci_in_sinal oculto",
        "Tipo de Encargo", "Encargos Sociais (%)"},
    {"empr_in_encargo_social2", "empr_pr_encargo_social2", "Planilha de Encargo Social Mensalista",
        "Encargo Social Mensalista",
        "enci_nr_item 5 \"Item\"; font_sg_fonte 6 \"Fonte\"; insu_nr_codigo 8 \"Insumo\"; "
        "enci_tx_descricao 48 \"Descrição\"; enci_sg_unidade 6 \"Unid\"; "
        "enci_tx_formula 33 \"Fórmula\"; enci_vl_item 15 \"Valor\" fmt \"##,##0.00##\"; "
        "enci_in_sinal oculto",
        "Tipo de Encargo Mensalista", "Encargos Sociais Mensalistas (%)"},
};

// "##,##0.00##%": two to four decimals.
QString textoPercentual(double valor)
{
    QString t = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 4);
    for (int i = 0; i < 2 && t.endsWith(u'0'); ++i)
        t.chop(1);
    return t + QLatin1Char('%');
}

} // namespace

void TEmpreendimentoForm::montarEncargosSociais()
{
    cdsEncargoSocial
        = CriarConjunto(QStringLiteral("cdsEncargoSocial"), QStringLiteral("dspEncargoSocial"), 99);
    cdsEncargoSocial2 = CriarConjunto(
        QStringLiteral("cdsEncargoSocial2"), QStringLiteral("dspEncargoSocial2"), 99);
    for (int k = 1; k <= 2; ++k) {
        const Folha &f = Folhas[k - 1];
        data::ClientDataSet *ds
            = k == 1 ? c.cdsEmpreendimentoEncargoSocial : c.cdsEmpreendimentoEncargoSocial2;
        QWidget *pagina = paginas.at(9 + k);
        auto *layout = new QVBoxLayout(pagina);
        auto *titulo = new QLabel(QString::fromUtf8(f.titulo), pagina);
        titulo->setObjectName(k == 1 ? QStringLiteral("LblTituloEncargoSocial")
                                     : QStringLiteral("LblTituloEncargoSocial2"));
        layout->addWidget(titulo);
        auto *grade = new widgets::DBGrid(new widgets::DataSource(ds, this), pagina);
        grade->setObjectName(
            k == 1 ? QStringLiteral("gridEncargoSocial") : QStringLiteral("gridEncargoSocial2"));
        grade->ordenarPeloTitulo = false;
        grade->insercaoPorTecla = true;
        grade->setLayoutColunas(QString::fromUtf8(f.colunas));
        grade->OnCalcCellColors = [ds](data::Field *, bool, widgets::EstiloCelula &e) {
            const bool grupo = ds->fieldByName(QStringLiteral("enci_sg_unidade"))
                                   ->asString()
                                   .trimmed()
                                   .isEmpty();
            e.fundo = grupo ? widgets::corBGR(15132364) : QColor(Qt::white);
            e.negrito = grupo;
        };
        grade->OnKeyDown = [this, ds, grade](QKeyEvent *ev) {
            if (ev->key() != Qt::Key_Delete || ev->modifiers() != Qt::ControlModifier
                || grade->somenteLeitura() || ds->isEmpty())
                return false;
            if (ConfirmarExclusaoLinha())
                shell::Guardar([ds] { ds->deleteRecord(); });
            return true;
        };
        connect(grade, &widgets::DBGrid::erro, this,
            [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, BotaoOk); });
        layout->addWidget(grade, 1);
        auto *rodape = new QHBoxLayout;
        rodape->addStretch(1);
        rodape->addWidget(new QLabel(QString::fromUtf8(f.rodape), pagina));
        auto *valor = new QLabel(pagina);
        valor->setObjectName(
            k == 1 ? QStringLiteral("lblEncargoSocial") : QStringLiteral("lblEncargoSocial2"));
        valor->setMinimumWidth(100);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rodape->addWidget(valor);
        layout->addLayout(rodape);
        (k == 1 ? gridEncargoSocial : gridEncargoSocial2) = grade;
        (k == 1 ? lblEncargoSocial : lblEncargoSocial2) = valor;

        ds->OnNewRecord = [this](data::ClientDataSet &d) {
            d.fieldByName(QStringLiteral("empr_nr_codigo"))
                ->setValue(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value());
        };
        ds->BeforeInsert = [this, k](data::ClientDataSet &) { m_antesEncargo[k - 1] = {}; };
        ds->BeforeEdit = [this, k](data::ClientDataSet &d) {
            if (!Processando)
                m_antesEncargo[k - 1] = LinhaFormulaAtual(d);
        };
        ds->AfterPost
            = [this, k](data::ClientDataSet &) { cdsEmpreendimentoEncargoSocialAfterPost(k); };
        // A deleted row leaves the groups: the sheet is totalled again, so the percentage never
        // counts a row that is gone.
        ds->AfterDelete = [this, k](data::ClientDataSet &) {
            if (!Processando)
                TotalizarEncargosSociais(k);
        };
    }
    c.cdsEmpreendimentoEncargoSocial->AfterOpen = [this](data::ClientDataSet &d) {
        d.fieldByName(QStringLiteral("insu_nr_codigo"))->OnValidate
            = [this](data::Field &f) { cdsEmpreendimentoEncargoSocialinsu_nr_codigoValidate(f); };
    };
    connect(gridEncargoSocial, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        if (campo.compare(QLatin1String("insu_nr_codigo"), Qt::CaseInsensitive) == 0)
            shell::Guardar([this] { cbxInsumoEncargoCustomDlg(); });
    });
    // The kinds on the undertaking page; a computed percentage is not typed.
    for (const Folha &f : Folhas)
        rvpEmpreendimento->setItensCampo(QLatin1String(f.tipo), TiposCalculo());
    const auto aposAbrir = cdsCadastro->AfterOpen;
    cdsCadastro->AfterOpen = [this, aposAbrir](data::ClientDataSet &d) {
        if (aposAbrir)
            aposAbrir(d);
        for (int k = 1; k <= 2; ++k) {
            const Folha &f = Folhas[k - 1];
            d.fieldByName(QLatin1String(f.tipo))->displayLabel = QString::fromUtf8(f.rotuloTipo);
            d.fieldByName(QLatin1String(f.percentual))->displayLabel
                = QString::fromUtf8(f.rotuloPercentual);
            d.fieldByName(QLatin1String(f.tipo))->OnChange
                = [this, k](data::Field &) { cdsCadastroempr_in_encargo_socialValidate(k); };
            d.fieldByName(QLatin1String(f.percentual))->OnValidate
                = [this, tipo = f.tipo](data::Field &campo) {
                      if (!Processando)
                          RecusarPercentualCalculado(campo, tipo);
                  };
        }
    };
}

// Sheet k as the page shows it: editable only where the kind is "Calculado", never for the
// consultation role; the footer's percentage.
void TEmpreendimentoForm::mostrarPercentualEncargos()
{
    for (int k = 1; k <= 2; ++k) {
        const Folha &f = Folhas[k - 1];
        QLabel *valor = k == 1 ? lblEncargoSocial : lblEncargoSocial2;
        widgets::DBGrid *grade = k == 1 ? gridEncargoSocial : gridEncargoSocial2;
        const bool aberto = cdsCadastro->active() && !cdsCadastro->isEmpty();
        valor->setText(aberto
                ? textoPercentual(cdsCadastro->fieldByName(QLatin1String(f.percentual))->asFloat())
                : QString());
        grade->setSomenteLeitura(!aberto || SomenteConsulta()
            || cdsCadastro->fieldByName(QLatin1String(f.tipo))->asString() != QLatin1String("C"));
    }
}

// Kind 'A': the sheet emptied. Any other kind: an empty sheet receives the model of the
// reference period (items, descriptions and signs; units, formulas and values of the item rows;
// never the model's input link) and is totalled; a sheet with rows is kept.
void TEmpreendimentoForm::PrepararEncargosSociais(int planilha)
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    const Folha &f = Folhas[planilha - 1];
    data::ClientDataSet &ds
        = planilha == 1 ? *c.cdsEmpreendimentoEncargoSocial : *c.cdsEmpreendimentoEncargoSocial2;
    data::ClientDataSet &modelo = planilha == 1 ? *cdsEncargoSocial : *cdsEncargoSocial2;
    const auto mostrar = qScopeGuard([this] { mostrarPercentualEncargos(); });
    shell::EsperaAberta espera;
    if (cdsCadastro->fieldByName(QLatin1String(f.tipo))->asString() == QLatin1String("A")) {
        Bandeira processando(Processando);
        ds.disableControls();
        const auto religar = qScopeGuard([&ds] { ds.enableControls(); });
        while (!ds.isEmpty()) {
            ds.first();
            ds.deleteRecord();
        }
        return;
    }
    if (!ds.isEmpty())
        return;
    modelo.close();
    for (const char *p : {"peri_nr_ano", "peri_nr_mes", "peri_nr_ordem"})
        modelo.setParam(QLatin1String(p), cdsCadastro->fieldByName(QLatin1String(p))->value());
    modelo.open();
    if (modelo.isEmpty())
        return;
    {
        Bandeira processando(Processando);
        ds.disableControls();
        const auto religar = qScopeGuard([&ds] { ds.enableControls(); });
        const packet::Value codigo
            = cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value();
        for (const LinhaEncargo &l : CopiarModeloEncargos(LerLinhasEncargo(modelo))) {
            ds.append();
            ds.fieldByName(QStringLiteral("empr_nr_codigo"))->setValue(codigo);
            ds.fieldByName(QStringLiteral("enci_nr_item"))->setAsString(l.item);
            ds.fieldByName(QStringLiteral("enci_tx_descricao"))->setAsString(l.descricao);
            ds.fieldByName(QStringLiteral("enci_in_sinal"))->setAsString(l.sinal);
            if (!l.unidade.isEmpty()) {
                ds.fieldByName(QStringLiteral("enci_sg_unidade"))->setAsString(l.unidade);
                ds.fieldByName(QStringLiteral("enci_tx_formula"))->setAsString(l.formula);
                if (l.valor)
                    ds.fieldByName(QStringLiteral("enci_vl_item"))->setAsFloat(*l.valor);
            }
            ds.post();
        }
        ds.first();
    }
    TotalizarEncargosSociais(planilha);
}

// The groups signed '+' take the sums of their items (any other group shows no value and counts
// nothing); their total is the undertaking's percentage of the sheet.
void TEmpreendimentoForm::TotalizarEncargosSociais(int planilha)
{
    data::ClientDataSet &ds
        = planilha == 1 ? *c.cdsEmpreendimentoEncargoSocial : *c.cdsEmpreendimentoEncargoSocial2;
    double total = 0;
    {
        Bandeira processando(Processando);
        total = TotalizarLinhasEncargo(ds, RegraSinal::SomenteMais);
    }
    gravarPercentualEncargos(planilha, total);
}

void TEmpreendimentoForm::gravarPercentualEncargos(int planilha, double total)
{
    data::Field *campo = cdsCadastro->fieldByName(QLatin1String(Folhas[planilha - 1].percentual));
    if (campo->isNull() || std::abs(campo->asFloat() - total) >= 0.00005) {
        Bandeira processando(Processando);
        if (cdsCadastro->state() == data::DataSetState::Browse)
            cdsCadastro->edit();
        campo->setAsFloat(total);
    }
    if (planilha == 1)
        Espelho().encargoSocial = total; // the labour inputs' line values follow it
    mostrarPercentualEncargos();
}

// A row posted by the user: its item renamed in the formulas, its formula computed, the rows
// that read it computed again, the sheet totalled; then the messages of the formulas that did
// not compile and the cycle's warning.
void TEmpreendimentoForm::cdsEmpreendimentoEncargoSocialAfterPost(int planilha)
{
    if (Processando)
        return;
    data::ClientDataSet &ds
        = planilha == 1 ? *c.cdsEmpreendimentoEncargoSocial : *c.cdsEmpreendimentoEncargoSocial2;
    RecalculoEncargos r;
    {
        Bandeira processando(Processando);
        r = RecalcularAposGravar(ds, m_antesEncargo[planilha - 1], RegraSinal::SomenteMais);
    }
    gravarPercentualEncargos(planilha, r.total);
    for (const QString &erro : std::as_const(r.erros))
        Mensagem(erro, TipoMensagem::Erro, BotaoOk);
    if (!r.aviso.isEmpty())
        Mensagem(r.aviso, TipoMensagem::Aviso, BotaoOk);
}

// The kind chosen on an undertaking already stored prepares its sheet.
void TEmpreendimentoForm::cdsCadastroempr_in_encargo_socialValidate(int planilha)
{
    if (Processando || cdsCadastro->state() == data::DataSetState::Insert)
        return;
    PrepararEncargosSociais(planilha);
}

// Page 10 or 11 entered: its sheet prepared. The hourly sheet of a reference period from May
// 2007 to March 2009 has no model: the window goes back to the undertaking page and says so.
bool TEmpreendimentoForm::EntrarPaginaEncargos(int planilha)
{
    PrepararEncargosSociais(planilha);
    if (planilha != 1)
        return true;
    const PeriodoModelo periodo = periodoReferencia();
    if (cdsCadastro->fieldByName(QLatin1String(Folhas[0].tipo))->asString() != QLatin1String("C")
        || !c.cdsEmpreendimentoEncargoSocial->isEmpty()
        || !PeriodoSemEncargosSociais(periodo.ano, periodo.mes))
        return true;
    {
        const QSignalBlocker quieto(nbkEmpreendimento);
        nbkEmpreendimento->setCurrentIndex(0);
    }
    nbkEmpreendimentoPageChanged(0);
    Mensagem(QStringLiteral("Entre Maio/2007 e Março/2009 a planilha de Encargos Sociais foi "
                            "desabilitada dentro do VOSK, favor voltar o <Tipo de Encargo> para "
                            "\"Arbitrado\" e construir sua planilha, se necessário, fora do VOSK!"),
        TipoMensagem::Aviso, BotaoOk);
    return false;
}

// An input typed on an hourly row: its description, and its price at the reference period as
// the row's value (labour in "mês" at 220 hours of the price, any other input in its unit); the
// formula is cleared.
void TEmpreendimentoForm::cdsEmpreendimentoEncargoSocialinsu_nr_codigoValidate(data::Field &campo)
{
    if (Processando || campo.asInteger() <= 0)
        return;
    data::ClientDataSet &ds = *c.cdsEmpreendimentoEncargoSocial;
    const InsumoModelo insumo
        = InsumoComPreco(broker(), ds.fieldByName(QStringLiteral("font_sg_fonte"))->asString(),
            int(campo.asInteger()), periodoReferencia());
    const LinhaEncargo valorada
        = ValorarLinhaPorInsumo({}, insumo.preco, insumo.unidade, insumo.tipoGrupo == QChar(u'P'));
    ds.fieldByName(QStringLiteral("enci_tx_descricao"))->setAsString(insumo.descricao);
    ds.fieldByName(QStringLiteral("enci_tx_formula"))->clear();
    ds.fieldByName(QStringLiteral("enci_sg_unidade"))->setAsString(valorada.unidade);
    ds.fieldByName(QStringLiteral("enci_vl_item"))->setAsFloat(valorada.valor.value_or(0));
}

void TEmpreendimentoForm::cbxInsumoEncargoCustomDlg()
{
    escolherInsumoDaLinha(*c.cdsEmpreendimentoEncargoSocial, gridEncargoSocial);
}

} // namespace vosk::budget
