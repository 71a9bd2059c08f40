/*
 * Drives the catalogue windows through close and tool-bar search. The window is made self-deleting
 * when shown, so closing it clears the guarded pointer and `aberta()` turns false.
 */
#include "tests/pricebase/PilotoCatalogo.h"

#include "tests/shell/ClienteDeTeste.h"
#include "tests/shell/RegistroMensagens.h"

QWidget *PilotoCatalogo::exibida(QWidget *janela)
{
    janela->setAttribute(Qt::WA_DeleteOnClose);
    exibir(janela);
    return janela;
}

void PilotoCatalogo::localizar(const QString &texto) const
{
    // The answer is queued first because the search dialog is modal: the click blocks until the
    // queued single-shot handler answers it.
    responderPesquisa(texto);
    clicar(QStringLiteral("actLocalizar"));
}

void PilotoCatalogo::localizarNada(const QString &texto) const
{
    responderPesquisaVazia(texto);
    clicar(QStringLiteral("actLocalizar"));
}

void PilotoCatalogo::fechar(int resposta) const
{
    if (!aberta())
        return;
    // The answer is held in a RegistroMensagens that lives for the rest of this call, set before
    // `close()` asks about pending changes.
    RegistroMensagens respostas;
    respostas.respostas << resposta;
    janela()->close();
    // The window is deleted later through the event loop, so the check retries until the pointer
    // clears.
    QTRY_VERIFY(!aberta());
}
