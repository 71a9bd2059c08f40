/*
 * Runs a modal search dialog over a SQL statement. The user builds criteria rows (field, operator
 * code, argument) in cdsCriterio; MontarPesquisa turns them into a filtered statement whose rows
 * fill cdsFind, shown in GridFind. On OK, BaseClient is reopened with parameters taken from the
 * chosen row. Executar runs preparar once after FormCreate sets Preparar, learning the fields,
 * their select-list expressions and captions, then blocks in a local event loop until fechar ends
 * it. PesquisasComResultado counts searches with rows since the last change and decides whether
 * Enter searches or accepts. The result list can be previewed, printed or saved as a report, and
 * when m_menuServicos is set a menu also offers printing the services' compositions.
 */
#include "client/shell/DBFindFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/reports/ImpressaoResultado.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/MainFrm.h"
#include "client/shell/Sessao.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <optional>

namespace vosk::shell {

namespace {

using packet::FieldType;

// A combo item: the caption shown and the operator code kept as the item's data, which criteria
// rows store and the search reads back.
struct ItemOperador
{
    const char *texto;
    const char *codigo;
};

// The combo starts on "Em qualquer parte", index 1, set in montarControles.
const ItemOperador OperadoresTexto[] = {
    {"Começando com", Operador::Comecando},
    {"Em qualquer parte", Operador::Contem},
    {"Terminando com", Operador::Terminando},
    {"Todas as palavras", Operador::TodasPalavras},
    {"Qualquer palavra", Operador::QualquerPalavra},
    {"Igual a", "="},
    {"Em branco", Operador::EmBranco},
};

const ItemOperador OperadoresNumero[] = {
    {"Igual a", "="},
    {"Maior que", ">"},
    {"Maior ou igual a", ">="},
    {"Menor que", "<"},
    {"Menor ou igual a", "<="},
    {"Diferente", "<>"},
    {"Em branco", Operador::EmBranco},
};

// Index of "Em branco" in both tables, the seventh item of each; choosing it disables the argument
// box, so both tables must keep it at this position.
const int ItemEmBranco = 6;

// The array size is deduced, so an item added to a table needs no count changed anywhere.
template<size_t N> void preencher(QComboBox *combo, const ItemOperador (&itens)[N])
{
    for (const ItemOperador &i : itens)
        combo->addItem(QString::fromUtf8(i.texto), QString::fromLatin1(i.codigo));
}

bool campoTexto(const data::Field *f)
{
    // A null field counts as not text, so the calculated captions look an unknown field's operator
    // up in the numeric list.
    return f && (f->dataType() == FieldType::String || f->dataType() == FieldType::Memo);
}

// Dates are neither text nor number here: they get the numeric operators, a left alignment in
// reports and no default format.
bool campoNumero(const data::Field *f)
{
    switch (f->dataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Float:
    case FieldType::Numeric:
        return true;
    default:
        return false;
    }
}

} // namespace

TDBFindForm::TDBFindForm(data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
{
    setObjectName(QStringLiteral("DBFindForm"));
    // Flags make it a separate dialog window with a close button.
    setWindowFlags(
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Enter is handled by eventFilter (search or accept), so Enter as Tab is off.
    setEnterComoTab(false);
    gvFormIntegrator->Titulo = QStringLiteral("Localizar");
    cdsFind = new data::ClientDataSet(this);
    cdsFind->setObjectName(QStringLiteral("cdsFind"));
    cdsFind->setRemoteServer(&broker);
    // The criteria's calculated handler uses cboCampo and the operator combos that montarControles
    // creates next, so no criteria row may exist before then; FormCreate adds the first ones.
    montarCriterios();
    montarControles();
    resize(760, 520);
}

TDBFindForm::~TDBFindForm() = default;

void TDBFindForm::dxButton2Click()
{
    ImprimirResultado(QStringLiteral("Screen"));
}

void TDBFindForm::btnImprimirClick()
{
    // With the services menu, the button pops pupServico up below itself, enabling the
    // compositions item only when an opener is set; otherwise it prints the list at once.
    if (m_menuServicos) {
        Imprimircomposiesdosserviosacima1->setEnabled(bool(AbrirComposicoes()));
        pupServico->popup(btnImprimir->mapToGlobal(QPoint(0, 2 * btnImprimir->height())));
        return;
    }
    ImprimirResultado(QStringLiteral("Printer"));
}

void TDBFindForm::Imprimirrelaodeservios1Click()
{
    ImprimirResultado(QStringLiteral("Printer"));
}

TDBFindForm::AbridorComposicoes &TDBFindForm::AbrirComposicoes()
{
    // A function-local static: one opener shared by every find dialog in the process, so setting
    // it once serves all of them.
    static AbridorComposicoes abridor;
    return abridor;
}

void TDBFindForm::Imprimircomposiesdosserviosacima1Click()
{
    if (!AbrirComposicoes())
        return;
    QString fonte;
    const QStringList linhas = LinhasComposicoes(*cdsFind, fonte);
    AbrirComposicoes()(linhas, fonte);
    // After handing over the lines and the common source, the dialog closes as cancelled, so
    // BaseClient is not reopened.
    BtnCancelaClick();
}

// One line per result row, the code zero-padded to five digits: code 42 and "Alvenaria" give
// "00042 - Alvenaria". fonte ends as the font_sg_fonte value only when that column exists and
// every row shares it; otherwise it is empty.
QStringList LinhasComposicoes(data::ClientDataSet &resultado, QString &fonte)
{
    fonte.clear();
    QStringList linhas;
    if (!resultado.active())
        return linhas;
    const data::Field *codigo = resultado.fieldByName(tb_servico::serv_nr_codigo);
    const data::Field *descricao = resultado.fieldByName(tb_servico::serv_tx_descricao);
    // Code and description are looked up with fieldByName; the source column with findField,
    // because it may be absent.
    const data::Field *sigla = resultado.findField(tb_fonte::font_sg_fonte);
    bool unica = sigla != nullptr;
    for (int i = 0; i < resultado.recordCount(); ++i) {
        // A code that is not a whole number converts to 0 and shows as "00000".
        linhas << QStringLiteral("%1 - %2").arg(
            QStringLiteral("%1").arg(
                packet::toText(resultado.valueAt(i, codigo)).toLongLong(), 5, 10, QLatin1Char('0')),
            packet::toText(resultado.valueAt(i, descricao)));
        if (!unica)
            continue;
        const QString s = packet::toText(resultado.valueAt(i, sigla));
        // The first row sets the candidate; the first differing value clears unica, and later rows
        // skip the comparison.
        if (i == 0)
            fonte = s;
        else if (s != fonte)
            unica = false;
    }
    if (!unica)
        fonte.clear();
    return linhas;
}

void TDBFindForm::btnSalvarClick()
{
    // "PDFFIle" is the device name handed to the report as it stands.
    ImprimirResultado(QStringLiteral("PDFFIle"));
}

// The result list as the grid shows it: its columns in order, their titles, widths, the
// fields' alignment and formats; the report's columns are laid out at the first print and
// kept while the dialog lives.
void TDBFindForm::ImprimirResultado(const QString &dispositivo)
{
    std::vector<reports::ColunaResultado> colunas;
    const QAbstractItemModel *modelo = GridFind->model();
    // Only columns that are shown and map to a field go in, in the grid's order, each with the
    // grid's current header text and pixel width.
    for (int k = 0; modelo && k < modelo->columnCount(); ++k) {
        const data::Field *f = GridFind->campoDaColuna(k);
        if (!f || GridFind->isColumnHidden(k))
            continue;
        reports::ColunaResultado c;
        c.titulo = modelo->headerData(k, Qt::Horizontal).toString();
        c.campo = f->fieldName();
        c.largura = GridFind->columnWidth(k);
        const bool numero = campoNumero(f);
        c.alinhamento = numero ? reports::Align::Right : reports::Align::Left;
        // Numbers carry their display format, strings their edit mask, any other type no format.
        c.formato = numero ? f->displayFormat
                           : (f->dataType() == FieldType::String ? f->editMask : QString());
        // Memo and Blob fields, and strings with a size above 110, are printed as memos.
        c.memo = f->dataType() == FieldType::Memo || f->dataType() == FieldType::Blob
            || (f->dataType() == FieldType::String && f->size() > 110);
        colunas.push_back(c);
    }
    if (!m_impressao) {
        // Built at the first print with the dialog's broker and kept for later prints.
        m_impressao = std::make_unique<reports::ImpressaoResultado>(m_broker);
    }
    m_impressao->ImprimirResultado(
        dispositivo, *cdsFind, colunas, LblTitulo->text(), DescricaoFiltro);
}

void TDBFindForm::montarCriterios()
{
    cdsCriterio = new data::ClientDataSet(this);
    cdsCriterio->setObjectName(QStringLiteral("cdsCriterio"));
    // Campo, Operador and Argumento store the field name, operator code and typed text; the two
    // calculated fields give the captions the grid shows instead.
    cdsCriterio->addField(QStringLiteral("Campo"), FieldType::String, 255);
    cdsCriterio->addField(QStringLiteral("Operador"), FieldType::String, 30);
    cdsCriterio->addField(QStringLiteral("Argumento"), FieldType::String, 500)->displayLabel
        = QStringLiteral("Argumento de Pesquisa");
    cdsCriterio
        ->addField(QStringLiteral("CalcCampo"), FieldType::String, 255, data::FieldKind::Calculated)
        ->displayLabel
        = QStringLiteral("Procurar por");
    cdsCriterio
        ->addField(
            QStringLiteral("CalcOperador"), FieldType::String, 30, data::FieldKind::Calculated)
        ->displayLabel
        = QStringLiteral("Operador");
    // No change log is kept for these local rows.
    cdsCriterio->logChanges = false;
    // Maps stored values back to captions: the field name to cboCampo's caption (MatchFixedString
    // compares without case), the operator code to the caption in the text or numeric list chosen
    // by the field's type in cdsFind; anything not found is shown as stored.
    cdsCriterio->OnCalcFields = [this](data::ClientDataSet &ds) {
        const QString nome = ds.fieldByName(QStringLiteral("Campo"))->asString();
        const QString codigo = ds.fieldByName(QStringLiteral("Operador"))->asString();
        const int i = cboCampo->findData(nome, Qt::UserRole, Qt::MatchFixedString);
        ds.fieldByName(QStringLiteral("CalcCampo"))
            ->setAsString(i >= 0 ? cboCampo->itemText(i) : nome);
        QComboBox *operadores
            = campoTexto(cdsFind->findField(nome)) ? cboOperString : cboOperNumerico;
        const int o = operadores->findData(codigo);
        ds.fieldByName(QStringLiteral("CalcOperador"))
            ->setAsString(o >= 0 ? operadores->itemText(o) : codigo);
    };
    cdsCriterio->createDataSet();
}

void TDBFindForm::montarControles()
{
    cboCampo = new QComboBox(this);
    cboCampo->setObjectName(QStringLiteral("cboCampo"));
    cboOperString = new QComboBox(this);
    cboOperString->setObjectName(QStringLiteral("cboOperString"));
    preencher(cboOperString, OperadoresTexto);
    cboOperString->setCurrentIndex(1);
    cboOperNumerico = new QComboBox(this);
    cboOperNumerico->setObjectName(QStringLiteral("cboOperNumerico"));
    preencher(cboOperNumerico, OperadoresNumero);
    // Only one operator list shows at a time; cboCampoChange swaps them by the chosen field's
    // type.
    cboOperNumerico->hide();
    edtArgumento = new QLineEdit(this);
    edtArgumento->setObjectName(QStringLiteral("edtArgumento"));
    const auto botao = [this](QPushButton *&b, const char *nome, const char *texto) {
        b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        // No button turns itself into the default on focus, so Enter is left to eventFilter.
        b->setAutoDefault(false);
    };
    botao(btnAdicionar, "btnAdicionar", "&Adicionar");
    botao(btnRemover, "btnRemover", "&Remover");
    botao(btnLocalizar, "btnLocalizar", "&Localizar");
    botao(btnOK, "btnOK", "&OK");
    botao(btnCancela, "btnCancela", "&Cancelar");
    // Escape clicks Cancel, which closes the dialog as not accepted.
    btnCancela->setShortcut(QKeySequence(Qt::Key_Escape));
    botao(dxButton2, "dxButton2", "&Visualizar");
    dxButton2->setToolTip(QStringLiteral("Visualiza um relatório com os dados exibidos na tela"));
    botao(btnImprimir, "btnImprimir", "&Imprimir");
    btnImprimir->setToolTip(QStringLiteral("Imprime um relatório com os dados exibidos"));
    botao(btnSalvar, "btnSalvar", "&Salvar");
    btnSalvar->setToolTip(QStringLiteral("Salva uma cópia de um relatório com os dados exibidos"));

    auto *dtsCriterio = new widgets::DataSource(cdsCriterio, this);
    gridCriterio = new widgets::DBGrid(dtsCriterio, this);
    gridCriterio->setObjectName(QStringLiteral("gridCriterio"));
    // The grid shows the calculated captions and the argument, each entry giving the field, its
    // width and its title.
    gridCriterio->setLayoutColunas(QStringLiteral("CalcCampo 21 \"Procurar por\"; "
                                                  "CalcOperador 22 \"Operador\"; "
                                                  "Argumento 47 \"Argumento de Pesquisa\""));
    gridCriterio->setSomenteLeitura(true);
    gridCriterio->setSelecaoLinha(true);
    gridCriterio->ordenarPeloTitulo = false;
    // About six text lines tall, whatever the font.
    gridCriterio->setFixedHeight(gridCriterio->fontMetrics().height() * 6);

    auto *dtsFind = new widgets::DataSource(cdsFind, this);
    GridFind = new widgets::DBGrid(dtsFind, this);
    GridFind->setObjectName(QStringLiteral("GridFind"));
    AparenciaGrade(GridFind);
    GridFind->setSomenteLeitura(true);
    GridFind->setSelecaoLinha(true);
    lblTotReg = new QLabel(QStringLiteral("Total de Registros: 0"), this);
    lblTotReg->setObjectName(QStringLiteral("lblTotReg"));

    m_paginaCriterios = new QWidget(this);
    auto *grade = new QGridLayout(m_paginaCriterios);
    const auto rotulo = [this](const char *texto, QWidget *dono) {
        auto *l = new QLabel(QString::fromUtf8(texto), this);
        l->setBuddy(dono);
        return l;
    };
    // Each label's buddy takes its Alt shortcut to the control beside it.
    grade->addWidget(rotulo("&Procurar por", cboCampo), 0, 0);
    grade->addWidget(rotulo("&Operador", cboOperString), 0, 1);
    grade->addWidget(rotulo("&Argumento de pesquisa", edtArgumento), 0, 2);
    grade->addWidget(cboCampo, 1, 0);
    auto *operadores = new QHBoxLayout;
    operadores->setContentsMargins(0, 0, 0, 0);
    operadores->addWidget(cboOperString);
    operadores->addWidget(cboOperNumerico);
    grade->addLayout(operadores, 1, 1);
    grade->addWidget(edtArgumento, 1, 2);
    auto *acoes = new QHBoxLayout;
    for (QPushButton *b : {btnAdicionar, btnRemover, btnLocalizar})
        acoes->addWidget(b);
    grade->addLayout(acoes, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Critérios de busca"), this), 2, 0, 1, 4);
    grade->addWidget(gridCriterio, 3, 0, 1, 4);
    grade->addWidget(GridFind, 4, 0, 1, 4);
    grade->addWidget(lblTotReg, 5, 0, 1, 4);
    // The result grid takes the spare height, the argument column the spare width.
    grade->setRowStretch(4, 1);
    grade->setColumnStretch(2, 1);

    m_botoes = new QWidget(this);
    auto *botoes = new QHBoxLayout(m_botoes);
    botoes->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {dxButton2, btnImprimir, btnSalvar})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    Corpo()->addWidget(m_paginaCriterios, 1);
    Corpo()->addWidget(m_botoes);

    // Each button handler runs inside Guardar, like the menu items below; Guardar's result is not
    // used here.
    const auto ligar = [this](QPushButton *b, void (TDBFindForm::*handler)()) {
        connect(b, &QPushButton::clicked, this,
            [this, handler] { Guardar([&] { (this->*handler)(); }); });
    };
    ligar(btnAdicionar, &TDBFindForm::btnAdicionarClick);
    ligar(btnRemover, &TDBFindForm::btnRemoverClick);
    ligar(btnLocalizar, &TDBFindForm::btnLocalizarClick);
    ligar(btnOK, &TDBFindForm::BtnOKClick);
    ligar(btnCancela, &TDBFindForm::BtnCancelaClick);
    pupServico = new QMenu(this);
    pupServico->setObjectName(QStringLiteral("pupServico"));
    Imprimirrelaodeservios1 = pupServico->addAction(QStringLiteral("Imprimir relação de serviços"));
    Imprimircomposiesdosserviosacima1
        = pupServico->addAction(QStringLiteral("Imprimir composições dos serviços"));
    connect(Imprimirrelaodeservios1, &QAction::triggered, this,
        [this] { Guardar([this] { Imprimirrelaodeservios1Click(); }); });
    connect(Imprimircomposiesdosserviosacima1, &QAction::triggered, this,
        [this] { Guardar([this] { Imprimircomposiesdosserviosacima1Click(); }); });
    ligar(dxButton2, &TDBFindForm::dxButton2Click);
    ligar(btnImprimir, &TDBFindForm::btnImprimirClick);
    ligar(btnSalvar, &TDBFindForm::btnSalvarClick);
    // activated fires only on the user's choice, not on setCurrentIndex, which is why preparar
    // calls cboCampoChange itself.
    connect(cboCampo, &QComboBox::activated, this, [this] { cboCampoChange(); });
    for (QComboBox *c : {cboOperString, cboOperNumerico})
        connect(c, &QComboBox::activated, this, [this] { cboOperChange(); });
    // textChanged also fires on clear(), where the empty text only resets the search counter.
    connect(edtArgumento, &QLineEdit::textChanged, this, [this] { edtArgumentoChange(); });
    connect(GridFind, &widgets::DBGrid::doubleClicked, this, [this] { GridFindDblClick(); });
}

// Heirs insert extra buttons just before OK in the bottom row; nothing happens when that row's
// layout is not a box layout.
void TDBFindForm::acrescentarBotao(QPushButton *botao)
{
    if (auto *botoes = qobject_cast<QBoxLayout *>(btnOK->parentWidget()->layout()))
        botoes->insertWidget(botoes->indexOf(btnOK), botao);
}

// The 1-based row already holding the field, compared without case, else the first blank row, else
// 0. With rows "NOME", "", "": "nome" gives 1, "CODIGO" gives 2.
int TDBFindForm::linhaDoCriterio(const QString &campo) const
{
    const data::Field *coluna = cdsCriterio->fieldByName(QStringLiteral("Campo"));
    for (int i = 0; i < cdsCriterio->recordCount(); ++i) {
        if (packet::toText(cdsCriterio->valueAt(i, coluna)).compare(campo, Qt::CaseInsensitive)
            == 0)
            return i + 1;
    }
    for (int i = 0; i < cdsCriterio->recordCount(); ++i) {
        if (packet::toText(cdsCriterio->valueAt(i, coluna)).isEmpty())
            return i + 1;
    }
    return 0;
}

// Lets heirs preset a criterion; the field's own row or a blank one is reused before appending, so
// this call never lists a field twice.
void TDBFindForm::fixarCriterio(
    const QString &campo, const QString &operador, const QString &argumento)
{
    if (const int linha = linhaDoCriterio(campo); linha > 0) {
        cdsCriterio->setRecNo(linha);
        cdsCriterio->edit();
    } else {
        cdsCriterio->append();
    }
    cdsCriterio->fieldByName(QStringLiteral("Campo"))->setAsString(campo);
    cdsCriterio->fieldByName(QStringLiteral("Operador"))->setAsString(operador);
    cdsCriterio->fieldByName(QStringLiteral("Argumento"))->setAsString(argumento);
    cdsCriterio->post();
}

void TDBFindForm::definirTitulo(const QString &titulo)
{
    // Kept so FormCreate can write it again after TChildForm::FormCreate has run.
    m_titulo = titulo;
    LblTitulo->setText(titulo);
}

void TDBFindForm::FormCreate()
{
    TChildForm::FormCreate();
    if (!m_titulo.isEmpty())
        LblTitulo->setText(m_titulo);
    // Three blank criteria rows to start; btnRemoverClick also keeps at least three.
    for (int i = 0; i < 3; ++i) {
        cdsCriterio->append();
        cdsCriterio->post();
    }
    cdsCriterio->first();
    PesquisasComResultado = 0;
    // The structure is loaded by the next Executar, not here.
    Preparar = true;
}

void TDBFindForm::FormShow()
{
    TChildForm::FormShow();
    // The argument box stays disabled while "Em branco" is chosen, so focus is moved only when it
    // can take it.
    if (edtArgumento->isEnabled()) {
        edtArgumento->setFocus();
        edtArgumento->selectAll();
    }
}

// Blocks the caller until fechar hides the dialog; true only for OK followed by a BaseClient
// reopened without failure. A failing preparar keeps the dialog from showing and returns false.
bool TDBFindForm::Executar()
{
    Criar();
    if (Preparar && !Guardar([this] { preparar(); }))
        return false;
    m_resultado = false;
    // Application modal: other windows take no input while it shows.
    setWindowModality(Qt::ApplicationModal);
    CentrarNaJanelaPrincipal(this);
    show();
    raise();
    activateWindow();
    // A local event loop keeps the call synchronous while events are still handled; m_laco lets
    // fechar end it.
    QEventLoop laco;
    m_laco = &laco;
    laco.exec();
    m_laco = nullptr;
    // reabrirBase runs only on OK, by the && short-circuit.
    return m_resultado && Guardar([this] { reabrirBase(); });
}

void TDBFindForm::fechar(bool ok)
{
    // Hiding alone would leave Executar blocked; quitting the loop returns control, and without a
    // running loop the dialog is only hidden.
    m_resultado = ok;
    hide();
    if (m_laco)
        m_laco->quit();
}

void TDBFindForm::closeEvent(QCloseEvent *event)
{
    // Closing from the frame counts as Cancel, and TChildForm::closeEvent is not run for this
    // dialog.
    event->accept();
    fechar(false);
}

// Loads the statement's structure (the given sqlEstrutura or one InstrucaoEstrutura derives from
// the SQL), configures its fields, and pairs each field with its select-list expression in
// ExpressoesCampos as "NAME=expression", which AjustarColunas and campoPesquisa read. cboCampo
// gets one item per field: caption shown, name as data.
void TDBFindForm::preparar()
{
    PesquisasComResultado = 0;
    Preparar = false;
    const QStringList estrutura = m_config.sqlEstrutura.isEmpty()
        ? InstrucaoEstrutura(m_config.sql, DialetoFirebird())
        : m_config.sqlEstrutura;
    // The index is cleared before setData, as carregarResultado also does.
    cdsFind->setIndexName(QString());
    cdsFind->setData(m_broker.Select(estrutura.join(QLatin1Char('\n'))));
    configurarCampos();
    // expressoes.at(i) is read for every field, so ExpressoesDaLista must give at least fieldCount
    // entries.
    const QStringList expressoes
        = ExpressoesDaLista(m_config.sql.join(QLatin1Char('\n')), cdsFind->fieldCount());
    ExpressoesCampos.clear();
    cboCampo->clear();
    for (int i = 0; i < cdsFind->fieldCount(); ++i) {
        const data::Field *f = cdsFind->field(i);
        ExpressoesCampos << f->fieldName() + QLatin1Char('=') + expressoes.at(i);
        cboCampo->addItem(f->rotulo(), f->fieldName());
    }
    cboCampo->setCurrentIndex(0);
    // campoInicial is matched without case; an unknown or empty one leaves the first field chosen.
    const int escolhido
        = cboCampo->findData(m_config.campoInicial.trimmed(), Qt::UserRole, Qt::MatchFixedString);
    if (escolhido >= 0)
        cboCampo->setCurrentIndex(escolhido);
    // Called directly because setCurrentIndex does not emit activated.
    cboCampoChange();
    edtArgumento->clear();
    AjustarColunas();
    lblTotReg->setText(QStringLiteral("Total de Registros: 0"));
}

// Captions, widths and formats from the base dataset's fields of the same names.
void TDBFindForm::configurarCampos()
{
    for (int i = 0; i < cdsFind->fieldCount(); ++i) {
        data::Field *f = cdsFind->field(i);
        // With no BaseClient or no base field of that name, Numeric fields get "##,##0.00".
        const data::Field *base = BaseClient ? BaseClient->findField(f->fieldName()) : nullptr;
        if (base) {
            f->displayLabel = base->displayLabel;
            f->displayWidth = base->displayWidth;
            if (campoNumero(f))
                f->displayFormat = base->displayFormat;
        } else if (f->dataType() == FieldType::Numeric) {
            f->displayFormat = QStringLiteral("##,##0.00");
        }
        // A number still without a format asks formatoPadrao, which heirs may override; here it
        // gives none.
        if (campoNumero(f) && f->displayFormat.isEmpty())
            f->displayFormat = formatoPadrao(f->fieldName());
        // rotulosCampos lines "FIELD=Caption" override the caption last, a later matching line
        // winning; a line starting with "=" is ignored.
        for (const QString &linha : std::as_const(m_config.rotulosCampos)) {
            const int igual = linha.indexOf(QLatin1Char('='));
            if (igual > 0
                && linha.left(igual).trimmed().compare(f->fieldName(), Qt::CaseInsensitive) == 0)
                f->displayLabel = linha.mid(igual + 1);
        }
    }
}

QString TDBFindForm::formatoPadrao(const QString &) const
{
    return {};
}

void TDBFindForm::AjustarColunas()
{
    QStringList visiveis;
    // A field is hidden when its expression, without its prefix, is listed in camposInvisiveis in
    // any case.
    for (const QString &linha : std::as_const(ExpressoesCampos)) {
        const int igual = linha.indexOf(QLatin1Char('='));
        const QString expressao = SemPrefixo(linha.mid(igual + 1).trimmed());
        if (!m_config.camposInvisiveis.contains(expressao, Qt::CaseInsensitive))
            visiveis << linha.left(igual);
    }
    QList<widgets::ColunaGrade> colunas;
    for (const QString &campo : std::as_const(visiveis)) {
        widgets::ColunaGrade coluna;
        coluna.campo = campo;
        colunas << coluna;
    }
    GridFind->setColunas(colunas);
    GridFind->setAlturaLinhaPercentual(m_config.alturaLinhaPercentual);
    QList<int> larguras;
    // Widths are read in order up to the first entry that is not a number: "80", "x", "60" gives
    // only 80.
    for (const QString &largura : std::as_const(m_config.largurasColunas)) {
        bool ok = false;
        const int pixels = largura.trimmed().toInt(&ok);
        if (!ok)
            break;
        larguras << pixels;
    }
    GridFind->setLargurasPixels(larguras);
    GridFind->ajustarColunaMaisLarga();
}

QString TDBFindForm::campoEscolhido() const
{
    return cboCampo->currentData().toString();
}

QComboBox *TDBFindForm::operadorVisivel() const
{
    // isVisibleTo tells which list shows even before the dialog is shown, when isVisible would be
    // false for both.
    return cboOperString->isVisibleTo(this) ? cboOperString : cboOperNumerico;
}

// An unknown name gives an empty CampoPesquisa. The expression comes from ExpressoesCampos by a
// case-insensitive "NAME=" prefix, the last matching line winning, and defaults to the name.
CampoPesquisa TDBFindForm::campoPesquisa(const QString &nome) const
{
    CampoPesquisa c;
    const data::Field *f = cdsFind->findField(nome);
    if (!f)
        return c;
    c.nome = f->fieldName();
    c.rotulo = f->rotulo();
    c.tipo = TipoPesquisaDoCampo(f->dataType());
    const QString prefixo = c.nome + QLatin1Char('=');
    for (const QString &linha : ExpressoesCampos) {
        if (linha.startsWith(prefixo, Qt::CaseInsensitive))
            c.expressao = linha.mid(prefixo.size());
    }
    if (c.expressao.isEmpty())
        c.expressao = c.nome;
    return c;
}

void TDBFindForm::cboCampoChange()
{
    PesquisasComResultado = 0;
    const data::Field *f = cdsFind->findField(campoEscolhido());
    if (!f)
        return;
    // Dates accept up to ten digits or slashes; numbers digits, signs, dots and commas; text has
    // no validator and at most 255 characters.
    const bool texto = campoTexto(f);
    cboOperString->setVisible(texto);
    cboOperNumerico->setVisible(!texto);
    // The former validator is dropped first; each new one is owned by the edit box.
    edtArgumento->setValidator(nullptr);
    edtArgumento->setMaxLength(texto ? 255 : 32767);
    if (f->dataType() == FieldType::Date || f->dataType() == FieldType::DateTime) {
        edtArgumento->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9/]{0,10}")), edtArgumento));
    } else if (!texto) {
        edtArgumento->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[-+0-9.,]*")), edtArgumento));
    }
    // Sorts the result by the chosen field through an "ASC_" index; calculated fields are left
    // unsorted.
    Guardar([&] {
        if (!f->isCalculated()) {
            const QString nome = f->fieldName().toUpper();
            cdsFind->addIndex(QStringLiteral("ASC_") + nome, nome);
            cdsFind->setIndexName(QStringLiteral("ASC_") + nome);
        }
    });
    edtArgumento->setEnabled(operadorVisivel()->currentIndex() != ItemEmBranco);
    // isVisible keeps focus from moving while the dialog is hidden, as when preparar calls this.
    if (edtArgumento->isEnabled() && isVisible())
        edtArgumento->setFocus();
}

void TDBFindForm::cboOperChange()
{
    PesquisasComResultado = 0;
    edtArgumento->setEnabled(operadorVisivel()->currentIndex() != ItemEmBranco);
    if (edtArgumento->isEnabled())
        edtArgumento->setFocus();
}

void TDBFindForm::edtArgumentoChange()
{
    // Any change to the search forces the next Enter to search again instead of accepting.
    PesquisasComResultado = 0;
    if (!edtArgumento->text().isEmpty())
        posicionarNoTexto(edtArgumento->text());
}

// The first row whose chosen field begins with the text, ignoring case.
void TDBFindForm::posicionarNoTexto(const QString &texto)
{
    const data::Field *f = cdsFind->findField(campoEscolhido());
    if (!f || !cdsFind->active() || cdsFind->isEmpty())
        return;
    // Text fields go through cdsFind's locate; other types compare each row's display text,
    // formatting included.
    if (campoTexto(f)) {
        Guardar([&] { cdsFind->locate(f->fieldName(), {texto}, {true, true}); });
        return;
    }
    for (int i = 0; i < cdsFind->recordCount(); ++i) {
        if (cdsFind->displayTextAt(i, f).startsWith(texto, Qt::CaseInsensitive)) {
            // Records are 1-based, hence i + 1.
            Guardar([&] { cdsFind->setRecNo(i + 1); });
            return;
        }
    }
}

// Writes the edit box's criterion into the first blank row, or into a new appended row, and
// returns its 1-based number. It returns 0 when no field is chosen, or when the argument is empty
// with an operator other than Em branco and aceitaArgumentoVazio refuses. m_criterioAcrescentado
// tells apagarCriterio whether to delete or blank the row.
int TDBFindForm::tomarCriterio()
{
    const QString argumento = edtArgumento->text();
    const QString codigo = operadorVisivel()->currentData().toString();
    m_criterioAcrescentado = false;
    if (campoEscolhido().isEmpty()
        || (argumento.isEmpty() && codigo != QLatin1String(Operador::EmBranco)
            && !aceitaArgumentoVazio()))
        return 0;
    int linha = 0;
    for (int i = 0; i < cdsCriterio->recordCount() && linha == 0; ++i) {
        // A row counts as blank when its field name is empty text or null; unlike linhaDoCriterio,
        // no row of the same field is reused.
        if (cdsCriterio->valueAt(i, cdsCriterio->fieldByName(QStringLiteral("Campo")))
                == packet::Value(QString())
            || packet::isNull(
                cdsCriterio->valueAt(i, cdsCriterio->fieldByName(QStringLiteral("Campo")))))
            linha = i + 1;
    }
    if (linha > 0) {
        cdsCriterio->setRecNo(linha);
        cdsCriterio->edit();
    } else {
        cdsCriterio->append();
        m_criterioAcrescentado = true;
    }
    cdsCriterio->fieldByName(QStringLiteral("Campo"))->setAsString(campoEscolhido());
    cdsCriterio->fieldByName(QStringLiteral("Operador"))->setAsString(codigo);
    cdsCriterio->fieldByName(QStringLiteral("Argumento"))->setAsString(argumento);
    cdsCriterio->post();
    return cdsCriterio->recNo();
}

void TDBFindForm::apagarCriterio(int linha, bool acrescentada)
{
    // Undoes tomarCriterio: out-of-range numbers, 0 included, do nothing, an appended row is
    // deleted, and a reused blank row is blanked again.
    if (linha <= 0 || linha > cdsCriterio->recordCount())
        return;
    cdsCriterio->setRecNo(linha);
    if (acrescentada) {
        cdsCriterio->deleteRecord();
        return;
    }
    cdsCriterio->edit();
    for (const char *campo : {"Campo", "Operador", "Argumento"})
        cdsCriterio->fieldByName(QLatin1String(campo))->setAsString(QString());
    cdsCriterio->post();
}

void TDBFindForm::btnAdicionarClick()
{
    PesquisasComResultado = 0;
    // The argument is cleared only when a row was taken.
    if (tomarCriterio() > 0)
        edtArgumento->clear();
}

void TDBFindForm::btnRemoverClick()
{
    PesquisasComResultado = 0;
    // Deletes the current row, then refills to at least three blank rows.
    if (!cdsCriterio->isEmpty())
        cdsCriterio->deleteRecord();
    while (cdsCriterio->recordCount() <= 2) {
        cdsCriterio->append();
        cdsCriterio->post();
    }
}

void TDBFindForm::btnLocalizarClick()
{
    PesquisasComResultado = 0;
    const int tomada = tomarCriterio();
    const bool acrescentada = m_criterioAcrescentado;
    // The edit box's criterion counts in the search without being kept: it is written into a row,
    // every row is read, and the scope guard takes it out again, even when MontarPesquisa throws.
    InstrucaoPesquisa pesquisa;
    {
        // The criterion row taken for the search goes, however the search ends.
        const auto apagar
            = qScopeGuard([this, tomada, acrescentada] { apagarCriterio(tomada, acrescentada); });
        QList<CriterioPesquisa> criterios;
        QList<CampoPesquisa> campos;
        for (int i = 0; i < cdsCriterio->recordCount(); ++i) {
            cdsCriterio->withRecord(i, [&] {
                CriterioPesquisa c;
                c.campo = cdsCriterio->fieldByName(QStringLiteral("Campo"))->asString();
                c.operador = cdsCriterio->fieldByName(QStringLiteral("Operador"))->asString();
                c.argumento = cdsCriterio->fieldByName(QStringLiteral("Argumento"))->asString();
                criterios << c;
                // Blank rows still go into criterios; only filled ones add a CampoPesquisa.
                if (!c.campo.isEmpty())
                    campos << campoPesquisa(c.campo);
            });
        }
        pesquisa = MontarPesquisa(m_config.sql, criterios, campos, DialetoFirebird());
    }
    // Kept for the report, which ImprimirResultado passes along with the rows.
    DescricaoFiltro = pesquisa.descricao;
    carregarResultado(pesquisa.linhas.join(QLatin1Char('\n')));
    cdsFind->first();
    // setData replaced the fields, so captions, formats and columns are applied again.
    configurarCampos();
    AjustarColunas();
    if (!cdsFind->isEmpty())
        ++PesquisasComResultado;
    lblTotReg->setText(QStringLiteral("Total de registros: %1").arg(cdsFind->recordCount()));
}

// The rows of the statement, in the sort the user chose.
void TDBFindForm::carregarResultado(const QString &sql)
{
    packet::Table resultado = m_broker.Select(sql);
    // Index names are "ASC_" or "DES_" plus the field, so mid(4) is the field: "DES_NOME" is
    // rebuilt descending while NOME still exists; otherwise the new rows stay unsorted.
    const QString indice = cdsFind->indexName();
    cdsFind->setIndexName(QString());
    cdsFind->setData(std::move(resultado));
    UltimaPesquisa = sql;
    if (indice.size() > 4 && cdsFind->findField(indice.mid(4))) {
        cdsFind->addIndex(indice, indice.mid(4), indice.startsWith(QLatin1String("DES_")));
        cdsFind->setIndexName(indice);
    }
}

void TDBFindForm::BtnOKClick()
{
    fechar(true);
}

void TDBFindForm::BtnCancelaClick()
{
    fechar(false);
}

void TDBFindForm::GridFindDblClick()
{
    // A double click accepts only when there is a row to take.
    if (cdsFind->active() && !cdsFind->isEmpty())
        BtnOKClick();
}

// BaseClient reopened with its parameters from the chosen row; back on that row.
void TDBFindForm::reabrirBase()
{
    if (!BaseClient)
        return;
    std::optional<EsperaAberta> espera;
    // EsperaAberta is built only when mostrarEspera says so.
    if (mostrarEspera())
        espera.emplace();
    data::ClientDataSet &base = *BaseClient;
    const data::ClientDataSet *origem = conjuntoEscolhido();
    // With no row to take from, every matching parameter is set to null and the base opens without
    // repositioning.
    const bool vazio = !origem->active() || origem->isEmpty();
    // Parameters are fetched only when none are known and the base has a provider name.
    if (base.params().empty() && !base.providerName().isEmpty())
        base.fetchParams();
    base.close();
    // Each parameter named like a field of the chosen set takes that field's value; the rest keep
    // theirs.
    for (auto &[nome, valor] : base.params()) {
        if (const data::Field *f = origem->findField(nome))
            valor = vazio ? packet::Value() : f->value();
    }
    base.open();
    if (vazio)
        return;
    QStringList chaves;
    std::vector<packet::Value> valores;
    // Positions the base by its key fields that the chosen set also has: keys ID and ANO give
    // locate("ID;ANO", {id, ano}).
    for (int i = 0; i < base.fieldCount(); ++i) {
        const data::Field *f = base.field(i);
        const data::Field *o = f->key ? origem->findField(f->fieldName()) : nullptr;
        if (o) {
            chaves << f->fieldName();
            valores.push_back(o->value());
        }
    }
    if (!chaves.isEmpty())
        base.locate(chaves.join(QLatin1Char(';')), valores);
}

bool TDBFindForm::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only key presses, on this dialog or one of its controls and while it shows, are handled
    // here.
    if (evento->type() != QEvent::KeyPress || !isVisible())
        return TChildForm::eventFilter(objeto, evento);
    auto *w = qobject_cast<QWidget *>(objeto);
    if (!w || (w != this && !isAncestorOf(w)))
        return TChildForm::eventFilter(objeto, evento);
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter searches until a search since the last change has found rows, then accepts: type,
        // Enter to find, Enter again to choose.
        if (PesquisasComResultado == 0)
            Guardar([this] { btnLocalizarClick(); });
        else
            BtnOKClick();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // From the argument box, arrows and page keys move the result's current row without
        // leaving the box; elsewhere they go on to the base handling.
        if (w != edtArgumento || !cdsFind->active())
            break;
        Guardar([&] {
            // A page is the rows that fit in the viewport, at least one: 400 pixels over 20-pixel
            // rows moves 20.
            const int pagina = std::max(1,
                GridFind->viewport()->height()
                    / std::max(1, GridFind->verticalHeader()->defaultSectionSize()));
            const int passo = tecla->key() == Qt::Key_Up ? -1
                : tecla->key() == Qt::Key_Down           ? 1
                : tecla->key() == Qt::Key_PageUp         ? -pagina
                                                         : pagina;
            cdsFind->moveBy(passo);
        });
        return true;
    default:
        break;
    }
    return TChildForm::eventFilter(objeto, evento);
}

} // namespace vosk::shell
