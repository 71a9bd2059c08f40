/*
 * Shows and manages the picture files of a catalogue item. It reads images and scales them
 * bilinearly, and provides clickable thumbnails, a full-size viewer, a page laying thumbnails out
 * on a grid, a cache of small grid thumbnails, and the binding of a page to a record data set. A
 * page learns its item through three callbacks (source, code, caption) and rebuilds its thumbnails
 * from the picture folder. It keeps the last pressed thumbnail's path in ImagemAtual, which the
 * view and delete actions act on. The page and viewer read files through AbrirArquivoComum before
 * decoding.
 */
#include "client/pricebase/ImagensCatalogo.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/tabelas/TbFonte.h"
#include "client/widgets/ArquivosSemLeitura.h"
#include "core/ArquivoComum.h"
#include "core/Erro.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vosk::pricebase {

namespace {

// a x b / c to the nearest integer.
qint64 MulDiv(qint64 a, qint64 b, qint64 c)
{
    // Rounds half away from zero: MulDiv(7, 1, 2) gives 4, and MulDiv(-7, 1, 2) gives -4.
    const qint64 p = a * b;
    return (p + (p >= 0 ? c / 2 : -c / 2)) / c;
}

QImage LerImagem(const QString &arquivo)
{
    // Read from the file judged as it was opened: a listed picture replaced since by a link to a
    // FIFO is refused, not waited on.
    const std::unique_ptr<QFile> aberto = AbrirArquivoComum(arquivo);
    QImageReader leitor(aberto.get());
    QImage imagem = leitor.read();
    // A null image means the decode failed; the error names the file and gives the reader's
    // reason.
    if (imagem.isNull())
        throw Erro(QStringLiteral("Não foi possível ler a imagem \"%1\": %2")
                       .arg(QDir::toNativeSeparators(arquivo), leitor.errorString()));
    return imagem;
}

} // namespace

QImage RedimensionarBitmap(const QImage &origem, const QSize &tamanho)
{
    // Converting to RGB888 fixes three bytes per pixel, which the indexing ix * 3 + c below relies
    // on.
    const QImage fonte = origem.convertToFormat(QImage::Format_RGB888);
    if (fonte.size() == tamanho)
        return fonte;
    QImage destino(tamanho, QImage::Format_RGB888);
    const int sw = fonte.width();
    const int sh = fonte.height();
    // An empty source or target gets no sampling.
    if (sw <= 0 || sh <= 0 || tamanho.isEmpty())
        return destino;
    // Steps are 16.16 fixed point. Scaling a width of 101 to 50 gives MulDiv(100, 65536, 50) =
    // 131072, two source pixels per target pixel, so target x = 49 reads source x 98.
    const qint64 xstep = MulDiv(sw - 1, 65536, tamanho.width());
    const qint64 ystep = MulDiv(sh - 1, 65536, tamanho.height());
    for (int y = 0; y < tamanho.height(); ++y) {
        const qint64 sy = y * ystep;
        const int r0 = int(sy >> 16);
        // The last source row is paired with itself, so r1 never runs past the image.
        const int r1 = r0 < sh - 1 ? r0 + 1 : r0;
        const qint64 fy = sy & 65535;
        const qint64 wy0 = 65536 - fy;
        // The two row weights split by the fraction fy. At fy = 0, row r0 gets 65536 and r1 gets
        // 1, so r0 alone decides the value.
        const qint64 wy1 = fy + 1;
        const uchar *linha0 = fonte.constScanLine(r0);
        const uchar *linha1 = fonte.constScanLine(r1);
        uchar *saida = destino.scanLine(y);
        for (int x = 0; x < tamanho.width(); ++x) {
            const qint64 sx = x * xstep;
            const int ix = int(sx >> 16);
            // Likewise, the last column is paired with itself.
            const int ix1 = std::min(ix + 1, sw - 1);
            const qint64 fx = sx & 65535;
            // Each row's weight is split across the two columns by fx, so the four weights sum to
            // wy0 + wy1.
            const qint64 w01 = MulDiv(fx, wy0, 65536);
            const qint64 w00 = wy0 - w01;
            const qint64 w11 = MulDiv(fx, wy1, 65536);
            const qint64 w10 = wy1 - w11;
            for (int c = 0; c < 3; ++c) {
                const qint64 v = (w00 * linha0[ix * 3 + c] + w01 * linha0[ix1 * 3 + c]
                                     + w10 * linha1[ix * 3 + c] + w11 * linha1[ix1 * 3 + c])
                    >> 16;
                // The weights can sum to one more than 65536, so a result above 255 is clamped
                // instead of wrapping.
                saida[x * 3 + c] = uchar(std::min<qint64>(v, 255));
            }
        }
    }
    return destino;
}

tbi_thumb::tbi_thumb(const QImage &pic, const QString &arquivo, QWidget *parent)
    : QLabel(parent)
    , m_arquivo(arquivo)
{
    // Named after the file, without its folder.
    setObjectName(QFileInfo(arquivo).fileName());
    setScaledContents(true);
    setPixmap(QPixmap::fromImage(pic));
    setFrameShape(QFrame::Box);
}

void tbi_thumb::mousePressEvent(QMouseEvent *event)
{
    // Reporting the path on any press lets the page set ImagemAtual before a context menu or
    // double-click acts on it.
    emit pressionada(m_arquivo);
    QLabel::mousePressEvent(event);
}

void tbi_thumb::mouseDoubleClickEvent(QMouseEvent *event)
{
    // pressionada goes first, so ImagemAtual already names this file when the viewer opens.
    emit pressionada(m_arquivo);
    emit duploClique(m_arquivo);
    QLabel::mouseDoubleClickEvent(event);
}

TVisualizacaoImagemForm::TVisualizacaoImagemForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("VisualizacaoImagemForm"));
    setWindowTitle(QStringLiteral("Visualização de Imagem"));
    setStyleSheet(QStringLiteral("background: white"));
    auto *rolagem = new QScrollArea(this);
    rolagem->setAlignment(Qt::AlignCenter);
    imgImagem = new QLabel(rolagem);
    imgImagem->setObjectName(QStringLiteral("imgImagem"));
    imgImagem->setAlignment(Qt::AlignCenter);
    rolagem->setWidget(imgImagem);
    rolagem->setWidgetResizable(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rolagem);
    setWindowState(Qt::WindowMaximized);
}

void TVisualizacaoImagemForm::ExibirImagem(const QString &arquivo)
{
    // LerImagem raises Erro when the file cannot be decoded, so the label is left as it was.
    imgImagem->setPixmap(QPixmap::fromImage(LerImagem(arquivo)));
}

PaginaImagens::PaginaImagens(TipoImagem tipo, const QString &titulo, QWidget *parent)
    : QWidget(parent)
    , m_tipo(tipo)
{
    setObjectName(QStringLiteral("PaginaImagens"));
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    btnAdicionarImagem = new QToolButton(barra);
    btnAdicionarImagem->setObjectName(QStringLiteral("btnAdicionarImagem"));
    btnAdicionarImagem->setText(QStringLiteral("Adicionar imagem"));
    btnAdicionarImagem->setToolTip(QStringLiteral("Adicionar imagem"));
    barra->addWidget(btnAdicionarImagem);
    auto *cabecalho = new QLabel(titulo, this);
    cabecalho->setObjectName(QStringLiteral("lblImagens"));
    layout->addWidget(barra);
    layout->addWidget(cabecalho);
    m_rolagem = new QScrollArea(this);
    m_conteudo = new QWidget(m_rolagem);
    m_rolagem->setWidget(m_conteudo);
    layout->addWidget(m_rolagem, 1);

    m_menu = new QMenu(this);
    // Both actions act on ImagemAtual, the thumbnail last pressed.
    actVisualizar = m_menu->addAction(QStringLiteral("Visualizar em tamanho normal"));
    actVisualizar->setObjectName(QStringLiteral("Visualizaremtamanhonormal1"));
    m_menu->setDefaultAction(actVisualizar);
    actExcluirImagem = m_menu->addAction(QStringLiteral("Excluir imagem"));
    actExcluirImagem->setObjectName(QStringLiteral("Eliminar1"));

    connect(btnAdicionarImagem, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnAdicionarImagemClick(); }); });
    connect(actVisualizar, &QAction::triggered, this,
        [this] { shell::Guardar([this] { Visualizaremtamanhonormal1Click(); }); });
    connect(actExcluirImagem, &QAction::triggered, this,
        [this] { shell::Guardar([this] { Eliminar1Click(); }); });
}

void PaginaImagens::DefinirItem(ItemImagens item)
{
    m_item = std::move(item);
}

void PaginaImagens::PermitirAlteracao(bool adicionar, bool excluir)
{
    btnAdicionarImagem->setEnabled(adicionar);
    actExcluirImagem->setEnabled(excluir);
}

QString PaginaImagens::pasta() const
{
    // Resolved from the client settings file and program folder on every call, and cached in
    // m_pasta for pastaAtual.
    m_pasta = PastaImagens(shell::ArquivoIniCliente(), shell::PastaPrograma());
    return m_pasta;
}

QString PaginaImagens::pastaAtual() const
{
    // Resolves only while nothing has been cached yet.
    return m_pasta.isEmpty() ? pasta() : m_pasta;
}

void PaginaImagens::Limpar()
{
    // The thumbnails are deleted, not just hidden, before a rebuild.
    qDeleteAll(m_miniaturas);
    m_miniaturas.clear();
    m_conteudo->resize(0, 0);
}

// The page rebuilt: the folder resolved again, one thumbnail per picture file of the item.
// A file that can't be read stops the rebuild with its message.
void PaginaImagens::CarregarMiniaturas()
{
    Limpar();
    // Missing callbacks count as no source or code, and then the page stays empty.
    const QString f = m_item.fonte ? m_item.fonte() : QString();
    const int c = m_item.codigo ? m_item.codigo() : 0;
    if (f.isEmpty() || c <= 0)
        return;
    // The source's abbreviation becomes part of file names, so it is checked before any listing.
    if (!SiglaSeguraParaArquivo(f))
        throw Erro(MensagemSiglaInsegura(f));
    const QString p = pasta();
    const GradeMiniaturas grade = m_tipo == TipoImagem::Servico ? GradeServicos() : GradeInsumos();
    const QStringList nomes = ListarImagens(p, m_tipo, f, c);
    QRect ocupado;
    for (const QString &nome : nomes) {
        const QString arquivo = QDir(p).filePath(nome);
        auto *t = new tbi_thumb(LerImagem(arquivo), arquivo, m_conteudo);
        // The position comes from the thumbnail's index on the page, so the order of nomes decides
        // the layout.
        t->setGeometry(QRect(PosicaoMiniatura(grade, int(m_miniaturas.size())), grade.tamanho));
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(t, &tbi_thumb::pressionada, this, [this](const QString &a) { ImagemAtual = a; });
        connect(t, &tbi_thumb::duploClique, this,
            [this] { shell::Guardar([this] { Visualizaremtamanhonormal1Click(); }); });
        // The menu opens at the click point on this thumbnail.
        connect(t, &QWidget::customContextMenuRequested, this,
            [this, t](const QPoint &pos) { m_menu->popup(t->mapToGlobal(pos)); });
        t->show();
        m_miniaturas << t;
        ocupado |= t->geometry();
    }
    // Sized to cover every thumbnail plus 5 pixels. With no pictures the null rectangle has right
    // and bottom of -1, giving 4 by 4.
    m_conteudo->resize(ocupado.right() + 5, ocupado.bottom() + 5);
    // The folder is written to the settings only when it held pictures for the item.
    if (!nomes.isEmpty())
        GravarPastaImagens(shell::ArquivoIniCliente(), p);
}

void PaginaImagens::btnAdicionarImagemClick()
{
    const QString origem = widgets::EscolherArquivoParaAbrir(
        this, QStringLiteral("Adicionar imagem"), QStringLiteral("JPEG Image File (*.jpg)"));
    if (origem.isEmpty())
        return;
    // The new file is added under the item's source and code, then the page is rebuilt so its
    // thumbnail appears.
    AdicionarImagem(pasta(), m_tipo, m_item.fonte(), m_item.codigo(), origem);
    CarregarMiniaturas();
}

void PaginaImagens::Eliminar1Click()
{
    // Nothing happens unless a thumbnail was pressed and deleting is allowed.
    if (ImagemAtual.isEmpty() || !actExcluirImagem->isEnabled())
        return;
    if (shell::Mensagem(QStringLiteral("Deseja realmente exclur a imagem atual?"),
            shell::TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao)
        != shell::BotaoSim)
        return;
    if (!QFile::remove(ImagemAtual))
        throw Erro(QStringLiteral("Não foi possível excluir a imagem \"%1\".")
                       .arg(QDir::toNativeSeparators(ImagemAtual)));
    // Cleared because the file no longer exists, so a later view or delete has nothing to act on.
    ImagemAtual.clear();
    CarregarMiniaturas();
}

void PaginaImagens::Visualizaremtamanhonormal1Click()
{
    if (!ImagemAtual.isEmpty())
        Visualizar(ImagemAtual, m_item.legenda ? m_item.legenda() : QString());
}

void PaginaImagens::Visualizar(const QString &arquivo, const QString &caption)
{
    // A local dialog shown with exec; it is destroyed when the user closes it.
    TVisualizacaoImagemForm visualizador(this);
    if (!caption.isEmpty())
        visualizador.setWindowTitle(caption);
    visualizador.ExibirImagem(arquivo);
    visualizador.exec();
}

QPixmap MiniaturasGrade::Miniatura(
    QChar tipo, const QString &fonte, int codigo, const QString &pasta)
{
    // The source is uppercased in the key, so "abc" and "ABC" with the same type and code share
    // one entry.
    const QString chave
        = QStringLiteral("%1|%2|%3").arg(QString(tipo), fonte.toUpper(), QString::number(codigo));
    const auto i = m_cache.constFind(chave);
    if (i != m_cache.cend())
        return *i;
    const QString arquivo = PrimeiraImagem(
        pasta, tipo == u'I' ? TipoImagem::Insumo : TipoImagem::Servico, fonte, codigo);
    // A missing or unreadable picture returns a null pixmap and is not cached, so the next call
    // looks again.
    if (arquivo.isEmpty())
        return {};
    const QImage imagem = QImageReader(arquivo).read();
    if (imagem.isNull())
        return {};
    // Scaled to a fixed 29 by 25 pixels before caching.
    const QPixmap p = QPixmap::fromImage(RedimensionarBitmap(imagem, QSize(29, 25)));
    m_cache.insert(chave, p);
    return p;
}

void LigarAoCadastro(PaginaImagens &pagina, data::ClientDataSet &cadastro,
    const QString &campoCodigo, const QString &campoDescricao, int digitos)
{
    const QString Fonte = tb_fonte::font_sg_fonte;
    data::ClientDataSet *c = &cadastro;
    ItemImagens item;
    // The callbacks read the data set's current row when they run, so the page follows whatever
    // record it is on. An inactive or empty data set gives an empty source and code 0.
    item.fonte = [c, Fonte] {
        return c->active() && !c->isEmpty() ? c->fieldByName(Fonte)->asString() : QString();
    };
    item.codigo = [c, campoCodigo] {
        return c->active() && !c->isEmpty() ? int(c->fieldByName(campoCodigo)->asInteger()) : 0;
    };
    // The code is zero-padded to `digitos`; code 42 with 5 digits gives 00042/source -
    // description.
    item.legenda = [c, campoCodigo, campoDescricao, digitos, Fonte] {
        return QStringLiteral("%1/%2 - %3")
            .arg(QStringLiteral("%1").arg(
                     c->fieldByName(campoCodigo)->asInteger(), digitos, 10, QLatin1Char('0')),
                c->fieldByName(Fonte)->asString(), c->fieldByName(campoDescricao)->asString());
    };
    pagina.DefinirItem(std::move(item));
}

} // namespace vosk::pricebase
