#pragma once

#include "client/pricebase/PacotePrecos.h"

#include <QByteArray>

// Small packages made by hand for the tests of the price-base packages.
namespace teste_pacote {

using namespace vosk::pricebase;

// A table of the package with only its key fields (a source's text of 8, a period's numbers, the
// other keys as integers or texts) and a description "descricao", no rows.
vosk::packet::Dataset TabelaMinima(const TabelaPacote &tabela);

// A row of such a table: every key field from `valores` by name (absent ones null).
vosk::packet::Row Linha(const vosk::packet::Dataset &tabela, const vosk::packet::Params &valores);

// A package of `registros` records in the layout of that count, each table empty.
PacotePrecos PacoteMinimo(
    int registros, const QStringList &fontes, const Periodo &periodo = {2024, 2, 1});

// The record of a package holding the table of provider `provedor`.
RegistroPacote &Registro(PacotePrecos &pacote, const QString &provedor);

// A zlib stream that grows to `tamanho` zero bytes, made without holding them.
QByteArray BombaZlib(qint64 tamanho);

} // namespace teste_pacote
