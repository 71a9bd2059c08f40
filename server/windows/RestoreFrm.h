#pragma once

#include "server/windows/DialogoServico.h"

#include <memory>

class QFileSystemModel;
class QPlainTextEdit;
class QStackedWidget;
class QTreeView;

namespace vosk::server::windows {

struct ResultadoRestauracao;

// The restore dialog: restores a chosen backup beside the database of vosk_svr.ini and, for a
// local database nobody is using, puts the restored file in place of the live one.
class TRestoreForm : public TDialogoServico
{
    Q_OBJECT

public:
    explicit TRestoreForm(const ContextoBanco &contexto, QWidget *parent = nullptr);
    ~TRestoreForm() override;

    void selecionarArquivo(const QString &arquivo);
    QString arquivoSelecionado() const; // empty unless a file is selected

    QTreeView *lstArquivos = nullptr;
    QPlainTextEdit *memLog = nullptr;

public slots:
    void btnIniciarClick();

private:
    void mostrarLog(bool mostrar);
    void receberLinha(const QString &texto);
    void restauracaoTerminada();
    void voltarAoInicio(const QString &mensagem);

    QFileSystemModel *m_arquivos = nullptr;
    QStackedWidget *m_pilha = nullptr;
    QString m_restaurado;
    std::shared_ptr<ResultadoRestauracao> m_resultado; // written by the worker
};

} // namespace vosk::server::windows
