/*
 * Reads the first worksheet of an xlsx file into a PlanilhaXlsx, using libzip and
 * QXmlStreamReader. LerXlsx opens the archive and reads whole members with membro. It turns
 * sharedStrings.xml into an indexed text list and styles.xml into a list of cell styles in cellXfs
 * order, and takes the first sheet's name from workbook.xml. The archive is closed before
 * sheet1.xml is parsed, and each cell then looks up its text and style by index in those lists.
 * Failures are reported in the erro field rather than thrown.
 */
#include "tests/budget/LeitorXlsx.h"

#include <QXmlStreamReader>

#include <zip.h>

namespace vosk::testes {

namespace {

QByteArray membro(zip_t *arquivo, const char *nome)
{
    // The size reported by zip_stat sizes the buffer; a missing member or a failed open gives an
    // empty array.
    zip_stat_t st;
    if (zip_stat(arquivo, nome, 0, &st) != 0)
        return {};
    zip_file_t *f = zip_fopen(arquivo, nome, 0);
    if (!f)
        return {};
    QByteArray dados(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t lidos = zip_fread(f, dados.data(), st.size);
    zip_fclose(f);
    // A short read also gives an empty array, so callers cannot tell it apart from a missing
    // member.
    return lidos == zip_int64_t(st.size) ? dados : QByteArray();
}

QString atributo(const QXmlStreamReader &x, const char *nome)
{
    return x.attributes().value(QLatin1String(nome)).toString();
}

QStringList textosCompartilhados(const QByteArray &xml)
{
    QStringList textos;
    QXmlStreamReader x(xml);
    QString atual;
    while (!x.atEnd()) {
        x.readNext();
        // Each si entry's text is the concatenation of all its t runs. Entries are appended in
        // order, so list position equals the shared-string index that cells use.
        if (x.isStartElement() && x.name() == QLatin1String("si"))
            atual.clear();
        else if (x.isStartElement() && x.name() == QLatin1String("t"))
            atual += x.readElementText();
        else if (x.isEndElement() && x.name() == QLatin1String("si"))
            textos.append(atual);
    }
    return textos;
}

struct Fonte
{
    QString nome;
    double tamanho = 0;
    bool negrito = false;
};

QList<EstiloXlsx> estilos(const QByteArray &xml)
{
    QHash<int, QString> formatos;
    QList<Fonte> fontes;
    QStringList preenchimentos;
    QList<int> bordas;
    QList<EstiloXlsx> xfs;
    QXmlStreamReader x(xml);
    // The last section element met decides how font, fill, border and xf elements are read.
    // Because only the cellXfs section builds styles, xf entries under cellStyleXfs are ignored.
    QString secao;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const auto n = x.name();
        if (n == QLatin1String("numFmt")) {
            // Only custom number formats are listed, so a built-in id looks up to an empty code.
            formatos.insert(atributo(x, "numFmtId").toInt(), atributo(x, "formatCode"));
        } else if (n == QLatin1String("fonts") || n == QLatin1String("fills")
            || n == QLatin1String("borders") || n == QLatin1String("cellXfs")
            || n == QLatin1String("cellStyleXfs")) {
            secao = n.toString();
        } else if (secao == QLatin1String("fonts") && n == QLatin1String("font")) {
            // Fonts, fills and borders are appended in document order, so list position is the id
            // that xf elements refer to.
            fontes.append(Fonte {});
        } else if (secao == QLatin1String("fonts") && n == QLatin1String("b")) {
            fontes.last().negrito = true;
        } else if (secao == QLatin1String("fonts") && n == QLatin1String("sz")) {
            fontes.last().tamanho = atributo(x, "val").toDouble();
        } else if (secao == QLatin1String("fonts") && n == QLatin1String("name")) {
            fontes.last().nome = atributo(x, "val");
        } else if (secao == QLatin1String("fills") && n == QLatin1String("fill")) {
            preenchimentos.append(QString());
        } else if (secao == QLatin1String("fills") && n == QLatin1String("fgColor")) {
            preenchimentos.last() = atributo(x, "rgb");
        } else if (secao == QLatin1String("borders") && n == QLatin1String("border")) {
            // A border counts the edges that carry a style attribute: styled left and bottom edges
            // give 2.
            bordas.append(0);
        } else if (secao == QLatin1String("borders")
            && (n == QLatin1String("left") || n == QLatin1String("right")
                || n == QLatin1String("top") || n == QLatin1String("bottom"))) {
            if (!atributo(x, "style").isEmpty())
                ++bordas.last();
        } else if (secao == QLatin1String("cellXfs") && n == QLatin1String("xf")) {
            EstiloXlsx e;
            // QList::value and QHash::value return a default entry for an id that is out of range,
            // so a bad reference yields an empty style part.
            const Fonte f = fontes.value(atributo(x, "fontId").toInt());
            e.fonte = f.nome;
            e.tamanho = f.tamanho;
            e.negrito = f.negrito;
            e.formato = formatos.value(atributo(x, "numFmtId").toInt());
            e.preenchimento = preenchimentos.value(atributo(x, "fillId").toInt());
            e.bordas = bordas.value(atributo(x, "borderId").toInt());
            xfs.append(e);
        } else if (secao == QLatin1String("cellXfs") && n == QLatin1String("alignment")) {
            // An alignment element belongs to the xf appended just before it.
            xfs.last().alinhamento = atributo(x, "horizontal");
            xfs.last().quebra = atributo(x, "wrapText") == QLatin1String("1");
        }
    }
    return xfs;
}

// The name of the first sheet the workbook lists.
QString primeiraFolha(const QByteArray &xml)
{
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("sheet"))
            return atributo(x, "name");
    }
    return {};
}

int linhaDe(const QString &referencia)
{
    qsizetype i = 0;
    // Leading letters are skipped: "AB12" gives 12, and a reference with no digits gives 0.
    while (i < referencia.size() && referencia.at(i).isLetter())
        ++i;
    return referencia.mid(i).toInt();
}

} // namespace

PlanilhaXlsx LerXlsx(const QString &arquivo)
{
    PlanilhaXlsx p;
    int erro = 0;
    // When the archive cannot be opened, the libzip error code goes into erro.
    zip_t *z = zip_open(arquivo.toUtf8().constData(), ZIP_RDONLY, &erro);
    if (!z) {
        p.erro = QStringLiteral("zip_open: %1").arg(erro);
        return p;
    }
    // Cells always come from sheet1.xml, whatever name the workbook gives its first sheet.
    const QByteArray folha = membro(z, "xl/worksheets/sheet1.xml");
    const QStringList compartilhados = textosCompartilhados(membro(z, "xl/sharedStrings.xml"));
    const QList<EstiloXlsx> xfs = estilos(membro(z, "xl/styles.xml"));
    p.nomeFolha = primeiraFolha(membro(z, "xl/workbook.xml"));
    zip_close(z);
    if (folha.isEmpty()) {
        p.erro = QStringLiteral("sem xl/worksheets/sheet1.xml");
        return p;
    }
    QXmlStreamReader x(folha);
    QString referencia;
    CelulaXlsx celula;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // A cell is stored when its element closes, after all its children have been read;
            // ultimaLinha keeps the highest row seen.
            p.celulas.insert(referencia, celula);
            p.ultimaLinha = std::max(p.ultimaLinha, linhaDe(referencia));
            continue;
        }
        if (!x.isStartElement())
            continue;
        const auto n = x.name();
        if (n == QLatin1String("col")) {
            // Within each min..max span, widths are recorded only for columns 1 to 7.
            for (int c = atributo(x, "min").toInt(); c <= atributo(x, "max").toInt() && c <= 7; ++c)
                p.larguras.insert(c, atributo(x, "width").toDouble());
        } else if (n == QLatin1String("c")) {
            referencia = atributo(x, "r");
            celula = {};
            // A missing s attribute reads as 0, so such a cell takes the first cellXfs style.
            celula.tipo
                = x.attributes().hasAttribute(QLatin1String("t")) ? atributo(x, "t") : QString();
            celula.estilo = xfs.value(atributo(x, "s").toInt());
        } else if (n == QLatin1String("v")) {
            const QString v = x.readElementText();
            // A shared-text value is replaced by the string at that index. Any other value is kept
            // as written, and a cell with no t attribute is marked "n".
            if (celula.tipo == QLatin1String("s"))
                celula.valor = compartilhados.value(v.toInt());
            else {
                celula.valor = v;
                if (celula.tipo.isEmpty())
                    celula.tipo = QStringLiteral("n");
            }
        } else if (n == QLatin1String("t")) {
            // An inline string collects its text here.
            celula.valor += x.readElementText();
        } else if (n == QLatin1String("f")) {
            // The formula element comes before its v, so the type stays "f" while v still fills in
            // the cached value.
            celula.tipo = QStringLiteral("f");
        } else if (n == QLatin1String("pageSetup")) {
            p.orientacao = atributo(x, "orientation");
        } else if (n == QLatin1String("pageMargins")) {
            for (const char *m : {"left", "right", "top", "bottom"})
                p.margens.insert(QLatin1String(m), atributo(x, m));
        }
    }
    // On a parse error, the cells read up to that point are kept alongside the message.
    if (x.hasError())
        p.erro = x.errorString();
    return p;
}

} // namespace vosk::testes
