/*
 * Runs a database backup into a folder the operator picks in a tree. The click handler builds a
 * dated file name and starts the backup on the inherited TarefaServico. Each progress line from
 * the task goes straight into lblProgress, and backupTerminado reports the outcome once the task
 * signals its end. The error text is a shared string that the worker writes and the dialog reads
 * only after the end. The file path, and whether it is on this machine, are kept so the end step
 * can restrict or delete the file.
 */
#include "server/windows/BackupFrm.h"

#include "server/Configuracao.h"
#include "server/firebird/ErroFb.h"
#include "server/windows/LocalBanco.h"
#include "server/windows/TarefaServico.h"

#include <QDateTime>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace vosk::server::windows {

TBackupForm::TBackupForm(const ContextoBanco &contexto, QWidget *parent)
    : TDialogoServico(contexto, QStringLiteral("Backup do Banco de Dados"),
        QStringLiteral("Selecione a pasta de destino:"), parent)
    , m_erro(std::make_shared<QString>())
{
    m_pastas = new QFileSystemModel(this);
    m_pastas->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_pastas->setRootPath(QDir::rootPath());
    tvPastas = new QTreeView(this);
    tvPastas->setModel(m_pastas);
    tvPastas->setHeaderHidden(true);
    // Columns after the name (size, type, date) are hidden, which leaves a plain folder tree.
    for (int coluna = 1; coluna < m_pastas->columnCount(); ++coluna)
        tvPastas->hideColumn(coluna);
    colocarConteudo(tvPastas);
    setFixedSize(439, 334);
    selecionarPasta(pastaInicial());
    connect(btnIniciar, &QPushButton::clicked, this, &TBackupForm::btnIniciarClick);
    connect(m_tarefa, &TarefaServico::linha, lblProgress, &QLabel::setText);
    connect(m_tarefa, &TarefaServico::terminada, this, &TBackupForm::backupTerminado);
}

void TBackupForm::selecionarPasta(const QString &pasta)
{
    const QModelIndex indice = m_pastas->index(pasta);
    tvPastas->setCurrentIndex(indice);
    tvPastas->scrollTo(indice);
}

QString TBackupForm::pastaSelecionada() const
{
    const QModelIndex indice = tvPastas->currentIndex();
    return indice.isValid() ? m_pastas->filePath(indice) : QString();
}

void TBackupForm::btnIniciarClick()
{
    // A click while a backup is still running is ignored, so only one task writes at a time.
    if (emAndamento())
        return;
    const QString pasta = pastaSelecionada();
    if (pasta.isEmpty()) {
        m_caixa(TipoMensagem::Informacao, QStringLiteral("Favor selecionar uma pasta de destino!"));
        return;
    }
    btnIniciar->setEnabled(false);
    // Each run gets a fresh error string. The worker holds its own copy of the pointer, so its
    // writes never reach a later run's result.
    m_erro = std::make_shared<QString>();
    m_arquivo.clear();
    m_arquivoLocal = false;
    // mkpath also succeeds on a folder that already exists. On failure the end step runs directly
    // with the message set, and because m_arquivoLocal is still false it deletes nothing.
    if (!QDir().mkpath(pasta)) {
        *m_erro = QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta);
        backupTerminado();
        return;
    }
    const server::ConfigBanco banco = config();
    const LocalBanco local = localDoBanco(banco.databaseName);
    const fb::ParametrosServico servico {local.servidor, banco.userName, banco.password};
    m_arquivo = nomeArquivoBackup(pasta, QDateTime::currentDateTime());
    m_arquivoLocal = !local.remoto(); // a remote server writes the file on its own machine
    m_tarefa->iniciar(
        [servico, local, arquivo = m_arquivo, erro = m_erro](const fb::ReceberLinha &receber) {
            try {
                fb::backupBanco(servico, local.caminho, arquivo, receber);
            } catch (const fb::Erro &e) {
                *erro = e.mensagem();
            }
        });
}

void TBackupForm::backupTerminado()
{
    if (m_erro->isEmpty()) {
        // A backup holds every password hash of the installation: its owner's alone.
        if (m_arquivoLocal)
            QFile::setPermissions(m_arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The operator is told where the file went; a database server writes it on its own
        // machine.
        const QString onde = m_arquivoLocal
            ? QStringLiteral("Arquivo gerado: %1").arg(QDir::toNativeSeparators(m_arquivo))
            : QStringLiteral("Arquivo gerado no servidor do banco de dados: %1").arg(m_arquivo);
        m_caixa(
            TipoMensagem::Informacao, QStringLiteral("Backup efetuado com sucesso!\n%1").arg(onde));
        emit concluido(true);
        accept();
        return;
    }
    // A backup that stopped halfway must not pass for a good one.
    if (m_arquivoLocal)
        QFile::remove(m_arquivo);
    lblProgress->setText(QStringLiteral("Falha no Backup!"));
    lblProgress->setToolTip(*m_erro);
    btnIniciar->setEnabled(true);
    emit concluido(false);
}

} // namespace vosk::server::windows
