#pragma once

#include "client/widgets/ComboDados.h"

#include <QPointer>

namespace vosk::data {
class DataSetTableModel;
}

namespace vosk::widgets {

// A drop-down list over the rows of another dataset, bound to a key field: it shows the text
// of the row whose key equals the field (`campoExibicao`) and stores the key of the row chosen
// (`campoChave`). Bound to a lookup field of its dataset, it takes the list, the key and the
// text from the field's definition and stores the key into the field's keyFields. More list
// fields show as columns of the drop-down. Delete (or Backspace) clears a field that is not
// required. The list's dataset is read, never moved.
class DBLookupCombo : public ComboDados
{
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget *parent = nullptr);
    DBLookupCombo(DataSource *dataSource, const QString &campo, data::ClientDataSet *lista,
        const QString &campoChave, const QString &campoExibicao, QWidget *parent = nullptr);

    void setLookup(
        data::ClientDataSet *lista, const QString &campoChave, const QString &campoExibicao);
    // Fields of the list shown in the drop-down after the text (columns).
    void setCamposLista(const QStringList &campos);
    data::ClientDataSet *lista() const;

protected:
    void limpar(data::Field &campo) override; // the key field

private:
    struct Definicao
    {
        data::ClientDataSet *lista = nullptr;
        QString chave, exibicao, destino; // destino: the field written
    };
    Definicao definicao() const;
    void exibir();
    void escolher(int linha);
    void montarModelo();

    QPointer<data::ClientDataSet> m_lista;
    QString m_chave, m_exibicao;
    QStringList m_camposLista;
    data::DataSetTableModel *m_modelo = nullptr;
};

} // namespace vosk::widgets
