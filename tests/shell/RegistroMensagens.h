#pragma once

#include "client/shell/Mensagem.h"

#include <QList>
#include <QString>

// Replaces the message box while it lives: records every message and answers for the user
// (the next queued answer, else Yes to a question and OK to anything else).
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

    QStringList textos() const;
    bool contem(const QString &trecho) const;
    void limpar() { itens.clear(); }
};
