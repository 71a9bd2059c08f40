/*
 * Ties a table view to a data source's dataset through a ModeloGrade made for each dataset and a
 * DelegadoGrade that opens the cell editors. setDataSource listens to the source; ligarDataSet
 * swaps the model when the dataset changes, then montarColunas chooses the columns and
 * ajustarLarguras sizes them. The view's current cell and the dataset's record move together:
 * currentChanged posts and moves recNo, irParaLinhaDoDataSet moves the view back, and
 * m_sincronizando stops each from answering the other. edit, commitData and closeEditor put the
 * row in edit and order the writing and closing of editors, and tentar turns the dataset's
 * exceptions into the erro signal.
 */
#include "client/widgets/DBGrid.h"

#include "client/data/ClientDataSet.h"
#include "client/data/Ordenacao.h"
#include "client/data/SilentAbort.h"
#include "client/widgets/DataSource.h"
#include "client/widgets/DelegadoGrade.h"
#include "client/widgets/ModeloGrade.h"
#include "core/Erro.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace vosk::widgets {

using data::ClientDataSet;
using data::DataSetState;
using data::Field;
using packet::FieldType;

QColor corBGR(quint32 valor)
{
    // The low byte is red, the next green, the third blue: 0x00FF0000 gives (0, 0, 255).
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

namespace {

// Characters a field's column shows when the layout doesn't say.
int caracteresDoCampo(const Field &f)
{
    // A width the field sets itself wins over its type's default.
    if (f.displayWidth > 0)
        return f.displayWidth;
    switch (f.dataType()) {
    case FieldType::String:
        // A 2-character code gets 4 characters, a 200-character description 40.
        return std::clamp(f.size(), 4, 40);
    case FieldType::Date:
        return 10;
    case FieldType::DateTime:
        return 19;
    case FieldType::Memo:
        return 40;
    default:
        // Numbers and the other types not listed get 12 characters.
        return 12;
    }
}

// A figure: a number or a date, which a column must never cut.
bool campoDeValores(const Field &f)
{
    // The types not listed, such as numbers and dates, are the ones larguraDosValores measures.
    switch (f.dataType()) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Boolean:
    case FieldType::Blob:
    case FieldType::Dataset:
        return false;
    default:
        return true;
    }
}

} // namespace

DataSource *DBGrid::dataSource() const
{
    return m_dataSource;
}

DBGrid::DBGrid(QWidget *parent)
    : QTableView(parent)
    , m_delegado(new DelegadoGrade(this))
{
    setItemDelegate(m_delegado);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only typing or the platform's edit key opens an editor; a double click doesn't.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view's own sorting stays off: a title click sorts through aoClicarTitulo and the
    // dataset's indexes instead.
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 shows no arrow until mostrarOrdenacao finds the dataset's order.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::aoClicarTitulo);
    setAlturaLinhaPercentual(100);
}

DBGrid::DBGrid(DataSource *dataSource, QWidget *parent)
    : DBGrid(parent)
{
    setDataSource(dataSource);
}

DBGrid::~DBGrid()
{
    // The dataset's callback captures this grid, so it is removed here; the QPointer is null when
    // the dataset is already gone.
    if (m_dataSetLigado)
        m_dataSetLigado->removeUpdateRecordHandler(this);
}

void DBGrid::setDataSource(DataSource *dataSource)
{
    // The old source's connections are dropped so its signals no longer reach this grid.
    for (const auto &c : std::as_const(m_conexoes))
        disconnect(c);
    m_conexoes.clear();
    m_dataSource = dataSource;
    if (dataSource) {
        m_conexoes << connect(dataSource, &DataSource::dataSetTrocado, this, &DBGrid::ligarDataSet)
                   << connect(dataSource, &DataSource::stateChanged, this, [this] {
                          // The source's autoEdit may change, so the model gets a fresh copy on
                          // each state change.
                          if (m_modelo && m_dataSource)
                              m_modelo->autoEdit = m_dataSource->autoEdit();
                      });
    }
    // Runs with a null source too, which takes the model off the view.
    ligarDataSet();
}

ClientDataSet *DBGrid::dataSet() const
{
    return m_dataSource ? m_dataSource->dataSet() : nullptr;
}

void DBGrid::ligarDataSet()
{
    ClientDataSet *ds = dataSet();
    // The same dataset keeps its model, columns and current cell.
    if (m_modelo && m_modelo->dataSet() == ds)
        return;
    if (m_dataSetLigado)
        m_dataSetLigado->removeUpdateRecordHandler(this);
    m_dataSetLigado = ds;
    ModeloGrade *anterior = m_modelo;
    m_modelo = nullptr;
    if (ds) {
        m_modelo = new ModeloGrade(ds, this);
        m_modelo->autoEdit = m_dataSource->autoEdit();
        m_modelo->somenteLeitura = m_somenteLeitura;
        // The dataset gets a callback, keyed by this grid, that writes a cell editor still open;
        // it is removed by the same key when the grid binds another dataset or is destroyed.
        ds->addUpdateRecordHandler(this, [this] { gravarEditorAberto(); });
    }
    setModel(m_modelo);
    // The old model is deleted only after setModel has moved the view to the new one, so the view
    // never holds a deleted model.
    delete anterior;
    if (m_modelo) {
        // After the view's own handling of the reset, which forgets the current cell.
        connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
            montarColunas();
            mostrarOrdenacao();
            irParaLinhaDoDataSet();
        });
        connect(m_modelo, &data::DataSetTableModel::linhaAtualMudou, this,
            [this] { irParaLinhaDoDataSet(); });
        connect(m_modelo, &data::DataSetTableModel::erro, this, &DBGrid::erro);
    }
    // Also done now, since a fresh model brings no reset yet.
    montarColunas();
    mostrarOrdenacao();
    irParaLinhaDoDataSet();
}

void DBGrid::setLayoutColunas(const QString &layout)
{
    setColunas(lerLayoutGrade(layout));
}

void DBGrid::setColunas(const QList<ColunaGrade> &colunas)
{
    m_colunas = colunas;
    montarColunas();
}

void DBGrid::setCamposInvisiveis(const QStringList &campos)
{
    m_invisiveis = campos;
    montarColunas();
}

void DBGrid::setLargurasPixels(const QList<int> &larguras)
{
    m_largurasPixels = larguras;
    ajustarLarguras();
}

void DBGrid::montarColunas()
{
    if (!m_modelo)
        return;
    const auto invisivel = [this](const QString &campo) {
        return m_invisiveis.contains(campo, Qt::CaseInsensitive);
    };
    QList<ColunaGrade> colunas;
    // A layout given: its columns, less the hidden fields.
    if (!m_colunas.isEmpty()) {
        for (const ColunaGrade &c : std::as_const(m_colunas)) {
            if (!invisivel(c.campo))
                colunas << c;
        }
    } else if (ClientDataSet *ds = dataSet(); ds && ds->active() && !m_invisiveis.isEmpty()) {
        for (int i = 0; i < ds->fieldCount(); ++i) {
            const Field *f = ds->field(i);
            if (f->visible && f->dataType() != FieldType::Dataset && !invisivel(f->fieldName())) {
                ColunaGrade c;
                c.campo = f->fieldName();
                colunas << c;
            }
        }
    }
    // The model is reset only when the columns change (its reset comes back here).
    QList<ColunaGrade> mostradas;
    for (const ColunaGrade &c : std::as_const(colunas)) {
        // A layout column of width 0 is not shown.
        if (c.largura != 0)
            mostradas << c;
    }
    if (mostradas != m_modelo->colunasGrade())
        m_modelo->setColunasGrade(mostradas);
    ajustarLarguras();
}

void DBGrid::ajustarLarguras()
{
    if (!m_modelo)
        return;
    // The width of a '0' is the unit for widths counted in characters.
    const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < m_modelo->columnCount(); ++i) {
        int largura = 0;
        // The pixel widths are matched to the shown columns by position.
        if (i < m_largurasPixels.size()) {
            // a width in pixels, given for another font, never cuts the column's title nor the
            // figures it shows
            largura = std::max({m_largurasPixels.at(i), horizontalHeader()->sectionSizeHint(i),
                larguraDosValores(i)});
        } else {
            const ColunaGrade c = m_modelo->colunaGrade(i);
            const Field *f = m_modelo->campoDaColuna(i);
            const int caracteres = c.largura > 0 ? c.largura : (f ? caracteresDoCampo(*f) : 10);
            // 12 characters with a 7-pixel digit give 12 * 7 + 8 = 92 pixels, the 8 being the
            // cell's margins.
            largura = caracteres * digito + 8;
        }
        setColumnWidth(i, largura);
    }
}

int DBGrid::larguraDosValores(int coluna) const
{
    const Field *f = m_modelo->campoDaColuna(coluna);
    ClientDataSet *ds = dataSet();
    if (!f || !campoDeValores(*f) || !ds || !ds->active())
        return 0;
    int maior = 0;
    // Every row of the dataset is read, so the cost grows with recordCount.
    for (int linha = 0; linha < ds->recordCount(); ++linha)
        maior = std::max(maior, fontMetrics().horizontalAdvance(ds->displayTextAt(linha, f)));
    // The same 8-pixel margin as ajustarLarguras; a column with no text gives 0 and leaves the
    // width to the other terms.
    return maior > 0 ? maior + 8 : 0;
}

void DBGrid::ajustarColunaMaisLarga()
{
    if (!m_modelo || m_modelo->columnCount() == 0)
        return;
    int total = 0, maisLarga = 0;
    for (int i = 0; i < m_modelo->columnCount(); ++i) {
        total += columnWidth(i) + (showGrid() ? 1 : 0);
        // The strict comparison keeps the first of equal widths.
        if (columnWidth(i) > columnWidth(maisLarga))
            maisLarga = i;
    }
    total += verticalScrollBar()->sizeHint().width() + 1;
    const int disponivel = width() - 2 * frameWidth();
    // Grid 600 wide with a 1-pixel frame leaves 598; columns 500 plus 5 grid lines plus a 17-pixel
    // scroll bar and 1 make 523, so a widest column of 200 becomes 200 + 598 - 523 = 275.
    const int nova = columnWidth(maisLarga) + disponivel - total;
    // A width of 0 or less, when the columns are far wider than the grid, leaves every width as it
    // was.
    if (nova > 0 && total != disponivel)
        setColumnWidth(maisLarga, nova);
}

void DBGrid::aoBotaoDoEditor(QWidget *editor, const QString &campo)
{
    // NoHint closes the editor without writing its text.
    if (editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    emit botaoClicado(campo);
}

Field *DBGrid::campoDaColuna(int coluna) const
{
    return m_modelo ? m_modelo->campoDaColuna(coluna) : nullptr;
}

int DBGrid::colunaDoCampo(const QString &campo) const
{
    return m_modelo ? m_modelo->colunaDoCampo(campo) : -1;
}

QString DBGrid::campoAtual() const
{
    const Field *f = campoDaColuna(currentIndex().column());
    return f ? f->fieldName() : QString();
}

void DBGrid::setCampoAtual(const QString &campo)
{
    const int coluna = colunaDoCampo(campo);
    if (coluna < 0 || !m_modelo)
        return;
    // With no current cell, the dataset's row is used; recNo counts from 1.
    const int linha = currentIndex().isValid() ? currentIndex().row()
                                               : (dataSet() ? dataSet()->recNo() - 1 : -1);
    if (linha >= 0)
        setCurrentIndex(m_modelo->index(linha, coluna));
}

void DBGrid::setCorAlternada(const QColor &cor)
{
    m_corAlternada = cor;
    // The colour is read when cells are painted (estiloDaCelula), so a repaint shows it.
    viewport()->update();
}

void DBGrid::setCorTitulo(const QColor &cor)
{
    // An invalid colour clears the style sheet, and the titles take the default look.
    horizontalHeader()->setStyleSheet(cor.isValid()
            ? QStringLiteral("QHeaderView::section { background-color: %1; }").arg(cor.name())
            : QString());
}

void DBGrid::setAlturaLinhaPercentual(int percentual)
{
    m_alturaPercentual = std::max(10, percentual);
    // A 16-pixel font gives a base of 22; at 50% rows are 11 pixels, never under 8, and the
    // percentage never under 10.
    const int base = fontMetrics().height() + 6;
    // Lowered so that small percentages aren't raised again by the header's own minimum.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(std::max(8, base * m_alturaPercentual / 100));
}

void DBGrid::setSomenteLeitura(bool on)
{
    m_somenteLeitura = on;
    // Models made later take the flag in ligarDataSet.
    if (m_modelo)
        m_modelo->somenteLeitura = on;
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
}

bool DBGrid::somenteLeitura() const
{
    return m_somenteLeitura;
}

void DBGrid::setSelecaoLinha(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

EstiloCelula DBGrid::estiloDaCelula(const QModelIndex &index, bool selecionada) const
{
    EstiloCelula estilo;
    // A chosen cell keeps the highlight: an odd row's own colour would hide which row is current.
    if (m_corAlternada.isValid() && index.row() % 2 == 1 && !selecionada)
        estilo.fundo = m_corAlternada;
    ClientDataSet *ds = dataSet();
    Field *f = campoDaColuna(index.column());
    // The hook is asked only for rows the dataset has.
    if (!OnCalcCellColors || !ds || !f || index.row() >= ds->recordCount())
        return estilo;
    try {
        // The fields read the cell's row while the hook runs, without moving the dataset's current
        // record.
        ds->withRecord(index.row(), [&] { OnCalcCellColors(f, selecionada, estilo); });
    } catch (const std::exception &) {
        // a rule that fails paints the cell plainly
    }
    return estilo;
}

template<class F> bool DBGrid::tentar(F &&f)
{
    // SilentAbort gives false with no message; Erro gives its message, another std::exception its
    // UTF-8 what(); exceptions of other types pass through.
    try {
        f();
        return true;
    } catch (const data::SilentAbort &) {
    } catch (const Erro &e) {
        emit erro(e.mensagem());
    } catch (const std::exception &e) {
        emit erro(QString::fromUtf8(e.what()));
    }
    return false;
}

void DBGrid::aoClicarTitulo(int secao)
{
    const Field *f = campoDaColuna(secao);
    if (!f)
        return;
    const QString campo = f->fieldName();
    // Emitted before the sort, and even when title sorting is off.
    emit tituloClicado(campo);
    if (ordenarPeloTitulo && dataSet())
        tentar([&] { data::alternarOrdenacao(*dataSet(), campo); });
    // Refreshed even when sorting is off or fails, so the arrow shows the dataset's real order.
    mostrarOrdenacao();
}

void DBGrid::mostrarOrdenacao()
{
    const ClientDataSet *ds = dataSet();
    int secao = -1;
    Qt::SortOrder ordem = Qt::AscendingOrder;
    // The first column whose field has an order wins; a positive order is ascending, a negative
    // one descending, and none leaves -1 and no arrow.
    for (int i = 0; ds && m_modelo && i < m_modelo->columnCount() && secao < 0; ++i) {
        const int o = data::ordenacaoDoCampo(*ds, campoDaColuna(i)->fieldName());
        if (o != 0) {
            secao = i;
            ordem = o > 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
        }
    }
    horizontalHeader()->setSortIndicator(secao, ordem);
}

void DBGrid::irParaLinhaDoDataSet(int coluna)
{
    ClientDataSet *ds = dataSet();
    if (!m_modelo || !ds || !ds->active() || m_sincronizando)
        return;
    // recNo counts from 1; 0 on an empty dataset falls outside and leaves the view as it is.
    const int linha = ds->recNo() - 1;
    if (linha < 0 || linha >= m_modelo->rowCount())
        return;
    if (coluna < 0)
        coluna = std::max(0, currentIndex().column());
    if (coluna >= m_modelo->columnCount())
        return;
    const QModelIndex alvo = m_modelo->index(linha, coluna);
    // Set so that the currentChanged this causes doesn't move the dataset back.
    m_sincronizando = true;
    selectionModel()->setCurrentIndex(alvo,
        QItemSelectionModel::ClearAndSelect
            | (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                 : QItemSelectionModel::NoUpdate));
    m_sincronizando = false;
    scrollTo(alvo);
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Set while the base class may close an open editor, so closeEditor doesn't do Enter's move to
    // the next cell during a change of cell.
    m_trocandoCelula = true;
    QTableView::currentChanged(current, previous);
    m_trocandoCelula = false;
    ClientDataSet *ds = dataSet();
    if (m_sincronizando || !ds || !ds->active() || !current.isValid())
        return;
    // Only the column changed: the dataset stays on its record.
    if (current.row() == ds->recNo() - 1)
        return;
    m_sincronizando = true;
    int destino = 0;
    const bool movido = tentar([&] {
        // The row left is posted (or, new and untouched, dropped) first: rows may move or go,
        // and the cell chosen moves with them.
        // A post that rewrites rows (a sheet's totals) may reset the model, and the view
        // forgets its cell: the row chosen is then the one the user went to.
        ds->checkBrowseMode();
        const QModelIndex agora = currentIndex();
        // Clicking row index 4 after a post that reset the model gives min(4, rowCount - 1) + 1 =
        // 5; with 3 rows left, 3; with none, 0, and the dataset isn't moved.
        destino
            = (agora.isValid() ? agora.row() : std::min(current.row(), m_modelo->rowCount() - 1))
            + 1;
        if (destino > 0 && destino != ds->recNo())
            ds->setRecNo(destino);
    });
    m_sincronizando = false;
    // A refused move, a dataset that ended elsewhere, or a lost cell brings the view back to the
    // dataset's row, in the column clicked.
    if (!movido || ds->recNo() != destino || !currentIndex().isValid())
        irParaLinhaDoDataSet(current.column());
}

bool DBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool digitando = trigger == AnyKeyPressed || trigger == EditKeyPressed;
    ClientDataSet *ds = dataSet();
    // The hook is asked only for the dataset's current row; a cell of another row goes to the base
    // class, and the move to its row comes with currentChanged.
    if (OnPodeEditar && ds && index.isValid() && index.row() == ds->recNo() - 1) {
        Field *f = campoDaColuna(index.column());
        if (f && !OnPodeEditar(f))
            return false;
    }
    // Check box cells are left to the base class without putting the row in edit here.
    if (digitando && ds && m_modelo && (m_modelo->flags(index) & Qt::ItemIsEditable)
        && !(m_modelo->flags(index) & Qt::ItemIsUserCheckable)) {
        // Typing in a cell puts the row in edit, as typing in a control does.
        if (ds->state() == DataSetState::Browse) {
            // Without autoEdit, typing opens no editor while the dataset browses.
            if (!m_dataSource->autoEdit())
                return false;
            // Only the dataset's current row is put into edit, and a failing edit() refuses the
            // editor.
            if (index.row() != ds->recNo() - 1 || !tentar([&] { ds->edit(); }))
                return false;
        }
    }
    return QTableView::edit(index, trigger, event);
}

void DBGrid::gravarEditorAberto()
{
    QWidget *editor = m_delegado->editorAberto();
    const QModelIndex indice = m_delegado->indiceAberto();
    // Nothing is written unless an editor is open and the view is editing.
    if (!editor || !indice.isValid() || state() != EditingState)
        return;
    ClientDataSet *ds = dataSet();
    Field *f = campoDaColuna(indice.column());
    if (!ds || !f || indice.row() != ds->recNo() - 1)
        return;
    const QVariant valor = m_delegado->valorDoEditor(editor, indice);
    // A lookup field that can be edited is written through the model; otherwise an invalid value
    // clears the field and any other value is set as its text.
    if (ModeloGrade::lookupEditavel(f))
        m_modelo->setData(indice, valor);
    else if (!valor.isValid())
        f->clear();
    else
        f->setText(valor.toString());
    // Closed with NoHint, so the text isn't written a second time.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool DBGrid::celulaEditavel(const QModelIndex &indice) const
{
    // A hidden column, or a cell the model won't edit, never takes typing.
    if (isColumnHidden(indice.column()) || !(m_modelo->flags(indice) & Qt::ItemIsEditable))
        return false;
    ClientDataSet *ds = dataSet();
    if (OnPodeEditar && ds && indice.row() == ds->recNo() - 1) {
        Field *f = campoDaColuna(indice.column());
        if (f && !OnPodeEditar(f))
            return false;
    }
    return true;
}

// The next cell the user may type in: further on in the row, else in the next row; read-only
// and calculated columns are passed over. On the last row's last such cell the cursor stays. A
// row without such a cell (a read-only grid) moves to the next column.
void DBGrid::irParaProximaColuna()
{
    const QModelIndex atual = currentIndex();
    if (!m_modelo || !atual.isValid())
        return;
    // The search covers the current row and at most the next one.
    const int ultimaLinha = std::min(atual.row() + 1, m_modelo->rowCount() - 1);
    for (int linha = atual.row(), coluna = atual.column() + 1; linha <= ultimaLinha;
         ++linha, coluna = 0) {
        for (; coluna < m_modelo->columnCount(); ++coluna) {
            const QModelIndex indice = m_modelo->index(linha, coluna);
            if (celulaEditavel(indice)) {
                setCurrentIndex(indice);
                return;
            }
        }
    }
    // An editable cell at or before the current column means the cursor is on the row's last such
    // cell: it stays.
    for (int coluna = 0; coluna <= atual.column(); ++coluna) {
        if (celulaEditavel(m_modelo->index(atual.row(), coluna)))
            return;
    }
    const bool fimDaLinha = atual.column() + 1 >= m_modelo->columnCount();
    setCurrentIndex(fimDaLinha
            ? m_modelo->index(std::min(atual.row() + 1, m_modelo->rowCount() - 1), 0)
            : m_modelo->index(atual.row(), atual.column() + 1));
}

// A closed editor never posts the row (the view would ask the model to): Enter writes the
// field and the row stays open; the row posts when the grid leaves it, once, with the
// dataset's own message when it fails.
void DBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Writing a cell may wait on an event loop (a message, a server call) in which the editor
    // loses the focus or Enter's queued close arrives: the view would delete the editor under
    // the writing. The close waits for the writing to end.
    if (editor && editor == m_editorGravando) {
        // The first close asked for is kept, and a later submit replaces any hint kept before it.
        if (!m_fechamentoAdiado || hint == QAbstractItemDelegate::SubmitModelCache)
            m_fechamentoAdiado = hint;
        return;
    }
    const bool enviar = hint == QAbstractItemDelegate::SubmitModelCache;
    const bool editando = state() == EditingState; // not an editor closed already
    QTableView::closeEditor(editor, enviar ? QAbstractItemDelegate::NoHint : hint);
    // Enter's move is done only for an editor really open, outside a change of cell, with its text
    // accepted by the delegate.
    if (enviar && editando && !m_trocandoCelula && enterProximaColuna
        && !m_delegado->escritaRecusada())
        irParaProximaColuna();
}

void DBGrid::commitData(QWidget *editor)
{
    if (!editor || m_editorGravando) { // the view refuses a second writing meanwhile
        QTableView::commitData(editor);
        return;
    }
    // Tells whether the editor was deleted while its text was written.
    const QPointer<QWidget> vivo(editor);
    m_editorGravando = editor;
    // A close left from an earlier writing is dropped.
    m_fechamentoAdiado.reset();
    QTableView::commitData(editor);
    m_editorGravando = nullptr;
    const std::optional<QAbstractItemDelegate::EndEditHint> adiado
        = std::exchange(m_fechamentoAdiado, std::nullopt);
    // The kept close is done only if the editor still exists.
    if (adiado && vivo)
        closeEditor(vivo, *adiado);
}

void DBGrid::keyboardSearch(const QString &search)
{
    if (m_somenteLeitura)
        QTableView::keyboardSearch(search);
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    // The window's hook sees the key first and may take it.
    if (OnKeyDown && OnKeyDown(event))
        return;
    ClientDataSet *ds = dataSet();
    const bool editando
        = ds && (ds->state() == DataSetState::Insert || ds->state() == DataSetState::Edit);
    // The keypad flag is dropped, so the keypad's Enter, Insert and Delete count as keys without
    // modifiers.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (ds && ds->active()) {
        // Escape cancels only a row in insert or edit; otherwise the view handles it.
        if (event->key() == Qt::Key_Escape && editando) {
            tentar([&] { ds->cancel(); });
            return;
        }
        if (insercaoPorTecla && !m_somenteLeitura && mods == Qt::NoModifier) {
            if (event->key() == Qt::Key_Insert) {
                tentar([&] { ds->insert(); });
                return;
            }
            const bool ultima = ds->recNo() >= ds->recordCount();
            // An untouched new row doesn't append another on Down; the key goes to the view.
            const bool novaIntocada = ds->state() == DataSetState::Insert && !ds->modified();
            if (event->key() == Qt::Key_Down && ultima && !novaIntocada) {
                tentar([&] { ds->append(); });
                return;
            }
        }
        if (exclusaoPorTecla && !m_somenteLeitura && mods == Qt::ControlModifier
            && event->key() == Qt::Key_Delete) {
            // A failing delete shows its message through erro, and the key goes no further.
            tentar([&] { ds->deleteRecord(); });
            return;
        }
        if (enterProximaColuna && mods == Qt::NoModifier
            && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            // From an open editor, Enter's own close writes the cell and moves on, once.
            if (state() != EditingState)
                irParaProximaColuna();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace vosk::widgets
