/*
 * Starts a Firebird transaction on an attachment from the isolation, wait and read/write options,
 * and keeps its own reference to that attachment for as long as it lives. Commit and rollback each
 * clear the transaction pointer, so the destructor's rollback does nothing for a transaction that
 * has already ended.
 */
#include "server/firebird/Transaction.h"

#include "server/firebird/Attachment.h"
#include "server/firebird/FbInterno.h"

namespace vosk::fb {

using namespace interno;

namespace {

Firebird::ITransaction *iniciar(Firebird::IAttachment *anexo, const OpcoesTransacao &op)
{
    return protegido([&](Firebird::ThrowStatusWrapper *st) {
        const Referencia<Firebird::IXpbBuilder> tpb(
            util()->getXpbBuilder(st, Firebird::IXpbBuilder::TPB, nullptr, 0));
        // Snapshot uses concurrency; otherwise read committed with record versions.
        if (op.isolamento == Isolamento::Instantaneo) {
            tpb->insertTag(st, isc_tpb_concurrency);
        } else {
            tpb->insertTag(st, isc_tpb_read_committed);
            tpb->insertTag(st, isc_tpb_rec_version);
        }
        tpb->insertTag(st, op.esperar ? isc_tpb_wait : isc_tpb_nowait);
        tpb->insertTag(st, op.somenteLeitura ? isc_tpb_read : isc_tpb_write);
        return anexo->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
    });
}

} // namespace

Transaction::Transaction(Attachment &anexo, const OpcoesTransacao &opcoes)
    : m_anexo(anexo.interface())
    , m_conjunto(anexo.conjunto())
{
    if (!m_anexo)
        throw Erro(QStringLiteral("Não há conexão com o banco de dados."));
    m_transacao = iniciar(m_anexo, opcoes);
    // The reference is taken only after the start succeeds, so a failed constructor leaves no
    // reference behind.
    m_anexo->addRef();
}

Transaction::~Transaction()
{
    try {
        rollback();
    } catch (const Erro &) {
        // The rollback failed, so the interface is released without the transaction ending.
        liberar(m_transacao);
    }
    liberar(m_anexo);
}

void Transaction::commit()
{
    // This throws Erro if the transaction has already ended, before any commit is attempted.
    Firebird::ITransaction *t = interface();
    protegido([&](Firebird::ThrowStatusWrapper *st) { t->commit(st); });
    m_transacao = nullptr; // commit released the interface
}

void Transaction::rollback()
{
    if (!m_transacao)
        return;
    protegido([&](Firebird::ThrowStatusWrapper *st) { m_transacao->rollback(st); });
    m_transacao = nullptr;
}

Firebird::ITransaction *Transaction::interface() const
{
    if (!m_transacao)
        throw Erro(QStringLiteral("A transação já foi encerrada."));
    return m_transacao;
}

} // namespace vosk::fb
