/*
 * Turns edit-mask text into a list of positions, each a kind, a literal character and a case, and
 * uses that list in both directions. aplicarMascara lays a stored value out through the mask for
 * display, and valorDaMascara takes a control's text back to the value to store. Both parse the
 * mask anew on every call through MascaraEdicao::ler, which first splits off the trailing keep and
 * blank sections. Whether the mask keeps literals decides both how a value is shown and what is
 * kept from the text.
 */
#include "client/data/MascaraEdicao.h"

namespace vosk::data {

namespace {

using Tipo = MascaraEdicao::Tipo;

Tipo tipoDe(QChar c)
{
    // Only the nine mask characters below name editable positions; any other character, letters
    // included, becomes a literal.
    switch (c.unicode()) {
    case '0':
        return Tipo::Digito;
    case '9':
        return Tipo::DigitoOpcional;
    case '#':
        return Tipo::DigitoOuSinal;
    case 'L':
        return Tipo::Letra;
    case 'l':
        return Tipo::LetraOpcional;
    case 'A':
        return Tipo::Alfanumerico;
    case 'a':
        return Tipo::AlfanumericoOpcional;
    case 'C':
        return Tipo::Qualquer;
    case 'c':
        return Tipo::QualquerOpcional;
    default:
        return Tipo::Literal;
    }
}

QChar comCaixa(QChar c, MascaraEdicao::Caixa caixa)
{
    if (caixa == MascaraEdicao::Caixa::Alta)
        return c.toUpper();
    if (caixa == MascaraEdicao::Caixa::Baixa)
        return c.toLower();
    return c;
}

// "mask;1;_": the two trailing one-character sections, when present.
void separarSecoes(const QString &texto, QString *mascara, QString *guarda, QChar *branco)
{
    *mascara = texto;
    const auto secaoFinal = [](const QString &t) {
        // A section starts at a ';' in the second-to-last place, unless a backslash escapes it.
        // Tracing "00000\-000;0;_": ";_" is split off, then ";0", giving blank '_', keep "0" and
        // mask "00000\-000". "abc;1" gives only keep "1" and leaves the blank as it was; with no
        // section, keep stays empty, so literals are not kept.
        return t.size() >= 2 && t.at(t.size() - 2) == QLatin1Char(';')
            && (t.size() < 3 || t.at(t.size() - 3) != QLatin1Char('\\'));
    };
    if (secaoFinal(*mascara)) {
        const QChar ultimo = mascara->back();
        mascara->chop(2);
        if (secaoFinal(*mascara)) {
            *branco = ultimo;
            *guarda = mascara->back();
            mascara->chop(2);
        } else {
            *guarda = ultimo;
        }
    }
}

} // namespace

MascaraEdicao MascaraEdicao::ler(const QString &texto)
{
    MascaraEdicao m;
    QString mascara, guarda;
    separarSecoes(texto, &mascara, &guarda, &m.branco);
    m.guardaLiterais = guarda == QLatin1String("1");
    // The case set by '>' or '<' holds for every later position until another case mark, and "<>"
    // puts it back to as typed.
    Caixa caixa = Caixa::Livre;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        // A lone backslash at the very end has nothing to escape, so it falls through to the last
        // branch and becomes a literal itself.
        if (c == QLatin1Char('\\') && i + 1 < mascara.size()) {
            m.posicoes.append({Tipo::Literal, mascara.at(++i), caixa});
        } else if (c == QLatin1Char('<') && i + 1 < mascara.size()
            && mascara.at(i + 1) == QLatin1Char('>')) {
            caixa = Caixa::Livre;
            ++i;
        } else if (c == QLatin1Char('<')) {
            caixa = Caixa::Baixa;
        } else if (c == QLatin1Char('>')) {
            caixa = Caixa::Alta;
        } else if (c == QLatin1Char('!')) {
            continue;
        } else if (c == QLatin1Char('_')) {
            m.posicoes.append({Tipo::Literal, QLatin1Char(' '), caixa});
        } else {
            const Tipo t = tipoDe(c);
            // Literal positions carry their character; editable ones carry a null QChar.
            m.posicoes.append({t, t == Tipo::Literal ? c : QChar(), caixa});
        }
    }
    return m;
}

QString aplicarMascara(const QString &valor, const QString &mascara)
{
    const MascaraEdicao m = MascaraEdicao::ler(mascara);
    // With literals kept, the stored value already holds them and is shown as it is.
    if (valor.isEmpty() || m.vazia() || m.guardaLiterais)
        return valor;
    QString saida;
    qsizetype k = 0;
    for (const auto &p : m.posicoes) {
        // Stops as soon as the value runs out, so literals after the last character are not shown.
        // Through "00000\-000", "123" gives "123" and "123456" gives "12345-6".
        if (k >= valor.size())
            break;
        if (p.tipo == Tipo::Literal)
            saida += p.literal;
        else
            saida += comCaixa(valor.at(k++), p.caixa);
    }
    // Characters beyond the mask are shown rather than hidden.
    return saida + valor.mid(k);
}

QString valorDaMascara(const QString &texto, const QString &mascara)
{
    const MascaraEdicao m = MascaraEdicao::ler(mascara);
    if (m.vazia())
        return texto;
    QString saida;
    // Text and mask are read position by position, so the text must hold one character per
    // position, literals included; characters past the mask are dropped.
    for (qsizetype i = 0; i < m.posicoes.size() && i < texto.size(); ++i) {
        const auto &p = m.posicoes.at(i);
        const QChar c = texto.at(i);
        if (p.tipo == Tipo::Literal) {
            if (m.guardaLiterais)
                saida += c;
        } else {
            // The blank becomes a space so that trailing blanks are trimmed below. Through the CEP
            // mask, "12345-___" gives "12345", while a blank inside, as in "12_45-678", stays a
            // space: "12 45678".
            saida += c == m.branco ? QLatin1Char(' ') : comCaixa(c, p.caixa);
        }
    }
    while (saida.endsWith(QLatin1Char(' ')))
        saida.chop(1);
    // Literals alone mean nothing was typed.
    if (m.guardaLiterais) {
        bool digitado = false;
        // saida lines up with the positions here only because keeping literals adds one character
        // for each position.
        for (qsizetype i = 0; i < saida.size() && i < m.posicoes.size(); ++i)
            digitado = digitado
                || (m.posicoes.at(i).tipo != Tipo::Literal && saida.at(i) != QLatin1Char(' '));
        if (!digitado)
            return {};
    }
    return saida;
}

} // namespace vosk::data
