/*
 * Reads and writes blob contents through the ISC_QUAD id, copied from or to raw memory, inside a
 * context's attachment and transaction. Data moves in segments of at most 32768 bytes. A scope
 * guard cancels any blob still open if an engine call throws; a successful close sets the pointer
 * to null, so the guard then does nothing.
 */
#include "server/firebird/Colunas.h"
#include "server/firebird/FbInterno.h"

#include <QScopeGuard>

#include <cstring>

namespace vosk::fb::interno {

namespace {

constexpr unsigned tamanhoSegmento = 32768;

// Closes a blob left open by an error.
void descartar(Firebird::IBlob *&blob)
{
    encerrar(blob, [](Firebird::IBlob *b, Firebird::ThrowStatusWrapper *st) { b->cancel(st); });
}

} // namespace

QByteArray lerBlob(const Contexto &ctx, const void *id)
{
    ISC_QUAD quad;
    std::memcpy(&quad, id, sizeof quad);
    QByteArray dados;
    Firebird::IBlob *blob = nullptr;
    const auto fechar = qScopeGuard([&] { descartar(blob); }); // left open by an error
    protegido([&](Firebird::ThrowStatusWrapper *st) {
        blob = ctx.anexo->openBlob(st, ctx.transacao, &quad, 0, nullptr);
        char buffer[tamanhoSegmento];
        for (;;) {
            unsigned lidos = 0;
            // Reading stops on any result other than a full or partial segment; a 70000-byte blob
            // arrives as 32768, 32768 and 4464 bytes before the end result ends the loop.
            const int r = blob->getSegment(st, sizeof buffer, buffer, &lidos);
            if (r != Firebird::IStatus::RESULT_OK && r != Firebird::IStatus::RESULT_SEGMENT)
                break;
            dados.append(buffer, lidos);
        }
        blob->close(st);
        blob = nullptr; // close released it
    });
    return dados;
}

void gravarBlob(const Contexto &ctx, const QByteArray &dados, void *id)
{
    ISC_QUAD quad;
    Firebird::IBlob *blob = nullptr;
    const auto fechar = qScopeGuard([&] { descartar(blob); }); // left open by an error
    protegido([&](Firebird::ThrowStatusWrapper *st) {
        blob = ctx.anexo->createBlob(st, ctx.transacao, &quad, 0, nullptr);
        for (qsizetype i = 0; i < dados.size(); i += tamanhoSegmento) {
            // The last piece is shorter: 40000 bytes are written as 32768 and then 7232.
            const auto n = unsigned(qMin<qsizetype>(tamanhoSegmento, dados.size() - i));
            blob->putSegment(st, n, dados.constData() + i);
        }
        blob->close(st);
        blob = nullptr; // close released it
    });
    // The id is written out only after close succeeds; if anything throws, id is left untouched.
    std::memcpy(id, &quad, sizeof quad);
}

} // namespace vosk::fb::interno
