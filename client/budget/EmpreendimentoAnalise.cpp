// The proposal analysis of the current work, opened from the work page ("Analisar a Proposta da
// Obra"; the budget page's hidden button does the same): one analysis window at a time, filled
// again from the current work and the undertaking's thresholds at every press.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/AnalisePropostaFrm.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

namespace vosk::budget {

namespace {

const QString NomeAnalise = QStringLiteral("AnalisePropostaForm");

QMdiArea *areaDaJanela(const QWidget *janela)
{
    const auto *sub = qobject_cast<const QMdiSubWindow *>(janela->parentWidget());
    return sub ? sub->mdiArea() : nullptr;
}

} // namespace

void TEmpreendimentoForm::montarAnalise()
{
    btnAnalise2
        = BotaoDaPagina(paginas.at(4), "btnAnalise2", "Análise", "Analisar a Proposta da Obra");
    if (QBoxLayout *barra = BarraDoBotao(paginas.at(4), "btnInserirObra2"))
        barra->addWidget(btnAnalise2);
    btnAnalise1 = BotaoDaPagina(paginas.at(5), "btnAnalise1", "Análise", "Análisar proposta");
    btnAnalise1->hide();
    connect(btnAnalise2, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnAnalise2Click(); }); });
    connect(btnAnalise1, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnAnalise1Click(); }); });
}

void TEmpreendimentoForm::btnAnalise1Click()
{
    btnAnalise2Click();
}

// The open analysis window, in the main window's area or on its own; none when closed.
TAnalisePropostaForm *TEmpreendimentoForm::AnaliseAberta() const
{
    if (QMdiArea *area = areaDaJanela(this)) {
        for (QMdiSubWindow *s : area->subWindowList()) {
            if (s->widget() && s->widget()->objectName() == NomeAnalise)
                return qobject_cast<TAnalisePropostaForm *>(s->widget());
        }
        return nullptr;
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == NomeAnalise && w->isVisible())
            return qobject_cast<TAnalisePropostaForm *>(w);
    }
    return nullptr;
}

void TEmpreendimentoForm::btnAnalise2Click()
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty() || !c.cdsObra->active()
        || c.cdsObra->isEmpty()) {
        return;
    }
    TAnalisePropostaForm *analise = AnaliseAberta();
    QMdiArea *area = areaDaJanela(this);
    if (!analise) {
        analise = new TAnalisePropostaForm(*m_doc);
        analise->setAttribute(Qt::WA_DeleteOnClose);
        if (area)
            area->addSubWindow(analise);
        analise->Criar();
    }
    // The thresholds as the user types them ("20,00").
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    const auto texto = [this, &brasil](const char *campo) {
        const data::Field *f = cdsCadastro->fieldByName(QLatin1String(campo));
        return f->isNull() ? QString() : brasil.toString(f->asFloat(), 'f', 2);
    };
    analise->Analisar({texto("empr_pr_subitem_maior"), texto("empr_pr_subitem_menor"),
        texto("empr_pr_total_maior"), texto("empr_pr_total_menor"),
        texto("empr_pr_peso_item_maior")});
    analise->show();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(analise->parentWidget())) {
        sub->show();
        sub->move(1, 20);
        area->setActiveSubWindow(sub);
    } else {
        analise->move(1, 20);
    }
}

} // namespace vosk::budget
