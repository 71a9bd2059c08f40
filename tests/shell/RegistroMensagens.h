#pragma once

#include "client/shell/Mensagem.h"

#include <QList>
#include <QString>

#include <functional>

// Replaces the message box while it lives: records every message and answers for the user
// (the next queued answer, else what `responder` gives for that message when it is set, else
// Yes to a question and OK to anything else).
class RegistroMensagens
{
public:
    struct Item
    {
        QString texto;
        vosk::shell::TipoMensagem tipo;
    };

    RegistroMensagens();
    ~RegistroMensagens();

    QList<Item> itens;
    QList<int> respostas;
    // The answer to a message by its text and kind (a test that answers only what it expects).
    std::function<int(const QString &, vosk::shell::TipoMensagem, vosk::shell::Botoes)> responder;

    QStringList textos() const;
    bool contem(const QString &trecho) const;
    void limpar() { itens.clear(); }
};
