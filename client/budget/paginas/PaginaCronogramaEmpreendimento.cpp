#include "client/budget/paginas/PaginaCronogramaEmpreendimento.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/GradeCronograma.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace vosk::budget {

namespace cemp = campos::empreendimento;

PaginaCronogramaEmpreendimento::PaginaCronogramaEmpreendimento(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::CronogramaEmpreendimento, "pagCronogramaEmp", ambiente)
{
    auto *layout = new QVBoxLayout(this);
    lblNomeObra4 = new QLabel(this);
    lblNomeObra4->setObjectName(QStringLiteral("lblNomeObra4"));
    layout->addWidget(lblNomeObra4);
    cdsCronogramaEmp = new data::ClientDataSet(this);
    cdsCronogramaEmp->setObjectName(QStringLiteral("cdsCronogramaEmp"));
    gridCronogramaEmp = new widgets::DBGrid(new widgets::DataSource(cdsCronogramaEmp, this), this);
    gridCronogramaEmp->setObjectName(QStringLiteral("gridCronogramaEmp"));
    gridCronogramaEmp->setSomenteLeitura(true);
    gridCronogramaEmp->ordenarPeloTitulo = false;
    layout->addWidget(gridCronogramaEmp, 1);
    connect(&Documento(), &DocumentoEmpreendimento::cronogramaEmpreendimentoMontado, this,
        [this](const CronogramaEmpreendimento &grade) { mostrar(grade); });
}

// Turned to: the grid built with the wait dialog.
bool PaginaCronogramaEmpreendimento::Entrar()
{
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
    if (!Documento().Aberto())
        return;
    if (shell::TDlgEsperaForm *d = shell::DlgEsperaForm())
        d->iniciarProgresso(0, QStringLiteral("Calculando o Cronograma..."));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!Ambiente().ExigirSalvarNovo())
        return;
    Documento().MontarCronogramaEmpreendimento();
}

void PaginaCronogramaEmpreendimento::mostrar(const CronogramaEmpreendimento &grade)
{
    const data::ClientDataSet &e = Documento().Cadastro();
    const int periodos = Documento().PeriodosCronograma();
    lblNomeObra4->setText(
        QStringLiteral("%1").arg(e.fieldByName(cemp::Codigo)->asInteger(), 6, 10, QLatin1Char('0'))
        + QStringLiteral(" - ") + e.fieldByName(cemp::Descricao)->asString());
    AbrirGradeCronograma(
        *cdsCronogramaEmp, DadosGradeCronograma(grade.linhas, periodos, true), periodos, true);
    gridCronogramaEmp->setLayoutColunas(LayoutGradeCronograma(periodos, false));
}

} // namespace vosk::budget
