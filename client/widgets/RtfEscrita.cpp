// Writing a QTextDocument as RTF.

#include "client/widgets/Rtf.h"

#include "core/Win1252.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace vosk::widgets {

namespace {

// Bullets are drawn with this font's character. It enters the font table only when some paragraph
// belongs to a list.
const QString fonteSimbolos = QStringLiteral("Symbol");

// What a fragment carries, resolved against the document's default font.
struct Atributos
{
    // These defaults match the state a reader starts from: font 0 (the document's default font,
    // collected first) at 24 half points, which is 12 pt. mudar therefore only writes what differs
    // from that state.
    int fonte = 0;
    int meiosPontos = 24;
    bool negrito = false, italico = false, sublinhado = false, tachado = false;
    // Indexes into the colour table, where 0 is the automatic colour and written colours start at
    // 1.
    int cor = 0, fundo = 0;
    // 1 is superscript, -1 subscript, 0 normal.
    int vertical = 0;
    bool operator==(const Atributos &) const = default;
};

int twips(qreal pontos)
{
    // A point is 20 twips, rounded to the nearest one: 1.5 pt gives 30 and 0.3 pt gives 6.
    return int(std::lround(pontos * 20));
}

class Escritor
{
public:
    explicit Escritor(const QTextDocument &documento)
        : m_documento(documento)
    { }

    QByteArray escrever();

private:
    void coletar();
    int indiceFonte(const QString &nome);
    int indiceCor(const QColor &cor);
    Atributos atributos(const QTextCharFormat &f) const;
    void paragrafo(const QTextBlock &bloco);
    void mudar(const Atributos &novo);
    void textoEscapado(const QString &texto);
    QString familia(const QTextCharFormat &f) const;
    int meiosPontos(const QTextCharFormat &f) const;

    const QTextDocument &m_documento;
    QStringList m_fontes;
    QList<QColor> m_cores;
    QByteArray m_corpo;
    Atributos m_atual;
    bool m_marcadores = false;
};

QString Escritor::familia(const QTextCharFormat &f) const
{
    // The first family named in the format wins. A fragment without one falls back to the
    // document's default font, so that font is always in the table.
    const QStringList familias = f.fontFamilies().toStringList();
    if (!familias.isEmpty() && !familias.first().isEmpty())
        return familias.first();
    return m_documento.defaultFont().family();
}

int Escritor::meiosPontos(const QTextCharFormat &f) const
{
    // A format without its own size takes the default font's point size. A default font sized in
    // pixels reports no point size, so 12 pt is used instead. The result is in half points and at
    // least 1: 10.5 pt gives 21.
    const qreal pontos
        = f.fontPointSize() > 0 ? f.fontPointSize() : m_documento.defaultFont().pointSizeF();
    return std::max(1, int(std::lround((pontos > 0 ? pontos : 12) * 2)));
}

int Escritor::indiceFonte(const QString &nome)
{
    // Fonts are kept without duplicates and in order of first use, so each font's index is its
    // number in the font table.
    qsizetype i = m_fontes.indexOf(nome);
    if (i < 0) {
        m_fontes << nome;
        i = m_fontes.size() - 1;
    }
    return int(i);
}

// Entry 0 of the table is the automatic colour.
int Escritor::indiceCor(const QColor &cor)
{
    // Colours are compared after conversion to RGB, so one colour given in different colour specs
    // fills a single table entry.
    const QColor opaca = cor.toRgb();
    qsizetype i = m_cores.indexOf(opaca);
    if (i < 0) {
        m_cores << opaca;
        i = m_cores.size() - 1;
    }
    return int(i) + 1;
}

Atributos Escritor::atributos(const QTextCharFormat &f) const
{
    Atributos a;
    // This only looks up fonts and colours; coletar must already have added every one, which is
    // why escrever calls it before writing any paragraph.
    a.fonte = int(m_fontes.indexOf(familia(f)));
    a.meiosPontos = meiosPontos(f);
    // Any weight from DemiBold up is written as bold, since RTF has only bold on or off.
    a.negrito = f.fontWeight() >= QFont::DemiBold;
    a.italico = f.fontItalic();
    a.sublinhado = f.fontUnderline();
    a.tachado = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        a.cor = int(m_cores.indexOf(f.foreground().color().toRgb())) + 1;
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        a.fundo = int(m_cores.indexOf(f.background().color().toRgb())) + 1;
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        a.vertical = 1;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        a.vertical = -1;
    return a;
}

// The fonts and colours in use, in order of appearance; the default font first.
void Escritor::coletar()
{
    // Collecting the default font first makes it entry 0, which the header declares with \deff0.
    indiceFonte(m_documento.defaultFont().family());
    for (QTextBlock b = m_documento.begin(); b.isValid(); b = b.next()) {
        if (b.textList())
            m_marcadores = true;
        // A block's own character format is collected too, because an empty paragraph is written
        // with it.
        indiceFonte(familia(b.charFormat()));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            indiceFonte(familia(f));
            if (f.hasProperty(QTextFormat::ForegroundBrush)
                && f.foreground().style() != Qt::NoBrush)
                indiceCor(f.foreground().color());
            if (f.hasProperty(QTextFormat::BackgroundBrush)
                && f.background().style() != Qt::NoBrush)
                indiceCor(f.background().color());
        }
    }
    if (m_marcadores)
        indiceFonte(fonteSimbolos);
}

void Escritor::mudar(const Atributos &n)
{
    const Atributos &a = m_atual;
    QByteArray saida;
    // On/off words are written bare to switch on and with a 0 to switch off: "\b" and "\b0".
    const auto liga = [&](bool antes, bool depois, const char *palavra) {
        if (antes != depois)
            saida += QByteArray("\\") + palavra + (depois ? "" : "0");
    };
    if (n.fonte != a.fonte)
        saida += "\\f" + QByteArray::number(n.fonte);
    if (n.meiosPontos != a.meiosPontos)
        saida += "\\fs" + QByteArray::number(n.meiosPontos);
    liga(a.negrito, n.negrito, "b");
    liga(a.italico, n.italico, "i");
    if (a.sublinhado != n.sublinhado)
        saida += n.sublinhado ? "\\ul" : "\\ulnone";
    liga(a.tachado, n.tachado, "strike");
    if (n.cor != a.cor)
        saida += "\\cf" + QByteArray::number(n.cor);
    if (n.fundo != a.fundo)
        saida += "\\highlight" + QByteArray::number(n.fundo);
    if (n.vertical != a.vertical)
        saida += n.vertical > 0 ? "\\super" : (n.vertical < 0 ? "\\sub" : "\\nosupersub");
    // Only the differences are written, followed by a space that ends the last control word before
    // the text. Going from the defaults to bold at 14 pt writes "\fs28\b ".
    if (!saida.isEmpty())
        m_corpo += saida + ' ';
    // m_atual carries over from paragraph to paragraph, because \pard does not reset character
    // formatting.
    m_atual = n;
}

void Escritor::textoEscapado(const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        const ushort u = c.unicode();
        // The three characters that mark RTF syntax are escaped with a backslash.
        if (u == '\\' || u == '{' || u == '}') {
            m_corpo += '\\';
            m_corpo += char(u);
        } else if (u == '\t') {
            m_corpo += "\\tab ";
        } else if (u == 0x2028 || u == '\n' || u == '\r') {
            m_corpo += "\\line ";
        } else if (u == 0x00A0) {
            m_corpo += "\\~";
        } else if (u == 0x2011) {
            m_corpo += "\\_";
        } else if (u >= 0x20 && u < 0x80) {
            m_corpo += char(u);
        } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
            continue;
        } else {
            const QByteArray ansi = ParaWin1252(QStringView(&c, 1));
            // A character is written as \'hh only when it is one WIN1252 byte that reads back as
            // the same character: "é" becomes \'e9.
            if (ansi.size() == 1 && DeWin1252(ansi) == QString(c))
                m_corpo += "\\'" + QByteArray::number(uchar(ansi.at(0)), 16).rightJustified(2, '0');
            else
                m_corpo += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

void Escritor::paragrafo(const QTextBlock &bloco)
{
    const QTextBlockFormat b = bloco.blockFormat();
    // \pard resets every paragraph property, so each paragraph states only what it has.
    m_corpo += "\\pard";
    const QTextList *lista = bloco.textList();
    if (lista) {
        // Only decimal lists are written as numbered; every other list style is written as
        // bullets.
        const bool numerada = lista->format().style() == QTextListFormat::ListDecimal;
        const QByteArray simbolo = "\\f" + QByteArray::number(m_fontes.indexOf(fonteSimbolos));
        // {\pntext ...} is the literal number or bullet for readers without paragraph numbering,
        // while {\*\pn ...} describes the numbering. The reader here ignores the first and reads
        // the second.
        if (numerada)
            m_corpo += "{\\pntext " + QByteArray::number(lista->itemNumber(bloco) + 1)
                + ".\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent0{\\pntxta .}}";
        else
            m_corpo += "{\\pntext" + simbolo + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf"
                + QByteArray::number(m_fontes.indexOf(fonteSimbolos))
                + "\\pnindent0{\\pntxtb\\'b7}}";
        // List items take a fixed hanging indent of 360 twips, and the block's own left margin and
        // first-line indent are not written.
        m_corpo += "\\fi-360\\li360";
    } else {
        if (const int li = twips(b.leftMargin()))
            m_corpo += "\\li" + QByteArray::number(li);
        if (const int fi = twips(b.textIndent()))
            m_corpo += "\\fi" + QByteArray::number(fi);
    }
    if (const int ri = twips(b.rightMargin()))
        m_corpo += "\\ri" + QByteArray::number(ri);
    if (const int sb = twips(b.topMargin()))
        m_corpo += "\\sb" + QByteArray::number(sb);
    if (const int sa = twips(b.bottomMargin()))
        m_corpo += "\\sa" + QByteArray::number(sa);
    // Left alignment is the default after \pard and writes nothing.
    const Qt::Alignment h = b.alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter)
        m_corpo += "\\qc";
    else if (h & Qt::AlignRight)
        m_corpo += "\\qr";
    else if (h & Qt::AlignJustify)
        m_corpo += "\\qj";
    // The space ends the last paragraph control word so the text cannot run into it.
    m_corpo += ' ';
    // An empty paragraph keeps the size of its mark.
    if (bloco.begin().atEnd())
        mudar(atributos(bloco.charFormat()));
    for (auto it = bloco.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragmento = it.fragment();
        mudar(atributos(fragmento.charFormat()));
        textoEscapado(fragmento.text());
    }
    m_corpo += "\\par\r\n";
}

QByteArray Escritor::escrever()
{
    coletar();
    for (QTextBlock b = m_documento.begin(); b.isValid(); b = b.next())
        paragrafo(b);
    // The header is built after the body because the body's pass fills the font and colour tables
    // the header lists. Code page 1252 matches the \'hh bytes written by textoEscapado.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl";
    for (int i = 0; i < m_fontes.size(); ++i) {
        // The symbol font is given charset 2 only when the document has lists, so a font that
        // merely shares its name keeps charset 0.
        const bool simbolos = m_fontes.at(i) == fonteSimbolos && m_marcadores;
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (simbolos ? "2" : "0") + ' ';
        QString nome = m_fontes.at(i);
        // ';', '{' and '}' would end the entry or the table early, so they are removed from font
        // names.
        nome.remove(QLatin1Char(';')).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        rtf += ParaWin1252(nome) + ";}";
    }
    rtf += "}\r\n";
    if (!m_cores.isEmpty()) {
        // The leading ';' is the empty entry 0, the automatic colour, which is why indiceCor adds
        // 1.
        rtf += "{\\colortbl ;";
        for (const QColor &c : std::as_const(m_cores))
            rtf += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
                + "\\blue" + QByteArray::number(c.blue()) + ';';
        rtf += "}\r\n";
    }
    rtf += "\\viewkind4\\uc1";
    // The reader starts from the default font at 12 points.
    return rtf + m_corpo + "}\r\n";
}

} // namespace

QByteArray escreverRtf(const QTextDocument &documento)
{
    return Escritor(documento).escrever();
}

} // namespace vosk::widgets
