/*
 * Exercises ClientDataSet with no server: opening from packets, navigation and the cursor flags,
 * and the order of dataset and field events. Other slots cover field validation and range
 * refusals, rounding of computed figures, the change log with its delta, revert and drop, and
 * calculated and lookup fields. Further ones cover nested master/detail datasets three levels
 * deep, what a view connected to the removal and move signals reads, saving to and loading from
 * files, and copying by field name. Each slot opens its own datasets, mostly from
 * amostras::insumos(), whose rows arrive in code order 3, 1, 2, 4.
 */
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/CopiaRegistros.h"
#include "client/data/SilentAbort.h"
#include "core/Erro.h"
#include "tests/data/AmostrasDados.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vosk;
using namespace vosk::data;
using packet::FieldType;
using packet::Value;

namespace {

// Walks every row from the first until eof, collecting one integer column, then returns to the
// starting row if its bookmark is still valid. An empty dataset is eof at once and gives an empty
// list.
QList<qint64> codigos(ClientDataSet &ds, const QString &campo = QStringLiteral("insu_nr_codigo"))
{
    QList<qint64> c;
    const Bookmark b = ds.bookmark();
    for (ds.first(); !ds.eof(); ds.next())
        c << ds.fieldByName(campo)->asInteger();
    if (ds.bookmarkValid(b))
        ds.gotoBookmark(b);
    return c;
}

// Every event of the dataset and of one field appends its name.
void gravarEventos(ClientDataSet &ds, QStringList *log, const QString &campo)
{
    // Makes a handler that appends the given name to the log; each event below gets its own.
    const auto reg = [log](const char *nome) {
        return [log, nome](ClientDataSet &) { *log << QString::fromLatin1(nome); };
    };
    ds.OnNewRecord = reg("OnNewRecord");
    ds.BeforeInsert = reg("BeforeInsert");
    ds.AfterInsert = reg("AfterInsert");
    ds.BeforeEdit = reg("BeforeEdit");
    ds.AfterEdit = reg("AfterEdit");
    ds.BeforePost = reg("BeforePost");
    ds.AfterPost = reg("AfterPost");
    ds.BeforeCancel = reg("BeforeCancel");
    ds.AfterCancel = reg("AfterCancel");
    ds.BeforeDelete = reg("BeforeDelete");
    ds.AfterDelete = reg("AfterDelete");
    ds.BeforeScroll = reg("BeforeScroll");
    ds.AfterScroll = reg("AfterScroll");
    Field *f = ds.fieldByName(campo);
    // Only this one field logs; setting any other field adds nothing.
    f->OnValidate = [log](Field &) { *log << QStringLiteral("OnValidate"); };
    f->OnChange = [log](Field &) { *log << QStringLiteral("OnChange"); };
}

} // namespace

class TstDataset : public QObject
{
    Q_OBJECT
private slots:
    void abreDoPacoteComCamposSemCaixa();
    void navegacao();
    void eventosNaOrdem_data();
    void eventosNaOrdem();
    void validacaoQueRecusaMantemValor();
    void regrasDoCampo_data();
    void regrasDoCampo();
    void figuraCalculadaArredondada_data();
    void figuraCalculadaArredondada();
    void novoRegistroIntocadoEhDescartado();
    void cancelamentoReentranteDoNovoRegistro();
    void exclusaoDaUltimaLinhaLidaPelaVista();
    void linhaRemovidaDeixaCursorValido_data();
    void linhaRemovidaDeixaCursorValido();
    void registroDeAlteracoes();
    void revertEAnularAlteracoes();
    void reverterEDescartarEscolhidas_data();
    void reverterEDescartarEscolhidas();
    void camposCalculadosACadaLeitura();
    void campoDeLookup();
    void aninhadosTresNiveis();
    void deltaAninhado();
    void exclusaoDoMestreLevaOsDetalhes();
    void detalhesProntosQuandoOMestreAvisa_data();
    void detalhesProntosQuandoOMestreAvisa();
    void exclusaoDaUltimaLinhaVista();
    void emMemoriaComCamposEmExecucao();
    void arquivos_data();
    void arquivos();
    void copiaPorNome();
};

// A control bound to the dataset reads the current row while a removal is told: deleting the
// last row shown, the cursor already stands on the new last row (and, every row deleted, on
// none); no row past the end is read.
void TstDataset::exclusaoDaUltimaLinhaVista()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    QList<Bookmark> lidos;
    // The slot reads a field as a bound control would. Reading it must find a real row, because
    // the cursor has already moved when the signal comes.
    connect(&ds, &ClientDataSet::recordRemoved, &ds, [&] {
        lidos << ds.bookmark();
        ds.fieldByName(QStringLiteral("insu_tx_descricao"))->value();
    });
    ds.last();
    ds.deleteRecord();
    QCOMPARE(lidos.constLast(), ds.bookmark());
    while (!ds.isEmpty())
        ds.deleteRecord();
    // One signal per deleted row, four in all. With none left, the bookmark is 0, which stands for
    // no row.
    QCOMPARE(lidos.size(), 4);
    QCOMPARE(ds.bookmark(), Bookmark(0));
}

void TstDataset::abreDoPacoteComCamposSemCaixa()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    QCOMPARE(ds.fieldCount(), 4);
    QCOMPARE(ds.recordCount(), 4);
    QCOMPARE(ds.state(), DataSetState::Browse);
    QCOMPARE(
        ds.fieldByName(QStringLiteral("insu_tx_descricao"))->asString(), QStringLiteral("Cimento"));
    // Field names match regardless of case; the price is a Numeric whose 32,50 arrives as Decimal
    // {3250, 2} and shows with a comma.
    QCOMPARE(ds.fieldByName(QStringLiteral("Insu_Vl_Preco"))->dataType(), FieldType::Numeric);
    QCOMPARE(ds.fieldByName(QStringLiteral("insu_vl_preco"))->asDecimal(), (Decimal {3250, 2}));
    QCOMPARE(
        ds.fieldByName(QStringLiteral("insu_vl_preco"))->displayText(), QStringLiteral("32,50"));
    QVERIFY(ds.fieldByName(QStringLiteral("insu_nr_codigo"))->key);
    QVERIFY(!ds.findField(QStringLiteral("nao_existe")));
    // findField answers null for an unknown name, while fieldByName throws Erro.
    QVERIFY_THROWS_EXCEPTION(Erro, ds.fieldByName(QStringLiteral("nao_existe")));
    // Rows keep the packet's order, not the key's.
    QCOMPARE(codigos(ds), (QList<qint64> {3, 1, 2, 4}));
    QCOMPARE(ds.changeCount(), 0);
}

void TstDataset::navegacao()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    QVERIFY(ds.bof());
    QVERIFY(!ds.eof());
    // After opening, the cursor is on row 1 with bof set.
    QCOMPARE(ds.recNo(), 1);
    ds.prior();
    QVERIFY(ds.bof());
    QCOMPARE(ds.recNo(), 1);
    // moveBy returns how many rows it actually moved: 2 here, but only -1 when asked for -5 from
    // row 2.
    QCOMPARE(ds.moveBy(2), 2);
    QCOMPARE(ds.recNo(), 3);
    const Bookmark marca = ds.bookmark();
    ds.last();
    // last sets eof on the last row; next there stays on row 4.
    QVERIFY(ds.eof());
    QCOMPARE(ds.recNo(), 4);
    ds.next();
    QCOMPARE(ds.recNo(), 4);
    ds.gotoBookmark(marca);
    QCOMPARE(ds.fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger(), 2);
    QVERIFY(!ds.eof() && !ds.bof());
    ds.setRecNo(2);
    QCOMPARE(ds.fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger(), 1);
    QCOMPARE(ds.moveBy(-5), -1);
    QVERIFY(ds.bof());

    ClientDataSet vazio;
    vazio.addField(QStringLiteral("a"), FieldType::Integer);
    vazio.createDataSet();
    QVERIFY(vazio.isEmpty());
    // An empty dataset is both eof and bof, numbers its position 0, and its fields read null.
    QVERIFY(vazio.eof() && vazio.bof());
    QCOMPARE(vazio.recNo(), 0);
    QVERIFY(vazio.fieldByName(QStringLiteral("a"))->isNull());
}

void TstDataset::eventosNaOrdem_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QStringList>("esperado");
    // Append first leaves the current row (BeforeScroll), fills the new one (OnNewRecord), then
    // arrives on it. Only afterwards do the description's OnValidate and OnChange fire, and the
    // post.
    QTest::newRow("append, set, post")
        << "append"
        << QStringList {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
               "OnValidate", "OnChange", "BeforePost", "AfterPost"};
    QTest::newRow("edit, set, post") << "edit"
                                     << QStringList {"BeforeEdit", "AfterEdit", "OnValidate",
                                            "OnChange", "BeforePost", "AfterPost"};
    QTest::newRow("edit, set, cancel") << "cancel"
                                       << QStringList {"BeforeEdit", "AfterEdit", "OnValidate",
                                              "OnChange", "BeforeCancel", "AfterCancel"};
    QTest::newRow("delete") << "delete"
                            << QStringList {
                                   "BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"};
    // A move while editing posts the pending change before scrolling.
    QTest::newRow("edit, set, next posts first")
        << "next"
        << QStringList {"BeforeEdit", "AfterEdit", "OnValidate", "OnChange", "BeforePost",
               "AfterPost", "BeforeScroll", "AfterScroll"};
    // A move that leaves the cursor on its row fires no scroll events (a BeforeScroll that
    // refuses leaving a row with pending changes must not refuse staying on it).
    QTest::newRow("next at the end: no scroll events") << "eof" << QStringList {};
    QTest::newRow("prior on the first row: no scroll events") << "bof" << QStringList {};
    QTest::newRow("last on the last row: no scroll events") << "last" << QStringList {};
    QTest::newRow("first on the first row: no scroll events") << "first" << QStringList {};
    QTest::newRow("prior from the second row")
        << "prior" << QStringList {"BeforeScroll", "AfterScroll"};
}

void TstDataset::eventosNaOrdem()
{
    QFETCH(QString, operacao);
    QFETCH(QStringList, esperado);
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    QStringList log;
    gravarEventos(ds, &log, QStringLiteral("insu_tx_descricao"));
    Field *f = ds.fieldByName(QStringLiteral("insu_tx_descricao"));
    if (operacao == QLatin1String("append")) {
        ds.append();
        ds.fieldByName(QStringLiteral("insu_nr_codigo"))->setAsInteger(9);
        f->setAsString(QStringLiteral("Cal"));
        ds.post();
    } else if (operacao == QLatin1String("delete")) {
        ds.deleteRecord();
    } else if (operacao == QLatin1String("eof") || operacao == QLatin1String("last")) {
        // last, then next, prior and next again leave the cursor on the last row with eof not yet
        // set, so the move under test is what would set it.
        ds.last();
        ds.next(); // on the last row, eof already
        ds.prior();
        ds.next(); // on the last row, eof not yet
        log.clear();
        operacao == QLatin1String("eof") ? ds.next() : ds.last();
        QVERIFY(ds.eof());
    } else if (operacao == QLatin1String("bof") || operacao == QLatin1String("first")
        || operacao == QLatin1String("prior")) {
        // For "prior" only next runs, leaving the cursor on row 2. The others step back to row 1
        // with bof not yet set.
        ds.next();
        if (operacao != QLatin1String("prior"))
            ds.prior(); // on the first row, bof not yet
        log.clear();
        operacao == QLatin1String("first") ? ds.first() : ds.prior();
        // prior from row 2 lands on row 1 without setting bof; prior or first on row 1 sets it.
        QCOMPARE(ds.bof(), operacao != QLatin1String("prior"));
        QCOMPARE(ds.recNo(), 1);
    } else {
        ds.edit();
        f->setAsString(QStringLiteral("Novo"));
        if (operacao == QLatin1String("edit"))
            ds.post();
        else if (operacao == QLatin1String("cancel"))
            ds.cancel();
        else
            ds.next();
    }
    // The append also sets the key, whose field has no handlers.
    QCOMPARE(log, esperado);
}

void TstDataset::validacaoQueRecusaMantemValor()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    Field *f = ds.fieldByName(QStringLiteral("insu_tx_descricao"));
    int mudancas = 0;
    QString vistoNaValidacao;
    // OnValidate sees the proposed value before it is stored. silentAbort throws SilentAbort,
    // which refuses it.
    f->OnValidate = [&](Field &campo) {
        vistoNaValidacao = campo.asString();
        if (campo.asString() == QLatin1String("DUVAK"))
            silentAbort();
    };
    f->OnChange = [&](Field &) { ++mudancas; };
    ds.edit();
    QVERIFY_THROWS_EXCEPTION(SilentAbort, f->setAsString(QStringLiteral("DUVAK")));
    QCOMPARE(vistoNaValidacao, QStringLiteral("DUVAK"));
    // After the refusal the field keeps its value, the dataset stays in Edit and OnChange has not
    // fired. An accepted value fires it once.
    QCOMPARE(f->asString(), QStringLiteral("Cimento"));
    QCOMPARE(ds.state(), DataSetState::Edit);
    QCOMPARE(mudancas, 0);
    f->setAsString(QStringLiteral("Cimento CP-II"));
    QCOMPARE(mudancas, 1);
    ds.post();
    QCOMPARE(f->asString(), QStringLiteral("Cimento CP-II"));
    QCOMPARE(f->oldValue(), Value(QStringLiteral("Cimento")));
}

void TstDataset::regrasDoCampo_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    // Messages name the field by its displayLabel; the two code and price cases set it just before
    // writing.
    QTest::newRow("read-only field") << "readonly"
                                     << "O campo 'Descrição' não pode ser modificado.";
    QTest::newRow("required field left empty") << "required"
                                               << "O campo 'Código' deve ter um valor.";
    QTest::newRow("set while browsing")
        << "browse"
        << "O conjunto de dados  não está em modo de edição ou inserção.";
    QTest::newRow("text that is not a number")
        << "number"
        << "'12x' não é um valor válido para o campo 'Preço'.";
    // Numbers in the messages are grouped with dots: 1e17 for a value set directly, 1e18 typed as
    // text, and 1e19 typed into the integer code, which is past what 64 bits hold.
    QTest::newRow("a number past what the column holds, named by its caption")
        << "grande"
        << "O valor 100.000.000.000.000.000 passa do maior que o campo 'Preço' guarda; nada foi "
           "gravado.";
    QTest::newRow("a typed number past what the column holds: not called invalid")
        << "grandeDigitado"
        << "O valor 1.000.000.000.000.000.000 passa do maior que o campo 'Preço' guarda; nada "
           "foi gravado.";
    QTest::newRow("a typed integer past 64 bits: never wrapped")
        << "grandeInteiro"
        << "O valor 10.000.000.000.000.000.000 passa do maior que o campo 'Código' guarda; nada "
           "foi gravado.";
}

void TstDataset::regrasDoCampo()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    QString erro;
    try {
        if (caso == QLatin1String("readonly")) {
            ds.fieldByName(QStringLiteral("insu_tx_descricao"))->readOnly = true;
            ds.edit();
            ds.fieldByName(QStringLiteral("insu_tx_descricao"))->setAsString(QStringLiteral("x"));
        } else if (caso == QLatin1String("required")) {
            ds.append();
            ds.fieldByName(QStringLiteral("insu_tx_descricao"))->setAsString(QStringLiteral("x"));
            ds.post();
        } else if (caso == QLatin1String("browse")) {
            ds.fieldByName(QStringLiteral("insu_tx_descricao"))->setAsString(QStringLiteral("x"));
        } else if (caso == QLatin1String("grande")) {
            ds.edit();
            Field *preco = ds.fieldByName(QStringLiteral("insu_vl_preco"));
            preco->displayLabel = QStringLiteral("Preço");
            const Value antes = preco->value();
            // Inside the rethrowing catch, the test checks that the refused value left the field
            // as it was before the error reaches the outer handler.
            try {
                preco->setValue(1e17);
            } catch (const Erro &) {
                QCOMPARE(preco->value(), antes); // neither wrapped nor 0
                throw;
            }
        } else {
            ds.edit();
            const bool inteiro = caso == QLatin1String("grandeInteiro");
            Field *f = ds.fieldByName(
                inteiro ? QStringLiteral("insu_nr_codigo") : QStringLiteral("insu_vl_preco"));
            f->displayLabel = inteiro ? QStringLiteral("Código") : QStringLiteral("Preço");
            const Value antes = f->value();
            try {
                // The text is parsed before storing. A number too large is refused with the range
                // message, not the invalid-text one, and "12x" gets the invalid-text one.
                f->setText(inteiro ? QStringLiteral("10000000000000000000")
                        : caso == QLatin1String("grandeDigitado")
                        ? QStringLiteral("1000000000000000000")
                        : QStringLiteral("12x"));
            } catch (const Erro &) {
                QCOMPARE(f->value(), antes);
                throw;
            }
        }
    } catch (const Erro &e) {
        erro = e.mensagem();
    }
    QCOMPARE(erro, mensagem);
    // A refused post of a new row without its required code leaves the row still being inserted.
    if (caso == QLatin1String("required"))
        QCOMPARE(ds.state(), DataSetState::Insert);
    // No case leaves anything in the log.
    QCOMPARE(ds.changeCount(), 0);
}

void TstDataset::figuraCalculadaArredondada_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("gravado"); // empty: refused
    QTest::newRow("4800,505") << 4800.505 << "4800.51";
    // 1,005 and 2,675 have no exact double and lie just below the half, yet they are expected to
    // round up; 0,125 is an exact half and goes away from zero.
    QTest::newRow("1,005") << 1.005 << "1.01";
    QTest::newRow("2,675") << 2.675 << "2.68";
    QTest::newRow("0,125") << 0.125 << "0.13";
    QTest::newRow("0,12499") << 0.12499 << "0.12";
    QTest::newRow("-4800,505") << -4800.505 << "-4800.51";
    QTest::newRow("-0,005") << -0.005 << "-0.01";
    // Eleven integer digits still round correctly at two decimals.
    QTest::newRow("123.456.789.012,345") << 123456789012.345 << "123456789012.35";
    QTest::newRow("past the column") << 1e17 << "";
}

// A computed figure written with its rounding named: half away from zero at the field's scale,
// the very value setAsFloat stores; past the column the same refusal, the field unchanged.
void TstDataset::figuraCalculadaArredondada()
{
    QFETCH(double, valor);
    QFETCH(QString, gravado);
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    ds.edit();
    Field *preco = ds.fieldByName(QStringLiteral("insu_vl_preco"));
    preco->displayLabel = QStringLiteral("Preço");
    const Value antes = preco->value();
    QString recusa, recusaFloat;
    try {
        GravarArredondado(*preco, valor);
    } catch (const Erro &e) {
        recusa = e.mensagem();
    }
    const Value arredondado = preco->value();
    try {
        // setAsFloat is written over the same field afterwards and must store the same value and
        // refuse with the same message, so both paths round alike.
        preco->setAsFloat(valor);
    } catch (const Erro &e) {
        recusaFloat = e.mensagem();
    }
    QCOMPARE(recusa, recusaFloat);
    QCOMPARE(arredondado, preco->value());
    if (gravado.isEmpty()) {
        QVERIFY(recusa.contains(QStringLiteral("passa do maior que o campo 'Preço'")));
        QCOMPARE(arredondado, antes);
        return;
    }
    QCOMPARE(preco->asDecimal().toString(), gravado);
}

void TstDataset::novoRegistroIntocadoEhDescartado()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    // A value set by OnNewRecord does not make the new row touched.
    ds.OnNewRecord
        = [](ClientDataSet &d) { d.fieldByName(QStringLiteral("insu_vl_preco"))->setAsFloat(1); };
    ds.append();
    QCOMPARE(ds.recordCount(), 5);
    // Leaving the untouched new row drops it: back to four rows, in Browse, with nothing logged.
    ds.first();
    QCOMPARE(ds.recordCount(), 4);
    QCOMPARE(ds.state(), DataSetState::Browse);
    QCOMPARE(ds.changeCount(), 0);
}

// A view told that the new row goes may cancel again (a grid leaving the row): the row is
// removed once, the others stay.
void TstDataset::cancelamentoReentranteDoNovoRegistro()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    int removidas = 0;
    // The slot cancels again from inside the removal notice, as a grid leaving the row would. The
    // row must still be removed only once.
    QObject::connect(&ds, &ClientDataSet::recordAboutToBeRemoved, &ds, [&](int) {
        ++removidas;
        ds.cancel();
    });
    ds.append();
    QCOMPARE(ds.recordCount(), 5);
    ds.cancel();
    QCOMPARE(removidas, 1);
    QCOMPARE(ds.recordCount(), 4);
    QCOMPARE(ds.state(), DataSetState::Browse);
    QCOMPARE(ds.changeCount(), 0);
}

// A view told that the last row was deleted reads the current row: it is the new last one.
void TstDataset::exclusaoDaUltimaLinhaLidaPelaVista()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    QList<Bookmark> lidas;
    QObject::connect(&ds, &ClientDataSet::recordRemoved, &ds, [&](int) { lidas << ds.bookmark(); });
    ds.last();
    const int antes = ds.recordCount();
    ds.prior();
    const Bookmark penultima = ds.bookmark();
    ds.last();
    ds.deleteRecord();
    // The single notice read the second to last row, where the cursor then stays.
    QCOMPARE(lidas, QList<Bookmark> {penultima});
    QCOMPARE(ds.recordCount(), antes - 1);
    QCOMPARE(ds.bookmark(), penultima);
    while (!ds.isEmpty())
        ds.deleteRecord();
    // The last deletion empties the dataset, and that notice read bookmark 0.
    QCOMPARE(lidas.last(), Bookmark(0));
}

void TstDataset::linhaRemovidaDeixaCursorValido_data()
{
    QTest::addColumn<bool>("vazio");
    QTest::addColumn<int>("linha"); // the current row before; 0: a new row appended
    QTest::addColumn<bool>("excluir"); // delete the current row, else cancel the new one
    QTest::newRow("new row of an empty dataset cancelled") << true << 0 << false;
    QTest::newRow("new last row cancelled") << false << 0 << false;
    QTest::newRow("last row deleted") << false << 4 << true;
    QTest::newRow("first row deleted") << false << 1 << true;
}

// A view told that a row went reads the current row at once (a field control reloading):
// the cursor is already on a row that shows, the one it ends on, or on none.
void TstDataset::linhaRemovidaDeixaCursorValido()
{
    QFETCH(bool, vazio);
    QFETCH(int, linha);
    QFETCH(bool, excluir);
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    if (vazio)
        ds.emptyDataSet();
    QList<Bookmark> lidas;
    QObject::connect(&ds, &ClientDataSet::recordRemoved, &ds, [&](int) { lidas << ds.bookmark(); });
    if (linha > 0)
        ds.setRecNo(linha);
    else
        ds.append();
    // Whatever the case, exactly one notice came, and it read the row the cursor ends on, or 0
    // when the dataset is empty.
    excluir ? ds.deleteRecord() : ds.cancel();
    QCOMPARE(lidas, QList<Bookmark> {ds.bookmark()});
    QCOMPARE(ds.bookmark() == 0, vazio);
}

void TstDataset::registroDeAlteracoes()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    ds.edit();
    // Text uses a dot for thousands and a comma for decimals. 1.234,567 is rounded to the field's
    // two decimals, giving 123457 with scale 2 (1234,57).
    ds.fieldByName(QStringLiteral("insu_vl_preco"))->setText(QStringLiteral("1.234,567"));
    ds.post();
    QCOMPARE(ds.fieldByName(QStringLiteral("insu_vl_preco"))->asDecimal(), (Decimal {123457, 2}));
    QCOMPARE(ds.updateStatus(), UpdateStatus::Modified);
    ds.next();
    // next moved to row 2, code 1, which is deleted.
    ds.deleteRecord();
    ds.append();
    ds.fieldByName(QStringLiteral("insu_nr_codigo"))->setAsInteger(5);
    ds.fieldByName(QStringLiteral("insu_tx_descricao"))->setAsString(QStringLiteral("Cal"));
    ds.post();
    QCOMPARE(ds.changeCount(), 3);
    // 4 - 1 + 1: one deleted and one inserted.
    QCOMPARE(ds.recordCount(), 4);

    const packet::Delta d = ds.delta();
    QCOMPARE(int(d.rows.size()), 3);
    QCOMPARE(d.rows[0].change, packet::Change::Modify);
    QCOMPARE(d.rows[0].original[2], Value(Decimal {3250, 2}));
    QCOMPARE(d.rows[0].current[2], Value(Decimal {123457, 2}));
    // Only column 2 (the price) is flagged changed in the modify; the insert flags the two columns
    // that were set.
    QCOMPARE(d.rows[0].changed, (std::vector<bool> {false, false, true, false}));
    QCOMPARE(d.rows[1].change, packet::Change::Delete);
    QCOMPARE(d.rows[1].original[0], Value(qint64(1)));
    QCOMPARE(d.rows[2].change, packet::Change::Insert);
    QCOMPARE(d.rows[2].changed, (std::vector<bool> {true, true, false, false}));

    // Editing a value back to what was read leaves nothing to send.
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("insu_vl_preco"))->setAsDecimal(Decimal {3250, 2});
    ds.post();
    // Writing the original 32,50 back leaves the first row Unmodified and removes its entry from
    // the log, so two changes remain.
    QCOMPARE(ds.updateStatus(), UpdateStatus::Unmodified);
    QCOMPARE(ds.changeCount(), 2);
    ds.mergeChangeLog();
    QCOMPARE(ds.changeCount(), 0);
    // The merge makes the delete and insert final: code 1 gone, 5 at the end.
    QCOMPARE(codigos(ds), (QList<qint64> {3, 2, 4, 5}));
}

void TstDataset::revertEAnularAlteracoes()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    ds.edit();
    ds.fieldByName(QStringLiteral("insu_tx_descricao"))->setAsString(QStringLiteral("X"));
    ds.post();
    ds.next();
    ds.edit();
    ds.fieldByName(QStringLiteral("insu_tx_descricao"))->setAsString(QStringLiteral("Y"));
    ds.post();
    // revertRecord undoes only the current row's posted change, leaving the first row's.
    ds.revertRecord();
    QCOMPARE(
        ds.fieldByName(QStringLiteral("insu_tx_descricao"))->asString(), QStringLiteral("Areia"));
    QCOMPARE(ds.changeCount(), 1);
    ds.last();
    ds.deleteRecord();
    ds.append();
    ds.fieldByName(QStringLiteral("insu_nr_codigo"))->setAsInteger(7);
    ds.post();
    QCOMPARE(ds.changeCount(), 3);
    // cancelUpdates undoes all three: the deleted row comes back in its place and the inserted one
    // goes.
    ds.cancelUpdates();
    QCOMPARE(ds.changeCount(), 0);
    QCOMPARE(codigos(ds), (QList<qint64> {3, 1, 2, 4}));
    ds.first();
    QCOMPARE(
        ds.fieldByName(QStringLiteral("insu_tx_descricao"))->asString(), QStringLiteral("Cimento"));
}

void TstDataset::reverterEDescartarEscolhidas_data()
{
    QTest::addColumn<bool>("descartar"); // dropRecords, else revertRecords
    QTest::addColumn<QList<qint64>>("escolhidas"); // the codes picked
    QTest::addColumn<QList<qint64>>("depois"); // the rows shown after
    QTest::addColumn<QString>("enviado"); // the delta: each row's change and code
    QTest::addColumn<QList<qint64>>("desfeito"); // the rows shown after cancelUpdates
    // Before: Cimento (3) and Água (2) changed, Areia (1) deleted, Cal (7) inserted, brita (4)
    // as read.
    QTest::newRow("revertidas") << false << QList<qint64> {3, 1, 7, 4} << QList<qint64> {3, 1, 2, 4}
                                << "M2" << QList<qint64> {3, 1, 2, 4};
    // Dropping takes the picked rows out as if the server had removed them, with nothing sent for
    // them. Even the unchanged 4 goes, and the undo cannot bring them back: only 2 remains.
    QTest::newRow("descartadas") << true << QList<qint64> {3, 1, 7, 4} << QList<qint64> {2} << "M2"
                                 << QList<qint64> {2};
    // With nothing picked, the delta lists every pending row. Deletes are named by their original
    // code.
    QTest::newRow("nenhuma descartada") << true << QList<qint64> {} << QList<qint64> {3, 2, 4, 7}
                                        << "M3 D1 M2 I7" << QList<qint64> {3, 1, 2, 4};
}

// Rows picked by their values and status, deleted ones included: reverted, their pending
// changes undone (a deleted row back, an inserted one gone); or dropped, taken out as rows the
// server removed, with nothing sent for them and nothing an undo brings back. The rows not
// picked keep their changes, and the cursor its row.
void TstDataset::reverterEDescartarEscolhidas()
{
    QFETCH(bool, descartar);
    QFETCH(QList<qint64>, escolhidas);
    QFETCH(QList<qint64>, depois);
    QFETCH(QString, enviado);
    QFETCH(QList<qint64>, desfeito);
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    Field *codigo = ds.fieldByName(QStringLiteral("insu_nr_codigo"));
    Field *descricao = ds.fieldByName(QStringLiteral("insu_tx_descricao"));
    const auto mudar = [&](qint64 c, const char *texto) {
        QVERIFY(ds.locate(QStringLiteral("insu_nr_codigo"), {Value(c)}));
        ds.edit();
        descricao->setAsString(QString::fromUtf8(texto));
        ds.post();
    };
    mudar(3, "Cimento CP-II");
    mudar(2, "Água potável");
    QVERIFY(ds.locate(QStringLiteral("insu_nr_codigo"), {Value(qint64(1))}));
    ds.deleteRecord();
    ds.append();
    codigo->setAsInteger(7);
    descricao->setAsString(QStringLiteral("Cal"));
    ds.post();
    QVERIFY(ds.locate(QStringLiteral("insu_nr_codigo"), {Value(qint64(2))}));

    QStringList vistas; // each row as the choice saw it: code and status
    // The picker reads the visited row through the fields and gets its status. The letters follow
    // the enum's order as the test uses it.
    const auto escolhe = [&](UpdateStatus estado) {
        const char *letras = "UMID"; // Unmodified, Modified, Inserted, Deleted
        vistas << QString::number(codigo->asInteger()) + QLatin1Char(letras[int(estado)]);
        return escolhidas.contains(codigo->asInteger());
    };
    const int n = descartar ? ds.dropRecords(escolhe) : ds.revertRecords(escolhe);
    QCOMPARE(n, int(escolhidas.size()));
    // Rows are offered in stored order: the deleted 1 in its place, the inserted 7 at the end.
    QCOMPARE(vistas.join(u' '), QStringLiteral("3M 1D 2M 4U 7I"));
    // After choosing, the cursor is back on code 2 with its edited description.
    QCOMPARE(codigo->asInteger(), qint64(2));
    QCOMPARE(descricao->asString(), QStringLiteral("Água potável"));
    QCOMPARE(codigos(ds), depois);
    QStringList delta;
    for (const packet::DeltaRow &r : ds.delta().rows) {
        const bool exclusao = r.change == packet::Change::Delete;
        delta << (r.change == packet::Change::Insert ? QStringLiteral("I")
                         : exclusao                  ? QStringLiteral("D")
                                                     : QStringLiteral("M"))
                + packet::toText((exclusao ? r.original : r.current).at(0));
    }
    QCOMPARE(delta.join(u' '), enviado);
    if (!descartar) {
        // A reverted modified row reads its original text again.
        QVERIFY(ds.locate(QStringLiteral("insu_nr_codigo"), {Value(qint64(3))}));
        QCOMPARE(descricao->asString(), QStringLiteral("Cimento"));
    }
    ds.cancelUpdates();
    QCOMPARE(ds.changeCount(), 0);
    QCOMPARE(codigos(ds), desfeito);
}

void TstDataset::camposCalculadosACadaLeitura()
{
    ClientDataSet ds;
    Field *dobro = ds.addField(QStringLiteral("Dobro"), FieldType::Float, 0, FieldKind::Calculated);
    int calculos = 0;
    // OnCalcFields runs on each row read, filling the calculated field. Prices 32,50 and 80 give
    // 65 and 160.
    ds.OnCalcFields = [&](ClientDataSet &d) {
        ++calculos;
        d.fieldByName(QStringLiteral("dobro"))
            ->setAsFloat(d.fieldByName(QStringLiteral("insu_vl_preco"))->asFloat() * 2);
    };
    ds.setData(amostras::insumos());
    QCOMPARE(dobro->asFloat(), 65.0);
    ds.next();
    QCOMPARE(dobro->asFloat(), 160.0);
    const int antes = calculos;
    ds.first();
    QCOMPARE(dobro->asFloat(), 65.0);
    QVERIFY(calculos > antes);
    ds.edit();
    ds.fieldByName(QStringLiteral("insu_vl_preco"))->setAsFloat(10);
    // Setting the price while editing recalculates at once; cancel goes back to 65.
    QCOMPARE(dobro->asFloat(), 20.0);
    ds.cancel();
    QCOMPARE(dobro->asFloat(), 65.0);
    // Writing the calculated field outside OnCalcFields is refused.
    QVERIFY_THROWS_EXCEPTION(Erro, dobro->setAsFloat(1));

    ds.setFilter(QStringLiteral("Dobro > 100"));
    ds.setFiltered(true);
    // The filter reads calculated values: codes 1 and 4 double past 100.
    QCOMPARE(codigos(ds), (QList<qint64> {1, 4}));
    ds.setFiltered(false);
    ds.addIndex(QStringLiteral("DES_DOBRO"), QStringLiteral("Dobro"), true);
    ds.setIndexName(QStringLiteral("DES_DOBRO"));
    // The order 4, 1, 3, 2 puts 160 (code 1) before 65 (code 3), so the true flag sorts this index
    // descending.
    QCOMPARE(codigos(ds), (QList<qint64> {4, 1, 3, 2}));
}

void TstDataset::campoDeLookup()
{
    ClientDataSet fontes;
    fontes.addField(QStringLiteral("font_sg_fonte"), FieldType::String, 10);
    fontes.addField(QStringLiteral("font_tx_descricao"), FieldType::String, 40);
    fontes.createDataSet();
    for (const auto &[sg, tx] :
        {std::pair("VOSK", "Base própria"), std::pair("SINAPI", "Federal")}) {
        fontes.append();
        fontes.fieldByName(QStringLiteral("font_sg_fonte"))->setAsString(QString::fromUtf8(sg));
        fontes.fieldByName(QStringLiteral("font_tx_descricao"))->setAsString(QString::fromUtf8(tx));
        fontes.post();
    }
    ClientDataSet ds;
    ds.addField(QStringLiteral("font_sg_fonte"), FieldType::String, 10);
    Field *nome
        = ds.addField(QStringLiteral("NomeFonte"), FieldType::String, 40, FieldKind::Lookup);
    nome->lookupDataSet = &fontes;
    nome->keyFields = QStringLiteral("font_sg_fonte");
    // The lookup key names match regardless of case.
    nome->lookupKeyFields = QStringLiteral("FONT_SG_FONTE");
    nome->lookupResultField = QStringLiteral("font_tx_descricao");
    ds.createDataSet();
    ds.append();
    ds.fieldByName(QStringLiteral("font_sg_fonte"))->setAsString(QStringLiteral("SINAPI"));
    QCOMPARE(nome->asString(), QStringLiteral("Federal"));
    // A key with no match in fontes leaves the lookup field null.
    ds.fieldByName(QStringLiteral("font_sg_fonte"))->setAsString(QStringLiteral("NADA"));
    QVERIFY(nome->isNull());
    QCOMPARE(fontes.recNo(), 2); // looking up does not move the other dataset
}

void TstDataset::aninhadosTresNiveis()
{
    ClientDataSet empr, obra, orca;
    // The nested column name matches regardless of case, and opening the master opens both
    // details.
    obra.setDataSetField(&empr, QStringLiteral("TB_OBRA"));
    orca.setDataSetField(&obra, QStringLiteral("tb_orcamento"));
    empr.setData(amostras::empreendimentos());
    QVERIFY(obra.active() && orca.active());
    QCOMPARE(obra.recordCount(), 2);
    QCOMPARE(orca.fieldByName(QStringLiteral("orca_tx_descricao"))->asString(),
        QStringLiteral("Item 1.1.1"));

    // Details follow their master's cursor.
    obra.next();
    QCOMPARE(orca.fieldByName(QStringLiteral("orca_tx_descricao"))->asString(),
        QStringLiteral("Item 1.2.1"));
    empr.next();
    QCOMPARE(obra.fieldByName(QStringLiteral("obra_tx_descricao"))->asString(),
        QStringLiteral("Obra 2.1"));
    QCOMPARE(orca.fieldByName(QStringLiteral("orca_tx_descricao"))->asString(),
        QStringLiteral("Item 2.1.1"));

    // Editing a row two levels down edits its masters; the change counts at the top.
    orca.edit();
    // Editing a detail two levels down puts every master in Edit, and posting the top one posts
    // all.
    QCOMPARE(obra.state(), DataSetState::Edit);
    QCOMPARE(empr.state(), DataSetState::Edit);
    orca.fieldByName(QStringLiteral("orca_vl_total"))->setAsFloat(9.99);
    empr.post();
    QCOMPARE(orca.state(), DataSetState::Browse);
    QCOMPARE(empr.changeCount(), 1);
    // One change is logged, at the top, yet the master row is Unmodified: only its nested data
    // changed.
    QCOMPARE(empr.updateStatus(), UpdateStatus::Unmodified);

    // Moving away and back finds the change in place.
    empr.first();
    QCOMPARE(orca.fieldByName(QStringLiteral("orca_tx_descricao"))->asString(),
        QStringLiteral("Item 1.1.1"));
    empr.next();
    QCOMPARE(orca.fieldByName(QStringLiteral("orca_vl_total"))->asDecimal(), (Decimal {999, 2}));

    // Undo everything from the top.
    empr.cancelUpdates();
    QCOMPARE(empr.changeCount(), 0);
    empr.last();
    // Undoing from the top restores the nested total, 1,01.
    QCOMPARE(orca.fieldByName(QStringLiteral("orca_vl_total"))->asDecimal(), (Decimal {101, 2}));
}

void TstDataset::deltaAninhado()
{
    ClientDataSet empr, obra, orca;
    obra.setDataSetField(&empr, QStringLiteral("tb_obra"));
    orca.setDataSetField(&obra, QStringLiteral("tb_orcamento"));
    empr.setData(amostras::empreendimentos());
    obra.last();
    orca.deleteRecord();
    orca.append();
    orca.fieldByName(QStringLiteral("orca_nr_codigo"))->setAsInteger(3);
    orca.post();
    empr.post();
    const packet::Delta d = empr.delta();
    QCOMPARE(int(d.rows.size()), 1);
    QCOMPARE(d.rows[0].change, packet::Change::Modify);
    // The master is a Modify with none of its own columns changed. details pairs the nested column
    // index (2) with that column's delta.
    QCOMPARE(d.rows[0].changed, (std::vector<bool> {false, false, false}));
    QCOMPARE(int(d.rows[0].details.size()), 1);
    QCOMPARE(d.rows[0].details[0].first, 2);
    const packet::Delta &obras = *d.rows[0].details[0].second;
    QCOMPARE(int(obras.rows.size()), 1);
    QCOMPARE(obras.rows[0].original[1], Value(qint64(2)));
    const packet::Delta &itens = *obras.rows[0].details[0].second;
    QCOMPARE(int(itens.rows.size()), 2);
    QCOMPARE(itens.rows[0].change, packet::Change::Delete);
    // Item 1 is deleted and item 3 inserted, in that order.
    QCOMPARE(itens.rows[0].original[2], Value(qint64(1)));
    QCOMPARE(itens.rows[1].change, packet::Change::Insert);
    QCOMPARE(itens.rows[1].current[2], Value(qint64(3)));
}

void TstDataset::exclusaoDoMestreLevaOsDetalhes()
{
    ClientDataSet empr, obra;
    obra.setDataSetField(&empr, QStringLiteral("tb_obra"));
    empr.setData(amostras::empreendimentos());
    empr.deleteRecord();
    // After the delete the cursor is on the second undertaking, whose first work shows.
    QCOMPARE(obra.fieldByName(QStringLiteral("obra_tx_descricao"))->asString(),
        QStringLiteral("Obra 2.1"));
    const packet::Delta d = empr.delta();
    QCOMPARE(int(d.rows.size()), 1);
    QCOMPARE(d.rows[0].change, packet::Change::Delete);
    // The works and their rows go first, so the database's keys never block the delete.
    const packet::Delta &obras = *d.rows[0].details.at(0).second;
    QCOMPARE(int(obras.rows.size()), 2);
    QCOMPARE(obras.rows[0].change, packet::Change::Delete);
    // The first work's delete carries its own two budget rows.
    QCOMPARE(int(obras.rows[0].details.at(0).second->rows.size()), 2);
}

void TstDataset::detalhesProntosQuandoOMestreAvisa_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::newRow("desfazer tudo") << "cancelUpdates";
    QTest::newRow("reverter a obra nova") << "revertRecord";
    QTest::newRow("cancelar a obra sendo inserida") << "cancel";
    QTest::newRow("excluir a obra nova") << "deleteRecord";
}

// A new work holding items of its own goes (undone, reverted, cancelled, deleted): its items go
// with it. A view told that the works' current row moved reads the items of the row it moved
// to, never those that went.
void TstDataset::detalhesProntosQuandoOMestreAvisa()
{
    QFETCH(QString, operacao);
    ClientDataSet empr, obra, orca;
    obra.setDataSetField(&empr, QStringLiteral("tb_obra"));
    orca.setDataSetField(&obra, QStringLiteral("tb_orcamento"));
    empr.setData(amostras::empreendimentos());
    const auto definir = [](ClientDataSet &ds, const char *campo, const Value &v) {
        ds.fieldByName(QLatin1String(campo))->setValue(v);
    };
    obra.append();
    definir(obra, "empr_nr_codigo", qint64(1));
    definir(obra, "obra_nr_codigo", qint64(3));
    definir(obra, "obra_tx_descricao", QStringLiteral("Obra nova"));
    for (qint64 i = 1; i <= 3; ++i) {
        orca.append();
        definir(orca, "obra_nr_codigo", qint64(3));
        definir(orca, "orca_nr_codigo", i);
        definir(orca, "orca_tx_descricao", QStringLiteral("Novo %1").arg(i));
        orca.post();
    }
    // In the "cancel" case the new work is left unposted, still being inserted when it is
    // cancelled.
    if (operacao != QLatin1String("cancel"))
        obra.post();
    const auto itens = [&orca] {
        QStringList t;
        for (int r = 0; r < orca.recordCount(); ++r) {
            // Reads every budget row of the current work through withRecord, so the list comes
            // from the detail as it stands when the signal fires.
            orca.withRecord(
                r, [&] { t << orca.fieldByName(QStringLiteral("orca_tx_descricao"))->asString(); });
        }
        return t.join(u',');
    };
    QStringList vistos;
    connect(&obra, &ClientDataSet::currentChanged, &obra, [&] { vistos << itens(); });
    if (operacao == QLatin1String("cancelUpdates"))
        empr.cancelUpdates();
    else if (operacao == QLatin1String("revertRecord"))
        obra.revertRecord();
    else if (operacao == QLatin1String("cancel"))
        obra.cancel();
    else
        obra.deleteRecord();
    QCOMPARE(obra.recordCount(), 2);
    QVERIFY(!vistos.isEmpty());
    QCOMPARE(vistos.constLast(), itens());
    // No notice may have read any of the new items, and the work shown after is one of the first
    // undertaking's.
    QVERIFY2(!vistos.join(u'|').contains(QStringLiteral("Novo")), qPrintable(vistos.join(u'|')));
    QVERIFY(itens().startsWith(QStringLiteral("Item 1.")));
}

void TstDataset::emMemoriaComCamposEmExecucao()
{
    ClientDataSet ds;
    ds.addField(QStringLiteral("cron_nr_item"), FieldType::String, 13);
    // Names are padded to two digits (_01 to _03); the last argument gives the Numeric two
    // decimals.
    for (int p = 1; p <= 3; ++p)
        ds.addField(QStringLiteral("cron_pr_execucao_%1").arg(p, 2, 10, QLatin1Char('0')),
              FieldType::Numeric, 0, FieldKind::Data, 2)
            ->displayFormat
            = QStringLiteral("##,##0.##");
    ds.createDataSet();
    QCOMPARE(ds.fieldCount(), 4);
    ds.append();
    ds.fieldByName(QStringLiteral("cron_nr_item"))->setAsString(QStringLiteral("0101000000000"));
    ds.fieldByName(QStringLiteral("CRON_PR_EXECUCAO_02"))->setAsFloat(12345.5);
    ds.post();
    // The pattern groups thousands with a dot and drops an unused optional decimal: 12345,5 shows
    // as 12.345,5.
    QCOMPARE(ds.fieldByName(QStringLiteral("cron_pr_execucao_02"))->displayText(),
        QStringLiteral("12.345,5"));
    QCOMPARE(ds.changeCount(), 1);
    // Emptying clears the rows and their logged insert.
    ds.emptyDataSet();
    QVERIFY(ds.isEmpty());
    QCOMPARE(ds.changeCount(), 0);
    // A declared data field must exist in what is opened later.
    QVERIFY_THROWS_EXCEPTION(Erro, ds.setData(amostras::insumos()));
}

void TstDataset::arquivos_data()
{
    QTest::addColumn<FileFormat>("formato");
    QTest::newRow("packet file") << FileFormat::Packet;
    QTest::newRow("XML data packet") << FileFormat::Xml;
}

void TstDataset::arquivos()
{
    QFETCH(FileFormat, formato);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("insumos.dat"));
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    ds.edit();
    ds.fieldByName(QStringLiteral("insu_tx_descricao"))->setAsString(QStringLiteral("Ção€"));
    ds.post();
    // The saved file holds the edited row as data, not as a pending change: the loaded dataset
    // logs nothing.
    ds.saveToFile(caminho, formato);
    ClientDataSet lido;
    lido.loadFromFile(caminho);
    QCOMPARE(lido.recordCount(), 4);
    QCOMPARE(
        lido.fieldByName(QStringLiteral("insu_tx_descricao"))->asString(), QStringLiteral("Ção€"));
    QCOMPARE(lido.fieldByName(QStringLiteral("insu_vl_preco"))->asDecimal(), (Decimal {3250, 2}));
    lido.setRecNo(3);
    QVERIFY(lido.fieldByName(QStringLiteral("insu_vl_preco"))->isNull());
    QCOMPARE(lido.changeCount(), 0);
    // The key flag and every row, including the null price on row 3, come back.
    QCOMPARE(lido.data(), ds.data()); // field definitions (the key flag) and rows, exactly
    QVERIFY_THROWS_EXCEPTION(Erro, lido.loadFromFile(dir.filePath(QStringLiteral("nada"))));

    // A damaged file (a byte of the packet altered; the XML cut short) is refused and the
    // dataset keeps what it held.
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::ReadWrite));
    QByteArray bytes = arquivo.readAll();
    if (formato == FileFormat::Packet)
        bytes[bytes.size() - 30] = char(bytes[bytes.size() - 30] ^ 0x02);
    else
        bytes.chop(bytes.size() / 2);
    arquivo.resize(0);
    arquivo.write(bytes);
    arquivo.close();
    lido.setRecNo(2);
    try {
        lido.loadFromFile(caminho);
        QFAIL("a damaged file was read");
    } catch (const Erro &e) {
        QVERIFY2(e.mensagem().contains(formato == FileFormat::Packet
                         ? QStringLiteral("corrompido")
                         : QStringLiteral("Pacote de dados XML inválido")),
            qPrintable(e.mensagem()));
    }
    // The refused load leaves the previous rows and the cursor on row 2.
    QCOMPARE(lido.data(), ds.data());
    QCOMPARE(lido.recNo(), 2);
}

void TstDataset::copiaPorNome()
{
    ClientDataSet origem;
    origem.setData(amostras::insumos());
    origem.setRecNo(2);
    ClientDataSet destino;
    destino.addField(QStringLiteral("INSU_TX_DESCRICAO"), FieldType::String, 40);
    destino.addField(QStringLiteral("insu_nr_codigo"), FieldType::Integer);
    destino.addField(QStringLiteral("outro"), FieldType::Integer);
    destino.createDataSet();
    // Fields are matched by name regardless of case, and all four rows are copied. The source's
    // cursor goes back to row 2.
    QCOMPARE(copiarRegistros(origem, destino), 4);
    QCOMPARE(origem.recNo(), 2);
    QCOMPARE(codigos(destino), (QList<qint64> {3, 1, 2, 4}));
    destino.setRecNo(3);
    QCOMPARE(destino.fieldByName(QStringLiteral("insu_tx_descricao"))->asString(),
        QStringLiteral("Água"));
    // A destination field with no counterpart in the source stays null.
    QVERIFY(destino.fieldByName(QStringLiteral("outro"))->isNull());
}

QTEST_GUILESS_MAIN(TstDataset)
#include "tst_dataset.moc"
