/*
 * Builds the default message-box function for the server's windows, mapping each TipoMensagem to
 * the matching QMessageBox call.
 */
#include "server/windows/CaixaMensagem.h"

#include "core/Aplicacao.h"

#include <QMessageBox>
#include <QPointer>

namespace vosk::server::windows {

CaixaMensagem caixaPadrao(QWidget *pai)
{
    // QPointer becomes null if the parent widget is destroyed, so a box shown afterwards simply
    // has no parent.
    QPointer<QWidget> dono(pai);
    return [dono](TipoMensagem tipo, const QString &texto) {
        const QString titulo = TituloAplicacao();
        switch (tipo) {
        case TipoMensagem::Informacao:
            QMessageBox::information(dono, titulo, texto);
            return true;
        case TipoMensagem::Aviso:
            QMessageBox::warning(dono, titulo, texto);
            return true;
        case TipoMensagem::Erro:
            QMessageBox::critical(dono, titulo, texto);
            return true;
        case TipoMensagem::Pergunta:
            // No is the default button, so pressing Enter alone answers no.
            return QMessageBox::question(
                       dono, titulo, texto, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                == QMessageBox::Yes;
        }
        return false;
    };
}

} // namespace vosk::server::windows
