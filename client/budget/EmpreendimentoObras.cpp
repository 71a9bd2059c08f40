// The works of the undertaking window: insert, select (menu and buttons), the multiplier.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/widgets/DBRecordView.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace vosk::budget {

namespace {

const QString CodigoObra = QStringLiteral("obra_nr_codigo");

QString legendaObra(const data::ClientDataSet &obra)
{
    return obra.fieldByName(CodigoObra)->displayText() + QStringLiteral(" - ")
        + obra.fieldByName(QStringLiteral("obra_tx_descricao"))->asString();
}

} // namespace

// A new work: the next code, the last work's address copied.
void TEmpreendimentoForm::btnInserirObra2Click()
{
    m_doc->InserirObra();
    MontarMenuObras();
}

void TEmpreendimentoForm::btnInserirObra1Click()
{
    // A new undertaking is saved first, through the work page's question, which then inserts
    // its first work: a work appended before that save would go into it still empty and be
    // refused.
    if (cdsCadastro->state() == data::DataSetState::Insert)
        MostrarPagina(4);
    else {
        btnInserirObra2Click();
        MostrarPagina(4);
    }
    if (nbkEmpreendimento->currentIndex() != 4)
        return;
    if (QWidget *w = rvpObra->controle(QStringLiteral("obra_tx_descricao")))
        w->setFocus();
}

void TEmpreendimentoForm::btnPrevObraClick()
{
    c.cdsObra->checkBrowseMode();
    c.cdsObra->prior();
    MostrarPagina(nbkEmpreendimento->currentIndex());
}

void TEmpreendimentoForm::btnNextObraClick()
{
    c.cdsObra->checkBrowseMode();
    c.cdsObra->next();
    MostrarPagina(nbkEmpreendimento->currentIndex());
}

void TEmpreendimentoForm::SelecionarObraMenu(int obra)
{
    c.cdsObra->checkBrowseMode();
    c.cdsObra->locate(CodigoObra, {qint64(obra)});
    MostrarPagina(nbkEmpreendimento->currentIndex());
}

void TEmpreendimentoForm::MontarMenuObras()
{
    pupObra->clear();
    data::ClientDataSet &o = *c.cdsObra;
    if (!o.active())
        return;
    for (int r = 0; r < o.recordCount(); ++r) {
        o.withRecord(r, [&] {
            const int codigo = int(o.fieldByName(CodigoObra)->asInteger());
            QAction *a = pupObra->addAction(legendaObra(o));
            a->setData(codigo);
            connect(a, &QAction::triggered, this,
                [this, codigo] { shell::Guardar([this, codigo] { SelecionarObraMenu(codigo); }); });
        });
    }
}

} // namespace vosk::budget
