#include "core/Texto.h"

namespace vosk {

namespace {

bool ehBranco(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= ' ';
}

struct Leitor
{
    const QString &texto;
    qsizetype pos = 0;

    // A NUL character ends the text, as it would end the original's string.
    bool fim() const { return pos >= texto.size() || texto.at(pos).isNull(); }
    QChar atual() const { return fim() ? QChar() : texto.at(pos); }
    void pularBrancos()
    {
        while (!fim() && ehBranco(atual()))
            ++pos;
    }
};

// From an opening quote to its closing one; an unclosed quote runs to the end.
QString itemEntreAspas(Leitor &l)
{
    QString item;
    ++l.pos;
    while (!l.fim()) {
        if (l.atual() == QLatin1Char('"')) {
            ++l.pos;
            if (l.atual() != QLatin1Char('"'))
                break;
        }
        item.append(l.atual());
        ++l.pos;
    }
    return item;
}

QString itemSimples(Leitor &l, QChar delimitador)
{
    const qsizetype inicio = l.pos;
    while (!l.fim() && l.atual().unicode() > ' ' && l.atual() != delimitador)
        ++l.pos;
    return l.texto.mid(inicio, l.pos - inicio);
}

} // namespace

QStringList SepararTexto(QChar delimitador, const QString &texto)
{
    QStringList itens;
    Leitor l {texto};
    l.pularBrancos();
    while (!l.fim()) {
        if (l.atual() == QLatin1Char('"'))
            itens.append(itemEntreAspas(l));
        else
            itens.append(itemSimples(l, delimitador));
        l.pularBrancos();
        if (!l.fim() && l.atual() == delimitador) {
            ++l.pos;
            if (l.fim())
                itens.append(QString());
            l.pularBrancos();
        }
    }
    return itens;
}

} // namespace vosk
