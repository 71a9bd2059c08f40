// The undertaking as a whole in its window: opening one by its code, deleting and duplicating
// it, the closing question, the command states that follow the record, the BDI captions and the
// reference period chosen from the closed periods.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBRecordView.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace vosk::budget {

using shell::BotaoCancelar;
using shell::BotaoNao;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

int inteiro(const data::ClientDataSet &ds, const char *campo)
{
    return int(ds.fieldByName(QLatin1String(campo))->asInteger());
}

pricebase::Periodo periodoDe(const data::ClientDataSet &ds)
{
    return {inteiro(ds, "peri_nr_ano"), inteiro(ds, "peri_nr_mes"), inteiro(ds, "peri_nr_ordem")};
}

} // namespace

// The horizontal bar of a page that holds the named button.
QBoxLayout *BarraDoBotao(QWidget *pagina, const char *botao)
{
    auto *b = pagina->findChild<QWidget *>(QLatin1String(botao));
    for (QBoxLayout *l : pagina->findChildren<QBoxLayout *>()) {
        if (b && l->indexOf(b) >= 0)
            return l;
    }
    return nullptr;
}

QToolButton *BotaoDaPagina(QWidget *pagina, const char *nome, const char *texto, const char *dica)
{
    auto *b = new QToolButton(pagina);
    b->setObjectName(QLatin1String(nome));
    b->setText(QString::fromUtf8(texto));
    b->setToolTip(QString::fromUtf8(dica));
    return b;
}

void TEmpreendimentoForm::montarCiclo()
{
    actDuplicacaoEmpreendimento = new QAction(QStringLiteral("Duplicar Empreendimento"), this);
    actDuplicacaoEmpreendimento->setObjectName(QStringLiteral("actDuplicacaoEmpreendimento"));
    actDuplicacaoEmpreendimento->setToolTip(
        QStringLiteral("Cria uma cópia do empreendimento atual"));
    mmiEditar->addAction(actDuplicacaoEmpreendimento);
    tbrEditar->addAction(actDuplicacaoEmpreendimento);
    shell::LigarAcao(
        actDuplicacaoEmpreendimento, this, [this] { actDuplicacaoEmpreendimentoExecute(); });

    QBoxLayout *barra = BarraDoBotao(paginas.at(0), "btnInserirObra1");
    btnObraUp = BotaoDaPagina(
        paginas.at(0), "btnObraUp", "↑", "Troca a posição da obra atual com a de cima");
    btnObraDown = BotaoDaPagina(
        paginas.at(0), "btnObraDown", "↓", "Troca a posição da obra atual com a de baixo");
    if (barra) {
        barra->insertWidget(1, btnObraUp);
        barra->insertWidget(2, btnObraDown);
    }
    connect(btnObraUp, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnObraUpClick(); }); });
    connect(btnObraDown, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnObraDownClick(); }); });

    // The reference period: one of the closed periods, by its name.
    cbxReferencia = new QComboBox(paginas.at(0));
    cbxReferencia->setObjectName(QStringLiteral("cbxReferencia"));
    // wide enough for the longest period's name ("setembro/2024-1")
    cbxReferencia->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbxReferencia->setMinimumContentsLength(16);
    if (auto *pagina = qobject_cast<QBoxLayout *>(paginas.at(0)->layout())) {
        auto *linha = new QHBoxLayout;
        linha->addWidget(new QLabel(QStringLiteral("Referência"), paginas.at(0)));
        linha->addWidget(cbxReferencia);
        linha->addStretch();
        pagina->insertLayout(1, linha);
    }
    connect(cbxReferencia, &QComboBox::activated, this, [this](int indice) {
        shell::Guardar([this, indice] { cdsCadastroReferenciaValidate(indice); });
    });

    const auto comandos = [this] { AtualizarComandosRegistro(); };
    connect(c.cdsObra, &data::ClientDataSet::stateChanged, this, comandos);
    connect(c.cdsObra, &data::ClientDataSet::dataSetChanged, this, comandos);
    connect(c.cdsObra, &data::ClientDataSet::recordInserted, this, comandos);
    connect(c.cdsObra, &data::ClientDataSet::recordRemoved, this, comandos);
}

// The closed periods, the latest first, with the undertaking's one chosen.
void TEmpreendimentoForm::PreencherReferencias()
{
    const QSignalBlocker quieto(cbxReferencia);
    cbxReferencia->clear();
    if (!cdsPeriodo->active())
        return;
    const bool registro = cdsCadastro->active() && !cdsCadastro->isEmpty();
    const pricebase::Periodo atual = registro ? periodoDe(*cdsCadastro) : pricebase::Periodo {};
    for (int r = 0; r < cdsPeriodo->recordCount(); ++r) {
        cdsPeriodo->withRecord(r, [&] {
            const pricebase::Periodo p = periodoDe(*cdsPeriodo);
            cbxReferencia->addItem(
                pricebase::TextoPeriodo(p), QList<QVariant> {p.ano, p.mes, p.ordem});
            if (p == atual)
                cbxReferencia->setCurrentIndex(cbxReferencia->count() - 1);
        });
    }
    if (!registro || atual.ano <= 0)
        cbxReferencia->setCurrentIndex(-1);
    cbxReferencia->setEnabled(registro && !SomenteConsulta());
}

// A period chosen: its year, month and order become the undertaking's reference.
void TEmpreendimentoForm::cdsCadastroReferenciaValidate(int indice)
{
    if (indice < 0 || SomenteConsulta() || !cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    const QList<QVariant> p = cbxReferencia->itemData(indice).toList();
    if (p.size() != 3
        || pricebase::Periodo {p[0].toInt(), p[1].toInt(), p[2].toInt()}
            == periodoDe(*cdsCadastro)) {
        return;
    }
    if (m_doc->DefinirReferencia({p[0].toInt(), p[1].toInt(), p[2].toInt()}))
        dtsCadastroStateChange();
}

void TEmpreendimentoForm::AbrirEmpreendimento(int codigo)
{
    m_doc->Abrir(codigo);
    PrepararEmpreendimentoAberto();
}

// Delete: the undertaking with everything under it (the server removes the nested rows with
// it), in one transaction. A refusal brings everything back with the server's message.
void TEmpreendimentoForm::actExcluirExecute()
{
    if (SomenteConsulta() || !cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    if (Mensagem(QStringLiteral("Deseja realmente excluir permanentemente o empreendimento atual?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim) {
        return;
    }
    {
        shell::EsperaAberta espera;
        try {
            m_doc->Excluir();
        } catch (...) {
            ModoCadastro = 2;
            MontarMenuObras();
            dtsCadastroStateChange();
            throw;
        }
    }
    ModoCadastro = 2;
    AplicarModoExibicao(u'S');
    m_doc->AposExcluir();
    MontarMenuObras();
    setWindowTitle(QStringLiteral("Empreendimento"));
    MostrarPagina(0);
    PreencherReferencias();
    dtsCadastroStateChange();
    AtualizarAcoes();
}

// Refresh: the configuration and the companies read again; the undertaking itself is not.
void TEmpreendimentoForm::actAtualizarExecute()
{
    shell::EsperaAberta espera;
    for (data::ClientDataSet *ds : {cdsConfig, cdsEmpresa}) {
        ds->close();
        ds->open();
    }
}

// Duplicate: the stored undertaking copied by the server, the copy opened. Offered only while
// browsing with nothing pending, so nothing typed is ever dropped.
void TEmpreendimentoForm::actDuplicacaoEmpreendimentoExecute()
{
    if (SomenteConsulta() || ModoCadastro != 2 || HaAlteracoesPendentes() || !cdsCadastro->active()
        || cdsCadastro->isEmpty()) {
        return;
    }
    const int codigo = inteiro(*cdsCadastro, "empr_nr_codigo");
    if (codigo <= 0)
        return;
    if (Mensagem(QStringLiteral("Deseja realmente duplicar o empreendimento atual?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim) {
        return;
    }
    AbrirEmpreendimento(m_doc->Duplicar());
}

// Closing with changes pending: saved (Yes), undone (No) or kept (Cancel). A save that did not
// succeed keeps the window open with everything still pending.
void TEmpreendimentoForm::closeEvent(QCloseEvent *event)
{
    if (HaAlteracoesPendentes()) {
        const int r = Mensagem(QStringLiteral("Foram feitas algumas modificações que ainda não "
                                              "foram salvas, deseja salvá-las antes de sair?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao | BotaoCancelar);
        if (r == BotaoSim)
            shell::Guardar([this] { actSalvarExecute(); });
        else if (r == BotaoNao)
            shell::Guardar([this] { actDesfazerExecute(); });
        if (r != BotaoSim && r != BotaoNao) {
            event->ignore();
            return;
        }
        if (HaAlteracoesPendentes()) {
            event->ignore();
            return;
        }
    }
    shell::TChildForm::closeEvent(event);
}

// The commands that follow the record, beside the base window's: delete and duplicate while
// browsing with nothing pending, the works' order with two works or more; none of them, and no
// save, for the consultation role.
void TEmpreendimentoForm::AtualizarComandosRegistro()
{
    if (!actDuplicacaoEmpreendimento)
        return;
    const bool consulta = SomenteConsulta();
    const bool registro = cdsCadastro->active() && !cdsCadastro->isEmpty();
    const bool parado = ModoCadastro == 2 && !HaAlteracoesPendentes();
    actExcluir->setEnabled(!consulta && parado && registro);
    actDuplicacaoEmpreendimento->setEnabled(
        !consulta && parado && registro && inteiro(*cdsCadastro, "empr_nr_codigo") > 0);
    const int obras = registro && c.cdsObra->active() ? c.cdsObra->recordCount() : 0;
    btnObraUp->setEnabled(!consulta && obras > 1);
    btnObraDown->setEnabled(!consulta && obras > 1);
    for (QToolButton *b : {btnDuplicarObra1, btnDuplicarObra2, btnExcluirObra1, btnExcluirObra2}) {
        if (b)
            b->setEnabled(!consulta && obras > 0);
    }
    if (consulta) {
        actSalvar->setEnabled(false);
        actDesfazer->setEnabled(false);
    }
    atualizarEditabilidade();
    if (registro)
        atualizarTotaisMostrados();
}

// The captions of the BDI panels: with the undertaking's percentage when it is above 0.
QString TEmpreendimentoForm::LegendaBDI(int painel) const
{
    const bool registro = cdsCadastro->active() && !cdsCadastro->isEmpty();
    const data::Field *bdi
        = registro ? cdsCadastro->fieldByName(QStringLiteral("empr_pr_bdi")) : nullptr;
    if (!bdi || bdi->asFloat() <= 0)
        return painel == 3 ? QStringLiteral("B.D.I.") : QStringLiteral("Valor do B.D.I.");
    static const char *const Legendas[] = {"Vlr B.D.I. do Empreendimento(", "Vlr B.D.I. da Obra(",
        "B.D.I. da Obra(", "Vlr B.D.I. do Empreendimento("};
    const QString t
        = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(bdi->asFloat(), 'f', 2);
    return QString::fromUtf8(Legendas[std::clamp(painel, 1, 4) - 1]) + t + QStringLiteral(")");
}

} // namespace vosk::budget
