/*
 * Maintains which suppliers quote which inputs, from two sides. On "P/ Fornecedor", a stacked
 * widget swaps the supplier list for that supplier's inputs (cdsCadastro, opened with the supplier
 * as parameter) after "Editar Insumos". On "P/ Insumo", one input chosen in a search is shown with
 * its suppliers in cdsInsumoFornecedor. Both datasets store each posted or deleted row at once
 * through salvarLinha. lerInsumo keeps the last input read in m_ultimoLido and m_dadosUltimo; the
 * calculated fields, new supplier rows and the input label all rely on that cache. m_modoEdicao
 * tells the action logic whether the inputs page is open. FormCreate creates the input search that
 * escolherInsumo uses.
 */
#include "client/pricebase/RelFornInsuFrm.h"

#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/ComumColeta.h"
#include "client/pricebase/ConsultasColeta.h"
#include "client/pricebase/FindInsumoGrupoFrm.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/pricebase/Transacao.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbFornecedor.h"
#include "client/tabelas/TbFornecedorColeta.h"
#include "client/tabelas/TbFornecedorInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"
#include "core/Formatos.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vosk::pricebase {

namespace {

// Short local names for the column names used throughout the window.
const QString Fornecedor = tb_fornecedor::forn_nr_codigo;
const QString Fantasia = tb_fornecedor::forn_tx_fantasia;
const QString Fonte = tb_fonte::font_sg_fonte;
const QString Codigo = tb_insumo::insu_nr_codigo;
const QString DescricaoColeta = tb_insumo::insu_tx_descricao_coleta;
const QString UnidadeColeta = tb_insumo::insu_sg_unidade_coleta;
const QString UnidadeForn = tb_fornecedor_insumo::frin_sg_unidade_coleta;
const QString FatorForn = tb_fornecedor_insumo::frin_vl_fator_conversao;

// Asked by perguntarSalvarInsumo when a supplier row on the input page is still being edited.
const QString PerguntaSair = QStringLiteral("Foram feitas algumas modificações que ainda não "
                                            "foram salvas, deseja salvá-las antes de sair?");

QPushButton *Botao(const QString &texto, const QString &nome, QWidget *pai)
{
    // The parent is given at creation so the button belongs to its page before it is laid out.
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// A button running a handler of the window through Guardar.
void Ligar(TRelFornInsuForm *janela, QPushButton *b, void (TRelFornInsuForm::*h)())
{
    // With the window as the connection's context, the connection ends when the window is
    // destroyed.
    QObject::connect(b, &QPushButton::clicked, janela,
        [janela, h] { shell::Guardar([janela, h] { (janela->*h)(); }); });
}

bool Editando(const data::ClientDataSet &ds)
{
    // Both editing an existing row and inserting a new one count as editing.
    return ds.state() == data::DataSetState::Edit || ds.state() == data::DataSetState::Insert;
}

} // namespace

TRelFornInsuForm::TRelFornInsuForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBForm(broker, parent)
{
    setObjectName(QStringLiteral("RelFornInsuForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Relação Fornecedor/Insumo");
    cdsCadastro->setProviderName(QStringLiteral("dspFornecedorInsumo"));
    cdsCadastro->Tag = 99; // opened for one supplier by "Editar Insumos"
    // Two calculated columns, filled for each row from the row's input by OnCalcFields.
    cdsCadastro->addField(
        DescricaoColeta, packet::FieldType::String, 250, data::FieldKind::Calculated);
    cdsCadastro->addField(UnidadeColeta, packet::FieldType::String, 8, data::FieldKind::Calculated);
    cdsCadastro->OnCalcFields = [this](data::ClientDataSet &ds) {
        const ChaveItem chave {
            ds.fieldByName(Fonte)->asString(), int(ds.fieldByName(Codigo)->asInteger())};
        DadosInsumo d;
        try {
            // A row with no source or a code of 0 or less is not looked up and shows empty text.
            // Rows for the same input in a row reuse lerInsumo's cache, and a failed read is
            // swallowed so that the grid still draws.
            if (!chave.fonte.isEmpty() && chave.codigo > 0)
                d = lerInsumo(chave);
        } catch (...) {
            // a row whose input can't be read shows no description
        }
        ds.fieldByName(DescricaoColeta)->setAsString(d.descricaoColeta);
        ds.fieldByName(UnidadeColeta)->setAsString(d.unidadeColeta);
    };
    cdsCadastro->OnNewRecord = [this](data::ClientDataSet &ds) {
        // A new row takes the current supplier, or -1 when the list is empty or closed, and the
        // default source read in FormCreate.
        ds.fieldByName(Fornecedor)->setAsInteger(fornecedorAtual());
        ds.fieldByName(Fonte)->setAsString(m_fontePadrao);
    };
    // Storing after every post and delete means the grid never holds a batch of unsent changes for
    // long.
    cdsCadastro->AfterPost = [this](data::ClientDataSet &ds) { salvarLinha(ds); };
    cdsCadastro->AfterDelete = [this](data::ClientDataSet &ds) { salvarLinha(ds); };

    cdsFornecedor = new data::ClientDataSet(this);
    cdsFornecedor->setObjectName(QStringLiteral("cdsFornecedor"));
    cdsInsumo = CriarConjunto(QStringLiteral("cdsInsumo"), QStringLiteral("dspFindInsumo"), 99);
    cdsInsumoFornecedor = CriarConjunto(
        QStringLiteral("cdsInsumoFornecedor"), QStringLiteral("dspInsumoFornecedor"), 99);

    pgcFornInsu = new QTabWidget(this);
    pgcFornInsu->setObjectName(QStringLiteral("pgcFornInsu"));
    tabFornecedor = new QWidget;
    tabFornecedor->setObjectName(QStringLiteral("tabFornecedor"));
    tabInsumo = new QWidget;
    tabInsumo->setObjectName(QStringLiteral("tabInsumo"));
    pgcFornInsu->addTab(tabFornecedor, QStringLiteral("P/ Fornecedor"));
    pgcFornInsu->addTab(tabInsumo, QStringLiteral("P/ Insumo"));
    Corpo()->addWidget(pgcFornInsu, 1);
    montarPaginaFornecedor();
    montarPaginaInsumo();
    // Switching tabs goes through Guardar because leaving the inputs page may post a row.
    connect(pgcFornInsu, &QTabWidget::currentChanged, this,
        [this] { shell::Guardar([this] { pgcFornInsuChange(); }); });
}

void TRelFornInsuForm::montarPaginaFornecedor()
{
    // Page 0 is the supplier list and page 1 its input editing; the order of addWidget below fixes
    // these indexes for btnEditarInsumosClick and btnExibirFornecedorClick.
    pilhaFornecedor = new QStackedWidget(tabFornecedor);
    pilhaFornecedor->setObjectName(QStringLiteral("pilhaFornecedor"));
    auto *pagina = new QVBoxLayout(tabFornecedor);
    pagina->addWidget(pilhaFornecedor);

    auto *lista = new QWidget;
    auto *colunaLista = new QVBoxLayout(lista);
    gridFornecedor = new widgets::DBGrid(new widgets::DataSource(cdsFornecedor, this), lista);
    gridFornecedor->setObjectName(QStringLiteral("gridFornecedor"));
    shell::AparenciaGrade(gridFornecedor);
    // The supplier list is browse-only, with whole-row selection, so its current row is the
    // supplier that "Editar Insumos" opens.
    gridFornecedor->setSomenteLeitura(true);
    gridFornecedor->setSelecaoLinha(true);
    gridFornecedor->setLayoutColunas(
        QStringLiteral("%1 7 \"Código\" fmt \"00000\"; %2 50 \"Nome do Fornecedor\"; "
                       "%3 20 \"C.N.P.J.\"")
            .arg(tb_fornecedor::forn_nr_codigo, tb_fornecedor::forn_tx_fantasia,
                tb_fornecedor::forn_nr_cnpj_cpf));
    auto *dica = new QLabel(QStringLiteral(" Para editar a lista de insumos para o fornecedor "
                                           "acima clique em <Editar Insumos>"),
        lista);
    dica->setTextFormat(Qt::PlainText);
    btnEditarInsumos
        = Botao(QStringLiteral("Editar Insumos"), QStringLiteral("btnEditarInsumos"), lista);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(dica, 1);
    rodape->addWidget(btnEditarInsumos);
    colunaLista->addWidget(gridFornecedor, 1);
    colunaLista->addLayout(rodape);

    auto *edicao = new QWidget;
    auto *colunaEdicao = new QVBoxLayout(edicao);
    lblFornecedor = new QLabel(edicao);
    lblFornecedor->setObjectName(QStringLiteral("lblFornecedor"));
    lblFornecedor->setFrameShape(QFrame::StyledPanel);
    edtLocalizarInsumo = new QLineEdit(edicao);
    edtLocalizarInsumo->setObjectName(QStringLiteral("edtLocalizarInsumo"));
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Localizar Insumo"), edicao));
    busca->addWidget(edtLocalizarInsumo, 1);
    auto *dts = new widgets::DataSource(cdsCadastro, this); // typing in a cell edits the row
    gridFornecedorInsumo = new widgets::DBGrid(dts, edicao);
    gridFornecedorInsumo->setObjectName(QStringLiteral("gridFornecedorInsumo"));
    shell::AparenciaGrade(gridFornecedorInsumo);
    // The two "botao" columns emit botaoClicado with their field name, which the handler below
    // uses to pick the right search.
    gridFornecedorInsumo->setLayoutColunas(
        QStringLiteral("%1 8 \"Fonte*\"; %2 9 \"Código*\" fmt \"000000\" botao; "
                       "%3 50 \"Descrição do Insumo\" ro; %4 7 \"Unidade\" ro; "
                       "%5 14 \"Código Forn.\" botao")
            .arg(tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo,
                tb_insumo::insu_tx_descricao_coleta, tb_insumo::insu_sg_unidade_coleta,
                tb_fornecedor_insumo::frin_tx_codigo));
    btnAdicionarInsumos
        = Botao(QStringLiteral("Adicionar Insumos"), QStringLiteral("btnAdicionarInsumos"), edicao);
    btnExibirFornecedor = Botao(
        QStringLiteral("Exibir Fornecedores"), QStringLiteral("btnExibirFornecedor"), edicao);
    btnRemoverInsumo
        = Botao(QStringLiteral("Remover Insumo"), QStringLiteral("btnRemoverInsumo"), edicao);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnAdicionarInsumos);
    botoes->addWidget(btnExibirFornecedor);
    botoes->addWidget(btnRemoverInsumo);
    colunaEdicao->addWidget(lblFornecedor);
    colunaEdicao->addLayout(busca);
    colunaEdicao->addWidget(gridFornecedorInsumo, 1);
    colunaEdicao->addLayout(botoes);
    pilhaFornecedor->addWidget(lista);
    pilhaFornecedor->addWidget(edicao);

    Ligar(this, btnEditarInsumos, &TRelFornInsuForm::btnEditarInsumosClick);
    Ligar(this, btnExibirFornecedor, &TRelFornInsuForm::btnExibirFornecedorClick);
    Ligar(this, btnAdicionarInsumos, &TRelFornInsuForm::btnAdicionarInsumosClick);
    Ligar(this, btnRemoverInsumo, &TRelFornInsuForm::btnRemoverInsumoClick);
    connect(gridFornecedor, &widgets::DBGrid::doubleClicked, this,
        [this] { shell::Guardar([this] { btnEditarInsumosClick(); }); });
    connect(edtLocalizarInsumo, &QLineEdit::textEdited, this,
        [this](const QString &t) { shell::Guardar([&] { edtLocalizarInsumoChange(t); }); });
    connect(gridFornecedorInsumo, &widgets::DBGrid::botaoClicado, this, [this](const QString &c) {
        // The name is compared case-insensitively: the input code column opens the input search,
        // and the other button column opens the supplier's item search for this page.
        if (c.compare(Codigo, Qt::CaseInsensitive) == 0)
            shell::Guardar([this] { gridFornecedorInsumoCodigoInsumo(); });
        else
            shell::Guardar([this] { dbxFIndInsumoFornecedor1CustomDlg(false); });
    });
}

void TRelFornInsuForm::montarPaginaInsumo()
{
    auto *pagina = new QVBoxLayout(tabInsumo);
    lblInsumo = new QLabel(tabInsumo);
    lblInsumo->setObjectName(QStringLiteral("lblInsumo"));
    lblInsumo->setFrameShape(QFrame::StyledPanel);
    lblInsumo->setTextFormat(Qt::PlainText);
    auto *dts = new widgets::DataSource(cdsInsumoFornecedor, this);
    gridInsumoFornecedor = new widgets::DBGrid(dts, tabInsumo);
    gridInsumoFornecedor->setObjectName(QStringLiteral("gridInsumoFornecedor"));
    shell::AparenciaGrade(gridInsumoFornecedor);
    gridInsumoFornecedor->insercaoPorTecla = true;
    gridInsumoFornecedor->OnCalcCellColors = [this](data::Field *, bool selecionada,
                                                 widgets::EstiloCelula &estilo) {
        // Rows whose supplier has forn_in_coleta "E" are drawn dark green to match the "Coleta
        // Eletrônica" caption; selected rows keep the selection colours.
        const data::Field *coleta = cdsInsumoFornecedor->findField(tb_fornecedor::forn_in_coleta);
        if (!selecionada && coleta && coleta->asString() == QLatin1String("E"))
            estilo.texto = Qt::darkGreen;
    };
    auto *manual = new QLabel(QStringLiteral("Coleta Manual"), tabInsumo);
    auto *eletronica = new QLabel(QStringLiteral("Coleta Eletrônica"), tabInsumo);
    eletronica->setStyleSheet(QStringLiteral("color: green"));
    btnLocalizarInsumo = Botao(
        QStringLiteral("&Localizar Insumo"), QStringLiteral("btnLocalizarInsumo"), tabInsumo);
    btnAlterarInsumo
        = Botao(QStringLiteral("&Alterar Insumo"), QStringLiteral("btnAlterarInsumo"), tabInsumo);
    btnExibirServicos
        = Botao(QStringLiteral("E&xibir Serviços"), QStringLiteral("btnExibirServicos"), tabInsumo);
    btnSalvar = Botao(QStringLiteral("Salvar"), QStringLiteral("btnSalvar"), tabInsumo);
    btnDesfazer = Botao(QStringLiteral("Desfazer"), QStringLiteral("btnDesfazer"), tabInsumo);
    auto *legenda = new QHBoxLayout;
    legenda->addWidget(manual);
    legenda->addWidget(eletronica);
    legenda->addStretch();
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b :
        {btnLocalizarInsumo, btnAlterarInsumo, btnExibirServicos, btnSalvar, btnDesfazer})
        botoes->addWidget(b);
    botoes->addStretch();
    pagina->addWidget(lblInsumo);
    pagina->addWidget(gridInsumoFornecedor, 1);
    pagina->addLayout(legenda);
    pagina->addLayout(botoes);

    connect(gridInsumoFornecedor, &widgets::DBGrid::botaoClicado, this, [this](const QString &) {
        shell::Guardar([this] { dbxFIndInsumoFornecedor1CustomDlg(true); });
    });
    cdsInsumoFornecedor->OnNewRecord = [this](data::ClientDataSet &ds) {
        // A new supplier row belongs to the input on show. Its unit and factor start from
        // m_dadosUltimo, which MostrarInsumo has already filled for that input.
        const ChaveItem insumo = insumoMostrado();
        ds.fieldByName(Fonte)->setAsString(insumo.fonte);
        ds.fieldByName(Codigo)->setAsInteger(insumo.codigo);
        ds.fieldByName(UnidadeForn)->setAsString(m_dadosUltimo.unidadeColeta);
        data::GravarArredondado(*ds.fieldByName(FatorForn), m_dadosUltimo.fator);
    };
    cdsInsumoFornecedor->BeforePost = [this](data::ClientDataSet &ds) {
        data::Field *unidade = ds.fieldByName(UnidadeForn);
        // A blank unit, or a null or zero factor, is replaced by the input's own values before the
        // row is stored.
        if (unidade->asString().trimmed().isEmpty())
            unidade->setAsString(m_dadosUltimo.unidadeColeta);
        data::Field *fator = ds.fieldByName(FatorForn);
        if (fator->isNull() || fator->asFloat() == 0)
            data::GravarArredondado(*fator, m_dadosUltimo.fator);
    };
    cdsInsumoFornecedor->AfterPost = [this](data::ClientDataSet &ds) { salvarLinha(ds); };
    cdsInsumoFornecedor->AfterDelete = [this](data::ClientDataSet &ds) { salvarLinha(ds); };
    cdsInsumoFornecedor->AfterOpen = [this](data::ClientDataSet &ds) {
        // Runs on every open, because reopening rebuilds the fields; a field that the query does
        // not return is skipped.
        const auto rotulo = [&](QLatin1String campo, const char *texto) {
            if (data::Field *f = ds.findField(campo)) {
                f->displayLabel = QString::fromUtf8(texto);
                f->readOnly = false;
            }
        };
        rotulo(tb_fornecedor::forn_nr_codigo, "Código*");
        rotulo(tb_fornecedor::forn_tx_fantasia, "Fornecedor");
        rotulo(tb_fornecedor_insumo::frin_tx_codigo, "Código Forn.");
        rotulo(tb_fornecedor_coleta::frcl_tx_descricao, "Insumo do Forn.");
        rotulo(tb_fornecedor_insumo::frin_sg_unidade_coleta, "Un Coleta");
        rotulo(tb_fornecedor_coleta::frcl_vl_unitario, "Preço Forn.");
        rotulo(tb_fornecedor_insumo::frin_vl_fator_conversao, "Fator (÷)");
        // choosing a name sets the code, typing a code sets the name
        ds.fieldByName(Fornecedor)->OnChange = [this](data::Field &f) {
            // The flag stops the two handlers from firing each other. For example, setting code 12
            // writes m_nomes[12] into the name, and the name handler then returns early.
            if (m_trocandoNome)
                return;
            m_trocandoNome = true;
            // A code with no known supplier leaves an empty name.
            cdsInsumoFornecedor->fieldByName(Fantasia)->setAsString(m_nomes.value(f.asInteger()));
            m_trocandoNome = false;
        };
        ds.fieldByName(Fantasia)->OnChange = [this](data::Field &f) {
            if (m_trocandoNome)
                return;
            m_trocandoNome = true;
            const qint64 codigo = m_nomes.key(f.asString(), -1);
            // A name that is not in the map returns -1 and leaves the code as it was.
            if (codigo >= 0)
                cdsInsumoFornecedor->fieldByName(Fornecedor)->setAsInteger(codigo);
            m_trocandoNome = false;
        };
    };
    connect(cdsInsumoFornecedor, &data::ClientDataSet::stateChanged, this, [this] {
        // Salvar and Desfazer are enabled only while a supplier row of the input page is being
        // edited or inserted.
        btnSalvar->setEnabled(editandoFornecedorDoInsumo());
        btnDesfazer->setEnabled(editandoFornecedorDoInsumo());
    });
    btnSalvar->setEnabled(false);
    btnDesfazer->setEnabled(false);
    // Both stay off until MostrarInsumo shows an input and the matching action has been set.
    btnAlterarInsumo->setEnabled(false);
    btnExibirServicos->setEnabled(false);

    Ligar(this, btnLocalizarInsumo, &TRelFornInsuForm::btnLocalizarInsumoClick);
    Ligar(this, btnAlterarInsumo, &TRelFornInsuForm::btnAlterarInsumoClick);
    Ligar(this, btnExibirServicos, &TRelFornInsuForm::btnExibirServicosClick);
    Ligar(this, btnSalvar, &TRelFornInsuForm::btnSalvarClick);
    Ligar(this, btnDesfazer, &TRelFornInsuForm::btnDesfazerClick);
}

void TRelFornInsuForm::FormCreate()
{
    TDBForm::FormCreate();
    shell::Guardar([this] {
        // The default source is read first, because the input search built below and every new
        // cdsCadastro row use it.
        m_fontePadrao = LerConfigColeta(broker()).fontePadrao;
        AbrirListaFornecedores(*cdsFornecedor, broker());
        montarListaNomes();
    });
    // the window's own input search: active inputs of the default source
    m_findInsumo = new shell::TDBFindForm(broker());
    // The search dialog has no parent, so it is deleted when the window is destroyed.
    connect(this, &QObject::destroyed, m_findInsumo, &QObject::deleteLater);
    shell::ConfiguracaoPesquisa config;
    config.sql = SqlBuscaInsumosColeta(m_fontePadrao);
    config.campoInicial = DescricaoColeta;
    config.rotulosCampos = {tb_fonte::font_sg_fonte + QStringLiteral("=Fonte"),
        tb_insumo::insu_nr_codigo + QStringLiteral("=Código"),
        DescricaoColeta + QStringLiteral("=Descrição"),
        tb_insumo::insu_sg_unidade_coleta + QStringLiteral("=Unidade")};
    config.alturaLinhaPercentual = 180;
    m_findInsumo->configurar(config);
    m_findInsumo->definirTitulo(QStringLiteral("Localização de Insumo"));
    // Applies this window's action rules once the window is set up.
    dtsCadastroStateChange();
}

// Supplier names by code, and the names the supplier cell offers.
void TRelFornInsuForm::montarListaNomes()
{
    // Rebuilt from every loaded supplier: a code-to-name map for the name/code handlers, and the
    // name choices for the supplier cell.
    m_nomes.clear();
    QList<widgets::ItemFixo> itens;
    const data::Field *codigo = cdsFornecedor->fieldByName(Fornecedor);
    const data::Field *nome = cdsFornecedor->fieldByName(Fantasia);
    for (int i = 0; i < cdsFornecedor->recordCount(); ++i) {
        const QString n = packet::toText(cdsFornecedor->valueAt(i, nome));
        m_nomes.insert(packet::toText(cdsFornecedor->valueAt(i, codigo)).toLongLong(), n);
        // Each choice uses the name as both its text and its value, so choosing one writes the
        // name, and the name handler then fills the code.
        itens.append({n, n});
    }
    // Sorted by plain string comparison of the names.
    std::sort(itens.begin(), itens.end(),
        [](const widgets::ItemFixo &a, const widgets::ItemFixo &b) { return a.texto < b.texto; });
    QList<widgets::ColunaGrade> colunas = widgets::lerLayoutGrade(
        QStringLiteral("%1 7 \"Código*\" fmt \"00000\"; %2 30 \"Fornecedor\"; "
                       "%3 12 \"Código Forn.\" botao; "
                       "%4 40 \"Insumo do Forn.\" ro; %5 8 \"Un Coleta\"; "
                       "%6 12 \"Preço Forn.\" ro fmt \"##,##0.00\"; "
                       "%7 10 \"Fator (÷)\" fmt \"##,##0.0000\"")
            .arg(tb_fornecedor::forn_nr_codigo, tb_fornecedor::forn_tx_fantasia,
                tb_fornecedor_insumo::frin_tx_codigo, tb_fornecedor_coleta::frcl_tx_descricao,
                tb_fornecedor_insumo::frin_sg_unidade_coleta,
                tb_fornecedor_coleta::frcl_vl_unitario,
                tb_fornecedor_insumo::frin_vl_fator_conversao));
    // Index 1 is the second layout entry, the supplier name column.
    colunas[1].itens = itens;
    gridInsumoFornecedor->setColunas(colunas);
}

int TRelFornInsuForm::fornecedorAtual() const
{
    // -1 stands for no supplier; btnEditarInsumosClick stops on it.
    if (!cdsFornecedor->active() || cdsFornecedor->isEmpty())
        return -1;
    return int(cdsFornecedor->fieldByName(Fornecedor)->asInteger());
}

void TRelFornInsuForm::dtsCadastroStateChange()
{
    TDBForm::dtsCadastroStateChange();
    // On the open inputs page, only Inserir is offered, and only while navigating. Everywhere else
    // all six actions are off, since editing happens through the grids and buttons.
    if (m_modoEdicao && pgcFornInsu && pgcFornInsu->currentWidget() == tabFornecedor) {
        actInserir->setEnabled(ModoCadastro == Modo::Navegando);
        return;
    }
    for (QAction *a : {actInserir, actAlterar, actExcluir, actLocalizar, actSalvar, actDesfazer})
        a->setEnabled(false);
}

bool TRelFornInsuForm::HaAlteracoesPendentes() const
{
    // Pending work is an edit or unapplied change in cdsCadastro, or a supplier row of the input
    // page still in edit.
    return (cdsCadastro->active() && (Editando(*cdsCadastro) || cdsCadastro->changeCount() > 0))
        || editandoFornecedorDoInsumo();
}

// Each row posted or deleted is stored at once; a row the server refuses rolls the
// transaction back and its message is shown (the reconcile handler).
void TRelFornInsuForm::salvarLinha(data::ClientDataSet &ds)
{
    // Nothing is sent when the dataset holds no change.
    if (ds.changeCount() == 0)
        return;
    EmTransacao(broker(), [&] { ds.applyUpdates(-1); });
    // After a cadastro row is stored, the base form returns to browsing and its actions are
    // refreshed.
    if (&ds == cdsCadastro && ModoCadastro != Modo::Navegando) {
        ModoCadastro = Modo::Navegando;
        EdicaoFinalizada();
        dtsCadastroStateChange();
    }
}

void TRelFornInsuForm::btnEditarInsumosClick()
{
    const int fornecedor = fornecedorAtual();
    if (fornecedor < 0)
        return;
    shell::EsperaAberta espera;
    // Reopened with the supplier as parameter, so the grid holds only that supplier's inputs.
    cdsCadastro->close();
    cdsCadastro->setParam(Fornecedor, qint64(fornecedor));
    cdsCadastro->open();
    // The code is padded to five digits, e.g. 42 becomes "00042 - " followed by the name.
    lblFornecedor->setText(
        QStringLiteral("%1 - %2").arg(QStringLiteral("%1").arg(fornecedor, 5, 10, QLatin1Char('0')),
            cdsFornecedor->fieldByName(Fantasia)->asString()));
    m_modoEdicao = true;
    pilhaFornecedor->setCurrentIndex(1);
    ModoCadastro = Modo::Navegando;
    dtsCadastroStateChange();
    gridFornecedorInsumo->setFocus();
}

void TRelFornInsuForm::btnExibirFornecedorClick()
{
    if (Editando(*cdsCadastro))
        cdsCadastro->post();
    m_modoEdicao = false;
    pilhaFornecedor->setCurrentIndex(0);
    dtsCadastroStateChange();
    // back on the supplier whose inputs were shown
    const packet::Value fornecedor = cdsCadastro->param(Fornecedor);
    if (!packet::isNull(fornecedor) && cdsFornecedor->active())
        cdsFornecedor->locate(Fornecedor, {fornecedor});
}

void TRelFornInsuForm::DefinirAcoesInsumo(
    std::function<bool(const ChaveItem &)> alterar, std::function<void(const ChaveItem &)> exibir)
{
    // Either function may be empty; MostrarInsumo enables the matching button only when it is set.
    alterarInsumo = std::move(alterar);
    exibirServicos = std::move(exibir);
}

void TRelFornInsuForm::btnAdicionarInsumosClick()
{
    if (!m_modoEdicao)
        return;
    // The dataset is brought back to browse state before the selector opens on it.
    cdsCadastro->checkBrowseMode();
    TFindInsumoGrupoForm seletor(broker(), cdsCadastro);
    if (seletor.ShowModal() != TFindInsumoGrupoForm::mrOk)
        return;
    shell::EsperaAberta espera;
    data::ClientDataSet &escolhidos = seletor.Escolhidos();
    const data::Field *fonte = escolhidos.fieldByName(Fonte);
    const data::Field *codigo = escolhidos.fieldByName(Codigo);
    for (int i = 0; i < escolhidos.recordCount(); ++i) {
        const QString f = packet::toText(escolhidos.valueAt(i, fonte));
        const qint64 c = packet::toText(escolhidos.valueAt(i, codigo)).toLongLong();
        // Inputs already in the supplier's list are skipped. Each new one is appended and posted,
        // so salvarLinha stores each one separately.
        if (IrParaInsumo(*cdsCadastro, {f, int(c)}))
            continue;
        cdsCadastro->append();
        cdsCadastro->fieldByName(Fornecedor)->setAsInteger(fornecedorAtual());
        cdsCadastro->fieldByName(Fonte)->setAsString(f);
        cdsCadastro->fieldByName(Codigo)->setAsInteger(c);
        cdsCadastro->post();
    }
}

void TRelFornInsuForm::btnRemoverInsumoClick()
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    // The row is removed only after a Sim; AfterDelete then stores the removal.
    if (shell::Mensagem(QStringLiteral("Deseja realmente remover o insumo da lista?"),
            shell::TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao)
        != shell::BotaoSim)
        return;
    cdsCadastro->deleteRecord();
}

void TRelFornInsuForm::edtLocalizarInsumoChange(const QString &texto)
{
    // Moves to the first row whose collection description starts with the typed text.
    LocalizarInicio(*cdsCadastro, DescricaoColeta, texto);
}

// "Código*": an input of the default source chosen in the search dialog.
void TRelFornInsuForm::gridFornecedorInsumoCodigoInsumo()
{
    const std::optional<ChaveItem> insumo = escolherInsumo();
    // On cancel, focus goes back to the code column. After a choice, the row is put in edit and
    // focus moves on to the supplier code column.
    if (!insumo) {
        gridFornecedorInsumo->setCampoAtual(Codigo);
        return;
    }
    if (!Editando(*cdsCadastro))
        cdsCadastro->edit();
    cdsCadastro->fieldByName(Fonte)->setAsString(insumo->fonte);
    cdsCadastro->fieldByName(Codigo)->setAsInteger(insumo->codigo);
    gridFornecedorInsumo->setCampoAtual(tb_fornecedor_insumo::frin_tx_codigo);
}

// The search over the supplier's own item list; the criteria last used stay until another
// row is current.
void TRelFornInsuForm::dbxFIndInsumoFornecedor1CustomDlg(bool paginaInsumo)
{
    data::ClientDataSet &ds = paginaInsumo ? *cdsInsumoFornecedor : *cdsCadastro;
    if (!ds.active() || ds.isEmpty())
        return;
    const qint64 fornecedor = ds.fieldByName(Fornecedor)->asInteger();
    if (fornecedor <= 0)
        return;
    // Identifies the row the search was last prepared for, e.g. "0/12/<source>/345" for supplier
    // 12 and input 345 on the supplier page.
    const QString linha = QStringLiteral("%1/%2/%3/%4")
                              .arg(QString::number(paginaInsumo), QString::number(fornecedor),
                                  ds.fieldByName(Fonte)->asString(),
                                  QString::number(ds.fieldByName(Codigo)->asInteger()));
    // Created on first use and kept for later calls.
    if (!m_findItemFornecedor) {
        m_findItemFornecedor = new shell::TDBFindForm(broker());
        connect(this, &QObject::destroyed, m_findItemFornecedor, &QObject::deleteLater);
        shell::ConfiguracaoPesquisa config;
        config.campoInicial = tb_fornecedor_coleta::frcl_tx_descricao;
        config.rotulosCampos = {tb_fornecedor_coleta::frcl_tx_codigo + QStringLiteral("=Código"),
            tb_fornecedor_coleta::frcl_tx_descricao + QStringLiteral("=Descrição do Insumo"),
            tb_fornecedor_coleta::frcl_sg_unidade + QStringLiteral("=Unidade"),
            tb_fornecedor_coleta::frcl_vl_unitario + QStringLiteral("=Preço Unitário")};
        m_findItemFornecedor->configurar(config);
    }
    shell::TDBFindForm &busca = *m_findItemFornecedor;
    // Only a different row rebinds the query to that row's supplier and restarts the search.
    if (linha != m_linhaItemFornecedor) {
        m_linhaItemFornecedor = linha;
        shell::ConfiguracaoPesquisa config = busca.configuracao();
        config.sql = SqlBuscaItensFornecedor(fornecedor);
        busca.configurar(config);
        busca.prepararDeNovo();
    }
    // The input page takes the supplier name from its own row; the supplier page takes it from the
    // name map.
    const QString nome
        = paginaInsumo ? ds.fieldByName(Fantasia)->asString() : m_nomes.value(fornecedor);
    busca.definirTitulo(nome);
    busca.setWindowTitle(QStringLiteral("Insumo: ")
        + (paginaInsumo ? m_dadosUltimo.descricaoColeta
                        : ds.fieldByName(DescricaoColeta)->asString()));
    // Nothing changes when the dialog is cancelled or returns no row.
    if (!busca.Executar() || !busca.resultado().active() || busca.resultado().isEmpty())
        return;
    const auto item
        = [&](QLatin1String campo) { return busca.resultado().fieldByName(campo)->value(); };
    if (!Editando(ds))
        ds.edit();
    ds.fieldByName(tb_fornecedor_insumo::frin_tx_codigo)
        ->setValue(item(tb_fornecedor_coleta::frcl_tx_codigo));
    // The supplier page keeps only the supplier's item code; the input page also copies the item's
    // unit, description and unit price.
    if (!paginaInsumo)
        return;
    ds.fieldByName(UnidadeForn)->setValue(item(tb_fornecedor_coleta::frcl_sg_unidade));
    ds.fieldByName(tb_fornecedor_coleta::frcl_tx_descricao)
        ->setValue(item(tb_fornecedor_coleta::frcl_tx_descricao));
    ds.fieldByName(tb_fornecedor_coleta::frcl_vl_unitario)
        ->setValue(item(tb_fornecedor_coleta::frcl_vl_unitario));
}

// An input of the default source chosen in the window's search dialog.
std::optional<ChaveItem> TRelFornInsuForm::escolherInsumo()
{
    data::ClientDataSet escolhido;
    // A dataset local to this call serves as the dialog's base, and the base is detached right
    // after so the dialog keeps no pointer to it.
    escolhido.setRemoteServer(&broker());
    escolhido.setProviderName(QStringLiteral("dspFindInsumo"));
    m_findInsumo->definirBase(&escolhido);
    const bool ok = m_findInsumo->Executar() && escolhido.active() && !escolhido.isEmpty();
    m_findInsumo->definirBase(nullptr);
    if (!ok)
        return std::nullopt;
    return ChaveItem {
        escolhido.fieldByName(Fonte)->asString(), int(escolhido.fieldByName(Codigo)->asInteger())};
}

TRelFornInsuForm::DadosInsumo TRelFornInsuForm::lerInsumo(const ChaveItem &insumo)
{
    // The same key returns the cached data without a server call.
    if (insumo == m_ultimoLido)
        return m_dadosUltimo;
    const packet::Dataset d = broker().GetRecords(QStringLiteral("dspFindInsumo"),
        {{QStringLiteral("FONT_SG_FONTE"), insumo.fonte},
            {QStringLiteral("INSU_NR_CODIGO"), qint64(insumo.codigo)}});
    DadosInsumo dados;
    if (!d.rows.empty()) {
        const packet::Row &r = d.rows.front();
        const auto texto = [&](QLatin1String campo) {
            const int i = d.indexOf(campo);
            // A column missing from the result, or a null value, gives an empty string.
            return i < 0 || packet::isNull(r[size_t(i)]) ? QString() : packet::toText(r[size_t(i)]);
        };
        dados.descricaoColeta = texto(tb_insumo::insu_tx_descricao_coleta);
        dados.unidadeColeta = texto(tb_insumo::insu_sg_unidade_coleta);
        dados.unidade = texto(tb_insumo::insu_sg_unidade);
        const int fator = d.indexOf(tb_insumo::insu_vl_fator_conversao);
        // A missing factor column gives 0.
        dados.fator = fator < 0 ? 0 : Numero(r[size_t(fator)]);
    }
    // An empty result is cached too, so an input that does not exist is not fetched again for each
    // row.
    m_ultimoLido = insumo;
    m_dadosUltimo = dados;
    return dados;
}

ChaveItem TRelFornInsuForm::insumoMostrado() const
{
    // An empty key means no input is open; callers test its empty source.
    if (!cdsInsumo->active() || cdsInsumo->isEmpty())
        return {};
    return {cdsInsumo->fieldByName(Fonte)->asString(),
        int(cdsInsumo->fieldByName(Codigo)->asInteger())};
}

bool TRelFornInsuForm::editandoFornecedorDoInsumo() const
{
    return cdsInsumoFornecedor->active() && Editando(*cdsInsumoFornecedor);
}

bool TRelFornInsuForm::perguntarSalvarInsumo()
{
    if (!editandoFornecedorDoInsumo())
        return true;
    // Sim posts inside Guardar and returns its result, so a refused post stops the caller. Não
    // cancels the edit and lets the caller go on. Cancelar stops it.
    const int r = shell::Mensagem(PerguntaSair, shell::TipoMensagem::Confirmacao,
        shell::BotaoSim | shell::BotaoNao | shell::BotaoCancelar);
    if (r == shell::BotaoCancelar)
        return false;
    if (r == shell::BotaoSim)
        return shell::Guardar([this] { cdsInsumoFornecedor->post(); });
    cdsInsumoFornecedor->cancel();
    return true;
}

void TRelFornInsuForm::btnLocalizarInsumoClick()
{
    // The edit in progress is settled before another input replaces it.
    if (!perguntarSalvarInsumo())
        return;
    const std::optional<ChaveItem> insumo = escolherInsumo();
    if (!insumo)
        return;
    MostrarInsumo(*insumo);
    gridInsumoFornecedor->setFocus();
}

void TRelFornInsuForm::MostrarInsumo(const ChaveItem &insumo)
{
    shell::EsperaAberta espera;
    cdsInsumo->close();
    cdsInsumo->setParam(QStringLiteral("FONT_SG_FONTE"), insumo.fonte);
    cdsInsumo->setParam(QStringLiteral("INSU_NR_CODIGO"), qint64(insumo.codigo));
    cdsInsumo->open();
    // The cache is cleared so the input is read again even if it is the same key. This has to
    // happen before cdsInsumoFornecedor opens, because its new rows take their defaults from
    // m_dadosUltimo.
    m_ultimoLido = {};
    lerInsumo(insumo);
    mostrarDadosInsumo();
    cdsInsumoFornecedor->close();
    cdsInsumoFornecedor->setParam(QStringLiteral("FONT_SG_FONTE"), insumo.fonte);
    cdsInsumoFornecedor->setParam(QStringLiteral("INSU_NR_CODIGO"), qint64(insumo.codigo));
    cdsInsumoFornecedor->open();
    const bool mostrado = !cdsInsumo->isEmpty();
    // Both buttons need an existing input and the matching function from DefinirAcoesInsumo.
    btnAlterarInsumo->setEnabled(mostrado && bool(alterarInsumo));
    btnExibirServicos->setEnabled(mostrado && bool(exibirServicos));
}

void TRelFornInsuForm::mostrarDadosInsumo()
{
    const ChaveItem insumo = insumoMostrado();
    if (insumo.fonte.isEmpty()) {
        lblInsumo->clear();
        return;
    }
    const DadosInsumo &d = m_dadosUltimo;
    lblInsumo->setText(QStringLiteral("Código: %1/%2    Descrição do Insumo p/ Coleta: %3\n"
                                      "Un Coleta: %4    Fator (÷): %5    Un Comp: %6")
                           .arg(QStringLiteral("%1").arg(insumo.codigo, 6, 10, QLatin1Char('0')),
                               insumo.fonte, d.descricaoColeta, d.unidadeColeta,
                               formatarNumero(d.fator, QStringLiteral("#,##0.0000")), d.unidade));
}

// The inputs window changes the input; supplier rows quoted in its old collection unit follow
// its new unit and factor.
void TRelFornInsuForm::btnAlterarInsumoClick()
{
    const ChaveItem insumo = insumoMostrado();
    if (insumo.fonte.isEmpty() || !alterarInsumo)
        return;
    // The old unit is kept because after alterarInsumo the cache holds the new one.
    const QString unidadeAntes = m_dadosUltimo.unidadeColeta;
    if (!alterarInsumo(insumo))
        return;
    // The cache is cleared so that the changed input is read again from the server.
    m_ultimoLido = {};
    const DadosInsumo d = lerInsumo(insumo);
    mostrarDadosInsumo();
    // RecNo is 1-based. Only rows still in the old unit are updated. For example, with the old
    // unit "KG" changed to "T", rows in "KG" get "T" and the new factor, while rows in "SC" stay
    // as they are. Each post is stored by salvarLinha.
    for (int i = 0; i < cdsInsumoFornecedor->recordCount(); ++i) {
        cdsInsumoFornecedor->setRecNo(i + 1);
        if (cdsInsumoFornecedor->fieldByName(UnidadeForn)->asString() != unidadeAntes)
            continue;
        cdsInsumoFornecedor->edit();
        cdsInsumoFornecedor->fieldByName(UnidadeForn)->setAsString(d.unidadeColeta);
        data::GravarArredondado(*cdsInsumoFornecedor->fieldByName(FatorForn), d.fator);
        cdsInsumoFornecedor->post();
    }
}

void TRelFornInsuForm::btnExibirServicosClick()
{
    const ChaveItem insumo = insumoMostrado();
    if (!insumo.fonte.isEmpty() && exibirServicos)
        exibirServicos(insumo);
}

void TRelFornInsuForm::btnSalvarClick()
{
    if (editandoFornecedorDoInsumo())
        cdsInsumoFornecedor->post();
}

void TRelFornInsuForm::btnDesfazerClick()
{
    if (editandoFornecedorDoInsumo())
        cdsInsumoFornecedor->cancel();
}

void TRelFornInsuForm::pgcFornInsuChange()
{
    if (pgcFornInsu->currentWidget() == tabFornecedor) {
        // Coming back to the supplier tab while the inputs page is open returns to the list and
        // posts any row still in edit.
        if (m_modoEdicao)
            btnExibirFornecedorClick();
    }
    dtsCadastroStateChange();
}

void TRelFornInsuForm::closeEvent(QCloseEvent *event)
{
    // Only an edited supplier row of the input page triggers the question; Cancelar keeps the
    // window open.
    if (editandoFornecedorDoInsumo() && !perguntarSalvarInsumo()) {
        event->ignore();
        return;
    }
    TDBForm::closeEvent(event);
}

} // namespace vosk::pricebase
