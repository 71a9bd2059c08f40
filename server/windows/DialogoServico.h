#pragma once

#include "server/windows/CaixaMensagem.h"
#include "server/windows/ContextoBanco.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vosk::server {
struct ConfigBanco;
}

namespace vosk::server::windows {

class TarefaServico;

// What the backup and restore dialogs share: the title band, the caption over the chooser,
// the progress label, the "Iniciar" button and the service running on its worker thread
// (the dialog can't be closed meanwhile).
class TDialogoServico : public QDialog
{
    Q_OBJECT

public:
    ~TDialogoServico() override;

    void setCaixaMensagem(CaixaMensagem caixa) { m_caixa = std::move(caixa); }
    bool emAndamento() const;

    QLabel *lblProgress = nullptr;
    QPushButton *btnIniciar = nullptr;

signals:
    void concluido(bool ok);

protected:
    TDialogoServico(const ContextoBanco &contexto, const QString &titulo, const QString &rotulo,
        QWidget *parent);

    // Puts the dialog's chooser between the caption and the progress label.
    void colocarConteudo(QWidget *conteudo);
    server::ConfigBanco config() const;
    // Where the chooser starts: the folder of a local database, or the user's home.
    QString pastaInicial() const;
    void reject() override;

    ContextoBanco m_contexto;
    CaixaMensagem m_caixa;
    TarefaServico *m_tarefa = nullptr;

private:
    QVBoxLayout *m_corpo = nullptr;
};

} // namespace vosk::server::windows
