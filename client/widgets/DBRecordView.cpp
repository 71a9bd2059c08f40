/*
 * Builds a scrolled form with a caption and a data-aware control for each field of the data
 * source's dataset, and rebuilds it when the fields change. camposDesejados picks the fields: an
 * explicit list, or every visible field that is not a nested dataset. criarControle chooses each
 * control first by the per-field settings kept in lower-case maps, then by data type. montar lays
 * the captions and controls out in a two-column grid and replaces the previous panel. The names
 * shown and their assinatura are kept so that data changes and reopenings rebuild the form only
 * when the fields or their definitions differ.
 */
#include "client/widgets/DBRecordView.h"

#include "client/data/ClientDataSet.h"
#include "client/widgets/DBCheckBox.h"
#include "client/widgets/DBComboBox.h"
#include "client/widgets/DBDateEdit.h"
#include "client/widgets/DBImage.h"
#include "client/widgets/DBLookupCombo.h"
#include "client/widgets/DBMemo.h"
#include "client/widgets/DBNumberEdit.h"
#include "client/widgets/DataSource.h"

#include <QGridLayout>
#include <QLabel>

namespace vosk::widgets {

using data::ClientDataSet;
using data::Field;
using packet::FieldType;

DataSource *DBRecordView::dataSource() const
{
    return m_dataSource;
}

DBRecordView::DBRecordView(QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

DBRecordView::DBRecordView(DataSource *dataSource, QWidget *parent)
    : DBRecordView(parent)
{
    setDataSource(dataSource);
}

void DBRecordView::setDataSource(DataSource *dataSource)
{
    // The old connections are dropped first so the previous source stops driving this view.
    for (const auto &c : std::as_const(m_conexoes))
        disconnect(c);
    m_conexoes.clear();
    m_dataSource = dataSource;
    if (dataSource)
        m_conexoes << connect(
            dataSource, &DataSource::dataChanged, this, &DBRecordView::aoMudarDados)
                   << connect(dataSource, &DataSource::dataSetTrocado, this, &DBRecordView::montar)
                   // the window gives its fields their captions as the dataset opens, after
                   // the panel was first laid out
                   << connect(dataSource, &DataSource::opened, this, &DBRecordView::aoAbrir);
    // Built at once, even without a source, which gives an empty panel.
    montar();
}

void DBRecordView::setCampos(const QStringList &campos)
{
    m_campos = campos;
    montar();
}

void DBRecordView::setItensCampo(const QString &campo, const QList<ItemFixo> &itens)
{
    // Keys are lower-cased, so settings match field names in any case; controle and rotulo look
    // them up the same way.
    m_itens.insert(campo.toLower(), itens);
    montar();
}

void DBRecordView::setCheckCampo(
    const QString &campo, const QString &marcado, const QString &desmarcado)
{
    m_checks.insert(campo.toLower(), {marcado, desmarcado});
    montar();
}

void DBRecordView::setLookupCampo(const QString &campo, ClientDataSet *lista,
    const QString &campoChave, const QString &campoExibicao)
{
    m_lookups.insert(campo.toLower(), {lista, campoChave, campoExibicao});
    montar();
}

QWidget *DBRecordView::controle(const QString &campo) const
{
    return m_controles.value(campo.toLower());
}

QLabel *DBRecordView::rotulo(const QString &campo) const
{
    return m_rotulos.value(campo.toLower());
}

QStringList DBRecordView::camposDesejados() const
{
    const ClientDataSet *ds = m_dataSource ? m_dataSource->dataSet() : nullptr;
    QStringList campos;
    // A missing or closed dataset gives no fields, so montar shows an empty panel.
    if (!ds || !ds->active())
        return campos;
    if (!m_campos.isEmpty()) {
        for (const QString &c : m_campos) {
            // Names that are not found are skipped, and the dataset's own spelling of each name is
            // kept.
            if (const Field *f = ds->findField(c))
                campos << f->fieldName();
        }
        return campos;
    }
    for (int i = 0; i < ds->fieldCount(); ++i) {
        const Field *f = ds->field(i);
        // Nested dataset fields get no control.
        if (f->visible && f->dataType() != FieldType::Dataset)
            campos << f->fieldName();
    }
    return campos;
}

// What the controls and captions are made from, field by field.
QStringList DBRecordView::assinatura(const QStringList &campos) const
{
    QStringList a;
    const ClientDataSet *ds = m_dataSource ? m_dataSource->dataSet() : nullptr;
    if (!ds)
        return a;
    for (const QString &c : campos) {
        const Field *f = ds->findField(c);
        if (!f)
            continue;
        // Each field adds its name, its caption and one line with type, kind, required flag,
        // display width, size and lookup list address. Comparing these lists shows whether a
        // definition changed.
        a << f->fieldName() << f->displayLabel
          << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(int(f->dataType()))
                 .arg(int(f->fieldKind()))
                 .arg(f->required)
                 .arg(f->displayWidth)
                 .arg(f->size())
                 .arg(quintptr(f->lookupDataSet));
    }
    return a;
}

void DBRecordView::setMemoCampo(const QString &campo)
{
    // Takes effect at the next montar; unlike the other setters, it does not rebuild.
    m_memos.insert(campo.toLower());
}

void DBRecordView::setAlturaDoConteudo(bool pedir)
{
    m_alturaDoConteudo = pedir;
    updateGeometry();
}

QSize DBRecordView::sizeHint() const
{
    QSize tamanho = QScrollArea::sizeHint();
    if (m_alturaDoConteudo && widget())
        tamanho.setHeight(widget()->sizeHint().height() + 2 * frameWidth());
    return tamanho;
}

void DBRecordView::aoAbrir()
{
    // Reopening with the same fields and definitions keeps the controls. A caption set as the
    // dataset opens changes the signature and forces a rebuild.
    if (m_manterControles && widget() && camposDesejados() == m_mostrados
        && assinatura(m_mostrados) == m_assinatura) {
        return;
    }
    montar();
}

void DBRecordView::aoMudarDados()
{
    // Closed, a view that keeps its controls keeps them for the next open (they show nothing).
    const ClientDataSet *ds = m_dataSource ? m_dataSource->dataSet() : nullptr;
    // Without this, closing would empty camposDesejados and remove the controls.
    if (m_manterControles && ds && !ds->active())
        return;
    // Rebuilds only when the list of fields changes; a plain change of values leaves the controls
    // in place.
    if (camposDesejados() != m_mostrados)
        montar();
}

QWidget *DBRecordView::criarControle(const QString &nome, QWidget *pai)
{
    const Field *f = m_dataSource->dataSet()->findField(nome);
    const QString chave = nome.toLower();
    QWidget *w = nullptr;
    // Checked in this order: fixed items, check values, explicit lookup, a lookup field's own
    // definition, and finally the data type.
    if (m_itens.contains(chave)) {
        w = new DBComboBox(m_dataSource, nome, m_itens.value(chave), pai);
    } else if (m_checks.contains(chave)) {
        auto *c = new DBCheckBox(pai);
        c->setValores(m_checks.value(chave).marcado, m_checks.value(chave).desmarcado);
        c->setDataField(nome);
        c->setDataSource(m_dataSource);
        w = c;
    } else if (m_lookups.contains(chave)) {
        const Lookup &l = m_lookups[chave];
        w = new DBLookupCombo(m_dataSource, nome, l.lista, l.chave, l.exibicao, pai);
    } else if (f->fieldKind() == data::FieldKind::Lookup && f->lookupDataSet) {
        // With a null list, the combo takes the lookup from the field's definition.
        w = new DBLookupCombo(m_dataSource, nome, nullptr, {}, {}, pai);
    } else {
        switch (f->dataType()) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt:
        case FieldType::Float:
        case FieldType::Numeric:
            w = new DBNumberEdit(m_dataSource, nome, pai);
            break;
        case FieldType::Date:
        case FieldType::DateTime:
            w = new DBDateEdit(m_dataSource, nome, pai);
            break;
        case FieldType::Boolean:
            w = new DBCheckBox(m_dataSource, nome, QString(), pai);
            break;
        case FieldType::Memo:
            w = new DBMemo(m_dataSource, nome, pai);
            w->setMinimumHeight(w->fontMetrics().height() * 4);
            break;
        case FieldType::Blob: {
            // A blob marked with setMemoCampo holds text; any other blob is shown as a picture,
            // scaled rather than stretched.
            if (m_memos.contains(chave)) {
                w = new DBMemo(m_dataSource, nome, pai);
                w->setMinimumHeight(w->fontMetrics().height() * 4);
                break;
            }
            auto *imagem = new DBImage(m_dataSource, nome, pai);
            imagem->setEsticar(false);
            imagem->setMinimumSize(130, 80);
            w = imagem;
            break;
        }
        default:
            w = new DBEdit(m_dataSource, nome, pai);
            break;
        }
    }
    // Width from the field's display width (or size), within reason.
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) {
        // Example: displayWidth 0 and size 100 give 100, capped at 60 characters; with a '0' 7
        // pixels wide that is 60*7+24 = 444 pixels.
        int caracteres = f->displayWidth > 0 ? f->displayWidth : f->size();
        if (caracteres <= 0)
            caracteres = f->dataType() == FieldType::DateTime ? 20 : 12;
        const int digito = w->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        w->setMinimumWidth(std::min(std::max(caracteres, 4), 60) * digito + 24);
    }
    w->setObjectName(nome);
    return w;
}

void DBRecordView::montar()
{
    const QStringList campos = camposDesejados();
    auto *painel = new QWidget;
    auto *grade = new QGridLayout(painel);
    m_controles.clear();
    m_rotulos.clear();
    for (int i = 0; i < campos.size(); ++i) {
        // Not null, because camposDesejados returned only fields it found in this same dataset.
        const Field *f = m_dataSource->dataSet()->findField(campos.at(i));
        auto *rotulo = new QLabel(f->rotulo(), painel);
        // Required fields get bold captions.
        if (f->required) {
            QFont negrito = rotulo->font();
            negrito.setBold(true);
            rotulo->setFont(negrito);
        }
        QWidget *w = criarControle(campos.at(i), painel);
        // The buddy lets the caption's shortcut move focus to the control.
        rotulo->setBuddy(w);
        grade->addWidget(rotulo, i, 0, Qt::AlignLeft | Qt::AlignTop);
        grade->addWidget(w, i, 1, Qt::AlignLeft);
        m_controles.insert(campos.at(i).toLower(), w);
        m_rotulos.insert(campos.at(i).toLower(), rotulo);
    }
    grade->setColumnStretch(1, 1);
    // An empty stretching row after the last field keeps the rows packed at the top.
    grade->setRowStretch(int(campos.size()), 1);
    m_mostrados = campos;
    m_assinatura = assinatura(campos);
    setWidget(painel); // the former panel and its controls go
    updateGeometry(); // the layout that holds the view sizes it by its new fields
}

} // namespace vosk::widgets
