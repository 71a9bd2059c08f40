// Reading RTF into a QTextDocument.

#include "client/widgets/Rtf.h"

#include "core/Win1252.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <vector>

namespace vosk::widgets {

namespace {

// The destination decides what text and control words mean inside a group. Each group starts with
// its parent's destination and may change it for itself only.
enum class Destino : quint8 {
    Texto, // shown
    Ignorado, // skipped with its subgroups
    TabelaFontes,
    TabelaCores,
    // Words in this group set the list kind of the paragraph that holds the group.
    Numeracao, // {\*\pn ...}: the paragraph's bullet or number
};

// The list kind only records bullets against numbers; it carries no list level.
enum class Lista : quint8 { Nenhuma, Marcador, Numerada };

struct Caracteres
{
    int fonte = -1; // -1: the default font (\deff)
    int meiosPontos = 24; // \fs: half points
    bool negrito = false, italico = false, sublinhado = false, tachado = false;
    int cor = 0, fundo = 0; // colour table entries; 0 the automatic colour
    int vertical = 0; // 1 superscript, -1 subscript
};

struct Paragrafo
{
    Qt::Alignment alinhamento = Qt::AlignLeft;
    // The values are kept in twips as read and converted to points only when the paragraph is
    // applied.
    int esquerda = 0, direita = 0, primeira = 0, antes = 0, depois = 0; // twips
    Lista lista = Lista::Nenhuma;
};

struct Estado
{
    Destino destino = Destino::Texto;
    Caracteres car;
    Paragrafo par;
    int pularUnicode = 1; // \uc
};

struct Fonte
{
    QString nome;
    // The charset is recorded but the shown code never reads it.
    int charset = 0;
};

// Control words that open a destination whose text is not shown.
bool destinoIgnorado(const QByteArray &palavra)
{
    // pntext is skipped because the numbering is read from {\*\pn ...} instead; reading both would
    // show the bullet or number twice.
    static const QList<QByteArray> nomes = {"stylesheet", "info", "pict", "object", "header",
        "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote",
        "annotation", "pntext", "pntxta", "pntxtb", "fldinst", "xmlnstbl", "listtable",
        "listoverridetable", "rsidtbl", "generator", "themedata", "colorschememapping", "datastore",
        "latentstyles", "mmathPr", "filetbl", "revtbl", "bkmkstart", "bkmkend", "template",
        "private", "comment", "author", "operator", "title", "subject", "keywords", "doccomm",
        "nonshppict", "shppict", "shpinst", "atnid", "atnauthor", "userprops"};
    return nomes.contains(palavra);
}

class Leitor
{
public:
    Leitor(const QByteArray &rtf, QTextDocument *documento)
        : m_rtf(rtf)
        , m_documento(documento)
        , m_cursor(documento)
    { }

    void ler();

private:
    void abrirGrupo();
    void fecharGrupo();
    void palavra(const QByteArray &nome, bool temParametro, int parametro);
    void simbolo(char c);
    void texto(const QString &t);
    void caractereAnsi(uchar byte);
    void caractereUnicode(int codigo);
    void novoParagrafo();
    void aplicarParagrafo();
    void palavraCaractere(const QByteArray &nome, bool temParametro, int parametro);
    bool palavraParagrafo(const QByteArray &nome, int parametro);
    void palavraTabela(const QByteArray &nome, int parametro);
    void descarregar();
    QTextCharFormat formato() const;
    QColor cor(int indice) const;
    void pularFallback();

    Estado &estado() { return m_pilha.back(); }

    // The reader keeps a reference to the bytes, so they must outlive it; lerRtf and textoDoRtf
    // use it within a single call.
    const QByteArray &m_rtf;
    qsizetype m_pos = 0;
    QTextDocument *m_documento;
    QTextCursor m_cursor;
    // The stack always keeps its bottom state, the document level, which fecharGrupo never pops.
    std::vector<Estado> m_pilha {Estado {}};
    QHash<int, Fonte> m_fontes;
    int m_fontePadrao = 0;
    // Names are stored under the number given by \f, so a font table may number its fonts in any
    // order.
    int m_fonteAtual = 0; // the entry the font table is reading
    QString m_nomeFonte;
    QList<QColor> m_cores; // invalid: automatic
    // -1 means the component was not given for the colour being read.
    int m_vermelho = -1, m_verde = -1, m_azul = -1;
    QString m_pendente; // text not yet inserted, in the current format
    // Opening the next block only when text arrives keeps a final \par from leaving an empty last
    // paragraph.
    bool m_paragrafoPendente = false; // a \par whose next paragraph is not opened yet
    int m_pularRestante = 0; // fallback characters of a \uN still to skip
    int m_altoSubstituto = 0; // high half of a surrogate pair
};

void Leitor::ler()
{
    while (m_pos < m_rtf.size()) {
        const char c = m_rtf.at(m_pos++);
        if (c == '{') {
            abrirGrupo();
        } else if (c == '}') {
            fecharGrupo();
        } else if (c == '\\') {
            if (m_pos >= m_rtf.size())
                break;
            const char s = m_rtf.at(m_pos);
            // A control word is letters followed by an optional signed number: "\fi-360" gives fi
            // with -360.
            if (std::isalpha(uchar(s))) {
                const qsizetype inicio = m_pos;
                while (m_pos < m_rtf.size() && std::isalpha(uchar(m_rtf.at(m_pos))))
                    ++m_pos;
                const QByteArray nome = m_rtf.mid(inicio, m_pos - inicio);
                bool temParametro = false;
                int parametro = 0;
                const qsizetype inicioNumero = m_pos;
                if (m_pos < m_rtf.size() && m_rtf.at(m_pos) == '-')
                    ++m_pos;
                while (m_pos < m_rtf.size() && std::isdigit(uchar(m_rtf.at(m_pos))))
                    ++m_pos;
                // A '-' with no digits after it is not a parameter, so the position goes back to
                // it: "\b-" reads as \b, and the '-' is then text.
                if (m_pos > inicioNumero && std::isdigit(uchar(m_rtf.at(m_pos - 1)))) {
                    temParametro = true;
                    parametro = m_rtf.mid(inicioNumero, m_pos - inicioNumero).toInt();
                } else {
                    m_pos = inicioNumero;
                }
                // One space after a control word only ends it and is not text.
                if (m_pos < m_rtf.size() && m_rtf.at(m_pos) == ' ')
                    ++m_pos;
                // \binN is followed by N raw bytes, which are skipped unread so their bytes cannot
                // be taken for RTF syntax.
                if (nome == "bin" && temParametro) {
                    m_pos += std::max(0, parametro);
                    continue;
                }
                palavra(nome, temParametro, parametro);
            } else {
                ++m_pos;
                simbolo(s);
            }
        } else if (uchar(c) < 0x20 && c != '\t') {
            continue; // line ends and other control bytes are not text
        } else if (m_pularRestante > 0) {
            --m_pularRestante;
        } else if (c == '\t') {
            texto(QStringLiteral("\t"));
        } else {
            caractereAnsi(uchar(c));
        }
    }
    descarregar();
    // The last paragraph, when no \par ended it.
    if (!m_paragrafoPendente)
        aplicarParagrafo();
}

void Leitor::abrirGrupo()
{
    // Buffered text is inserted before the group can change the format, so it keeps the format it
    // was read in.
    descarregar();
    // A group boundary ends any fallback still being skipped.
    m_pularRestante = 0;
    // A group starts with a copy of its parent's state, so formatting set inside it is undone when
    // it closes.
    Estado novo = estado();
    m_pilha.push_back(novo);
    // {\*\word ...}: ignorable unless it is the paragraph numbering, which we read.
    if (m_rtf.mid(m_pos, 2) != "\\*")
        return;
    qsizetype p = m_pos + 2;
    while (p < m_rtf.size() && std::isspace(uchar(m_rtf.at(p))))
        ++p;
    qsizetype fim = p + 1;
    while (fim < m_rtf.size() && std::isalpha(uchar(m_rtf.at(fim))))
        ++fim;
    // Only the exact word \pn is read, and only inside shown text. Longer words such as \pnseclvl,
    // and every other {\*...} group, are skipped with all their contents.
    if (estado().destino == Destino::Texto && m_rtf.mid(p, fim - p) == "\\pn") {
        estado().destino = Destino::Numeracao;
        // The position moves past "\*\pn", so the \pn word is not read again as a control word.
        m_pos = fim;
    } else {
        estado().destino = Destino::Ignorado;
    }
}

void Leitor::fecharGrupo()
{
    descarregar();
    m_pularRestante = 0;
    // A '}' with no matching '{' is ignored, so the document-level state stays on the stack.
    if (m_pilha.size() <= 1)
        return;
    const Destino destino = estado().destino;
    m_pilha.pop_back();
    // The name still being read when the whole font table closes is stored, so a last entry
    // without its ';' still gets its name. Closing each entry's own group keeps TabelaFontes in
    // the parent and does not reach this.
    if (destino == Destino::TabelaFontes && estado().destino != Destino::TabelaFontes
        && !m_nomeFonte.trimmed().isEmpty()) {
        m_fontes[m_fonteAtual].nome = m_nomeFonte.trimmed();
        m_nomeFonte.clear();
    }
}

QColor Leitor::cor(int indice) const
{
    // Index 0, indexes past the table and entries read as automatic all give an invalid colour,
    // and formato then sets no colour at all.
    return indice > 0 && indice < m_cores.size() ? m_cores.at(indice) : QColor();
}

QTextCharFormat Leitor::formato() const
{
    const Caracteres &c = m_pilha.back().car;
    QTextCharFormat f;
    // Font -1 means \deff. A font number missing from the table, or one without a name, falls back
    // to the document's default family.
    const int fonte = c.fonte >= 0 ? c.fonte : m_fontePadrao;
    const auto it = m_fontes.constFind(fonte);
    const QString nome = it != m_fontes.cend() && !it->nome.isEmpty()
        ? it->nome
        : m_documento->defaultFont().family();
    f.setFontFamilies(QStringList {nome});
    // Half points to points: \fs24 gives 12 pt.
    f.setFontPointSize(c.meiosPontos / 2.0);
    if (c.negrito)
        f.setFontWeight(QFont::Bold);
    if (c.italico)
        f.setFontItalic(true);
    if (c.sublinhado)
        f.setFontUnderline(true);
    if (c.tachado)
        f.setFontStrikeOut(true);
    if (const QColor k = cor(c.cor); k.isValid())
        f.setForeground(k);
    if (const QColor k = cor(c.fundo); k.isValid())
        f.setBackground(k);
    if (c.vertical != 0)
        f.setVerticalAlignment(
            c.vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    return f;
}

void Leitor::descarregar()
{
    if (m_pendente.isEmpty())
        return;
    // A paragraph ended by \par is only opened when text reaches it.
    if (m_paragrafoPendente) {
        m_cursor.insertBlock();
        m_paragrafoPendente = false;
    }
    m_cursor.insertText(m_pendente, formato());
    m_pendente.clear();
}

void Leitor::texto(const QString &t)
{
    switch (estado().destino) {
    case Destino::Texto:
        // The block is opened when the first character arrives. Text buffered after that already
        // belongs to the new block, so descarregar does not open it a second time.
        if (m_paragrafoPendente && m_pendente.isEmpty()) {
            m_cursor.insertBlock();
            m_paragrafoPendente = false;
        }
        m_pendente += t;
        break;
    case Destino::TabelaFontes:
        for (const QChar c : t) {
            // In the font table, ';' ends a font's name. Other characters, including the spaces
            // around the name, gather in m_nomeFonte and are trimmed when stored.
            if (c == QLatin1Char(';')) {
                m_fontes[m_fonteAtual].nome = m_nomeFonte.trimmed();
                m_nomeFonte.clear();
            } else {
                m_nomeFonte += c;
            }
        }
        break;
    case Destino::TabelaCores:
        for (const QChar c : t) {
            if (c != QLatin1Char(';'))
                continue;
            // In the colour table, ';' closes an entry. An entry with no components, like the
            // leading one of "{\colortbl ;", is automatic. Missing components count as 0, so
            // "\red255;" is pure red.
            m_cores << (m_vermelho < 0 && m_verde < 0 && m_azul < 0
                    ? QColor()
                    : QColor(std::max(m_vermelho, 0), std::max(m_verde, 0), std::max(m_azul, 0)));
            m_vermelho = m_verde = m_azul = -1;
        }
        break;
    case Destino::Ignorado:
    case Destino::Numeracao:
        break;
    }
}

void Leitor::caractereAnsi(uchar byte)
{
    if (m_pularRestante > 0) {
        --m_pularRestante;
        return;
    }
    const char b = char(byte);
    // Single bytes are read in code page 1252, whatever \ansicpg the document declares.
    texto(DeWin1252(QByteArrayView(&b, 1)));
}

void Leitor::caractereUnicode(int codigo)
{
    if (codigo < 0)
        codigo += 65536;
    // A high surrogate waits for the low half of its pair. Both are inserted together, so a
    // character beyond the BMP is never split across two inserts.
    if (codigo >= 0xD800 && codigo < 0xDC00) {
        m_altoSubstituto = codigo;
    } else if (codigo >= 0xDC00 && codigo < 0xE000 && m_altoSubstituto) {
        const QChar par[2] = {QChar(m_altoSubstituto), QChar(codigo)};
        texto(QString(par, 2));
        m_altoSubstituto = 0;
    } else {
        if (codigo >= 0x20 || codigo == '\t')
            texto(QString(QChar(codigo)));
        m_altoSubstituto = 0;
    }
    m_pularRestante = estado().pularUnicode;
}

void Leitor::simbolo(char c)
{
    switch (c) {
    case '\'': {
        const QByteArray hex = m_rtf.mid(m_pos, 2);
        // A \' without two hex digits is left alone, and the bytes after it are read as ordinary
        // input.
        if (hex.size() < 2 || !std::isxdigit(uchar(hex.at(0))) || !std::isxdigit(uchar(hex.at(1))))
            return; // not a character: what follows is read as it stands
        m_pos += 2;
        const int byte = hex.toInt(nullptr, 16);
        if (byte >= 0x20 || byte == '\t')
            caractereAnsi(uchar(byte));
        else if (m_pularRestante > 0)
            --m_pularRestante;
        return;
    }
    case '\\':
    case '{':
    case '}':
        if (m_pularRestante > 0)
            --m_pularRestante;
        else
            texto(QString(QLatin1Char(c)));
        return;
    case '~':
        texto(QString(QChar(0x00A0)));
        return;
    case '_':
        texto(QString(QChar(0x2011)));
        return;
    case '-':
        return; // optional hyphen: only where the line breaks
    case '\r':
    case '\n':
        // A backslash before a raw line end is an RTF paragraph break, the same as \par.
        palavra("par", false, 0);
        return;
    case '*':
        // "\*" marks the rest of its group as skippable. Only the {\*\pn group is spared, because
        // abrirGrupo consumes its "\*" before this runs.
        estado().destino = Destino::Ignorado;
        return;
    default:
        return;
    }
}

void Leitor::aplicarParagrafo()
{
    // The paragraph takes the properties in force when it ends, because \pard and the words after
    // it come before the paragraph's text and last until its \par.
    const Paragrafo &p = m_pilha.back().par;
    QTextBlockFormat b;
    b.setAlignment(p.alinhamento);
    // Twips to points.
    if (p.lista == Lista::Nenhuma) {
        b.setLeftMargin(p.esquerda / 20.0);
        b.setTextIndent(p.primeira / 20.0);
    }
    b.setRightMargin(p.direita / 20.0);
    b.setTopMargin(p.antes / 20.0);
    b.setBottomMargin(p.depois / 20.0);
    const QTextBlock bloco = m_cursor.block();
    // The block leaves any list first, so applying the properties again cannot leave it in a list
    // it no longer belongs to.
    if (QTextList *atual = bloco.textList())
        atual->remove(bloco);
    m_cursor.setBlockFormat(b);
    if (p.lista == Lista::Nenhuma)
        return;
    const auto estilo
        = p.lista == Lista::Marcador ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal;
    const QTextBlock anterior = bloco.previous();
    QTextList *lista = anterior.isValid() ? anterior.textList() : nullptr;
    // A list item joins the previous block's list when that list has the same style. Otherwise it
    // starts a new list of one indent level, and its numbering starts again at 1.
    if (lista && lista->format().style() == estilo) {
        lista->add(bloco);
    } else {
        QTextListFormat formato;
        formato.setStyle(estilo);
        formato.setIndent(1);
        m_cursor.createList(formato);
    }
}

void Leitor::novoParagrafo()
{
    descarregar();
    // Two \par in a row give an empty paragraph: the pending block is opened here, since no text
    // will open it.
    if (m_paragrafoPendente) {
        m_cursor.insertBlock();
        m_paragrafoPendente = false;
    }
    aplicarParagrafo();
    // The next block is opened only when text or another \par arrives, so a trailing \par adds no
    // empty paragraph.
    m_paragrafoPendente = true;
}

bool Leitor::palavraParagrafo(const QByteArray &nome, int parametro)
{
    Paragrafo &p = estado().par;
    // \pard resets the paragraph to left aligned, with no indents, spacing or list.
    if (nome == "pard")
        p = Paragrafo {};
    else if (nome == "ql")
        p.alinhamento = Qt::AlignLeft;
    else if (nome == "qc")
        p.alinhamento = Qt::AlignHCenter;
    else if (nome == "qr")
        p.alinhamento = Qt::AlignRight;
    else if (nome == "qj")
        p.alinhamento = Qt::AlignJustify;
    else if (nome == "li")
        p.esquerda = parametro;
    else if (nome == "ri")
        p.direita = parametro;
    else if (nome == "fi")
        p.primeira = parametro;
    else if (nome == "sb")
        p.antes = parametro;
    else if (nome == "sa")
        p.depois = parametro;
    else if (nome == "ls")
        p.lista = parametro > 0 ? Lista::Marcador : Lista::Nenhuma;
    else
        return false;
    return true;
}

void Leitor::palavraCaractere(const QByteArray &nome, bool temParametro, int parametro)
{
    Caracteres &c = estado().car;
    // A word with no number, or a nonzero one, switches the style on: "\b" and "\b1" set bold,
    // "\b0" clears it.
    const bool liga = !temParametro || parametro != 0;
    // \plain resets the characters to font -1 (the \deff font) at 12 pt with no styles or colours.
    if (nome == "plain")
        c = Caracteres {};
    else if (nome == "b")
        c.negrito = liga;
    else if (nome == "i")
        c.italico = liga;
    else if (nome == "ul" || nome == "uld" || nome == "uldb" || nome == "ulw" || nome == "uldash"
        || nome == "ulth" || nome == "ulwave")
        c.sublinhado = liga;
    else if (nome == "ulnone")
        c.sublinhado = false;
    else if (nome == "strike")
        c.tachado = liga;
    else if (nome == "f" && temParametro)
        c.fonte = parametro;
    else if (nome == "fs" && temParametro && parametro > 0)
        c.meiosPontos = parametro;
    else if (nome == "cf")
        c.cor = parametro;
    else if (nome == "cb" || nome == "highlight" || nome == "chcbpat")
        c.fundo = parametro;
    else if (nome == "super")
        c.vertical = 1;
    else if (nome == "sub")
        c.vertical = -1;
    else if (nome == "nosupersub")
        c.vertical = 0;
}

// Words of the font and colour tables.
void Leitor::palavraTabela(const QByteArray &nome, int parametro)
{
    // Inside the font table, \fN starts a new entry and clears the name being gathered.
    if (estado().destino == Destino::TabelaFontes) {
        if (nome == "f") {
            m_fonteAtual = parametro;
            m_nomeFonte.clear();
        } else if (nome == "fcharset") {
            m_fontes[m_fonteAtual].charset = parametro;
        }
        return;
    }
    // Colour components wait for the ';' that closes the entry, which texto handles.
    if (nome == "red")
        m_vermelho = parametro;
    else if (nome == "green")
        m_verde = parametro;
    else if (nome == "blue")
        m_azul = parametro;
}

void Leitor::palavra(const QByteArray &nome, bool temParametro, int parametro)
{
    Destino &destino = estado().destino;
    // Nothing in a skipped group counts, nested groups included, since they inherit the
    // destination.
    if (destino == Destino::Ignorado)
        return;
    if (destino == Destino::TabelaFontes || destino == Destino::TabelaCores) {
        palavraTabela(nome, parametro);
        return;
    }
    if (destino == Destino::Numeracao) {
        // The paragraph holding the group is bulleted or numbered.
        Paragrafo &p = m_pilha.at(m_pilha.size() - 2).par;
        if (nome == "pnlvlblt")
            p.lista = Lista::Marcador;
        else if (nome == "pnlvlbody" || nome == "pndec")
            p.lista = Lista::Numerada;
        else if (destinoIgnorado(nome))
            destino = Destino::Ignorado;
        return;
    }
    if (nome == "fonttbl") {
        // Text buffered before the table is inserted now, while its format is still in force.
        descarregar();
        destino = Destino::TabelaFontes;
        return;
    }
    if (nome == "colortbl") {
        descarregar();
        destino = Destino::TabelaCores;
        // A second colour table replaces the first instead of adding to it.
        m_cores.clear();
        return;
    }
    // Skipped destinations are groups such as document information, pictures, headers and footers,
    // whose text is not shown.
    if (destinoIgnorado(nome)) {
        descarregar();
        destino = Destino::Ignorado;
        return;
    }
    if (nome == "u" && temParametro) {
        caractereUnicode(parametro);
        return;
    }
    if (nome == "uc") {
        estado().pularUnicode = std::max(0, parametro);
        return;
    }
    if (nome == "deff") {
        m_fontePadrao = parametro;
        return;
    }
    static const QHash<QByteArray, QChar> simbolos = {{"tab", QLatin1Char('\t')},
        {"cell", QLatin1Char('\t')}, {"line", QChar(0x2028)}, {"emdash", QChar(0x2014)},
        {"endash", QChar(0x2013)}, {"bullet", QChar(0x2022)}, {"lquote", QChar(0x2018)},
        {"rquote", QChar(0x2019)}, {"ldblquote", QChar(0x201C)}, {"rdblquote", QChar(0x201D)},
        {"emspace", QChar(0x2003)}, {"enspace", QChar(0x2002)}, {"qmspace", QChar(0x2005)}};
    // These words stand for one character and leave the format unchanged, so they join the
    // buffered text without flushing it.
    if (const auto it = simbolos.constFind(nome); it != simbolos.cend()) {
        texto(QString(*it));
        return;
    }
    // Table rows, page and section breaks are read as paragraph ends, since tables and pages are
    // not kept.
    if (nome == "par" || nome == "row" || nome == "page" || nome == "sect") {
        novoParagrafo();
        return;
    }
    // Buffered text is inserted before a formatting word changes the state, so it keeps the format
    // it was read in.
    descarregar();
    // Paragraph words are tried first; any other word goes to the character words, and unknown
    // words change nothing.
    if (!palavraParagrafo(nome, parametro))
        palavraCaractere(nome, temParametro, parametro);
}

} // namespace

namespace {

// Plain text: WIN1252, control characters other than tabs and line ends dropped.
QString textoSimples(const QByteArray &bytes)
{
    QString texto = DeWin1252(bytes);
    // Tabs and line ends stay in the plain text; other control characters are removed.
    texto.removeIf([](QChar c) {
        return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')
            && c != QLatin1Char('\r');
    });
    return texto;
}

} // namespace

bool ehRtf(const QByteArray &dados)
{
    qsizetype i = 0;
    // Leading white space is allowed before "{\rtf".
    while (i < dados.size() && std::isspace(uchar(dados.at(i))))
        ++i;
    return dados.mid(i, 5) == "{\\rtf";
}

void lerRtf(const QByteArray &rtf, QTextDocument *documento)
{
    // The document is emptied first, so either branch leaves only the new text.
    documento->clear();
    if (!ehRtf(rtf)) {
        documento->setPlainText(textoSimples(rtf));
        return;
    }
    // The reader works on a cursor at the start of the now empty document.
    Leitor(rtf, documento).ler();
}

QString textoDoRtf(const QByteArray &rtf)
{
    if (!ehRtf(rtf))
        return textoSimples(rtf);
    QTextDocument documento;
    lerRtf(rtf, &documento);
    // The raw text keeps the non-breaking spaces.
    QString texto = documento.toRawText();
    texto.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Line breaks read from \line are line separators and also become "\n", so paragraphs and
    // manual breaks look alike in the result.
    texto.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return texto;
}

} // namespace vosk::widgets
