/*
 * Opens the proposal analysis window, or reuses it, and fills it again from the open undertaking's
 * thresholds. AnaliseAberta looks for the window by its object name: among the subwindows of the
 * MDI area when the undertaking window sits in one, and otherwise among the visible top-level
 * widgets. Executar creates a form only when none is found. It then formats the five thresholds as
 * money text, passes them to Analisar, and shows the window and brings it forward.
 */
#include "client/budget/comandos/ComandoAnalisar.h"

#include "client/budget/AnalisePropostaFrm.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "core/Dinheiro.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace vosk::budget {

namespace {

// The lookup matches windows by this object name, so a form that lacks it is never found again and
// each press creates another.
const QString NomeAnalise = QStringLiteral("AnalisePropostaForm");

QMdiArea *areaDaJanela(const QWidget *janela)
{
    // Returns null when the window's parent is not a QMdiSubWindow, which means the window is not
    // inside an MDI area.
    const auto *sub = qobject_cast<const QMdiSubWindow *>(janela->parentWidget());
    return sub ? sub->mdiArea() : nullptr;
}

} // namespace

// The open analysis window, in the main window's area or on its own; none when closed.
TAnalisePropostaForm *ComandoAnalisar::AnaliseAberta() const
{
    if (QMdiArea *area = areaDaJanela(Ambiente().Janela())) {
        for (QMdiSubWindow *s : area->subWindowList()) {
            if (s->widget() && s->widget()->objectName() == NomeAnalise)
                return qobject_cast<TAnalisePropostaForm *>(s->widget());
        }
        // Inside an area, only its subwindows are searched; top-level widgets are not.
        return nullptr;
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == NomeAnalise && w->isVisible())
            return qobject_cast<TAnalisePropostaForm *>(w);
    }
    return nullptr;
}

void ComandoAnalisar::Executar()
{
    DocumentoEmpreendimento &d = Documento();
    if (!d.Aberto() || !d.Conjuntos().cdsObra->active() || d.Conjuntos().cdsObra->isEmpty())
        return;
    TAnalisePropostaForm *analise = AnaliseAberta();
    QMdiArea *area = areaDaJanela(Ambiente().Janela());
    if (!analise) {
        analise = new TAnalisePropostaForm(d);
        // A new form is deleted when it closes, so AnaliseAberta stops finding it after the user
        // closes it.
        analise->setAttribute(Qt::WA_DeleteOnClose);
        if (area)
            area->addSubWindow(analise);
        analise->Criar();
    }
    // The thresholds as the user types them ("20,00").
    LimitesTexto limites;
    const auto texto = [&](const QString &campo) {
        const data::Field *f = d.Cadastro().fieldByName(campo);
        // A null threshold becomes empty text rather than a formatted zero.
        return f->isNull() ? QString() : formatarDinheiro(f->asFloat());
    };
    limites.itemMaior = texto(tb_empreendimento::empr_pr_subitem_maior);
    limites.itemMenor = texto(tb_empreendimento::empr_pr_subitem_menor);
    limites.totalMaior = texto(tb_empreendimento::empr_pr_total_maior);
    limites.totalMenor = texto(tb_empreendimento::empr_pr_total_menor);
    limites.pesoMaior = texto(tb_empreendimento::empr_pr_peso_item_maior);
    analise->Analisar(limites);
    analise->show();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(analise->parentWidget())) {
        sub->show();
        // Over a maximized window the analysis shows maximized too: moved, its bottom strip
        // would leave the area.
        if (!sub->isMaximized())
            sub->move(1, 20);
        area->setActiveSubWindow(sub);
    } else {
        // Without an area the form is a top-level window, and it is placed at the same offset.
        analise->move(1, 20);
    }
}

} // namespace vosk::budget
