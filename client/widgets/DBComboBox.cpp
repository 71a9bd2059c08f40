/*
 * Binds a fixed list of caption/value items to a field. exibir selects the item whose value
 * matches the field's text, and a user's choice, arriving through activated, stores that item's
 * value.
 */
#include "client/widgets/DBComboBox.h"

#include "client/data/Field.h"

namespace vosk::widgets {

using data::Field;

DBComboBox::DBComboBox(QWidget *parent)
    : ComboDados(parent)
{
    m_vinculo->exibir = [this] { exibir(); };
    connect(this, &QComboBox::activated, this, &DBComboBox::escolher);
}

DBComboBox::DBComboBox(
    DataSource *dataSource, const QString &campo, const QList<ItemFixo> &itens, QWidget *parent)
    : DBComboBox(parent)
{
    setItens(itens);
    setDataField(campo);
    setDataSource(dataSource);
}

void DBComboBox::setItens(const QList<ItemFixo> &itens)
{
    m_itens = itens;
    // Blocks the combo's signals while the items are replaced; recarregar then shows the field
    // afresh against the new list.
    const QSignalBlocker bloqueio(this);
    clear();
    for (const auto &i : itens)
        addItem(i.texto, i.valor);
    m_vinculo->recarregar();
}

void DBComboBox::exibir()
{
    const Field *f = campo();
    setCurrentIndex(f && !f->isNull() ? indiceDoValor(m_itens, f->asString()) : -1);
}

void DBComboBox::escolher(int indice)
{
    if (indice < 0 || indice >= m_itens.size())
        return;
    const QString valor = m_itens.at(indice).valor;
    m_vinculo->escrever([&](Field &f) { f.setAsString(valor); });
}

} // namespace vosk::widgets
