#pragma once

#include "server/firebird/Attachment.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <QString>

#include <memory>

// Holds a row of the database in another attachment's open transaction, so the server's
// change of that row fails while it lasts.
class Bloqueio
{
public:
    Bloqueio(const QString &banco, const QString &sql)
        : m_anexo(Conectar(banco))
        , m_transacao(std::make_unique<vosk::fb::Transaction>(m_anexo))
    {
        vosk::fb::executar(*m_transacao, sql);
    }
    ~Bloqueio()
    {
        m_transacao->rollback();
        m_transacao.reset();
        m_anexo.desconectar();
    }

private:
    static vosk::fb::Attachment Conectar(const QString &banco)
    {
        vosk::fb::ParametrosConexao p;
        p.banco = banco;
        p.usuario = QStringLiteral("SYSDBA");
        return vosk::fb::Attachment::conectar(p);
    }
    vosk::fb::Attachment m_anexo;
    std::unique_ptr<vosk::fb::Transaction> m_transacao;
};
