/*
 * ModeloGrade puts a parsed grid layout over a DataSetTableModel. setColunasGrade drops hidden
 * columns and hands the remaining field names to the base model; layout() then maps each model
 * column to its entry by field name and caches that map until the next reset or layout change.
 * data, headerData, flags and setData use that entry for titles, formats, fixed-value captions,
 * check boxes and read-only columns. An editable lookup field is edited through one key text, its
 * key fields' texts joined by Separador: itensLookup builds the choices, data returns the current
 * key and escreverLookup writes a chosen key back into the key fields.
 */
#include "client/widgets/ModeloGrade.h"

#include "client/data/ClientDataSet.h"
#include "client/data/Formato.h"
#include "client/data/SilentAbort.h"
#include "core/Erro.h"

#include <QHash>

namespace vosk::widgets {

using data::Field;

namespace {

// Between the values of a lookup's key, which none of them holds.
const QChar Separador(0x1f);

// Splits a ';' list of field names and trims each one, skipping empty pieces, so "a; b;" gives
// ["a", "b"].
QStringList Campos(const QString &lista)
{
    QStringList campos;
    for (const QString &c : lista.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        campos << c.trimmed();
    return campos;
}

// The key of row `linha` of `ds` on these fields, as one text.
QString Chave(data::ClientDataSet &ds, int linha, const QStringList &campos)
{
    // The values are joined in the order of `campos`. A key read here is compared with one built
    // from the lookup dataset, so keyFields and lookupKeyFields must list their fields in matching
    // order.
    QStringList valores;
    for (const QString &c : campos)
        valores << packet::toText(ds.valueAt(linha, ds.fieldByName(c)));
    return valores.join(Separador);
}

} // namespace

bool ModeloGrade::lookupEditavel(const Field *campo)
{
    // A lookup can only be edited through its key fields, so it needs a lookup dataset, at least
    // one key field and no read-only flag on itself.
    if (!campo || campo->fieldKind() != data::FieldKind::Lookup || !campo->lookupDataSet
        || campo->keyFields.isEmpty() || campo->readOnly)
        return false;
    // Every key field must exist in the field's own dataset and be writable, or the chosen key
    // could not be stored in full.
    for (const QString &c : Campos(campo->keyFields)) {
        const Field *chave = campo->dataSet()->findField(c);
        if (!chave || chave->readOnly)
            return false;
    }
    return true;
}

QList<ItemFixo> ModeloGrade::itensLookup(const Field *campo)
{
    QList<ItemFixo> itens;
    data::ClientDataSet *lista = campo->lookupDataSet;
    // With no lookup dataset, or one that is not active, there are no choices, and an empty list
    // is returned.
    if (!lista || !lista->active())
        return itens;
    const QStringList chaves = Campos(campo->lookupKeyFields);
    const Field *resultado = lista->fieldByName(campo->lookupResultField);
    // Each row of the lookup dataset gives one choice: the caption is the result field's text and
    // the value is the row's key. That value is in the same form data() returns for EditRole, so
    // the editor can find the current row.
    for (int i = 0; i < lista->recordCount(); ++i)
        itens.append({packet::toText(lista->valueAt(i, resultado)), Chave(*lista, i, chaves)});
    return itens;
}

bool ModeloGrade::escreverLookup(const QModelIndex &index, const Field *campo, const QString &chave)
{
    data::ClientDataSet *ds = dataSet();
    const QStringList campos = Campos(campo->keyFields);
    const QStringList valores = chave.split(Separador);
    // A key with a different number of parts than there are key fields, for example "1" for two
    // key fields, is refused without touching the dataset.
    if (!ds || valores.size() != campos.size())
        return false;
    try {
        // recNo is 1-based, so model row 0 is record 1. Moving the cursor only when it sits
        // elsewhere avoids leaving the current row, which makes the dataset post it.
        if (ds->recNo() != index.row() + 1)
            ds->setRecNo(index.row() + 1);
        // A row in Browse state is put into edit only when autoEdit allows it. Otherwise the user
        // gets an error message instead of a silent no-op.
        if (ds->state() == data::DataSetState::Browse) {
            if (!autoEdit)
                throw Erro(QStringLiteral("O registro não está em edição."));
            ds->edit();
        }
        for (int i = 0; i < campos.size(); ++i)
            ds->fieldByName(campos.at(i))->setText(valores.at(i));
        return true;
    } catch (const data::SilentAbort &) {
        return false;
    } catch (const Erro &e) {
        emit erro(e.mensagem());
    } catch (const std::exception &e) {
        emit erro(QString::fromUtf8(e.what()));
    }
    return false;
}

ModeloGrade::ModeloGrade(data::ClientDataSet *dataSet, QObject *parent)
    : DataSetTableModel(dataSet, parent)
{
    // A reset can change which fields back which columns, so the column-to-entry cache is dropped
    // and field labels are filled again.
    connect(this, &QAbstractItemModel::modelReset, this, [this] {
        m_entradaValida = false;
        nomearCampos();
    });
}

// A field without a caption takes its column's title: what the window calls it is what its
// messages say ("O campo 'Sigla' deve ter um valor.").
void ModeloGrade::nomearCampos()
{
    for (int i = 0; i < columnCount(); ++i) {
        const ColunaGrade *c = layout(i);
        Field *f = campoDaColuna(i);
        // Only an empty label is filled, so a caption the field already has is never overwritten.
        if (c && f && f->displayLabel.isEmpty() && !c->titulo.trimmed().isEmpty())
            f->displayLabel = c->titulo.trimmed();
    }
}

void ModeloGrade::setColunasGrade(const QList<ColunaGrade> &colunas)
{
    // The old mapping points into the old list, so it is marked invalid before the list is
    // rebuilt.
    m_layout.clear();
    m_entradaValida = false;
    QStringList nomes;
    for (const ColunaGrade &c : colunas) {
        // A width of 0 means hidden. Such columns are neither shown nor kept in m_layout.
        if (c.largura == 0)
            continue;
        m_layout << c;
        nomes << c.campo;
    }
    setColunas(nomes);
    nomearCampos();
}

const ColunaGrade *ModeloGrade::layout(int coluna) const
{
    if (!m_entradaValida) {
        // Columns whose field is absent are not shown: each field finds its entry by name,
        // regardless of case, the first of a name (put in last) standing for it. A grid of
        // thousands of columns would walk the entries for each.
        QHash<QString, int> entradas;
        entradas.reserve(m_layout.size());
        // Walking backwards lets the earliest entry of a name overwrite later ones. Entries [A, B,
        // a] leave "a" mapped to 0.
        for (qsizetype k = m_layout.size() - 1; k >= 0; --k)
            entradas.insert(m_layout.at(k).campo.toCaseFolded(), int(k));
        m_entrada.clear();
        for (int i = 0; i < columnCount(); ++i) {
            const Field *f = campoDaColuna(i);
            // Columns without a field, or whose field has no entry, map to -1 and are shown with
            // the base model's defaults.
            m_entrada << (f ? entradas.value(f->fieldName().toCaseFolded(), -1) : -1);
        }
        m_entradaValida = true;
    }
    const int e = coluna >= 0 && coluna < m_entrada.size() ? m_entrada.at(coluna) : -1;
    return e >= 0 ? &m_layout.at(e) : nullptr;
}

ColunaGrade ModeloGrade::colunaGrade(int coluna) const
{
    if (const ColunaGrade *c = layout(coluna))
        return *c;
    // Without an entry the result carries only the field name. Every other member keeps its
    // default: width -1, no title, editable.
    ColunaGrade c;
    if (const Field *f = campoDaColuna(coluna))
        c.campo = f->fieldName();
    return c;
}

int ModeloGrade::colunaDoCampo(const QString &campo) const
{
    for (int i = 0; i < columnCount(); ++i) {
        // The match ignores case and stops at the first column found.
        if (campoDaColuna(i)->fieldName().compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant ModeloGrade::data(const QModelIndex &index, int role) const
{
    // For an editable lookup, the edit value is always the joined key of the row's key fields,
    // whatever the layout says, so the list editor can select the current choice.
    if (role == Qt::EditRole && dataSet() && index.row() < dataSet()->recordCount()
        && lookupEditavel(campoDaColuna(index.column())))
        return Chave(*dataSet(), index.row(), Campos(campoDaColuna(index.column())->keyFields));
    const ColunaGrade *c = layout(index.column());
    if (!c || !dataSet() || index.row() >= dataSet()->recordCount())
        return DataSetTableModel::data(index, role);
    const bool exibicao = role == Qt::DisplayRole;
    // Check box columns show no text, since their state comes through CheckStateRole. Fixed-value
    // columns edit the stored value and display its caption: with items {"Custo", "C"} a stored
    // "C" displays "Custo", while an unknown "Z" displays "Z".
    if ((exibicao || role == Qt::EditRole) && (c->caixaMarcacao() || !c->itens.isEmpty())) {
        if (c->caixaMarcacao())
            return QVariant();
        const QString valor = DataSetTableModel::data(index, Qt::EditRole).toString();
        if (!exibicao)
            return valor;
        const int i = indiceDoValor(c->itens, valor);
        return i < 0 ? valor : c->itens.at(i).texto;
    }
    if (role == Qt::CheckStateRole && c->caixaMarcacao()) {
        const QString valor = DataSetTableModel::data(index, Qt::EditRole).toString();
        return valor == c->marcado ? Qt::Checked : Qt::Unchecked;
    }
    // The column's format replaces the base model's display text. A value the format cannot handle
    // shows as an empty cell rather than throwing out of the view.
    if (exibicao && !c->formato.isEmpty()) {
        try {
            return data::formatarValor(
                dataSet()->valueAt(index.row(), campoDaColuna(index.column())), c->formato);
        } catch (const std::exception &) {
            return QVariant();
        }
    }
    // Only the horizontal alignment comes from the layout, and vertical centring is added to it.
    if (role == Qt::TextAlignmentRole && c->alinhamento)
        return QVariant::fromValue(c->alinhamento | Qt::AlignVCenter);
    return DataSetTableModel::data(index, role);
}

QVariant ModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // An empty title falls back to the base model's header, the field's label or name.
        if (const ColunaGrade *c = layout(section); c && !c->titulo.isEmpty())
            return c->titulo;
    }
    return DataSetTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModeloGrade::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = DataSetTableModel::flags(index);
    // Lookup fields are editable only through their key fields, so the flag is added here when the
    // model is not read-only. A read-only column removes it again just below.
    if (!somenteLeitura && lookupEditavel(campoDaColuna(index.column())))
        f |= Qt::ItemIsEditable;
    const ColunaGrade *c = layout(index.column());
    if (c && c->somenteLeitura)
        f &= ~Qt::ItemIsEditable;
    // A check box column is toggled, not typed in: the grid opens no editor on it.
    if (c && c->caixaMarcacao() && (f & Qt::ItemIsEditable))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ModeloGrade::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const Field *campo = campoDaColuna(index.column());
    // flags() is checked again so that a read-only column or model refuses a lookup key written
    // directly through setData.
    if (role == Qt::EditRole && lookupEditavel(campo))
        return (flags(index) & Qt::ItemIsEditable)
            && escreverLookup(index, campo, value.toString());
    const ColunaGrade *c = layout(index.column());
    if (role == Qt::CheckStateRole && c && c->caixaMarcacao()) {
        // Checked stores marcado and anything else stores desmarcado: with "S"/"N" a ticked box
        // writes "S" to the field.
        const bool marcar = value.value<Qt::CheckState>() == Qt::Checked;
        return DataSetTableModel::setData(index, marcar ? c->marcado : c->desmarcado, Qt::EditRole);
    }
    return DataSetTableModel::setData(index, value, role);
}

} // namespace vosk::widgets
