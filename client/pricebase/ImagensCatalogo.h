#pragma once

#include "client/pricebase/PastaImagens.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <functional>

class QAction;
class QMenu;
class QScrollArea;
class QToolButton;

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::pricebase {

// Resamples `origem` into an image of `tamanho` (24 bits per pixel): copied unchanged when the
// sizes are equal, otherwise bilinear in 16.16 fixed point. Pictures one pixel wide or high
// repeat their last pixel instead of reading beyond the row.
QImage RedimensionarBitmap(const QImage &origem, const QSize &tamanho);

// A thumbnail: the picture of one file stretched over the control (named after the file).
class tbi_thumb : public QLabel
{
    Q_OBJECT
public:
    tbi_thumb(const QImage &pic, const QString &filename, QWidget *parent = nullptr);
    const QString &filename() const { return m_arquivo; }

signals:
    void pressionada(const QString &arquivo);
    void duploClique(const QString &arquivo);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_arquivo;
};

// "Visualização de Imagem": one picture at full size.
class TVisualizacaoImagemForm : public QDialog
{
    Q_OBJECT
public:
    explicit TVisualizacaoImagemForm(QWidget *parent = nullptr);
    // Loads the file; throws vosk::Erro when it can't be read.
    void ExibirImagem(const QString &arquivo);

private:
    QLabel *imgImagem = nullptr;
};

// The item whose pictures a page shows: its source, its code and the viewer's caption.
struct ItemImagens
{
    std::function<QString()> fonte;
    std::function<int()> codigo;
    std::function<QString()> legenda;
};

// The pictures page of the services and inputs windows: a thumbnail per picture file of the
// item ("Adicionar imagem" on its tool bar), the picture's menu ("Visualizar em tamanho
// normal", the default, also a double click; "Excluir imagem").
class PaginaImagens : public QWidget
{
    Q_OBJECT
public:
    PaginaImagens(TipoImagem tipo, const QString &titulo, QWidget *parent = nullptr);

    void DefinirItem(ItemImagens item);
    // "Adicionar imagem" and "Excluir imagem" enabled.
    void PermitirAlteracao(bool adicionar, bool excluir);
    QList<tbi_thumb *> miniaturas() const { return m_miniaturas; }

    // The pictures folder resolved again (and kept for pastaAtual).
    QString pasta() const;
    // The folder last resolved (resolved now the first time): what the grids' thumbnails read.
    QString pastaAtual() const;
    // CarregarMiniaturas: the page rebuilt for the current item.
    void CarregarMiniaturas();
    void btnAdicionarImagemClick();
    void Eliminar1Click();
    void Visualizaremtamanhonormal1Click();
    // The viewer on a file with a caption.
    void Visualizar(const QString &arquivo, const QString &caption);
    void Limpar();

private:
    TipoImagem m_tipo;
    ItemImagens m_item;
    QToolButton *btnAdicionarImagem = nullptr;
    QAction *actVisualizar = nullptr; // "Visualizar em tamanho normal"
    QAction *actExcluirImagem = nullptr; // "Excluir imagem"
    QString ImagemAtual; // the picture last pressed
    QWidget *m_conteudo = nullptr;
    QScrollArea *m_rolagem = nullptr;
    QMenu *m_menu = nullptr;
    QList<tbi_thumb *> m_miniaturas;
    mutable QString m_pasta;
};

// The page bound to a window's record dataset: the item is the current row's source and code
// (none while the dataset is closed or empty), the viewer's caption "code/source - description"
// with the code in `digitos` digits.
void LigarAoCadastro(PaginaImagens &pagina, data::ClientDataSet &cadastro,
    const QString &campoCodigo, const QString &campoDescricao, int digitos);

// The 29 x 25 thumbnails of the composition grids, by item (kind, source, code): loaded once
// from the item's first picture; an item without one is looked up again next time.
class MiniaturasGrade
{
public:
    // The thumbnail, or a null pixmap when the item has no readable first picture.
    QPixmap Miniatura(QChar tipo, const QString &fonte, int codigo, const QString &pasta);
    void Limpar() { m_cache.clear(); }

private:
    QHash<QString, QPixmap> m_cache;
};

} // namespace vosk::pricebase
