// The works of the undertaking window: insert, select (menu and buttons), the multiplier.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/calc/PrecoOrcamento.h"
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

void TEmpreendimentoForm::cdsObraNewRecord()
{
    data::ClientDataSet &o = *c.cdsObra;
    o.fieldByName(QStringLiteral("empr_nr_codigo"))
        ->setValue(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value());
    o.fieldByName(QStringLiteral("obra_nr_periodo_cronograma"))
        ->setValue(cdsCadastro->fieldByName(QStringLiteral("empr_nr_periodo_cronograma"))->value());
    o.fieldByName(QStringLiteral("obra_nr_periodo_inicio"))->setValue(qint64(1));
    o.fieldByName(QStringLiteral("obra_nr_fator_multiplicador"))->setValue(qint64(1));
}

// A new work: the next code, the last work's address copied.
void TEmpreendimentoForm::btnInserirObra2Click()
{
    data::ClientDataSet &o = *c.cdsObra;
    o.checkBrowseMode();
    int codigo = 1;
    QList<std::pair<QString, packet::Value>> endereco;
    const QStringList campos {QStringLiteral("obra_tx_endereco"), QStringLiteral("obra_tx_bairro"),
        QStringLiteral("obra_tx_municipio"), QStringLiteral("obra_tx_povoado"),
        QStringLiteral("obra_sg_estado")};
    if (!o.isEmpty()) {
        o.last();
        codigo = int(o.fieldByName(CodigoObra)->asInteger()) + 1;
        for (const QString &campo : campos)
            endereco.append({campo, o.fieldByName(campo)->value()});
    }
    o.append();
    o.fieldByName(CodigoObra)->setValue(qint64(codigo));
    for (const auto &[campo, valor] : endereco)
        o.fieldByName(campo)->setValue(valor);
    ObraOrcamento nova;
    nova.codigo = codigo;
    nova.fator = 1;
    m_orcamento.obras.append(nova);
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

// A new multiplier prices every row of the work again, rows under collapsed groups included.
void TEmpreendimentoForm::cdsObraFatorChange()
{
    // A work being inserted has no rows to price yet.
    if (Processando || AjustandoPlanilha || !c.cdsOrcamento->active()
        || c.cdsObra->state() == data::DataSetState::Insert) {
        return;
    }
    const int i = IndiceObra(m_orcamento, ObraAtual());
    if (i < 0)
        return;
    ObraOrcamento &obra = m_orcamento.obras[i];
    const data::Field *fator
        = c.cdsObra->fieldByName(QStringLiteral("obra_nr_fator_multiplicador"));
    obra.fator = fator->isNull() ? std::optional<int>() : int(fator->asInteger());
    obra.linhas = LerLinhasObra(*c.cdsOrcamento);
    const QList<LinhaOrcamento> antes = obra.linhas;
    obra.linhas = RecalcularFatorMultiplicador(obra.linhas, ContextoDaObra(m_orcamento, obra));
    ObraOrcamento anterior = obra;
    anterior.linhas = antes;
    {
        Bandeira ajustando(AjustandoPlanilha);
        Orcamento velho = m_orcamento;
        velho.obras[i] = anterior;
        EscreverOrcamento(c, velho, m_orcamento);
        FigurasEscritas(m_orcamento);
    }
    if (!Escondervalores1->isChecked())
        CalcularTotaisPlanilha(false);
}

} // namespace vosk::budget
