// Undertakings between installations against a real server: the exchange file written through
// dspEmpreendimento and read back row for row, every bad exchange file refused, and the
// contractor file loaded as an undertaking source with its code and conversions settled by the
// server, nothing written.

#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget-io/ArquivoGaruv.h"
#include "client/budget-io/EmpresaTroca.h"
#include "client/budget-io/ImportacaoEmpreendimento.h"
#include "client/budget-io/calc/LimitesOrcamento.h"
#include "client/data/ConnectionBroker.h"
#include "core/Erro.h"
#include "packet/PacketCodec.h"
#include "packet/PacketFile.h"
#include "packet/PacketVariant.h"
#include "remote/Mensagens.h"
#include "remote/Quadros.h"
#include "remote/Servidor.h"
#include "tests/budget-io/ArquivosGaruvTeste.h"
#include "tests/budget-io/EmpreendimentoCompleto.h"
#include "tests/budget/ServidorOrcamento.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace vosk;
using namespace vosk::budgetio;
using packet::Dataset;
using packet::Value;

namespace {

// The names of the nested tables that hold rows, at every depth.
QStringList TabelasComLinhas(const Dataset &d)
{
    // Walks every column of type Dataset and, for each row, descends into its nested dataset. A
    // column's name is recorded only when at least one row holds a non-null nested dataset that
    // has rows, so a table present but empty in every row is not counted.
    QStringList nomes;
    for (qsizetype c = 0; c < d.fields.size(); ++c) {
        if (d.fields[c].type != packet::FieldType::Dataset)
            continue;
        for (const packet::Row &r : d.rows) {
            // get_if yields null when the cell holds another alternative, such as a null value, so
            // rows without a nested table are skipped rather than throwing.
            const auto *n = std::get_if<packet::DatasetPtr>(&r[size_t(c)]);
            if (!n || !*n || (*n)->rows.empty())
                continue;
            // Names are kept in first-seen order and only once, even when several rows, or tables
            // at different depths, carry the same name; the count in exportarELerDeVolta relies on
            // this.
            if (!nomes.contains(d.fields[c].name))
                nomes.append(d.fields[c].name);
            // Recursion adds the names found deeper down under the same once-only rule. Example:
            // undertaking → works → budget rows adds both the works table and the budget table.
            for (const QString &dentro : TabelasComLinhas(**n)) {
                if (!nomes.contains(dentro))
                    nomes.append(dentro);
            }
        }
    }
    return nomes;
}

// Returns a reference, so callers can overwrite the cell in place. Precondition: the column exists
// and linha is in range; neither is checked here.
Value &Celula(Dataset &d, size_t linha, const char *coluna)
{
    return d.rows[linha][size_t(d.indexOf(QLatin1String(coluna)))];
}

// std::get throws if the cell does not hold a dataset pointer, and the pointer is dereferenced
// unchecked. The reference reaches the shared nested dataset, so edits through it show in every
// Dataset sharing that pointer; this is why alterado makes a deep copy first.
Dataset &Aninhado(Dataset &d, size_t linha, const char *coluna)
{
    return *std::get<packet::DatasetPtr>(Celula(d, linha, coluna));
}

// Converts the cell to a QVariant so that QCOMPARE can compare it with plain literals.
QVariant ValorDe(const Dataset &d, size_t linha, const char *coluna)
{
    return packet::toVariant(d.rows[linha][size_t(d.indexOf(QLatin1String(coluna)))]);
}

// QVERIFY inside a void helper returns only from the helper, so the calling test goes on even if
// the open failed. The QFile destructor closes the file at the end of scope, so the bytes are on
// disk before the caller reads them.
void Gravar(const QString &caminho, const QByteArray &bytes)
{
    // The path is opened write-only, so an existing file of the same name, such as EMP00007.VSK
    // reused by several slots, is truncated and replaced.
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(bytes);
}

} // namespace

// QtTest runs the slots in declaration order, and they share one server, one login, the field list
// and a folder. The server's state carries from slot to slot: undertakings 30, 31, 40 and 41 are
// created along the way, and the expected codes in later slots depend on what earlier ones stored.
class TstTrocaEmpreendimento : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every other slot; if it fails, QtTest runs none of the others.
    void initTestCase();
    // Each *_data slot feeds the slot of the same name, which runs once per row added with
    // QTest::newRow.
    void nomeArquivo_data();
    void nomeArquivo();
    void exportarELerDeVolta();
    void exportarNaoGuardado();
    void arquivoRuim_data();
    void arquivoRuim();
    void arquivoRuimPeloCaminho();
    void requisicaoMedida_data();
    void requisicaoMedida();
    void requisicaoPeloLimiteDoServidor_data();
    void requisicaoPeloLimiteDoServidor();
    void codigoEscritoComoReal_data();
    void codigoEscritoComoReal();
    void garuvCodigoLivre();
    void garuvCodigoOcupado();
    void garuvMaiorCabeNumaRequisicao();
    void garuvValorQueNaoCabe_data();
    void garuvValorQueNaoCabe();
    void importacaoCompletaOsVazios();
    void empresaNaTransacaoDoEmpreendimento_data();
    void empresaNaTransacaoDoEmpreendimento();

private:
    // Declared before m_broker, so it is destroyed after the broker; members are destroyed in
    // reverse order, and the broker goes away while its server still exists.
    std::unique_ptr<ServidorOrcamento> m_srv;
    // The login made in initTestCase, reused by most slots. requisicaoPeloLimiteDoServidor makes
    // its own login because a limit changed on the server only reaches connections made
    // afterwards.
    std::unique_ptr<data::ConnectionBroker> m_broker;
    // The columns an exchange file is expected to carry. They are read once from the server and
    // passed to every reader as the shape a file is checked against.
    QList<packet::FieldDef> m_campos;
    // Removed with its contents when the test object is destroyed; several slots write files of
    // the same name into it.
    QTemporaryDir m_pasta;
};

void TstTrocaEmpreendimento::initTestCase()
{
    m_srv = std::make_unique<ServidorOrcamento>();
    // On failure the server's own error is shown, so a setup problem is not mistaken for a failed
    // check.
    QVERIFY2(m_srv->pronto(), qPrintable(m_srv->erro()));
    CriarEmpreendimentoCompleto(*m_srv);
    // Maps the source composition A'1 to service 11 of source VOSK. The doubled quote is SQL
    // escaping for a single quote. Row 2 of garuvCodigoLivre is expected to find this conversion.
    m_srv->servidor().executar(QStringLiteral(
        "INSERT INTO tb_servico_conversao (font_sg_fonte_ant, comp_cd_composicao_ant, "
        "font_sg_fonte, serv_nr_codigo) VALUES ('SINAPI', 'A''1', 'VOSK', 11)"));
    m_broker = m_srv->entrar(QStringLiteral("orcamentista"));
    // The field list comes through the broker, so it matches the server's current columns.
    m_campos = CamposArquivoEmpreendimento(*m_broker);
    QVERIFY(!m_campos.isEmpty());
}

void TstTrocaEmpreendimento::nomeArquivo_data()
{
    QTest::addColumn<QString>("pasta");
    QTest::addColumn<qint64>("codigo");
    QTest::addColumn<QString>("caminho");
    // Five digits, zero-filled: 7 becomes 00007.
    QTest::newRow("code 7 zero-filled")
        << "/dados/obras" << qint64(7) << "/dados/obras/EMP00007.VSK";
    // A code wider than five digits keeps all of them: 123456 gives EMP123456, with nothing cut
    // off.
    QTest::newRow("code of six digits")
        << "/dados/obras" << qint64(123456) << "/dados/obras/EMP123456.VSK";
    // The folder "/" already ends in a separator, and the expected path has a single slash, not
    // two.
    QTest::newRow("folder ending in its separator") << "/" << qint64(42) << "/EMP00042.VSK";
}

void TstTrocaEmpreendimento::nomeArquivo()
{
    QFETCH(QString, pasta);
    QFETCH(qint64, codigo);
    QFETCH(QString, caminho);
    // An exact string comparison, so the separator, the prefix and the upper-case extension must
    // all match.
    QCOMPARE(CaminhoArquivoEmpreendimento(pasta, codigo), caminho);
}

void TstTrocaEmpreendimento::exportarELerDeVolta()
{
    const QString caminho = CaminhoArquivoEmpreendimento(m_pasta.path(), 7);
    // Returns true once the file is written; exportarNaoGuardado checks the false case.
    QVERIFY(ExportarEmpreendimento(*m_broker, 7, caminho));
    QVERIFY(caminho.endsWith(QStringLiteral("/EMP00007.VSK")));

    // The same undertaking read from the server; the comparison below requires the file to give
    // back exactly these rows.
    Dataset guardado = LerEmpreendimento(*m_broker, 7);
    Dataset lido = LerArquivoEmpreendimento(caminho, m_campos);
    // The undertaking as stored, but for its save counter, the database's own; beside it its
    // company.
    const std::optional<Dataset> empresa = SepararEmpresa(lido);
    // The save counter is not carried by the exchange file, so it must be absent from what is
    // read.
    QCOMPARE(lido.indexOf(QStringLiteral("empr_nr_versao")), -1);
    const int contador = guardado.indexOf(QStringLiteral("empr_nr_versao"));
    QVERIFY(contador >= 0);
    // The column is removed from the field list and from every row at the same index. Removing it
    // only from the fields would shift each later value one column to the left and break the
    // comparison.
    guardado.fields.removeAt(contador);
    for (packet::Row &r : guardado.rows)
        r.erase(r.begin() + contador);
    // Dataset equality covers the nested tables too, at every depth.
    QCOMPARE(lido, guardado);
    QVERIFY(empresa);
    // Exactly one company row.
    QCOMPARE(empresa->rows.size(), size_t(1));
    QCOMPARE(
        ValorDe(*empresa, 0, "empr_tx_nome").toString(), QStringLiteral("Secretaria de Obras"));
    // Every one of the sixteen tables travelled with its rows.
    QStringList tabelas = TabelasComLinhas(lido);
    tabelas.sort();
    // Sixteen distinct nested table names with at least one row each. A fixture table left empty
    // would lower the count and fail here.
    QCOMPARE(tabelas.size(), 16);
    // The apostrophe and the em dash of the description survive the round trip unchanged.
    QCOMPARE(ValorDe(lido, 0, "empr_tx_descricao").toString(),
        QStringLiteral("Escola Estadual d'Oeste — reforma"));

    // Exporting again replaces the file with the undertaking as it is stored now.
    m_srv->servidor().executar(QStringLiteral(
        "UPDATE tb_empreendimento SET empr_tx_descricao = 'Outra' WHERE empr_nr_codigo = 7"));
    // Writing to the same path again replaces the earlier file.
    QVERIFY(ExportarEmpreendimento(*m_broker, 7, caminho));
    QCOMPARE(ValorDe(LerArquivoEmpreendimento(caminho, m_campos), 0, "empr_tx_descricao"),
        QVariant(QStringLiteral("Outra")));
    // Puts the fixture's description back so that later slots, which read undertaking 7, see it as
    // created. The SQL quote is doubled again.
    m_srv->servidor().executar(
        QStringLiteral("UPDATE tb_empreendimento SET empr_tx_descricao = 'Escola Estadual "
                       "d''Oeste — reforma' WHERE empr_nr_codigo = 7"));
}

void TstTrocaEmpreendimento::exportarNaoGuardado()
{
    // Code 99 is not stored.
    const QString caminho = CaminhoArquivoEmpreendimento(m_pasta.path(), 99);
    // Exporting a missing undertaking returns false.
    QVERIFY(!ExportarEmpreendimento(*m_broker, 99, caminho));
    // No file is left behind, not even an empty one.
    QVERIFY(!QFile::exists(caminho));
}

void TstTrocaEmpreendimento::arquivoRuim_data()
{
    // Each row gives the bytes, the three reader limits, and a text the refusal must contain;
    // several texts are fragments.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("limiteArquivo");
    QTest::addColumn<qint64>("limiteCelulas");
    QTest::addColumn<qint64>("limiteRequisicao");
    QTest::addColumn<QString>("mensagem");

    // A valid file of undertaking 7 is the base that most rows damage or alter.
    const Dataset bom = LerEmpreendimento(*m_broker, 7);
    const QByteArray bytes = packet::encodeFile(bom);
    // Default-constructed limits; every row but the last three uses them, so only the damage or
    // alteration under test causes the refusal.
    const LimitesArquivoEmpreendimento l;
    // Adds a row that keeps the default limits.
    auto linha = [&](const char *nome, const QByteArray &b, const QString &mensagem) {
        QTest::newRow(nome) << b << l.arquivo << l.celulas << l.requisicao << mensagem;
    };
    // Re-encodes an edited deep copy of the good undertaking as a well-formed file with a valid
    // digest, so only content checks can reject it. The decode error text is not looked at.
    auto alterado = [&](const std::function<void(Dataset &)> &alterar) {
        // A deep copy: the nested datasets are shared between copies of a Dataset.
        Dataset d;
        QString erro;
        packet::decodeDataset(packet::encodeDataset(bom), &d, &erro);
        alterar(d);
        return packet::encodeFile(d);
    };
    // One value of a work's nested table changed (`obra` and `linha` from 0).
    const auto naObra = [&](size_t obra, const char *tabela, size_t linha, const char *coluna,
                            const Value &valor) {
        return alterado([=](Dataset &d) {
            Celula(Aninhado(Aninhado(d, 0, "qryEmpreendimentoObra"), obra, tabela), linha, coluna)
                = valor;
        });
    };
    const char *const cronograma = "qryEmpreendimentoObraCronograma";
    const char *const orcamento = "qryEmpreendimentoObraOrcamento";

    // Losing the last ten bytes is reported as corruption or alteration after writing.
    linha("truncated", bytes.left(bytes.size() - 10),
        QStringLiteral("O arquivo está corrompido ou foi alterado depois de gravado"));
    // Twenty bytes do not reach the end of the head that carries the digest.
    linha("cut inside its head", bytes.left(20),
        QStringLiteral("o resumo do conteúdo está incompleto ou malformado."));
    QByteArray trocado = bytes;
    // XOR with 0x20 flips one bit of the middle byte. The structure can still be read, but the
    // stored digest no longer matches.
    trocado[bytes.size() / 2] = char(trocado.at(bytes.size() / 2) ^ 0x20);
    linha("wrong digest", trocado,
        QStringLiteral("seu conteúdo não confere com o resumo gravado nele."));
    // A bare encoded dataset behind a short prefix, without the wrapping that encodeFile adds. The
    // refusal is expected to name the missing digest.
    linha("without its digest", QByteArray("\xD9\xD9\xF7") + packet::encodeDataset(bom),
        QStringLiteral("ele não traz o resumo de seu conteúdo"));
    // Plain text is refused with the complete "not a packet" message, which arquivoRuimPeloCaminho
    // also expects.
    linha("not a packet", QByteArray("EMP00007 em texto"),
        QStringLiteral("O arquivo não é um pacote de dados."));
    // Both the declared type and the value are made integer, so the file agrees with itself; only
    // the comparison with m_campos rejects it.
    linha("header column of the wrong type", alterado([](Dataset &d) {
        d.fields[d.indexOf(QStringLiteral("empr_tx_descricao"))].type = packet::FieldType::Integer;
        Celula(d, 0, "empr_tx_descricao") = qint64(5);
    }),
        QStringLiteral("a coluna empr_tx_descricao da tabela tb_empreendimento é do tipo número, "
                       "mas deveria ser do tipo texto."));
    // Every row gets a text value, so the declared type is the only fault. The message names the
    // nested table by its query name.
    linha("nested column of the wrong type", alterado([](Dataset &d) {
        Dataset &obras = Aninhado(d, 0, "qryEmpreendimentoObra");
        Dataset &orcamento = Aninhado(obras, 0, "qryEmpreendimentoObraOrcamento");
        const int q = orcamento.indexOf(QStringLiteral("orca_qn_quantidade"));
        orcamento.fields[q].type = packet::FieldType::String;
        for (packet::Row &r : orcamento.rows)
            r[size_t(q)] = QStringLiteral("12,5");
    }),
        QStringLiteral("a coluna orca_qn_quantidade da tabela qryEmpreendimentoObraOrcamento é do "
                       "tipo texto, mas deveria ser do tipo número."));
    // The column keeps its declared type but row 0 holds a string. Rows in messages count from 1,
    // so row 0 is "linha 1".
    linha("value of another type than its column",
        alterado([](Dataset &d) { Celula(d, 0, "empr_pr_bdi") = QStringLiteral("25"); }),
        QStringLiteral("a linha 1 da tabela tb_empreendimento traz na coluna empr_pr_bdi um valor "
                       "que não é do tipo da coluna."));
    // A column unknown to the undertaking is appended to the fields, with a value pushed onto row
    // 0, so the row keeps one value per field.
    linha("header column the undertaking lacks", alterado([](Dataset &d) {
        packet::FieldDef f;
        f.name = QStringLiteral("empr_tx_estranha");
        f.size = 10;
        d.fields.append(f);
        d.rows[0].push_back(QStringLiteral("x"));
    }),
        QStringLiteral("a tabela tb_empreendimento traz a coluna empr_tx_estranha, que o VOSK não "
                       "conhece."));
    // A two-row company table is put back in place of the company; the reader requires exactly one
    // company.
    linha("company column holding two companies", alterado([](Dataset &d) {
        Dataset empresas;
        packet::FieldDef nome;
        nome.name = QStringLiteral("empr_tx_nome");
        empresas.fields.append(nome);
        empresas.rows = {{QStringLiteral("A")}, {QStringLiteral("B")}};
        RecolocarEmpresa(d, empresas);
    }),
        QStringLiteral("a coluna qryEmpreendimentoEmpresa deveria trazer a empresa do "
                       "empreendimento."));
    // Two rows and zero rows are each refused, and the count appears in the message.
    linha("two undertakings", alterado([](Dataset &d) { d.rows.push_back(d.rows[0]); }),
        QStringLiteral("ele deveria trazer um empreendimento e traz 2."));
    linha("no undertaking", alterado([](Dataset &d) { d.rows.clear(); }),
        QStringLiteral("ele deveria trazer um empreendimento e traz 0."));
    // Only the start of the message is matched, so the column's width is not fixed by this test.
    linha("text longer than its column",
        alterado([](Dataset &d) { Celula(d, 0, "empr_tx_descricao") = QString(5000, u'x'); }),
        QStringLiteral("traz na coluna empr_tx_descricao um texto de 5000 caracteres, acima dos"));
    // A null value stands for a missing code.
    linha("code missing", alterado([](Dataset &d) { Celula(d, 0, "empr_nr_codigo") = Value(); }),
        QStringLiteral("ele não traz o código do empreendimento."));
    // Both 0 and -5 are refused, so a code must be above zero.
    linha("code 0", alterado([](Dataset &d) { Celula(d, 0, "empr_nr_codigo") = qint64(0); }),
        QStringLiteral("o código do empreendimento do arquivo (0) não é um código de "
                       "empreendimento válido."));
    linha("negative code",
        alterado([](Dataset &d) { Celula(d, 0, "empr_nr_codigo") = qint64(-5); }),
        QStringLiteral("o código do empreendimento do arquivo (-5) não é um código de "
                       "empreendimento válido."));
    // The column is declared Float, so 1e300 matches its declared type and only the server
    // column's range rejects it. The message prints the value as 1e+300.
    linha("a money value past its column", alterado([](Dataset &d) {
        d.fields[d.indexOf(QStringLiteral("empr_vl_faturamento"))].type = packet::FieldType::Float;
        Celula(d, 0, "empr_vl_faturamento") = 1e300;
    }),
        QStringLiteral("a linha 1 da tabela tb_empreendimento traz na coluna empr_vl_faturamento o "
                       "valor 1e+300, que a coluna não comporta."));
    // NaN is set in every row; the first offending row is the one reported, "linha 1".
    linha("a nested quantity not a number", alterado([](Dataset &d) {
        Dataset &obras = Aninhado(d, 0, "qryEmpreendimentoObra");
        Dataset &orcamento = Aninhado(obras, 0, "qryEmpreendimentoObraOrcamento");
        orcamento.fields[orcamento.indexOf(QStringLiteral("orca_qn_quantidade"))].type
            = packet::FieldType::Float;
        for (packet::Row &r : orcamento.rows)
            r[size_t(orcamento.indexOf(QStringLiteral("orca_qn_quantidade")))] = std::nan("");
    }),
        QStringLiteral("a linha 1 da tabela qryEmpreendimentoObraOrcamento traz na coluna "
                       "orca_qn_quantidade o valor NaN, que a coluna não comporta."));
    // 40000 is past 32767, the largest SMALLINT.
    linha("a year past a SMALLINT",
        alterado([](Dataset &d) { Celula(d, 0, "peri_nr_ano") = qint64(40000); }),
        QStringLiteral("traz na coluna peri_nr_ano o valor 40000, que a coluna não comporta."));
    // The column is declared Float so that 2.5 is well typed; the fraction is what the
    // whole-number column refuses.
    linha("a fraction in a whole-number column", alterado([](Dataset &d) {
        d.fields[d.indexOf(QStringLiteral("peri_nr_mes"))].type = packet::FieldType::Float;
        Celula(d, 0, "peri_nr_mes") = 2.5;
    }),
        QStringLiteral("traz na coluna peri_nr_mes o valor 2.5, que a coluna não comporta."));
    // What a budget holds, as the contractor file is held to it.
    linha("a schedule of 32,767 periods",
        alterado([](Dataset &d) { Celula(d, 0, "empr_nr_periodo_cronograma") = qint64(32767); }),
        QStringLiteral("a linha 1 da tabela tb_empreendimento traz na coluna "
                       "empr_nr_periodo_cronograma o valor 32767, e o prazo de execução, em "
                       "períodos do cronograma, vai de 1 a 999."));
    // -32768 is the smallest SMALLINT, and 0 in the next row is one below the range.
    linha("a schedule of -32,768 periods",
        alterado([](Dataset &d) { Celula(d, 0, "empr_nr_periodo_cronograma") = qint64(-32768); }),
        QStringLiteral("empr_nr_periodo_cronograma o valor -32768, e o prazo"));
    linha("a schedule of no period",
        alterado([](Dataset &d) { Celula(d, 0, "empr_nr_periodo_cronograma") = qint64(0); }),
        QStringLiteral("empr_nr_periodo_cronograma o valor 0, e o prazo"));
    linha("a work over 32,767 periods", alterado([](Dataset &d) {
        // Row index 1 of the works table is reported as "linha 2".
        Celula(Aninhado(d, 0, "qryEmpreendimentoObra"), 1, "obra_nr_periodo_cronograma")
            = qint64(32767);
    }),
        QStringLiteral("a linha 2 da tabela qryEmpreendimentoObra traz na coluna "
                       "obra_nr_periodo_cronograma o valor 32767, e o prazo da obra"));
    // Durations go from 0 to 9999. Neither -1,000,000,000 nor the largest 32-bit integer passes,
    // though both fit the column type.
    linha("a duration of -1,000,000,000",
        naObra(0, cronograma, 0, "cron_nr_duracao", qint64(-1000000000)),
        QStringLiteral("a linha 1 da tabela qryEmpreendimentoObraCronograma da obra 01 traz na "
                       "coluna cron_nr_duracao o valor -1000000000, e a duração dentro do período "
                       "vai de 0 a 9999."));
    linha("a duration of 2,147,483,647",
        naObra(0, cronograma, 0, "cron_nr_duracao", qint64(2147483647)),
        QStringLiteral("cron_nr_duracao o valor 2147483647, e a duração"));
    linha("a money value of 19 digits", alterado([](Dataset &d) {
        // The unscaled value 10^18 at scale 2 is 10000000000000000.00, which has 17 integer digits
        // and is too wide for the money column.
        Celula(d, 0, "empr_vl_faturamento") = Decimal {1'000'000'000'000'000'000, 2};
    }),
        QStringLiteral("a linha 1 da tabela tb_empreendimento traz na coluna empr_vl_faturamento o "
                       "valor 10000000000000000.00, que a coluna não comporta."));
    linha("a nested quantity of 19 digits", alterado([](Dataset &d) {
        Dataset &obras = Aninhado(d, 0, "qryEmpreendimentoObra");
        // -10^18 at scale 4 is -100000000000000.0000.
        Celula(Aninhado(obras, 0, "qryEmpreendimentoObraOrcamento"), 0, "orca_qn_quantidade")
            = Decimal {-1'000'000'000'000'000'000, 4};
    }),
        QStringLiteral("traz na coluna orca_qn_quantidade o valor -100000000000000.0000, que a "
                       "coluna não comporta."));
    linha("a company name of 51 characters", alterado([this](Dataset &d) {
        // The company is attached through the broker first, so the nested company table exists to
        // be edited. 51 characters is one past the 50 of the column.
        AnexarEmpresa(*m_broker, d);
        Dataset &empresa = Aninhado(d, 0, "qryEmpreendimentoEmpresa");
        Celula(empresa, 0, "empr_tx_nome") = QString(51, u'E');
    }),
        QStringLiteral("a linha 1 da tabela qryEmpreendimentoEmpresa traz na coluna empr_tx_nome "
                       "um texto de 51 caracteres, acima dos 50 da coluna."));
    // Figures no budget holds below 0, and a schedule row of no budget row of its work.
    linha("a work multiplier of -3", alterado([](Dataset &d) {
        // The multiplier may not be below 0; -3 sits on the second work row.
        Celula(Aninhado(d, 0, "qryEmpreendimentoObra"), 1, "obra_nr_fator_multiplicador")
            = qint64(-3);
    }),
        QStringLiteral("a linha 2 da tabela qryEmpreendimentoObra traz na coluna "
                       "obra_nr_fator_multiplicador o valor -3, e o fator multiplicador da obra "
                       "não pode ser menor que 0."));
    linha("a schedule share of -50", alterado([](Dataset &d) {
        Dataset &obras = Aninhado(d, 0, "qryEmpreendimentoObra");
        // The unscaled -5000 at scale 2 is -50.00, below the 0 to 100 range.
        Celula(Aninhado(obras, 0, "qryEmpreendimentoObraCronograma"), 0, "cron_pr_execucao")
            = Decimal {-5000, 2};
    }),
        QStringLiteral("a linha 1 da tabela qryEmpreendimentoObraCronograma da obra 01 traz na "
                       "coluna cron_pr_execucao o valor -50.00, e o percentual executado no "
                       "período vai de 0 a 100."));
    linha("a schedule share of 1,000,000",
        naObra(0, cronograma, 0, "cron_pr_execucao", Decimal {100000000, 2}),
        QStringLiteral("a linha 1 da tabela qryEmpreendimentoObraCronograma da obra 01 traz na "
                       "coluna cron_pr_execucao o valor 1000000.00, e o percentual executado no "
                       "período vai de 0 a 100."));
    linha("a share of the work of 1,000,000 in a period",
        naObra(0, cronograma, 0, "cron_pr_obra", Decimal {100000000, 2}),
        QStringLiteral("a linha 1 da tabela qryEmpreendimentoObraCronograma da obra 01 traz na "
                       "coluna cron_pr_obra o valor 1000000.00, e o percentual da obra no período "
                       "vai de -100 a 100."));
    linha("a budget row's share of 1,000,000",
        naObra(1, orcamento, 1, "orca_pr_item", Decimal {10000000000, 4}),
        QStringLiteral("a linha 2 da tabela qryEmpreendimentoObraOrcamento da obra 02 traz na "
                       "coluna orca_pr_item o valor 1000000.0000, e o percentual do item no "
                       "orçamento vai de -100 a 100."));
    // 8888 and 9999 are kept for the schedule's total rows, so a budget row using either is
    // refused.
    linha("a budget row of code 8888", naObra(1, orcamento, 1, "orca_nr_codigo", qint64(8888)),
        QStringLiteral("a linha 2 da tabela qryEmpreendimentoObraOrcamento da obra 02 traz na "
                       "coluna orca_nr_codigo o código 8888, e os códigos 8888 e 9999 são os das "
                       "linhas de total do cronograma (\"TOTAL SIMPLES\" e \"TOTAL ACUMULADO\"), "
                       "que o cronograma de cada obra guarda em cada período: nenhuma linha do "
                       "orçamento pode tê-los."));
    // The schedule row is pointed at 9999 too, so it still refers to an existing budget row;
    // otherwise the missing-row check could report instead of the reserved code.
    linha("a budget row of code 9999 and its schedule row", alterado([](Dataset &d) {
        Dataset &obras = Aninhado(d, 0, "qryEmpreendimentoObra");
        Celula(Aninhado(obras, 0, "qryEmpreendimentoObraOrcamento"), 1, "orca_nr_codigo")
            = qint64(9999);
        Celula(Aninhado(obras, 0, "qryEmpreendimentoObraCronograma"), 0, "orca_nr_codigo")
            = qint64(9999);
    }),
        QStringLiteral("a linha 2 da tabela qryEmpreendimentoObraOrcamento da obra 01 traz na "
                       "coluna orca_nr_codigo o código 9999, e os códigos 8888 e 9999"));
    // 65537 is one past the 65536 allowed.
    linha("notes of 65,537 characters",
        alterado([](Dataset &d) { Celula(d, 0, "empr_tx_observacao") = QString(65537, u'x'); }),
        QStringLiteral("a linha 1 da tabela tb_empreendimento traz na coluna empr_tx_observacao um "
                       "texto de 65537 caracteres, e as observações de um empreendimento trazem "
                       "até 65536."));
    linha("a work's notes of 65,537 characters", alterado([](Dataset &d) {
        // Each € takes three bytes in UTF-8, so the value is 196611 bytes. The message counts
        // 65537 characters, so length is measured in characters after decoding, not in bytes.
        Celula(Aninhado(d, 0, "qryEmpreendimentoObra"), 1, "obra_tx_observacao")
            = QString(65537, u'€').toUtf8();
    }),
        QStringLiteral("a linha 2 da tabela qryEmpreendimentoObra traz na coluna "
                       "obra_tx_observacao um texto de 65537 caracteres, e as observações de uma "
                       "obra trazem até 65536."));
    linha("a work of code 100", alterado([](Dataset &d) {
        // Work codes go from 1 to 99.
        Celula(Aninhado(d, 0, "qryEmpreendimentoObra"), 1, "obra_nr_codigo") = qint64(100);
    }),
        QStringLiteral("a linha 2 da tabela qryEmpreendimentoObra traz na coluna obra_nr_codigo o "
                       "valor 100, e o código da obra vai de 1 a 99."));
    // 77 matches none of the first work's budget rows.
    linha("a schedule row of no budget row", alterado([](Dataset &d) {
        Dataset &obras = Aninhado(d, 0, "qryEmpreendimentoObra");
        Celula(Aninhado(obras, 0, "qryEmpreendimentoObraCronograma"), 0, "orca_nr_codigo")
            = qint64(77);
    }),
        QStringLiteral("a linha 1 da tabela qryEmpreendimentoObraCronograma da obra 01 traz na "
                       "coluna orca_nr_codigo o item 77, e a obra não traz nenhuma linha de "
                       "orçamento de código 77."));
    // Work 2 gets a copy of work 1's first schedule row and loses its last budget row. The
    // expected message shows that the copied row refers to item 2, which work 2 no longer holds.
    linha("a schedule row of another work's budget row", alterado([](Dataset &d) {
        Dataset &obras = Aninhado(d, 0, "qryEmpreendimentoObra");
        Dataset &cronograma = Aninhado(obras, 0, "qryEmpreendimentoObraCronograma");
        Aninhado(obras, 1, "qryEmpreendimentoObraCronograma").rows.push_back(cronograma.rows[0]);
        Aninhado(obras, 1, "qryEmpreendimentoObraOrcamento").rows.pop_back();
    }),
        QStringLiteral("a linha 1 da tabela qryEmpreendimentoObraCronograma da obra 02 traz na "
                       "coluna orca_nr_codigo o item 2, e a obra não traz nenhuma linha de "
                       "orçamento de código 2."));
    // Only the file limit is lowered, to one byte under the real size. The message carries both
    // numbers.
    QTest::newRow("file above its bound")
        << bytes << qint64(bytes.size() - 1) << l.celulas << l.requisicao
        << QStringLiteral("ele tem %1 bytes, acima do limite de %2 bytes.")
               .arg(bytes.size())
               .arg(bytes.size() - 1);
    // A cell limit of 100 is far below what the undertaking holds.
    QTest::newRow("too many cells") << bytes << l.arquivo << qint64(100) << l.requisicao
                                    << QStringLiteral("suas tabelas somam mais de 100 células");
    // A 1000-byte request limit is below the single ApplyUpdates message that would store the
    // undertaking.
    QTest::newRow("more than one request carries")
        << bytes << l.arquivo << l.celulas << qint64(1000)
        << QStringLiteral("o empreendimento que ele traz é gravado de uma só vez, numa só "
                          "mensagem ao servidor, e ela teria ");
}

void TstTrocaEmpreendimento::arquivoRuim()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, limiteArquivo);
    QFETCH(qint64, limiteCelulas);
    QFETCH(qint64, limiteRequisicao);
    QFETCH(QString, mensagem);
    try {
        // The byte overload with explicit limits, so each data row can tighten one of them.
        LerArquivoEmpreendimento(bytes, m_campos, {limiteArquivo, limiteCelulas, limiteRequisicao});
        // Reached only if the reader returns normally; every bad file must throw.
        QFAIL("o arquivo foi aceito");
    } catch (const Erro &e) {
        // Every refusal opens with the same prefix; the byte overload names no file.
        QVERIFY2(e.mensagem().startsWith(QStringLiteral("O arquivo não pode ser importado: ")),
            qPrintable(e.mensagem()));
        // A containment check, because many expected texts are fragments of the full message.
        QVERIFY2(e.mensagem().contains(mensagem), qPrintable(e.mensagem()));
    }
}

void TstTrocaEmpreendimento::arquivoRuimPeloCaminho()
{
    // Named EMP00008.VSK so that the message names this file.
    const QString caminho = m_pasta.filePath(QStringLiteral("EMP00008.VSK"));
    // Four bytes of text, not a packet.
    Gravar(caminho, QByteArray("nada"));
    try {
        LerArquivoEmpreendimento(caminho, m_campos);
        QFAIL("o arquivo foi aceito");
    } catch (const Erro &e) {
        // Read by path, the prefix carries the file name ahead of the same "not a packet" reason.
        QCOMPARE(e.mensagem(),
            QStringLiteral("O arquivo EMP00008.VSK não pode ser importado: O arquivo não é um "
                           "pacote de dados."));
    }
}

void TstTrocaEmpreendimento::requisicaoMedida_data()
{
    QTest::addColumn<qint64>("codigo");
    // Extra copies of the last budget row, added to the first work.
    QTest::addColumn<int>("linhas"); // budget rows added to work 1
    QTest::newRow("the undertaking as stored") << qint64(7) << 0;
    // The widest code, so the request's code fields take their largest size.
    QTest::newRow("under the largest code") << MaiorCodigoEmpreendimento << 0;
    // 3,000 rows with 250-character descriptions make the file's head, and the request, much
    // larger.
    QTest::newRow("3,000 more budget rows, its head wider") << qint64(7) << 3000;
}

// The request an exchange file makes, told from the file's row store before its values are made,
// is the frame ApplyUpdates sends: the import's insertion of the file's undertaking, to the byte.
void TstTrocaEmpreendimento::requisicaoMedida()
{
    QFETCH(qint64, codigo);
    QFETCH(int, linhas);
    Dataset d;
    QString erro;
    // Decoding the encoded undertaking gives a deep copy, so the stored fixture's shared tables
    // are left untouched.
    QVERIFY(
        packet::decodeDataset(packet::encodeDataset(LerEmpreendimento(*m_broker, 7)), &d, &erro));
    AnexarEmpresa(*m_broker, d);
    Dataset &orcamento
        = Aninhado(Aninhado(d, 0, "qryEmpreendimentoObra"), 0, "qryEmpreendimentoObraOrcamento");
    // Each clone gets its own code, 100 + i, so no two budget rows share a code; each description
    // of 250 € characters is 750 UTF-8 bytes.
    for (int i = 0; i < linhas; ++i) {
        orcamento.rows.push_back(orcamento.rows.back());
        Celula(orcamento, orcamento.rows.size() - 1, "orca_nr_codigo") = qint64(100 + i);
        Celula(orcamento, orcamento.rows.size() - 1, "orca_tx_descricao") = QString(250, u'€');
    }
    // The file is decoded to a packet::Table because TamanhoRequisicaoImportacao measures from the
    // row store, before values are converted.
    const QByteArray arquivo = packet::encodeFile(d);
    packet::Table tabela;
    QVERIFY2(packet::decodeFile(arquivo, &tabela, &erro), qPrintable(erro));
    const QList<packet::FieldDef> campos = CamposEmpreendimento(*m_broker);
    // One fixed instant for both the estimate and the delta, so their time fields cannot differ.
    const QDateTime agora(QDate(2026, 12, 15), QTime(23, 59, 59, 999), Qt::UTC);

    const Dataset fonte = LerArquivoEmpreendimento(arquivo, m_campos);
    // The frame is built the way the import sends it: ApplyUpdates on dspEmpreendimento with the
    // encoded delta, 0 and an empty string.
    const QByteArray quadro
        = remote::montarQuadro(remote::montarRequisicao(QStringLiteral("ApplyUpdates"),
            {QStringLiteral("dspEmpreendimento"),
                remote::valorPacote(packet::encodeDelta(
                    DeltaImportacaoEmpreendimento(fonte, campos, codigo, agora))),
                0, QString()}));
    // The estimate must equal the frame's size exactly, not merely bound it.
    QCOMPARE(TamanhoRequisicaoImportacao(tabela, campos, codigo, agora), qint64(quadro.size()));
}

void TstTrocaEmpreendimento::requisicaoPeloLimiteDoServidor_data()
{
    QTest::addColumn<bool>("garuv"); // a contractor file, else an exchange file
    // Worked case: margem -1 sets the limit one byte below the body, and 16 sets it above.
    QTest::addColumn<qint64>("margem"); // the server's limit less the import's request
    QTest::newRow("exchange file, the server's limit a byte under its request")
        << false << qint64(-1);
    QTest::newRow("exchange file, the server's limit just above it") << false << qint64(16);
    QTest::newRow("contractor file, the server's limit a byte under its request")
        << true << qint64(-1);
    QTest::newRow("contractor file, the server's limit just above it") << true << qint64(16);
}

// Both readers hold what they would import to the request limit the server is configured with,
// told at the login, not to the default: a file whose import's request (the ApplyUpdates that
// stores it, under the widest code) passes it is refused with the limit and what to do; one
// within it is read. Each file is well within the default.
void TstTrocaEmpreendimento::requisicaoPeloLimiteDoServidor()
{
    using namespace garuv_teste;
    QFETCH(bool, garuv);
    QFETCH(qint64, margem);
    QString caminho;
    Dataset fonte; // as the reader gives it under the default limit
    if (garuv) {
        caminho = m_pasta.filePath(QStringLiteral("limite.grv"));
        // 200 budget rows and 400 schedule rows over 2 periods, the argument order that
        // garuvMaiorCabeNumaRequisicao shows.
        Gravar(caminho, Zip(MembrosGrandes(200, 400, true, 2), Senha()));
        // false requests the full load, not the preview; it is made under the default limit, which
        // the file fits.
        fonte = CarregarArquivoGaruv(*m_broker, caminho, Senha(), false);
    } else {
        Dataset d;
        QString erro;
        QVERIFY(packet::decodeDataset(
            packet::encodeDataset(LerEmpreendimento(*m_broker, 7)), &d, &erro));
        AnexarEmpresa(*m_broker, d);
        Dataset &orcamento = Aninhado(
            Aninhado(d, 0, "qryEmpreendimentoObra"), 0, "qryEmpreendimentoObraOrcamento");
        // 200 extra budget rows, each with a 750-byte description, enlarge the exchange file.
        for (int i = 0; i < 200; ++i) {
            orcamento.rows.push_back(orcamento.rows.back());
            Celula(orcamento, orcamento.rows.size() - 1, "orca_nr_codigo") = qint64(100 + i);
            Celula(orcamento, orcamento.rows.size() - 1, "orca_tx_descricao") = QString(250, u'€');
        }
        caminho = m_pasta.filePath(QStringLiteral("EMP00007.VSK"));
        Gravar(caminho, packet::encodeFile(d));
        fonte = LerArquivoEmpreendimento(caminho, m_campos);
    }
    // The header is subtracted because the limit is compared against the body. The widest code is
    // used so the measured request is the largest this import could send.
    const qint64 corpo
        = remote::montarQuadro(
              remote::montarRequisicao(QStringLiteral("ApplyUpdates"),
                  {QStringLiteral("dspEmpreendimento"),
                      remote::valorPacote(packet::encodeDelta(
                          DeltaImportacaoEmpreendimento(fonte, CamposEmpreendimento(*m_broker),
                              MaiorCodigoEmpreendimento, QDateTime::currentDateTime()))),
                      0, QString()}))
              .size()
        - remote::TamanhoCabecalho;
    // The limit set on the server is the body size plus the row's margin.
    const qint64 limite = corpo + margem;

    // The server configured so, for the connections made from now on.
    m_srv->servidor().servidor().definirLimiteRequisicao(limite);
    // Puts the default limit back when the slot ends, even if a check returns early, so later
    // logins are not held to it.
    const auto restaurar = qScopeGuard([this] {
        m_srv->servidor().servidor().definirLimiteRequisicao(remote::LimitePadraoRequisicao);
    });
    const std::unique_ptr<data::ConnectionBroker> broker
        = m_srv->entrar(QStringLiteral("orcamentista"));
    // The new login reports the limit the server told it.
    QCOMPARE(broker->limiteRequisicao(), limite);
    // A snapshot of the database, to show that reading writes nothing.
    const QString antes = m_srv->servidor().impressao();
    QString recusa;
    try {
        // Both readers use the new login's limit, not the one of m_broker.
        const Dataset lido = garuv ? CarregarArquivoGaruv(*broker, caminho, Senha(), false)
                                   : LerArquivoEmpreendimento(*broker, caminho);
        QCOMPARE(lido.rows.size(), size_t(1));
    } catch (const Erro &e) {
        recusa = e.mensagem();
    }
    // With margem at 0 or above the file must be read; with -1 the refusal must state the import,
    // the limit in bytes, and the server setting to raise.
    if (margem >= 0) {
        QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
    } else {
        for (const QString &trecho :
            {QStringLiteral("não pode ser importado: o empreendimento que ele traz é gravado de "
                            "uma só vez"),
                QStringLiteral("acima dos %1 bytes").arg(limite), QStringLiteral("MaxRequisicao=")})
            QVERIFY2(recusa.contains(trecho), qPrintable(recusa));
    }
    // Neither an accepted nor a refused file changes the database.
    QCOMPARE(m_srv->servidor().impressao(), antes);
}

void TstTrocaEmpreendimento::codigoEscritoComoReal_data()
{
    // Passed as an int because the column holds a FieldType value.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("escala");
    QTest::addColumn<double>("codigo");
    QTest::addColumn<QString>("recusa"); // empty: read as undertaking 7
    QTest::newRow("7.0 as a real") << int(packet::FieldType::Float) << 0 << 7.0 << QString();
    // A decimal at scale 2 holding 7.00 is read as code 7, just as a real of 7.0 is.
    QTest::newRow("7.00 as a decimal") << int(packet::FieldType::Numeric) << 2 << 7.0 << QString();
    QTest::newRow("7.5 as a real")
        << int(packet::FieldType::Float) << 0 << 7.5
        << "O arquivo EMP00007.VSK não pode ser importado: a linha 1 da tabela tb_empreendimento "
           "traz na coluna empr_nr_codigo o valor 7.5, que a coluna não comporta.";
}

// An exchange file whose undertaking code is declared as a real or a decimal: a whole value is
// that code, a fraction is refused naming it.
void TstTrocaEmpreendimento::codigoEscritoComoReal()
{
    QFETCH(int, tipo);
    QFETCH(int, escala);
    QFETCH(double, codigo);
    QFETCH(QString, recusa);
    Dataset d;
    QString erro;
    QVERIFY(
        packet::decodeDataset(packet::encodeDataset(LerEmpreendimento(*m_broker, 7)), &d, &erro));
    const int c = d.indexOf(QStringLiteral("empr_nr_codigo"));
    // Declared type and scale are changed together, so the converted value matches its column.
    d.fields[c].type = packet::FieldType(tipo);
    d.fields[c].scale = escala;
    // fromVariant is assumed to succeed for these inputs; the optional it returns is dereferenced
    // unchecked.
    d.rows[0][size_t(c)] = *packet::fromVariant(codigo, d.fields[c].type, escala);
    // The path for code 7, so the expected message names EMP00007.VSK.
    const QString caminho = CaminhoArquivoEmpreendimento(m_pasta.path(), 7);
    Gravar(caminho, packet::encodeFile(d));
    try {
        const Dataset lido = LerArquivoEmpreendimento(caminho, m_campos);
        // An empty refusal means the file must be read; otherwise reaching this line fails the
        // row.
        QVERIFY2(recusa.isEmpty(), "o arquivo foi aceito");
        // NumeroInteiro must give 7 whatever numeric type the code was written in.
        QCOMPARE(NumeroInteiro(ValorDe(lido, 0, "empr_nr_codigo")), std::optional<qint64>(7));
    } catch (const Erro &e) {
        QCOMPARE(e.mensagem(), recusa);
    }
}

void TstTrocaEmpreendimento::garuvCodigoLivre()
{
    using namespace garuv_teste;
    // A hostile composition code: bound as a value, it matches no conversion.
    QList<QVariantHash> orcamento = Orcamento();
    QVariantHash hostil = orcamento.back();
    // It gets its own item code and number, so it is a separate row with no clash.
    hostil.insert(QStringLiteral("orca_cd_item"), 6);
    hostil.insert(QStringLiteral("orca_nr_item"), QStringLiteral("02002000000"));
    hostil.insert(QStringLiteral("comp_cd_composicao"), QStringLiteral("X'OR'1'='1"));
    orcamento.append(hostil);
    // A full contractor file for code 31; its member at index 1 is replaced with the budget that
    // carries the extra row.
    Membros membros = MembrosCompletos(31);
    membros[1].second = packet::encodeFile(Membro(CamposOrcamentoGaruv(), orcamento));
    const QString caminho = m_pasta.filePath(QStringLiteral("contratada.GRV"));
    Gravar(caminho, Zip(membros, Senha()));
    const QString antes = m_srv->servidor().impressao();

    // true asks for the preview, which carries the code and the work but none of the budget or
    // schedule rows.
    const Dataset previa = CarregarArquivoGaruv(*m_broker, caminho, Senha(), true);
    QCOMPARE(previa.rows.size(), size_t(1));
    QCOMPARE(ValorDe(previa, 0, "empr_nr_codigo"), QVariant(qlonglong(31)));
    // previa is const and Aninhado needs a non-const Dataset, so a copy is edited.
    Dataset copia = previa;
    Dataset &obrasPrevia = Aninhado(copia, 0, "qryEmpreendimentoObra");
    QCOMPARE(obrasPrevia.rows.size(), size_t(1));
    QVERIFY(Aninhado(obrasPrevia, 0, "qryEmpreendimentoObraOrcamento").rows.empty());
    QVERIFY(Aninhado(obrasPrevia, 0, "qryEmpreendimentoObraCronograma").rows.empty());

    // The full load keeps 31 because that code is free at this point.
    Dataset fonte = CarregarArquivoGaruv(*m_broker, caminho, Senha(), false);
    QCOMPARE(ValorDe(fonte, 0, "empr_nr_codigo"), QVariant(qlonglong(31)));
    QCOMPARE(ValorDe(fonte, 0, "empr_in_imported"), QVariant(QStringLiteral("S")));
    QCOMPARE(ValorDe(fonte, 0, "empr_in_periodo_cronograma"), QVariant(QStringLiteral("Q")));
    QCOMPARE(ValorDe(fonte, 0, "empr_in_bdi"), QVariant(QStringLiteral("A")));
    QCOMPARE(ValorDe(fonte, 0, "empr_in_encargo_social"), QVariant(QStringLiteral("C")));
    Dataset &obras = Aninhado(fonte, 0, "qryEmpreendimentoObra");
    QCOMPARE(ValorDe(obras, 0, "obra_nr_codigo"), QVariant(qlonglong(1)));
    QCOMPARE(ValorDe(obras, 0, "obra_tx_municipio"), QVariant(QStringLiteral("Varonde")));
    const Dataset &linhas = Aninhado(obras, 0, "qryEmpreendimentoObraOrcamento");
    // The five fixture rows plus the added one.
    QCOMPARE(linhas.rows.size(), size_t(6));

    // Row 2: composition "A'1" found (the quote is data), cost to the cent.
    QCOMPARE(ValorDe(linhas, 1, "font_sg_fonte"), QVariant(QStringLiteral("VOSK")));
    QCOMPARE(ValorDe(linhas, 1, "serv_nr_codigo"), QVariant(qlonglong(11)));
    QCOMPARE(ValorDe(linhas, 1, "orca_in_serv_insu"), QVariant(QStringLiteral("S")));
    // Compared as text, so the money values are checked at exactly two decimals.
    QCOMPARE(packet::toText(
                 linhas.rows[1][size_t(linhas.indexOf(QStringLiteral("orca_vl_preco_custo")))]),
        QStringLiteral("10.01"));
    QCOMPARE(packet::toText(
                 linhas.rows[1][size_t(linhas.indexOf(QStringLiteral("orca_vl_total_custo")))]),
        QStringLiteral("30.02"));
    QCOMPARE(ValorDe(linhas, 1, "orca_in_item"), QVariant(QStringLiteral("I")));
    // Row 3: unknown composition, row 6: hostile code: free-text rows.
    for (size_t r : {size_t(2), size_t(5)}) {
        QVERIFY(ValorDe(linhas, r, "font_sg_fonte").isNull());
        QVERIFY(ValorDe(linhas, r, "serv_nr_codigo").isNull());
        QCOMPARE(ValorDe(linhas, r, "orca_in_item"), QVariant(QStringLiteral("I")));
    }
    // Groups keep their total and get no quantity.
    QCOMPARE(ValorDe(linhas, 0, "orca_in_item"), QVariant(QStringLiteral("G")));
    // The group row keeps its sale total but gets no quantity.
    QVERIFY(ValorDe(linhas, 0, "orca_qn_quantidade").isNull());
    QCOMPARE(packet::toText(
                 linhas.rows[0][size_t(linhas.indexOf(QStringLiteral("orca_vl_total_venda")))]),
        QStringLiteral("130.03"));

    const Dataset &cronograma = Aninhado(obras, 0, "qryEmpreendimentoObraCronograma");
    // Two schedule rows, each with its start period and duration.
    QCOMPARE(cronograma.rows.size(), size_t(2));
    QCOMPARE(ValorDe(cronograma, 0, "cron_nr_inicio"), QVariant(qlonglong(2)));
    QCOMPARE(ValorDe(cronograma, 0, "cron_nr_duracao"), QVariant(qlonglong(2)));
    QCOMPARE(ValorDe(cronograma, 1, "cron_nr_inicio"), QVariant(qlonglong(4)));
    QCOMPARE(ValorDe(cronograma, 1, "cron_nr_duracao"), QVariant(qlonglong(0)));

    // Neither the preview nor the full load writes to the database.
    QCOMPARE(m_srv->servidor().impressao(), antes);
}

void TstTrocaEmpreendimento::garuvCodigoOcupado()
{
    using namespace garuv_teste;
    // These rows stay on the server for every later slot.
    m_srv->criarEmpreendimento(40, QStringLiteral("Posto"), 1);
    m_srv->criarEmpreendimento(41, QStringLiteral("Creche"), 1);
    const QString caminho = m_pasta.filePath(QStringLiteral("ocupado.grv"));
    // The contractor file asks for code 40, which is now taken.
    Gravar(caminho, Zip(MembrosCompletos(40), Senha()));
    const QString antes = m_srv->servidor().impressao();

    // The preview shows the contractor's code; the full load takes c + 1 for the smallest
    // stored c whose successor is free (7 here).
    QCOMPARE(ValorDe(CarregarArquivoGaruv(*m_broker, caminho, Senha(), true), 0, "empr_nr_codigo"),
        QVariant(qlonglong(40)));
    // The full load takes 8 because 7 is stored and 8 is free; 40 and 41 do not change that, since
    // each holds a smaller stored code whose successor is free.
    QCOMPARE(ValorDe(CarregarArquivoGaruv(*m_broker, caminho, Senha(), false), 0, "empr_nr_codigo"),
        QVariant(qlonglong(8)));
    QCOMPARE(m_srv->servidor().impressao(), antes);
}

// The largest contractor file the reader takes (the most budget and schedule rows, its texts at
// their longest in the bytes the request spends on them, its figures at their widest, every row
// converted to a service) makes the import's request, ApplyUpdates of the whole undertaking,
// within the request limit the server keeps by default: the reader's limits agree with it, and
// such a file is never cut off by the server after being accepted.
void TstTrocaEmpreendimento::garuvMaiorCabeNumaRequisicao()
{
    using namespace garuv_teste;
    // Its schedule of every budget row over the most periods its schedule then holds.
    const qint64 periodos = MaximoCelulasCronograma
        / ContarCelulasCronograma({{MaximoLinhasOrcamentoGaruv, 1}}, 1).total();
    // One schedule row per budget row in every period.
    const QByteArray zip = Zip(MembrosGrandes(MaximoLinhasOrcamentoGaruv,
                                   MaximoLinhasOrcamentoGaruv * periodos, true, int(periodos)),
        Senha());
    const QDateTime agora = QDateTime::currentDateTime();
    QByteArray quadro;
    {
        // The block scope frees the members and the built source before the sizes are logged.
        const MembrosGaruv membros = LerMembrosGaruv(zip, Senha());
        // Every composition is converted to the same service, with a long source name and the
        // largest 32-bit code, so each converted field takes its widest form.
        const auto servico = [](const QString &, const QString &) {
            return std::optional<ConversaoServico>(
                ConversaoServico {QStringLiteral("SINAPI99"), qint64(2147483647)});
        };
        // Built directly with the widest undertaking code and false for a full load, with no
        // server lookup involved.
        const Dataset fonte = MontarEmpreendimentoGaruv(
            membros, m_campos, MaiorCodigoEmpreendimento, false, servico, agora);
        const packet::Delta insercao
            = DeltaImportacaoEmpreendimento(fonte, m_campos, MaiorCodigoEmpreendimento, agora);
        quadro = remote::montarQuadro(remote::montarRequisicao(QStringLiteral("ApplyUpdates"),
            {QStringLiteral("dspEmpreendimento"),
                remote::valorPacote(packet::encodeDelta(insercao)), 0, QString()}));
    }
    // The sizes are logged to show how close the largest file comes to the limit.
    qInfo("the largest contractor file: %lld bytes, its import's request %lld bytes of %lld",
        qint64(zip.size()), qint64(quadro.size()), remote::LimitePadraoRequisicao);
    // The whole frame, header included, must fit within the default limit.
    QVERIFY2(quadro.size() <= remote::LimitePadraoRequisicao,
        qPrintable(QString::number(quadro.size())));
}

// A value that fits the file's column but not the undertaking's is refused naming the member,
// row and field of the file it came from, with nothing written.
void TstTrocaEmpreendimento::garuvValorQueNaoCabe_data()
{
    QTest::addColumn<QString>("membro");
    // The changes apply to the member's second row, so messages name "linha 2".
    QTest::addColumn<QVariantHash>("mudancas"); // of its second row
    // true when the preview already refuses, not only the full load.
    QTest::addColumn<bool>("previa"); // refused by the preview already
    QTest::addColumn<QString>("motivo");
    QTest::newRow("a cost price past NUMERIC(18,2)")
        << "Orcamento.dat" << QVariantHash {{QStringLiteral("orca_vl_preco_custo"), 1e20}} << false
        << "O arquivo caro.grv não pode ser importado: seu membro Orcamento.dat traz na linha 2, "
           "em orca_vl_preco_custo o valor 1e+20, que não cabe na coluna orca_vl_preco_custo de "
           "tb_empreendimento_obra_orca.";
    QTest::newRow("a cost total past NUMERIC(18,2)")
        << "Orcamento.dat"
        << QVariantHash {{QStringLiteral("orca_qn_quantidade"), 9e13},
               {QStringLiteral("orca_vl_preco_custo"), 1e4}}
        << false
        << "seu membro Orcamento.dat traz na linha 2, em orca_vl_preco_custo e orca_qn_quantidade "
           "o valor 9e+17, que não cabe na coluna orca_vl_total_custo de "
           "tb_empreendimento_obra_orca.";
    // The file's period value is checked against the undertaking's execution column, under a
    // different name.
    QTest::newRow("a schedule value past NUMERIC(18,2)")
        << "Cronograma.dat" << QVariantHash {{QStringLiteral("cron_vl_periodo"), 1e17}} << false
        << "seu membro Cronograma.dat traz na linha 2, em cron_vl_periodo o valor 1e+17, que não "
           "cabe na coluna cron_vl_execucao de tb_empreendimento_obra_cron.";
    // The file's location field goes to the work's address column; 55 characters is over its 50.
    QTest::newRow("an address longer than the work's")
        << "Obra.dat" << QVariantHash {{QStringLiteral("obra_tx_localizacao"), QString(55, u'r')}}
        << true
        << "seu membro Obra.dat traz em obra_tx_localizacao um texto de 55 caracteres, acima dos "
           "50 da coluna obra_tx_endereco de tb_empreendimento_obra:";
    QTest::newRow("a BDI past NUMERIC(18,2)")
        << "Obra.dat" << QVariantHash {{QStringLiteral("obra_pr_bdi"), 1e19}} << true
        << "seu membro Obra.dat traz em obra_pr_bdi o valor 1e+19, que não cabe na coluna "
           "empr_pr_bdi de tb_empreendimento.";
}

void TstTrocaEmpreendimento::garuvValorQueNaoCabe()
{
    using namespace garuv_teste;
    QFETCH(QString, membro);
    QFETCH(QVariantHash, mudancas);
    QFETCH(bool, previa);
    QFETCH(QString, motivo);
    // Fixture members for code 31, edited before being zipped.
    QVariantHash obra = Obra(31);
    QList<QVariantHash> orcamento = Orcamento();
    QList<QVariantHash> cronograma = Cronograma();
    // A reference to the row to change: the work, or the second budget or schedule row.
    QVariantHash &linha = membro == QLatin1String("Obra.dat") ? obra
        : membro == QLatin1String("Orcamento.dat")            ? orcamento[1]
                                                              : cronograma[1];
    // insert replaces an existing key, so the fixture's value is overwritten.
    for (auto it = mudancas.begin(); it != mudancas.end(); ++it)
        linha.insert(it.key(), it.value());
    const QString caminho = m_pasta.filePath(QStringLiteral("caro.grv"));
    Gravar(caminho, Zip(MembrosDe(obra, orcamento, cronograma), Senha()));
    const QString antes = m_srv->servidor().impressao();
    // The preview is tried first, then the full load; the full load must refuse in every row.
    for (const bool p : {true, false}) {
        try {
            CarregarArquivoGaruv(*m_broker, caminho, Senha(), p);
            // Reached without an exception only on the preview of a row the preview does not
            // refuse.
            QVERIFY2(p && !previa, "o arquivo foi aceito");
        } catch (const Erro &e) {
            // A refusal is expected on the full load, or on the preview when the row says so.
            QVERIFY2(!p || previa, qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().contains(motivo), qPrintable(e.mensagem()));
        }
    }
    // Neither attempt writes anything.
    QCOMPARE(m_srv->servidor().impressao(), antes);
}

// A whole undertaking stored from a source that leaves empty what the undertaking window needs:
// the automatic transport and meals "N", the monthly charges "A" at 0 %, a budget row's value
// kind "V", a row naming a service marked "S", a group not indented "N". The source's own code
// and registration time give way; its work, which fits the schedule, keeps its place in it.
void TstTrocaEmpreendimento::importacaoCompletaOsVazios()
{
    ServidorDeTeste &s = m_srv->servidor();
    // Undertaking 30 with one work is the source, read back below through the broker.
    m_srv->criarEmpreendimento(30, QStringLiteral("Vazios"), 1);
    // A group row and a service row with source VOSK, service 11.
    m_srv->criarLinhas(30, 1,
        {{1, QStringLiteral("01000000000"), QStringLiteral("Grupo")},
            {2, QStringLiteral("01001000000"), QStringLiteral("Serviço"), QStringLiteral("m2"), 2,
                10, QStringLiteral("VOSK"), 11}});
    // A 4-period schedule and an earlier registration time, which the import must replace.
    s.executar(
        QStringLiteral("UPDATE tb_empreendimento SET empr_nr_periodo_cronograma = 4, "
                       "empr_dt_cadastro = '2020-01-01 00:00:00' WHERE empr_nr_codigo = 30"));
    // The work starts in period 3 and lasts 2, ending at period 4, within the undertaking's 4
    // periods.
    s.executar(QStringLiteral("UPDATE tb_empreendimento_obra SET obra_nr_periodo_inicio = 3, "
                              "obra_nr_periodo_cronograma = 2 WHERE empr_nr_codigo = 30"));
    // Clears the three flags that the import must fill.
    s.executar(QStringLiteral("UPDATE tb_empreendimento_obra_orca SET orca_in_tipo_valor = NULL, "
                              "orca_in_serv_insu = NULL, orca_in_identacao = NULL WHERE "
                              "empr_nr_codigo = 30"));
    const Dataset fonte = LerEmpreendimento(*m_broker, 30);
    const QDateTime agora(QDate(2026, 12, 15), QTime(10, 30), Qt::UTC);
    // Stored as code 31 with a fixed time; an empty string is expected on success.
    QCOMPARE(ImportarEmpreendimento(*m_broker, fonte, 31, false, agora), QString());

    const Dataset e = s.consultar(QStringLiteral(
        "SELECT empr_in_calculo_transporte, empr_in_calculo_refeicao, empr_in_encargo_social2, "
        "empr_pr_encargo_social2, empr_dt_cadastro, empr_tx_descricao FROM tb_empreendimento "
        "WHERE empr_nr_codigo = 31"));
    QCOMPARE(e.rows.size(), size_t(1));
    QCOMPARE(packet::toVariant(e.rows[0][0]).toString(), QStringLiteral("N"));
    QCOMPARE(packet::toVariant(e.rows[0][1]).toString(), QStringLiteral("N"));
    QCOMPARE(packet::toVariant(e.rows[0][2]).toString(), QStringLiteral("A"));
    QCOMPARE(packet::toVariant(e.rows[0][3]).toDouble(), 0.0);
    // The registration date comes from the time given to the import, not from the source.
    QCOMPARE(packet::toVariant(e.rows[0][4]).toDateTime().date(), QDate(2026, 12, 15));
    QCOMPARE(packet::toVariant(e.rows[0][5]).toString(), QStringLiteral("Vazios"));
    // The work keeps its start and length.
    QCOMPARE(s.contar(QStringLiteral("tb_empreendimento_obra"),
                 QStringLiteral("empr_nr_codigo = 31 AND obra_nr_periodo_inicio = 3 AND "
                                "obra_nr_periodo_cronograma = 2")),
        qint64(1));
    const Dataset linhas = s.consultar(QStringLiteral(
        "SELECT orca_in_tipo_valor, orca_in_serv_insu, orca_in_identacao FROM "
        "tb_empreendimento_obra_orca WHERE empr_nr_codigo = 31 ORDER BY orca_nr_item"));
    QCOMPARE(linhas.rows.size(), size_t(2));
    // toText of a null gives empty text, so "VN" is the group: value kind V, service flag empty,
    // indent N. "VS" below is the service row: V, S, and an empty indent.
    QCOMPARE(packet::toText(linhas.rows[0][0]) + packet::toText(linhas.rows[0][1])
            + packet::toText(linhas.rows[0][2]),
        QStringLiteral("VN"));
    QCOMPARE(packet::toText(linhas.rows[1][0]) + packet::toText(linhas.rows[1][1])
            + packet::toText(linhas.rows[1][2]),
        QStringLiteral("VS"));
    // The source stays as it was.
    QCOMPARE(LerEmpreendimento(*m_broker, 30), fonte);
}

void TstTrocaEmpreendimento::empresaNaTransacaoDoEmpreendimento_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("obrasRepetidas");
    QTest::addColumn<QString>("motivo");
    // A reader would catch this name, but here the source goes straight to ImportarEmpreendimento,
    // so the check against the server's columns must catch it. The message opens with "O
    // empreendimento", not "O arquivo".
    QTest::newRow("a name of 51 characters, not checked by a reader")
        << QString(51, u'E') << false
        << QStringLiteral("O empreendimento não pode ser importado: a linha 1 da tabela "
                          "qryEmpreendimentoEmpresa traz na coluna empr_tx_nome um texto de 51 "
                          "caracteres, acima dos 50 da coluna.");
    // The name is valid, but the second work's code repeats the first one's, so only the later
    // check on the undertaking refuses it.
    QTest::newRow("a new company, the undertaking refused by the server")
        << QStringLiteral("Construtora Nova") << true
        << QStringLiteral("O empreendimento não pode ser importado: a tabela qryEmpreendimentoObra "
                          "traz mais de uma linha com os mesmos valores em obra_nr_codigo (a linha "
                          "2 repete uma anterior).");
}

// The company a source brings is stored in the undertaking's transaction, its values checked
// against the server's columns first: a source refused leaves the database as it was, without
// the company.
void TstTrocaEmpreendimento::empresaNaTransacaoDoEmpreendimento()
{
    QFETCH(QString, nome);
    QFETCH(bool, obrasRepetidas);
    QFETCH(QString, motivo);
    Dataset fonte = LerEmpreendimento(*m_broker, 7);
    // The company is attached through the broker, so the source carries one.
    AnexarEmpresa(*m_broker, fonte);
    Celula(Aninhado(fonte, 0, "qryEmpreendimentoEmpresa"), 0, "empr_tx_nome") = nome;
    if (obrasRepetidas)
        Celula(Aninhado(fonte, 0, "qryEmpreendimentoObra"), 1, "obra_nr_codigo") = qint64(1);
    // A snapshot of the tables an exchange can touch, taken before the import.
    const QString antes = RetratoTroca(m_srv->servidor());
    try {
        ImportarEmpreendimento(*m_broker, fonte, 50, false);
        QFAIL("o empreendimento foi importado");
    } catch (const RecusaImportacao &e) {
        QCOMPARE(e.mensagem(), motivo);
    }
    // Unchanged, so the company was not stored either.
    QCOMPARE(RetratoTroca(m_srv->servidor()), antes);
}

// QTEST_MAIN supplies main. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstTrocaEmpreendimento)
#include "tst_trocaempreendimento.moc"
