/*
 * A window that prints the price compositions of the services of one source in one period. The
 * constructor names the datasets, sets them up, builds the controls, opens the reference tables
 * and only then builds the layout, because the pickers, the group tree and the AfterScroll hook
 * all need open datasets. A move in the group tree reloads the grid of that group's services.
 * "Adicionar" copies grid rows or the typed service into "Serviços Selecionados", and the source
 * and period pickers stay locked while that list has lines. GerarRelatorio validates the pickers,
 * opens the services to print and reads every service's composition rows in bulk. Each detail row
 * then takes its own rows from those caches in PrepararServicoImpresso.
 */
#include "client/reports/RptRelacaoComposicoesFonteFrm.h"

#include "client/pricebase/CamposPeriodo.h"
#include "client/pricebase/PastaImagens.h"
#include "client/reports/ComposicoesRelatorio.h"
#include "client/reports/DadosRelatorios.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/DBTreeView.h"
#include "client/shell/Direitos.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoServico.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"
#include "core/Formatos.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace vosk::reports {

namespace {

// Shown by GerarRelatorio when the source picker is empty, when the period picker is empty, or
// when the service query returns no rows.
const QString MensagemSemFonte
    = QStringLiteral("Favor informar a fonte para o relatório de composições.");
const QString MensagemSemPeriodo
    = QStringLiteral("Favor informar o período para o relatório de composições.");
const QString MensagemSemServicos
    = QStringLiteral("Não existe composições para a fonte e período selecionado favor verificar.");

// Connects a button's click to f, run through shell::Guardar as the other handlers here are.
// Passing contexto as the receiver ends the connection when contexto is destroyed, and f is moved
// into the lambda so the caller's temporary is not kept.
template<class F> void Ligar(QObject *contexto, QAbstractButton *botao, F &&f)
{
    QObject::connect(botao, &QAbstractButton::clicked, contexto,
        [f = std::forward<F>(f)] { shell::Guardar(f); });
}

} // namespace

TRptRelacaoComposicoesFonteForm::TRptRelacaoComposicoesFonteForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(QStringLiteral("Relatório de Composições"), broker, parent)
{
    // The report and every dataset are registered with the base form before any of them is
    // configured below.
    definirRelatorio(rptRelacaoComposicoes);
    nomearConjunto(cdsFonte, "cdsFonte");
    nomearConjunto(cdsPeriodo, "cdsPeriodo");
    nomearConjunto(cdsConfig, "cdsConfig");
    nomearConjunto(cdsGrupoServico, "cdsGrupoServico");
    nomearConjunto(cdsFindServicoGrupo, "cdsFindServicoGrupo");
    nomearConjunto(cdsServico, "cdsServico");
    nomearConjunto(cdsEmpresa, "cdsEmpresa");
    nomearConjunto(cdsRptServico, "cdsRptServico");
    nomearConjunto(cdsRptComposicao, "cdsRptComposicao");
    nomearConjunto(cdsRptComposicaoResumo, "cdsRptComposicaoResumo");
    // Enter moves on here (a code typed is read when its field is left): no default button.
    dxButton2->setDefault(false);
    setEnterComoTab(true);
    // The order matters: the selectors and the grid take the datasets built here, AbrirReferencias
    // reloads the selectors and binds the tree, and the layout comes last.
    CriarConjuntos();
    CriarControles();
    AbrirReferencias();
    MontarLayout();
}

TRptRelacaoComposicoesFonteForm::~TRptRelacaoComposicoesFonteForm() = default;

void TRptRelacaoComposicoesFonteForm::CriarConjuntos()
{
    // The source, period, config and company datasets come from shared helpers; the group, grid
    // and service datasets are wired to their providers by hand.
    data::ConnectionBroker &b = broker();
    PrepararFontes(cdsFonte, b);
    PrepararPeriodos(cdsPeriodo, b);
    PrepararConfig(cdsConfig, b);
    PrepararEmpresa(cdsEmpresa, b, NumeroEmpresa::Formatado);
    cdsGrupoServico.setRemoteServer(&b);
    cdsGrupoServico.setProviderName(QStringLiteral("dspGrupoServico"));
    // Sorted by group code, the same field the tree uses as its ID.
    cdsGrupoServico.setIndexFieldNames(tb_grupo_servico::gpsv_nr_codigo);
    // The grid's query takes the parameters "fonte" and "grupo", which are filled in
    // cdsGrupoServicoAfterScroll before each open.
    PrepararLista(cdsFindServicoGrupo, b, SqlServicosDoGrupo());
    cdsServico.setRemoteServer(&b);
    cdsServico.setProviderName(QStringLiteral("dspServico"));
    // The three report datasets start with no SQL. GerarRelatorio gives cdsRptServico its command
    // text, and the two composition sets receive rows through setData for each printed service.
    PrepararLista(cdsRptServico, b, QString());
    // The 30-character calculated field read by the page header's reference text.
    cdsRptServico.addField(
        QStringLiteral("Referencia"), packet::FieldType::String, 30, data::FieldKind::Calculated);
    // Runs for each record and writes that row's period text from its own year, month and order.
    cdsRptServico.OnCalcFields = [](data::ClientDataSet &ds) {
        ds.fieldByName(QStringLiteral("Referencia"))
            ->setAsString(TextoPeriodo(AnoDe(ds), MesDe(ds), OrdemDe(ds)));
    };
    PrepararLista(cdsRptComposicao, b, QString());
    // Calculated strings for the composition lines, each with its length: the descriptions 250,
    // the unit 6 and the kind 1.
    for (const auto &[nome, tamanho] :
        {std::pair {"DESCRICAO", 250}, {"UNIDADE", 6}, {"Tipo", 1}, {"DescricaoSemEncargo", 250}})
        cdsRptComposicao.addField(
            QLatin1String(nome), packet::FieldType::String, tamanho, data::FieldKind::Calculated);
    cdsRptComposicao.OnCalcFields = [this](data::ClientDataSet &ds) {
        const auto texto
            = [&](const char *campo) { return ds.fieldByName(QLatin1String(campo))->asString(); };
        const QString insumo = texto("COMP_IN_INSUMO");
        // A COMP_IN_TIPO of "S" marks an auxiliary service: its description and unit come from the
        // SERV_ columns, while any other item reads the INSU_ columns.
        const bool auxiliar = texto("COMP_IN_TIPO") == QLatin1String("S");
        const QString descricao
            = auxiliar ? texto("SERV_TX_DESCRICAO") : texto("INSU_TX_DESCRICAO");
        // A non-auxiliary item whose COMP_IN_INSUMO starts with 'P' gets the period percentage P
        // appended: description "D" becomes "D (Encargo Social: P%)". If the period dataset is
        // closed, P is empty.
        const bool maoDeObra = !auxiliar && insumo.startsWith(QLatin1Char('P'));
        ds.fieldByName(QStringLiteral("Tipo"))->setAsString(QString(TipoComposicao(insumo)));
        // The plain description, without the suffix, for the layouts that must not show the
        // percentage (the synthetic and DNIT detail lines).
        ds.fieldByName(QStringLiteral("DescricaoSemEncargo"))->setAsString(descricao);
        ds.fieldByName(QStringLiteral("DESCRICAO"))
            ->setAsString(maoDeObra ? descricao + QStringLiteral(" (Encargo Social: ")
                        + EncargoSocialDoPeriodo() + QStringLiteral("%)")
                                    : descricao);
        ds.fieldByName(QStringLiteral("UNIDADE"))
            ->setAsString(auxiliar ? texto("SERV_SG_UNIDADE") : texto("INSU_SG_UNIDADE"));
    };
    PrepararLista(cdsRptComposicaoResumo, b, QString());
}

void TRptRelacaoComposicoesFonteForm::CriarControles()
{
    // podeLimpar lets the picker be emptied; Fonte() then returns an empty string, and
    // GerarRelatorio refuses to print.
    lkpFonte = new SeletorLista(cdsFonte, TextoFonte, this);
    lkpFonte->setObjectName(QStringLiteral("lkpFonte"));
    lkpFonte->podeLimpar = true;
    lkpPeriodo = new SeletorLista(cdsPeriodo, TextoDoPeriodo, this);
    lkpPeriodo->setObjectName(QStringLiteral("lkpPeriodo"));
    lkpPeriodo->podeLimpar = true;

    treeGrupoServico = new shell::TDBTreeView(this);
    treeGrupoServico->setObjectName(QStringLiteral("treeGrupoServico"));
    treeGrupoServico->setReadOnly(true);
    // The tree is built raw from each group's code and parent code, rooted at ID 0.
    treeGrupoServico->setBuildMethod(shell::TBuildMethod::bmRaw);
    treeGrupoServico->setIDField(tb_grupo_servico::gpsv_nr_codigo);
    treeGrupoServico->setParentIDField(tb_grupo_servico::gpsv_nr_codigo_pai);
    treeGrupoServico->setDisplayField(tb_grupo_servico::gpsv_tx_descricao);
    treeGrupoServico->setRootID(0);
    QStyle *estilo = QApplication::style();
    treeGrupoServico->Images
        = {estilo->standardIcon(QStyle::SP_DirIcon), estilo->standardIcon(QStyle::SP_FileIcon)};
    // Index 0 (the folder icon) for nodes with children and index 1 (the file icon) for leaves, in
    // the order of Images above.
    treeGrupoServico->OnGetImageIndex = [](shell::TDBTreeView &, QTreeWidgetItem *no, bool) {
        return no->childCount() > 0 ? 0 : 1;
    };

    // Extended selection lets several services be marked at once; btnAdicionarClick takes every
    // marked row.
    gridServicos = new widgets::DBGrid(new widgets::DataSource(&cdsFindServicoGrupo, this), this);
    gridServicos->setObjectName(QStringLiteral("gridServicos"));
    shell::AparenciaGrade(gridServicos);
    gridServicos->setSomenteLeitura(true);
    gridServicos->setSelecaoLinha(true);
    gridServicos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Code column 10 wide, formatted "00000"; description 47; unit 7.
    gridServicos->setLayoutColunas(
        QStringLiteral("%1 10 \"Código\" fmt \"00000\"; %2 47 \"Descrição\"; %3 7 \"Unid\"")
            .arg(tb_servico::serv_nr_codigo, tb_servico::serv_tx_descricao,
                tb_servico::serv_sg_unidade));

    dbcServicoIni = new QLineEdit(this);
    dbcServicoIni->setObjectName(QStringLiteral("dbcServicoIni"));
    // Only empty text or up to nine digits are accepted, so toLongLong in dbcServicoIniExit always
    // gets a whole number.
    dbcServicoIni->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,9}")), dbcServicoIni));
    btnServicoIni = new QToolButton(this);
    btnServicoIni->setObjectName(QStringLiteral("btnServicoIni"));
    btnServicoIni->setText(QStringLiteral("..."));
    edtDescIni = new QLineEdit(this);
    edtDescIni->setObjectName(QStringLiteral("edtDescIni"));
    edtDescIni->setReadOnly(true);
    lstIntervalos = new QListWidget(this);
    lstIntervalos->setObjectName(QStringLiteral("lstIntervalos"));
    btnAdicionar = new QPushButton(QStringLiteral("&Adicionar"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnRemover = new QPushButton(QStringLiteral("&Remover"), this);
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    // With autoDefault off and Enter acting as Tab, pressing Enter never clicks these buttons.
    for (QPushButton *b : {btnAdicionar, btnRemover})
        b->setAutoDefault(false);

    auto *opcoes = new QGroupBox(QStringLiteral(" Opções de Impressão "), this);
    chkSintetica = new QCheckBox(QStringLiteral("Sintética"), opcoes);
    chkSintetica->setObjectName(QStringLiteral("chkSintetica"));
    chkAnalitica = new QCheckBox(QStringLiteral("Analítica"), opcoes);
    chkAnalitica->setObjectName(QStringLiteral("chkAnalitica"));
    // The analytic composition is ticked from the start; the two handlers below keep at least one
    // of the two composition boxes ticked.
    chkAnalitica->setChecked(true);
    chkDescricaoComplementar = new QCheckBox(QStringLiteral("Descrição Comp."), opcoes);
    chkDescricaoComplementar->setObjectName(QStringLiteral("chkDescricaoComplementar"));
    chkImagens = new QCheckBox(QStringLiteral("Imagens"), opcoes);
    chkImagens->setObjectName(QStringLiteral("chkImagens"));
    auto *caixas = new QHBoxLayout(opcoes);
    for (QCheckBox *c : {chkSintetica, chkAnalitica, chkDescricaoComplementar, chkImagens})
        caixas->addWidget(c);

    auto *pickers = new QFormLayout;
    pickers->addRow(QStringLiteral("Fonte"), lkpFonte);
    pickers->addRow(QStringLiteral("Período"), lkpPeriodo);
    auto *divisao = new QSplitter(this);
    divisao->addWidget(treeGrupoServico);
    divisao->addWidget(gridServicos);
    divisao->setStretchFactor(1, 2);
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(new QLabel(QStringLiteral("Serviço"), this));
    codigo->addWidget(dbcServicoIni);
    codigo->addWidget(btnServicoIni);
    codigo->addWidget(edtDescIni, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnRemover);
    botoes->addStretch();
    painelParametros()->addLayout(pickers);
    painelParametros()->addWidget(divisao, 3);
    painelParametros()->addLayout(codigo);
    painelParametros()->addLayout(botoes);
    painelParametros()->addWidget(new QLabel(QStringLiteral("Serviços Selecionados"), this));
    painelParametros()->addWidget(lstIntervalos, 2);
    painelParametros()->addWidget(opcoes);
    resize(820, 640);

    // editingFinished fires on Enter or when focus leaves the field, and either one runs the
    // service lookup.
    connect(dbcServicoIni, &QLineEdit::editingFinished, this,
        [this] { shell::Guardar([this] { dbcServicoIniExit(); }); });
    Ligar(this, btnServicoIni, [this] { dbcServicoIniButtonClick(); });
    Ligar(this, btnAdicionar, [this] { btnAdicionarClick(); });
    Ligar(this, btnRemover, [this] { btnRemoverClick(); });
    // At least one of the two compositions stays ticked.
    connect(chkAnalitica, &QCheckBox::toggled, this, [this](bool marcada) {
        if (!marcada)
            chkSintetica->setChecked(true);
    });
    connect(chkSintetica, &QCheckBox::toggled, this, [this](bool marcada) {
        if (!marcada)
            chkAnalitica->setChecked(true);
    });

    // The search dialog works on cdsServico, so MostrarServicoEscolhido reads its choice from
    // there. The source column is hidden but still used as the criterion set in
    // dbcServicoIniButtonClick.
    FindServicoForm = std::make_unique<shell::TDBFindForm>(broker());
    FindServicoForm->definirBase(&cdsServico);
    shell::ConfiguracaoPesquisa config;
    config.sql = SqlPesquisaServicos();
    config.camposInvisiveis = {tb_fonte::font_sg_fonte};
    config.campoInicial = tb_servico::serv_tx_descricao;
    config.alturaLinhaPercentual = 100;
    FindServicoForm->configurar(config);
    FindServicoForm->definirTitulo(QStringLiteral("Localização de Serviço"));
}

void TRptRelacaoComposicoesFonteForm::AbrirReferencias()
{
    // Config must be open before its default source and index are read for the rights check below.
    cdsGrupoServico.open();
    cdsFonte.open();
    cdsConfig.open();
    // Every period, the open one too, where the main window shows the collection menu.
    const QString fontePadrao = cdsConfig.fieldByName(tb_config::conf_sg_fonte_padrao)->asString();
    const QString indice = cdsConfig.fieldByName(tb_config::conf_sg_indice_1)->asString();
    const shell::Direitos direitos = shell::DireitosDoPerfil(
        shell::Sessao().UsuarioPerfil, shell::InstalacaoCentral(fontePadrao, indice));
    const auto coleta = direitos.find(QString::fromLatin1(shell::MenuColeta));
    // The flag is true when the profile has no collection-menu entry or that entry is hidden.
    AbrirPeriodos(cdsPeriodo, coleta == direitos.end() || !coleta->second.visivel);
    // The source dataset is put on its first row before the selectors reload from their now-open
    // datasets.
    cdsFonte.first();
    lkpFonte->recarregar();
    lkpPeriodo->recarregar();
    // The tree is bound, sorted ascending on its first column and shown collapsed.
    treeGrupoServico->setDataSet(&cdsGrupoServico);
    treeGrupoServico->setSortingEnabled(true);
    treeGrupoServico->sortByColumn(0, Qt::AscendingOrder);
    treeGrupoServico->collapseAll();
    // Only now does a move in the tree reload the grid.
    cdsGrupoServico.AfterScroll = [this](data::ClientDataSet &) {
        shell::Guardar([this] { cdsGrupoServicoAfterScroll(); });
    };
}

QString TRptRelacaoComposicoesFonteForm::Fonte() const
{
    // Callers treat the empty string as "no source chosen".
    return lkpFonte->vazio() ? QString()
                             : cdsFonte.fieldByName(tb_fonte::font_sg_fonte)->asString();
}

QString TRptRelacaoComposicoesFonteForm::EncargoSocialDoPeriodo() const
{
    // Empty text when there is no current period. Otherwise the percentage has thousands grouping
    // and two to four decimals, so 85.5 shows two decimals and 12.3456 shows four.
    if (!cdsPeriodo.active() || cdsPeriodo.isEmpty())
        return QString();
    return formatarDecimal(cdsPeriodo.fieldByName(tb_periodo::peri_pr_encargo_social)->asDecimal(),
        QStringLiteral("##,##0.00##"));
}

void TRptRelacaoComposicoesFonteForm::cdsGrupoServicoAfterScroll()
{
    // Nothing is loaded without a current group or a chosen source.
    if (cdsGrupoServico.isEmpty() || Fonte().isEmpty())
        return;
    const qint64 grupo = cdsGrupoServico.fieldByName(tb_grupo_servico::gpsv_nr_codigo)->asInteger();
    // When the grid's first row already belongs to this group, the reload is skipped, so scrolling
    // within one group does not query again.
    if (cdsFindServicoGrupo.active() && !cdsFindServicoGrupo.isEmpty()
        && cdsFindServicoGrupo.fieldByName(tb_grupo_servico::gpsv_nr_codigo)->asInteger() == grupo)
        return;
    // The grid keeps its sort from group to group.
    const QString indice = cdsFindServicoGrupo.indexName();
    cdsFindServicoGrupo.close();
    // The active index name is cleared first so the index is no longer in use when it is deleted.
    cdsFindServicoGrupo.setIndexName(QString());
    if (!indice.isEmpty() && cdsFindServicoGrupo.hasIndex(indice))
        cdsFindServicoGrupo.deleteIndex(indice);
    cdsFindServicoGrupo.setParam(QStringLiteral("fonte"), Fonte());
    cdsFindServicoGrupo.setParam(QStringLiteral("grupo"), grupo);
    cdsFindServicoGrupo.open();
    if (!indice.isEmpty()) {
        cdsFindServicoGrupo.addIndex(
            indice, indice.mid(4), indice.startsWith(QLatin1String("DES_")));
        cdsFindServicoGrupo.setIndexName(indice);
    }
}

void TRptRelacaoComposicoesFonteForm::dbcServicoIniExit()
{
    // An empty code only clears the description, with no query.
    if (dbcServicoIni->text().isEmpty()) {
        edtDescIni->clear();
        return;
    }
    cdsServico.close();
    cdsServico.setParam(QStringLiteral("FONT_SG_FONTE"), Fonte());
    cdsServico.setParam(QStringLiteral("SERV_NR_CODIGO"), dbcServicoIni->text().toLongLong());
    cdsServico.open();
    // MostrarServicoEscolhido rewrites both fields, so a code with no service in the source clears
    // the code field as well.
    MostrarServicoEscolhido();
}

void TRptRelacaoComposicoesFonteForm::dbcServicoIniButtonClick()
{
    // The search finds the chosen source's services: one criterion on the source, replaced
    // when the source changes.
    const QString fonte = Fonte();
    // The source criterion is set only when a source is chosen.
    if (!fonte.isEmpty())
        FindServicoForm->fixarCriterio(tb_fonte::font_sg_fonte, QStringLiteral("="), fonte);
    // Executar returns true when the user picks a service, which cdsServico then holds.
    if (FindServicoForm->Executar())
        MostrarServicoEscolhido();
}

// The code ("00000") and the description of cdsServico's service; both empty without one.
void TRptRelacaoComposicoesFonteForm::MostrarServicoEscolhido()
{
    const bool achado = cdsServico.active() && !cdsServico.isEmpty();
    // The code is padded to five digits, so 42 shows as "00042"; longer codes are shown whole.
    dbcServicoIni->setText(achado
            ? QStringLiteral("%1").arg(
                cdsServico.fieldByName(QStringLiteral("SERV_NR_CODIGO"))->asInteger(), 5, 10,
                QLatin1Char('0'))
            : QString());
    edtDescIni->setText(achado
            ? cdsServico.fieldByName(QStringLiteral("SERV_TX_DESCRICAO"))->asString()
            : QString());
}

void TRptRelacaoComposicoesFonteForm::AdicionarLinha(const QString &linha)
{
    lstIntervalos->addItem(linha);
}

void TRptRelacaoComposicoesFonteForm::btnAdicionarClick()
{
    // The rows marked in the grid, each time they are added.
    if (gridServicos->selectionModel() && cdsFindServicoGrupo.active()) {
        QList<int> linhas;
        for (const QModelIndex &i : gridServicos->selectionModel()->selectedRows())
            linhas.append(i.row());
        // Sorted so the lines follow the grid's order, not the order in which rows were clicked.
        std::sort(linhas.begin(), linhas.end());
        const data::Field *codigo = cdsFindServicoGrupo.fieldByName(tb_servico::serv_nr_codigo);
        const data::Field *descricao
            = cdsFindServicoGrupo.fieldByName(tb_servico::serv_tx_descricao);
        for (int l : linhas)
            AdicionarLinha(
                LinhaServico(packet::toText(cdsFindServicoGrupo.valueAt(l, codigo)).toLongLong(),
                    packet::toText(cdsFindServicoGrupo.valueAt(l, descricao))));
        // The selection is cleared so the next click starts from nothing marked.
        gridServicos->clearSelection();
    }
    // The typed service, once.
    if (dbcServicoIni->text().isEmpty())
        edtDescIni->clear();
    else
        dbcServicoIniExit();
    // The typed service is added only if the lookup found it (the description is non-empty) and
    // the list has no identical line. The fields are cleared only when it is added.
    if (!dbcServicoIni->text().isEmpty() && !edtDescIni->text().isEmpty()) {
        const QString linha = LinhaServico(dbcServicoIni->text().toLongLong(), edtDescIni->text());
        if (lstIntervalos->findItems(linha, Qt::MatchExactly).isEmpty()) {
            AdicionarLinha(linha);
            dbcServicoIni->clear();
            edtDescIni->clear();
        }
    }
    // While the list has lines, the source and period pickers stay disabled, so every line comes
    // from the same source; btnRemoverClick enables them again when the last line goes.
    if (lstIntervalos->count() > 0)
        HabilitarSeletores(false);
}

void TRptRelacaoComposicoesFonteForm::btnRemoverClick()
{
    // Deleting a QListWidgetItem removes it from the list; with no current item this deletes a
    // null pointer and does nothing.
    delete lstIntervalos->currentItem();
    if (lstIntervalos->count() == 0)
        HabilitarSeletores(true);
}

void TRptRelacaoComposicoesFonteForm::HabilitarSeletores(bool habilitar)
{
    lkpFonte->setEnabled(habilitar);
    lkpPeriodo->setEnabled(habilitar);
}

void TRptRelacaoComposicoesFonteForm::PrepararServico(
    const QString &fonte, qint64 codigo, int ano, int mes, int ordem, Pagina pagina)
{
    lkpFonte->posicionar(tb_fonte::font_sg_fonte, fonte);
    // A period the window does not offer (the open one) is left for the user to choose.
    if (!lkpPeriodo->posicionar(pricebase::ChavePeriodo, {qint64(ano), qint64(mes), qint64(ordem)}))
        lkpPeriodo->limpar();
    // The code is set and looked up at once instead of waiting for the field to lose focus.
    dbcServicoIni->setText(QString::number(codigo));
    dbcServicoIniExit();
    // The synthetic page prints the synthetic composition alone, any other page the analytic.
    const bool sintetica = pagina == Pagina::Sintetica;
    (sintetica ? chkSintetica : chkAnalitica)->setChecked(true);
    (sintetica ? chkAnalitica : chkSintetica)->setChecked(false);
    // Only Pagina::Outra asks for the complementary description and the picture.
    chkDescricaoComplementar->setChecked(pagina == Pagina::Outra);
    chkImagens->setChecked(pagina == Pagina::Outra);
    btnImprimir->setFocus();
}

void TRptRelacaoComposicoesFonteForm::PrepararServicos(
    const QStringList &linhas, const QString &fonte)
{
    for (const QString &l : linhas)
        AdicionarLinha(l);
    if (!fonte.isEmpty())
        lkpFonte->posicionar(tb_fonte::font_sg_fonte, fonte);
}

void TRptRelacaoComposicoesFonteForm::PrepararServicoImpresso()
{
    // Runs from the detail band's beforePrint, once for each row of cdsRptServico, and reads that
    // row's source and code.
    const QString fonte = cdsRptServico.fieldByName(QStringLiteral("FONT_SG_FONTE"))->asString();
    const qint64 codigo = cdsRptServico.fieldByName(QStringLiteral("SERV_NR_CODIGO"))->asInteger();
    // This service's analytic rows, taken from the cache that GerarRelatorio filled.
    cdsRptComposicaoResumo.setData(m_resumos.linhas(fonte, codigo));

    // The description and the picture after the compositions, each as its option says; the
    // picture only from inside the pictures folder, by a name of safe parts.
    const bool descricao = chkDescricaoComplementar->isChecked();
    const bool imagens = chkImagens->isChecked();
    // These are the boxes, captions and contents that MontarDescricao collected.
    for (Item *i : m_itensDescricao)
        i->visible = descricao;
    for (Item *i : m_itensImagem)
        i->visible = imagens;
    // With pictures off, the file name is emptied, so a picture from the previous service is not
    // carried over.
    m_imagem->fileName = imagens
        ? pricebase::PrimeiraImagem(
            pricebase::PastaImagens(shell::ArquivoIniCliente(), shell::PastaPrograma()),
            pricebase::TipoImagem::Servico, fonte, int(codigo))
        : QString();
    // With pictures the band is 63 high: the picture starts at 9 and is 52.9 tall, ending at 61.9.
    // The description alone needs 15; with neither option the band stays at 1.
    rptRelacaoComposicoes.detail.height = imagens ? 63 : (descricao ? 15 : 1);

    // A price standard of "U" prints the analytic or the synthetic composition, as chkAnalitica
    // says; any other standard prints the DNIT one.
    const bool unitario = cdsRptServico.fieldByName(QStringLiteral("SVPR_IN_PADRAO"))->asString()
        == QLatin1String("U");
    const bool analitica = chkAnalitica->isChecked();
    subDnit->visible = !unitario;
    subAnalitica->visible = unitario && analitica;
    subSintetica->visible = unitario && !analitica;
    // The DNIT and synthetic subreports print the direct composition, so it is loaded here. The
    // analytic subreport loads it in its own summary only when the synthetic part is also asked
    // for.
    if (subDnit->visible || subSintetica->visible)
        CarregarComposicao();
}

void TRptRelacaoComposicoesFonteForm::CarregarComposicao()
{
    cdsRptComposicao.setData(
        m_composicoes.linhas(cdsRptServico.fieldByName(QStringLiteral("FONT_SG_FONTE"))->asString(),
            cdsRptServico.fieldByName(QStringLiteral("SERV_NR_CODIGO"))->asInteger()));
}

bool TRptRelacaoComposicoesFonteForm::TemServicoAuxiliar()
{
    // Scans every row for an auxiliary service; false when the direct composition has not been
    // loaded.
    if (!cdsRptComposicao.active())
        return false;
    const data::Field *tipo = cdsRptComposicao.fieldByName(QStringLiteral("COMP_IN_TIPO"));
    for (int i = 0; i < cdsRptComposicao.recordCount(); ++i) {
        if (packet::toText(cdsRptComposicao.valueAt(i, tipo)) == QLatin1String("S"))
            return true;
    }
    return false;
}

void TRptRelacaoComposicoesFonteForm::GerarRelatorio()
{
    if (lkpFonte->vazio()) {
        shell::Mensagem(MensagemSemFonte, shell::TipoMensagem::Informacao, shell::BotaoOk);
        lkpFonte->setFocus();
        return;
    }
    if (lkpPeriodo->vazio()) {
        shell::Mensagem(MensagemSemPeriodo, shell::TipoMensagem::Informacao, shell::BotaoOk);
        lkpPeriodo->setFocus();
        return;
    }
    // The company is reopened on every print so the header reads its current data.
    cdsEmpresa.close();
    cdsEmpresa.open();
    // The report datasets are closed before cdsRptServico gets new SQL and the caches are
    // refilled.
    cdsRptServico.close();
    cdsRptComposicao.close();
    cdsRptComposicaoResumo.close();
    QStringList linhas;
    for (int i = 0; i < lstIntervalos->count(); ++i)
        linhas.append(lstIntervalos->item(i)->text());
    // The same list of codes goes into the service query and both bulk reads, so all three cover
    // the same services.
    const QList<qint64> codigos = CodigosDoFiltro(dbcServicoIni->text(), linhas);
    const int ano = AnoDe(cdsPeriodo), mes = MesDe(cdsPeriodo), ordem = OrdemDe(cdsPeriodo);
    cdsRptServico.setCommandText(
        SqlServicosComposicao(Fonte(), ano, mes, ordem, codigos, shell::DialetoFirebird()));
    cdsRptServico.open();
    if (cdsRptServico.isEmpty()) {
        shell::Mensagem(MensagemSemServicos, shell::TipoMensagem::Informacao, shell::BotaoOk);
        return;
    }
    // Each table's rows of every service printed, in one statement (not one per service).
    const QString fonte = QStringLiteral("FONT_SG_FONTE"),
                  codigo = QStringLiteral("SERV_NR_CODIGO");
    // Both caches are keyed by source and service code, the pair that PrepararServicoImpresso and
    // CarregarComposicao look up.
    m_resumos.ler(broker(), SqlResumosServicos(Fonte(), ano, mes, ordem, codigos), fonte, codigo);
    m_composicoes.ler(
        broker(), SqlComposicoesServicos(Fonte(), ano, mes, ordem, codigos), fonte, codigo);
    // Every subreport starts hidden; PrepararServicoImpresso shows the right one for each service.
    for (SubReport *s : {subDnit, subAnalitica, subSintetica})
        s->visible = false;
    Imprimir(rptRelacaoComposicoes);
}

} // namespace vosk::reports
