/*
 * Tests vosk::IniFile by writing INI text into a fresh QTemporaryDir (or naming a file that is
 * absent), building an IniFile over that path and checking what its readers return. Each test
 * keeps to one order: the gravar* and apagar* calls change only the object in memory, salvar puts
 * them on disk, and a second IniFile built on the same path checks what was written. The shared
 * sample exemplo and the data-driven rows set the expected rules. These cover how keys are looked
 * up, how values are typed and what salvar keeps byte for byte in an existing file.
 */
#include "core/EncryptIt.h"
#include "core/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Always writes to the same name, vosk_clt.ini, so a second call in one directory overwrites the
// first file. The path is returned even when open fails, so the failure shows up later as an
// absent file.
QString gravarArquivo(const QTemporaryDir &dir, const QByteArray &conteudo)
{
    const QString caminho = dir.filePath(QStringLiteral("vosk_clt.ini"));
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(conteudo);
    return caminho;
}

// An unreadable file gives an empty array, so the comparison with the expected bytes fails instead
// of the test stopping.
QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Mixes both comment marks, blanks around '=', comma and point decimals, CRLF endings in the last
// section only, and a quoted value holding ';', so each reading row below covers one of these
// cases.
const QByteArray exemplo = "; configuração do cliente\n"
                           "[VOSK]\n"
                           "Servidor = maquina01\n"
                           "Porta=2110\n"
                           "\n"
                           "[MARGEM]\n"
                           "# milímetros\n"
                           "Retrato_Topo=6,35\n"
                           "Retrato_Base=10.5\n"
                           "\n"
                           "[UPDATE]\r\n"
                           "Url=http://exemplo/lista\r\n"
                           "AutoUpdate=1\r\n"
                           "Fontes=\"SINAPI;VOSK\"\r\n";

} // namespace

class TstIniFile : public QObject
{
    Q_OBJECT

private slots:
    void leitura_data();
    void leitura();
    void tipos_data();
    void tipos();
    void arquivoInexistente();
    void gravacaoPreserva();
    void novaChaveENovaSecao();
    void apagar();
    void cifrado();
    void valorDeUmaLinha();
    void valorVoltaIgual_data();
    void valorVoltaIgual();
    void salvarFalha();
};

// Every row passes the default "padrão", so a row that expects it shows the key was not found; the
// rows also show that section and key names match without regard to case.
void TstIniFile::leitura_data()
{
    QTest::addColumn<QString>("secao");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("exact case") << "VOSK"
                                << "Servidor"
                                << "maquina01";
    QTest::newRow("section in lower case") << "vosk"
                                           << "Servidor"
                                           << "maquina01";
    QTest::newRow("key in upper case") << "VOSK"
                                       << "SERVIDOR"
                                       << "maquina01";
    QTest::newRow("CRLF lines") << "update"
                                << "url"
                                << "http://exemplo/lista";
    QTest::newRow("quotes removed, semicolon kept") << "UPDATE"
                                                    << "Fontes"
                                                    << "SINAPI;VOSK";
    // A '#' line inside a section is not read as a key, even when its whole text is asked for.
    QTest::newRow("comment is no key") << "MARGEM"
                                       << "# milímetros"
                                       << "padrão";
    // Porta exists only under VOSK, so a lookup stays inside the section it names.
    QTest::newRow("key of another section") << "MARGEM"
                                            << "Porta"
                                            << "padrão";
    QTest::newRow("missing section") << "NADA"
                                     << "Porta"
                                     << "padrão";
}

void TstIniFile::leitura()
{
    QFETCH(QString, secao);
    QFETCH(QString, chave);
    QFETCH(QString, esperado);
    QTemporaryDir dir;
    // Each row gets its own directory, and the file is written before the IniFile reads it.
    const vosk::IniFile ini(gravarArquivo(dir, exemplo));
    QCOMPARE(ini.lerTexto(secao, chave, QStringLiteral("padrão")), esperado);
}

void TstIniFile::tipos_data()
{
    QTest::addColumn<QByteArray>("valor");
    QTest::addColumn<int>("inteiro");
    QTest::addColumn<double>("real");
    QTest::addColumn<bool>("logico");

    // Defaults: -1, 6.35, true
    QTest::newRow("decimal comma") << QByteArray("6,35") << -1 << 6.35 << true;
    QTest::newRow("decimal point") << QByteArray("6.35") << -1 << 6.35 << true;
    // "1.234,5" is read as a point for thousands and a comma for decimals (1234.5), while
    // lerInteiro rejects it and returns the default -1.
    QTest::newRow("grouped Brazilian") << QByteArray("1.234,5") << -1 << 1234.5 << true;
    // Blanks around the value are trimmed before conversion.
    QTest::newRow("whole number") << QByteArray(" 12 ") << 12 << 12.0 << true;
    QTest::newRow("zero") << QByteArray("0") << 0 << 0.0 << false;
    QTest::newRow("one") << QByteArray("1") << 1 << 1.0 << true;
    QTest::newRow("negative") << QByteArray("-3") << -3 << -3.0 << true;
    // "False" and "não" read as false, while empty or other text falls back to the default true.
    QTest::newRow("false word") << QByteArray("False") << -1 << 6.35 << false;
    QTest::newRow("não") << QByteArray("não") << -1 << 6.35 << false;
    QTest::newRow("empty") << QByteArray("") << -1 << 6.35 << true;
    QTest::newRow("text") << QByteArray("abc") << -1 << 6.35 << true;
    // "inf" is not taken as a real number, so the default 6.35 comes back.
    QTest::newRow("infinity") << QByteArray("inf") << -1 << 6.35 << true;
}

void TstIniFile::tipos()
{
    QFETCH(QByteArray, valor);
    QFETCH(int, inteiro);
    QFETCH(double, real);
    QFETCH(bool, logico);
    QTemporaryDir dir;
    // The file spells the names "S" and "Valor", while the lookups use "s" and "valor".
    const vosk::IniFile ini(gravarArquivo(dir, "[S]\nValor=" + valor + "\n"));
    QCOMPARE(ini.lerInteiro("s", "valor", -1), inteiro);
    QCOMPARE(ini.lerReal("s", "valor", 6.35), real);
    QCOMPARE(ini.lerLogico("s", "valor", true), logico);
}

// An absent file reads as an empty one: defaults come back, lerTexto without a default gives a
// null QString, and there are no sections.
void TstIniFile::arquivoInexistente()
{
    QTemporaryDir dir;
    const vosk::IniFile ini(dir.filePath("nao-existe.ini"));
    QCOMPARE(ini.lerReal("MARGEM", "Paisagem_Topo", 6.35), 6.35);
    QCOMPARE(ini.lerTexto("VOSK", "Servidor"), QString());
    QCOMPARE(ini.lerLogico("UPDATE", "AutoUpdate", false), false);
    QCOMPARE(ini.secoes(), QStringList());
    QVERIFY(!ini.existeSecao("MARGEM"));

    // Written for the first time, the file is readable by its owner only.
    vosk::IniFile novo(dir.filePath("novo.ini"));
    novo.gravarTexto("VOSK", "Serial", "x");
    QVERIFY(novo.salvar());
    // Masks the group and other read and write bits and expects none of them set.
    QCOMPARE(QFile::permissions(dir.filePath("novo.ini"))
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                | QFileDevice::WriteOther),
        QFileDevice::Permissions());
    QVERIFY(QFile::permissions(dir.filePath("novo.ini")) & QFileDevice::ReadOwner);
}

// The expected bytes show which lines salvar rewrites and how it normalises the rest of the file.
void TstIniFile::gravacaoPreserva()
{
    QTemporaryDir dir;
    const QString caminho = gravarArquivo(dir, exemplo);
    vosk::IniFile ini(caminho);
    ini.gravarTexto("vosk", "servidor", "maquina02");
    ini.gravarReal("margem", "RETRATO_TOPO", 7.5);
    QVERIFY(ini.salvar());
    // Only the rewritten line loses its blanks around '=', and it keeps the key's stored case
    // although it was written as "servidor". Comments, blank lines, order and the quotes on Fontes
    // stay, and every CRLF becomes LF. The real 7.5 is written with a point.
    const QByteArray esperado = "; configuração do cliente\n"
                                "[VOSK]\n"
                                "Servidor=maquina02\n"
                                "Porta=2110\n"
                                "\n"
                                "[MARGEM]\n"
                                "# milímetros\n"
                                "Retrato_Topo=7.5\n"
                                "Retrato_Base=10.5\n"
                                "\n"
                                "[UPDATE]\n"
                                "Url=http://exemplo/lista\n"
                                "AutoUpdate=1\n"
                                "Fontes=\"SINAPI;VOSK\"\n";
    QCOMPARE(lerArquivo(caminho), esperado);
    const vosk::IniFile relido(caminho);
    QCOMPARE(relido.lerTexto("VOSK", "Servidor"), QStringLiteral("maquina02"));
    // chaves lists keys in file order with their stored case.
    QCOMPARE(relido.chaves("margem"), (QStringList {"Retrato_Topo", "Retrato_Base"}));
}

void TstIniFile::novaChaveENovaSecao()
{
    QTemporaryDir dir;
    // A blank line and a comment follow A's last key, so the expected output shows y placed right
    // after x=1, z after B's trailing comment, and the new section C after one blank line. The
    // true value is written as 1.
    const QString caminho = gravarArquivo(dir, "[A]\nx=1\n\n; fim de A\n[B]\n; vazia\n");
    vosk::IniFile ini(caminho);
    ini.gravarInteiro("a", "y", 2); // after A's last key
    ini.gravarLogico("B", "z", true); // after B's comment
    ini.gravarTexto("C", "Nome", "João");
    QVERIFY(ini.salvar());
    QCOMPARE(lerArquivo(caminho),
        QStringLiteral("[A]\nx=1\ny=2\n\n; fim de A\n[B]\n; vazia\nz=1\n"
                       "\n[C]\nNome=João\n")
            .toUtf8());
    QCOMPARE(vosk::IniFile(caminho).secoes(), (QStringList {"A", "B", "C"}));

    // A file made from nothing starts directly with its first section, with no blank line in front
    // of it.
    vosk::IniFile novo(dir.filePath("novo.ini"));
    novo.gravarReal("MARGEM", "Paisagem_Topo", 6.35);
    QVERIFY(novo.salvar());
    QCOMPARE(lerArquivo(dir.filePath("novo.ini")), QByteArray("[MARGEM]\nPaisagem_Topo=6.35\n"));
}

void TstIniFile::apagar()
{
    QTemporaryDir dir;
    vosk::IniFile ini(gravarArquivo(dir, exemplo));
    // Both deletions match names without regard to case, and the checks read the object in memory
    // without calling salvar.
    ini.apagarChave("VOSK", "PORTA");
    ini.apagarSecao("margem");
    QVERIFY(!ini.existeChave("VOSK", "Porta"));
    QVERIFY(ini.existeChave("VOSK", "Servidor"));
    QCOMPARE(ini.secoes(), (QStringList {"VOSK", "UPDATE"}));
}

void TstIniFile::cifrado()
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("c.ini");
    // The password holds ';', '=', '#' and a newline, which would break a plain key line, so the
    // bytes are stored as hex.
    const QByteArray senha = vosk::CifrarSenhaProxy(QStringLiteral("prøxy;=#\n"));
    {
        vosk::IniFile ini(caminho);
        ini.gravarCifrado("UPDATE", "ProxyPassword", senha);
        QVERIFY(ini.salvar());
    }
    const QByteArray texto = lerArquivo(caminho);
    QVERIFY2(texto.startsWith("[UPDATE]\nProxyPassword=" + senha.toHex() + "\n"), texto);
    const vosk::IniFile relido(caminho);
    QCOMPARE(relido.lerCifrado("update", "proxypassword"), senha);
    QCOMPARE(vosk::DecifrarSenhaProxy(relido.lerCifrado("UPDATE", "ProxyPassword")),
        QStringLiteral("prøxy;=#\n"));
    // A missing key, hex of odd length and digits that are not hex all give an empty array.
    QCOMPARE(relido.lerCifrado("UPDATE", "Ausente"), QByteArray());
    const vosk::IniFile ruim(gravarArquivo(dir, "[S]\nodd=abc\nnothex=zz\n"));
    QCOMPARE(ruim.lerCifrado("S", "odd"), QByteArray());
    QCOMPARE(ruim.lerCifrado("S", "nothex"), QByteArray());
}

// Newlines in a value become spaces, so the value cannot open a section of its own when the file
// is read back.
void TstIniFile::valorDeUmaLinha()
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("v.ini");
    vosk::IniFile ini(caminho);
    ini.gravarTexto("S", "a", "linha1\n[Injetada]\nb=2");
    QVERIFY(ini.salvar());
    const vosk::IniFile relido(caminho);
    QCOMPARE(relido.secoes(), QStringList {"S"});
    QCOMPARE(relido.lerTexto("S", "a"), QStringLiteral("linha1 [Injetada] b=2"));
}

// Each value must come back exactly, even though reading trims blanks and strips enclosing quotes
// (see the Fontes row).
void TstIniFile::valorVoltaIgual_data()
{
    QTest::addColumn<QString>("valor");
    QTest::newRow("plain") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks at the ends") << "  a b  ";
    QTest::newRow("enclosed in quotes") << "\"citado\"";
    QTest::newRow("one quote") << "\"";
    QTest::newRow("semicolons and equals") << "a=b;c#d";
}

void TstIniFile::valorVoltaIgual()
{
    QFETCH(QString, valor);
    QTemporaryDir dir;
    const QString caminho = dir.filePath("v.ini");
    vosk::IniFile ini(caminho);
    ini.gravarTexto("S", "k", valor);
    QVERIFY(ini.salvar());
    QCOMPARE(vosk::IniFile(caminho).lerTexto("S", "k"), valor);
}

// The parent folders do not exist, so salvar returns false and fills in the error text.
void TstIniFile::salvarFalha()
{
    QTemporaryDir dir;
    vosk::IniFile ini(dir.filePath("pasta/inexistente/x.ini"));
    ini.gravarTexto("S", "a", "1");
    QString erro;
    QVERIFY(!ini.salvar(&erro));
    QVERIFY2(
        erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo")), qPrintable(erro));
}

// Runs the tests without a GUI application; the .moc include is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
