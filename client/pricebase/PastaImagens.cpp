/*
 * Builds and checks the file names of pictures attached to supplies and services, for example
 * "SV-VOSK-000123-05.jpg", and numbers each item's pictures from 1 to 99. The names are built from
 * a source abbreviation that must be fit for a file name. It also resolves the pictures folder
 * from an ini setting, with a fallback under the program folder. It lists and copies pictures so
 * that only regular files count. Last, it places thumbnails on a grid.
 */
#include "client/pricebase/PastaImagens.h"

#include "core/ArquivoComum.h"
#include "core/Erro.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace vosk::pricebase {

namespace {

const QString Secao = QStringLiteral("VOSK");
const QString Chave = QStringLiteral("IMAGENS");
constexpr int MaiorNumero = 99;

void ExigirSiglaSegura(const QString &fonte)
{
    if (!SiglaSeguraParaArquivo(fonte))
        throw Erro(MensagemSiglaInsegura(fonte));
}

QString SemSeparadorFinal(QString pasta)
{
    // Keeps at least one character, so a root such as "/" survives.
    while (pasta.size() > 1 && (pasta.endsWith(u'/') || pasta.endsWith(u'\\')))
        pasta.chop(1);
    return pasta;
}

} // namespace

QString PrefixoTipo(TipoImagem tipo)
{
    return tipo == TipoImagem::Servico ? QStringLiteral("SV") : QStringLiteral("IN");
}

bool SiglaSeguraParaArquivo(const QString &fonte)
{
    if (fonte.isEmpty() || fonte.contains(QLatin1String("..")))
        return false;
    if (fonte.front().isSpace() || fonte.back().isSpace() || fonte.front() == u'.'
        || fonte.back() == u'.')
        return false;
    for (const QChar c : fonte) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

QString MensagemSiglaInsegura(const QString &fonte)
{
    return QStringLiteral("A sigla da fonte \"%1\" não pode fazer parte do nome de um arquivo "
                          "de imagem: ela não pode ser vazia nem conter \"..\", barras ou os "
                          "caracteres : * ? \" < > |.")
        .arg(fonte);
}

QString PrefixoImagem(TipoImagem tipo, const QString &fonte, int codigo)
{
    ExigirSiglaSegura(fonte);
    // Example: service, "VOSK", code 123 gives "SV-VOSK-000123-".
    return QStringLiteral("%1-%2-%3-")
        .arg(PrefixoTipo(tipo), fonte, QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')));
}

QString NomeImagem(TipoImagem tipo, const QString &fonte, int codigo, int numero)
{
    // Numbers outside 1..99 throw. Number 5 appends "05.jpg".
    if (numero < 1 || numero > MaiorNumero)
        throw Erro(QStringLiteral("O número da imagem deve estar entre 1 e %1.").arg(MaiorNumero));
    return PrefixoImagem(tipo, fonte, codigo)
        + QStringLiteral("%1.jpg").arg(numero, 2, 10, QLatin1Char('0'));
}

int NumeroDaImagem(const QString &nome, const QString &prefixo)
{
    // Prefix and extension are compared ignoring case.
    if (!nome.startsWith(prefixo, Qt::CaseInsensitive)
        || !nome.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        return 0;
    const QStringView meio
        = QStringView(nome).mid(prefixo.size(), nome.size() - prefixo.size() - 4);
    bool ok = false;
    const int n = meio.toInt(&ok);
    // The middle must be an integer above 0 written with at least two characters. "-07.jpg" gives
    // 7; "-7.jpg" and "-00.jpg" give 0.
    return ok && n > 0 && meio.size() >= 2 ? n : 0;
}

int ProximoNumeroImagem(const QStringList &existentes, const QString &prefixo)
{
    QSet<int> usados;
    for (const QString &nome : existentes) {
        if (const int n = NumeroDaImagem(nome, prefixo))
            usados.insert(n);
    }
    // Starts after the count of existing pictures. With three names using 1, 2 and 5, it tries 4
    // first and takes it.
    for (int n = int(existentes.size()) + 1; n <= MaiorNumero; ++n) {
        if (!usados.contains(n))
            return n;
    }
    // When every number from the count up to 99 is taken, it falls back to the lowest free number;
    // 0 means all 99 are used.
    for (int n = 1; n <= MaiorNumero; ++n) {
        if (!usados.contains(n))
            return n;
    }
    return 0;
}

QString ResolverPastaImagens(const QString &configurada, const QString &pastaPrograma)
{
    const QString pasta = SemSeparadorFinal(configurada.trimmed());
    // The configured folder is used only when it exists as a directory; otherwise the fallback is
    // `img` next to the program folder.
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
        return pasta;
    return SemSeparadorFinal(QDir::cleanPath(pastaPrograma + QStringLiteral("/../img")));
}

QString PastaImagens(const QString &arquivoIni, const QString &pastaPrograma)
{
    return ResolverPastaImagens(IniFile(arquivoIni).lerTexto(Secao, Chave), pastaPrograma);
}

void GravarPastaImagens(const QString &arquivoIni, const QString &resolvida)
{
    IniFile ini(arquivoIni);
    // Writes only when the value changed, so an unchanged setting leaves the ini file untouched.
    if (ini.lerTexto(Secao, Chave) == resolvida)
        return;
    ini.gravarTexto(Secao, Chave, resolvida);
    ini.salvar();
}

QStringList ListarImagens(const QString &pasta, TipoImagem tipo, const QString &fonte, int codigo)
{
    if (!SiglaSeguraParaArquivo(fonte))
        return {};
    const QString prefixo = PrefixoImagem(tipo, fonte, codigo);
    QStringList nomes;
    const QStringList todos
        = QDir(pasta).entryList({prefixo + QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const QString &nome : todos) {
        // A link in the folder may point to a FIFO or a device: only regular files are pictures.
        if (nome.startsWith(prefixo) && EhArquivoComum(QDir(pasta).filePath(nome)))
            nomes << nome;
    }
    return nomes;
}

QString CaminhoImagem(
    const QString &pasta, TipoImagem tipo, const QString &fonte, int codigo, int numero)
{
    // NomeImagem throws for an unfit abbreviation or a number outside 1..99.
    const QString nome = NomeImagem(tipo, fonte, codigo, numero);
    const QString caminho = QDir(pasta).filePath(nome);
    // The name holds no separator, so the file lies directly in the folder; checked again
    // against the cleaned path all the same.
    if (QDir::cleanPath(QFileInfo(caminho).absolutePath())
        != QDir::cleanPath(QFileInfo(pasta).absoluteFilePath()))
        throw Erro(MensagemSiglaInsegura(fonte));
    return caminho;
}

QString PrimeiraImagem(const QString &pasta, TipoImagem tipo, const QString &fonte, int codigo)
{
    // Returns empty, rather than throwing, for an unfit abbreviation or a code of 0 or less. Only
    // picture 01 is looked for.
    if (!SiglaSeguraParaArquivo(fonte) || codigo <= 0)
        return {};
    const QString caminho = CaminhoImagem(pasta, tipo, fonte, codigo, 1);
    return EhArquivoComum(caminho) ? caminho : QString();
}

QString AdicionarImagem(
    const QString &pasta, TipoImagem tipo, const QString &fonte, int codigo, const QString &origem)
{
    ExigirSiglaSegura(fonte);
    // The picture is read from the file judged as it was opened (a FIFO swapped in meanwhile is
    // refused, not waited on).
    const std::unique_ptr<QFile> lido = AbrirArquivoComum(origem);
    const int numero = ProximoNumeroImagem(
        ListarImagens(pasta, tipo, fonte, codigo), PrefixoImagem(tipo, fonte, codigo));
    // Every number from 1 to 99 is taken.
    if (numero == 0)
        throw Erro(QStringLiteral("Este item já tem %1 imagens; exclua uma antes de adicionar "
                                  "outra.")
                       .arg(MaiorNumero));
    const QString destino = CaminhoImagem(pasta, tipo, fonte, codigo, numero);
    // NewOnly: made only where nothing is, a picture or anything else put there meanwhile.
    QFile copia(destino);
    // The folder is created if missing before the new file is opened.
    bool copiada = QDir().mkpath(pasta) && copia.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    if (copiada) {
        // The whole source is read into memory and written in one call. Any read or write error
        // removes the partly written copy.
        const QByteArray bytes = lido->readAll();
        copiada = lido->error() == QFileDevice::NoError && copia.write(bytes) == bytes.size()
            && copia.flush();
        copia.close();
        if (!copiada)
            copia.remove();
    }
    if (!copiada)
        throw Erro(QStringLiteral("Não foi possível copiar a imagem \"%1\" para \"%2\".")
                       .arg(QDir::toNativeSeparators(origem), QDir::toNativeSeparators(destino)));
    return destino;
}

GradeMiniaturas GradeServicos()
{
    // Values in field order: a size, then the start point, horizontal step, vertical step and the
    // right-hand limit used by PosicaoMiniatura.
    return {QSize(230, 200), QPoint(5, 5), 235, 205, 710};
}

GradeMiniaturas GradeInsumos()
{
    return {QSize(160, 140), QPoint(10, 5), 170, 145, 520};
}

QPoint PosicaoMiniatura(const GradeMiniaturas &grade, int indice)
{
    QPoint p = grade.inicio;
    for (int i = 0; i < indice; ++i) {
        // Moves right while the next column starts left of the limit, otherwise wraps to the start
        // column one row down. For services (start 5, step 235, limit 710), indexes 0 to 2 sit at
        // x = 5, 240 and 475. Index 3 would start at 710, so it wraps to (5, 210).
        if (p.x() + grade.passoX < grade.limite) {
            p.rx() += grade.passoX;
        } else {
            p.setX(grade.inicio.x());
            p.ry() += grade.passoY;
        }
    }
    return p;
}

} // namespace vosk::pricebase
