/*
 * Prepares and runs a database restore: planejarRestauracao derives the server, live path and
 * restored-file path from the configuration, and restaurar runs the engine's restore service into
 * the new file. For a local database the order is restore, then the in-use check (server sessions,
 * then other attachments counted through MON$ATTACHMENTS), then substituirBanco, which flushes the
 * restored file, renames it over the live one and flushes the folder. A remote plan stops after
 * the restore, and a failed local restore removes only a file it created.
 */
#include "server/windows/Restauracao.h"

#include "server/Configuracao.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "server/windows/LocalBanco.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace vosk::server::windows {

namespace {

// The two values passed together to fb::restaurarBanco as its restore options.
const int BuffersRestaurados = 3000;
const int PaginaRestaurada = 4096;

// With n equal to 1 the singular text is returned as is; otherwise n fills the %1 of the plural,
// so 3 gives "há 3 sessões abertas neste servidor".
QString plural(qint64 n, const QString &um, const QString &varios)
{
    return n == 1 ? um : varios.arg(n);
}

// Other attachments to the database, besides our own and the engine's system ones.
qint64 outrasConexoes(const PlanoRestauracao &plano)
{
    fb::ParametrosConexao p;
    p.banco = plano.banco;
    p.usuario = plano.servico.usuario;
    p.senha = plano.servico.senha;
    fb::Attachment anexo = fb::Attachment::conectar(p);
    qint64 n = 0;
    {
        // The transaction sits in its own block so it is destroyed before the attachment
        // disconnects.
        fb::Transaction t(anexo, {fb::Isolamento::Instantaneo, true, false});
        const packet::Dataset ds = fb::consultar(t,
            QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                           "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                           "AND COALESCE(MON$SYSTEM_FLAG, 0) = 0"));
        t.commit();
        // An empty result leaves the count at 0; the count must arrive as a qint64, or std::get
        // throws std::bad_variant_access.
        if (!ds.rows.empty() && !ds.rows.front().empty())
            n = std::get<qint64>(ds.rows.front().front());
    }
    anexo.desconectar();
    return n;
}

// Opens the path with the given flags, fsyncs it and closes it; false when either the open or the
// fsync fails.
bool sincronizar(const QString &caminho, int modo)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), modo | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void removerSeCriado(const QString &arquivo, bool existiaAntes)
{
    // A file that was already there before the restore is left in place.
    if (!existiaAntes)
        QFile::remove(arquivo);
}

} // namespace

PlanoRestauracao planejarRestauracao(const server::ConfigBanco &config, const QString &arquivo)
{
    const LocalBanco local = localDoBanco(config.databaseName);
    PlanoRestauracao plano;
    plano.servico.servidor = local.servidor;
    plano.servico.usuario = config.userName;
    plano.servico.senha = config.password;
    plano.arquivo = arquivo;
    plano.banco = local.caminho;
    plano.restaurado = nomeRestaurado(local.caminho);
    return plano;
}

QString motivoBancoEmUso(const PlanoRestauracao &plano, const ContarSessoes &sessoes)
{
    // An unset session counter counts as none; open sessions are reported before the database is
    // attached at all.
    const int abertas = sessoes ? sessoes() : 0;
    if (abertas > 0)
        return plural(abertas, QStringLiteral("há 1 sessão aberta neste servidor"),
            QStringLiteral("há %1 sessões abertas neste servidor"));
    // A missing live file is not in use, and no attachment is attempted for it.
    if (!QFileInfo::exists(plano.banco))
        return QString();
    try {
        const qint64 outras = outrasConexoes(plano);
        if (outras > 0)
            return plural(outras, QStringLiteral("há 1 outra conexão ao banco de dados"),
                QStringLiteral("há %1 outras conexões ao banco de dados"));
    } catch (const fb::Erro &e) {
        // A failed check becomes a reason too, so the caller does not replace the database.
        return QStringLiteral("não foi possível verificar as conexões ao banco de dados (%1)")
            .arg(e.mensagem());
    }
    return QString();
}

bool substituirBanco(const QString &restaurado, const QString &banco, QString *erro)
{
    // The restored data is flushed before the rename so the renamed file's contents are on disk
    // first.
    if (!sincronizar(restaurado, O_RDONLY)) {
        *erro = QStringLiteral("não foi possível gravar em disco o arquivo %1").arg(restaurado);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(
        QFile::encodeName(restaurado).toStdString(), QFile::encodeName(banco).toStdString(), ec);
    if (ec) {
        *erro = QString::fromLocal8Bit(ec.message());
        return false;
    }
    // Flushing the folder records the rename itself; its result does not change the return value.
    sincronizar(QFileInfo(banco).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

ResultadoRestauracao restaurar(
    const PlanoRestauracao &plano, const ContarSessoes &sessoes, const fb::ReceberLinha &receber)
{
    // Only checked for a local plan, since a remote path names a file on the server.
    const bool existiaAntes = !plano.remoto() && QFileInfo::exists(plano.restaurado);
    try {
        fb::restaurarBanco(plano.servico, plano.arquivo, plano.restaurado,
            {BuffersRestaurados, PaginaRestaurada}, receber);
    } catch (const fb::Erro &e) {
        if (!plano.remoto())
            removerSeCriado(plano.restaurado, existiaAntes);
        return {Desfecho::Falha, e.mensagem()};
    }
    if (plano.remoto())
        return {Desfecho::Gerado, QString()};
    // Checked again after the restore because sessions or attachments may have opened while it
    // ran.
    const QString emUso = motivoBancoEmUso(plano, sessoes);
    if (!emUso.isEmpty())
        return {Desfecho::Gerado, emUso};
    QString erro;
    if (!substituirBanco(plano.restaurado, plano.banco, &erro))
        return {Desfecho::Gerado, erro};
    return {Desfecho::Substituido, QString()};
}

} // namespace vosk::server::windows
