#pragma once

#include "server/firebird/Conjunto.h"

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace vosk::fb {

class Attachment;

enum class Isolamento {
    LeituraConfirmada, // read committed, record version: sees what others committed
    Instantaneo, // snapshot: sees the database as it was when the transaction began
};

struct OpcoesTransacao
{
    Isolamento isolamento = Isolamento::LeituraConfirmada;
    bool somenteLeitura = false;
    bool esperar = false; // false: a lock conflict fails at once (nowait)
};

// A transaction started on construction and rolled back on destruction unless it was
// committed or rolled back before. Neither copied nor moved: statements refer to it.
class Transaction
{
public:
    explicit Transaction(Attachment &anexo, const OpcoesTransacao &opcoes = {});
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool ativa() const { return m_transacao != nullptr; }

    // The interface while active; throws Erro once the transaction has ended.
    Firebird::ITransaction *interface() const;
    Firebird::IAttachment *anexo() const { return m_anexo; }
    Conjunto conjunto() const { return m_conjunto; }

private:
    Firebird::IAttachment *m_anexo = nullptr;
    Firebird::ITransaction *m_transacao = nullptr;
    Conjunto m_conjunto = Conjunto::Win1252;
};

} // namespace vosk::fb
