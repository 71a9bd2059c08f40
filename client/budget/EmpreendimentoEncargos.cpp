// The undertaking's social-charges sheets, pages 10 (hourly, sheet 1) and 11 (monthly,
// sheet 2): each a copy of the price base's model of the reference period, taken when the kind
// of social charges is "Calculado" and emptied when it is "Arbitrado". A posted row renames its
// item in the formulas, computes its formula and the rows that read it; then the groups signed
// '+' take the sums of their items and their total is the undertaking's percentage.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/ModelosCustoJanela.h"
#include "client/data/ClientDataSet.h"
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
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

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
};

const Folha Folhas[2] = {
    {"empr_in_encargo_social", "empr_pr_encargo_social", "Planilha de Encargo Social Horista",
        "Encargo Social Horista",
        "enci_nr_item 6 \"Item\"; font_sg_fonte 8 \"Fonte\"; insu_nr_codigo 10 \"Insumo\" botao; "
        "enci_tx_descricao 57 \"Descrição\"; enci_sg_unidade 8 \"Unid\"; "
        "enci_tx_formula 39 \"Fórmula\"; enci_vl_item 17 \"Valor\" fmt \"##,##0.00##\"; "
        "enci_in_sinal oculto"},
    {"empr_in_encargo_social2", "empr_pr_encargo_social2", "Planilha de Encargo Social Mensalista",
        "Encargo Social Mensalista",
        "enci_nr_item 5 \"Item\"; font_sg_fonte 6 \"Fonte\"; insu_nr_codigo 8 \"Insumo\"; "
        "enci_tx_descricao 48 \"Descrição\"; enci_sg_unidade 6 \"Unid\"; "
        "enci_tx_formula 33 \"Fórmula\"; enci_vl_item 15 \"Valor\" fmt \"##,##0.00##\"; "
        "enci_in_sinal oculto"},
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
    }
    connect(gridEncargoSocial, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        if (campo.compare(QLatin1String("insu_nr_codigo"), Qt::CaseInsensitive) == 0)
            shell::Guardar([this] { cbxInsumoEncargoCustomDlg(); });
    });
    // The kinds on the undertaking page.
    for (const Folha &f : Folhas)
        rvpEmpreendimento->setItensCampo(QLatin1String(f.tipo), TiposCalculo());
    connect(m_doc, &DocumentoEmpreendimento::encargosMudaram, this,
        [this] { mostrarPercentualEncargos(); });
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

// Page 10 or 11 entered: its sheet prepared. The hourly sheet of a reference period from May
// 2007 to March 2009 has no model: the window goes back to the undertaking page and says so.
bool TEmpreendimentoForm::EntrarPaginaEncargos(int planilha)
{
    m_doc->PrepararEncargosSociais(planilha);
    if (planilha != 1 || !m_doc->PeriodoSemModeloEncargos())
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

void TEmpreendimentoForm::cbxInsumoEncargoCustomDlg()
{
    escolherInsumoDaLinha(*c.cdsEmpreendimentoEncargoSocial, gridEncargoSocial);
}

} // namespace vosk::budget
