/*
 * Builds a child window where the user picks one price source and checks closed periods, then runs
 * the composition calculation of each checked period through a ReorganizacaoServicos batch.
 * FormCreate fills the source combo and the period list from the database and keeps m_periodos in
 * step with the list rows, so PeriodosMarcados can map checked rows back to periods.
 * btnIniciarClick disables the inputs, runs the batch once per period with its progress callback
 * wired to Mostrar, and re-enables the inputs when it returns. Mostrar maps progress steps 0 to 3
 * onto the period label and three step rows, and also feeds the shell wait dialog.
 */
#include "client/pricebase/ReorganizacaoServicosFrm.h"

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/DadosJanelas.h"
#include "client/pricebase/ReorganizacaoServicos.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/shell/gvFormIntegrator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace vosk::pricebase {

namespace {

// Outside the central installation the agency's own sources are not offered.
const QStringList FontesDaCentral
    = {QStringLiteral("DUVAK"), QStringLiteral("NUVA"), QStringLiteral("VOSK")};

} // namespace

TReorganizacaoServicosForm::TReorganizacaoServicosForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
{
    setObjectName(QStringLiteral("ReorganizacaoServicosForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Calculo de Composições de Preço");

    cmbFonte = new QComboBox;
    cmbFonte->setObjectName(QStringLiteral("cmbFonte"));
    lstPeriodos = new QListWidget;
    lstPeriodos->setObjectName(QStringLiteral("lstPeriodos"));
    // Periods flow down in columns and wrap into new columns as the list is resized.
    lstPeriodos->setFlow(QListView::TopToBottom);
    lstPeriodos->setWrapping(true);
    lstPeriodos->setResizeMode(QListView::Adjust);
    chkRecalcular = new QCheckBox(QStringLiteral("Recalcular Existentes"));
    chkRecalcular->setObjectName(QStringLiteral("chkRecalcular"));
    btnIniciar = new QPushButton(QStringLiteral("Iniciar"));
    btnIniciar->setObjectName(QStringLiteral("btnIniciar"));
    // The click runs inside shell::Guardar, as the loading in FormCreate does.
    connect(btnIniciar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnIniciarClick(); }); });
    lblPeriodo = new QLabel(QStringLiteral("Período: "));
    lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));

    auto *etapas = new QGridLayout;
    // Each step i takes two grid rows: row 2i holds arrow, label and check mark, and row 2i+1
    // holds the bar under the label (step 1 uses rows 2 and 3).
    for (int i = 0; i < 3; ++i) {
        imgSeta[i] = new QLabel(QStringLiteral("→"));
        imgSeta[i]->setObjectName(QStringLiteral("imgSeta%1").arg(i));
        imgConcluida[i] = new QLabel(QStringLiteral("✔"));
        imgConcluida[i]->setObjectName(QStringLiteral("imgConcluida%1").arg(i));
        lblEtapa[i] = new QLabel;
        lblEtapa[i]->setObjectName(QStringLiteral("lblEtapa%1").arg(i));
        pbEtapa[i] = new QProgressBar;
        pbEtapa[i]->setObjectName(QStringLiteral("pbEtapa%1").arg(i));
        pbEtapa[i]->setTextVisible(false);
        etapas->addWidget(imgSeta[i], 2 * i, 0);
        etapas->addWidget(lblEtapa[i], 2 * i, 1);
        etapas->addWidget(imgConcluida[i], 2 * i, 2);
        etapas->addWidget(pbEtapa[i], 2 * i + 1, 1);
    }
    // Must follow the loop, since Reiniciar touches all twelve step widgets; the window opens with
    // no arrow, no check mark and empty bars.
    Reiniciar();

    auto *topo = new QFormLayout;
    topo->addRow(QStringLiteral("Fonte:"), cmbFonte);
    topo->addRow(QStringLiteral("Períodos:"), lstPeriodos);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(chkRecalcular);
    botoes->addStretch();
    botoes->addWidget(btnIniciar);
    Corpo()->addLayout(topo, 1);
    Corpo()->addLayout(botoes);
    Corpo()->addWidget(lblPeriodo);
    Corpo()->addLayout(etapas);
}

void TReorganizacaoServicosForm::FormCreate()
{
    TChildForm::FormCreate();
    shell::Guardar([this] {
        const packet::Table config = m_broker.Select(SqlConfigReorganizacao());
        // An empty configuration counts as not central.
        const bool central = config.rowCount() > 0
            && packet::toText(config.value(0, 0)).trimmed() == QLatin1String("DUVAK");
        // The default source is column 1 of the first configuration row, or empty when there is
        // none.
        const QString padrao
            = config.rowCount() == 0 ? QString() : packet::toText(config.value(0, 1)).trimmed();
        // Each item shows "sigla - descrição" but carries only the sigla as data, which
        // FonteEscolhida returns.
        for (const LinhaFonte &f : FontesDoBanco(m_broker))
            if (central || !FontesDaCentral.contains(f.sigla))
                cmbFonte->addItem(QStringLiteral("%1 - %2").arg(f.sigla, f.descricao), f.sigla);
        // findData gives -1 when the default is empty or was filtered out; max falls back to the
        // first source.
        cmbFonte->setCurrentIndex(std::max(cmbFonte->findData(padrao), 0));
        // Rows are appended in the same order as m_periodos, so list row i is period
        // m_periodos[i]; PeriodosMarcados depends on this pairing.
        for (const LinhaPeriodo &p : PeriodosDoBanco(m_broker, true)) {
            m_periodos.append(p.periodo);
            auto *item = new QListWidgetItem(TextoPeriodo(p.periodo), lstPeriodos);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });
}

QString TReorganizacaoServicosForm::FonteEscolhida() const
{
    // Gives an empty string when the combo has no items, which makes btnIniciarClick do nothing.
    return cmbFonte->currentData().toString();
}

QList<Periodo> TReorganizacaoServicosForm::PeriodosMarcados() const
{
    QList<Periodo> marcados;
    for (int i = 0; i < lstPeriodos->count(); ++i)
        if (lstPeriodos->item(i)->checkState() == Qt::Checked)
            marcados.append(m_periodos.at(i));
    return marcados;
}

void TReorganizacaoServicosForm::Reiniciar()
{
    for (int i = 0; i < 3; ++i) {
        lblEtapa[i]->clear();
        pbEtapa[i]->setValue(0);
        imgSeta[i]->setVisible(false);
        imgConcluida[i]->setVisible(false);
    }
}

void TReorganizacaoServicosForm::Habilitar(bool ligado)
{
    cmbFonte->setEnabled(ligado);
    lstPeriodos->setEnabled(ligado);
    btnIniciar->setEnabled(ligado);
}

void TReorganizacaoServicosForm::Mostrar(const ProgressoReorganizacao &p)
{
    // Step 0 announces a new period: every step row is cleared and the period text is shown.
    if (p.etapa == 0) {
        Reiniciar();
        lblPeriodo->setText(p.texto);
    } else if (p.etapa <= 3) {
        // Steps 1 to 3 map to rows 0 to 2, and only the current unfinished step shows its arrow;
        // an empty text keeps the step's previous label.
        const int i = p.etapa - 1;
        for (int j = 0; j < 3; ++j)
            imgSeta[j]->setVisible(j == i && !p.concluida);
        if (!p.texto.isEmpty())
            lblEtapa[i]->setText(p.texto);
        // The maximum is kept within 1 and INT_MAX, so a total of 0 gives 1 and the bar still has
        // a range. The position stays within 0 and that maximum: posicao 7 with total 5 shows 5.
        pbEtapa[i]->setMaximum(int(std::clamp<qint64>(p.total, 1, INT_MAX)));
        pbEtapa[i]->setValue(int(std::clamp<qint64>(p.posicao, 0, pbEtapa[i]->maximum())));
        imgConcluida[i]->setVisible(p.concluida);
    }
    // The wait dialog tells it too, over whatever window is in front.
    const bool etapa = p.etapa >= 1 && p.etapa <= 3;
    // For a step, the dialog shows the period and step lines with position and total; for step 0
    // or an out-of-range step, it shows the period line alone with 0 and 0.
    shell::MostrarProgresso(etapa
            ? lblPeriodo->text() + QLatin1Char('\n') + lblEtapa[p.etapa - 1]->text()
            : lblPeriodo->text(),
        etapa ? p.posicao : 0, etapa ? p.total : 0);
}

// Every checked period, newest first; a period the legacy rule refuses is told and skipped, and
// then the run ends without the success message. A failure rolls its period back and ends the
// run with the server's message; the periods before it stay stored.
void TReorganizacaoServicosForm::btnIniciarClick()
{
    const QString fonte = FonteEscolhida();
    const QList<Periodo> periodos = PeriodosMarcados();
    // Nothing runs without a source and at least one checked period.
    if (fonte.isEmpty() || periodos.isEmpty())
        return;
    Habilitar(false);
    // The guard's destructor re-enables the inputs on every way out of this function, including an
    // exception thrown by the batch.
    struct Religar
    {
        TReorganizacaoServicosForm *janela;
        ~Religar() { janela->Habilitar(true); }
    } religar {this};
    ReorganizacaoServicos lote(m_broker);
    lote.DefinirUsuario(shell::Sessao().UsuarioLogin, QSysInfo::machineHostName());
    lote.recalcularExistentes = chkRecalcular->isChecked();
    lote.AoProgredir = [this](const ProgressoReorganizacao &p) { Mostrar(p); };
    bool recusado = false;
    for (const Periodo &periodo : periodos) {
        bool recusadoAgora = false;
        {
            // The wait scope covers only the calculation, so it has ended before any refusal
            // message is shown.
            shell::EsperaAberta espera;
            recusadoAgora = lote.CalcularComposicoes(fonte, periodo).recusado;
        }
        // A refusal does not stop the loop; later periods still run, and recusado withholds the
        // success message at the end.
        if (recusadoAgora) {
            recusado = true;
            shell::Mensagem(ReorganizacaoServicos::MensagemRecusa, shell::TipoMensagem::Informacao,
                shell::BotaoOk);
        }
    }
    if (!recusado)
        shell::Mensagem(ReorganizacaoServicos::MensagemSucesso, shell::TipoMensagem::Informacao,
            shell::BotaoOk);
    // The window closes after every run that reaches here, refused or not.
    actFecharExecute();
}

} // namespace vosk::pricebase
