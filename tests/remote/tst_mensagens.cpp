/*
 * Tests the message layer without any socket. The lerRequisicao rows feed raw bodies and check the
 * error prefix, the method and the argument count. lerCbor must decode the same value Qt's own
 * parser does, and lerResposta must accept exactly one well-typed key. The packet helpers, the
 * case-insensitive Despachante and the typed Argumentos accessors are checked along with their
 * error texts. atenderRequisicao runs a SessaoQueFalha to show how each kind of thrown exception
 * becomes an error answer.
 */
#include "remote/Argumentos.h"
#include "remote/Atendimento.h"
#include "remote/Despachante.h"
#include "remote/Erros.h"
#include "remote/LeitorCbor.h"
#include "remote/Mensagens.h"
#include "remote/Sessao.h"

#include <QCborMap>
#include <QTest>

#include <stdexcept>

using namespace vosk::remote;

namespace {

// Encodes a value with Qt's writer, so rows can be built from ordinary QCbor values instead of
// hand-written bytes.
QByteArray cbor(const QCborValue &valor)
{
    return valor.toCbor();
}

// Repeats one byte niveis times and ends with one more byte. The request rows use 31 repetitions
// for the accepted 32-level case and 10000 for the rejected one.
QByteArray aninhado(int niveis)
{
    return QByteArray(niveis, '\x81') + QByteArray(1, '\x01');
}

// Throws what its one method is asked to: the server's answer must carry the right text.
class SessaoQueFalha : public Sessao
{
public:
    // The method name selects what is thrown: ErroChamada, a std::exception with text, one with an
    // empty text, or an int. Any other name returns a normal result.
    QCborArray chamar(const QString &metodo, const QCborArray &) override
    {
        if (metodo == u"chamada")
            throw ErroChamada(QStringLiteral("Registro não encontrado."));
        if (metodo == u"padrao")
            throw std::runtime_error("falha de E/S");
        if (metodo == u"vazia")
            throw std::runtime_error("");
        if (metodo == u"inteiro")
            throw 42;
        return {QStringLiteral("ok")};
    }
};

} // namespace

class TstMensagens : public QObject
{
    Q_OBJECT
private slots:
    void lerRequisicao_data();
    void lerRequisicao();
    void mesmosValoresQueOQt_data();
    void mesmosValoresQueOQt();
    void inteirosForaDe64Bits();
    void lerResposta_data();
    void lerResposta();
    void pacoteComESemMarca();
    void despachanteSemCaixa_data();
    void despachanteSemCaixa();
    void despachanteDesconhecido();
    void argumentos_data();
    void argumentos();
    void excecaoViraErro_data();
    void excecaoViraErro();
};

void TstMensagens::lerRequisicao_data()
{
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<int>("quantidadeArgs");

    // Rows with an empty erro must parse. The others must fail with a message starting with erro,
    // and every failing row expects an empty method and zero arguments.
    const QCborArray dois {1, QStringLiteral("dois")};
    QTest::newRow("request with arguments")
        << cbor(montarRequisicao(QStringLiteral("Select"), dois)) << QString()
        << QStringLiteral("Select") << 2;
    // A map with only call is a valid call with no arguments, not an error.
    QTest::newRow("request without args is a call with none")
        << cbor(QCborMap {{QStringLiteral("call"), QStringLiteral("Commit")}}) << QString()
        << QStringLiteral("Commit") << 0;
    // An empty body gets its own message rather than the malformed-CBOR one.
    QTest::newRow("empty body") << QByteArray()
                                << QStringLiteral("Requisição inválida: mensagem vazia.")
                                << QString() << 0;
    QTest::newRow("not CBOR") << QByteArray("\xff\xfe\xfd", 3)
                              << QStringLiteral("Requisição inválida: conteúdo CBOR malformado")
                              << QString() << 0;
    QTest::newRow("truncated map") << QByteArray("\xa2\x64"
                                                 "call",
        6) << QStringLiteral("Requisição inválida: conteúdo CBOR malformado")
                                   << QString() << 0;
    // The expected messages are prefixes, so each row only fixes which check rejects the body, not
    // the detail that follows.
    QTest::newRow("array claiming 2^63 items")
        << QByteArray("\x9b\x7f\xff\xff\xff\xff\xff\xff\xff\x01", 10)
        << QStringLiteral("Requisição inválida: a mensagem deve ser um mapa") << QString() << 0;
    QTest::newRow("args claiming 2^63 items")
        << QByteArray("\xa2\x64"
                      "call\x63"
                      "Eco\x64"
                      "args\x9b\x7f\xff\xff\xff\xff\xff\xff\xff\x01",
               24)
        << QStringLiteral("Requisição inválida: conteúdo CBOR malformado") << QString() << 0;
    // Invalid UTF-8 in a text is reported as a CBOR content error; only that prefix is fixed.
    QTest::newRow("text that is not UTF-8") << QByteArray("\xa1\x64"
                                                          "call\x62\xc3\x28",
        9) << QStringLiteral("Requisição inválida: conteúdo CBOR")
                                            << QString() << 0;
    // A complete valid request followed by one extra byte is rejected whole.
    QTest::newRow("trailing bytes")
        << cbor(montarRequisicao(QStringLiteral("Commit"), {})) + "\x01"
        << QStringLiteral("Requisição inválida: bytes a mais") << QString() << 0;
    QTest::newRow("array instead of map")
        << cbor(QCborArray {QStringLiteral("call"), QStringLiteral("Commit")})
        << QStringLiteral("Requisição inválida: a mensagem deve ser um mapa.") << QString() << 0;
    // A missing call and a call that is not text share the same message.
    QTest::newRow("map without call")
        << cbor(QCborMap {{QStringLiteral("args"), QCborArray {}}})
        << QStringLiteral("Requisição inválida: falta o nome do método (\"call\").") << QString()
        << 0;
    QTest::newRow("call is a number")
        << cbor(QCborMap {{QStringLiteral("call"), 7}})
        << QStringLiteral("Requisição inválida: falta o nome do método (\"call\").") << QString()
        << 0;
    // A name made of only a space counts as empty.
    QTest::newRow("call is blank")
        << cbor(QCborMap {{QStringLiteral("call"), QStringLiteral(" ")}})
        << QStringLiteral("Requisição inválida: o nome do método está vazio.") << QString() << 0;
    QTest::newRow("args is a text")
        << cbor(QCborMap {{QStringLiteral("call"), QStringLiteral("Select")},
               {QStringLiteral("args"), QStringLiteral("x")}})
        << QStringLiteral("Requisição inválida: \"args\" deve ser uma lista.") << QString() << 0;
    // The accepted deep row still yields one argument, the nested value.
    QTest::newRow("nesting of 32 levels is accepted") << QByteArray("\xa2\x64"
                                                                    "call\x63"
                                                                    "Eco\x64"
                                                                    "args",
                                                             15)
            + aninhado(31) << QString() << QStringLiteral("Eco")
                                                      << 1;
    // Deep nesting must fail with the 32-level limit, the same limit the previous row stays
    // inside.
    QTest::newRow("nesting of 10000 levels")
        << QByteArray("\xa2\x64"
                      "call\x63"
                      "Eco\x64"
                      "args",
               15)
            + aninhado(10000)
        << QStringLiteral("Requisição inválida: aninhamento acima de 32 níveis.") << QString() << 0;
    // Keys other than call and args are rejected; the next row repeats call in raw bytes to check
    // repeated keys.
    QTest::newRow("a third key") << cbor(
        QCborMap {{QStringLiteral("call"), QStringLiteral("Commit")}, {QStringLiteral("x"), 1}})
                                 << QStringLiteral(
                                        "Requisição inválida: a mensagem só pode ter as chaves")
                                 << QString() << 0;
    QTest::newRow("call twice") << QByteArray("\xa2\x64"
                                              "call\x61"
                                              "A\x64"
                                              "call\x61"
                                              "B",
        15) << QStringLiteral("Requisição inválida: chave repetida")
                                << QString() << 0;
    // A map as an argument is refused, even though the outer message itself is a map.
    QTest::newRow("a map inside args")
        << cbor(QCborMap {{QStringLiteral("call"), QStringLiteral("Eco")},
               {QStringLiteral("args"), QCborArray {QCborMap {{1, 2}}}}})
        << QStringLiteral("Requisição inválida: os argumentos não podem conter mapas") << QString()
        << 0;
    // The 200000 nulls exceed the 100000-element limit named in the message.
    QTest::newRow("200000 nulls") << QByteArray("\xa2\x64"
                                                "call\x63"
                                                "Eco\x64"
                                                "args\x9f",
                                         16)
            + QByteArray(200000, '\xf6')
            + "\xff" << QStringLiteral("Requisição inválida: mais de 100000 elementos.")
                                  << QString() << 0;
}

void TstMensagens::lerRequisicao()
{
    QFETCH(QByteArray, corpo);
    QFETCH(QString, erro);
    QFETCH(QString, metodo);
    QFETCH(int, quantidadeArgs);
    // Requisicao carries the error as text instead of throwing, so one call covers both valid and
    // invalid rows.
    const Requisicao requisicao = vosk::remote::lerRequisicao(corpo);
    if (erro.isEmpty())
        QCOMPARE(requisicao.erro, QString());
    else
        QVERIFY2(requisicao.erro.startsWith(erro), qPrintable(requisicao.erro));
    QCOMPARE(requisicao.metodo, metodo);
    QCOMPARE(requisicao.args.size(), qsizetype(quantidadeArgs));
}

void TstMensagens::mesmosValoresQueOQt_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Every row must decode without error to a value equal to what QCborValue::fromCbor gives for
    // the same bytes. This covers encodings beyond what montarRequisicao produces, such as chunked
    // strings and shorter floats.
    QTest::newRow("request of every small kind") << cbor(montarRequisicao(QStringLiteral("Login"),
        {QStringLiteral("joão"), -7, qint64(1) << 40, 2.5, true, false, QCborValue(nullptr),
            QByteArray("\x00\x01", 2), valorPacote("pacote")}));
    QTest::newRow("half-precision float") << QByteArray("\xf9\x3e\x00", 3);
    QTest::newRow("single-precision float") << QByteArray("\xfa\x3f\xc0\x00\x00", 5);
    QTest::newRow("chunked text") << QByteArray("\x7f\x62"
                                                "ab\x61"
                                                "c\xff",
        7);
    QTest::newRow("chunked bytes") << QByteArray("\x5f\x41"
                                                 "a\x42"
                                                 "bc\xff",
        7);
    QTest::newRow("indefinite map") << QByteArray("\xbf\x61"
                                                  "a\x01\xff",
        5);
    QTest::newRow("undefined") << QByteArray("\xf7", 1);
    QTest::newRow("smallest 64-bit integer")
        << QByteArray("\x3b\x7f\xff\xff\xff\xff\xff\xff\xff", 9);
}

void TstMensagens::mesmosValoresQueOQt()
{
    QFETCH(QByteArray, bytes);
    // The empty braces pass a default-constructed second argument, as in the other lerCbor and
    // lerResposta calls here.
    const CborLido lido = lerCbor(bytes, {});
    QCOMPARE(lido.erro, QString());
    QCOMPARE(lido.valor, QCborValue::fromCbor(bytes));
}

void TstMensagens::inteirosForaDe64Bits()
{
    // 2^64 - 1 and -2^64 have no 64-bit form: they come as doubles, not wrapped integers.
    const CborLido grande = lerCbor(QByteArray("\x1b\xff\xff\xff\xff\xff\xff\xff\xff", 9), {});
    QCOMPARE(grande.valor, QCborValue(18446744073709551615.0));
    const CborLido pequeno = lerCbor(QByteArray("\x3b\xff\xff\xff\xff\xff\xff\xff\xff", 9), {});
    QCOMPARE(pequeno.valor, QCborValue(-18446744073709551616.0));
}

void TstMensagens::lerResposta_data()
{
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<bool>("valida");
    QTest::addColumn<bool>("falhou");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QCborArray>("resultado");

    const QCborArray resultado {QStringLiteral("OK"), 3};
    // Valid answers have exactly one key: result must be a list and error a text. An error sets
    // falhou and leaves resultado empty.
    QTest::newRow("result") << cbor(montarResultado(resultado)) << true << false << QString()
                            << resultado;
    QTest::newRow("error") << cbor(montarErro(QStringLiteral("Falhou."))) << true << true
                           << QStringLiteral("Falhou.") << QCborArray();
    // Every invalid row expects falhou false and an empty erro and resultado, so an invalid answer
    // carries no partial data.
    QTest::newRow("result and error") << cbor(QCborMap {
        {QStringLiteral("result"), QCborArray()}, {QStringLiteral("error"), QStringLiteral("x")}})
                                      << false << false << QString() << QCborArray();
    QTest::newRow("neither") << cbor(QCborMap {}) << false << false << QString() << QCborArray();
    QTest::newRow("result not a list") << cbor(QCborMap {{QStringLiteral("result"), 1}}) << false
                                       << false << QString() << QCborArray();
    QTest::newRow("error not a text") << cbor(QCborMap {{QStringLiteral("error"), 1}}) << false
                                      << false << QString() << QCborArray();
    // A body that is not CBOR is just an invalid answer, not an exception.
    QTest::newRow("not CBOR") << QByteArray("\xff") << false << false << QString() << QCborArray();
}

void TstMensagens::lerResposta()
{
    QFETCH(QByteArray, corpo);
    QFETCH(bool, valida);
    QFETCH(bool, falhou);
    QFETCH(QString, erro);
    QFETCH(QCborArray, resultado);
    const Resposta resposta = vosk::remote::lerResposta(corpo, {});
    QCOMPARE(resposta.valida, valida);
    QCOMPARE(resposta.falhou, falhou);
    QCOMPARE(resposta.erro, erro);
    QCOMPARE(resposta.resultado, resultado);
}

// valorPacote wraps bytes in tag 24. bytesDoPacote accepts that tagged form and also plain bytes,
// and returns nullopt for text or for a tag 24 around a non-byte value.
void TstMensagens::pacoteComESemMarca()
{
    const QByteArray pacote("\xd9\xd9\xf7\xa0", 4);
    const QByteArray viaFio = cbor(valorPacote(pacote));
    QCOMPARE(viaFio.left(2), QByteArray("\xd8\x18", 2)); // tag 24
    // Decoding the wire bytes with lerCbor must keep the tag, so the original packet comes back.
    QCOMPARE(bytesDoPacote(lerCbor(viaFio, {}).valor), std::optional<QByteArray>(pacote));
    QCOMPARE(bytesDoPacote(QCborValue(pacote)), std::optional<QByteArray>(pacote));
    QCOMPARE(bytesDoPacote(QCborValue(QStringLiteral("texto"))), std::nullopt);
    QCOMPARE(bytesDoPacote(QCborValue(QCborTag(24), 5)), std::nullopt);
}

// All four spellings must reach the one Rollback handler, and nomeRegistrado returns the name as
// registered.
void TstMensagens::despachanteSemCaixa_data()
{
    QTest::addColumn<QString>("chamado");
    QTest::newRow("as registered") << QStringLiteral("Rollback");
    QTest::newRow("as the client writes it") << QStringLiteral("RollBack");
    QTest::newRow("lower case") << QStringLiteral("rollback");
    QTest::newRow("upper case") << QStringLiteral("ROLLBACK");
}

void TstMensagens::despachanteSemCaixa()
{
    QFETCH(QString, chamado);
    Despachante despachante;
    despachante.registrar(QStringLiteral("Rollback"),
        [](const QCborArray &) { return QCborArray {QStringLiteral("desfeito")}; });
    // A second registration makes sure lookup picks the right entry rather than the only one.
    despachante.registrar(
        QStringLiteral("Commit"), [](const QCborArray &) { return QCborArray {}; });
    // contem uses the same case-insensitive match as chamar.
    QVERIFY(despachante.contem(chamado));
    QCOMPARE(despachante.nomeRegistrado(chamado), QStringLiteral("Rollback"));
    QCOMPARE(despachante.chamar(chamado, {}), QCborArray {QStringLiteral("desfeito")});
}

void TstMensagens::despachanteDesconhecido()
{
    Despachante despachante;
    despachante.registrar(
        QStringLiteral("Commit"), [](const QCborArray &) { return QCborArray {}; });
    try {
        // A near miss is not matched: an unknown name throws ErroChamada naming the method as
        // called.
        despachante.chamar(QStringLiteral("Comit"), {});
        QFAIL("an unknown method must throw");
    } catch (const ErroChamada &e) {
        QCOMPARE(e.mensagem(), QStringLiteral("Método desconhecido: Comit"));
    }
}

void TstMensagens::argumentos_data()
{
    QTest::addColumn<QCborArray>("args");
    QTest::addColumn<QString>("erro");

    // Each row alters one slot of a valid five-argument list, so at most one check fails. The body
    // reads the arguments in order and stops at the first error.
    const QCborArray certos {QStringLiteral("SINAPI"), 12, 2.5, true, valorPacote("p")};
    QTest::newRow("right count and kinds") << certos << QString();
    QCborArray inteiroNoNumero = certos;
    inteiroNoNumero[2] = 3;
    // numero accepts an integer as well as a float.
    QTest::newRow("an integer where a number goes") << inteiroNoNumero << QString();
    QCborArray pacoteSemMarca = certos;
    pacoteSemMarca[4] = QByteArray("p");
    // pacote accepts bytes without tag 24.
    QTest::newRow("a packet without its tag") << pacoteSemMarca << QString();
    QCborArray curto = certos;
    curto.removeLast();
    // The count check comes first, so a short list reports the count rather than a missing
    // argument.
    QTest::newRow("one argument short") << curto
                                        << QStringLiteral("Argumentos inválidos para Duplicar: "
                                                          "esperados 5, recebidos 4.");
    QTest::newRow("no arguments") << QCborArray()
                                  << QStringLiteral("Argumentos inválidos para Duplicar: "
                                                    "esperados 5, recebidos 0.");
    QCborArray numeroNoTexto = certos;
    numeroNoTexto[0] = 1;
    // Messages number arguments from 1: index 0 is reported as argumento 1.
    QTest::newRow("a number where a text goes")
        << numeroNoTexto
        << QStringLiteral("Argumentos inválidos para Duplicar: o argumento 1 deve ser texto.");
    QCborArray textoNoInteiro = certos;
    textoNoInteiro[1] = QStringLiteral("12");
    QTest::newRow("a text where an integer goes")
        << textoNoInteiro
        << QStringLiteral(
               "Argumentos inválidos para Duplicar: o argumento 2 deve ser um número inteiro.");
    QCborArray grande = certos;
    // 1 << 31 is 2147483648, one past the largest 32-bit int, 2147483647, so inteiro32 rejects it.
    grande[1] = qint64(1) << 31;
    QTest::newRow("an integer past 32 bits")
        << grande
        << QStringLiteral("Argumentos inválidos para Duplicar: o argumento 2 está fora do "
                          "intervalo de um inteiro de 32 bits.");
    QCborArray nuloNoLogico = certos;
    // Null is not accepted as false.
    nuloNoLogico[3] = QCborValue(nullptr);
    QTest::newRow("null where a boolean goes")
        << nuloNoLogico
        << QStringLiteral(
               "Argumentos inválidos para Duplicar: o argumento 4 deve ser verdadeiro ou falso.");
    QCborArray textoNoPacote = certos;
    textoNoPacote[4] = QStringLiteral("p");
    QTest::newRow("a text where a packet goes")
        << textoNoPacote
        << QStringLiteral(
               "Argumentos inválidos para Duplicar: o argumento 5 deve ser um pacote de dados.");
}

void TstMensagens::argumentos()
{
    QFETCH(QCborArray, args);
    QFETCH(QString, erro);
    // Errors surface from the calls below, each throwing ErroChamada whose text starts with the
    // method name given here.
    const Argumentos a(QStringLiteral("Duplicar"), args);
    try {
        a.exigirQuantidade(5);
        QCOMPARE(a.texto(0), QStringLiteral("SINAPI"));
        QCOMPARE(a.inteiro32(1), 12);
        QVERIFY(a.numero(2) > 2);
        QCOMPARE(a.logico(3), true);
        QCOMPARE(a.pacote(4), QByteArray("p"));
        // Reached only when no accessor threw, so the row must expect no error.
        QCOMPARE(erro, QString());
    } catch (const ErroChamada &e) {
        QCOMPARE(e.mensagem(), erro);
    }
}

void TstMensagens::excecaoViraErro_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<QCborValue>("resposta");

    // ErroChamada and a non-empty std::exception keep their text in the error answer. An empty
    // what() or a non-standard throw becomes the generic internal error, and a normal return
    // becomes a result.
    QTest::newRow("ErroChamada keeps its text")
        << QStringLiteral("chamada") << montarErro(QStringLiteral("Registro não encontrado."));
    QTest::newRow("std::exception keeps its text")
        << QStringLiteral("padrao") << montarErro(QStringLiteral("falha de E/S"));
    QTest::newRow("std::exception without text")
        << QStringLiteral("vazia") << montarErro(QStringLiteral("Erro interno do servidor."));
    QTest::newRow("anything else thrown")
        << QStringLiteral("inteiro") << montarErro(QStringLiteral("Erro interno do servidor."));
    QTest::newRow("no exception") << QStringLiteral("nada")
                                  << montarResultado({QStringLiteral("ok")});
}

void TstMensagens::excecaoViraErro()
{
    QFETCH(QString, metodo);
    QFETCH(QCborValue, resposta);
    SessaoQueFalha sessao;
    // The request is encoded and served through atenderRequisicao, and the whole answer value is
    // compared, not just its text.
    QCOMPARE(atenderRequisicao(sessao, cbor(montarRequisicao(metodo, {})), {}), resposta);
}

QTEST_GUILESS_MAIN(TstMensagens)
#include "tst_mensagens.moc"
