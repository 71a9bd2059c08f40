// The contractor file read in memory: good files with either cipher, every bad file refused with
// its message, and the password's setting.

#include "client/budget-io/ArquivoGaruv.h"
#include "core/EncryptIt.h"
#include "core/Erro.h"
#include "core/IniFile.h"
#include "packet/PacketCodec.h"
#include "packet/PacketFile.h"
#include "tests/budget-io/ArquivosGaruvTeste.h"

#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace vosk;
using namespace vosk::budgetio;
using namespace garuv_teste;

namespace {

// The library's message is returned whole, so callers can check both its prefix and its detail. A
// file that is read without error yields the "(aceito)" marker, which no expected message
// contains, so an accepted file fails the test.
QString Recusa(const QByteArray &zip, const QString &senha, const LimitesGaruv &limites = {})
{
    try {
        LerMembrosGaruv(zip, senha, limites);
    } catch (const Erro &e) {
        return e.mensagem();
    }
    return QStringLiteral("(aceito)");
}

// Every member with exactly this name is removed. The others keep their order.
Membros Sem(Membros m, const char *nome)
{
    m.removeIf([nome](const auto &p) { return p.first == QLatin1String(nome); });
    return m;
}

// Every member with this name gets the new bytes. With no match, the list comes back unchanged.
Membros Trocando(Membros m, const char *nome, const QByteArray &bytes)
{
    for (auto &p : m) {
        if (p.first == QLatin1String(nome))
            p.second = bytes;
    }
    return m;
}

// The budget member with one column declared of another type (its values as texts).
QByteArray OrcamentoComTipo(const char *coluna, packet::FieldType tipo)
{
    QList<packet::FieldDef> campos = CamposOrcamentoGaruv();
    // Only the declaration changes, and the values stay as Orcamento() built them. The column's
    // declared type therefore disagrees with what the budget needs.
    for (packet::FieldDef &f : campos) {
        if (f.name == QLatin1String(coluna))
            f.type = tipo;
    }
    return packet::encodeFile(Membro(campos, Orcamento()));
}

// The members with the work's fields, or one schedule row's, changed.
Membros ComObra(const QVariantHash &mudancas)
{
    // Starts from work 31. Each change overwrites an existing field or adds a new one.
    QVariantHash obra = Obra(31);
    for (auto it = mudancas.begin(); it != mudancas.end(); ++it)
        obra.insert(it.key(), it.value());
    return Trocando(
        MembrosCompletos(), MembroObra, packet::encodeFile(Membro(CamposObraGaruv(), {obra})));
}

Membros ComCronograma(const char *coluna, const QVariant &valor)
{
    QList<QVariantHash> linhas = Cronograma();
    // Only the last schedule row is changed. Cronograma() holds two rows, so the messages name it
    // "linha 2".
    linhas.last().insert(QLatin1String(coluna), valor);
    return Trocando(MembrosCompletos(), MembroCronograma,
        packet::encodeFile(Membro(CamposCronogramaGaruv(), linhas)));
}

// The members with these budget rows: item number, code and the changes to a row of 2 m2 at
// 10.00.
struct LinhaDeTeste
{
    const char *numero;
    int codigo;
    QVariantHash mudancas;
};

Membros ComOrcamento(const QList<LinhaDeTeste> &linhas)
{
    QList<QVariantHash> orcamento;
    for (const LinhaDeTeste &l : linhas) {
        // Every row starts as 2 m2 at 10.00 with a total of 20. Its changes then override those
        // fields. Rows keep the list's order, and the messages count them from 1.
        QVariantHash r
            = LinhaOrcamento(l.codigo, l.numero, "", QStringLiteral("Serviço"), "m2", 2, 10, 20);
        for (auto it = l.mudancas.begin(); it != l.mudancas.end(); ++it)
            r.insert(it.key(), it.value());
        orcamento.append(r);
    }
    return Trocando(MembrosCompletos(), MembroOrcamento,
        packet::encodeFile(Membro(CamposOrcamentoGaruv(), orcamento)));
}

// The members with one column of the work declared of another numeric type, holding `valor`.
Membros ComObraDeclarada(const char *coluna, packet::FieldType tipo, int escala, double valor)
{
    // The value is stored as given. ComTipo changes the column's declared type and scale to match.
    QVariantHash obra = Obra(31);
    obra.insert(QLatin1String(coluna), valor);
    return Trocando(MembrosCompletos(), MembroObra,
        packet::encodeFile(Membro(ComTipo(CamposObraGaruv(), coluna, tipo, escala), {obra})));
}

// A password not the file's that passes the one-byte check of its first member's traditional
// cipher (one in 256 do): libzip opens the member and fails only when it decompresses it.
QString SenhaQuePassaNaConferencia(const QByteArray &bytes)
{
    // Candidates are tried as "x0", "x1" and so on, each against a fresh archive opened from the
    // same bytes.
    for (int i = 0; i < 100000; ++i) {
        const QByteArray candidata = QByteArray("x") + QByteArray::number(i);
        zip_error_t erro;
        zip_error_init(&erro);
        zip_source_t *fonte
            = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &erro);
        zip_t *zip = zip_open_from_source(fonte, ZIP_RDONLY, &erro);
        // A non-null handle means the candidate got past the cipher's header check. Nothing is
        // read, so the failure that would come on decompression is never reached here.
        zip_file_t *membro = zip_fopen_encrypted(zip, MembroObra, 0, candidata.constData());
        const bool passou = membro != nullptr;
        if (membro)
            zip_fclose(membro);
        // zip_discard closes the archive and frees the source it took over, without writing
        // anything.
        zip_discard(zip);
        if (passou)
            return QString::fromLatin1(candidata);
    }
    // An empty string comes back when none of the 100000 candidates passes the check.
    return QString();
}

// The bytes with one name written over by another of the same length, in the member's local
// header and in the central directory.
QByteArray Renomeando(QByteArray bytes, const QByteArray &de, const QByteArray &para)
{
    // QByteArray::replace rewrites every occurrence. Because both names have the same length,
    // every offset and size field in the archive stays valid.
    return bytes.replace(de, para);
}

// One byte of the member's enciphered data changed, past its cipher's header.
QByteArray Danificando(QByteArray bytes, const char *membro)
{
    // indexOf finds the first occurrence of the name, which is in the member's local header. The
    // offset then steps 12 + 20 bytes past the end of the name, beyond the traditional cipher's
    // 12-byte header.
    const qsizetype i = bytes.indexOf(membro) + qsizetype(qstrlen(membro)) + 12 + 20;
    // XOR with 0x5A always changes the byte, so the enciphered data no longer matches the
    // password.
    bytes[i] = char(bytes.at(i) ^ 0x5A);
    return bytes;
}

QByteArray OrcamentoSem(const char *coluna)
{
    // Both the declaration and each row's value are removed, so the file is consistent and fails
    // only because the column is absent.
    QList<packet::FieldDef> campos = CamposOrcamentoGaruv();
    campos.removeIf(
        [coluna](const packet::FieldDef &f) { return f.name == QLatin1String(coluna); });
    QList<QVariantHash> linhas = Orcamento();
    for (QVariantHash &l : linhas)
        l.remove(QLatin1String(coluna));
    return packet::encodeFile(Membro(campos, linhas));
}

} // namespace

// Each slot checks one behavior of reading a contractor file. The _data slots feed their test with
// one row per case.
class TstArquivoGaruv : public QObject
{
    Q_OBJECT

private slots:
    void lerArquivo_data();
    void lerArquivo();
    void recusado_data();
    void recusado();
    void inteirosEscritosComoReais();
    void falhaNuncaLeArquivoAnterior();
    void senhaConfigurada();
};

void TstArquivoGaruv::lerArquivo_data()
{
    QTest::addColumn<int>("metodo");
    // The integer keeps libzip's method constant so that the fixture's Zip can cipher with it.
    QTest::newRow("traditional PKWARE cipher") << int(ZIP_EM_TRAD_PKWARE);
    QTest::newRow("AES-256 cipher") << int(ZIP_EM_AES_256);
}

void TstArquivoGaruv::lerArquivo()
{
    QFETCH(int, metodo);
    // The directory and the file in it are removed when the test ends.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("proposta.grv"));
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(Zip(MembrosCompletos(), Senha(), metodo));
    arquivo.close();

    // This read goes through the path overload. The other tests mostly pass the bytes in memory.
    const MembrosGaruv m = LerMembrosGaruv(caminho, Senha());
    // Each member decodes to exactly the dataset that was encoded from the same fixtures, so no
    // field, type or row is lost with either cipher.
    QCOMPARE(m.obra, Membro(CamposObraGaruv(), {Obra(31)}));
    QCOMPARE(m.orcamento, Membro(CamposOrcamentoGaruv(), Orcamento()));
    QCOMPARE(m.cronograma, Membro(CamposCronogramaGaruv(), Cronograma()));
}

void TstArquivoGaruv::recusado_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<qint64>("limiteArquivo");
    QTest::addColumn<qint64>("limiteMembro");
    QTest::addColumn<qint64>("limiteCelulas");
    QTest::addColumn<qint64>("limiteOrcamento");
    QTest::addColumn<qint64>("limiteCronograma");
    QTest::addColumn<QString>("mensagem");

    // Default limits. Only the last five rows replace one of them, each with a bound the good file
    // exceeds.
    const LimitesGaruv l;
    const Membros bons = MembrosCompletos();
    const QByteArray bom = Zip(bons, Senha());
    // Every row made by this lambda keeps all default limits. The password defaults to the right
    // one, so only the cases that pass a password test a wrong one.
    auto linha = [&](const char *nome, const QByteArray &zip, const QString &mensagem,
                     const QString &senha = Senha()) {
        QTest::newRow(nome) << zip << senha << l.arquivo << l.membro << l.celulas
                            << l.linhasOrcamento << l.linhasCronograma << mensagem;
    };
    linha("wrong password", bom,
        QStringLiteral("a senha dos arquivos de orçamento de contratadas configurada neste "
                       "computador não abre este arquivo."),
        QStringLiteral("abcd"));
    // Only the tail of the message is checked here. The reading library gives it for AES as well
    // as for the traditional cipher.
    linha("wrong password, AES", Zip(bons, Senha(), ZIP_EM_AES_256),
        QStringLiteral("não abre este arquivo."), QStringLiteral("abcd"));
    linha("schedule member missing", Zip(Sem(bons, MembroCronograma), Senha()),
        QStringLiteral("falta nele o membro Cronograma.dat."));
    linha("work member missing", Zip(Sem(bons, MembroObra), Senha()),
        QStringLiteral("falta nele o membro Obra.dat."));
    // Cutting the archive in half or removing its last 5 bytes damages the central directory or
    // its end record. An empty file and plain text are then refused with that same message.
    linha("archive truncated", bom.left(bom.size() / 2),
        QStringLiteral("ele não é um arquivo compactado (ZIP) ou está incompleto."));
    linha("archive's tail cut", bom.left(bom.size() - 5),
        QStringLiteral("ele não é um arquivo compactado (ZIP) ou está incompleto."));
    linha("not an archive", QByteArray("um texto qualquer, nada de ZIP aqui"),
        QStringLiteral("ele não é um arquivo compactado (ZIP) ou está incompleto."));
    linha("empty file", QByteArray(),
        QStringLiteral("ele não é um arquivo compactado (ZIP) ou está incompleto."));
    linha("member not a dataset",
        Zip(Trocando(bons, MembroObra, QByteArray("texto solto")), Senha()),
        QStringLiteral("seu membro Obra.dat não pode ser lido: O arquivo não é um pacote de "
                       "dados."));
    // The dataset is encoded without the file wrapper that carries the digest, behind these
    // leading bytes, so the member is a dataset but has no digest.
    linha("member without its digest",
        Zip(Trocando(bons, MembroObra,
                QByteArray("\xD9\xD9\xF7")
                    + packet::encodeDataset(Membro(CamposObraGaruv(), {Obra(31)}))),
            Senha()),
        QStringLiteral("seu membro Obra.dat não pode ser lido: ele não traz o resumo de seu "
                       "conteúdo"));
    // The budget member is taken by position, as the second member of MembrosCompletos().
    const QByteArray orcamento = bons[1].second;
    // The first 60 bytes alone cannot hold the dataset, so the member reads as corrupted and not
    // as altered.
    linha("member truncated", Zip(Trocando(bons, MembroOrcamento, orcamento.left(60)), Senha()),
        QStringLiteral("seu membro Orcamento.dat não pode ser lido: O arquivo está corrompido"));
    QByteArray alterado = orcamento;
    // Flipping the low bit of the third-to-last byte keeps the member's structure intact. Only the
    // check against its stored digest catches the change.
    alterado[alterado.size() - 3] = char(alterado.at(alterado.size() - 3) ^ 0x01);
    linha("member altered after written", Zip(Trocando(bons, MembroOrcamento, alterado), Senha()),
        QStringLiteral("não confere com o resumo gravado nele."));
    linha("column of the wrong type",
        Zip(Trocando(bons, MembroOrcamento,
                OrcamentoComTipo("orca_qn_quantidade", packet::FieldType::String)),
            Senha()),
        QStringLiteral("a coluna orca_qn_quantidade da tabela Orcamento.dat é do tipo texto, mas "
                       "deveria ser do tipo número."));
    packet::Dataset numeroNoTexto = Membro(CamposOrcamentoGaruv(), Orcamento());
    // A double is placed in the text column orca_nr_item of the first row, which the message
    // counts as "linha 1".
    numeroNoTexto.rows[0][size_t(numeroNoTexto.indexOf(QStringLiteral("orca_nr_item")))] = 1.5;
    linha("value of another type than its column",
        Zip(Trocando(bons, MembroOrcamento, packet::encodeFile(numeroNoTexto)), Senha()),
        QStringLiteral("a linha 1 da tabela Orcamento.dat traz na coluna orca_nr_item um valor "
                       "que não é do tipo da coluna."));
    linha("column missing",
        Zip(Trocando(bons, MembroOrcamento, OrcamentoSem("orca_nr_item")), Senha()),
        QStringLiteral("falta a coluna orca_nr_item na tabela Orcamento.dat."));
    // The column is required even though its values play no part in the import.
    linha("unused declared column missing",
        Zip(Trocando(bons, MembroOrcamento, OrcamentoSem("orca_qn_indice")), Senha()),
        QStringLiteral("falta a coluna orca_qn_indice na tabela Orcamento.dat."));
    QVariantHash longa = Orcamento().front();
    // 16 characters against the column's declared 11.
    longa.insert(QStringLiteral("orca_nr_item"), QStringLiteral("0100000000000000"));
    linha("text longer than its column",
        Zip(Trocando(
                bons, MembroOrcamento, packet::encodeFile(Membro(CamposOrcamentoGaruv(), {longa}))),
            Senha()),
        QStringLiteral("traz na coluna orca_nr_item um texto de 16 caracteres, acima dos 11 da "
                       "coluna."));
    linha("two works",
        Zip(Trocando(bons, MembroObra,
                packet::encodeFile(Membro(CamposObraGaruv(), {Obra(31), Obra(32)}))),
            Senha()),
        QStringLiteral("seu membro Obra.dat traz 2 obras"));
    linha("no work",
        Zip(Trocando(bons, MembroObra, packet::encodeFile(Membro(CamposObraGaruv(), {}))), Senha()),
        QStringLiteral("seu membro Obra.dat não traz nenhuma obra."));
    // Code 0 passes the type check and is then refused as an undertaking code.
    linha("work code 0", Zip(MembrosCompletos(0), Senha()),
        QStringLiteral("o código da obra do arquivo (0) não é um código de empreendimento "
                       "válido."));
    // 1 << 40 is 1099511627776, which the column's integer type cannot hold. It is refused while
    // reading the row, before any code rule applies.
    linha("work code beyond an integer", Zip(MembrosCompletos(qint64(1) << 40), Senha()),
        QStringLiteral("a linha 1 da tabela Obra.dat traz na coluna obra_cd_obra o valor "
                       "1099511627776, que a coluna não comporta."));
    // The expected message shows that an empty password leaves the members without a cipher. The
    // file is refused as not being a contractor file at all.
    linha("members stored without a cipher", Zip(bons, QString()),
        QStringLiteral("ele não é um arquivo de orçamento de contratada: seu membro Obra.dat não "
                       "está cifrado com a senha desses arquivos."));
    Membros comDuplicata = bons;
    // A copy of the work member named "obra.dat" makes the names collide only when case is
    // ignored, and both names appear in the message.
    comDuplicata.append({QStringLiteral("obra.dat"), bons[0].second});
    linha("two members whose names differ by case", Zip(comDuplicata, Senha()),
        QStringLiteral("ele não é um arquivo de orçamento de contratada: traz 2 membros de nome "
                       "Obra.dat (Obra.dat, obra.dat), e deveria trazer um só."));
    Membros comOutro = bons;
    comOutro.append({QStringLiteral("Xbra.dat"), bons[0].second});
    // The archive is built with a distinct name of the same length. The bytes are then renamed, so
    // two entries end up named exactly Obra.dat.
    linha("two members of one name", Renomeando(Zip(comOutro, Senha()), "Xbra.dat", "Obra.dat"),
        QStringLiteral("ele não é um arquivo de orçamento de contratada: traz mais de um membro "
                       "com o mesmo nome."));
    // The right password opens the other members, so damage to one member is reported as damage
    // and not as a wrong password.
    linha("a member damaged, the password right", Danificando(bom, MembroOrcamento),
        QStringLiteral("ele está danificado: o conteúdo de seu membro Orcamento.dat não confere "
                       "ao ser decifrado com a senha que abre os demais."));
    // The password passes the one-byte check and fails only on decompression. It must still be
    // reported as a wrong password.
    linha("a wrong password that passes the cipher's check", bom,
        QStringLiteral("a senha dos arquivos de orçamento de contratadas configurada neste "
                       "computador não abre este arquivo."),
        SenhaQuePassaNaConferencia(bom));
    // Each of these rows breaks one range rule in the work or the schedule, and the message gives
    // the allowed range. The schedule's periods are bounded by the work's obra_nr_periodo_exec,
    // which is 6 in Obra(31).
    linha("year -1", Zip(ComObra({{QStringLiteral("obra_nr_ano_ref"), -1}}), Senha()),
        QStringLiteral("seu membro Obra.dat traz em obra_nr_ano_ref o valor -1, e o ano de "
                       "referência vai de 1 a 9999."));
    linha("month 13", Zip(ComObra({{QStringLiteral("obra_nr_mes_ref"), 13}}), Senha()),
        QStringLiteral("seu membro Obra.dat traz em obra_nr_mes_ref o valor 13, e o mês de "
                       "referência vai de 1 a 12."));
    linha("32,767 schedule periods",
        Zip(ComObra({{QStringLiteral("obra_nr_periodo_exec"), 32767}}), Senha()),
        QStringLiteral("seu membro Obra.dat traz em obra_nr_periodo_exec o valor 32767"));
    linha("a schedule period past the work's", Zip(ComCronograma("cron_nr_periodo", 7), Senha()),
        QStringLiteral("seu membro Cronograma.dat traz na linha 2, em cron_nr_periodo o valor 7, "
                       "e o período, no prazo de execução da obra, vai de 1 a 6."));
    linha("a duration of -1,000,000,000",
        Zip(ComCronograma("cron_nr_duracao_fisico", -1e9), Senha()),
        QStringLiteral("seu membro Cronograma.dat traz na linha 2, em cron_nr_duracao_fisico o "
                       "valor -1000000000, e a duração dentro do período vai de 0 a 9999."));

    // Item numbers written as "01" or "01.001" are refused. The stored form has 11 digits, shown
    // dotted in the messages, as in 01001000000 (01.001).
    linha("item numbers in their display form",
        Zip(ComOrcamento({{"01", 1, {}}, {"01.001", 2, {}}, {"02", 3, {}}, {"02.001", 4, {}}}),
            Senha()),
        QStringLiteral("seu membro Orcamento.dat traz na linha 1, em orca_nr_item o número de "
                       "item \"01\", que não está na forma dos itens do orçamento"));
    // A repeated number is reported on its second row, with the row that already holds it.
    linha("an item number twice",
        Zip(ComOrcamento({{"01000000000", 1, {}}, {"01001000000", 2, {}}, {"01001000000", 3, {}}}),
            Senha()),
        QStringLiteral("seu membro Orcamento.dat traz na linha 3, em orca_nr_item o número de "
                       "item 01001000000 (01.001), que a linha 2 já traz."));
    // An item needs its parent group. For 01.001.001 that is 01.001, which is absent here even
    // though 01 is present.
    linha("an item without its group",
        Zip(ComOrcamento({{"01000000000", 1, {}}, {"01001001000", 2, {}}}), Senha()),
        QStringLiteral("seu membro Orcamento.dat traz na linha 2, em orca_nr_item o número de "
                       "item 01001001000 (01.001.001), e nenhuma linha traz o grupo 01001000000 "
                       "(01.001) a que ele pertence."));
    linha("a negative quantity",
        Zip(ComOrcamento({{"01000000000", 1, {}},
                {"01001000000", 2, {{QStringLiteral("orca_qn_quantidade"), -2.0}}}}),
            Senha()),
        QStringLiteral("seu membro Orcamento.dat traz na linha 2, em orca_qn_quantidade o valor "
                       "-2, e a quantidade não pode ser menor que 0."));
    linha("a negative cost price",
        Zip(ComOrcamento({{"01000000000", 1, {}},
                {"01001000000", 2, {{QStringLiteral("orca_vl_preco_custo"), -0.01}}}}),
            Senha()),
        QStringLiteral("em orca_vl_preco_custo o valor -0.01, e o preço de custo não pode ser "
                       "menor que 0."));
    linha("a negative sale price",
        Zip(ComOrcamento({{"01000000000", 1, {}},
                {"01001000000", 2, {{QStringLiteral("orca_vl_preco_venda"), -5.0}}}}),
            Senha()),
        QStringLiteral("em orca_vl_preco_venda o valor -5, e o preço de venda não pode ser "
                       "menor que 0."));
    linha("a negative item code",
        Zip(ComOrcamento({{"01000000000", 1, {}}, {"01001000000", -7, {}}}), Senha()),
        QStringLiteral("seu membro Orcamento.dat traz na linha 2, em orca_cd_item o valor -7, e "
                       "o código do item vai de 0 a 32767."));
    linha("a schedule row of a negative item", Zip(ComCronograma("orca_cd_item", -2), Senha()),
        QStringLiteral("seu membro Cronograma.dat traz na linha 2, em orca_cd_item o valor -2"));
    // Figures no budget holds below 0, and a schedule row of no budget row.
    linha("a BDI of -25", Zip(ComObra({{QStringLiteral("obra_pr_bdi"), -25.0}}), Senha()),
        QStringLiteral("seu membro Obra.dat traz em obra_pr_bdi o valor -25, e o BDI não pode ser "
                       "menor que 0."));
    linha("social charges of -80",
        Zip(ComObra({{QStringLiteral("obra_pr_encargo_social"), -80.0}}), Senha()),
        QStringLiteral("seu membro Obra.dat traz em obra_pr_encargo_social o valor -80, e o "
                       "percentual de encargos sociais não pode ser menor que 0."));
    linha("a billing of -1250",
        Zip(ComObra({{QStringLiteral("obra_vl_faturamento_total"), -1250.0}}), Senha()),
        QStringLiteral("em obra_vl_faturamento_total o valor -1250, e o faturamento total da "
                       "obra não pode ser menor que 0."));
    // The group's total of 625 is valid, so only the item's negative total is refused.
    linha("an item's total of -625 under a group of 625",
        Zip(ComOrcamento({{"01000000000", 1, {{QStringLiteral("orca_vl_total"), 625.0}}},
                {"01001000000", 2, {{QStringLiteral("orca_vl_total"), -625.0}}}}),
            Senha()),
        QStringLiteral("seu membro Orcamento.dat traz na linha 2, em orca_vl_total o valor -625, "
                       "e o total do item não pode ser menor que 0."));
    // With its unit cleared, row 1 is shaped as a group row, and its negative total is refused as
    // well.
    linha("a group's total of -625",
        Zip(ComOrcamento({{"01000000000", 1,
                              {{QStringLiteral("orca_sg_unidade"), QString()},
                                  {QStringLiteral("orca_vl_total"), -625.0}}},
                {"01001000000", 2, {}}}),
            Senha()),
        QStringLiteral("seu membro Orcamento.dat traz na linha 1, em orca_vl_total o valor -625"));
    linha("an item's share of -10",
        Zip(ComOrcamento({{"01000000000", 1, {}},
                {"01001000000", 2, {{QStringLiteral("orca_pr_item"), -10.0}}}}),
            Senha()),
        QStringLiteral("em orca_pr_item o valor -10, e o percentual do item no orçamento vai de 0 "
                       "a 100."));
    linha("an item's share of 1,000,000",
        Zip(ComOrcamento({{"01000000000", 1, {}},
                {"01001000000", 2, {{QStringLiteral("orca_pr_item"), 1e6}}}}),
            Senha()),
        QStringLiteral("seu membro Orcamento.dat traz na linha 2, em orca_pr_item o valor 1000000, "
                       "e o percentual do item no orçamento vai de 0 a 100."));
    linha("a group's share of 100.01",
        Zip(ComOrcamento({{"01000000000", 1,
                              {{QStringLiteral("orca_sg_unidade"), QString()},
                                  {QStringLiteral("orca_pr_item"), 100.01}}},
                {"01001000000", 2, {}}}),
            Senha()),
        QStringLiteral("seu membro Orcamento.dat traz na linha 1, em orca_pr_item o valor 100.01"));
    // The schedule keeps codes 8888 and 9999 for the total rows it stores for every work.
    for (const int codigo : {8888, 9999})
        QTest::newRow(qPrintable(QStringLiteral("a budget row of code %1").arg(codigo)))
            << Zip(ComOrcamento({{"01000000000", 1, {}}, {"01001000000", 2, {}},
                       {"01002000000", codigo, {}}}),
                   Senha())
            << Senha() << l.arquivo << l.membro << l.celulas << l.linhasOrcamento
            << l.linhasCronograma
            << QStringLiteral("seu membro Orcamento.dat traz na linha 3, em orca_cd_item o código "
                              "%1, e os códigos 8888 e 9999 são os das linhas de total do "
                              "cronograma (\"TOTAL SIMPLES\" e \"TOTAL ACUMULADO\"), que o "
                              "cronograma de cada obra guarda em cada período: nenhuma linha do "
                              "orçamento pode tê-los.")
                   .arg(codigo);

    linha("an item's index of -1",
        Zip(ComOrcamento({{"01000000000", 1, {}},
                {"01001000000", 2, {{QStringLiteral("orca_qn_indice"), -1.0}}}}),
            Senha()),
        QStringLiteral("em orca_qn_indice o valor -1, e o índice do item não pode ser menor que "
                       "0."));
    linha("a schedule share of -50", Zip(ComCronograma("cron_pr_periodo", -50.0), Senha()),
        QStringLiteral("seu membro Cronograma.dat traz na linha 2, em cron_pr_periodo o valor -50, "
                       "e o percentual executado no período vai de 0 a 100."));
    linha("a schedule share of 1,000,000", Zip(ComCronograma("cron_pr_periodo", 1e6), Senha()),
        QStringLiteral("seu membro Cronograma.dat traz na linha 2, em cron_pr_periodo o valor "
                       "1000000, e o percentual executado no período vai de 0 a 100."));
    linha("a share of the work of 100.5", Zip(ComCronograma("cron_pr_obra", 100.5), Senha()),
        QStringLiteral("seu membro Cronograma.dat traz na linha 2, em cron_pr_obra o valor 100.5, "
                       "e o percentual da obra no período vai de 0 a 100."));
    linha("a share of the work of -0.01", Zip(ComCronograma("cron_pr_obra", -0.01), Senha()),
        QStringLiteral("em cron_pr_obra o valor -0.01, e o percentual da obra"));
    linha("a schedule value of -50", Zip(ComCronograma("cron_vl_periodo", -50.0), Senha()),
        QStringLiteral("em cron_vl_periodo o valor -50, e o valor executado no período não pode "
                       "ser menor que 0."));
    linha("a schedule row of no budget row", Zip(ComCronograma("orca_cd_item", 77), Senha()),
        QStringLiteral("seu membro Cronograma.dat traz na linha 2, em orca_cd_item o item 77, e o "
                       "membro Orcamento.dat não traz nenhuma linha de código 77."));
    // One character past the limit of 65536.
    linha("notes of 65,537 characters",
        Zip(ComObra({{QStringLiteral("obra_tx_observacao"), QString(65537, u'x')}}), Senha()),
        QStringLiteral("seu membro Obra.dat traz em obra_tx_observacao um texto de 65537 "
                       "caracteres, e as observações de uma obra trazem até 65536."));
    // Declared as a decimal of scale 2, the count appears in the message with two places, as 2.50.
    linha("a period count of 2.50 declared as a decimal",
        Zip(ComObraDeclarada("obra_nr_periodo_exec", packet::FieldType::Numeric, 2, 2.5), Senha()),
        QStringLiteral("seu membro Obra.dat traz em obra_nr_periodo_exec o valor 2.50, que não é "
                       "um número inteiro."));
    QList<QVariantHash> fracionario = Orcamento();
    // The second row's code is set to 2.5, and orca_cd_item is declared a float so that the value
    // matches its column.
    fracionario[1].insert(QStringLiteral("orca_cd_item"), 2.5);
    linha("a row code of 2.5 declared as a real",
        Zip(Trocando(bons, MembroOrcamento,
                packet::encodeFile(Membro(
                    ComTipo(CamposOrcamentoGaruv(), "orca_cd_item", packet::FieldType::Float),
                    fracionario))),
            Senha()),
        QStringLiteral("seu membro Orcamento.dat traz na linha 2, em orca_cd_item o valor 2.5, "
                       "que não é um número inteiro."));
    linha("a work code of 902.5 declared as a real",
        Zip(ComObraDeclarada("obra_cd_obra", packet::FieldType::Float, 0, 902.5), Senha()),
        QStringLiteral("seu membro Obra.dat traz em obra_cd_obra o valor 902.5, que não é um "
                       "número inteiro."));

    // The bound is one byte below the archive's size, so the message names both sizes, for example
    // 1000 and 999.
    QTest::newRow("archive above its bound")
        << bom << Senha() << qint64(bom.size() - 1) << l.membro << l.celulas << l.linhasOrcamento
        << l.linhasCronograma
        << QStringLiteral("ele tem %1 bytes, acima do limite de %2 bytes.")
               .arg(bom.size())
               .arg(bom.size() - 1);
    // A bound of 100 bytes is exceeded by the work member, which is checked first.
    QTest::newRow("member above its bound")
        << bom << Senha() << l.arquivo << qint64(100) << l.celulas << l.linhasOrcamento
        << l.linhasCronograma << QStringLiteral("seu membro Obra.dat tem");
    // The budget has 5 rows of 16 columns, that is 80 cells, which is above the bound of 50.
    QTest::newRow("too many cells") << bom << Senha() << l.arquivo << l.membro << qint64(50)
                                    << l.linhasOrcamento << l.linhasCronograma
                                    << QStringLiteral("seu membro Orcamento.dat tem 5 linhas de 16 "
                                                      "colunas, acima do que um orçamento pode "
                                                      "trazer.");
    // A bound of 4 budget rows against the fixture's 5.
    QTest::newRow("more budget rows than an undertaking holds")
        << bom << Senha() << l.arquivo << l.membro << l.celulas << qint64(4) << l.linhasCronograma
        << QStringLiteral("seu membro Orcamento.dat traz 5 linhas, e um arquivo de orçamento de "
                          "contratada traz até 4: o empreendimento que ele forma é calculado ao "
                          "ser aberto e gravado de uma só vez, numa só mensagem ao servidor, com "
                          "cada linha calculada.");
    // A bound of 1 schedule row against the fixture's 2.
    QTest::newRow("more schedule rows than a schedule holds")
        << bom << Senha() << l.arquivo << l.membro << l.celulas << l.linhasOrcamento << qint64(1)
        << QStringLiteral("seu membro Cronograma.dat traz 2 linhas, e um arquivo de orçamento de "
                          "contratada traz até 1:");
}

void TstArquivoGaruv::recusado()
{
    QFETCH(QByteArray, zip);
    QFETCH(QString, senha);
    QFETCH(qint64, limiteArquivo);
    QFETCH(qint64, limiteMembro);
    QFETCH(qint64, limiteCelulas);
    QFETCH(qint64, limiteOrcamento);
    QFETCH(qint64, limiteCronograma);
    QFETCH(QString, mensagem);
    // The braces fill LimitesGaruv in the same order as the data columns: file, member, cells,
    // budget rows, schedule rows.
    const QString recusa = Recusa(zip, senha,
        {limiteArquivo, limiteMembro, limiteCelulas, limiteOrcamento, limiteCronograma});
    // Every refusal must open with the import prefix. The row's message only has to appear
    // somewhere after it.
    QVERIFY2(recusa.startsWith(QStringLiteral("O arquivo não pode ser importado: ")),
        qPrintable(recusa));
    QVERIFY2(recusa.contains(mensagem), qPrintable(recusa));
}

// A count or a code the contractor's system declares as a decimal or a real (a period count of
// 3.00, a work code of 902.0, schedule periods of 1.00 and 2.00) is that whole number: the file
// reads as if declared with whole numbers, and its schedule rows are held to its 3 periods.
void TstArquivoGaruv::inteirosEscritosComoReais()
{
    // The work declares its period count as a scale-2 decimal and its code as a float.
    const QList<packet::FieldDef> camposObra
        = ComTipo(ComTipo(CamposObraGaruv(), "obra_nr_periodo_exec", packet::FieldType::Numeric, 2),
            "obra_cd_obra", packet::FieldType::Float);
    QVariantHash obra = Obra(902);
    obra.insert(QStringLiteral("obra_cd_obra"), 902.0);
    obra.insert(QStringLiteral("obra_nr_periodo_exec"), 3.0);
    const QList<packet::FieldDef> camposCronograma
        = ComTipo(CamposCronogramaGaruv(), "cron_nr_periodo", packet::FieldType::Numeric, 2);
    Membros membros = MembrosCompletos();
    membros = Trocando(membros, MembroObra, packet::encodeFile(Membro(camposObra, {obra})));
    membros = Trocando(
        membros, MembroCronograma, packet::encodeFile(Membro(camposCronograma, Cronograma())));

    // The expected work is Obra(902) with the period count as the integer 3, declared with the
    // standard fields. The declared types are not kept.
    const MembrosGaruv m = LerMembrosGaruv(Zip(membros, Senha()), Senha());
    QCOMPARE(m.obra, Membro(CamposObraGaruv(), {[] {
        QVariantHash o = Obra(902);
        o.insert(QStringLiteral("obra_nr_periodo_exec"), 3);
        return o;
    }()}));
    // The schedule, read with its periods declared as decimals, also comes back as the standard
    // dataset.
    QCOMPARE(m.cronograma, Membro(CamposCronogramaGaruv(), Cronograma()));

    // A period past the 3 the work declares is refused as such, not against 0 periods.
    QList<QVariantHash> linhas = Cronograma();
    // Period 4 is one past the 3 the work declares.
    linhas.last().insert(QStringLiteral("cron_nr_periodo"), 4);
    membros
        = Trocando(membros, MembroCronograma, packet::encodeFile(Membro(camposCronograma, linhas)));
    // Checking the end of the message confirms the range is 1 to 3. A count not converted from 3.0
    // would give another range.
    QVERIFY2(Recusa(Zip(membros, Senha()), Senha())
                 .endsWith(QStringLiteral("seu membro Cronograma.dat traz na linha 2, em "
                                          "cron_nr_periodo o valor 4, e o período, no prazo de "
                                          "execução da obra, vai de 1 a 3.")),
        qPrintable(Recusa(Zip(membros, Senha()), Senha())));
}

// Members are read from the archive in memory: a file lacking a member is refused even right
// after a good file was read.
void TstArquivoGaruv::falhaNuncaLeArquivoAnterior()
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("PROPOSTA.GRV"));
    // WriteOnly truncates the file, so the second write fully replaces the first. The QFile closes
    // when the lambda returns.
    auto gravar = [&caminho](const QByteArray &bytes) {
        QFile arquivo(caminho);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    };
    gravar(Zip(MembrosCompletos(), Senha()));
    // The good file is read first, so that anything it left behind could be picked up by the next
    // read.
    QCOMPARE(LerMembrosGaruv(caminho, Senha()).cronograma.rows.size(), size_t(2));
    gravar(Zip(Sem(MembrosCompletos(), MembroCronograma), Senha()));
    try {
        LerMembrosGaruv(caminho, Senha());
        QFAIL("o arquivo sem cronograma foi aceito");
    } catch (const Erro &e) {
        // The path overload puts the file's name into the prefix.
        QCOMPARE(e.mensagem(),
            QStringLiteral("O arquivo PROPOSTA.GRV não pode ser importado: falta nele o membro "
                           "Cronograma.dat."));
    }
    // Nothing was extracted beside the file.
    QCOMPARE(
        QDir(pasta.path()).entryList(QDir::Files), QStringList {QStringLiteral("PROPOSTA.GRV")});
}

void TstArquivoGaruv::senhaConfigurada()
{
    QTemporaryDir pasta;
    // A fresh ini with no password entry.
    IniFile ini(pasta.filePath(QStringLiteral("vosk_clt.ini")));
    try {
        SenhaArquivoGaruv(ini);
        QFAIL("sem a senha configurada, a leitura seguiu");
    } catch (const Erro &e) {
        QVERIFY2(e.mensagem().startsWith(QStringLiteral(
                     "A senha dos arquivos de orçamento de contratadas (.GRV) não está "
                     "configurada neste computador")),
            qPrintable(e.mensagem()));
    }
    // The password is written in ciphered form under section vosk, key senhaarquivogrv, which
    // SenhaArquivoGaruv reads back and deciphers.
    ini.gravarCifrado(
        QStringLiteral("vosk"), QStringLiteral("senhaarquivogrv"), CifrarSenha(Senha()));
    QCOMPARE(SenhaArquivoGaruv(ini), Senha());
    // Kept enciphered: the password is not in the file as typed.
    QVERIFY(!ini.texto().contains(Senha()));
}

QTEST_GUILESS_MAIN(TstArquivoGaruv)
#include "tst_arquivogaruv.moc"
