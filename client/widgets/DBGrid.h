#pragma once

#include "client/widgets/LayoutGrade.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <optional>

namespace vosk::data {
class ClientDataSet;
class Field;
} // namespace vosk::data

namespace vosk::widgets {

class DataSource;
class ModeloGrade;
class DelegadoGrade;

// How one cell is painted; OnCalcCellColors may change any part.
struct EstiloCelula
{
    QColor fundo; // invalid: the grid's colour (alternating, or selected)
    QColor texto; // invalid: the grid's colour
    bool negrito = false;
    QPixmap imagem; // drawn at the cell's left
    bool ocultarTexto = false; // the image alone
};

// A grid over a data source's dataset: one row per visible row of the dataset (read as they are
// shown, so 100,000 rows scroll smoothly), one column per field of its layout. The grid's
// current row is the dataset's current row, both ways: a move the dataset refuses (BeforeScroll,
// a post that fails) leaves the grid where the dataset is, and its message is told by `erro`.
//
// Editing happens in place, through the dataset: typing in a cell (or F2) opens an editor for
// the field's kind (numbers in the Brazilian form, dates through a mask, a drop-down list for
// fixed values, a check box column toggled with a click or Space); the dataset goes into edit
// as a control's typing puts it (DataSource::autoEdit); leaving the row posts it; Escape
// cancels the row's changes. A click on a column title sorts by that field through the
// "ASC_"/"DES_" indexes (a second click reverses), shown by the title's arrow.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);
    explicit DBGrid(DataSource *dataSource, QWidget *parent = nullptr);
    ~DBGrid() override;

    void setDataSource(DataSource *dataSource);
    DataSource *dataSource() const;
    data::ClientDataSet *dataSet() const;
    ModeloGrade *modelo() const { return m_modelo; }

    // --- columns
    // A layout as lerLayoutGrade reads it; throws vosk::Erro when it can't be read.
    void setLayoutColunas(const QString &layout);
    void setColunas(const QList<ColunaGrade> &colunas); // empty: every visible field
    const QList<ColunaGrade> &colunas() const { return m_colunas; }
    // Fields never shown (the search's hidden results), whatever the layout says.
    void setCamposInvisiveis(const QStringList &campos);
    // Column widths in pixels, in the order of the columns shown (the search's widths), widened
    // where the title or a figure of the rows would not fit; columns beyond the list keep theirs.
    void setLargurasPixels(const QList<int> &larguras);
    // The widest column (the first of equal widths) widened or narrowed so that the columns,
    // their grid lines, a vertical scroll bar and one pixel fill the grid's width (the search
    // dialog's result grid).
    void ajustarColunaMaisLarga();
    data::Field *campoDaColuna(int coluna) const;
    int colunaDoCampo(const QString &campo) const; // -1 when not shown
    QString campoAtual() const; // the field of the current column
    void setCampoAtual(const QString &campo); // moves to that column

    // --- look
    void setCorAlternada(const QColor &cor); // every other row; invalid: none
    void setCorTitulo(const QColor &cor);
    void setAlturaLinhaPercentual(int percentual); // 100: the font's height plus margins
    void setSomenteLeitura(bool on);
    bool somenteLeitura() const;
    void setSelecaoLinha(bool on); // the whole row shows selected

    // --- behaviour
    bool ordenarPeloTitulo = true; // a title click toggles the "ASC_"/"DES_" index
    // Enter moves to the next cell the user may type in (passing over read-only and calculated
    // columns), in the row or the next one.
    bool enterProximaColuna = false;
    bool insercaoPorTecla = false; // Insert inserts a row, Down on the last row appends one
    bool exclusaoPorTecla = false; // Ctrl+Delete deletes the current row

    // Colours of a cell, computed while the dataset's fields read the cell's row (the dataset
    // does not move): the window reads any field of the row and sets the cell's style.
    std::function<void(data::Field *campo, bool selecionada, EstiloCelula &estilo)>
        OnCalcCellColors;
    // A key pressed in the grid (not in a cell's editor) before the grid handles it; true when
    // the window handled it.
    std::function<bool(QKeyEvent *event)> OnKeyDown;
    // Whether the current row's cell of this field may be edited now (a window whose editable
    // cells depend on the row); absent: the columns' own read-only states decide alone.
    std::function<bool(data::Field *campo)> OnPodeEditar;
    // As the user types in a cell's editor (and when it opens): whether the text passes the
    // field's picture test (a number the field takes, a mask filled in); the window may colour
    // the editor.
    std::function<void(data::Field *campo, bool passa, QWidget &editor)> OnCheckValue;

    // The style of a cell as it is painted (the hook applied).
    EstiloCelula estiloDaCelula(const QModelIndex &index, bool selecionada) const;

signals:
    void tituloClicado(const QString &campo); // before sorting
    // The button of a cell editor (ColunaGrade::botao): the editor is closed without writing,
    // and the window sets the field (the row is in edit).
    void botaoClicado(const QString &campo);
    void erro(const QString &mensagem);

public:
    // A key typed where no cell can take it (a read-only column) never moves to another row of
    // an editable grid: the row the user goes on typing in stays the row he was on. A read-only
    // grid (a list) still goes to the row whose cell starts with the keys typed.
    void keyboardSearch(const QString &search) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget *editor) override;

private:
    friend class DelegadoGrade;
    void aoBotaoDoEditor(QWidget *editor, const QString &campo);
    void montarColunas();
    void ajustarLarguras();
    // The widest of the texts a column of figures shows, with the cell's margins; 0 for a
    // column of texts.
    int larguraDosValores(int coluna) const;
    void aoClicarTitulo(int secao);
    void mostrarOrdenacao();
    // The view's current cell follows the dataset's row, in that column (-1: the current one).
    void irParaLinhaDoDataSet(int coluna = -1);
    void gravarEditorAberto();
    void irParaProximaColuna();
    bool celulaEditavel(const QModelIndex &indice) const;
    void ligarDataSet();
    template<class F> bool tentar(F &&f);

    QPointer<DataSource> m_dataSource;
    QPointer<data::ClientDataSet> m_dataSetLigado;
    ModeloGrade *m_modelo = nullptr;
    DelegadoGrade *m_delegado;
    QList<ColunaGrade> m_colunas;
    QStringList m_invisiveis;
    QList<int> m_largurasPixels;
    QColor m_corAlternada;
    int m_alturaPercentual = 100;
    bool m_somenteLeitura = false;
    bool m_sincronizando = false;
    bool m_trocandoCelula = false;
    // The editor being written, and the close asked for while it was (done after the writing).
    QPointer<QWidget> m_editorGravando;
    std::optional<QAbstractItemDelegate::EndEditHint> m_fechamentoAdiado;
    QList<QMetaObject::Connection> m_conexoes;
};

// A colour written as the number of the Windows palette ($00BBGGRR): 15725294 is the light
// grey-green of the grids' alternating rows.
QColor corBGR(quint32 valor);

} // namespace vosk::widgets
