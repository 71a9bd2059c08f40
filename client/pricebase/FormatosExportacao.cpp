/*
 * Writes a dataset to a text file in either the fixed-width or the semicolon-separated form, and
 * lists the export formats with their descriptions and file extensions. GravarTabelaTexto drives
 * both forms: for fixed width it computes the column widths once, then it turns each row into a
 * line with LinhaLarguraFixa or LinhaPontoEVirgula, encodes it in Windows-1252 with CR LF and
 * commits the file at the end. TextoDoCampo is the single value-to-text conversion both forms
 * share, and TextoAjudaFormatos explains to the user the rules these functions apply.
 */
#include "client/pricebase/FormatosExportacao.h"

#include "client/data/Formato.h"
#include "core/ArquivoComum.h"
#include "core/Erro.h"
#include "core/GravacaoArquivo.h"
#include "core/Win1252.h"

#include <QDir>
#include <QRegularExpression>

namespace vosk::pricebase {

namespace {

using packet::FieldType;

// Numeric fields are right-justified in the fixed-width form; every other type is left-justified.
bool Numerico(FieldType tipo)
{
    switch (tipo) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Float:
    case FieldType::Numeric:
        return true;
    default:
        return false;
    }
}

// The width a type gives its field; 0 for a text, which takes its declared size.
int LarguraDoTipo(FieldType tipo)
{
    switch (tipo) {
    case FieldType::SmallInt:
    case FieldType::Boolean:
        return 5;
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Date:
        return 10;
    case FieldType::Float:
    case FieldType::Numeric:
        return 18;
    case FieldType::Time:
        return 8;
    case FieldType::DateTime:
        return 19;
    default:
        return 0;
    }
}

// A line break inside a fixed-width field would start a new line: it becomes a blank.
QString SemQuebras(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

QString Aspas(const QString &texto)
{
    // Each inner quote is doubled before the whole is wrapped: a"b becomes "a""b".
    QString dobrado = texto;
    dobrado.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + dobrado + QLatin1Char('"');
}

QString EntreAspas(const QString &texto)
{
    // Quoting happens only when needed: 12;5 becomes "12;5", while plain text is written
    // unchanged.
    if (!texto.contains(QLatin1Char(';')) && !texto.contains(QLatin1Char('"'))
        && !texto.contains(QLatin1Char('\n')) && !texto.contains(QLatin1Char('\r')))
        return texto;
    return Aspas(texto);
}

// A spreadsheet program that opens the file evaluates a field beginning with "=", "+", "-" or
// "@" as a formula (some also one beginning with a tab or a carriage return). A text that is
// just a number, "-12,50", is no formula: a spreadsheet reads it as the number it is.
bool TomadoComoFormula(const QString &texto)
{
    // The pattern accepts an optional sign, digits and one decimal part with a point or a comma,
    // so "-12,50" and "+3" count as numbers while "-x" does not; a text starting with a tab or a
    // carriage return never matches, so it is always treated as a formula.
    static const QRegularExpression numero(QStringLiteral(R"(^[+-]?\d+([.,]\d+)?$)"));
    return !texto.isEmpty() && QStringLiteral("=+-@\t\r").contains(texto.front())
        && !numero.match(texto).hasMatch();
}

// The text of a field in the ";" form. A text a spreadsheet would take as a formula stays text:
// quoted, with an apostrophe before it (the usual safe form, which spreadsheets read as text).
// A number (of a numeric field) is written as it is, a negative one with its sign.
QString CampoPontoEVirgula(const packet::Value &valor)
{
    const QString texto = TextoDoCampo(valor);
    // Only text values are checked, so a numeric value keeps its minus sign unquoted; the text =A1
    // is written as "'=A1".
    if (std::holds_alternative<QString>(valor) && TomadoComoFormula(texto))
        return Aspas(QLatin1Char('\'') + texto);
    return EntreAspas(texto);
}

} // namespace

const QString TextoAjudaFormatos = QStringLiteral(
    "Nativo do VOSK: um pacote de preços (.VOSK) com as tabelas marcadas, para a atualização "
    "da base de dados de outra instalação.\n"
    "XML: um arquivo .XML por tabela, no formato de pacote de dados XML.\n"
    "Texto de largura fixa: um arquivo .TXT por tabela, uma linha por registro. Cada campo "
    "ocupa sempre a mesma largura (números alinhados à direita, os demais à esquerda) e é "
    "separado do seguinte por um espaço. Um texto mais longo que a largura do seu campo é "
    "cortado nela e uma quebra de linha dentro dele vira um espaço, de modo que as colunas "
    "nunca se deslocam.\n"
    "Texto separados por ponto-e-vírgula (;): um arquivo .TXT por tabela, uma linha por "
    "registro, os campos separados por \";\". Um campo que contém \";\", aspas (\") ou quebra "
    "de linha é gravado entre aspas, com cada aspa de dentro dobrada. Um texto que começa com "
    "=, +, - ou @ (que uma planilha tomaria por fórmula) é gravado entre aspas e precedido de "
    "um apóstrofo, para que a planilha o leia como texto; os números, mesmo os negativos, são "
    "gravados como números.\n"
    "Nos arquivos de texto os números têm vírgula decimal, as datas seguem dd/mm/aaaa, o texto "
    "é gravado em Windows-1252 e cada linha termina em CR LF.");

const QList<DescricaoFormato> &FormatosExportacao()
{
    static const QList<DescricaoFormato> formatos = {
        {FormatoExportacao::Nativo, QStringLiteral("Nativo do VOSK"), QStringLiteral("VOSK")},
        {FormatoExportacao::Xml, QStringLiteral("XML (Extensible Markup Language)"),
            QStringLiteral("XML")},
        {FormatoExportacao::LarguraFixa, QStringLiteral("Texto de largura fixa"),
            QStringLiteral("TXT")},
        {FormatoExportacao::PontoEVirgula,
            QStringLiteral("Texto separados por ponto-e-vírgula (;)"), QStringLiteral("TXT")},
    };
    return formatos;
}

const DescricaoFormato &DescricaoDe(FormatoExportacao formato)
{
    // The list is indexed by the enum's integer value, so its order must follow the enum's
    // numbering.
    return FormatosExportacao().at(int(formato));
}

QString TextoDoCampo(const packet::Value &valor)
{
    return data::textoSimples(valor);
}

QList<int> LargurasCampos(const packet::Dataset &dados)
{
    QList<int> larguras;
    for (int i = 0; i < dados.fields.size(); ++i) {
        const packet::FieldDef &f = dados.fields[i];
        // A type with a fixed width keeps it; a String with a declared size takes that size, so
        // size 8 gives 8.
        int largura = LarguraDoTipo(f.type);
        if (largura == 0 && f.size > 0 && f.type == FieldType::String)
            largura = f.size;
        // Otherwise the width is the longest text in the rows once line breaks become blanks:
        // values "ab" and "abcd" give 4, and a dataset with no rows gives 0.
        if (largura == 0) {
            for (const packet::Row &r : dados.rows)
                largura = std::max(largura, int(SemQuebras(TextoDoCampo(r[size_t(i)])).size()));
        }
        larguras.append(largura);
    }
    return larguras;
}

QString LinhaLarguraFixa(
    const packet::Dataset &dados, const packet::Row &linha, const QList<int> &larguras)
{
    QStringList campos;
    for (int i = 0; i < dados.fields.size(); ++i) {
        // Line breaks become blanks before the text is cut at the width, so every line keeps the
        // same column positions.
        const QString texto = SemQuebras(TextoDoCampo(linha[size_t(i)])).left(larguras[i]);
        campos.append(Numerico(dados.fields[i].type) ? texto.rightJustified(larguras[i])
                                                     : texto.leftJustified(larguras[i]));
    }
    // Fields are separated by one space, which is not counted in the widths.
    return campos.join(QLatin1Char(' '));
}

QString LinhaPontoEVirgula(const packet::Row &linha)
{
    QStringList campos;
    for (const packet::Value &v : linha)
        campos.append(CampoPontoEVirgula(v));
    return campos.join(QLatin1Char(';'));
}

void GravarTabelaTexto(const QString &caminho, const packet::Dataset &dados,
    FormatoExportacao formato, const std::function<void(qint64 linha)> &aoGravarLinha)
{
    ExigirDestinoComum(caminho);
    GravacaoArquivo arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw Erro(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
    const QList<int> larguras
        = formato == FormatoExportacao::LarguraFixa ? LargurasCampos(dados) : QList<int>();
    qint64 numero = 0;
    bool gravou = true;
    for (const packet::Row &r : dados.rows) {
        const QString linha = formato == FormatoExportacao::LarguraFixa
            ? LinhaLarguraFixa(dados, r, larguras)
            : LinhaPontoEVirgula(r);
        const QByteArray bytes = ParaWin1252(linha) + "\r\n";
        // After the first short write the flag stays false; the remaining lines are still built
        // and reported, commit is skipped by the short-circuit, and the error below is thrown.
        gravou = gravou && arquivo.write(bytes) == bytes.size();
        if (aoGravarLinha)
            aoGravarLinha(++numero);
    }
    if (!gravou || !arquivo.commit())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
}

} // namespace vosk::pricebase
