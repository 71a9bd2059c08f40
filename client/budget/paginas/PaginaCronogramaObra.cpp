/*
 * Shows and edits the current work's schedule. Entrar asks Cronogramas for an EdicaoCronograma,
 * keeps it in m_edicaoCronograma, fills the grid from it and hooks validation onto each period's
 * percentage, start and duration fields. Each typed value is handed to Cronogramas, which updates
 * that edit state or returns a refusal. A zero-delay timer then runs AplicarEdicaoCronograma,
 * which stores the edit, rebuilds the grid from it, hooks the rebuilt fields again and returns to
 * the same row and column.
 */
#include "client/budget/paginas/PaginaCronogramaObra.h"

#include "client/budget/Cronogramas.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/calc/Cronograma.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/GradeCronograma.h"
#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

PaginaCronogramaObra::PaginaCronogramaObra(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::CronogramaObra, "pagCronogramaObra", ambiente)
{
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    lblNomeObra9 = new QLabel(this);
    lblNomeObra9->setObjectName(QStringLiteral("lblNomeObra9"));
    barra->addWidget(lblNomeObra9, 1);
    barra->addWidget(BotaoVisaoCronograma(
        this, QStringLiteral("ExibirCronogramaObra"), [this](VisaoCronograma visao) {
            shell::Guardar([this, visao] { mmiExibirCronogramaObraClick(visao); });
        }));
    gridCronogramaIButton = Botao("gridCronogramaIButton", "-", "");
    MostrarFiltroCronograma(*gridCronogramaIButton,
        {QString(), false, QStringLiteral("Resume a tabela para exibição dos itens")});
    connect(gridCronogramaIButton, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { gridCronogramaIButtonClick(); }); });
    // Inserted at position 0, so the filter button comes first in the bar even though it is
    // created after the label.
    barra->insertWidget(0, gridCronogramaIButton);
    layout->addLayout(barra);
    cdsCronograma = new data::ClientDataSet(this);
    cdsCronograma->setObjectName(QStringLiteral("cdsCronograma"));
    gridCronograma = new widgets::DBGrid(new widgets::DataSource(cdsCronograma, this), this);
    gridCronograma->setObjectName(QStringLiteral("gridCronograma"));
    // The grid starts read-only; ligarEdicaoCronograma opens it to any role other than
    // consultation.
    gridCronograma->setSomenteLeitura(true);
    gridCronograma->ordenarPeloTitulo = false;
    gridCronograma->enterProximaColuna = true;
    // The editor's tint follows the picture test each time it is checked.
    gridCronograma->OnCheckValue = [](data::Field *, bool passa, QWidget &editor) {
        gridCronogramaCheckValue(editor, passa);
    };
    layout->addWidget(gridCronograma, 1);
}

// The cell editor as the user types: white while the text passes the field's picture test,
// yellow while it does not.
void PaginaCronogramaObra::gridCronogramaCheckValue(QWidget &editor, bool passa)
{
    QPalette paleta = editor.palette();
    // Base is the background colour of input widgets, so this tints only the editor's text area.
    paleta.setColor(QPalette::Base, passa ? QColor(Qt::white) : QColor(Qt::yellow));
    editor.setPalette(paleta);
}

// Turned to: the grid built with the wait dialog.
bool PaginaCronogramaObra::Entrar()
{
    shell::EsperaAberta espera;
    AbrirEsperaCronograma();
    MontarCronogramaObra();
    if (shell::TDlgEsperaForm *d = shell::DlgEsperaForm())
        d->encerrarProgresso();
    return true;
}

// The current work's schedule: its stored rows completed and brought in line, the grid shown.
void PaginaCronogramaObra::MontarCronogramaObra()
{
    if (!Documento().Aberto() || !Ambiente().ExigirSalvarNovo())
        return;
    // With no edit state the grid and its label are left as they were.
    m_edicaoCronograma = Documento().Cronograma().MontarCronogramaObra();
    if (!m_edicaoCronograma)
        return;
    const EdicaoCronograma &e = *m_edicaoCronograma;
    lblNomeObra9->setText(SufixoPeriodo(e.obra) + QStringLiteral(" - ") + e.descricao);
    AbrirGradeCronograma(*cdsCronograma,
        DadosGradeCronograma(e.cronograma.linhas, e.periodos, false), e.periodos, false);
    vestir(false);
    // This runs after AbrirGradeCronograma, because the hooks must attach to the fields of the
    // refilled dataset.
    ligarEdicaoCronograma();
}

// The grid in its view: the builds lay out the view checked, sized by the period count; the
// detailed view chosen from the menu scrolls sideways with a narrower description.
void PaginaCronogramaObra::vestir(bool peloMenu)
{
    // Without an edit state the grid is styled with 0 periods and a start of 1.
    const int periodos = m_edicaoCronograma ? m_edicaoCronograma->periodos : 0;
    VestirGradeCronograma(*gridCronograma, GradeCronograma::Obra, m_visao, periodos,
        m_edicaoCronograma ? m_edicaoCronograma->inicio : 1, peloMenu, !SomenteConsulta());
}

void PaginaCronogramaObra::mmiExibirCronogramaObraClick(VisaoCronograma visao)
{
    m_visao = visao;
    if (cdsCronograma->active())
        vestir(true);
}

// Only the groups, or back to the budget sheet's collapse filter.
void PaginaCronogramaObra::gridCronogramaIButtonClick()
{
    if (!cdsCronograma->active())
        return;
    // On this page the toggle falls back to the budget filter rather than to no filter, so
    // filtering stays on either way.
    const FiltroCronograma f = AlternarGruposCronograma(
        GradeCronograma::Obra, cdsCronograma->filter(), QLatin1String(FiltroOrcamento));
    cdsCronograma->setFilter(f.filtro);
    cdsCronograma->setFiltered(true);
    MostrarFiltroCronograma(*gridCronogramaIButton, f);
}

// The grid's percentages: typed on a budget row (not on the total rows), validated and applied
// to the row, its sub-rows when it is a group, the groups and the totals.
void PaginaCronogramaObra::ligarEdicaoCronograma()
{
    gridCronograma->setSomenteLeitura(SomenteConsulta());
    // Editable cells are the blue fields only, and never on the two total rows, whichever role is
    // in use.
    gridCronograma->OnPodeEditar = [this](data::Field *f) {
        const qint64 codigo
            = cdsCronograma->fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)->asInteger();
        return f && CampoAzulCronograma(f->fieldName()) && codigo != CodigoTotalSimples
            && codigo != CodigoTotalAcumulado;
    };
    // Without an edit state no validation is hooked, so typed values would have nowhere to go.
    if (!m_edicaoCronograma)
        return;
    // Periods run from 1 to the count inclusive; with 3 periods the fields are cron_pr_execucao_1
    // to cron_pr_execucao_3.
    for (int p = 1; p <= m_edicaoCronograma->periodos; ++p) {
        ligarInicioDuracao(p);
        data::Field *percentual = CampoDoPeriodo(*cdsCronograma, "cron_pr_execucao_", p);
        // p is captured by value, so each field reports its own period.
        percentual->OnValidate = [this, p](data::Field &f) {
            if (!m_edicaoCronograma)
                return;
            // An empty cell is sent as no value, which clears that period's percentage.
            const QString recusa = Documento().Cronograma().AlterarCronograma(*m_edicaoCronograma,
                cdsCronograma->fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)
                    ->asInteger(),
                p, f.isNull() ? std::optional<double>() : std::optional<double>(f.asFloat()));
            if (!recusa.isEmpty()) {
                shell::Mensagem(recusa, shell::TipoMensagem::Aviso, shell::BotaoOk);
                // After the message the typed value is abandoned quietly, so no second message is
                // shown.
                data::silentAbort();
            }
            // The apply step is deferred until the validation returns, because
            // AplicarEdicaoCronograma cancels and refills the very dataset whose field is being
            // validated.
            QTimer::singleShot(
                0, this, [this] { shell::Guardar([this] { AplicarEdicaoCronograma(); }); });
        };
    }
}

// Start and duration typed in the detailed view: any whole number stays, written back into the
// stored rows (a period without percentage keeps neither).
void PaginaCronogramaObra::ligarInicioDuracao(int periodo)
{
    // The two field names are built once, so the handler below can read both fields of the period.
    const QString inicio = CampoPeriodo("cron_nr_inicio_", periodo);
    const QString duracao = CampoPeriodo("cron_nr_duracao_", periodo);
    const auto inteiro = [](const data::Field *f) {
        return f->isNull() ? std::optional<int>() : std::optional<int>(int(f->asInteger()));
    };
    // Both fields get the same handler, so editing either one sends the start and the duration
    // together.
    for (const char *campo : {"cron_nr_inicio_", "cron_nr_duracao_"}) {
        CampoDoPeriodo(*cdsCronograma, campo, periodo)->OnValidate
            = [this, periodo, inicio, duracao, inteiro](data::Field &) {
                  if (!m_edicaoCronograma)
                      return;
                  Documento().Cronograma().AlterarInicioDuracao(*m_edicaoCronograma,
                      cdsCronograma->fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)
                          ->asInteger(),
                      periodo, inteiro(cdsCronograma->fieldByName(inicio)),
                      inteiro(cdsCronograma->fieldByName(duracao)));
                  QTimer::singleShot(
                      0, this, [this] { shell::Guardar([this] { AplicarEdicaoCronograma(); }); });
              };
    }
}

void PaginaCronogramaObra::AplicarEdicaoCronograma()
{
    // The timer can fire after the current work has changed; in that case the edit state belongs
    // to another work and nothing is applied.
    if (!m_edicaoCronograma || Documento().ObraAtual() != m_edicaoCronograma->obra)
        return;
    const EdicaoCronograma &e = *m_edicaoCronograma;
    data::ClientDataSet &g = *cdsCronograma;
    // The row code and the current column are read before the rebuild, so the cursor can return to
    // the same cell afterwards.
    const qint64 codigo = g.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)->asInteger();
    const data::Field *coluna
        = gridCronograma->campoDaColuna(gridCronograma->currentIndex().column());
    const QString campo = coluna ? coluna->fieldName() : QString();
    // Any pending edit is cancelled, because the values already live in the edit state and the
    // grid is about to be rebuilt from it.
    if (g.state() != data::DataSetState::Browse)
        g.cancel();
    Documento().Cronograma().GravarCronograma(e);
    AbrirGradeCronograma(
        g, DadosGradeCronograma(e.cronograma.linhas, e.periodos, false), e.periodos, false);
    ligarEdicaoCronograma();
    // The row is found by its budget code, since the rebuilt dataset keeps no cursor position.
    g.locate(tb_empreendimento_obra_orca::orca_nr_codigo, {codigo});
    if (!campo.isEmpty())
        gridCronograma->setCampoAtual(campo);
}

} // namespace vosk::budget
