#pragma once

#include "server/windows/DialogoServico.h"

#include <memory>

class QFileSystemModel;
class QTreeView;

namespace vosk::server::windows {

// The backup dialog: a dated backup file of the database of vosk_svr.ini, made by the
// services manager on a worker thread, its verbose output shown line by line.
class TBackupForm : public TDialogoServico
{
    Q_OBJECT

public:
    explicit TBackupForm(const ContextoBanco &contexto, QWidget *parent = nullptr);

    void selecionarPasta(const QString &pasta);
    QString pastaSelecionada() const;
    QString arquivoBackup() const { return m_arquivo; } // of the last backup started

    QTreeView *tvPastas = nullptr;

public slots:
    void btnIniciarClick();

private:
    void backupTerminado();

    QFileSystemModel *m_pastas = nullptr;
    QString m_arquivo;
    bool m_arquivoLocal = false;
    std::shared_ptr<QString> m_erro; // written by the worker, read once it has ended
};

} // namespace vosk::server::windows
