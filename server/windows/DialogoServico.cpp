/*
 * Builds the frame that the backup and restore dialogs share. A vertical layout puts the title
 * band on top of a body holding the caption, the subclass's chooser, the progress label and the
 * start button. Subclasses call colocarConteudo from their constructors, and they read the
 * configuration and the starting folder through config and pastaInicial.
 */
#include "server/windows/DialogoServico.h"

#include "server/Configuracao.h"
#include "server/windows/Aparencia.h"
#include "server/windows/LocalBanco.h"
#include "server/windows/TarefaServico.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::server::windows {

TDialogoServico::TDialogoServico(
    const ContextoBanco &contexto, const QString &titulo, const QString &rotulo, QWidget *parent)
    : QDialog(parent)
    , m_contexto(contexto)
    , m_caixa(caixaPadrao(this))
    , m_tarefa(new TarefaServico(this))
{
    setWindowTitle(QStringLiteral("VOSK"));
    setWindowIcon(iconePrograma());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(criarFaixaTitulo(titulo, this));
    m_corpo = new QVBoxLayout;
    m_corpo->setContentsMargins(8, 0, 8, 0);
    m_corpo->addWidget(new QLabel(rotulo, this));
    lblProgress = new QLabel(this);
    lblProgress->setWordWrap(true);
    m_corpo->addWidget(lblProgress);
    btnIniciar = new QPushButton(QStringLiteral("Iniciar"), this);
    m_corpo->addWidget(btnIniciar, 0, Qt::AlignRight);
    layout->addLayout(m_corpo, 1);
}

TDialogoServico::~TDialogoServico()
{
    delete m_tarefa; // waits for a service still running, before what it writes goes
}

void TDialogoServico::colocarConteudo(QWidget *conteudo)
{
    // Index 1 falls just after the caption label and before lblProgress; stretch 1 lets the
    // chooser take the spare height.
    m_corpo->insertWidget(1, conteudo, 1);
}

bool TDialogoServico::emAndamento() const
{
    return m_tarefa->emAndamento();
}

server::ConfigBanco TDialogoServico::config() const
{
    // The ini file is read again on every call, so a changed DatabaseName is seen without
    // reopening the dialog.
    return server::lerConfigBanco(m_contexto.arquivoIni, m_contexto.pastaPrograma);
}

QString TDialogoServico::pastaInicial() const
{
    const LocalBanco local = localDoBanco(config().databaseName);
    const QString pasta = QFileInfo(local.caminho).absolutePath();
    return !local.remoto() && QFileInfo(pasta).isDir() ? pasta : QDir::homePath();
}

void TDialogoServico::reject()
{
    // While a task runs, Escape and the window's close button do nothing.
    if (!emAndamento())
        QDialog::reject();
}

} // namespace vosk::server::windows
