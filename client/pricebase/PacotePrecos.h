#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "packet/Packet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The price-base package (a ".VOSK" file): one packet file whose records each hold one table of
// a price period, compacted. The central installation writes it (export and publication); every
// installation reads it into its database (the update import). Plain code: no widgets, no
// connection.
namespace vosk::pricebase {

// One of the 21 tables a package can carry, with the provider that reads and writes it.
struct TabelaPacote
{
    int numero = 0; // 1 to 21
    QString provedor; // "dspReorgInsumo"
    QStringList chaves; // the key fields rows are matched on
    QString legenda; // shown while it is loaded: "Insumos"
    bool substituidaInteira = false; // a cost model: its rows in the database are replaced whole
    bool porPeriodo = false; // every row is of the package's period
    bool porFonte = false; // every row is of a source of the package's list
};

// The 21 tables, in their numbering.
const QList<TabelaPacote> &TabelasPacote();
const TabelaPacote *TabelaPorProvedor(const QString &provedor);

// The tables of a package of `registros` records, in record order (16: 1, 2, 3, 9-21; 17: 1-4,
// 9-21; 20: 1-7, 9-21; 21: 1-21); empty for any other count.
QList<int> LeiautePacote(int registros);
// The tables whose database rows the package lacks are deleted, in this order.
QList<int> ListaSincronizacao(int registros);

// The key of a package: its period and annex (0 for the monthly package).
struct ChavePacote
{
    int ano = 0;
    int mes = 0;
    int ordem = 0;
    int anexo = 0;

    Periodo periodo() const { return {ano, mes, ordem}; }
    // "20240201-00.VOSK": year (4 digits), month and order (2 each), "-", annex (2).
    QString NomeArquivo() const;
    // "02/2024-1 anexo 00", for messages.
    QString Texto() const;
    friend auto operator<=>(const ChavePacote &, const ChavePacote &) = default;
};

// The key a file name carries (characters 1-4, 5-6, 7-8 and 10-11 of its name, digits). Throws
// vosk::Erro with a message when the name does not carry one.
ChavePacote ChaveDoNomeArquivo(const QString &nomeArquivo);

// One record: the table it holds and that table's rows.
struct RegistroPacote
{
    QString provedor; // the table, by its provider (TabelaPacote::provedor)
    packet::Dataset dados;
};

struct PacotePrecos
{
    QStringList fontes; // the sources the package carries, in order
    Periodo periodo;
    std::vector<RegistroPacote> registros;
};

// True when the records hold the tables of the layout of their count, in order.
bool SegueLeiaute(const PacotePrecos &pacote);

// "'VOSK', 'SINAPI'": the list as the records store it (and as the statements' source filter
// reads).
QString TextoFontes(const QStringList &fontes);

// The records as a dataset: ID, Tabela, Fontes, Ano, Mes, Ordem and File (the table's packet,
// compacted), one per table in order.
packet::Dataset DatasetPacote(const PacotePrecos &pacote);

// The file's bytes (the packet file form, with its digest) and their SHA-256, the digest the
// list of published packages carries for a download.
QByteArray BytesPacote(const PacotePrecos &pacote);
QByteArray Sha256Hex(const QByteArray &bytes);
// Writes atomically (an existing file is replaced only by a complete one); gives the SHA-256 of
// what it wrote. Throws vosk::Erro, MensagemDestinoEspecial's first when the path is a FIFO, a
// device or a name in /proc, /sys or /dev (nothing written then).
QByteArray SalvarPacote(const QString &caminho, const PacotePrecos &pacote);

// Bounds on what reading trusts: the file's size, one table's decompressed size and all the
// tables' together, and the cells of one table and of all (a row counts as its fields and two
// more: what it costs once decoded).
struct LimitesPacote
{
    qint64 arquivo = qint64(256) * 1024 * 1024;
    qint64 tabela = qint64(256) * 1024 * 1024;
    qint64 total = qint64(1024) * 1024 * 1024;
    qint64 celulasTabela = qint64(16) * 1024 * 1024;
    qint64 celulas = qint64(32) * 1024 * 1024;
};

// Reads the whole package and checks it before anything is done with it: the file's digest,
// the record fields, the record numbers, one period and one source list in every record, the
// source list whole, the tables in one of the known layouts, every table decompressed within
// its bounds and decoded, holding the key fields of its table, its rows of the package's period
// and sources. Throws vosk::Erro with the reason for the user.
PacotePrecos LerPacote(const QByteArray &bytes, const LimitesPacote &limites = {});
// The file read whole, within the size bound, judged at the open (a FIFO, a device or a file of
// /proc is refused with MensagemArquivoEspecial); `sha256` takes the SHA-256 of its bytes.
PacotePrecos LerArquivoPacote(
    const QString &caminho, const LimitesPacote &limites = {}, QByteArray *sha256 = nullptr);

// The fields of a package record, by name.
namespace campos_pacote {
inline constexpr char ID[] = "ID";
inline constexpr char Tabela[] = "Tabela";
inline constexpr char Fontes[] = "Fontes";
inline constexpr char Ano[] = "Ano";
inline constexpr char Mes[] = "Mes";
inline constexpr char Ordem[] = "Ordem";
inline constexpr char File[] = "File";
} // namespace campos_pacote

} // namespace vosk::pricebase
