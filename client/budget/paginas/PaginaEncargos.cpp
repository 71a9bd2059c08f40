// The social-charges sheets' pages; the document copies the period's model, computes the
// formulas of a posted row and totals the sheet into the undertaking's percentage.

#include "client/budget/paginas/PaginaEncargos.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/ModelosCustoJanela.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/PaginaBDI.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEncargoSocial.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"
#include "core/Formatos.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace vosk::budget {

namespace {

struct Folha
{
    const char *nome; // the page
    const char *titulo;
    const char *rodape;
    const char *colunas; // %1 to %8: item, source, input, text, unit, formula, value, sign
    const char *sufixo; // of the controls' names: "" and "2"
};

const Folha Folhas[2] = {
    {"pagEncargoSocialHorista", "Planilha de Encargo Social Horista", "Encargo Social Horista",
        "%1 6 \"Item\"; %2 8 \"Fonte\"; %3 10 \"Insumo\" botao; "
        "%4 57 \"Descrição\"; %5 8 \"Unid\"; "
        "%6 39 \"Fórmula\"; %7 17 \"Valor\" fmt \"##,##0.00##\"; "
        "%8 oculto",
        ""},
    {"pagEncargoSocialMensalista", "Planilha de Encargo Social Mensalista",
        "Encargo Social Mensalista",
        "%1 5 \"Item\"; %2 6 \"Fonte\"; %3 8 \"Insumo\"; "
        "%4 48 \"Descrição\"; %5 6 \"Unid\"; "
        "%6 33 \"Fórmula\"; %7 15 \"Valor\" fmt \"##,##0.00##\"; "
        "%8 oculto",
        "2"},
};

// The record's kind and percentage fields of a sheet.
QLatin1String campoTipo(int planilha)
{
    return planilha == 1 ? tb_empreendimento::empr_in_encargo_social
                         : tb_empreendimento::empr_in_encargo_social2;
}

QLatin1String campoPercentual(int planilha)
{
    return planilha == 1 ? tb_empreendimento::empr_pr_encargo_social
                         : tb_empreendimento::empr_pr_encargo_social2;
}

// "##,##0.00##%": two to four decimals.
QString textoPercentual(double valor)
{
    return formatarNumero(valor, QStringLiteral("##,##0.00##%"));
}

QString nome(const char *prefixo, const Folha &f)
{
    return QLatin1String(prefixo) + QLatin1String(f.sufixo);
}

} // namespace

PaginaEncargos::PaginaEncargos(int planilha, AmbienteEmpreendimento &ambiente)
    : Pagina(planilha == 1 ? IdPagina::EncargosHoristas : IdPagina::EncargosMensalistas,
        Folhas[planilha - 1].nome, ambiente)
    , m_planilha(planilha)
{
    const Folha &f = Folhas[planilha - 1];
    data::ClientDataSet *ds = planilha == 1
        ? Documento().Conjuntos().cdsEmpreendimentoEncargoSocial
        : Documento().Conjuntos().cdsEmpreendimentoEncargoSocial2;
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QString::fromUtf8(f.titulo), this);
    titulo->setObjectName(nome("LblTituloEncargoSocial", f));
    layout->addWidget(titulo);
    grade = new widgets::DBGrid(new widgets::DataSource(ds, this), this);
    grade->setObjectName(nome("gridEncargoSocial", f));
    grade->ordenarPeloTitulo = false;
    grade->insercaoPorTecla = true;
    grade->enterProximaColuna = true;
    grade->setLayoutColunas(QString::fromUtf8(f.colunas).arg(tb_encargo_social::enci_nr_item,
        tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo, tb_encargo_social::enci_tx_descricao,
        tb_encargo_social::enci_sg_unidade, tb_encargo_social::enci_tx_formula,
        tb_encargo_social::enci_vl_item, tb_encargo_social::enci_in_sinal));
    grade->OnCalcCellColors = [ds](data::Field *, bool, widgets::EstiloCelula &e) {
        const bool grupo
            = ds->fieldByName(tb_encargo_social::enci_sg_unidade)->asString().trimmed().isEmpty();
        e.fundo = grupo ? widgets::corBGR(15132364) : QColor(Qt::white);
        e.negrito = grupo;
    };
    grade->OnKeyDown = [this, ds](QKeyEvent *ev) {
        if (ev->key() != Qt::Key_Delete || ev->modifiers() != Qt::ControlModifier
            || grade->somenteLeitura() || ds->isEmpty())
            return false;
        if (ConfirmarExclusaoLinha())
            shell::Guardar([ds] { ds->deleteRecord(); });
        return true;
    };
    connect(grade, &widgets::DBGrid::erro, this,
        [](const QString &m) { shell::Mensagem(m, shell::TipoMensagem::Aviso, shell::BotaoOk); });
    layout->addWidget(grade, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QString::fromUtf8(f.rodape), this));
    valor = new QLabel(this);
    valor->setObjectName(nome("lblEncargoSocial", f));
    valor->setMinimumWidth(100);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(valor);
    layout->addLayout(rodape);
    // An hourly row's input by its search.
    if (planilha == 1) {
        connect(grade, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
            if (campo.compare(tb_insumo::insu_nr_codigo, Qt::CaseInsensitive) == 0)
                shell::Guardar([this] { cbxInsumoEncargoCustomDlg(); });
        });
    }
    connect(&Documento().Custos(), &PlanilhasCusto::encargosMudaram, this,
        [this] { mostrarPercentual(); });
}

// The sheet as the page shows it: editable only where the kind is "Calculado", never for the
// consultation role; the footer's percentage.
void PaginaEncargos::mostrarPercentual()
{
    const DocumentoEmpreendimento &d = Documento();
    const data::ClientDataSet &e = d.Cadastro();
    const bool aberto = d.Aberto();
    valor->setText(aberto ? textoPercentual(e.fieldByName(campoPercentual(m_planilha))->asFloat())
                          : QString());
    grade->setSomenteLeitura(!aberto || SomenteConsulta()
        || e.fieldByName(campoTipo(m_planilha))->asString() != QLatin1String("C"));
}

// Turned to: its sheet prepared (a missing model told by the document). The hourly sheet of a
// reference period from May 2007 to March 2009 has no model: the window goes back to the
// undertaking page.
bool PaginaEncargos::Entrar()
{
    Documento().Custos().PrepararEncargosSociais(m_planilha);
    if (m_planilha != 1 || !Documento().Custos().PeriodoSemModeloEncargos())
        return true;
    Ambiente().MostrarPagina(IdPagina::Empreendimento);
    return false;
}

void PaginaEncargos::cbxInsumoEncargoCustomDlg()
{
    EscolherInsumoDaLinha(
        Ambiente(), *Documento().Conjuntos().cdsEmpreendimentoEncargoSocial, grade);
}

} // namespace vosk::budget
