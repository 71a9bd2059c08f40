// The local-administration page: the sheet in use with its outline commands and the code picker;
// the document copies the model, prices the rows and totals the sheet into the undertaking.

#include "client/budget/paginas/PaginaAdminLocal.h"

#include "client/budget/ComandosEstrutura.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/ModelosCustoJanela.h"
#include "client/budget/PesquisasEmpreendimento.h"
#include "client/budget/PlanilhasCusto.h"
#include "client/budget/calc/AdministracaoLocal.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/Legendas.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Acoes.h"
#include "client/shell/ChildFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbAdminLocal.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbFonte.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

namespace {

// Fixed data for one of the three local-administration sheets, looked up with folha.
struct FolhaAdminLocal
{
    const char *titulo; // lblAdminLocal
    QLatin1String totalEmpreendimento; // the undertaking's field of the sheet's total
    const char *menu; // the navigation menu's entry
};

// numero must be between 1 and 3 and reads folhas[numero - 1]. MostrarAdminLocal checks the range,
// and Entrar passes 1 while the document has no sheet in use.
const FolhaAdminLocal &folha(int numero)
{
    static const FolhaAdminLocal folhas[] = {
        {"Planilha de Equipe Dirigente", tb_empreendimento::empr_vl_admin_local_01,
            "Equipe Dirigente"},
        {"Planilha de Manutenção do Canteiro", tb_empreendimento::empr_vl_admin_local_02,
            "Manutenção de Canteiro"},
        {"Planilha de Equipamentos de Apoio à Produção", tb_empreendimento::empr_vl_admin_local_03,
            "Equipamentos de Apoio à Produção"},
    };
    return folhas[numero - 1];
}

} // namespace

// The constructor builds the page from top to bottom: outline buttons and sheet title, then the
// grid, then the total. The grid and the outline commands start on sheet 1 until Entrar switches
// them to the sheet in use.
PaginaAdminLocal::PaginaAdminLocal(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::AdminLocal, "pagAdminLocal01", ambiente)
{
    DocumentoEmpreendimento &d = Documento();
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    // Order matters: each button is matched by index with one of the first four actions CriarAcoes
    // returns below.
    QToolButton *botoes[] = {
        Botao("btnVoltarAdmLocal", "←", "Voltar um nível de identação"),
        Botao("btnAvancarAdminLocal", "→", "Avançar um nível de identação"),
        Botao("btnSubirAdminLocal", "↑", "Subir o item/subitem"),
        Botao("btnBaixarAdminLocal", "↓", "Baixar o item/subitem"),
    };
    for (QToolButton *b : botoes)
        barra->addWidget(b);
    lblAdminLocal = new QLabel(this);
    lblAdminLocal->setObjectName(QStringLiteral("lblAdminLocal"));
    barra->addWidget(lblAdminLocal, 1);
    layout->addLayout(barra);

    dtsEmpreendimentoAdminLocal = new widgets::DataSource(d.Custos().PlanilhaAdminLocal(1), this);
    dtsEmpreendimentoAdminLocal->setObjectName(QStringLiteral("dtsEmpreendimentoAdminLocal"));
    gridAdminLocal = new widgets::DBGrid(dtsEmpreendimentoAdminLocal, this);
    gridAdminLocal->setObjectName(QStringLiteral("gridAdminLocal"));
    gridAdminLocal->ordenarPeloTitulo = false;
    gridAdminLocal->enterProximaColuna = true;
    gridAdminLocal->setLayoutColunas(
        QStringLiteral("%1 10 \"Nº Item\" ro; %2 7 \"Fonte\"; %3 4 \"I/S\"; %4 8 \"Código\" botao; "
                       "%5 50 \"Descrição do Item\"; %6 6 \"Unid\"; "
                       "%7 9 \"Qtd\" fmt \"##,##0.00##\"; %8 7 \"Prazo\" fmt \"##,##0.00\"; "
                       "%9 12 \"Custo Unit\" fmt \"##,##0.00\"; "
                       "%10 13 \"Custo Total\" fmt \"##,##0.00\" ro")
            .arg(tb_admin_local::adlc_nr_item, tb_fonte::font_sg_fonte,
                tb_admin_local::adlc_in_item, tb_admin_local::adlc_nr_cod_insu_serv,
                tb_admin_local::adlc_tx_descricao, tb_admin_local::adlc_sg_unidade,
                tb_admin_local::adlc_qn_quantidade, tb_admin_local::adlc_nr_prazo,
                tb_admin_local::adlc_vl_unitario, tb_admin_local::adlc_vl_total));
    // The colours come from the dataset's current record, not from the cell's field. A row without
    // a unit counts as a group, and CoresLinhaModelo colours it by that and by the item number's
    // level. A non-group row whose value kind is not "V" gets dark-green text.
    gridAdminLocal->OnCalcCellColors = [this](data::Field *, bool, widgets::EstiloCelula &e) {
        const data::ClientDataSet &ds = *dtsEmpreendimentoAdminLocal->dataSet();
        const bool grupo
            = ds.fieldByName(tb_admin_local::adlc_sg_unidade)->asString().trimmed().isEmpty();
        CoresLinhaModelo(
            e, grupo, NivelItem(ds.fieldByName(tb_admin_local::adlc_nr_item)->asString()));
        const QString tipo
            = ds.fieldByName(tb_admin_local::adlc_in_tipo_valor)->asString().trimmed();
        if (!grupo && tipo != QLatin1String("V"))
            e.texto = Qt::darkGreen;
    };
    layout->addWidget(gridAdminLocal, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Valor Total"), this));
    txtTotalAdminLocal = new QLabel(this);
    txtTotalAdminLocal->setObjectName(QStringLiteral("txtTotalAdminLocal"));
    rodape->addWidget(txtTotalAdminLocal);
    layout->addLayout(rodape);

    // The outline commands; the changed sheet is totalled (sheet 1's charges rows priced first)
    // unless values are omitted.
    m_estrutura = std::make_unique<ComandosEstrutura>(
        CamposEstrutura {tb_admin_local::adlc_nr_item, tb_admin_local::adlc_nr_codigo,
            tb_admin_local::adlc_sg_unidade},
        [this](const std::function<void()> &mudar) { Documento().EmLote(mudar); },
        d.Custos().PlanilhaAdminLocal(1));
    m_estrutura->PodeAlterar = [this] { return !SomenteConsulta(); };
    m_estrutura->AposMudar = [this] {
        DocumentoEmpreendimento &doc = Documento();
        if (doc.ValoresOmitidos())
            return;
        // Mudancas wraps the single flag, so both branches have the same type as the OR of two
        // flags.
        doc.Recalcular(doc.Custos().NumeroAdminLocal() == 1
                ? Mudanca::EncargosComplementares | Mudanca::AdminLocal
                : Mudancas(Mudanca::AdminLocal));
    };
    acoesAdminLocal = m_estrutura->CriarAcoes(this);
    // Adding the first four actions to the page makes their shortcuts work while the page has
    // focus. Each matching button triggers its action.
    for (int i = 0; i < 4; ++i) {
        addAction(acoesAdminLocal.at(i));
        connect(botoes[i], &QToolButton::clicked, acoesAdminLocal.at(i), &QAction::trigger);
    }
    gridAdminLocal->OnKeyDown = [this](QKeyEvent *ev) {
        // TeclaGrade gets the grid's keys first, with the page's insert and block-delete handlers.
        // A key it handles stops here.
        if (ComandosEstrutura::TeclaGrade(
                ev, *gridAdminLocal, acoesAdminLocal, [this] { InserirItemAdminLocal(); },
                [this] { m_estrutura->ExcluirBloco(); }))
            return true;
        // F4 in the "Código" column: an input row, its picker.
        if (ev->key() == Qt::Key_F4 && !gridAdminLocal->somenteLeitura()
            && gridAdminLocal->campoAtual().compare(
                   tb_admin_local::adlc_nr_cod_insu_serv, Qt::CaseInsensitive)
                == 0) {
            shell::Guardar([this] {
                // The row is put in editing and marked as an input before the picker opens. The
                // picker reads that mark, so F4 always opens the input search.
                data::ClientDataSet &ds = *Documento().Custos().AdminLocalAtual();
                if (ds.state() == data::DataSetState::Browse)
                    ds.edit();
                ds.fieldByName(tb_admin_local::adlc_in_item)->setAsString(QStringLiteral("I"));
                dbxInsumoDlgAdminLocalCustomDlg();
            });
            return true;
        }
        return false;
    };
    connect(gridAdminLocal, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        // A click on the code column's button opens the picker for whatever kind the row already
        // has, service or input.
        if (campo.compare(tb_admin_local::adlc_nr_cod_insu_serv, Qt::CaseInsensitive) == 0)
            shell::Guardar([this] { dbxInsumoDlgAdminLocalCustomDlg(); });
    });
    connect(gridAdminLocal, &widgets::DBGrid::erro, this,
        [](const QString &m) { shell::Mensagem(m, shell::TipoMensagem::Aviso, shell::BotaoOk); });
    // The footer is refreshed whenever the document reports that a local-administration sheet
    // changed.
    connect(&d.Custos(), &PlanilhasCusto::adminLocalMudou, this, [this] { mostrarTotal(); });

    // The navigation menu's entry of the page opens the three sheets.
    if (QAction *entrada = Ambiente().AcaoNavegacao(IdPagina::AdminLocal)) {
        auto *menu = new QMenu(entrada->text(), this);
        menu->setObjectName(QStringLiteral("mmiAdminLocal"));
        for (int n = 1; n <= 3; ++n) {
            QAction *a = menu->addAction(QString::fromUtf8(folha(n).menu));
            a->setData(11 + n); // tags 12 to 14
            shell::LigarAcao(a, this, [this, n] { MostrarAdminLocal(n); });
        }
        entrada->setMenu(menu);
    }
}

PaginaAdminLocal::~PaginaAdminLocal() = default;

void PaginaAdminLocal::MostrarAdminLocal(int numero)
{
    // Any number outside 1–3 is ignored.
    if (numero < 1 || numero > 3)
        return;
    Documento().Custos().DefinirAdminLocalAtual(numero);
    // MostrarPagina runs Entrar even when the page is already showing, so choosing another sheet
    // from the menu always prepares it.
    Ambiente().MostrarPagina(IdPagina::AdminLocal); // the page prepares the sheet
}

// Turned to: the sheet in use (sheet 1 the first time), prepared.
bool PaginaAdminLocal::Entrar()
{
    // A number of 0 means no sheet has been chosen yet, and then sheet 1 is used.
    const int numero = Documento().Custos().NumeroAdminLocal();
    PrepararAdminLocal(numero > 0 ? numero : 1);
    return true;
}

void PaginaAdminLocal::PrepararAdminLocal(int numero)
{
    // A number the document has no dataset for leaves the page as it was.
    data::ClientDataSet *ds = Documento().Custos().PlanilhaAdminLocal(numero);
    if (!ds)
        return;
    // The data source and the outline commands are switched to the new dataset before the document
    // prepares it. After that, read-only mode and auto-edit follow the user's rights.
    dtsEmpreendimentoAdminLocal->setDataSet(ds);
    m_estrutura->setDataSet(ds);
    lblAdminLocal->setText(QString::fromUtf8(folha(numero).titulo));
    Documento().Custos().PrepararAdminLocal(numero);
    gridAdminLocal->setSomenteLeitura(SomenteConsulta());
    dtsEmpreendimentoAdminLocal->setAutoEdit(!SomenteConsulta());
    mostrarTotal();
    gridAdminLocal->setFocus();
}

// The footer: the undertaking's total of the sheet in use.
void PaginaAdminLocal::mostrarTotal()
{
    // While no sheet is in use (number 0), nothing is written and the footer keeps its old text.
    const int numero = Documento().Custos().NumeroAdminLocal();
    if (numero > 0) {
        // Each sheet has its own total field in the undertaking record; sheet 2, for example,
        // reads empr_vl_admin_local_02.
        txtTotalAdminLocal->setText(TextoReal(
            Documento().Cadastro().fieldByName(folha(numero).totalEmpreendimento)->asFloat()));
    }
}

// Insert: a row numbered by the outline's rules, of kind "V", posted at once.
void PaginaAdminLocal::InserirItemAdminLocal()
{
    DocumentoEmpreendimento &d = Documento();
    if (!d.Custos().AdminLocalAtual() || SomenteConsulta())
        return;
    data::ClientDataSet &ds = *d.Custos().AdminLocalAtual();
    ds.checkBrowseMode(); // the row's own post rules first
    // The callback fills the new row with the undertaking's code taken from the record and with
    // value kind "V". Its string argument is not used here.
    m_estrutura->Inserir([&d, &ds](const QString &) {
        ds.fieldByName(tb_empreendimento::empr_nr_codigo)
            ->setValue(d.Cadastro().fieldByName(tb_empreendimento::empr_nr_codigo)->value());
        ds.fieldByName(tb_admin_local::adlc_in_tipo_valor)->setAsString(QStringLiteral("V"));
    });
    // After the insert, the cursor moves to the description so it can be typed first.
    gridAdminLocal->setCampoAtual(tb_admin_local::adlc_tx_descricao);
}

// The code picker: the input search (a row not marked "S"), labour only in hours or months, or
// the service search, at the reference period.
void PaginaAdminLocal::dbxInsumoDlgAdminLocalCustomDlg()
{
    DocumentoEmpreendimento &d = Documento();
    if (!d.Custos().AdminLocalAtual() || SomenteConsulta())
        return;
    data::ClientDataSet &ds = *d.Custos().AdminLocalAtual();
    // Only "S" means a service. Any other kind, including an empty one, opens the input search.
    const bool servico
        = ds.fieldByName(tb_admin_local::adlc_in_item)->asString().trimmed() == QLatin1String("S");
    PesquisasEmpreendimento &p = Ambiente().Pesquisas();
    const std::optional<PesquisasEmpreendimento::Escolha> escolha = servico
        ? p.EscolherServico(d.Periodo(), d.Firebird())
        : p.EscolherInsumo(d.Periodo(), d.Firebird());
    // When nothing is chosen, the cursor moves to the description on a service row and back to the
    // code on an input row. The row is not changed.
    if (!escolha) {
        gridAdminLocal->setCampoAtual(
            servico ? tb_admin_local::adlc_tx_descricao : tb_admin_local::adlc_nr_cod_insu_serv);
        return;
    }
    if (!servico) {
        // The input is read again at the reference period so that AceitaInsumoAdminLocal can check
        // its group kind and unit. If it cannot be read, the choice is accepted without the check.
        const std::optional<InsumoModelo> insumo
            = LerInsumoModelo(d.Broker(), escolha->fonte, escolha->codigo, d.Periodo());
        if (insumo && !AceitaInsumoAdminLocal(insumo->tipoGrupo, insumo->unidade)) {
            shell::Mensagem(
                QStringLiteral(
                    "Não é permitido inserir mão-de-obra do tipo horista nesta planilha"),
                shell::TipoMensagem::Aviso, shell::BotaoOk);
            return;
        }
    }
    // The row is edited only after the choice passes. The kind, source and code are written, then
    // the cursor moves to the unit for a service or to the quantity for an input.
    if (ds.state() == data::DataSetState::Browse)
        ds.edit();
    ds.fieldByName(tb_admin_local::adlc_in_item)
        ->setAsString(servico ? QStringLiteral("S") : QStringLiteral("I"));
    ds.fieldByName(tb_fonte::font_sg_fonte)->setAsString(escolha->fonte);
    ds.fieldByName(tb_admin_local::adlc_nr_cod_insu_serv)->setValue(qint64(escolha->codigo));
    gridAdminLocal->setCampoAtual(
        servico ? tb_admin_local::adlc_sg_unidade : tb_admin_local::adlc_qn_quantidade);
    gridAdminLocal->setFocus();
}

} // namespace vosk::budget
