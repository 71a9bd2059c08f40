#pragma once

#include "server/firebird/Conjunto.h"

#include <QString>

namespace Firebird {
class IAttachment;
}

namespace vosk::fb {

// Where and as whom to attach. `banco` is a local path (the embedded engine opens it, no
// server needed) or "host:/path". An empty user, password or character set is not sent.
struct ParametrosConexao
{
    QString banco;
    QString usuario;
    QString senha;
    QString conjunto = QStringLiteral("WIN1252"); // lc_ctype: "WIN1252" or "UTF8"
    QString papel; // the SQL role to attach under (it must be granted to the user)
};

// One attachment to a database, detached on destruction. One per session thread: the layer
// keeps no shared state, so attachments of different threads never meet.
class Attachment
{
public:
    static Attachment conectar(const ParametrosConexao &parametros);
    // A new database: dialect 3, DEFAULT CHARACTER SET WIN1252, the given page size. Fails
    // when the file exists.
    static Attachment criar(const ParametrosConexao &parametros, int tamanhoPagina = 8192);

    Attachment() = default; // not attached

    Attachment(Attachment &&outro) noexcept;
    Attachment &operator=(Attachment &&outro) noexcept;
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;
    ~Attachment();

    // Detaches now; its transactions must have ended. Throws Erro when the database refuses.
    void desconectar();
    // Drops the database: detaches and removes its file. Throws Erro when the database refuses
    // (other attachments, open transactions).
    void apagarBanco();
    bool conectado() const { return m_anexo != nullptr; }
    // Asks the engine to stop what this attachment is running now: the statement fails with
    // the engine's "cancelled" error. The one method of the layer that another thread may call
    // while the attachment's own thread is inside a call; failures are ignored.
    void cancelar() noexcept;
    Conjunto conjunto() const { return m_conjunto; }

    Firebird::IAttachment *interface() const { return m_anexo; }

private:
    Attachment(Firebird::IAttachment *anexo, Conjunto conjunto);

    Firebird::IAttachment *m_anexo = nullptr;
    Conjunto m_conjunto = Conjunto::Win1252;
};

} // namespace vosk::fb
