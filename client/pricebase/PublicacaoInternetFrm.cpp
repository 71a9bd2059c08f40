/*
 * Publishes the package of one closed period for the checked sources into a chosen folder, and
 * shows which periods already have a publication. The constructor builds the period grid, the
 * folder tree and the source list, and wires them up. FormCreate fills the grid through
 * LerPeriodos and lists the sources from the database. btnOKClick checks that a row and a folder
 * are chosen and collects the checked sources. It then disables the controls while
 * PublicacaoInternet::Publicar runs, with its progress and questions routed to this window. The
 * window closes after a success, or after a failure whose message ends like
 * MensagemNaoRegistrada's last line; any other error is rethrown.
 */
#include "client/pricebase/PublicacaoInternetFrm.h"

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ArvorePastas.h"
#include "client/pricebase/PublicacaoInternet.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"
#include "core/Erro.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vosk::pricebase {

// Shown by btnOKClick when no destination folder has been chosen; focus then goes to the folder
// tree.
const QString TPublicacaoInternetForm::MensagemSemPasta
    = QStringLiteral("Favor informar o caminho de destino para publicação!");

TPublicacaoInternetForm::TPublicacaoInternetForm(data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
{
    setObjectName(QStringLiteral("PublicacaoInternetForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Publicacao de Preços p/ Internet");

    // Five columns, filled in LerPeriodos in the same order as these headers.
    gridPeriodos = new QTableWidget(0, 5);
    gridPeriodos->setObjectName(QStringLiteral("gridPeriodos"));
    gridPeriodos->setHorizontalHeaderLabels(
        {QStringLiteral("Ano"), QStringLiteral("Mês"), QStringLiteral("Ordem"),
            QStringLiteral("Data de Fechamento"), QStringLiteral("Data de Publicação")});
    // Whole-row, single selection: the current row is the period that OK publishes.
    gridPeriodos->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridPeriodos->setSelectionMode(QAbstractItemView::SingleSelection);
    gridPeriodos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPeriodos->verticalHeader()->hide();
    gridPeriodos->horizontalHeader()->setStretchLastSection(true);

    ShellTreeView = new ArvorePastas;
    ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
    lblPasta = new QLabel(QStringLiteral("..."));
    lblPasta->setObjectName(QStringLiteral("lblPasta"));
    // The tree's choice reaches m_pasta only through ShellTreeViewChange.
    connect(ShellTreeView, &ArvorePastas::pastaEscolhida, this,
        [this](const QString &pasta) { ShellTreeViewChange(pasta); });
    lstFontes = new QListWidget;
    lstFontes->setObjectName(QStringLiteral("lstFontes"));

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(gridPeriodos, 1);
    auto *legendas = new QHBoxLayout;
    legendas->setSpacing(12);
    // The caption colours match the grid, where LerPeriodos paints every cell of an unpublished
    // period red.
    legendas->addWidget(Legenda(QStringLiteral("Publicação Já Efetuada"), QColor(), Qt::black));
    legendas->addWidget(Legenda(QStringLiteral("Publicação não Efetuada"), QColor(), Qt::red));
    legendas->addStretch();
    esquerda->addLayout(legendas);
    auto *pastas = new QVBoxLayout;
    pastas->addWidget(lblPasta);
    pastas->addWidget(ShellTreeView, 1);
    auto *grupoFontes = new QGroupBox(QStringLiteral("Fontes"));
    (new QVBoxLayout(grupoFontes))->addWidget(lstFontes);
    auto *meio = new QHBoxLayout;
    // The period grid and the folder tree take two shares of the width each, and the sources box
    // takes one.
    meio->addLayout(esquerda, 2);
    meio->addLayout(pastas, 2);
    meio->addWidget(grupoFontes, 1);

    lblProgresso = new QLabel;
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    pbProgresso = new QProgressBar;
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setTextVisible(false);
    // Hidden until a publication starts; btnOKClick shows them and hides them again after a
    // failure.
    lblProgresso->hide();
    pbProgresso->hide();
    btnOK = new QPushButton(QStringLiteral("&OK"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(
        btnOK, &QPushButton::clicked, this, [this] { shell::Guardar([this] { btnOKClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblProgresso, 1);
    rodape->addWidget(pbProgresso, 1);
    rodape->addWidget(btnOK);
    rodape->addWidget(btnCancelar);

    Corpo()->addLayout(meio, 1);
    Corpo()->addLayout(rodape);
}

void TPublicacaoInternetForm::FormCreate()
{
    TChildForm::FormCreate();
    // Each source is listed by its sigla, with its description as the tooltip, and starts checked;
    // btnOKClick sends the item texts of the checked ones.
    shell::Guardar([this] {
        LerPeriodos();
        for (const LinhaFonte &f : FontesDoBanco(m_broker)) {
            auto *item = new QListWidgetItem(f.sigla, lstFontes);
            item->setToolTip(f.descricao);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    });
}

// The closed periods with the publication date of their monthly package; a period never
// published shows its text in red.
void TPublicacaoInternetForm::LerPeriodos()
{
    // Cleared first so that a publication no longer returned does not keep its date.
    m_publicacoes.clear();
    const packet::Table publicadas = m_broker.Select(SqlPeriodosPublicados());
    // Reads a cell as text and then as an integer; text that is not a number becomes 0.
    const auto inteiro = [&publicadas](qsizetype r, int c) {
        return packet::toText(publicadas.value(r, c)).toInt();
    };
    // The first three columns form the period key and the fourth holds its publication date; when
    // a key repeats, the later row wins.
    for (qsizetype r = 0; r < publicadas.rowCount(); ++r)
        m_publicacoes.insert(
            {inteiro(r, 0), inteiro(r, 1), inteiro(r, 2)}, DataHoraDe(publicadas.value(r, 3)));
    m_periodos = PeriodosDoBanco(m_broker, true);
    // Remembers the current row, or row 0 when none is selected (-1), so a reload keeps the
    // selection.
    const int atual = std::max(gridPeriodos->currentRow(), 0);
    gridPeriodos->setRowCount(int(m_periodos.size()));
    for (int i = 0; i < m_periodos.size(); ++i) {
        const LinhaPeriodo &p = m_periodos[i];
        // A period with no entry gets a null QDateTime, which leaves its date cell blank and makes
        // the row red.
        const QDateTime publicacao = m_publicacoes.value(p.periodo);
        const QStringList textos = {QString::number(p.periodo.ano), QString::number(p.periodo.mes),
            QString::number(p.periodo.ordem), p.fechamento.toString(QStringLiteral("dd/MM/yyyy")),
            publicacao.isNull() ? QString()
                                : publicacao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))};
        for (int c = 0; c < textos.size(); ++c) {
            auto *celula = new QTableWidgetItem(textos[c]);
            if (publicacao.isNull())
                celula->setForeground(Qt::red);
            gridPeriodos->setItem(i, c, celula);
        }
    }
    // The old row is clamped to the new size: if row 3 was current and only 2 periods remain, row
    // 1 becomes current. An empty list is skipped, since the clamp would give -1.
    if (!m_periodos.isEmpty())
        gridPeriodos->setCurrentCell(std::min(atual, int(m_periodos.size()) - 1), 0);
}

void TPublicacaoInternetForm::ShellTreeViewChange(const QString &pasta)
{
    m_pasta = pasta;
    // An empty path brings back the "..." shown before any choice.
    lblPasta->setText(pasta.isEmpty() ? QStringLiteral("...") : pasta);
}

void TPublicacaoInternetForm::Habilitar(bool ligado)
{
    // Everything the user could change during a publication, including both buttons, is switched
    // on or off together.
    for (QWidget *w : {static_cast<QWidget *>(gridPeriodos), static_cast<QWidget *>(lstFontes),
             static_cast<QWidget *>(ShellTreeView), static_cast<QWidget *>(btnOK),
             static_cast<QWidget *>(btnCancelar)})
        w->setEnabled(ligado);
}

void TPublicacaoInternetForm::btnOKClick()
{
    const int linha = gridPeriodos->currentRow();
    // Nothing happens when no period row is selected.
    if (linha < 0 || linha >= m_periodos.size())
        return;
    if (m_pasta.isEmpty()) {
        shell::Mensagem(MensagemSemPasta, shell::TipoMensagem::Aviso, shell::BotaoOk);
        ShellTreeView->setFocus();
        return;
    }
    // Only checked sources are sent; when none are checked, the list is empty.
    QStringList fontes;
    for (int i = 0; i < lstFontes->count(); ++i)
        if (lstFontes->item(i)->checkState() == Qt::Checked)
            fontes.append(lstFontes->item(i)->text());

    PublicacaoInternet publicacao(m_broker, TipoBancoDaSessao());
    // Each progress step updates the footer bar and label and also the shell's own progress
    // display.
    publicacao.AoProgredir = [this](const QString &texto, int posicao, int total) {
        lblProgresso->setText(texto);
        pbProgresso->setMaximum(total);
        pbProgresso->setValue(posicao);
        shell::MostrarProgresso(texto, posicao, total);
    };
    // A question counts as accepted only when the user answers Sim.
    publicacao.Perguntar = [](const QString &pergunta) {
        return shell::Mensagem(
                   pergunta, shell::TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao)
            == shell::BotaoSim;
    };
    // Resets the footer before it is shown, so the text of an earlier run does not reappear.
    lblProgresso->clear();
    pbProgresso->setValue(0);
    lblProgresso->show();
    pbProgresso->show();
    Habilitar(false);
    ResultadoPublicacao resultado;
    try {
        // The wait dialog stays open only while Publicar runs.
        shell::EsperaAberta espera;
        resultado = publicacao.Publicar(m_periodos[linha].periodo, fontes, m_pasta);
    } catch (const Erro &e) {
        // Every Erro first restores the controls and hides the progress, whichever way it is
        // handled next.
        Habilitar(true);
        lblProgresso->hide();
        pbProgresso->hide();
        // A failure once the package is saved was rolled back: the window has done what it
        // could and closes; before that the user may correct and try again.
        if (e.mensagem().endsWith(
                PublicacaoInternet::MensagemNaoRegistrada({}, {}).section(u'\n', -1))) {
            shell::Mensagem(e.mensagem(), shell::TipoMensagem::Erro, shell::BotaoOk);
            actFecharExecute();
            return;
        }
        // Any other error leaves the window open with its controls enabled, so the user can try
        // again.
        throw;
    }
    Habilitar(true);
    // The periods are read again so that the period just published shows its new date.
    shell::Guardar([this] { LerPeriodos(); });
    shell::Mensagem(
        PublicacaoInternet::MensagemSucesso, shell::TipoMensagem::Informacao, shell::BotaoOk);
    actFecharExecute();
}

void TPublicacaoInternetForm::btnCancelarClick()
{
    actFecharExecute();
}

} // namespace vosk::pricebase
