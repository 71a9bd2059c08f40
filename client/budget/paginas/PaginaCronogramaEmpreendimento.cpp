/*
 * Shows the whole undertaking's schedule in a read-only grid filled from the document's schedule
 * builder. Entrar opens the wait dialog and asks Cronogramas to build; the result arrives through
 * cronogramaEmpreendimentoMontado, not as a return value. If the page is visible the grid is
 * filled at once; otherwise the result is held in m_pendente and shown by showEvent. The chosen
 * view and the groups-only filter are page state that is applied again on every rebuild, and
 * m_periodos keeps the period count so that a view change can restyle the grid without building it
 * again.
 */
#include "client/budget/paginas/PaginaCronogramaEmpreendimento.h"

#include "client/budget/Cronogramas.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/GradeCronograma.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace vosk::budget {

PaginaCronogramaEmpreendimento::PaginaCronogramaEmpreendimento(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::CronogramaEmpreendimento, "pagCronogramaEmp", ambiente)
{
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    // The button starts with a bare caption; MostrarFiltroCronograma then gives it the look of the
    // "no filter" state.
    gridCronogramaEmpIButton = Botao("gridCronogramaEmpIButton", "-", "");
    MostrarFiltroCronograma(*gridCronogramaEmpIButton,
        {QString(), false, QStringLiteral("Resume a tabela a exibição dos itens")});
    connect(gridCronogramaEmpIButton, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { gridCronogramaEmpIButtonClick(); }); });
    barra->addWidget(gridCronogramaEmpIButton);
    lblNomeObra4 = new QLabel(this);
    lblNomeObra4->setObjectName(QStringLiteral("lblNomeObra4"));
    barra->addWidget(lblNomeObra4, 1);
    barra->addWidget(BotaoVisaoCronograma(
        this, QStringLiteral("ExibirCronogramaEmpr"), [this](VisaoCronograma visao) {
            shell::Guardar([this, visao] { mmiExibirCronogramaEmprClick(visao); });
        }));
    layout->addLayout(barra);
    cdsCronogramaEmp = new data::ClientDataSet(this);
    cdsCronogramaEmp->setObjectName(QStringLiteral("cdsCronogramaEmp"));
    gridCronogramaEmp = new widgets::DBGrid(new widgets::DataSource(cdsCronogramaEmp, this), this);
    gridCronogramaEmp->setObjectName(QStringLiteral("gridCronogramaEmp"));
    gridCronogramaEmp->setSomenteLeitura(true);
    gridCronogramaEmp->ordenarPeloTitulo = false;
    layout->addWidget(gridCronogramaEmp, 1);
    connect(&Documento().Cronograma(), &Cronogramas::cronogramaEmpreendimentoMontado, this,
        [this](const CronogramaEmpreendimento &grade) {
            if (isVisible()) {
                // A grid shown directly makes any held one stale, so the held one is dropped.
                m_pendente.reset();
                mostrar(grade);
            } else {
                // The latest build replaces any earlier one held, so only the newest is shown when
                // the page appears.
                m_pendente = std::make_shared<CronogramaEmpreendimento>(grade);
            }
        });
}

void PaginaCronogramaEmpreendimento::showEvent(QShowEvent *evento)
{
    Pagina::showEvent(evento);
    // exchange empties m_pendente, so a held grid is shown only once.
    if (const std::shared_ptr<CronogramaEmpreendimento> grade = std::exchange(m_pendente, {}))
        mostrar(*grade);
}

// Turned to: the grid built with the wait dialog.
bool PaginaCronogramaEmpreendimento::Entrar()
{
    // The wait dialog stays open for the whole scope, and the progress bar is closed below even
    // when the build stops early.
    shell::EsperaAberta espera;
    AbrirEsperaCronograma();
    MontarCronogramaEmpreendimento();
    if (shell::TDlgEsperaForm *d = shell::DlgEsperaForm())
        d->encerrarProgresso();
    return true;
}

// Every work's schedule over the undertaking's periods (the document tells when it is built).
void PaginaCronogramaEmpreendimento::MontarCronogramaEmpreendimento()
{
    // With no undertaking open there is nothing to build, and the grid keeps whatever it last
    // showed.
    if (!Documento().Aberto())
        return;
    if (shell::TDlgEsperaForm *d = shell::DlgEsperaForm())
        d->iniciarProgresso(0, QStringLiteral("Calculando o Cronograma..."));
    // Lets the progress text paint before the long calculation while excluding user input, so no
    // click is handled in the middle of the build.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A new undertaking the user will not save stops the build here.
    if (!Ambiente().ExigirSalvarNovo())
        return;
    // The grid is filled later, by the signal handler connected in the constructor.
    Documento().Cronograma().MontarCronogramaEmpreendimento();
}

void PaginaCronogramaEmpreendimento::mostrar(const CronogramaEmpreendimento &grade)
{
    const data::ClientDataSet &e = Documento().Cadastro();
    const int periodos = Documento().Cronograma().PeriodosCronograma();
    // The code is padded to six digits, so 42 shows as "000042".
    lblNomeObra4->setText(
        QStringLiteral("%1").arg(
            e.fieldByName(tb_empreendimento::empr_nr_codigo)->asInteger(), 6, 10, QLatin1Char('0'))
        + QStringLiteral(" - ") + e.fieldByName(tb_empreendimento::empr_tx_descricao)->asString());
    AbrirGradeCronograma(
        *cdsCronogramaEmp, DadosGradeCronograma(grade.linhas, periodos, true), periodos, true);
    // The groups-only filter chosen earlier is applied again after the refill, and an empty filter
    // leaves every row visible.
    if (!m_filtro.filtro.isEmpty()) {
        cdsCronogramaEmp->setFilter(m_filtro.filtro);
        cdsCronogramaEmp->setFiltered(true);
    }
    // Kept after the grid is built, so a later view change styles the grid with this same period
    // count.
    m_periodos = periodos;
    // These are the same arguments the work page's vestir passes: a start of period 1, a build
    // rather than a menu choice, and no editing.
    VestirGradeCronograma(
        *gridCronogramaEmp, GradeCronograma::Empreendimento, m_visao, periodos, 1, false, false);
}

void PaginaCronogramaEmpreendimento::mmiExibirCronogramaEmprClick(VisaoCronograma visao)
{
    m_visao = visao;
    // Before the first build only the choice is stored; mostrar applies it later.
    if (cdsCronogramaEmp->active()) {
        VestirGradeCronograma(*gridCronogramaEmp, GradeCronograma::Empreendimento, m_visao,
            m_periodos, 1, true, false);
    }
}

// Only the groups (the works and their groups), or every row.
void PaginaCronogramaEmpreendimento::gridCronogramaEmpIButtonClick()
{
    if (!cdsCronogramaEmp->active())
        return;
    // The current filter is passed on only while it is active, so AlternarGruposCronograma can
    // tell which state it is toggling from.
    m_filtro = AlternarGruposCronograma(GradeCronograma::Empreendimento,
        cdsCronogramaEmp->filtered() ? cdsCronogramaEmp->filter() : QString(), QString());
    cdsCronogramaEmp->setFilter(m_filtro.filtro);
    // An empty filter turns filtering off, which brings back every row.
    cdsCronogramaEmp->setFiltered(!m_filtro.filtro.isEmpty());
    MostrarFiltroCronograma(*gridCronogramaEmpIButton, m_filtro);
}

} // namespace vosk::budget
