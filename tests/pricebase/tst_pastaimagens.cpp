// The catalogue pictures' names, numbers, folder and thumbnail places, and the resampling of
// the composition grids' thumbnails.

#include "client/pricebase/ImagensCatalogo.h"
#include "client/pricebase/PastaImagens.h"
#include "core/Erro.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace vosk;
using namespace vosk::pricebase;

// Tests the catalogue picture routines: file names and their numbers, acronym checks, the next
// free number, thumbnail grid positions, the pictures folder setting, adding files and resampling
// thumbnails.
class TstPastaImagens : public QObject
{
    Q_OBJECT
private slots:
    void nome_data();
    void nome();
    void siglaInsegura_data();
    void siglaInsegura();
    void proximoNumero_data();
    void proximoNumero();
    void posicao_data();
    void posicao();
    void pasta();
    void adicionarNaoSubstitui();
    void redimensionar_data();
    void redimensionar();
};

void TstPastaImagens::nome_data()
{
    QTest::addColumn<bool>("servico");
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("esperado");
    // Input pictures start with IN and service pictures with SV. The code is padded to six digits
    // and the picture number to two, so code 6 and picture 1 give 000006 and 01.
    QTest::newRow("input, first picture") << false << "VOSK" << 6 << 1 << "IN-VOSK-000006-01.jpg";
    QTest::newRow("service, twelfth picture")
        << true << "SINAPI" << 123456 << 12 << "SV-SINAPI-123456-12.jpg";
    QTest::newRow("source kept as stored") << false << "Pref" << 7 << 99 << "IN-Pref-000007-99.jpg";
    // The %1 reaches the name unchanged, so the acronym is never treated as a format argument.
    QTest::newRow("a placeholder in the acronym stays text")
        << true << "X%1" << 7 << 2 << "SV-X%1-000007-02.jpg";
}

void TstPastaImagens::nome()
{
    QFETCH(bool, servico);
    QFETCH(QString, fonte);
    QFETCH(int, codigo);
    QFETCH(int, numero);
    QFETCH(QString, esperado);
    const TipoImagem tipo = servico ? TipoImagem::Servico : TipoImagem::Insumo;
    QCOMPARE(NomeImagem(tipo, fonte, codigo, numero), esperado);
    // Round trip: reading the number back from the expected name, with the same type, acronym and
    // code as the prefix, gives the number that built it.
    QCOMPARE(NumeroDaImagem(esperado, PrefixoImagem(tipo, fonte, codigo)), numero);
}

// An acronym that would put the file elsewhere, or that no file name can hold, is refused by
// every picture routine.
void TstPastaImagens::siglaInsegura_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::newRow("empty") << "";
    QTest::newRow("parent folder") << "..";
    QTest::newRow("climbs with a slash") << "../x";
    QTest::newRow("slash") << "A/B";
    QTest::newRow("backslash") << "A\\B";
    QTest::newRow("two dots inside") << "A..B";
    QTest::newRow("colon") << "C:";
    QTest::newRow("star") << "A*";
    QTest::newRow("question mark") << "A?";
    QTest::newRow("quote") << "A\"";
    QTest::newRow("less than") << "A<";
    QTest::newRow("pipe") << "A|B";
    QTest::newRow("control character") << QStringLiteral("A\tB");
    QTest::newRow("leading blank") << " A";
    QTest::newRow("trailing dot") << "A.";
}

void TstPastaImagens::siglaInsegura()
{
    QFETCH(QString, fonte);
    // The name-building routines throw Erro for such an acronym, while listing and first-picture
    // lookup just return an empty result.
    QVERIFY(!SiglaSeguraParaArquivo(fonte));
    QVERIFY_THROWS_EXCEPTION(Erro, NomeImagem(TipoImagem::Insumo, fonte, 1, 1));
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(Erro, CaminhoImagem(dir.path(), TipoImagem::Servico, fonte, 1, 1));
    QVERIFY(ListarImagens(dir.path(), TipoImagem::Insumo, fonte, 1).isEmpty());
    QVERIFY(PrimeiraImagem(dir.path(), TipoImagem::Insumo, fonte, 1).isEmpty());
    QVERIFY(SiglaSeguraParaArquivo(QStringLiteral("VOSK")));
    // A hyphen inside the acronym is allowed.
    QVERIFY(SiglaSeguraParaArquivo(QStringLiteral("SINAPI-BA")));
}

void TstPastaImagens::proximoNumero_data()
{
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<int>("esperado");
    const QString p = QStringLiteral("IN-VOSK-000001-");
    QTest::newRow("none") << QStringList() << 1;
    QTest::newRow("the second after the first") << QStringList {p + "01.jpg"} << 2;
    QTest::newRow("two shown: 03") << QStringList {p + "01.jpg", p + "02.jpg"} << 3;
    // The next number goes above the highest one present, not into the gap, so a deleted picture's
    // number is never reused while a higher one exists.
    QTest::newRow("01 deleted, 02 left: 03, not 02") << QStringList {p + "02.jpg"} << 3;
    QTest::newRow("a gap below the count: the next above")
        << QStringList {p + "01.jpg", p + "03.jpg"} << 4;
    QStringList cheios;
    // Fills numbers 02 to 99, leaving only 01 free.
    for (int n = 2; n <= 99; ++n)
        cheios << p + QStringLiteral("%1.jpg").arg(n, 2, 10, QLatin1Char('0'));
    // Every row here fits one rule: one more than the larger of the list's length and its highest
    // number. Past 99 it falls back to the lowest free number, which here is 01.
    QTest::newRow("only 01 free") << cheios << 1;
    // With all 99 numbers taken the result is 0.
    QTest::newRow("every number taken") << (cheios << p + "01.jpg") << 0;
    // The ignored names still count towards the list's length: two entries with no usable number
    // give 3.
    QTest::newRow("other names ignored") << QStringList {p + "x.jpg", "IN-VOSK-000011-02.jpg"} << 3;
}

void TstPastaImagens::proximoNumero()
{
    QFETCH(QStringList, existentes);
    QFETCH(int, esperado);
    QCOMPARE(ProximoNumeroImagem(existentes, QStringLiteral("IN-VOSK-000001-")), esperado);
}

void TstPastaImagens::posicao_data()
{
    QTest::addColumn<bool>("servico");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QPoint>("esperado");
    // Services are three per row. x is 5 + 235 × column and y is 5 + 205 × row, so index 3 (row 1,
    // column 0) lands at (5, 210).
    QTest::newRow("services, first") << true << 0 << QPoint(5, 5);
    QTest::newRow("services, second") << true << 1 << QPoint(240, 5);
    QTest::newRow("services, third") << true << 2 << QPoint(475, 5);
    QTest::newRow("services, fourth starts a row") << true << 3 << QPoint(5, 210);
    // Inputs are also three per row. x is 10 + 170 × column and y is 5 + 145 × row, so index 6
    // (row 2) lands at (10, 295).
    QTest::newRow("inputs, first") << false << 0 << QPoint(10, 5);
    QTest::newRow("inputs, third") << false << 2 << QPoint(350, 5);
    QTest::newRow("inputs, fourth starts a row") << false << 3 << QPoint(10, 150);
    QTest::newRow("inputs, seventh") << false << 6 << QPoint(10, 295);
}

void TstPastaImagens::posicao()
{
    QFETCH(bool, servico);
    QFETCH(int, indice);
    QFETCH(QPoint, esperado);
    QCOMPARE(PosicaoMiniatura(servico ? GradeServicos() : GradeInsumos(), indice), esperado);
}

// The setting when its folder exists, else img/ beside the programs; written back once.
void TstPastaImagens::pasta()
{
    QTemporaryDir dir;
    const QString programa = dir.filePath(QStringLiteral("bin"));
    const QString imagens = dir.filePath(QStringLiteral("fotos"));
    QDir().mkpath(programa);
    QDir().mkpath(imagens);
    const QString ini = programa + QStringLiteral("/vosk_clt.ini");
    // The ini file does not exist yet, so the fallback is img in the parent of the program folder:
    // dir/img for dir/bin.
    QCOMPARE(PastaImagens(ini, programa), dir.filePath(QStringLiteral("img")));
    // An existing folder is used, and the trailing slash is dropped from the result.
    QCOMPARE(ResolverPastaImagens(imagens + QStringLiteral("/"), programa), imagens);
    // A folder that does not exist falls back to img, just as a missing setting does.
    QCOMPARE(ResolverPastaImagens(dir.filePath(QStringLiteral("nao-existe")), programa),
        dir.filePath(QStringLiteral("img")));
    // The folder is written under section VOSK, key IMAGENS. Reading it back then returns that
    // folder instead of the fallback.
    GravarPastaImagens(ini, imagens);
    QCOMPARE(IniFile(ini).lerTexto(QStringLiteral("VOSK"), QStringLiteral("IMAGENS")), imagens);
    QCOMPARE(PastaImagens(ini, programa), imagens);
}

// A new picture never replaces one that exists, even after a deletion left a gap.
void TstPastaImagens::adicionarNaoSubstitui()
{
    QTemporaryDir dir;
    const QString origem = dir.filePath(QStringLiteral("foto.jpg"));
    // A 4 × 4 JPEG serves as the picture being added.
    QImage(4, 4, QImage::Format_RGB888).save(origem, "JPG");
    const QString pasta = dir.filePath(QStringLiteral("img"));
    const auto adicionar = [&] {
        return QFileInfo(AdicionarImagem(pasta, TipoImagem::Insumo, "VOSK", 1, origem)).fileName();
    };
    QCOMPARE(adicionar(), QStringLiteral("IN-VOSK-000001-01.jpg"));
    QCOMPARE(adicionar(), QStringLiteral("IN-VOSK-000001-02.jpg"));
    // Removing 01 leaves 02, so the next number must be 03 and not 01.
    QVERIFY(QFile::remove(pasta + QStringLiteral("/IN-VOSK-000001-01.jpg")));
    QCOMPARE(adicionar(), QStringLiteral("IN-VOSK-000001-03.jpg"));
    // Only the files still on disk are listed, in name order.
    QCOMPARE(ListarImagens(pasta, TipoImagem::Insumo, "VOSK", 1),
        (QStringList {"IN-VOSK-000001-02.jpg", "IN-VOSK-000001-03.jpg"}));
    QVERIFY_THROWS_EXCEPTION(
        Erro, AdicionarImagem(pasta, TipoImagem::Insumo, "../VOSK", 1, origem));
    // The refused ../ acronym wrote nothing beside img. QDir::Files leaves out the img folder
    // itself.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"foto.jpg"});
}

void TstPastaImagens::redimensionar_data()
{
    QTest::addColumn<QSize>("origem");
    QTest::newRow("100 x 80 resampled") << QSize(100, 80);
    // The source already has the 29 × 25 target size.
    QTest::newRow("29 x 25 copied") << QSize(29, 25);
    // One-pixel sides test the edges of the sampling in each direction.
    QTest::newRow("one pixel wide") << QSize(1, 40);
    QTest::newRow("one pixel high") << QSize(40, 1);
}

// A plain colour stays that colour whatever the sizes; the same size is copied as it is.
void TstPastaImagens::redimensionar()
{
    QFETCH(QSize, origem);
    QImage imagem(origem, QImage::Format_RGB888);
    imagem.fill(QColor(200, 100, 50));
    const QImage r = RedimensionarBitmap(imagem, QSize(29, 25));
    QCOMPARE(r.size(), QSize(29, 25));
    QCOMPARE(r.format(), QImage::Format_RGB888);
    // Both corners and the centre are checked. A uniform fill shows whether edge or centre samples
    // pick up any other colour.
    for (const QPoint p : {QPoint(0, 0), QPoint(28, 24), QPoint(14, 12)})
        QCOMPARE(r.pixelColor(p), QColor(200, 100, 50));
    // At equal sizes the whole image must come back pixel for pixel.
    if (origem == QSize(29, 25))
        QCOMPARE(r, imagem);
}

QTEST_MAIN(TstPastaImagens)
#include "tst_pastaimagens.moc"
