/*
 * Times a raw fetch of every row of a query through the Firebird interfaces. That fetch can run in
 * a child process that reads statements on standard input and writes results on standard output.
 * FetchDireto attaches once on construction and keeps the attachment. Each medir times the span
 * from the start of a transaction to its commit, only counting the rows. Errors go to standard
 * error and leave linhas at -1. FetchEmOutroProcesso starts this same program with --direto and
 * sends it one statement per line; servirFetchDireto is the child's loop that answers each with
 * "seconds rows".
 */
#include "bench/server/FetchDireto.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <string>
#include <vector>

using namespace Firebird;

struct FetchDireto::Dados
{
    IMaster *master = fb_get_master_interface();
    // The wrapper throws FbException whenever a call fails, so no call below checks a status. The
    // destructor disposes it last, after detach has used it.
    ThrowStatusWrapper st {master->getStatus()};
    IAttachment *anexo = nullptr;

    void relatar(const FbException &e)
    {
        char texto[1024];
        master->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
        std::fprintf(stderr, "fetch direto: %s\n", texto);
    }
};

// If attaching fails, anexo stays null and every medir returns the default, with linhas at -1.
FetchDireto::FetchDireto(const QString &banco, const QString &usuario)
    : d(std::make_unique<Dados>())
{
    try {
        IXpbBuilder *dpb
            = d->master->getUtilInterface()->getXpbBuilder(&d->st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&d->st, isc_dpb_user_name, usuario.toUtf8().constData());
        dpb->insertString(&d->st, isc_dpb_lc_ctype, "WIN1252");
        d->anexo = d->master->getDispatcher()->attachDatabase(&d->st,
            banco.toLocal8Bit().constData(), dpb->getBufferLength(&d->st), dpb->getBuffer(&d->st));
        dpb->dispose();
    } catch (const FbException &e) {
        d->relatar(e);
    }
}

FetchDireto::~FetchDireto()
{
    try {
        if (d->anexo)
            d->anexo->detach(&d->st);
    } catch (const FbException &e) {
        d->relatar(e);
    }
    d->st.dispose();
}

FetchMedido FetchDireto::medir(const QString &sql)
{
    FetchMedido medido;
    if (!d->anexo)
        return medido;
    ThrowStatusWrapper *st = &d->st;
    try {
        QElapsedTimer relogio;
        relogio.start();
        ITransaction *t = d->anexo->startTransaction(st, 0, nullptr);
        const QByteArray texto = sql.toLatin1();
        // Prepares in SQL dialect 3, with the output metadata fetched at prepare time.
        IStatement *comando = d->anexo->prepare(
            st, t, 0, texto.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *meta = comando->getOutputMetadata(st);
        // Each fetchNext overwrites this one message-sized buffer, since rows are only counted and
        // never read.
        std::vector<unsigned char> buffer(meta->getMessageLength(st));
        IResultSet *cursor = comando->openCursor(st, t, nullptr, nullptr, meta, 0);
        qint64 linhas = 0;
        while (cursor->fetchNext(st, buffer.data()) == IStatus::RESULT_OK)
            ++linhas;
        cursor->close(st);
        meta->release();
        comando->free(st);
        t->commit(st);
        medido.segundos = relogio.nsecsElapsed() / 1e9;
        medido.linhas = linhas;
    } catch (const FbException &e) {
        d->relatar(e);
    }
    return medido;
}

FetchEmOutroProcesso::FetchEmOutroProcesso(const QString &banco)
{
    m_processo.start(QCoreApplication::applicationFilePath(), {"--direto", banco});
    m_processo.waitForStarted();
}

FetchEmOutroProcesso::~FetchEmOutroProcesso()
{
    // Closing standard input ends the child's fgets loop, so waitForFinished can return.
    m_processo.closeWriteChannel();
    m_processo.waitForFinished();
}

double FetchEmOutroProcesso::medir(const QString &sql)
{
    // Newlines become spaces because the child treats each line as one statement.
    m_processo.write(QString(sql).replace(u'\n', u' ').toUtf8() + '\n');
    while (!m_processo.canReadLine())
        if (!m_processo.waitForReadyRead(600000))
            return -1;
    // A failed fetch prints 0 seconds, so any result that is not positive comes back as -1.
    const double segundos = m_processo.readLine().trimmed().split(' ').value(0).toDouble();
    return segundos > 0 ? segundos : -1;
}

bool servirFetchDireto(int argc, char *argv[], const QString &usuario)
{
    if (argc != 3 || qstrcmp(argv[1], "--direto") != 0)
        return false;
    FetchDireto direto(QString::fromLocal8Bit(argv[2]), usuario);
    std::string linha;
    char pedaco[4096];
    // fgets reads in chunks of 4096 bytes, which are gathered until a newline, so longer
    // statements arrive whole.
    while (std::fgets(pedaco, sizeof pedaco, stdin)) {
        linha += pedaco;
        if (linha.empty() || linha.back() != '\n')
            continue;
        const FetchMedido m = direto.medir(QString::fromUtf8(linha).trimmed());
        linha.clear();
        std::printf("%.6f %lld\n", m.segundos, static_cast<long long>(m.linhas));
        std::fflush(stdout);
    }
    return true;
}
