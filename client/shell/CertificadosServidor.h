#pragma once

#include <QString>

namespace vosk::shell {

// Section of vosk_clt.ini with the fingerprints of the servers' certificates, one line each:
// "host:porta=3F:A0:...".
inline constexpr char SecaoCertificados[] = "CERTIFICADOS";

// Trust on first use of a server's TLS certificate. The first secure connection to host:porta
// records the certificate's SHA-256 fingerprint in `arquivoIni` and tells the user; a later one
// with another fingerprint is refused (remote::ErroConexao naming both), since someone may be
// posing as the server. The administrator forgets a server by deleting its line.
void ConferirCertificado(
    const QString &arquivoIni, const QString &host, quint16 porta, const QString &impressao);

} // namespace vosk::shell
