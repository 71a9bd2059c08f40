/*
 * Paints and edits DBGrid cells. paint merges the grid's per-cell style into the style option
 * before the style draws the cell. createEditor picks a combo for fixed or lookup values, and
 * otherwise a line edit shaped by the field's type. It remembers the editor and index so
 * eventFilter can find the field. setEditorData fills the editor from the model. setModelData
 * turns the editor's text into the model's value through valorDoEditor; an Erro it throws becomes
 * the grid's erro signal and sets escritaRecusada.
 */
#include "client/widgets/DelegadoGrade.h"

#include "client/data/ClientDataSet.h"
#include "client/data/MascaraEdicao.h"
#include "client/widgets/DBDateEdit.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBNumberEdit.h"
#include "client/widgets/ModeloGrade.h"
#include "core/Erro.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace vosk::widgets {

using data::Field;
using packet::FieldType;

namespace {

bool ehData(FieldType t)
{
    return t == FieldType::Date || t == FieldType::DateTime;
}

bool comMascara(const Field *f)
{
    // A mask applies only to string fields with a non-empty editMask.
    return f->dataType() == FieldType::String && !f->editMask.isEmpty();
}

// Integer fields take no decimals; any other cell takes the keypad's comma.
bool comDecimais(const Field *f)
{
    // A null field counts as taking decimals. Integer types do not; Float, Numeric and every
    // non-numeric type do.
    return !f || !tipoNumerico(f->dataType()) || f->dataType() == FieldType::Float
        || f->dataType() == FieldType::Numeric;
}

} // namespace

DelegadoGrade::DelegadoGrade(DBGrid *grade)
    : QStyledItemDelegate(grade)
    , m_grade(grade)
{ }

void DelegadoGrade::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opcao = option;
    initStyleOption(&opcao, index);
    const bool selecionada = opcao.state & QStyle::State_Selected;
    const EstiloCelula estilo = m_grade->estiloDaCelula(index, selecionada);
    // A custom background replaces the selection highlight: the selected flag is cleared so the
    // style does not paint over the background.
    if (estilo.fundo.isValid()) {
        opcao.backgroundBrush = estilo.fundo;
        if (selecionada)
            opcao.state &= ~QStyle::State_Selected;
    }
    if (estilo.texto.isValid()) {
        opcao.palette.setColor(QPalette::Text, estilo.texto);
        // HighlightedText is set as well, so a selected cell whose background is not replaced
        // keeps the same text color.
        opcao.palette.setColor(QPalette::HighlightedText, estilo.texto);
    }
    if (estilo.negrito)
        opcao.font.setBold(true);
    if (!estilo.imagem.isNull()) {
        opcao.icon = QIcon(estilo.imagem);
        opcao.features |= QStyleOptionViewItem::HasDecoration;
        opcao.decorationSize = estilo.imagem.size();
    }
    if (estilo.ocultarTexto)
        opcao.text.clear();
    const QWidget *w = opcao.widget;
    // Falls back to the application's style when the option has no widget.
    QStyle *s = w ? w->style() : QApplication::style();
    s->drawControl(QStyle::CE_ItemViewItem, &opcao, painter, w);
}

QWidget *DelegadoGrade::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const ModeloGrade *modelo = m_grade->modelo();
    const Field *f = modelo ? modelo->campoDaColuna(index.column()) : nullptr;
    // A column with no field gets no editor, so the cell can't be edited.
    if (!f)
        return nullptr;
    const ColunaGrade coluna = modelo->colunaGrade(index.column());
    if (coluna.caixaMarcacao())
        return nullptr;
    QWidget *editor = nullptr;
    const QList<ItemFixo> itens
        = ModeloGrade::lookupEditavel(f) ? ModeloGrade::itensLookup(f) : coluna.itens;
    // An editable lookup gets a combo even when its list is empty.
    if (!itens.isEmpty() || ModeloGrade::lookupEditavel(f)) {
        auto *combo = new QComboBox(parent);
        for (const ItemFixo &i : itens)
            combo->addItem(i.texto, i.valor);
        editor = combo;
    } else {
        auto *linha = new QLineEdit(parent);
        linha->setFrame(false);
        if (tipoNumerico(f->dataType())) {
            // Every key typed stays in the cell: the whole text is a number or is refused when
            // written (valorDoEditor), never a key dropped and the rest taken.
            linha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else if (ehData(f->dataType())) {
            // '9' asks for digits and '_' shows the blanks still to be filled, which valorDoEditor
            // turns back into spaces.
            linha->setInputMask(f->dataType() == FieldType::DateTime
                    ? QStringLiteral("99/99/9999 99:99:99;_")
                    : QStringLiteral("99/99/9999;_"));
        } else if (comMascara(f)) {
            linha->setInputMask(mascaraEntradaQt(f->editMask));
        } else if (f->dataType() == FieldType::String && f->size() > 0) {
            // The field's size limits the text only when no mask shapes it.
            linha->setMaxLength(f->size());
        }
        // Connected only when a handler is set at creation. Inside, it is checked again, and the
        // field is fetched by column on each change because either could have changed since.
        if (m_grade->OnCheckValue) {
            connect(linha, &QLineEdit::textChanged, linha,
                [grade = m_grade, linha, indice = index.column()] {
                    if (!grade->OnCheckValue || !grade->modelo())
                        return;
                    // A number cell passes while its whole text is a number; a masked one
                    // while its mask is filled in.
                    Field *campo = grade->modelo()->campoDaColuna(indice);
                    const bool passa = campo && tipoNumerico(campo->dataType())
                        ? normalizarNumeroDigitado(linha->text(), comDecimais(campo)).has_value()
                        : linha->hasAcceptableInput();
                    grade->OnCheckValue(campo, passa, *linha);
                });
        }
        if (coluna.botao) {
            // A trailing button on the editor; triggering it hands the editor and the field's name
            // to the grid.
            QAction *botao
                = linha->addAction(linha->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                    QLineEdit::TrailingPosition);
            const QString nome = f->fieldName();
            connect(botao, &QAction::triggered, m_grade,
                [grade = m_grade, linha, nome] { grade->aoBotaoDoEditor(linha, nome); });
        }
        editor = linha;
    }
    // Kept for eventFilter and editorAberto. The QPointer becomes null once the editor is deleted.
    m_editor = editor;
    m_indice = index;
    return editor;
}

void DelegadoGrade::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const ModeloGrade *modelo = m_grade->modelo();
    const Field *f = modelo->campoDaColuna(index.column());
    const QString texto = modelo->data(index, Qt::EditRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Text that matches no item gives index -1, leaving the combo with no selection.
        combo->setCurrentIndex(combo->findData(texto));
        return;
    }
    auto *linha = qobject_cast<QLineEdit *>(editor);
    if (!linha || !f)
        return;
    if (ehData(f->dataType())) {
        // The date is read from UserRole and formatted to fit the input mask; an invalid value
        // leaves the editor empty.
        const QVariant v = modelo->data(index, Qt::UserRole);
        const QDateTime d = v.toDateTime();
        linha->setText(!v.isValid() ? QString()
                : f->dataType() == FieldType::DateTime
                ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                : v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    } else if (comMascara(f)) {
        linha->setText(data::aplicarMascara(texto, f->editMask));
    } else {
        linha->setText(texto);
    }
    // What is typed replaces the cell's text.
    linha->selectAll();
}

QVariant DelegadoGrade::valorDoEditor(QWidget *editor, const QModelIndex &index) const
{
    const Field *f = m_grade->modelo()->campoDaColuna(index.column());
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QVariant v = combo->currentData();
        // A choice whose data is empty stores null.
        return v.toString().isEmpty() ? QVariant() : v;
    }
    auto *linha = qobject_cast<QLineEdit *>(editor);
    if (!linha || !f)
        return {};
    QString texto = linha->text();
    if (tipoNumerico(f->dataType())) {
        // Text that does not read as a number throws, e.g. "12a", naming the field's label.
        const auto normal = normalizarNumeroDigitado(texto, comDecimais(f));
        if (!normal)
            throw Erro(QStringLiteral("'%1' não é um valor válido para o campo '%2'.")
                           .arg(texto.trimmed(), rotuloDoCampo(*f)));
        texto = *normal;
    } else if (ehData(f->dataType())) {
        // Mask blanks become spaces. Text with no digit at all, a mask left untouched, gives null;
        // otherwise simplified collapses the spaces.
        texto.replace(QLatin1Char('_'), QLatin1Char(' '));
        bool digito = false;
        for (const QChar c : texto)
            digito = digito || c.isDigit();
        texto = digito ? texto.simplified() : QString();
    } else if (comMascara(f)) {
        texto = data::valorDaMascara(texto, f->editMask);
    }
    // Any empty text becomes an invalid QVariant, which the model takes as null.
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

void DelegadoGrade::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // Reset on each write, so the flag only describes the last one.
    m_recusada = false;
    try {
        model->setData(index, valorDoEditor(editor, index), Qt::EditRole);
    } catch (const Erro &e) {
        m_recusada = true;
        // setData was not called, so the cell keeps its value.
        emit m_grade->erro(e.mensagem());
    }
}

// The keypad's decimal key types ',' in the cells (not in an integer's).
bool DelegadoGrade::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *linha = qobject_cast<QLineEdit *>(objeto);
        const ModeloGrade *modelo = m_grade->modelo();
        // The field is known only when the event comes to the open editor; otherwise it is null
        // and comDecimais allows decimals.
        const Field *f = objeto == m_editor && modelo && m_indice.isValid()
            ? modelo->campoDaColuna(m_indice.column())
            : nullptr;
        // When the keypad key is handled, the event is consumed.
        if (linha
            && inserirVirgulaDoTeclado(linha, static_cast<QKeyEvent *>(evento), comDecimais(f)))
            return true;
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

} // namespace vosk::widgets
