/*
 * Installs a message sink for this object's lifetime that appends each message to itens and picks
 * its answer; the destructor removes it, and textos and contem read the record.
 */
#include "tests/shell/RegistroMensagens.h"

using namespace vosk::shell;

RegistroMensagens::RegistroMensagens()
{
    DefinirSinkMensagem([this](const QString &texto, TipoMensagem tipo, Botoes botoes) {
        itens.append({texto, tipo});
        if (!respostas.isEmpty())
            return respostas.takeFirst();
        if (responder)
            return responder(texto, tipo, botoes);
        return botoes.testFlag(BotaoSim) ? int(BotaoSim) : int(BotaoOk);
    });
}

RegistroMensagens::~RegistroMensagens()
{
    // Replaces the sink with an empty function, so a later message no longer reaches the lambda
    // that captured this.
    DefinirSinkMensagem({});
}

QStringList RegistroMensagens::textos() const
{
    QStringList t;
    for (const Item &i : itens)
        t.append(i.texto);
    return t;
}

bool RegistroMensagens::contem(const QString &trecho) const
{
    for (const Item &i : itens) {
        if (i.texto.contains(trecho))
            return true;
    }
    return false;
}
