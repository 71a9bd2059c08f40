/*
 * Opens and closes Firebird attachments: abrir builds a DPB from the connection parameters and
 * either attaches or creates through the dispatcher inside protegido, and the Attachment owns the
 * returned interface until detach, drop or destruction. A move hands the pointer over and leaves
 * the source unattached. When a detach is refused, the destructor and move assignment fall back to
 * liberar.
 */
#include "server/firebird/Attachment.h"

#include "server/firebird/FbInterno.h"

#include <QFile>

namespace vosk::fb {

using namespace interno;

namespace {

enum class Modo { Conectar, Criar };

// The DPB: user, password and character set when given; for a new database also its page
// size, character set and dialect. The password goes only into the DPB, never into a message.
void montarDpb(Firebird::ThrowStatusWrapper *st, Firebird::IXpbBuilder *dpb,
    const ParametrosConexao &p, Modo modo, int tamanhoPagina)
{
    if (!p.usuario.isEmpty())
        dpb->insertString(st, isc_dpb_user_name, p.usuario.toUtf8().constData());
    if (!p.senha.isEmpty())
        dpb->insertString(st, isc_dpb_password, p.senha.toUtf8().constData());
    if (!p.conjunto.isEmpty())
        dpb->insertString(st, isc_dpb_lc_ctype, p.conjunto.toUtf8().constData());
    if (!p.papel.isEmpty())
        dpb->insertString(st, isc_dpb_sql_role_name, p.papel.toUtf8().constData());
    if (modo == Modo::Criar) {
        dpb->insertInt(st, isc_dpb_page_size, tamanhoPagina);
        // A new database always gets WIN1252 and dialect 3, whatever lc_ctype the connection
        // itself uses.
        dpb->insertString(st, isc_dpb_set_db_charset, "WIN1252");
        dpb->insertInt(st, isc_dpb_sql_dialect, 3);
    }
}

Firebird::IAttachment *abrir(const ParametrosConexao &p, Modo modo, int tamanhoPagina)
{
    return protegido([&](Firebird::ThrowStatusWrapper *st) {
        const Referencia<Firebird::IProvider> provedor(master()->getDispatcher());
        const Referencia<Firebird::IXpbBuilder> dpb(
            util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0));
        montarDpb(st, dpb.get(), p, modo, tamanhoPagina);
        // QFile::encodeName converts the path to the local 8-bit file-name encoding the engine
        // expects.
        const QByteArray caminho = QFile::encodeName(p.banco);
        const unsigned tamanho = dpb->getBufferLength(st);
        const unsigned char *buffer = dpb->getBuffer(st);
        return modo == Modo::Criar
            ? provedor->createDatabase(st, caminho.constData(), tamanho, buffer)
            : provedor->attachDatabase(st, caminho.constData(), tamanho, buffer);
    });
}

} // namespace

Attachment::Attachment(Firebird::IAttachment *anexo, Conjunto conjunto)
    : m_anexo(anexo)
    , m_conjunto(conjunto)
{ }

Attachment Attachment::conectar(const ParametrosConexao &parametros)
{
    const Conjunto conjunto = conjuntoDoNome(parametros.conjunto);
    return Attachment(abrir(parametros, Modo::Conectar, 0), conjunto);
}

Attachment Attachment::criar(const ParametrosConexao &parametros, int tamanhoPagina)
{
    const Conjunto conjunto = conjuntoDoNome(parametros.conjunto);
    return Attachment(abrir(parametros, Modo::Criar, tamanhoPagina), conjunto);
}

Attachment::Attachment(Attachment &&outro) noexcept
    : m_anexo(std::exchange(outro.m_anexo, nullptr))
    , m_conjunto(outro.m_conjunto)
{ }

Attachment &Attachment::operator=(Attachment &&outro) noexcept
{
    if (this != &outro) {
        // The current interface is detached first; if the engine refuses, liberar is called on it
        // so the move still completes without throwing.
        try {
            desconectar();
        } catch (const Erro &) {
            liberar(m_anexo);
        }
        m_anexo = std::exchange(outro.m_anexo, nullptr);
        m_conjunto = outro.m_conjunto;
    }
    return *this;
}

// Destructors must not throw, so a refused detach is caught and the interface passed to liberar
// instead.
Attachment::~Attachment()
{
    try {
        desconectar();
    } catch (const Erro &) {
        liberar(m_anexo);
    }
}

void Attachment::cancelar() noexcept
{
    if (!m_anexo)
        return;
    try {
        protegido([&](Firebird::ThrowStatusWrapper *st) {
            m_anexo->cancelOperation(st, fb_cancel_raise);
        });
    } catch (...) {
        // nothing running, or the attachment is ending: nothing to stop
    }
}

void Attachment::desconectar()
{
    if (!m_anexo)
        return;
    protegido([&](Firebird::ThrowStatusWrapper *st) { m_anexo->detach(st); });
    m_anexo = nullptr; // detach released the interface
}

} // namespace vosk::fb

namespace vosk::fb {

void Attachment::apagarBanco()
{
    if (!m_anexo)
        throw Erro(QStringLiteral("Não há conexão com o banco de dados."));
    interno::protegido([&](Firebird::ThrowStatusWrapper *st) { m_anexo->dropDatabase(st); });
    m_anexo = nullptr; // dropDatabase released the interface
}

} // namespace vosk::fb
