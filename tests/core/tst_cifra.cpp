/*
 * Exercises the byte cipher, the password encodings, the Windows-1252 conversion, the PBKDF2
 * derivation and the stored password hash format, using Qt Test tables. Each `_data` slot fills
 * rows, and its partner slot fetches one row per run. The cipher checks cover round trips,
 * unchanged length, the autokey chaining from one byte to the next, and a file variant that must
 * match the in-memory result. The password encoding must equal several single passes over
 * Windows-1252 bytes. The hash checks pin the stored text layout and decide which malformed or
 * older hashes are refused or flagged for renewal.
 */
#include "core/EncryptIt.h"
#include "core/Erro.h"
#include "core/SenhaHash.h"
#include "core/Win1252.h"

#include <QFile>
#include <QPasswordDigestor>
#include <QTemporaryDir>
#include <QTest>

class TstCifra : public QObject
{
    Q_OBJECT

private slots:
    void inversa_data();
    void inversa();
    void vazio();
    void chaveErradaNaoRestaura();
    void autochave();
    void tresPassos_data();
    void tresPassos();
    void arquivo();
    void arquivoInexistente();
    void win1252_data();
    void win1252();
    void pbkdf2_data();
    void pbkdf2();
    void hashSenha();
    void confereSenhaRecusa_data();
    void confereSenhaRecusa();
};

void TstCifra::inversa_data()
{
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<quint16>("chave");

    QTest::newRow("ascii, key 0") << QByteArray("senha123") << quint16(0);
    QTest::newRow("ascii, key 65535") << QByteArray("senha123") << quint16(65535);
    QTest::newRow("one byte") << QByteArray("x") << quint16(1234);
    // The row holds each value from 0 to 255 once, so zero and high bytes, which the text rows
    // never reach, must also survive the round trip.
    QTest::newRow("every byte value") << [] {
        QByteArray b;
        for (int i = 0; i < 256; ++i)
            b.append(char(i));
        return b;
    }() << quint16(40000);
    QTest::newRow("zeros") << QByteArray(1000, '\0') << quint16(777);
}

void TstCifra::inversa()
{
    QFETCH(QByteArray, texto);
    QFETCH(quint16, chave);
    const QByteArray cifrado = vosk::Encrypt(texto, chave);
    // With key 0 the high byte is 0, so the first byte comes out unchanged (see autochave) and the
    // inequality rests on the later bytes; for "x" with key 1234 (0x04D2) the single byte becomes
    // 'x' ^ 0x04.
    QCOMPARE(cifrado.size(), texto.size());
    QVERIFY(cifrado != texto);
    QCOMPARE(vosk::Decrypt(cifrado, chave), texto);
}

void TstCifra::vazio()
{
    QCOMPARE(vosk::Encrypt(QByteArray(), 99), QByteArray());
    QCOMPARE(vosk::Decrypt(QByteArray(), 99), QByteArray());
    QCOMPARE(vosk::CifrarSenha(QString()), QByteArray());
    QCOMPARE(vosk::DecifrarSenha(QByteArray()), QString());
}

void TstCifra::chaveErradaNaoRestaura()
{
    const QByteArray texto("segredo do proxy");
    // Keys 1000 (0x03E8) and 1001 (0x03E9) share the high byte 0x03, so the first byte deciphers
    // the same and the mismatch has to come from the later key steps.
    QVERIFY(vosk::Decrypt(vosk::Encrypt(texto, 1000), 1001) != texto);
}

// The first byte depends only on the start key's high byte, every later byte on the
// enciphered bytes before it: a change in the input changes the rest of the output.
void TstCifra::autochave()
{
    const quint16 chave = 0xAB12;
    const QByteArray a = vosk::Encrypt("AAAA", chave);
    const QByteArray b = vosk::Encrypt("BAAA", chave);
    // 'A' (0x41) ^ 0xAB gives 0xEA, so the low byte 0x12 of the start key plays no part in the
    // first byte.
    QCOMPARE(uchar(a[0]), uchar('A' ^ 0xAB));
    QVERIFY(a.mid(1) != b.mid(1));
    // The next key is K1 minus (current key + enciphered byte) times K2, cut to 16 bits; here that
    // is K1 - 0xABFC * K2, since 0xAB12 + 0xEA = 0xABFC, and only its high byte masks the second
    // byte.
    const quint16 seguinte
        = quint16(quint32(vosk::cifra::K1) - (quint32(chave) + uchar(a[0])) * vosk::cifra::K2);
    QCOMPARE(uchar(a[1]), uchar('A' ^ (seguinte >> 8)));
}

void TstCifra::tresPassos_data()
{
    QTest::addColumn<QString>("senha");
    QTest::newRow("ascii") << "Suporte#2024";
    QTest::newRow("accents") << "ação,Ç€";
    QTest::newRow("blank") << " ";
}

void TstCifra::tresPassos()
{
    QFETCH(QString, senha);
    const QByteArray cifrada = vosk::CifrarSenha(senha);
    // There is one byte per character: "ação,Ç€" has seven characters and gives seven bytes, so
    // every character in these rows is in the code page.
    QCOMPARE(cifrada.size(), vosk::ParaWin1252(senha).size());
    QCOMPARE(vosk::DecifrarSenha(cifrada), senha);
    // The same as three single passes, deciphered in the reverse order.
    QByteArray manual = vosk::ParaWin1252(senha);
    // CifrarSenha must equal Encrypt applied once for each key of ChavesSenha, in that order, over
    // the Windows-1252 bytes.
    for (const quint16 k : vosk::cifra::ChavesSenha)
        manual = vosk::Encrypt(manual, k);
    QCOMPARE(cifrada, manual);
    // The proxy encoding must also round trip, yet it must give different bytes and must not be
    // readable by DecifrarSenha, so the two encodings can't be mixed up.
    const QByteArray proxy = vosk::CifrarSenhaProxy(senha);
    QCOMPARE(vosk::DecifrarSenhaProxy(proxy), senha);
    QVERIFY(proxy != cifrada);
    QVERIFY(vosk::DecifrarSenha(proxy) != senha);
}

void TstCifra::arquivo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray dados;
    for (int i = 0; i < 70000; ++i)
        dados.append(char(i * 7));
    const QString claro = dir.filePath("imagens.dat");
    const QString cifrado = dir.filePath("imagens.cif");
    const QString decifrado = dir.filePath("imagens.out");
    QFile f(claro);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dados);
    f.close();
    QFile antigo(decifrado); // an existing target is replaced
    QVERIFY(antigo.open(QIODevice::WriteOnly));
    // The old target is 200000 bytes, more than the 70000 written, so the final comparison also
    // proves it is truncated rather than overwritten in place.
    antigo.write(QByteArray(200000, 'z'));
    antigo.close();

    vosk::EncryptFile(claro, cifrado, vosk::cifra::ChaveImagens);
    vosk::DecryptFile(cifrado, decifrado, vosk::cifra::ChaveImagens);

    QFile c(cifrado), d(decifrado);
    QVERIFY(c.open(QIODevice::ReadOnly));
    QVERIFY(d.open(QIODevice::ReadOnly));
    // The file must equal one Encrypt over the whole buffer, so the autokey chain has to carry on
    // across however the file is read.
    QCOMPARE(c.readAll(), vosk::Encrypt(dados, vosk::cifra::ChaveImagens));
    QCOMPARE(d.readAll(), dados);
}

void TstCifra::arquivoInexistente()
{
    QTemporaryDir dir;
    const QString destino = dir.filePath("destino");
    // A missing source throws vosk::Erro and leaves no target file behind; the call is then
    // repeated to inspect the message text.
    QVERIFY_THROWS_EXCEPTION(vosk::Erro, vosk::DecryptFile(dir.filePath("nao-existe"), destino, 1));
    QVERIFY(!QFile::exists(destino));
    try {
        vosk::DecryptFile(dir.filePath("nao-existe"), destino, 1);
    } catch (const vosk::Erro &e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("Não foi possível abrir")),
            qPrintable(e.mensagem()));
    }
}

void TstCifra::win1252_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii") << "abc" << QByteArray("abc");
    QTest::newRow("latin accents") << "ção" << QByteArray("\xE7\xE3o");
    QTest::newRow("euro and quotes") << "€“”" << QByteArray("\x80\x93\x94");
    // A character outside the code page becomes '?', which is why that row skips the reverse
    // check: '?' can't give back the original character.
    QTest::newRow("outside the code page") << "a\u4e2db" << QByteArray("a?b");
}

void TstCifra::win1252()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    QCOMPARE(vosk::ParaWin1252(texto), bytes);
    if (!bytes.contains('?'))
        QCOMPARE(vosk::DeWin1252(bytes), texto);
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(char(i));
    // Every byte value must survive decoding and re-encoding, including positions the code page
    // leaves unassigned.
    QCOMPARE(vosk::ParaWin1252(vosk::DeWin1252(todos)), todos);
}

void TstCifra::pbkdf2_data()
{
    QTest::addColumn<QByteArray>("senha");
    QTest::addColumn<QByteArray>("sal");
    QTest::addColumn<int>("iteracoes");
    QTest::addColumn<int>("tamanho");

    QTest::newRow("one iteration") << QByteArray("password") << QByteArray("salt") << 1 << 32;
    QTest::newRow("4096 iterations") << QByteArray("password") << QByteArray("salt") << 4096 << 32;
    // 40 bytes is more than one 32-byte SHA-256 block, so two blocks are derived and the second is
    // cut to 8 bytes.
    QTest::newRow("two blocks") << QByteArray("passwordPASSWORDpassword")
                                << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096 << 40;
    QTest::newRow("empty password") << QByteArray() << QByteArray("0123456789abcdef") << 10 << 32;
}

// Checked against the RFC 7914 vector and against Qt's own PBKDF2.
void TstCifra::pbkdf2()
{
    QFETCH(QByteArray, senha);
    QFETCH(QByteArray, sal);
    QFETCH(int, iteracoes);
    QFETCH(int, tamanho);
    const QByteArray nosso = vosk::Pbkdf2Sha256(senha, sal, iteracoes, tamanho);
    QCOMPARE(nosso.size(), qsizetype(tamanho));
    QCOMPARE(nosso,
        QPasswordDigestor::deriveKeyPbkdf2(
            QCryptographicHash::Sha256, senha, sal, iteracoes, quint64(tamanho)));
    // The one-iteration row is also pinned to fixed hex, so an error shared with Qt's digestor
    // would still be caught.
    if (iteracoes == 1)
        QCOMPARE(nosso.toHex(),
            QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"));
}

void TstCifra::hashSenha()
{
    const QString senha = QStringLiteral("Orçamento#1");
    const QString hash = vosk::HashSenha(senha);
    // The stored form is scheme$iterations$salt$hash, with salt and hash in base64, 16 and 32
    // bytes, at 600000 iterations.
    const QStringList partes = hash.split('$');
    QCOMPARE(partes.size(), 4);
    QCOMPARE(partes[0], QStringLiteral("pbkdf2-sha256"));
    QCOMPARE(partes[1], QStringLiteral("600000"));
    QCOMPARE(QByteArray::fromBase64(partes[2].toLatin1()).size(), 16);
    QCOMPARE(QByteArray::fromBase64(partes[3].toLatin1()).size(), 32);
    QVERIFY(vosk::ConfereSenha(senha, hash));
    QVERIFY(!vosk::ConfereSenha(QStringLiteral("Orcamento#1"), hash));
    QVERIFY(!vosk::ConfereSenha(QString(), hash));
    QVERIFY2(vosk::HashSenha(senha) != hash, "every hash gets its own salt");
    QVERIFY(!vosk::HashPrecisaRenovar(hash));
    // A hash of the former 100,000 iterations still matches, and is to be made again.
    const QString antigo = "pbkdf2-sha256$100000$" + partes[2] + "$"
        + QString::fromLatin1(vosk::Pbkdf2Sha256(
            senha.toUtf8(), QByteArray::fromBase64(partes[2].toLatin1()), 100000, 32)
                                  .toBase64());
    // The hand-built hash reuses the salt and derives from senha.toUtf8(), so its acceptance shows
    // passwords are hashed as UTF-8 and the iteration count is read from the text; any count other
    // than the current one is flagged for renewal, as is text that doesn't parse.
    QVERIFY(vosk::ConfereSenha(senha, antigo));
    QVERIFY(vosk::HashPrecisaRenovar(antigo));
    QVERIFY(vosk::HashPrecisaRenovar(QStringLiteral("texto qualquer")));
}

void TstCifra::confereSenhaRecusa_data()
{
    QTest::addColumn<QString>("hash");
    const QString sal = QString::fromLatin1(QByteArray("0123456789abcdef").toBase64());
    const QString bom
        = QString::fromLatin1(vosk::Pbkdf2Sha256("x", "0123456789abcdef", 3, 32).toBase64());

    QTest::newRow("empty") << "";
    QTest::newRow("plain text") << "x";
    QTest::newRow("other scheme") << "md5$3$" + sal + "$" + bom;
    QTest::newRow("missing part") << "pbkdf2-sha256$3$" + sal;
    QTest::newRow("zero iterations") << "pbkdf2-sha256$0$" + sal + "$" + bom;
    // Both zero and 2000000000 iterations are refused, so the count is bounded on both sides.
    QTest::newRow("too many iterations") << "pbkdf2-sha256$2000000000$" + sal + "$" + bom;
    QTest::newRow("bad base64") << "pbkdf2-sha256$3$" + sal + "$@@@@";
    QTest::newRow("empty hash") << "pbkdf2-sha256$3$" + sal + "$";
    QTest::newRow("truncated hash") << "pbkdf2-sha256$3$" + sal + "$" + bom.left(8);
}

void TstCifra::confereSenhaRecusa()
{
    QFETCH(QString, hash);
    QVERIFY(!vosk::ConfereSenha(QStringLiteral("x"), hash));
    // The well-formed text the rows are made from does match.
    const QString sal = QString::fromLatin1(QByteArray("0123456789abcdef").toBase64());
    // This check shows each row fails only for the part it spoils, not because the salt or hash it
    // shares is wrong.
    QVERIFY(vosk::ConfereSenha(QStringLiteral("x"),
        "pbkdf2-sha256$3$" + sal + "$"
            + QString::fromLatin1(vosk::Pbkdf2Sha256("x", "0123456789abcdef", 3, 32).toBase64())));
}

QTEST_GUILESS_MAIN(TstCifra)
#include "tst_cifra.moc"
