/*
 * A dialog that lets the user pick an import source: an exchange or contractor file from a folder
 * tree (tab "Arquivo"), or an undertaking stored on the server (tab "Existentes"). The constructor
 * builds both tabs and the search dialog. A file click loads the file through carregarArquivo into
 * m_fonte, and mostrarFonte shows it. On the stored side, each change of selection reads works and
 * budget rows through the broker's "dspSQL" provider. m_fonte and m_arquivoFonte are shared by
 * both tabs, and the last load wins. btnOKClick reads the final source again, records the work and
 * items, asks numerosConfirmados, then accepts.
 */
#include "client/budget/ImportacaoEmpreendimentoFrm.h"

#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget-io/ArquivoGaruv.h"
#include "client/budget/JanelasTroca.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/calc/ImportacaoItens.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/DBGrid.h"
#include "core/ArquivoComum.h"
#include "core/Dinheiro.h"
#include "core/Erro.h"
#include "core/Formatos.h"
#include "core/IniFile.h"
#include "packet/PacketVariant.h"

#include <QDir>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vosk::budget {

namespace {

// Compressed folders are kept out of the listing by this suffix, compared without case.
const QString Zip = QStringLiteral("zip");

QLocale Brasil()
{
    // Used for the file sizes and dates, which are shown in Brazilian Portuguese form.
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// Null when the column is unknown or the row is past the end; callers read null as empty text or
// zero.
const packet::Value *Celula(const packet::Dataset &d, size_t linha, const QString &coluna)
{
    const int i = d.indexOf(coluna);
    return i < 0 || linha >= d.rows.size() ? nullptr : &d.rows[linha][size_t(i)];
}

QString Texto(const packet::Dataset &d, size_t linha, const QString &coluna)
{
    const packet::Value *v = Celula(d, linha, coluna);
    // An absent cell gives an empty string, so a missing column shows as a blank cell, not an
    // error.
    return v ? packet::toVariant(*v).toString() : QString();
}

double Numero(const packet::Dataset &d, size_t linha, const QString &coluna)
{
    // An absent cell reads as 0, so a missing code column yields code 0, which CodigoAtual also
    // returns for "no row".
    const packet::Value *v = Celula(d, linha, coluna);
    if (!v)
        return 0;
    // Decimal values are converted directly; every other kind goes through the QVariant
    // conversion.
    if (const auto *dec = std::get_if<Decimal>(v))
        return dec->toDouble();
    return packet::toVariant(*v).toDouble();
}

QString Valor(double v)
{
    return formatarDinheiro(v);
}

QString Codigo(qint64 codigo, int digitos)
{
    // Zero-padded to at least `digitos` places, e.g. 42 with 5 digits gives "00042"; the width is
    // a minimum, so 123456 stays whole.
    return QStringLiteral("%1").arg(codigo, digitos, 10, QLatin1Char('0'));
}

QTableWidget *Grade(QWidget *dono, const char *nome, const QStringList &titulos)
{
    // The grid is read-only, selects whole rows and allows one row at a time; grdPlanilha widens
    // this to several rows afterwards.
    auto *g = new QTableWidget(0, int(titulos.size()), dono);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Titles and figures whole; the description takes the rest.
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    g->verticalHeader()->hide();
    return g;
}

// A row of a grid: its cells' texts, the row's code kept in the first cell.
void Acrescentar(QTableWidget *g, qint64 codigo, const QStringList &celulas)
{
    // Rows are appended at the end. The raw code goes in the first cell's UserRole, so lookups
    // compare numbers rather than the padded text.
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < celulas.size(); ++c) {
        auto *item = new QTableWidgetItem(celulas.at(c));
        if (c == 0)
            item->setData(Qt::UserRole, codigo);
        g->setItem(r, c, item);
    }
}

qint64 CodigoAtual(const QTableWidget *g)
{
    const int r = g->currentRow();
    // Returns 0 when there is no current row or the first cell is missing.
    return r < 0 || !g->item(r, 0) ? 0 : g->item(r, 0)->data(Qt::UserRole).toLongLong();
}

// The works nested in the source's header row.
const packet::Dataset *ObrasDe(const packet::Dataset &fonte)
{
    // Only row 0 is read. The cell must hold a nested dataset pointer; an absent column, another
    // kind of value or an empty pointer all give null.
    const packet::Value *v = Celula(fonte, 0, QStringLiteral("qryEmpreendimentoObra"));
    const auto *obras = v ? std::get_if<packet::DatasetPtr>(v) : nullptr;
    return obras && *obras ? obras->get() : nullptr;
}

// A budget row of the "Planilha" grid: the item number with points, the service as
// "S-123/FONTE", quantities and prices; group rows in their level's colour (level 1 bold).
void AcrescentarLinhaPlanilha(QTableWidget *g, const packet::Dataset &d, size_t r)
{
    // The raw item number, kept in column 1's UserRole below, is what ItensEscolhidos later
    // returns; the grid shows only the formatted text.
    const QString numero = Texto(d, r, tb_empreendimento_obra_orca::orca_nr_item);
    const qint64 codigo = qint64(Numero(d, r, tb_servico::serv_nr_codigo));
    // The service text is built only for a code above 0. For example, "S", 123 and "FONTE" give
    // "S-123/FONTE", and a group row with no service stays blank.
    const QString servico = codigo > 0 ? Texto(d, r, tb_empreendimento_obra_orca::orca_in_serv_insu)
            + u'-' + QString::number(codigo) + u'/' + Texto(d, r, tb_fonte::font_sg_fonte)
                                       : QString();
    const QStringList celulas
        = {Texto(d, r, tb_empreendimento_obra_orca::orca_in_identacao), FormatarNumeroItem(numero),
            servico, Texto(d, r, tb_empreendimento_obra_orca::orca_tx_descricao),
            Texto(d, r, tb_empreendimento_obra_orca::orca_sg_unidade),
            formatarNumero(Numero(d, r, tb_empreendimento_obra_orca::orca_qn_quantidade),
                QStringLiteral("#,##0.0000")),
            Valor(Numero(d, r, tb_empreendimento_obra_orca::orca_vl_preco_venda)),
            Valor(Numero(d, r, tb_empreendimento_obra_orca::orca_vl_total_venda))};
    const int linha = g->rowCount();
    g->insertRow(linha);
    // Rows whose item kind is "G" are groups; every other row is drawn on white.
    const bool grupo = Texto(d, r, tb_empreendimento_obra_orca::orca_in_item) == QLatin1String("G");
    const int nivel = NivelDaLinhaImportada(numero);
    // A group of level 1 to 3 takes the entry at level minus one, so level 2 uses the second
    // value. Deeper groups are white.
    const quint32 cores[] = {15132364, 15856098, 16382450};
    for (int c = 0; c < celulas.size(); ++c) {
        auto *item = new QTableWidgetItem(celulas.at(c));
        if (c == 1)
            item->setData(Qt::UserRole, numero);
        item->setBackground(
            grupo && nivel <= 3 ? widgets::corBGR(cores[nivel - 1]) : QColor(Qt::white));
        QFont fonte = item->font();
        // Only a level-1 group is bold, which sets apart the top of the budget tree.
        fonte.setBold(grupo && nivel == 1);
        item->setFont(fonte);
        g->setItem(linha, c, item);
    }
}

QLineEdit *Campo(QWidget *dono, const char *nome)
{
    // A read-only display of the loaded source's header; the user cannot edit it.
    auto *e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

} // namespace

QFileInfoList ArquivosDeTroca(const QString &pasta)
{
    // Lists folders and exchange files only. Because QDir::DirsFirst is not asked for, folders and
    // files are sorted together by name.
    QFileInfoList lista;
    const QFileInfoList todos = QDir(pasta).entryInfoList(
        QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : todos) {
        const QString ext = f.suffix();
        // This test runs before the folder test, so a folder named "x.zip" is skipped as well.
        if (ext.compare(Zip, Qt::CaseInsensitive) == 0)
            continue;
        const bool troca = ext.compare(QLatin1String("vsk"), Qt::CaseInsensitive) == 0
            || ext.compare(QLatin1String("grv"), Qt::CaseInsensitive) == 0;
        // A folder always passes. A file needs the "vsk" or "grv" suffix and must also pass
        // EhArquivoComum on its path.
        if (f.isDir() || (troca && EhArquivoComum(f.filePath())))
            lista.append(f);
    }
    return lista;
}

TImportacaoEmpreendimentoForm::~TImportacaoEmpreendimentoForm() = default;

TImportacaoEmpreendimentoForm::TImportacaoEmpreendimentoForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : QDialog(parent)
    , m_broker(broker)
{
    // The two tabs must be built before the search is set up, because definirBase needs
    // cdsGetEmpreendimento, which montarExistentes creates.
    QVBoxLayout *layout = MontarJanelaTroca(this, "ImportacaoEmpreendimentoForm",
        QStringLiteral("Importação de Empreendimento/Obra/Itens"));
    resize(900, 640);
    pgcImportacao = new QTabWidget(this);
    pgcImportacao->setObjectName(QStringLiteral("pgcImportacao"));
    layout->addWidget(pgcImportacao, 1);
    montarArquivo();
    montarExistentes();

    // The search dialog is owned by the unique_ptr rather than by Qt's parent tree.
    m_pesquisa = std::make_unique<shell::TDBFindForm>(broker);
    m_pesquisa->setObjectName(QStringLiteral("DBFindForm"));
    m_pesquisa->definirBase(cdsGetEmpreendimento);
    shell::ConfiguracaoPesquisa config;
    config.campoInicial = tb_empreendimento::empr_tx_descricao;
    config.alturaLinhaPercentual = 100;
    // Each entry has the form "field=label" and names a column the search shows.
    config.rotulosCampos = {tb_empreendimento::empr_nr_codigo + QStringLiteral("=Código"),
        tb_empreendimento::empr_tx_descricao + QStringLiteral("=Descrição do Empreendimento"),
        tb_empreendimento::empr_vl_faturamento + QStringLiteral("=Valor")};
    config.sql = SqlLocalizarEmpreendimentoImportacao();
    m_pesquisa->configurar(config);
    m_pesquisa->prepararDeNovo();
    m_pesquisa->definirTitulo(QStringLiteral("Localização de Empreendimento"));

    btnOK = MontarBotoesTroca(this, layout).ok;
    // OK stays disabled until a source is loaded or a row is chosen; the grid and loading handlers
    // turn it on and off.
    btnOK->setEnabled(false);
    connect(
        btnOK, &QPushButton::clicked, this, [this] { shell::Guardar([this] { btnOKClick(); }); });
}

void TImportacaoEmpreendimentoForm::montarArquivo()
{
    tabArquivo = new QWidget;
    tabArquivo->setObjectName(QStringLiteral("tabArquivo"));
    auto *l = new QVBoxLayout(tabArquivo);
    auto *divisao = new QSplitter(tabArquivo);
    tvPastas = ArvorePastas(divisao);
    lvArquivos = new QTreeWidget(divisao);
    lvArquivos->setObjectName(QStringLiteral("lvArquivos"));
    lvArquivos->setRootIsDecorated(false);
    lvArquivos->setHeaderLabels(
        {QStringLiteral("Nome"), QStringLiteral("Tamanho"), QStringLiteral("Modificado em")});
    l->addWidget(divisao, 1);

    auto *registro = new QFormLayout;
    dbeCodigo = Campo(tabArquivo, "dbeCodigo");
    dbeDescricao = Campo(tabArquivo, "dbeDescricao");
    dbeResponsavel = Campo(tabArquivo, "dbeResponsavel");
    dbeDataCadastro = Campo(tabArquivo, "dbeDataCadastro");
    dbeValorTotal = Campo(tabArquivo, "dbeValorTotal");
    registro->addRow(QStringLiteral("Código"), dbeCodigo);
    registro->addRow(QStringLiteral("Descrição do Empreendimento"), dbeDescricao);
    registro->addRow(QStringLiteral("Responsável"), dbeResponsavel);
    registro->addRow(QStringLiteral("Data de Cadastro"), dbeDataCadastro);
    registro->addRow(QStringLiteral("Valor Total"), dbeValorTotal);
    l->addLayout(registro);
    grdObraArquivo = Grade(tabArquivo, "grdObraArquivo",
        {QStringLiteral("Código"), QStringLiteral("Descrição da Obra"), QStringLiteral("Valor")});
    l->addWidget(grdObraArquivo);
    pgcImportacao->addTab(tabArquivo, QStringLiteral("Arquivo"));

    // The watcher must exist before pastaMudou, which registers the first folder and lists it
    // before any signal is connected.
    m_vigia = new QFileSystemWatcher(this);
    pastaMudou();
    connect(tvPastas->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &TImportacaoEmpreendimentoForm::pastaMudou);
    connect(m_vigia, &QFileSystemWatcher::directoryChanged, this,
        &TImportacaoEmpreendimentoForm::listarArquivos);
    connect(lvArquivos, &QTreeWidget::itemClicked, this,
        [this] { shell::Guardar([this] { arquivoClicado(); }); });
    // A new current work enables OK only while a file source is loaded.
    connect(grdObraArquivo, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_fonte.rows.empty())
            btnOK->setEnabled(true);
    });
}

void TImportacaoEmpreendimentoForm::montarExistentes()
{
    tabExistentes = new QWidget;
    tabExistentes->setObjectName(QStringLiteral("tabExistentes"));
    auto *l = new QVBoxLayout(tabExistentes);
    auto *busca = new QHBoxLayout;
    edtCodigo = new QLineEdit(tabExistentes);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtDescricao = new QLineEdit(tabExistentes);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    busca->addWidget(new QLabel(QStringLiteral("Código"), tabExistentes));
    busca->addWidget(edtCodigo);
    busca->addWidget(new QLabel(QStringLiteral("Descrição"), tabExistentes));
    btnPesquisar = new QPushButton(QStringLiteral("..."), tabExistentes);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setToolTip(QStringLiteral("Localiza um empreendimento"));
    busca->addWidget(edtDescricao, 1);
    busca->addWidget(btnPesquisar);
    l->addLayout(busca);
    cdsGetEmpreendimento = new data::ClientDataSet(this);
    cdsGetEmpreendimento->setObjectName(QStringLiteral("cdsGetEmpreendimento"));
    cdsGetEmpreendimento->setRemoteServer(&m_broker);
    cdsGetEmpreendimento->setProviderName(QStringLiteral("dspGetEmpreendimento"));
    // The search dataset starts with this code parameter; the search dialog runs it through
    // definirBase.
    cdsGetEmpreendimento->setParam(tb_empreendimento::empr_nr_codigo, qint64(-1));
    pgcExistentes = new QTabWidget(tabExistentes);
    pgcExistentes->setObjectName(QStringLiteral("pgcExistentes"));
    tabEmpreendimentos = new QWidget;
    auto *le = new QVBoxLayout(tabEmpreendimentos);
    grdEmpreendimentos = Grade(tabEmpreendimentos, "grdEmpreendimentos",
        {QStringLiteral("Código"), QStringLiteral("Descrição do Empreendimento"),
            QStringLiteral("Valor")});
    grdObras = Grade(tabEmpreendimentos, "grdObras",
        {QStringLiteral("Código"), QStringLiteral("Descrição da Obra"), QStringLiteral("Valor")});
    le->addWidget(grdEmpreendimentos, 2);
    le->addWidget(grdObras, 1);
    pgcExistentes->addTab(tabEmpreendimentos, QStringLiteral("Empreendimentos"));
    tabPlanilha = new QWidget;
    tabPlanilha->setObjectName(QStringLiteral("tabPlanilha"));
    auto *lp = new QVBoxLayout(tabPlanilha);
    lblObraPlanilha = new QLabel(tabPlanilha);
    lblObraPlanilha->setObjectName(QStringLiteral("lblObraPlanilha"));
    lp->addWidget(lblObraPlanilha);
    grdPlanilha = Grade(tabPlanilha, "grdPlanilha",
        {QStringLiteral("*"), QStringLiteral("Nº Item"), QStringLiteral("Serviço"),
            QStringLiteral("Descrição do Serviço"), QStringLiteral("Unid."),
            QStringLiteral("Quant."), QStringLiteral("Preço"), QStringLiteral("Valor de Venda")});
    // This overrides Grade's setup: column 1, the item number, fits its contents, and the
    // description in column 3 takes the rest.
    grdPlanilha->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grdPlanilha->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // Several rows can be chosen at once; btnOKClick reads them through selectedRows(1).
    grdPlanilha->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lp->addWidget(grdPlanilha);
    pgcExistentes->addTab(tabPlanilha, QStringLiteral("Planilha"));
    l->addWidget(pgcExistentes, 1);
    pgcImportacao->addTab(tabExistentes, QStringLiteral("Existentes"));

    // Every change of undertaking reloads its works. OK then depends on the mode: only 'E' can
    // import from the undertaking row alone.
    connect(grdEmpreendimentos, &QTableWidget::currentCellChanged, this, [this] {
        shell::Guardar([this] { empreendimentoMudou(); });
        btnOK->setEnabled(ModoImportacao == 'E' && grdEmpreendimentos->currentRow() >= 0);
    });
    connect(grdObras, &QTableWidget::currentCellChanged, this,
        [this] { btnOK->setEnabled(grdObras->currentRow() >= 0); });
    connect(grdPlanilha, &QTableWidget::currentCellChanged, this,
        [this] { btnOK->setEnabled(grdPlanilha->currentRow() >= 0); });
    // This runs on every inner tab change; planilhaPedida acts only when "Planilha" is the tab now
    // current.
    connect(pgcExistentes, &QTabWidget::currentChanged, this,
        [this] { shell::Guardar([this] { planilhaPedida(); }); });
    // A double-click opens "Planilha" unless the mode is the one passed in: 'E' for the
    // undertakings grid, 'O' for the works grid. The tab must also be visible, which showEvent
    // allows only in mode 'I'.
    const auto abrirAoClicarDuasVezes = [this](QTableWidget *g, char modoSemPlanilha) {
        connect(g, &QTableWidget::cellDoubleClicked, this, [this, modoSemPlanilha] {
            if (ModoImportacao != modoSemPlanilha
                && pgcExistentes->isTabVisible(pgcExistentes->indexOf(tabPlanilha)))
                pgcExistentes->setCurrentWidget(tabPlanilha);
        });
    };
    abrirAoClicarDuasVezes(grdEmpreendimentos, 'E');
    abrirAoClicarDuasVezes(grdObras, 'O');
    connect(btnPesquisar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnPesquisarClick(); }); });
    // textEdited fires only when the user types, not on setText, so btnPesquisarClick calls
    // localizarCodigo itself.
    connect(edtCodigo, &QLineEdit::textEdited, this, [this] { localizarCodigo(); });
    connect(edtDescricao, &QLineEdit::textEdited, this, [this] { localizarDescricao(); });
}

// Mode 'I' chooses rows of a stored undertaking only; the others never show its sheet.
void TImportacaoEmpreendimentoForm::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The undertakings are read on the first show only; a dialog shown again keeps its list.
    if (grdEmpreendimentos->rowCount() == 0)
        shell::Guardar([this] { abrirEmpreendimentos(); });
    const bool itens = ModoImportacao == 'I';
    pgcExistentes->setTabVisible(pgcExistentes->indexOf(tabPlanilha), itens);
    pgcImportacao->setTabVisible(pgcImportacao->indexOf(tabArquivo), !itens);
    if (itens)
        pgcImportacao->setCurrentWidget(tabExistentes);
}

void TImportacaoEmpreendimentoForm::pastaMudou()
{
    // Only one folder is watched at a time: the previous one is dropped before the new one is
    // added. The check avoids calling removePaths with an empty list.
    if (!m_vigia->directories().isEmpty())
        m_vigia->removePaths(m_vigia->directories());
    m_vigia->addPath(PastaDaArvore(tvPastas));
    listarArquivos();
}

void TImportacaoEmpreendimentoForm::listarArquivos()
{
    // The selection is remembered by absolute path so it can be restored after the list is cleared
    // and rebuilt.
    const QString selecionado = arquivoSelecionado();
    lvArquivos->clear();
    const QLocale brasil = Brasil();
    for (const QFileInfo &f : ArquivosDeTroca(PastaDaArvore(tvPastas))) {
        auto *item = new QTreeWidgetItem(lvArquivos,
            {f.fileName(), f.isDir() ? QString() : brasil.formattedDataSize(f.size()),
                brasil.toString(f.lastModified(), QLocale::ShortFormat)});
        // The full path goes in UserRole; the visible column shows only the name.
        item->setData(0, Qt::UserRole, f.absoluteFilePath());
        if (!selecionado.isEmpty() && f.absoluteFilePath() == selecionado)
            lvArquivos->setCurrentItem(item);
    }
    for (int c = 0; c < lvArquivos->columnCount(); ++c)
        lvArquivos->resizeColumnToContents(c);
}

QString TImportacaoEmpreendimentoForm::arquivoSelecionado() const
{
    const QTreeWidgetItem *item = lvArquivos->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// A click on a file loads it at once: an exchange file, or a contractor file in preview. A
// folder is entered. The file is judged by the reader as it opens it, not by the listing: it
// may have been replaced since it was listed (a link into /proc or to a FIFO is refused then).
void TImportacaoEmpreendimentoForm::arquivoClicado()
{
    // Selecting a folder in the tree fires currentChanged, which makes pastaMudou list it. A file
    // deleted since it was listed is ignored.
    const QFileInfo f(arquivoSelecionado());
    if (f.isDir()) {
        // The tree's model is taken as the file-system model so the path can be mapped to an
        // index.
        const auto *pastas = static_cast<const QFileSystemModel *>(tvPastas->model());
        tvPastas->setCurrentIndex(pastas->index(f.absoluteFilePath()));
        return;
    }
    if (!f.exists())
        return;
    // Only "vsk" and "grv" files are listed, so anything that is not "vsk" is loaded as a
    // contractor file.
    if (f.suffix().compare(QLatin1String("vsk"), Qt::CaseInsensitive) == 0)
        CarregarArquivoEmpreendimento();
    else
        CarregarArquivoGaruv(true);
}

void TImportacaoEmpreendimentoForm::CarregarArquivoEmpreendimento()
{
    const QString arquivo = arquivoSelecionado();
    // The lambda captures `arquivo` by reference, which is fine because carregarArquivo calls it
    // before returning.
    carregarArquivo(arquivo, [&] { return budgetio::LerArquivoEmpreendimento(m_broker, arquivo); });
}

void TImportacaoEmpreendimentoForm::CarregarArquivoGaruv(bool previa)
{
    carregarGaruv(arquivoSelecionado(), previa);
}

void TImportacaoEmpreendimentoForm::carregarGaruv(const QString &arquivo, bool previa)
{
    carregarArquivo(arquivo, [&] {
        // The password is read from the client's ini file on every load.
        const QString senha = budgetio::SenhaArquivoGaruv(IniFile(shell::ArquivoIniCliente()));
        return budgetio::CarregarArquivoGaruv(m_broker, arquivo, senha, previa);
    });
}

void TImportacaoEmpreendimentoForm::carregarArquivo(
    const QString &arquivo, const std::function<packet::Dataset()> &ler)
{
    // On success the packet and its path are set together. On any exception both are cleared, the
    // panel and OK are emptied, and the exception is passed on to the caller.
    try {
        m_fonte = ler();
        m_arquivoFonte = arquivo;
    } catch (...) {
        m_fonte = packet::Dataset();
        m_arquivoFonte.clear();
        mostrarFonte();
        throw;
    }
    mostrarFonte();
}

// The record panel and the works grid over the source's header and works ("&OK" enabled), or
// empty while there is no source ("&OK" disabled).
void TImportacaoEmpreendimentoForm::mostrarFonte()
{
    grdObraArquivo->setRowCount(0);
    // OK requires exactly one header row; an empty or multi-row packet leaves it disabled.
    btnOK->setEnabled(m_fonte.rows.size() == 1);
    if (m_fonte.rows.empty()) {
        for (QLineEdit *e :
            {dbeCodigo, dbeDescricao, dbeResponsavel, dbeDataCadastro, dbeValorTotal})
            e->clear();
        return;
    }
    // Undertaking codes are padded to 5 digits here and in the stored list; work codes are padded
    // to 2.
    dbeCodigo->setText(Codigo(qint64(Numero(m_fonte, 0, tb_empreendimento::empr_nr_codigo)), 5));
    dbeDescricao->setText(Texto(m_fonte, 0, tb_empreendimento::empr_tx_descricao));
    dbeResponsavel->setText(Texto(m_fonte, 0, tb_empreendimento::empr_nm_responsavel));
    const packet::Value *data = Celula(m_fonte, 0, tb_empreendimento::empr_dt_cadastro);
    // A missing or null date shows as an empty field.
    dbeDataCadastro->setText(data && !packet::isNull(*data)
            ? Brasil().toString(packet::toVariant(*data).toDateTime(), QLocale::ShortFormat)
            : QString());
    dbeValorTotal->setText(Valor(Numero(m_fonte, 0, tb_empreendimento::empr_vl_faturamento)));
    if (const packet::Dataset *obras = ObrasDe(m_fonte)) {
        for (size_t r = 0; r < obras->rows.size(); ++r) {
            const auto codigo = qint64(Numero(*obras, r, tb_empreendimento_obra::obra_nr_codigo));
            Acrescentar(grdObraArquivo, codigo,
                {Codigo(codigo, 2), Texto(*obras, r, tb_empreendimento_obra::obra_tx_descricao),
                    Valor(Numero(*obras, r, tb_empreendimento_obra::obra_vl_faturamento))});
        }
    }
    // Making the first work current fires currentCellChanged, which enables OK.
    if (grdObraArquivo->rowCount() > 0)
        grdObraArquivo->setCurrentCell(0, 0);
}

// The stored undertakings, shown by description although read by code.
void TImportacaoEmpreendimentoForm::abrirEmpreendimentos()
{
    packet::Dataset d
        = m_broker.GetRecords(QStringLiteral("dspSQL"), {}, SqlEmpreendimentosImportacao());
    // Sorts by column index 1, which relies on the query returning the description second. The
    // comparison ignores case, and the stable sort keeps the server's order for equal
    // descriptions.
    std::stable_sort(d.rows.begin(), d.rows.end(), [](const packet::Row &a, const packet::Row &b) {
        return packet::toVariant(a[1]).toString().compare(
                   packet::toVariant(b[1]).toString(), Qt::CaseInsensitive)
            < 0;
    });
    // Signals are blocked so that refilling does not run empreendimentoMudou once per inserted
    // row.
    const QSignalBlocker quieto(grdEmpreendimentos);
    grdEmpreendimentos->setRowCount(0);
    for (size_t r = 0; r < d.rows.size(); ++r) {
        const auto codigo = qint64(Numero(d, r, tb_empreendimento::empr_nr_codigo));
        Acrescentar(grdEmpreendimentos, codigo,
            {Codigo(codigo, 5), Texto(d, r, tb_empreendimento::empr_tx_descricao),
                Valor(Numero(d, r, tb_empreendimento::empr_vl_faturamento))});
    }
}

qint64 TImportacaoEmpreendimentoForm::codigoEmpreendimento() const
{
    return CodigoAtual(grdEmpreendimentos);
}

void TImportacaoEmpreendimentoForm::empreendimentoMudou()
{
    // The works grid is cleared quietly, so OK is not toggled; it stays empty when no undertaking
    // is current.
    const QSignalBlocker quieto(grdObras);
    grdObras->setRowCount(0);
    if (grdEmpreendimentos->currentRow() < 0)
        return;
    const packet::Dataset d = m_broker.GetRecords(QStringLiteral("dspSQL"),
        {{QStringLiteral("codigo"), codigoEmpreendimento()}}, SqlObrasImportacao());
    for (size_t r = 0; r < d.rows.size(); ++r) {
        const auto codigo = qint64(Numero(d, r, tb_empreendimento_obra::obra_nr_codigo));
        Acrescentar(grdObras, codigo,
            {Codigo(codigo, 2), Texto(d, r, tb_empreendimento_obra::obra_tx_descricao),
                Valor(Numero(d, r, tb_empreendimento_obra::obra_vl_faturamento))});
    }
}

void TImportacaoEmpreendimentoForm::localizarCodigo()
{
    bool ok = false;
    // Typed text is parsed as a number, so "00042" matches the stored code 42. Text that is not a
    // number selects nothing.
    const qint64 codigo = edtCodigo->text().toLongLong(&ok);
    for (int r = 0; ok && r < grdEmpreendimentos->rowCount(); ++r) {
        if (grdEmpreendimentos->item(r, 0)->data(Qt::UserRole).toLongLong() == codigo) {
            grdEmpreendimentos->setCurrentCell(r, 0);
            return;
        }
    }
}

void TImportacaoEmpreendimentoForm::localizarDescricao()
{
    const QString inicio = edtDescricao->text();
    // The first row whose description starts with the typed text, ignoring case, becomes current;
    // empty text selects nothing.
    for (int r = 0; !inicio.isEmpty() && r < grdEmpreendimentos->rowCount(); ++r) {
        if (grdEmpreendimentos->item(r, 1)->text().startsWith(inicio, Qt::CaseInsensitive)) {
            grdEmpreendimentos->setCurrentCell(r, 0);
            return;
        }
    }
}

// The shared search dialog over the stored undertakings: the one chosen fills both edits and is
// located in the list.
void TImportacaoEmpreendimentoForm::btnPesquisarClick()
{
    // A cancelled search or an empty result leaves both edits as they were.
    if (!m_pesquisa->Executar() || cdsGetEmpreendimento->isEmpty())
        return;
    const qint64 codigo
        = cdsGetEmpreendimento->fieldByName(tb_empreendimento::empr_nr_codigo)->asInteger();
    edtDescricao->setText(
        cdsGetEmpreendimento->fieldByName(tb_empreendimento::empr_tx_descricao)->asString());
    edtCodigo->setText(Codigo(codigo, 5));
    localizarCodigo();
}

void TImportacaoEmpreendimentoForm::planilhaPedida()
{
    if (pgcExistentes->currentWidget() != tabPlanilha)
        return;
    // Signals are blocked while switching back to the undertakings tab, so this handler does not
    // run again for that change.
    if (grdObras->rowCount() == 0) {
        const QSignalBlocker quieto(pgcExistentes);
        pgcExistentes->setCurrentWidget(tabEmpreendimentos);
        shell::Mensagem(QStringLiteral("O empreendimento selecionado não possui obras, portanto "
                                       "não pode ser importado."),
            shell::TipoMensagem::Informacao, shell::BotaoOk);
        return;
    }
    abrirPlanilha();
}

void TImportacaoEmpreendimentoForm::abrirPlanilha()
{
    // planilhaPedida ensures there are works; if none is current, the first one is used.
    if (grdObras->currentRow() < 0)
        grdObras->setCurrentCell(0, 0);
    const qint64 obra = CodigoAtual(grdObras);
    // The query is read with two parameters, the undertaking code and the work code.
    const packet::Dataset d = m_broker.GetRecords(QStringLiteral("dspSQL"),
        {{QStringLiteral("empreendimento"), codigoEmpreendimento()},
            {QStringLiteral("obra"), obra}},
        SqlPlanilhaImportacao());
    lblObraPlanilha->setText(Codigo(obra, 2) + QStringLiteral(" - ")
        + grdObras->item(grdObras->currentRow(), 1)->text());
    const QSignalBlocker quieto(grdPlanilha);
    grdPlanilha->setRowCount(0);
    for (size_t r = 0; r < d.rows.size(); ++r)
        AcrescentarLinhaPlanilha(grdPlanilha, d, r);
    // Loading the rows leaves OK disabled until a row of the sheet is made current.
    btnOK->setEnabled(false);
}

void TImportacaoEmpreendimentoForm::btnOKClick()
{
    const bool existentes = pgcImportacao->currentWidget() == tabExistentes;
    // In mode 'I' only a stored undertaking can be the source, and the "Existentes" tab needs a
    // current undertaking.
    if ((ModoImportacao == 'I' && !existentes)
        || (existentes && grdEmpreendimentos->currentRow() < 0))
        return;
    if (ModoImportacao == 'E' || ModoImportacao == 'O') {
        const QString pergunta = ModoImportacao == 'E'
            ? QStringLiteral("Você escolheu a opção de importação de um empreendimento completo, "
                             "deseja continuar?")
            : QStringLiteral("Você escolheu a opção de importação de uma obra completa, deseja "
                             "continuar?");
        if (shell::Mensagem(
                pergunta, shell::TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao)
            != shell::BotaoSim)
            return;
    }
    // In mode 'I' each selected row contributes the raw item number kept in column 1's UserRole.
    m_itens.clear();
    if (ModoImportacao == 'I') {
        for (const QModelIndex &i : grdPlanilha->selectionModel()->selectedRows(1))
            m_itens.append(i.data(Qt::UserRole).toString());
    }
    {
        // The waiting indicator is scoped to this block, so it covers only the reading.
        shell::EsperaAberta espera;
        if (existentes) {
            m_obra = CodigoAtual(grdObras);
            // The whole undertaking is read again by its code. A code that is no longer stored
            // raises Erro, and the dialog stays open.
            packet::Dataset d = budgetio::LerEmpreendimento(m_broker, codigoEmpreendimento());
            if (d.rows.empty())
                throw Erro(QStringLiteral("O empreendimento escolhido não está mais cadastrado."));
            m_fonte = std::move(d);
            // Clearing the path marks a stored source, so ArquivoDaFonte returns empty and
            // numerosConfirmados asks nothing.
            m_arquivoFonte.clear();
        } else {
            // The file shown is the one imported, whatever the list selects now.
            const QString arquivo = m_arquivoFonte;
            // A "grv" file loaded as a preview on click is loaded again in full. A "vsk" file is
            // kept as already loaded. A failed load clears the source and throws, so the dialog is
            // not accepted.
            if (QFileInfo(arquivo).suffix().compare(QLatin1String("grv"), Qt::CaseInsensitive) == 0)
                carregarGaruv(arquivo, false);
            m_obra = CodigoAtual(grdObraArquivo);
        }
    }
    // If the user declines, the window stays open, and m_fonte keeps the source just read.
    if (m_fonte.rows.size() != 1 || !numerosConfirmados())
        return;
    accept();
}

// A contractor's file whose item numbers the save would change (a number it skips closes up) is
// stored only once the user agrees: the bid's numbers are what the contractor and the proposal
// analysis refer to. No leaves the window open, nothing stored.
bool TImportacaoEmpreendimentoForm::numerosConfirmados()
{
    // Stored sources have an empty path, hence an empty suffix, so they pass without a question,
    // as do "vsk" files.
    if (QFileInfo(m_arquivoFonte).suffix().compare(QLatin1String("grv"), Qt::CaseInsensitive) != 0)
        return true;
    // An empty question means saving leaves the file's numbers unchanged, so no confirmation is
    // needed.
    const QString pergunta = budgetio::PerguntaNumerosGaruv(m_fonte, m_arquivoFonte);
    return pergunta.isEmpty()
        || shell::Mensagem(
               pergunta, shell::TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao)
        == shell::BotaoSim;
}

} // namespace vosk::budget
