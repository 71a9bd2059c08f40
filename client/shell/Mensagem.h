#pragma once

#include <QFlags>
#include <QString>

#include <functional>

class QWidget;

namespace vosk::shell {

enum class TipoMensagem { Aviso, Erro, Informacao, Confirmacao };

// The buttons of a message and the answer it gives back (the values of QMessageBox's buttons).
enum Botao : int {
    BotaoOk = 0x00000400,
    BotaoSim = 0x00004000,
    BotaoNao = 0x00010000,
    BotaoCancelar = 0x00400000,
};
Q_DECLARE_FLAGS(Botoes, Botao)
Q_DECLARE_OPERATORS_FOR_FLAGS(Botoes)

// The one message box of the client: closes the wait dialog first, so a message never sits
// behind it, then asks and answers the button pressed.
int Mensagem(const QString &texto, TipoMensagem tipo, Botoes botoes, int contextoAjuda = 0);

// A dialog made at least as wide as its title with the title bar's buttons, so the bar never
// cuts the caption (a message box gets a spacer: it sizes itself when shown).
void AjustarLarguraAoTitulo(QWidget *dialogo);

// A notice that asks nothing, in the main window's status bar (where the work ended without
// a message of its own); nothing without a main window.
void Informar(const QString &texto);

// Replaces the message box (tests record the messages and answer for the user); an empty
// function restores the box.
using SinkMensagem = std::function<int(const QString &, TipoMensagem, Botoes)>;
void DefinirSinkMensagem(SinkMensagem sink);

} // namespace vosk::shell
