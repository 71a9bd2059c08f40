/*
 * Reads a grid layout text into ColunaGrade entries. separarColunas splits the text at separators
 * outside quotes, and palavras breaks each column into bare and quoted words. lerColuna takes the
 * first bare word as the field's name and the rest as options. A column that can't be read throws
 * Erro with its text; blank columns are skipped.
 */
#include "client/widgets/LayoutGrade.h"

#include "core/Erro.h"

namespace vosk::widgets {

namespace {

struct Palavra
{
    QString texto;
    bool aspas = false;
};

// Splits at ';' or ',' outside double quotes.
QStringList separarColunas(const QString &layout)
{
    QStringList colunas;
    QString atual;
    // Every '"' flips the quote state and stays in the text for palavras. `Nome "Nome, completo"
    // 30; Idade` gives two columns.
    bool aspas = false;
    for (const QChar c : layout) {
        if (c == QLatin1Char('"'))
            aspas = !aspas;
        if (!aspas && (c == QLatin1Char(';') || c == QLatin1Char(','))) {
            colunas << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    // The last piece is always added. A trailing separator yields an empty one, which
    // lerLayoutGrade skips.
    colunas << atual;
    return colunas;
}

QList<Palavra> palavras(const QString &coluna)
{
    QList<Palavra> saida;
    qsizetype i = 0;
    while (i < coluna.size()) {
        const QChar c = coluna.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            const qsizetype fim = coluna.indexOf(QLatin1Char('"'), i + 1);
            if (fim < 0)
                throw Erro(QStringLiteral("Aspas sem fechamento na coluna '%1'.").arg(coluna));
            // A quoted word is kept without its quotes, with its inner spaces; it may be empty.
            saida.append({coluna.mid(i + 1, fim - i - 1), true});
            i = fim + 1;
        } else {
            // A bare word ends at a space or a quote, so `fmt"0.00"` gives two words.
            qsizetype fim = i;
            while (fim < coluna.size() && !coluna.at(fim).isSpace()
                && coluna.at(fim) != QLatin1Char('"'))
                ++fim;
            QString t = coluna.mid(i, fim - i);
            t.remove(QLatin1Char('`'));
            saida.append({t, false});
            i = fim;
        }
    }
    return saida;
}

ColunaGrade lerColuna(const QString &texto)
{
    const QList<Palavra> p = palavras(texto);
    // The field's name must be a bare, non-empty word. A word made only of backticks is emptied
    // above and fails here.
    if (p.isEmpty() || p.first().aspas || p.first().texto.isEmpty())
        throw Erro(QStringLiteral("A coluna '%1' não começa pelo nome do campo.").arg(texto));
    const auto errado = [&] {
        return Erro(QStringLiteral("A coluna '%1' não pôde ser lida.").arg(texto.trimmed()));
    };
    ColunaGrade c;
    c.campo = p.first().texto;
    bool temTitulo = false;
    for (qsizetype i = 1; i < p.size(); ++i) {
        const Palavra &w = p.at(i);
        QString chave = w.texto.toLower();
        if (chave.startsWith(QLatin1Char('(')) && chave.endsWith(QLatin1Char(')')))
            chave = chave.mid(1, chave.size() - 2); // "(ro)" as a note
        if (chave == QLatin1String("read-only") || chave == QLatin1String("somente-leitura"))
            chave = QStringLiteral("ro");
        bool numero = false;
        const int largura = w.texto.toInt(&numero);
        // The first quoted word is the title. A later quoted word is an error unless fmt, check or
        // lista consume it.
        if (w.aspas && !temTitulo) {
            c.titulo = w.texto;
            temTitulo = true;
        } else if (!w.aspas && numero && largura >= 0) {
            c.largura = largura;
        } else if (w.aspas) {
            throw errado();
        } else if (chave == QLatin1String("ro")) {
            c.somenteLeitura = true;
        } else if (chave == QLatin1String("oculto")) {
            c.largura = 0;
        } else if (chave == QLatin1String("esquerda")) {
            c.alinhamento = Qt::AlignLeft;
        } else if (chave == QLatin1String("centro")) {
            c.alinhamento = Qt::AlignHCenter;
        } else if (chave == QLatin1String("direita")) {
            c.alinhamento = Qt::AlignRight;
        } else if (chave == QLatin1String("botao")) {
            c.botao = true;
        } else if (chave == QLatin1String("fmt")) {
            // fmt must be followed by a quoted word.
            if (++i >= p.size() || !p.at(i).aspas)
                throw errado();
            c.formato = p.at(i).texto;
        } else if (chave == QLatin1String("check")) {
            c.marcado = QStringLiteral("S");
            c.desmarcado = QStringLiteral("N");
            // The two quoted values are optional; without them check stores "S" and "N".
            if (i + 2 < p.size() && p.at(i + 1).aspas && p.at(i + 2).aspas) {
                c.marcado = p.at(i + 1).texto;
                c.desmarcado = p.at(i + 2).texto;
                i += 2;
            }
        } else if (chave == QLatin1String("lista")) {
            // lista needs at least one word after it and an even count. Every remaining word is
            // taken in caption/value pairs, so lista has to be the last option. `lista "Física" F
            // "Jurídica" J` gives two items.
            if ((p.size() - i - 1) % 2 != 0 || i + 1 >= p.size())
                throw errado();
            for (++i; i + 1 < p.size(); i += 2)
                c.itens.append({p.at(i).texto, p.at(i + 1).texto});
        } else {
            throw errado();
        }
    }
    return c;
}

} // namespace

QList<ColunaGrade> lerLayoutGrade(const QString &layout)
{
    QList<ColunaGrade> colunas;
    for (const QString &texto : separarColunas(layout)) {
        // Blank pieces, such as the one after a trailing separator, are skipped.
        if (!texto.trimmed().isEmpty())
            colunas << lerColuna(texto);
    }
    return colunas;
}

} // namespace vosk::widgets
