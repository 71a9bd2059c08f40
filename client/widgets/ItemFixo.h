#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vosk::widgets {

// One choice of a combo of fixed values: the caption shown and the value stored
// ("Pessoa Física" / "F").
struct ItemFixo
{
    QString texto;
    QString valor;
    bool operator==(const ItemFixo &) const = default;
};

// Lines "caption<TAB>value", as the windows list them; a line without a tab stores its caption.
inline QList<ItemFixo> lerItensFixos(const QStringList &linhas)
{
    QList<ItemFixo> itens;
    for (const QString &l : linhas) {
        const qsizetype tab = l.indexOf(QLatin1Char('\t'));
        itens.append(tab < 0 ? ItemFixo {l, l} : ItemFixo {l.left(tab), l.mid(tab + 1)});
    }
    return itens;
}

// The position of the item storing `valor` (-1 when none does).
inline int indiceDoValor(const QList<ItemFixo> &itens, const QString &valor)
{
    for (int i = 0; i < itens.size(); ++i) {
        if (itens.at(i).valor == valor)
            return i;
    }
    return -1;
}

} // namespace vosk::widgets
