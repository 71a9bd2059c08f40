#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "packet/Packet.h"

#include <QList>
#include <QString>
#include <QStringList>

// The statements with which the export and the publication read one period of the price base,
// one per table, in both dialects the client speaks ("FIREBIRD" and the other kind's long names).
namespace vosk::pricebase {

// A statement of the export's check list.
struct TabelaExportacao
{
    int numero = 0; // 1 to 16
    QString legenda; // the check list's caption: "Preço dos Insumos"
    int tabelaPacote = 0; // the package table its rows become (TabelasPacote)
};
const QList<TabelaExportacao> &TabelasExportacao();

// The statement of export table `numero` (1 to 16) and of publication record `numero` (1 to 21)
// for the database kind, with its placeholders ":fontes", ":peri_nr_ano", ":peri_nr_mes" and
// ":peri_nr_ordem".
QString ComandoExportacao(int numero, const QString &tipoBanco);
QString ComandoPublicacao(int numero, const QString &tipoBanco);

// The table a statement reads: the word after "SELECT * FROM ", in upper case (TB_INSUMO_PRECO).
QString NomeTabelaComando(const QString &comando);

// A statement ready for the server: ":fontes" becomes one parameter per source (":fonte_1,
// :fonte_2"), and the period's placeholders parameters of the same names; nothing from outside
// is written into the text.
struct ComandoPreparado
{
    QString sql;
    packet::Params parametros;
};
ComandoPreparado PrepararComando(
    const QString &comando, const QStringList &fontes, const Periodo &periodo);

} // namespace vosk::pricebase
