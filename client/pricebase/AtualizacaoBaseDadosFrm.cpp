/*
 * Builds the price-base update window and drives two routes into AtualizacaoBaseDados. On "Via
 * Arquivo", the user's pick in a folder listing of .VOSK files is tracked by path and applied on
 * OK. On "Via Internet", entering the tab reads the client ini for the URL and proxy, fetches the
 * list of published packages and marks each one against the packages already applied here
 * (m_locais); OK then downloads the selected package, and its file goes through the same Aplicar
 * path as a local one. m_baixandoPacote tells a failed package download, which must re-enable the
 * window, from a failed list fetch.
 */
#include "client/pricebase/AtualizacaoBaseDadosFrm.h"

#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ArvorePastas.h"
#include "client/pricebase/AtualizacaoBaseDados.h"
#include "client/pricebase/DadosJanelas.h"
#include "client/pricebase/DownloadAtualizacao.h"
#include "client/pricebase/ImGauge.h"
#include "client/pricebase/ListaPublicacoes.h"
#include "client/shell/ConfigCliente.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbPublicacaoInternet.h"
#include "client/widgets/ArquivosSemLeitura.h"
#include "core/ArquivoComum.h"
#include "core/Erro.h"
#include "core/IniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

namespace vosk::pricebase {

const QColor TAtualizacaoBaseDadosForm::CorEfetuada = CorDoNumero(11468718);
const QColor TAtualizacaoBaseDadosForm::CorNaoEfetuada = CorDoNumero(9934847);

namespace {

// A null time gives empty text, so a package never applied here shows a blank "Data de
// Atualização" cell instead of an invalid date.
QString TextoDataHora(const QDateTime &dh)
{
    return dh.isNull() ? QString() : dh.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// QProgressBar ranges are int, so byte and row counts are clamped from above: a total of
// 5000000000 becomes 2147483647. Values below the int limit, including negative ones, pass through
// unchanged.
int Limitado(qint64 valor)
{
    return int(std::min<qint64>(valor, std::numeric_limits<int>::max()));
}

} // namespace

TAtualizacaoBaseDadosForm::TAtualizacaoBaseDadosForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
{
    setObjectName(QStringLiteral("AtualizacaoBaseDadosForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Atualização da Base de Dados");
    // Parented to the window, so the downloader is destroyed with it.
    auHTTP = new DownloadAtualizacao(this);

    // "Via Arquivo": the folder tree and its folders and packages.
    ShellTreeView = new ArvorePastas;
    ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
    m_arquivos = widgets::NovoModeloArquivos(this);
    m_arquivos->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    m_arquivos->setNameFilters({QStringLiteral("*.VOSK")}); // matched without regard to case
    // With name-filter disabling off, files that don't match *.VOSK are hidden from the listing
    // rather than shown greyed out; folders stay visible through AllDirs.
    m_arquivos->setNameFilterDisables(false);
    ShellListView = new QListView;
    ShellListView->setObjectName(QStringLiteral("ShellListView"));
    // LigarEscolha also sets the list's model, placing it between its two groups of model
    // connections; the list has no model before this call.
    LigarEscolha();
    // Another folder: nothing of it is chosen yet.
    connect(ShellTreeView, &ArvorePastas::pastaEscolhida, this, [this](const QString &pasta) {
        // setRootPath starts watching the new folder and returns its index, which becomes the
        // list's root.
        ShellListView->setRootIndex(m_arquivos->setRootPath(pasta));
        m_escolhido.clear();
        MostrarEscolha();
    });
    // Double-clicking a folder moves the tree to it, which fires pastaEscolhida and re-roots the
    // list; double-clicking a file does nothing here.
    connect(ShellListView, &QListView::doubleClicked, this, [this](const QModelIndex &indice) {
        if (m_arquivos->isDir(indice))
            ShellTreeView->escolher(m_arquivos->filePath(indice));
    });
    auto *viaArquivo = new QWidget;
    auto *layoutArquivo = new QHBoxLayout(viaArquivo);
    layoutArquivo->addWidget(ShellTreeView, 1);
    layoutArquivo->addWidget(ShellListView, 1);

    // "Via Internet": the published packages and the proxy.
    gridPeriodos = new QTableWidget(0, 7);
    gridPeriodos->setObjectName(QStringLiteral("gridPeriodos"));
    // Column 0 has no title and holds only the status colour set by MostrarLista; the others are
    // year, month, order, annex and the two dates.
    gridPeriodos->setHorizontalHeaderLabels({QString(), QStringLiteral("Ano"),
        QStringLiteral("Mês"), QStringLiteral("Ordem"), QStringLiteral("Anexo"),
        QStringLiteral("Data de Publicação"), QStringLiteral("Data de Atualização")});
    gridPeriodos->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridPeriodos->setSelectionMode(QAbstractItemView::SingleSelection);
    gridPeriodos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPeriodos->verticalHeader()->hide();
    gridPeriodos->setColumnWidth(0, 20);
    gridPeriodos->horizontalHeader()->setStretchLastSection(true);
    chkProxy = new QCheckBox(QStringLiteral("Usar Proxy"));
    chkProxy->setObjectName(QStringLiteral("chkProxy"));
    edtProxyServidor = new QLineEdit;
    edtProxyServidor->setObjectName(QStringLiteral("edtProxyServidor"));
    edtProxyPorta = new QLineEdit;
    edtProxyPorta->setObjectName(QStringLiteral("edtProxyPorta"));
    // The port can only be typed in the range 0 to 65535; DefinirProxy reads it with toInt, so an
    // empty field gives 0.
    edtProxyPorta->setValidator(new QIntValidator(0, 65535, edtProxyPorta));
    edtProxyUsuario = new QLineEdit;
    edtProxyUsuario->setObjectName(QStringLiteral("edtProxyUsuario"));
    edtProxySenha = new QLineEdit;
    edtProxySenha->setObjectName(QStringLiteral("edtProxySenha"));
    edtProxySenha->setEchoMode(QLineEdit::Password);
    // chkProxyClick toggles only the address and port, so these two fields stay disabled; they are
    // filled only from the saved settings in pagUpdateChange.
    edtProxyUsuario->setEnabled(false);
    edtProxySenha->setEnabled(false);
    connect(chkProxy, &QCheckBox::clicked, this, [this] { chkProxyClick(); });
    // Called once here so the enabled state of the address and port matches the still-unchecked
    // box.
    chkProxyClick();
    auto *proxy = new QFormLayout;
    proxy->addRow(chkProxy);
    proxy->addRow(QStringLiteral("Endereço:"), edtProxyServidor);
    proxy->addRow(QStringLiteral("Porta:"), edtProxyPorta);
    proxy->addRow(QStringLiteral("Usuário:"), edtProxyUsuario);
    proxy->addRow(QStringLiteral("Senha:"), edtProxySenha);
    auto *legendas = new QHBoxLayout;
    legendas->setSpacing(12);
    legendas->addWidget(Legenda(QStringLiteral("Atualização efetuada"), CorEfetuada, Qt::black));
    legendas->addWidget(
        Legenda(QStringLiteral("Atualização não efetuada"), CorNaoEfetuada, Qt::black));
    // The last two legends have no background: they explain the text colour, black for a monthly
    // package and blue for a complementary one.
    legendas->addWidget(Legenda(QStringLiteral("Atualização mensal"), QColor(), Qt::black));
    legendas->addWidget(Legenda(QStringLiteral("Atualização complementar"), QColor(), Qt::blue));
    legendas->addStretch();
    auto *viaInternet = new QWidget;
    auto *layoutInternet = new QGridLayout(viaInternet);
    layoutInternet->addWidget(gridPeriodos, 0, 0);
    layoutInternet->addLayout(proxy, 0, 1);
    layoutInternet->addLayout(legendas, 1, 0, 1, 2);
    layoutInternet->setColumnStretch(0, 1);

    pagUpdate = new QTabWidget;
    pagUpdate->setObjectName(QStringLiteral("pagUpdate"));
    pagUpdate->addTab(viaArquivo, QStringLiteral("Via Arquivo"));
    pagUpdate->addTab(viaInternet, QStringLiteral("Via Internet"));
    connect(pagUpdate, &QTabWidget::currentChanged, this,
        [this](int pagina) { shell::Guardar([this, pagina] { pagUpdateChange(pagina); }); });

    chkNaoSincronizar = new QCheckBox(QStringLiteral("Não Sincronizar"));
    chkNaoSincronizar->setObjectName(QStringLiteral("chkNaoSincronizar"));
    lblGeral = new QLabel;
    lblGeral->setObjectName(QStringLiteral("lblGeral"));
    pbGeral = new QProgressBar;
    pbGeral->setObjectName(QStringLiteral("pbGeral"));
    pbGeral->setTextVisible(false);
    lblTabela = new QLabel;
    lblTabela->setObjectName(QStringLiteral("lblTabela"));
    pbTabela = new QProgressBar;
    pbTabela->setObjectName(QStringLiteral("pbTabela"));
    pbTabela->setTextVisible(false);
    // The progress labels and bars stay hidden until a download or an import starts.
    for (QWidget *w : {static_cast<QWidget *>(lblGeral), static_cast<QWidget *>(pbGeral),
             static_cast<QWidget *>(lblTabela), static_cast<QWidget *>(pbTabela)})
        w->hide();
    btnOK = new QPushButton(QStringLiteral("&OK"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(
        btnOK, &QPushButton::clicked, this, [this] { shell::Guardar([this] { btnOKClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { actFecharExecute(); });

    connect(
        auHTTP, &DownloadAtualizacao::progresso, this, &TAtualizacaoBaseDadosForm::auHTTPProgress);
    connect(auHTTP, &DownloadAtualizacao::listaRecebida, this, [this] {
        // Any open wait is closed, and the grid is rebuilt from the downloader's copy of the list.
        shell::FecharEspera();
        m_lista = auHTTP->lista();
        MostrarLista();
    });
    connect(auHTTP, &DownloadAtualizacao::pacoteBaixado, this,
        [this](const QString &caminho) { PacoteBaixado(caminho); });
    connect(auHTTP, &DownloadAtualizacao::falhou, this,
        [this](const QString &mensagem) { FalhaDownload(mensagem); });

    auto *progresso = new QGridLayout;
    progresso->addWidget(lblGeral, 0, 0);
    progresso->addWidget(pbGeral, 1, 0);
    progresso->addWidget(lblTabela, 2, 0);
    progresso->addWidget(pbTabela, 3, 0);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(chkNaoSincronizar);
    rodape->addLayout(progresso, 1);
    rodape->addWidget(btnOK);
    rodape->addWidget(btnCancelar);
    Corpo()->addWidget(pagUpdate, 1);
    Corpo()->addLayout(rodape);
}

QString TAtualizacaoBaseDadosForm::MensagemPacoteAusente(const QString &caminho)
{
    const QFileInfo arquivo(caminho);
    return QStringLiteral("O pacote %1 não está mais na pasta %2: foi movido, renomeado ou "
                          "excluído depois de escolhido. Nenhum pacote foi aplicado; escolha na "
                          "lista o pacote que deseja aplicar.")
        .arg(arquivo.fileName(), QDir::toNativeSeparators(arquivo.absolutePath()));
}

// The entry selected in the list is the user's choice when the user selects it (a click, the
// keys). The list moves its selection too as the folder's listing changes (a removed entry's
// neighbour is selected): those moves are not a choice, and the list is put back on the choice.
// The model's "about to" signals are connected before the list's own handlers and its finished
// ones after (the slots of a signal run in the order they were connected).
void TAtualizacaoBaseDadosForm::LigarEscolha()
{
    const auto mudando = [this] { m_listaMudando = true; };
    const auto mudou = [this] {
        m_listaMudando = false;
        MostrarEscolha();
    };
    connect(m_arquivos, &QAbstractItemModel::rowsAboutToBeRemoved, this, mudando);
    connect(m_arquivos, &QAbstractItemModel::rowsAboutToBeInserted, this, mudando);
    connect(m_arquivos, &QAbstractItemModel::rowsAboutToBeMoved, this, mudando);
    connect(m_arquivos, &QAbstractItemModel::layoutAboutToBeChanged, this, mudando);
    connect(m_arquivos, &QAbstractItemModel::modelAboutToBeReset, this, mudando);
    ShellListView->setModel(m_arquivos);
    // After each model change, the flag drops and MostrarEscolha puts the selection back on
    // m_escolhido, or clears it if that path is no longer listed.
    connect(m_arquivos, &QAbstractItemModel::rowsRemoved, this, mudou);
    connect(m_arquivos, &QAbstractItemModel::rowsInserted, this, mudou);
    connect(m_arquivos, &QAbstractItemModel::rowsMoved, this, mudou);
    connect(m_arquivos, &QAbstractItemModel::layoutChanged, this, mudou);
    connect(m_arquivos, &QAbstractItemModel::modelReset, this, mudou);
    QItemSelectionModel *selecao = ShellListView->selectionModel();
    // This handler ignores changes made while the model is changing or while MostrarEscolha sets
    // the selection. Otherwise exactly one selected entry becomes the choice, and zero or several
    // clear it.
    connect(selecao, &QItemSelectionModel::selectionChanged, this, [this, selecao] {
        if (m_listaMudando)
            return;
        const QModelIndexList selecionadas = selecao->selectedIndexes();
        m_escolhido
            = selecionadas.size() == 1 ? m_arquivos->filePath(selecionadas.front()) : QString();
    });
}

// The list shows the choice: its entry selected (and current), or none while it is not listed.
void TAtualizacaoBaseDadosForm::MostrarEscolha()
{
    // The choice is looked up by path, so it survives re-sorting and the removal of neighbours; a
    // path the model doesn't list gives an invalid index.
    const QModelIndex escolhido
        = m_escolhido.isEmpty() ? QModelIndex() : m_arquivos->index(m_escolhido);
    QItemSelectionModel *selecao = ShellListView->selectionModel();
    const QModelIndexList selecionadas = selecao->selectedIndexes();
    // Returns early when the selection already matches the choice, so no needless selectionChanged
    // is emitted.
    if (escolhido.isValid() ? selecionadas == QModelIndexList {escolhido} : selecionadas.isEmpty())
        return;
    // Setting the flag here stops the selectionChanged handler from taking this move as a user
    // choice. The rollback restores the earlier value, which stays true when this runs from inside
    // a model change.
    const QScopedValueRollback mudando(m_listaMudando, true);
    if (escolhido.isValid())
        selecao->setCurrentIndex(escolhido, QItemSelectionModel::ClearAndSelect);
    else
        selecao->clear();
}

void TAtualizacaoBaseDadosForm::DefinirCertificadosConfiaveis(
    const QList<QSslCertificate> &certificados)
{
    auHTTP->definirCertificadosConfiaveis(certificados);
}

void TAtualizacaoBaseDadosForm::FormCreate()
{
    TChildForm::FormCreate();
    // The applied packages are read when the form is created, before any list arrives, so
    // MostrarLista can mark them.
    shell::Guardar([this] { LerPublicacoesLocais(); });
}

// The packages this installation has applied, with the time each was applied.
void TAtualizacaoBaseDadosForm::LerPublicacoesLocais()
{
    m_locais.clear();
    // Columns 0 to 3 hold year, month, order and annex, and column 4 holds the time the package
    // was applied. QMap::insert keeps the last row's time for a repeated key.
    const packet::Table d = m_broker.Select(SqlPacotesAplicados());
    // Each value is read as text and converted with toInt, so a non-numeric value becomes 0.
    const auto inteiro = [&d](qsizetype r, int c) { return packet::toText(d.value(r, c)).toInt(); };
    for (qsizetype r = 0; r < d.rowCount(); ++r)
        m_locais.insert({inteiro(r, 0), inteiro(r, 1), inteiro(r, 2), inteiro(r, 3)},
            DataHoraDe(d.value(r, 4)));
}

// The list newest first: the status column light green for a package applied here, light red
// for one that is not; the text blue for a complementary package (annex above 0).
void TAtualizacaoBaseDadosForm::MostrarLista()
{
    OrdenarMaisRecentes(m_lista);
    // The publication-date column may be missing from the list; the index is then -1 and that cell
    // is left empty.
    const int colPublicacao = m_lista.indexOf(tb_publicacao_internet::pubi_dt_publicacao);
    gridPeriodos->setRowCount(int(m_lista.rows.size()));
    for (int i = 0; i < int(m_lista.rows.size()); ++i) {
        const packet::Row &r = m_lista.rows[size_t(i)];
        const ChavePacote chave = ChaveDaLinha(m_lista, r);
        const bool efetuada = m_locais.contains(chave);
        // Month, order and annex are zero-padded to two digits: month 7 shows as "07".
        const QStringList textos = {QString(), QString::number(chave.ano),
            QStringLiteral("%1").arg(chave.mes, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(chave.ordem, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(chave.anexo, 2, 10, QLatin1Char('0')),
            colPublicacao < 0 ? QString() : TextoDataHora(DataHoraDe(r[size_t(colPublicacao)])),
            TextoDataHora(m_locais.value(chave))};
        for (int c = 0; c < textos.size(); ++c) {
            auto *celula = new QTableWidgetItem(textos[c]);
            celula->setForeground(chave.anexo != 0 ? Qt::blue : Qt::black);
            // Only the status column is coloured. An unapplied row whose year is 0 or less stays
            // uncoloured.
            if (c == 0 && (efetuada || chave.ano > 0))
                celula->setBackground(efetuada ? CorEfetuada : CorNaoEfetuada);
            gridPeriodos->setItem(i, c, celula);
        }
    }
    // The first row, the newest after sorting, becomes current, so OK takes it unless the user
    // picks another.
    if (!m_lista.rows.empty())
        gridPeriodos->setCurrentCell(0, 1);
}

void TAtualizacaoBaseDadosForm::pagUpdateChange(int pagina)
{
    if (pagina != 1)
        return;
    shell::FecharEspera();
    // The settings are read from the client ini each time the tab is entered. Saved settings that
    // ask for a proxy fill the fields; otherwise the fields keep what they held.
    const shell::ConfigAtualizacao config
        = shell::LerConfigAtualizacao(IniFile(shell::ArquivoIniCliente()));
    const ProxyAtualizacao proxy = ProxyDasConfiguracoes(
        config.ProxyServer, config.ProxyPort, config.ProxyUsername, config.ProxyPassword);
    if (proxy.usar) {
        chkProxy->setChecked(true);
        edtProxyServidor->setText(proxy.servidor);
        edtProxyPorta->setText(QString::number(proxy.porta));
        edtProxyUsuario->setText(proxy.usuario);
        edtProxySenha->setText(proxy.senha);
    }
    chkProxyClick();
    // The proxy is handed to the downloader before the list request.
    DefinirProxy();
    m_lista = {};
    gridPeriodos->setRowCount(0);
    // Reset so that a failure of this list fetch is not handled as a failed package download.
    m_baixandoPacote = false;
    auHTTP->definirUrl(config.Url);
    auHTTP->BuscarLista();
}

void TAtualizacaoBaseDadosForm::chkProxyClick()
{
    edtProxyServidor->setEnabled(chkProxy->isChecked());
    edtProxyPorta->setEnabled(chkProxy->isChecked());
}

void TAtualizacaoBaseDadosForm::DefinirProxy()
{
    ProxyAtualizacao proxy;
    if (chkProxy->isChecked())
        proxy = {true, edtProxyServidor->text(), edtProxyPorta->text().toInt(),
            edtProxyUsuario->text(), edtProxySenha->text()};
    auHTTP->definirProxy(proxy);
}

void TAtualizacaoBaseDadosForm::Habilitar(bool ligado)
{
    for (QWidget *w : {static_cast<QWidget *>(btnOK), static_cast<QWidget *>(btnCancelar),
             static_cast<QWidget *>(gridPeriodos), static_cast<QWidget *>(ShellTreeView),
             static_cast<QWidget *>(ShellListView), static_cast<QWidget *>(pagUpdate->tabBar())})
        w->setEnabled(ligado);
}

void TAtualizacaoBaseDadosForm::auHTTPProgress(qint64 recebidos, qint64 total)
{
    lblGeral->setText(DownloadAtualizacao::TextoProgresso(recebidos, total));
    // The maximum never falls below 1 and the value is capped at it: an unknown total of 0 gives a
    // range of 1 with the value min(received, 1).
    pbGeral->setMaximum(Limitado(std::max<qint64>(total, 1)));
    pbGeral->setValue(Limitado(std::min(recebidos, std::max<qint64>(total, 1))));
}

void TAtualizacaoBaseDadosForm::btnOKClick()
{
    if (pagUpdate->currentIndex() == 1) {
        const int linha = gridPeriodos->currentRow();
        // With no current row, or a row outside the list, OK does nothing.
        if (linha < 0 || linha >= int(m_lista.rows.size()))
            return;
        Habilitar(false);
        lblGeral->show();
        // The general bar gets a wider fixed width here than in Aplicar, where the table bar is
        // shown below it.
        pbGeral->setFixedWidth(493);
        pbGeral->setValue(0);
        pbGeral->show();
        DefinirProxy();
        m_chave = ChaveDaLinha(m_lista, m_lista.rows[size_t(linha)]);
        m_baixandoPacote = true;
        // The URL is read again from the ini, so a change made since the list was fetched applies
        // to this download.
        auHTTP->definirUrl(shell::LerConfigAtualizacao(IniFile(shell::ArquivoIniCliente())).Url);
        auHTTP->BaixarPacote(m_chave);
        return;
    }
    // The file the user chose, by its path (never the list's neighbour of one that left the
    // folder), judged now, not when it was listed: it may have gone or been replaced since. A
    // file of the same name is the package chosen only when it carries the period of its name
    // (AtualizarBaseDados refuses it otherwise).
    const QFileInfo arquivo(m_escolhido);
    // The suffix is compared in upper case, like the name filter, so "x.vosk" is accepted. With no
    // choice, or a file without that suffix, OK does nothing.
    if (m_escolhido.isEmpty() || arquivo.suffix().toUpper() != QLatin1String("VOSK"))
        return;
    const QString caminho = arquivo.absoluteFilePath();
    // A symbolic link whose target is gone does not count as absent; it goes on to EhArquivoComum.
    // A truly missing file clears the choice and shows a warning instead of being applied.
    if (!arquivo.exists() && !arquivo.isSymLink()) {
        m_escolhido.clear();
        MostrarEscolha();
        shell::Mensagem(MensagemPacoteAusente(caminho), shell::TipoMensagem::Aviso, shell::BotaoOk);
        return;
    }
    // A path that EhArquivoComum rejects is refused by throwing, before any import starts.
    if (!EhArquivoComum(caminho))
        throw Erro(MensagemArquivoEspecial(caminho));
    Aplicar([caminho](AtualizacaoBaseDados &a) { return a.AtualizarDoArquivo(caminho); });
}

// The download took the package only with the digest the list gives for it, under its own
// name: it is applied as a file.
void TAtualizacaoBaseDadosForm::PacoteBaixado(const QString &caminho)
{
    // Cleared before applying, because FalhaDownload uses the flag to restore the window only
    // after a failed package download.
    m_baixandoPacote = false;
    // Wrapped in Guardar here, because this comes from a download signal and not from the button
    // connection, which already wraps btnOKClick.
    shell::Guardar(
        [&] { Aplicar([&](AtualizacaoBaseDados &a) { return a.AtualizarDoArquivo(caminho); }); });
}

void TAtualizacaoBaseDadosForm::FalhaDownload(const QString &mensagem)
{
    shell::FecharEspera();
    shell::Mensagem(mensagem, shell::TipoMensagem::Erro, shell::BotaoOk);
    // Only a package download had disabled the window and shown the bar. A failed list fetch
    // leaves the grid empty, as pagUpdateChange cleared it.
    if (m_baixandoPacote) {
        m_baixandoPacote = false;
        pbGeral->hide();
        lblGeral->hide();
        Habilitar(true);
    }
}

// Runs the import with the window's progress and questions; the window closes once the package
// is applied or refused by the SINAPI rule, and stays open, usable, after a failure or a "no".
void TAtualizacaoBaseDadosForm::Aplicar(
    const std::function<ResultadoAtualizacao(AtualizacaoBaseDados &)> &aplicar)
{
    Habilitar(false);
    lblGeral->show();
    pbGeral->setFixedWidth(233);
    // The bar starts at 26 steps, the default totalGeral of ProgressoAtualizacao, until the first
    // callback sets its own total.
    pbGeral->setMaximum(26);
    pbGeral->setValue(0);
    pbGeral->show();
    lblTabela->clear();
    lblTabela->show();
    pbTabela->setValue(0);
    pbTabela->show();
    // Religar re-enables the controls on every exit from this method, including an exception
    // thrown by the import, so the window stays usable after a failure.
    struct Religar
    {
        TAtualizacaoBaseDadosForm *janela;
        ~Religar() { janela->Habilitar(true); }
    } religar {this};

    AtualizacaoBaseDados atualizacao(m_broker);
    atualizacao.naoSincronizar = chkNaoSincronizar->isChecked();
    atualizacao.AoProgredir = [this](const ProgressoAtualizacao &p) {
        lblGeral->setText(p.geral);
        // Each maximum is at least 1 and each position is capped at it, so a zero total shows an
        // empty bar; a QProgressBar whose minimum and maximum are both 0 shows a busy indicator
        // instead.
        pbGeral->setMaximum(std::max(p.totalGeral, 1));
        pbGeral->setValue(std::min(p.posicaoGeral, pbGeral->maximum()));
        lblTabela->setText(p.tabela);
        pbTabela->setMaximum(Limitado(std::max<qint64>(p.totalTabela, 1)));
        pbTabela->setValue(Limitado(std::min(p.posicaoTabela, qint64(pbTabela->maximum()))));
        // The same text, with both lines joined, and the general position also go to the shell's
        // progress display.
        shell::MostrarProgresso(
            p.geral + QLatin1Char('\n') + p.tabela, p.posicaoGeral, std::max(p.totalGeral, 1));
    };
    // Each question is shown as a yes/no confirmation, and only "Sim" answers true.
    atualizacao.Perguntar = [](const QString &pergunta) {
        return shell::Mensagem(
                   pergunta, shell::TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao)
            == shell::BotaoSim;
    };
    ResultadoAtualizacao resultado;
    {
        // The wait object's scope covers only the import call, so the result messages below come
        // after that scope ends.
        shell::EsperaAberta espera;
        resultado = aplicar(atualizacao);
    }
    switch (resultado) {
    case ResultadoAtualizacao::Aplicado:
        shell::Mensagem(
            AtualizacaoBaseDados::MensagemSucesso, shell::TipoMensagem::Informacao, shell::BotaoOk);
        break;
    case ResultadoAtualizacao::RecusadoSinapi:
        shell::Mensagem(
            AtualizacaoBaseDados::MensagemSinapi, shell::TipoMensagem::Informacao, shell::BotaoOk);
        break;
    case ResultadoAtualizacao::Cancelado:
        // The user answered no: nothing was written, and the window stays open with its choice.
        return;
    }
    // After an applied or SINAPI-refused package, the applied list is read again before the window
    // closes.
    LerPublicacoesLocais();
    actFecharExecute();
}

} // namespace vosk::pricebase
