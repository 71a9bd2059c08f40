#pragma once

#include "client/pricebase/PacotePrecos.h"
#include "client/tabelas/TbPublicacaoInternet.h"
#include "packet/Packet.h"

#include <QByteArray>

// "update.xml": the list of published packages the central installation writes beside them and
// every installation reads before a download. It holds the rows of tb_publicacao_internet in the
// XML data-packet form: peri_nr_ano, peri_nr_mes, peri_nr_ordem, pubi_nr_anexo,
// pubi_dt_publicacao, pubi_dt_atualizacao, and pubi_tx_sha256, the SHA-256 of the package file
// (64 hexadecimal digits), which a download must match.
namespace vosk::pricebase {

inline constexpr char NomeListaPublicacoes[] = "update.xml";
// update.xml is read only up to this size.
inline constexpr qint64 LimiteListaPublicacoes = qint64(4) * 1024 * 1024;

// The list read from its bytes: checks the size, the form and the key fields (vosk::Erro with
// the reason otherwise). Its rows come newest first (year, month, order, annex descending).
packet::Dataset LerListaPublicacoes(const QByteArray &xml);

// The list's bytes from the rows of tb_publicacao_internet, newest first.
QByteArray XmlListaPublicacoes(packet::Dataset publicacoes);

// The key of a row of the list (or of tb_publicacao_internet).
ChavePacote ChaveDaLinha(const packet::Dataset &lista, const packet::Row &linha);
// The SHA-256 the list gives for a package, in lower case; empty when the list names none.
QByteArray Sha256DaLista(const packet::Dataset &lista, const ChavePacote &chave);

// Rows sorted newest first.
void OrdenarMaisRecentes(packet::Dataset &publicacoes);

} // namespace vosk::pricebase
