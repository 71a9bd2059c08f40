#include "server/firebird/FbInterno.h"

#include "core/Win1252.h"

#include <QStringDecoder>

namespace vosk::fb::interno {

namespace {

// Firebird's messages are plain ASCII, but the values they quote come in the connection's
// character set: UTF-8 when they decode cleanly, WIN1252 otherwise.
QString textoDaMensagem(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return DeWin1252(bytes);
}

} // namespace

Firebird::IMaster *master()
{
    return Firebird::fb_get_master_interface();
}

Firebird::IUtil *util()
{
    return master()->getUtilInterface();
}

Erro erroDe(Firebird::IStatus *status)
{
    char buffer[4096];
    const unsigned tamanho = util()->formatStatus(buffer, sizeof buffer, status);
    const QString mensagem
        = textoDaMensagem(QByteArray(buffer, int(qMin<unsigned>(tamanho, sizeof buffer))));
    const ISC_STATUS *vetor = status->getErrors();
    const long gds = (vetor && vetor[0] == isc_arg_gds) ? long(vetor[1]) : 0;
    const int sqlcode = vetor ? int(isc_sqlcode(vetor)) : 0;
    return Erro(mensagem.trimmed(), sqlcode, gds);
}

Status::Status()
    : m_wrapper(master()->getStatus())
{ }

Status::~Status()
{
    m_wrapper.dispose();
}

} // namespace vosk::fb::interno
