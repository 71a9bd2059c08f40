/*
 * Runs backup and restore through the Firebird services manager. executar attaches a Gerenciador
 * and lets the caller's lambda fill a start block with the action and its options. It then starts
 * the service and polls its verbose output line by line into receber until the service reports no
 * more. All of this runs inside protegido, so an engine failure surfaces as an exception after the
 * lines already read were handed over. The Gerenciador detaches when its scope ends, whether the
 * run finished or threw.
 */
#include "server/firebird/Servicos.h"

#include "core/Win1252.h"
#include "server/firebird/FbInterno.h"

#include <QFile>
#include <QStringDecoder>

namespace vosk::fb {

using namespace interno;

namespace {

// The manager's name on this machine; a remote server gets "host:" in front of it.
const char NomeServico[] = "service_mgr";

QByteArray nomeDoGerenciador(const QString &servidor)
{
    if (servidor.isEmpty())
        return QByteArray(NomeServico);
    // servidor "db1/3050" gives "db1/3050:service_mgr".
    return servidor.toUtf8() + ':' + NomeServico;
}

// The output is the engine's own text, with the names of database objects in their character
// set: UTF-8 when the bytes decode cleanly, WIN1252 otherwise.
QString textoDaLinha(const QByteArray &bytes)
{
    // Stateless, so each line decodes on its own; any invalid sequence sets hasError and the whole
    // line is read again as WIN1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    return utf8.hasError() ? DeWin1252(bytes) : texto;
}

// An attached services manager, detached on destruction.
class Gerenciador
{
public:
    Gerenciador(Firebird::ThrowStatusWrapper *st, const ParametrosServico &p)
    {
        const Referencia<Firebird::IXpbBuilder> spb(
            util()->getXpbBuilder(st, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0));
        const Referencia<Firebird::IProvider> provedor(master()->getDispatcher());
        // User and password go in the attach block only when given.
        if (!p.usuario.isEmpty())
            spb->insertString(st, isc_spb_user_name, p.usuario.toUtf8().constData());
        if (!p.senha.isEmpty())
            spb->insertString(st, isc_spb_password, p.senha.toUtf8().constData());
        m_servico = provedor->attachServiceManager(st, nomeDoGerenciador(p.servidor).constData(),
            spb->getBufferLength(st), spb->getBuffer(st));
    }
    ~Gerenciador()
    {
        encerrar(m_servico,
            [](Firebird::IService *s, Firebird::ThrowStatusWrapper *st) { s->detach(st); });
    }
    // Not copyable, so no two objects ever detach the same service.
    Gerenciador(const Gerenciador &) = delete;
    Gerenciador &operator=(const Gerenciador &) = delete;

    void iniciar(Firebird::ThrowStatusWrapper *st, Firebird::IXpbBuilder *spb)
    {
        m_servico->start(st, spb->getBufferLength(st), spb->getBuffer(st));
    }

    // Reads the verbose output line by line until the service says it has no more.
    void lerSaida(Firebird::ThrowStatusWrapper *st, const ReceberLinha &receber)
    {
        // Each query asks only for the next line of output.
        const unsigned char pedido[] = {isc_info_svc_line};
        // A line longer than the reply buffer after its 3-byte header is cut to what fits.
        std::vector<unsigned char> resposta(16 * 1024);
        for (;;) {
            m_servico->query(
                st, 0, nullptr, sizeof pedido, pedido, unsigned(resposta.size()), resposta.data());
            // The reply starts with the item's tag; any other first byte ends the reading.
            if (resposta[0] != isc_info_svc_line)
                return;
            // The length is two bytes, low byte first: bytes 0x10 and 0x01 give 16 + 256 = 272.
            const unsigned comprimento = unsigned(resposta[1]) | (unsigned(resposta[2]) << 8);
            // An empty line is the service's sign that its output is over.
            if (comprimento == 0)
                return;
            const auto *texto = reinterpret_cast<const char *>(resposta.data() + 3);
            // The length handed over is capped by what the buffer holds after the header.
            const unsigned disponivel = unsigned(resposta.size()) - 3;
            // Without receber the lines are still read and dropped, so the call still waits for
            // the service to end.
            if (receber)
                receber(textoDaLinha(QByteArray(texto, int(qMin(comprimento, disponivel)))));
        }
    }

private:
    Firebird::IService *m_servico = nullptr;
};

template<class Montar>
void executar(const ParametrosServico &servico, const ReceberLinha &receber, Montar &&montar)
{
    protegido([&](Firebird::ThrowStatusWrapper *st) {
        Gerenciador gerenciador(st, servico);
        {
            const Referencia<Firebird::IXpbBuilder> spb(
                util()->getXpbBuilder(st, Firebird::IXpbBuilder::SPB_START, nullptr, 0));
            montar(st, spb.get());
            gerenciador.iniciar(st, spb.get());
        }
        // Reading the output to its end is what makes the call block until the service finishes.
        gerenciador.lerSaida(st, receber);
    });
}

} // namespace

void backupBanco(const ParametrosServico &servico, const QString &banco, const QString &arquivo,
    const ReceberLinha &receber)
{
    executar(servico, receber, [&](Firebird::ThrowStatusWrapper *st, Firebird::IXpbBuilder *spb) {
        spb->insertTag(st, isc_action_svc_backup);
        spb->insertString(st, isc_spb_dbname, QFile::encodeName(banco).constData());
        spb->insertString(st, isc_spb_bkp_file, QFile::encodeName(arquivo).constData());
        spb->insertTag(st, isc_spb_verbose);
        // Verbose output feeds receber; the option turns off garbage collection during the backup.
        spb->insertInt(st, isc_spb_options, isc_spb_bkp_no_garbage_collect);
    });
}

void restaurarBanco(const ParametrosServico &servico, const QString &arquivo, const QString &banco,
    const OpcoesRestore &opcoes, const ReceberLinha &receber)
{
    executar(servico, receber, [&](Firebird::ThrowStatusWrapper *st, Firebird::IXpbBuilder *spb) {
        spb->insertTag(st, isc_action_svc_restore);
        spb->insertString(st, isc_spb_bkp_file, QFile::encodeName(arquivo).constData());
        spb->insertString(st, isc_spb_dbname, QFile::encodeName(banco).constData());
        spb->insertTag(st, isc_spb_verbose);
        // A zero or negative value leaves the option out; a page size of 0 keeps the backup's own.
        if (opcoes.buffers > 0)
            spb->insertInt(st, isc_spb_res_buffers, opcoes.buffers);
        if (opcoes.tamanhoPagina > 0)
            spb->insertInt(st, isc_spb_res_page_size, opcoes.tamanhoPagina);
        // Asks for a new database, so an existing file makes the restore fail.
        spb->insertInt(st, isc_spb_options, isc_spb_res_create);
    });
}

} // namespace vosk::fb
