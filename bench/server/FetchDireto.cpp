#include "bench/server/FetchDireto.h"

#include <firebird/Interface.h>

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

FetchMedido fetchDireto(const QString &banco, const QString &usuario, const QString &sql)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    FetchMedido medido;
    qint64 linhas = 0;
    try {
        IXpbBuilder *dpb
            = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, usuario.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
        IAttachment *anexo = master->getDispatcher()->attachDatabase(
            &st, banco.toLocal8Bit().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        dpb->dispose();
        QElapsedTimer relogio;
        relogio.start();
        ITransaction *t = anexo->startTransaction(&st, 0, nullptr);
        const QByteArray texto = sql.toLatin1();
        IStatement *comando = anexo->prepare(
            &st, t, 0, texto.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *meta = comando->getOutputMetadata(&st);
        std::vector<unsigned char> buffer(meta->getMessageLength(&st));
        IResultSet *cursor = comando->openCursor(&st, t, nullptr, nullptr, meta, 0);
        while (cursor->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK)
            ++linhas;
        cursor->close(&st);
        meta->release();
        comando->free(&st);
        t->commit(&st);
        medido.segundos = relogio.nsecsElapsed() / 1e9;
        medido.linhas = linhas;
        anexo->detach(&st);
    } catch (const FbException &e) {
        char texto[1024];
        master->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
        std::fprintf(stderr, "fetch direto: %s\n", texto);
        medido.linhas = -1;
    }
    st.dispose();
    return medido;
}
