/*
 * Runs a script's statements one by one, either inside a caller's transaction or in a chain of
 * transactions that an Alvo built from an attachment owns and renews. rodarScript splits the text
 * and passes each statement to passo. passo classifies the statement and skips it, commits, rolls
 * back or executes it; after a structure change it commits at once, but only when the transactions
 * are Alvo's own. The first Erro stops the loop and records where it struck. Otherwise terminar
 * commits the last owned transaction.
 */
#include "server/firebird/ExecutarScript.h"

#include "server/firebird/Attachment.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Script.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"

#include <memory>

namespace vosk::fb {

namespace {

// Where the statements run: the caller's transaction, or ours renewed at each commit.
class Alvo
{
public:
    explicit Alvo(Transaction &transacao)
        : m_atual(&transacao)
    { }
    explicit Alvo(Attachment &anexo)
        : m_anexo(&anexo)
        , m_propria(std::make_unique<Transaction>(anexo))
        , m_atual(m_propria.get())
    { }

    // True only for the attachment constructor; confirmar and desfazer dereference m_propria and
    // m_anexo, so passo calls them only when this holds.
    bool proprio() const { return m_anexo != nullptr; }
    Transaction &transacao() { return *m_atual; }

    void confirmar()
    {
        m_propria->commit();
        // A fresh transaction replaces the committed one so later statements still have one to run
        // in, and m_atual follows it.
        m_propria = std::make_unique<Transaction>(*m_anexo);
        m_atual = m_propria.get();
    }
    void desfazer()
    {
        m_propria->rollback();
        m_propria = std::make_unique<Transaction>(*m_anexo);
        m_atual = m_propria.get();
    }
    void terminar()
    {
        // Null only in the caller's-transaction form, whose commit is left to the caller.
        if (m_propria)
            m_propria->commit();
    }

private:
    Attachment *m_anexo = nullptr;
    std::unique_ptr<Transaction> m_propria;
    Transaction *m_atual = nullptr;
};

// Runs one statement; true when it changed the structure.
bool rodar(Transaction &transacao, const QString &comando)
{
    Statement s(transacao, comando, false);
    s.executar();
    return s.ehDefinicao();
}

void passo(Alvo &alvo, const QString &comando)
{
    switch (tipoDoComando(comando)) {
    case TipoComando::Ignorar:
        return;
    case TipoComando::Confirmar:
        if (alvo.proprio())
            alvo.confirmar();
        return;
    case TipoComando::Desfazer:
        if (alvo.proprio())
            alvo.desfazer();
        return;
    case TipoComando::Executar:
        // The statement runs in either form; only the commit after a structure change depends on
        // ownership.
        if (rodar(alvo.transacao(), comando) && alvo.proprio())
            alvo.confirmar();
        return;
    }
}

ResultadoScript rodarScript(Alvo &alvo, const QString &script)
{
    ResultadoScript r;
    const DivisaoScript divisao = dividirScript(script);
    if (!divisao.erro.isEmpty()) {
        r.ok = false;
        r.mensagem = divisao.erro;
        return r;
    }
    for (int i = 0; i < divisao.comandos.size(); ++i) {
        const ComandoScript &c = divisao.comandos.at(i);
        try {
            passo(alvo, c.texto);
            // Counts every statement passo finished, skipped ones and COMMIT or ROLLBACK included.
            ++r.executados;
        } catch (const Erro &e) {
            r.ok = false;
            // Counted from 1 among the split statements, so 0 stays free for an unreadable script
            // or a failed final commit.
            r.ordinal = i + 1;
            r.linha = c.linha;
            r.comando = primeiraLinha(c.texto);
            r.mensagem = e.mensagem();
            return r;
        }
    }
    try {
        // A failure here leaves ordinal at 0, so texto shows only the message.
        alvo.terminar();
    } catch (const Erro &e) {
        r.ok = false;
        r.mensagem = e.mensagem();
    }
    return r;
}

} // namespace

QString ResultadoScript::texto() const
{
    if (ok)
        return QStringLiteral("OK");
    // Reached both for a script that could not be split and for a failed final commit.
    if (ordinal == 0)
        return mensagem;
    return QStringLiteral("Erro no comando %1 do script (linha %2): %3\n%4")
        .arg(QString::number(ordinal), QString::number(linha), comando, mensagem);
}

ResultadoScript executarScript(Attachment &anexo, const QString &script)
{
    Alvo alvo(anexo); // rolls back, on destruction, what a failure left uncommitted
    return rodarScript(alvo, script);
}

ResultadoScript executarScript(Transaction &transacao, const QString &script)
{
    Alvo alvo(transacao);
    return rodarScript(alvo, script);
}

} // namespace vosk::fb
