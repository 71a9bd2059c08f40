#pragma once

#include "client/widgets/ComboDados.h"
#include "client/widgets/ItemFixo.h"

namespace vosk::widgets {

// A drop-down list of fixed values bound to a field: shows the caption of the value stored
// and stores the value of the caption chosen ("Pessoa Física" stores "F"). A value that no
// item stores (null included) shows nothing. Delete (or Backspace) clears a field that is not
// required.
class DBComboBox : public ComboDados
{
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent = nullptr);
    DBComboBox(DataSource *dataSource, const QString &campo, const QList<ItemFixo> &itens,
        QWidget *parent = nullptr);

    void setItens(const QList<ItemFixo> &itens);
    // Lines "caption<TAB>value".
    void setItens(const QStringList &linhas) { setItens(lerItensFixos(linhas)); }
    const QList<ItemFixo> &itens() const { return m_itens; }

private:
    void exibir();
    void escolher(int indice);

    QList<ItemFixo> m_itens;
};

} // namespace vosk::widgets
