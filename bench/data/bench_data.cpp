// Opens a dataset of 100,000 budget-like rows from its packet, sorts it by named indexes,
// filters it, locates 1,000 keys and edits 10,000 rows; prints the times and the memory
// next to the packet's size. The packet is made here and opened by a child process of this
// program, so it is decoded on a fresh heap, as a client that has just received it; memory is
// the process's resident size, as the system counts it.

#include "bench/comum/Medicao.h"
#include "bench/comum/ServidorSeparado.h"
#include "client/data/ClientDataSet.h"
#include "packet/PacketCodec.h"
#if __has_include("packet/Table.h")
#include "core/Aplicacao.h"
#include "packet/Table.h"
#endif

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace vosk;
using namespace vosk::data;
using packet::FieldType;

namespace {

using bench::campo;

// Row count shared by the generator, the printed packet line and the key draw (1..linhas), so
// every drawn key names an existing code.
constexpr int linhas = 100000;

// The columns of a budget sheet row, with descriptions of realistic length.
packet::Dataset amostra()
{
    packet::Dataset d;
    d.fields = {campo("ORCA_NR_CODIGO", FieldType::Integer),
        campo("ORCA_NR_ITEM", FieldType::String, 11), campo("ORCA_IN_ITEM", FieldType::String, 1),
        campo("FONT_SG_FONTE", FieldType::String, 10), campo("SERV_NR_CODIGO", FieldType::Integer),
        campo("ORCA_TX_DESCRICAO", FieldType::String, 250),
        campo("ORCA_SG_UNIDADE", FieldType::String, 4),
        campo("ORCA_QN_QUANTIDADE", FieldType::Numeric, 0, 4),
        campo("ORCA_VL_PRECO_CUSTO", FieldType::Numeric, 0, 2),
        campo("ORCA_VL_PRECO_VENDA", FieldType::Numeric, 0, 2),
        campo("ORCA_VL_TOTAL", FieldType::Numeric, 0, 2),
        campo("ORCA_DT_ALTERACAO", FieldType::Date)};
    // Only the code column is flagged as key; codes run 1..linhas, so each is unique.
    d.fields[0].key = true;
    static const char *const unidades[] = {"m2", "m3", "un", "kg", "h"};
    // Fixed seed: every run builds the same rows, so packet sizes and times compare across runs.
    QRandomGenerator gerador(2110);
    d.rows.reserve(linhas);
    for (qint64 n = 0; n < linhas; ++n) {
        const qint64 quantidade = gerador.bounded(1, 1'000'000);
        const qint64 preco = gerador.bounded(100, 500'000);
        // Item is a two-digit block plus nine digits, 11 chars as declared: n=1234 gives "02" and
        // "234000000". Sale price is cost×1.25 truncated; total rescales quantity (4 places) ×
        // price (2 places) by 10000 to 2 places, e.g. 20000 × 1500 / 10000 = 3000, that is 2.0000
        // × 15.00 = 30.00.
        d.rows.push_back({n + 1,
            QStringLiteral("%1%2")
                .arg(n / 1000 + 1, 2, 10, QLatin1Char('0'))
                .arg(n % 1000 * 1000000, 9, 10, QLatin1Char('0')),
            QStringLiteral("I"), QStringLiteral("VOSK"), qint64(gerador.bounded(1, 20000)),
            QStringLiteral("Serviço de construção nº %1 - execução de alvenaria")
                .arg(gerador.bounded(1, 99999)),
            QString::fromLatin1(unidades[n % 5]), Decimal {quantidade, 4}, Decimal {preco, 2},
            Decimal {preco * 125 / 100, 2}, Decimal {quantidade * preco / 10000, 2},
            QDate(2024, 1, 1).addDays(n % 700)});
    }
    return d;
}

// Plain division by 1024: a difference of 2048 gives 2.0.
double mib(qint64 kib)
{
    return double(kib) / 1024.0;
}

// Runs f once and returns wall time in milliseconds: 1,500,000 ns gives 1.5.
template<class F> double medir(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Label padded to 44 columns, time with one decimal, then the optional extra text.
void linha(const char *o, double ms, const QString &extra = {})
{
    std::printf("%-44s %9.1f ms  %s\n", o, ms, qPrintable(extra));
}

} // namespace

#if __has_include("packet/Table.h")
// The packet decoded into what the client dataset keeps: the row store where it takes one.
template<class Conjunto> auto pacoteVazio(Conjunto &ds)
{
    // Chosen at compile time: a Table when the dataset's setData accepts one, otherwise a Dataset;
    // the matching decodificarEm overload is then picked by the pointer type.
    if constexpr (requires(packet::Table t) { ds.setData(std::move(t)); })
        return packet::Table();
    else
        return packet::Dataset();
}

bool decodificarEm(const QByteArray &bytes, packet::Table *t, QString *erro)
{
    return packet::decodeTable(bytes, t, erro);
}
#else
packet::Dataset pacoteVazio(ClientDataSet &)
{
    return packet::Dataset();
}
#endif

// Decoder for when the dataset is given a Dataset rather than a Table.
bool decodificarEm(const QByteArray &bytes, packet::Dataset *d, QString *erro)
{
    return packet::decodeDataset(bytes, d, erro);
}

// Opens the packet of the file (bytes as the server sent them) and works on the dataset.
int abrirEMedir(const QString &arquivo)
{
    // Free memory is returned before the baseline, so later figures count only what decoding and
    // the dataset add.
    bench::devolverMemoriaLivre();
    const qint64 base = bench::residenteProprio();
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    QByteArray bytes = f.readAll();
    f.close();
    // Packet size in MiB, the denominator of both memory ratios below.
    const double mibPacote = double(bytes.size()) / (1024.0 * 1024.0);
    std::printf("pacote: %d linhas, %.1f MiB\n", linhas, mibPacote);

    ClientDataSet ds;
    // Peak is reset after the file is read, so the raw bytes still held are part of the peak.
    bench::zerarPicoProprio();
    // d is filled by the decoder and then moved into ds; it is not used after setData.
    auto d = pacoteVazio(ds);
    const auto decodificar = [&](QString *erro) { return decodificarEm(bytes, &d, erro); };
    linha("decodificar o pacote", medir([&] {
        QString erro;
        // A decoding error ends the process through qFatal, so no figures follow a bad packet.
        if (!decodificar(&erro))
            qFatal("%s", qPrintable(erro));
    }));
    linha("carregar no conjunto", medir([&] { ds.setData(std::move(d)); }));
    const double pico = mib(bench::picoProprio() - base);
    // Raw bytes are dropped and memory returned so "aberto" counts only what the dataset keeps.
    bytes = QByteArray();
    bench::devolverMemoriaLivre();
    const double aberto = mib(bench::residenteProprio() - base);
    std::printf("memória (residente): pico ao abrir %.1f MiB (%.2fx o pacote, que conta nele), "
                "conjunto aberto %.1f MiB (%.2fx)\n",
        pico, pico / mibPacote, aberto, aberto / mibPacote);
    // Each index line times both building the index and switching to it.
    linha("índice ASC_ORCA_TX_DESCRICAO", medir([&] {
        ds.addIndex(QStringLiteral("ASC_ORCA_TX_DESCRICAO"), QStringLiteral("orca_tx_descricao"));
        ds.setIndexName(QStringLiteral("ASC_ORCA_TX_DESCRICAO"));
    }));
    linha("índice DES_ORCA_VL_TOTAL", medir([&] {
        ds.addIndex(QStringLiteral("DES_ORCA_VL_TOTAL"), QStringLiteral("orca_vl_total"), true);
        ds.setIndexName(QStringLiteral("DES_ORCA_VL_TOTAL"));
    }));
    // The time is kept aside so recordCount is read after the filter is on, reporting the rows
    // that pass.
    const double filtro = medir([&] {
        ds.setFilter(QStringLiteral("orca_vl_total > 1000 AND orca_sg_unidade = 'm2'"));
        ds.setFiltered(true);
    });
    linha("filtro (total > 1000 e unidade 'm2')", filtro,
        QStringLiteral("%1 linhas").arg(ds.recordCount()));
    // Filtering is turned off so the lookups below see all rows.
    linha("sem filtro", medir([&] { ds.setFiltered(false); }));

    QRandomGenerator gerador(7);
    std::vector<qint64> chaves(1000);
    for (qint64 &c : chaves)
        c = gerador.bounded(1, linhas + 1);
    // Times the whole pass over the 1,000 keys and reports how many were found.
    const auto procurar = [&](const char *titulo, auto &&f) {
        int achadas = 0;
        const double ms = medir([&] {
            for (const qint64 c : chaves)
                achadas += f(c) ? 1 : 0;
        });
        linha(titulo, ms, QStringLiteral("%1 achadas").arg(achadas));
    };
    const auto locate = [&](qint64 c) { return ds.locate(QStringLiteral("orca_nr_codigo"), {c}); };
    procurar("locate de 1.000 chaves (ordem pela descrição)", locate);
    // The same locate is timed again with rows ordered by code, to compare with the description
    // order.
    ds.setIndexFieldNames(QStringLiteral("orca_nr_codigo"));
    procurar("locate de 1.000 chaves (ordem pelo código)", locate);
    procurar("findKey de 1.000 chaves", [&](qint64 c) { return ds.findKey({c}); });

    // Back to description order, so the edited rows are the first 10,000 in that order, not the
    // lowest codes.
    ds.setIndexName(QStringLiteral("ASC_ORCA_TX_DESCRICAO"));
    Field *preco = ds.fieldByName(QStringLiteral("orca_vl_preco_custo"));
    const double edicao = medir([&] {
        ds.first();
        for (int i = 0; i < 10000; ++i) {
            ds.edit();
            // Cost becomes (3i+1) cents: i=2 gives 0.07.
            preco->setAsDecimal(Decimal {qint64(i) * 3 + 1, 2});
            ds.post();
            ds.next();
        }
    });
    linha("editar 10.000 linhas", edicao,
        QStringLiteral("%1 alterações pendentes").arg(ds.changeCount()));
    linha("delta das alterações", medir([&] { ds.delta(); }));
    bench::devolverMemoriaLivre();
    std::printf("memória do conjunto depois das edições: %.1f MiB\n",
        mib(bench::residenteProprio() - base));
    return 0;
}

int main(int argc, char *argv[])
{
    vosk::ReterMemoriaLiberada(); // as the client does
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--pacote") == 0)
        return abrirEMedir(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("pacote.cbor"));
    {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write(packet::encodeDataset(amostra()));
    }
    QProcess filho;
    // The child's output goes straight to this process's console.
    filho.setProcessChannelMode(QProcess::ForwardedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {"--pacote", arquivo});
    // -1 waits with no timeout; the child's exit code becomes this program's, and the temporary
    // folder is removed only after it.
    filho.waitForFinished(-1);
    return filho.exitCode();
}
