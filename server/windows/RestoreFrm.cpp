/*
 * Drives the restore dialog: a file tree showing only .gbk backups, and a log that takes its place
 * while a restore runs. Start checks a local database for use on the window's thread, then hands
 * restaurar to the base class's TarefaServico, whose lines go to the progress label and the log.
 * The worker writes into a ResultadoRestauracao shared through m_resultado, which the dialog reads
 * only in restauracaoTerminada, after the thread has finished. A run that never starts or fails
 * puts the dialog back as it was; any other outcome closes it.
 */
#include "server/windows/RestoreFrm.h"

#include "server/Configuracao.h"
#include "server/windows/Restauracao.h"
#include "server/windows/TarefaServico.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>

namespace vosk::server::windows {

namespace {

// The text for a restored file left beside the live database, naming its path.
QString mensagemGerado(const QString &restaurado)
{
    return QStringLiteral("A recuperação gerou o arquivo: ") + restaurado
        + QStringLiteral(", agora substitua o arquivo DB_VOSK.GDB pelo arquivo recuperado.");
}

const QString NaoAlterado = QStringLiteral("O banco de dados não foi alterado.");

} // namespace

TRestoreForm::TRestoreForm(const ContextoBanco &contexto, QWidget *parent)
    : TDialogoServico(contexto, QStringLiteral("Recuperação do Banco de Dados"),
        QStringLiteral("Selecione o arquivo de backup:"), parent)
{
    m_arquivos = new QFileSystemModel(this);
    m_arquivos->setFilter(QDir::AllDirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot);
    m_arquivos->setNameFilters({QStringLiteral("*.gbk")}); // regardless of case
    // With setNameFilterDisables(false) files not matching *.gbk are hidden instead of shown
    // disabled; folders and drives stay visible so the user can browse.
    m_arquivos->setNameFilterDisables(false);
    // Watching from the root of the file system lets the tree reach any folder.
    m_arquivos->setRootPath(QDir::rootPath());
    lstArquivos = new QTreeView(this);
    lstArquivos->setModel(m_arquivos);
    lstArquivos->setSortingEnabled(true);
    lstArquivos->sortByColumn(0, Qt::DescendingOrder);
    lstArquivos->setColumnWidth(0, 240);
    memLog = new QPlainTextEdit(this);
    memLog->setReadOnly(true);
    m_pilha = new QStackedWidget(this);
    m_pilha->addWidget(lstArquivos);
    m_pilha->addWidget(memLog);
    colocarConteudo(m_pilha);
    resize(449, 370);
    // Opens the tree at the folder pastaInicial() returns.
    selecionarArquivo(pastaInicial());
    connect(btnIniciar, &QPushButton::clicked, this, &TRestoreForm::btnIniciarClick);
    // linha arrives queued, so receberLinha updates the widgets on the window's thread.
    connect(m_tarefa, &TarefaServico::linha, this, &TRestoreForm::receberLinha);
    connect(m_tarefa, &TarefaServico::terminada, this, &TRestoreForm::restauracaoTerminada);
}

TRestoreForm::~TRestoreForm() = default;

void TRestoreForm::selecionarArquivo(const QString &arquivo)
{
    // A path the model does not know gives an invalid index, leaving no current item.
    const QModelIndex indice = m_arquivos->index(arquivo);
    lstArquivos->setCurrentIndex(indice);
    lstArquivos->scrollTo(indice);
}

QString TRestoreForm::arquivoSelecionado() const
{
    const QModelIndex indice = lstArquivos->currentIndex();
    // A folder counts as no selection, which btnIniciarClick answers with its message.
    if (!indice.isValid() || m_arquivos->isDir(indice))
        return QString();
    return m_arquivos->filePath(indice);
}

void TRestoreForm::mostrarLog(bool mostrar)
{
    m_pilha->setCurrentWidget(mostrar ? static_cast<QWidget *>(memLog) : lstArquivos);
}

void TRestoreForm::receberLinha(const QString &texto)
{
    lblProgress->setText(texto);
    memLog->appendPlainText(texto);
}

void TRestoreForm::btnIniciarClick()
{
    // Clicks while a restore runs are ignored.
    if (emAndamento())
        return;
    const QString arquivo = arquivoSelecionado();
    if (arquivo.isEmpty()) {
        m_caixa(TipoMensagem::Informacao,
            QStringLiteral("Favor selecionar um arquivo de backup do tipo GBK!"));
        return;
    }
    m_caixa(TipoMensagem::Informacao,
        QStringLiteral("É recomendável que ninguem esteja utilizando o VOSK neste instante!"));
    memLog->clear();
    // The log is shown and Start disabled before any check; voltarAoInicio undoes both.
    mostrarLog(true);
    btnIniciar->setEnabled(false);

    const PlanoRestauracao plano = planejarRestauracao(config(), arquivo);
    const ContarSessoes sessoes = m_contexto.sessoesAbertas;
    // Only a local database is checked here, since restaurar never replaces a remote one; the
    // check runs on the window's thread and may attach to the database.
    if (!plano.remoto()) {
        const QString emUso = motivoBancoEmUso(plano, sessoes);
        if (!emUso.isEmpty()) {
            voltarAoInicio(QStringLiteral("O banco de dados está em uso: %1.\n"
                                          "A recuperação não foi iniciada. ")
                               .arg(emUso)
                + NaoAlterado);
            return;
        }
    }
    // Kept for the messages after the run, since the plan itself lives in the worker's closure.
    m_restaurado = plano.restaurado;
    receberLinha(QStringLiteral("Iniciando processo de recuperação..."));
    // A fresh result for each run; the closure holds its own shared pointer, so the result stays
    // alive for whichever side lets go last.
    m_resultado = std::make_shared<ResultadoRestauracao>();
    m_tarefa->iniciar([plano, sessoes, resultado = m_resultado](const fb::ReceberLinha &receber) {
        *resultado = restaurar(plano, sessoes, receber);
    });
}

void TRestoreForm::restauracaoTerminada()
{
    const ResultadoRestauracao resultado = *m_resultado;
    switch (resultado.desfecho) {
    case Desfecho::Falha:
        voltarAoInicio(
            QStringLiteral("Falha na Recuperação!\n") + resultado.motivo + u'\n' + NaoAlterado);
        return;
    case Desfecho::Gerado:
        // restaurar returns Gerado without a reason for a remote plan, where no replacement is
        // tried.
        if (resultado.motivo.isEmpty())
            m_caixa(TipoMensagem::Informacao, mensagemGerado(m_restaurado));
        else
            m_caixa(TipoMensagem::Aviso,
                QStringLiteral("O banco de dados em uso não foi substituído: %1.\n")
                        .arg(resultado.motivo)
                    + mensagemGerado(m_restaurado));
        break;
    case Desfecho::Substituido:
        m_caixa(TipoMensagem::Informacao, QStringLiteral("Recuperação efetuada com sucesso!"));
        break;
    }
    // Only a replaced database reports true; a file left beside the live one still closes the
    // dialog.
    emit concluido(resultado.desfecho == Desfecho::Substituido);
    accept();
}

// A restore that did not run or failed: the message, then the dialog as it was before.
void TRestoreForm::voltarAoInicio(const QString &mensagem)
{
    // The dialog stays open with the file list and Start back, ready for another try.
    m_caixa(TipoMensagem::Erro, mensagem);
    mostrarLog(false);
    btnIniciar->setEnabled(true);
    emit concluido(false);
}

} // namespace vosk::server::windows
