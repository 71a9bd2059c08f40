/*
 * The window for the database export: the user picks a period, a format, sources, a destination
 * folder and tables, and btnOKClick turns these into OpcoesExportacao for ExportacaoBaseDados.
 * FormCreate loads the sources and periods from the server and checks every table. The folder
 * reaches m_pasta through the pastaEscolhida signal of ArvorePastas. While the export runs, the
 * inputs are disabled and the progress label and gauge appear; a scope guard enables the inputs
 * again whether the export returns or throws.
 */
#include "client/pricebase/ExportacaoBaseDadosFrm.h"

#include "client/pricebase/ArvorePastas.h"
#include "client/pricebase/ComandosPeriodo.h"
#include "client/pricebase/DadosJanelas.h"
#include "client/pricebase/ExportacaoBaseDados.h"
#include "client/pricebase/FormatosExportacao.h"
#include "client/pricebase/ImGauge.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::pricebase {

const QString TExportacaoBaseDadosForm::MensagemSemFonte
    = QStringLiteral("Favor selecionar ao menos uma fonte para exportação!");

namespace {

// Wraps one widget in a titled box; the box owns its layout, and the widget once it is added.
QGroupBox *Grupo(const QString &titulo, QWidget *conteudo)
{
    auto *grupo = new QGroupBox(titulo);
    auto *layout = new QVBoxLayout(grupo);
    layout->addWidget(conteudo);
    return grupo;
}

} // namespace

TExportacaoBaseDadosForm::TExportacaoBaseDadosForm(data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
{
    setObjectName(QStringLiteral("ExportacaoBaseDadosForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Exportação da Base de Dados");

    cmbPeriodo = new QComboBox;
    cmbPeriodo->setObjectName(QStringLiteral("cmbPeriodo"));
    chkUltimasAlteracoes = new QCheckBox(QStringLiteral("Últimas Alterações"));
    chkUltimasAlteracoes->setObjectName(QStringLiteral("chkUltimasAlteracoes"));
    chkUltimasAlteracoes->setEnabled(false);
    cmbFormato = new QComboBox;
    cmbFormato->setObjectName(QStringLiteral("cmbFormato"));
    // Each entry stores the format enum as an int, which btnOKClick casts back.
    for (const DescricaoFormato &f : FormatosExportacao())
        cmbFormato->addItem(f.legenda, int(f.formato));
    cmbFormato->setToolTip(TextoAjudaFormatos);
    auto *lblAjuda = new QLabel(TextoAjudaFormatos);
    lblAjuda->setWordWrap(true);
    edtNomeArquivo = new QLineEdit;
    edtNomeArquivo->setObjectName(QStringLiteral("edtNomeArquivo"));
    // Turns typed text to upper case and puts the cursor back, since setText moves it to the end.
    // setText does not emit textEdited, so this does not recurse.
    connect(edtNomeArquivo, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const int cursor = edtNomeArquivo->cursorPosition();
        edtNomeArquivo->setText(texto.toUpper());
        edtNomeArquivo->setCursorPosition(cursor);
    });

    gridFontes = new QListWidget;
    gridFontes->setObjectName(QStringLiteral("gridFontes"));
    // Selected rows, not checkboxes, are the sources exported; several may be selected.
    gridFontes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ShellTreeView = new ArvorePastas;
    ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
    lblPasta = new QLabel(QStringLiteral("..."));
    lblPasta->setObjectName(QStringLiteral("lblPasta"));
    connect(ShellTreeView, &ArvorePastas::pastaEscolhida, this,
        [this](const QString &pasta) { ShellTreeViewChange(pasta); });
    lstTabelas = new QListWidget;
    lstTabelas->setObjectName(QStringLiteral("lstTabelas"));
    // Items are added in TabelasExportacao order, so row i maps back to entry i in btnOKClick.
    for (const TabelaExportacao &t : TabelasExportacao()) {
        auto *item = new QListWidgetItem(t.legenda, lstTabelas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

    auto *topo = new QFormLayout;
    auto *linhaPeriodo = new QHBoxLayout;
    linhaPeriodo->addWidget(cmbPeriodo, 1);
    linhaPeriodo->addWidget(chkUltimasAlteracoes);
    topo->addRow(QStringLiteral("Período:"), linhaPeriodo);
    topo->addRow(QStringLiteral("Formato:"), cmbFormato);
    topo->addRow(QString(), lblAjuda);
    topo->addRow(QStringLiteral("Nome do Arquivo de Saída:"), edtNomeArquivo);

    auto *pastas = new QWidget;
    auto *layoutPastas = new QVBoxLayout(pastas);
    layoutPastas->setContentsMargins(0, 0, 0, 0);
    layoutPastas->addWidget(lblPasta);
    layoutPastas->addWidget(ShellTreeView);
    auto *meio = new QGridLayout;
    meio->addWidget(Grupo(QStringLiteral("Fontes"), gridFontes), 0, 0);
    meio->addWidget(Grupo(QStringLiteral("Pasta de Destino"), pastas), 0, 1);
    meio->addWidget(Grupo(QStringLiteral("Tabelas"), lstTabelas), 0, 2);

    lblProgresso = new QLabel;
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    Gauge = new TimGauge;
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setFixedSize(298, 25);
    Gauge->setGaugeSize(298);
    Gauge->setColor(CorDoNumero(15725294));
    Gauge->setFrontColor(CorDoNumero(9741964));
    // Hidden until an export runs; Habilitar then shows them in place of the folder label.
    lblProgresso->hide();
    Gauge->hide();

    btnOK = new QPushButton(QStringLiteral("&OK"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(
        btnOK, &QPushButton::clicked, this, [this] { shell::Guardar([this] { btnOKClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lblProgresso, 1);
    botoes->addWidget(Gauge);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);

    Corpo()->addLayout(topo);
    Corpo()->addLayout(meio, 1);
    Corpo()->addLayout(botoes);
}

void TExportacaoBaseDadosForm::FormCreate()
{
    TChildForm::FormCreate();
    shell::Guardar([this] {
        // Each source row shows "sigla - descrição" but keeps the sigla alone in UserRole, which
        // is what the export receives.
        for (const LinhaFonte &f : FontesDoBanco(m_broker)) {
            auto *item = new QListWidgetItem(
                QStringLiteral("%1 - %2").arg(f.sigla, f.descricao), gridFontes);
            item->setData(Qt::UserRole, f.sigla);
        }
        // Each period is stored as a three-value list (ano, mes, ordem), unpacked by
        // PeriodoEscolhido.
        for (const LinhaPeriodo &p : PeriodosDoBanco(m_broker))
            cmbPeriodo->addItem(TextoPeriodo(p.periodo),
                QVariantList {p.periodo.ano, p.periodo.mes, p.periodo.ordem});
        cmbPeriodo->setCurrentIndex(0);
    });
    // Every table starts checked.
    for (int i = 0; i < lstTabelas->count(); ++i)
        lstTabelas->item(i)->setCheckState(Qt::Checked);
}

Periodo TExportacaoBaseDadosForm::PeriodoEscolhido() const
{
    const QVariantList p = cmbPeriodo->currentData().toList();
    // Any other shape, such as no current item, gives a default Periodo.
    return p.size() == 3 ? Periodo {p[0].toInt(), p[1].toInt(), p[2].toInt()} : Periodo {};
}

void TExportacaoBaseDadosForm::ShellTreeViewChange(const QString &pasta)
{
    m_pasta = pasta;
    // An empty choice shows "..." and leaves m_pasta empty, which btnOKClick refuses.
    lblPasta->setText(pasta.isEmpty() ? QStringLiteral("...") : pasta);
}

void TExportacaoBaseDadosForm::Habilitar(bool ligado)
{
    // Cancel is disabled as well, so the window cannot be closed through it while the export runs.
    for (QWidget *w : {static_cast<QWidget *>(cmbPeriodo), static_cast<QWidget *>(cmbFormato),
             static_cast<QWidget *>(edtNomeArquivo), static_cast<QWidget *>(gridFontes),
             static_cast<QWidget *>(ShellTreeView), static_cast<QWidget *>(lstTabelas),
             static_cast<QWidget *>(btnOK), static_cast<QWidget *>(btnCancelar)})
        w->setEnabled(ligado);
    // The progress widgets and the folder label are always shown the opposite way to the inputs.
    lblProgresso->setVisible(!ligado);
    Gauge->setVisible(!ligado);
    lblPasta->setVisible(ligado);
}

void TExportacaoBaseDadosForm::btnOKClick()
{
    // Checked here as well as in Exportar, so the user is sent to the folder tree before any
    // options are gathered.
    if (m_pasta.isEmpty()) {
        shell::Mensagem(
            ExportacaoBaseDados::MensagemSemPasta, shell::TipoMensagem::Aviso, shell::BotaoOk);
        ShellTreeView->setFocus();
        return;
    }
    OpcoesExportacao opcoes;
    opcoes.periodo = PeriodoEscolhido();
    opcoes.pasta = m_pasta;
    opcoes.formato = FormatoExportacao(cmbFormato->currentData().toInt());
    opcoes.nomeArquivo = edtNomeArquivo->text();
    for (int i = 0; i < gridFontes->count(); ++i)
        if (gridFontes->item(i)->isSelected())
            opcoes.fontes.append(gridFontes->item(i)->data(Qt::UserRole).toString());
    for (int i = 0; i < lstTabelas->count(); ++i)
        if (lstTabelas->item(i)->checkState() == Qt::Checked)
            opcoes.tabelas.append(TabelasExportacao().at(i).numero);
    // At least one selected source is required.
    if (opcoes.fontes.isEmpty()) {
        shell::Mensagem(MensagemSemFonte, shell::TipoMensagem::Aviso, shell::BotaoOk);
        gridFontes->setFocus();
        return;
    }

    // Reset before the first report, so a second export starts from zero.
    Gauge->setPercent(0);
    Habilitar(false);
    // The controls come back whatever happens: a refused statement leaves the window usable.
    struct Religar
    {
        TExportacaoBaseDadosForm *janela;
        // The destructor runs on return and on any exception from Exportar. An exception skips the
        // success message and the close, and passes on to the caller.
        ~Religar() { janela->Habilitar(true); }
    } religar {this};
    // TipoBancoDaSessao chooses the statements for the kind of database connected.
    ExportacaoBaseDados exportacao(m_broker, TipoBancoDaSessao());
    // Each report updates the window's label and gauge and also shell::MostrarProgresso, with a
    // total of 100.
    exportacao.AoProgredir = [this](const ProgressoExportacao &p) {
        lblProgresso->setText(p.texto);
        Gauge->setPercent(p.percentual);
        shell::MostrarProgresso(p.texto, p.percentual, 100);
    };
    {
        // The inner scope limits EsperaAberta to the export, so it is gone before the success
        // message.
        shell::EsperaAberta espera;
        exportacao.Exportar(opcoes);
    }
    shell::Mensagem(
        ExportacaoBaseDados::MensagemSucesso, shell::TipoMensagem::Informacao, shell::BotaoOk);
    // Reached only when Exportar returned, so the window closes only after a successful export.
    actFecharExecute();
}

void TExportacaoBaseDadosForm::btnCancelarClick()
{
    actFecharExecute();
}

} // namespace vosk::pricebase
