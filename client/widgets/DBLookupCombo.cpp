/*
 * Binds a combo box to a key field and fills it from another dataset's rows through a
 * DataSetTableModel. definicao decides where the list, key, text and written field come from:
 * values given to setLookup win, otherwise a lookup field's own definition is used. exibir builds
 * the model if needed, searches the list for the row whose key equals the written field's value,
 * and selects that row with signals blocked. escolher runs when the user activates a row and
 * writes that row's key through the binding.
 */
#include "client/widgets/DBLookupCombo.h"

#include "client/data/ClientDataSet.h"
#include "client/data/DataSetTableModel.h"
#include "client/data/Valores.h"

#include <QHeaderView>
#include <QTableView>

namespace vosk::widgets {

using data::ClientDataSet;
using data::Field;
using data::FieldKind;

DBLookupCombo::DBLookupCombo(QWidget *parent)
    : ComboDados(parent)
{
    m_vinculo->exibir = [this] { exibir(); };
    // activated is emitted only for a user's choice, not for setCurrentIndex, so showing a value
    // never writes it back.
    connect(this, &QComboBox::activated, this, &DBLookupCombo::escolher);
}

DBLookupCombo::DBLookupCombo(DataSource *dataSource, const QString &campo, ClientDataSet *lista,
    const QString &campoChave, const QString &campoExibicao, QWidget *parent)
    : DBLookupCombo(parent)
{
    setLookup(lista, campoChave, campoExibicao);
    setDataField(campo);
    setDataSource(dataSource);
}

void DBLookupCombo::setLookup(
    ClientDataSet *lista, const QString &campoChave, const QString &campoExibicao)
{
    m_lista = lista;
    m_chave = campoChave;
    m_exibicao = campoExibicao;
    m_vinculo->recarregar();
}

void DBLookupCombo::setCamposLista(const QStringList &campos)
{
    m_camposLista = campos;
    // The model is dropped so that montarModelo builds one with the new columns. Otherwise it
    // would be reused, because its dataset is unchanged.
    delete m_modelo;
    m_modelo = nullptr;
    m_vinculo->recarregar();
}

DBLookupCombo::Definicao DBLookupCombo::definicao() const
{
    // With an explicit list, the field written (destino) is the bound field itself.
    if (m_lista)
        return {m_lista, m_chave, m_exibicao, dataField()};
    const Field *f = campo();
    if (f && f->fieldKind() == FieldKind::Lookup && f->lookupDataSet)
        return {f->lookupDataSet, f->lookupKeyFields, f->lookupResultField, f->keyFields};
    return {};
}

ClientDataSet *DBLookupCombo::lista() const
{
    return definicao().lista;
}

void DBLookupCombo::montarModelo()
{
    const Definicao d = definicao();
    // Rebuilt only when the list dataset changes, so repeated exibir calls don't stack more
    // connections.
    if (m_modelo && m_modelo->dataSet() == d.lista)
        return;
    delete m_modelo;
    m_modelo = nullptr;
    if (!d.lista)
        return;
    m_modelo = new data::DataSetTableModel(d.lista, this);
    // The display field comes first so that setModelColumn(0) shows it in the closed combo.
    m_modelo->setColunas(QStringList {d.exibicao} + m_camposLista);
    m_modelo->somenteLeitura = true;
    const QSignalBlocker bloqueio(this);
    setModel(m_modelo);
    setModelColumn(0);
    // Connected after the list's own handling, which makes the first row current when rows
    // arrive: the combo shows the row the field holds, or none.
    connect(m_modelo, &QAbstractItemModel::modelReset, m_vinculo, &VinculoCampo::recarregar);
    for (const auto sinal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_modelo, sinal, this, [this] { exibir(); });
    connect(m_modelo, &QAbstractItemModel::layoutChanged, this, [this] { exibir(); });
    // A table view is used only when there are extra columns; otherwise the combo's default list
    // shows the single text column.
    if (!m_camposLista.isEmpty()) {
        auto *tabela = new QTableView(this);
        tabela->horizontalHeader()->hide();
        tabela->verticalHeader()->hide();
        tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
        tabela->setShowGrid(false);
        setView(tabela);
    }
}

void DBLookupCombo::exibir()
{
    montarModelo();
    const Definicao d = definicao();
    const Field *f = campo();
    // Stays -1, an empty combo, when the value is null, the list is closed or no key matches.
    int linha = -1;
    if (f && d.lista && d.lista->active()) {
        // The value is read from destino in the bound field's dataset, so for a lookup field it is
        // the key field's value.
        const Field *destino = f->dataSet()->findField(d.destino);
        const Field *chave = d.lista->findField(d.chave);
        const packet::Value valor = destino ? destino->value() : packet::Value();
        if (chave && !packet::isNull(valor)) {
            // Stops at the first match, so with duplicate keys the earliest row is shown. Example:
            // keys 3, 7, 7 and value 7 select row 1.
            for (int i = 0; i < d.lista->recordCount() && linha < 0; ++i) {
                if (data::compararValores(d.lista->valueAt(i, chave), valor) == 0)
                    linha = i;
            }
        }
    }
    const QSignalBlocker bloqueio(this);
    setCurrentIndex(linha);
}

void DBLookupCombo::escolher(int linha)
{
    const Definicao d = definicao();
    // Rows out of range, such as -1 from an emptied list, are ignored.
    if (!d.lista || linha < 0 || linha >= d.lista->recordCount())
        return;
    const Field *chave = d.lista->findField(d.chave);
    if (!chave)
        return;
    const packet::Value valor = d.lista->valueAt(linha, chave);
    // The binding's escrever gives the bound field; the key is written to destino in that field's
    // dataset.
    m_vinculo->escrever([&](Field &f) { f.dataSet()->fieldByName(d.destino)->setValue(valor); });
}

void DBLookupCombo::limpar(Field &campo)
{
    // Clears the field that escolher writes, so for a lookup field this clears its key field.
    campo.dataSet()->fieldByName(definicao().destino)->clear();
}

} // namespace vosk::widgets
