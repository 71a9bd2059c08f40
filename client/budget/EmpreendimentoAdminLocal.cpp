// The undertaking's three local-administration sheets (page 12): one grid showing the sheet
// chosen in the navigation menu, filled from the installation's model the first time, its rows
// priced from the price base at the reference period, its groups totalled into the sheet's total
// of the undertaking, which the budget rows of kinds "1" to "3" carry.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/ModelosCustoJanela.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/calc/AdministracaoLocal.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/budget/campos/CamposAdminLocal.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

using shell::BotaoOk;
using shell::Mensagem;
using shell::TipoMensagem;
using namespace campos::adminlocal;

namespace {

// One entry per sheet, looked up as Folhas[numero - 1], so sheet numbers run from 1 to 3.
struct FolhaAdminLocal
{
    // Set as the label's text each time the sheet is prepared.
    const char *titulo; // lblAdminLocal
    // Read from cdsCadastro as a float for the footer's "Valor Total".
    const char *totalEmpreendimento; // the undertaking's field of the sheet's total
    const char *menu; // the navigation menu's entry
};

// Sheet 1 is at index 0. The menu, the adminLocalMudou handler and MostrarAdminLocal all subtract
// one before indexing, so the order here is the order of the menu entries.
const FolhaAdminLocal Folhas[] = {
    {"Planilha de Equipe Dirigente", "empr_vl_admin_local_01", "Equipe Dirigente"},
    {"Planilha de Manutenção do Canteiro", "empr_vl_admin_local_02", "Manutenção de Canteiro"},
    {"Planilha de Equipamentos de Apoio à Produção", "empr_vl_admin_local_03",
        "Equipamentos de Apoio à Produção"},
};

// Formats with the Brazilian locale and two decimals, so 1234.5 becomes "1.234,50".
QString textoValor(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

} // namespace

// Builds one grid and one data source for all three sheets. They start on sheet 1's dataset and
// are pointed at another sheet in PrepararAdminLocal. Above the grid sit the four outline buttons
// and the title; below it, the total.
void TEmpreendimentoForm::montarPaginaAdminLocal(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *barra = new QHBoxLayout;
    // The loop further down connects botoes[i] to acoesAdminLocal.at(i), so this order must match
    // the first four actions that CriarAcoes returns.
    QToolButton *botoes[] = {
        BotaoDaPagina(pagina, "btnVoltarAdmLocal", "←", "Voltar um nível de identação"),
        BotaoDaPagina(pagina, "btnAvancarAdminLocal", "→", "Avançar um nível de identação"),
        BotaoDaPagina(pagina, "btnSubirAdminLocal", "↑", "Subir o item/subitem"),
        BotaoDaPagina(pagina, "btnBaixarAdminLocal", "↓", "Baixar o item/subitem"),
    };
    for (QToolButton *b : botoes)
        barra->addWidget(b);
    lblAdminLocal = new QLabel(pagina);
    lblAdminLocal->setObjectName(QStringLiteral("lblAdminLocal"));
    barra->addWidget(lblAdminLocal, 1);
    layout->addLayout(barra);

    dtsEmpreendimentoAdminLocal = new widgets::DataSource(c.cdsEmpreendimentoAdminLocal01, this);
    dtsEmpreendimentoAdminLocal->setObjectName(QStringLiteral("dtsEmpreendimentoAdminLocal"));
    gridAdminLocal = new widgets::DBGrid(dtsEmpreendimentoAdminLocal, pagina);
    gridAdminLocal->setObjectName(QStringLiteral("gridAdminLocal"));
    // Title sorting is off so the rows keep their outline order. Enter moves to the next column
    // instead of the next row.
    gridAdminLocal->ordenarPeloTitulo = false;
    gridAdminLocal->enterProximaColuna = true;
    // Each entry gives field, width, title and options: "ro" is read-only, "botao" adds the cell
    // button that emits botaoClicado, "fmt" is the display mask.
    gridAdminLocal->setLayoutColunas(QStringLiteral(
        "adlc_nr_item 10 \"Nº Item\" ro; font_sg_fonte 7 \"Fonte\"; adlc_in_item 4 \"I/S\"; "
        "adlc_nr_cod_insu_serv 8 "
        "\"Código\" botao; adlc_tx_descricao 50 \"Descrição do Item\"; adlc_sg_unidade 6 "
        "\"Unid\"; adlc_qn_quantidade 9 \"Qtd\" fmt \"##,##0.00##\"; adlc_nr_prazo 7 \"Prazo\" "
        "fmt \"##,##0.00\"; adlc_vl_unitario 12 \"Custo Unit\" fmt \"##,##0.00\"; "
        "adlc_vl_total 13 \"Custo Total\" fmt \"##,##0.00\" ro"));
    // Reads the current sheet through m_doc rather than the grid. A row with a blank unit counts
    // as a group. Non-group rows whose kind is not "V" are painted dark green after the model
    // colours, so the green wins.
    gridAdminLocal->OnCalcCellColors = [this](data::Field *, bool, widgets::EstiloCelula &e) {
        const data::ClientDataSet &ds = *m_doc->AdminLocalAtual();
        const bool grupo = ds.fieldByName(Unidade)->asString().trimmed().isEmpty();
        CoresLinhaModelo(e, grupo, NivelItem(ds.fieldByName(Numero)->asString()));
        const QString tipo = ds.fieldByName(TipoValor)->asString().trimmed();
        if (!grupo && tipo != QLatin1String("V"))
            e.texto = Qt::darkGreen;
    };
    layout->addWidget(gridAdminLocal, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Valor Total"), pagina));
    txtTotalAdminLocal = new QLabel(pagina);
    txtTotalAdminLocal->setObjectName(QStringLiteral("txtTotalAdminLocal"));
    rodape->addWidget(txtTotalAdminLocal);
    layout->addLayout(rodape);

    // Starts on sheet 1 with the number, code and unit fields. Every outline change runs inside
    // m_doc->EmLote.
    m_estruturaAdminLocal = std::make_unique<ComandosEstrutura>(
        CamposEstrutura {Numero, Codigo, Unidade},
        [this](const std::function<void()> &mudar) { m_doc->EmLote(mudar); },
        c.cdsEmpreendimentoAdminLocal01);
    // Blocks outline changes while the window is in consultation mode.
    m_estruturaAdminLocal->PodeAlterar = [this] { return !SomenteConsulta(); };
    // Skipped while values are omitted. Sheet 1 also marks the complementary charges as changed;
    // sheets 2 and 3 mark only AdminLocal. Mudancas(...) gives both branches the same type.
    m_estruturaAdminLocal->AposMudar = [this] {
        if (m_doc->ValoresOmitidos())
            return;
        m_doc->Recalcular(m_doc->NumeroAdminLocal() == 1
                ? Mudanca::EncargosComplementares | Mudanca::AdminLocal
                : Mudancas(Mudanca::AdminLocal));
    };
    // The actions are added to the page so their shortcuts work there. The clicked buttons trigger
    // the same actions.
    acoesAdminLocal = m_estruturaAdminLocal->CriarAcoes(pagina);
    for (int i = 0; i < 4; ++i) {
        pagina->addAction(acoesAdminLocal.at(i));
        connect(botoes[i], &QToolButton::clicked, acoesAdminLocal.at(i), &QAction::trigger);
    }
    // Returning true consumes the key. TeclaGrade gets first chance with the outline keys, insert
    // and block delete.
    gridAdminLocal->OnKeyDown = [this](QKeyEvent *ev) {
        if (ComandosEstrutura::TeclaGrade(
                ev, *gridAdminLocal, acoesAdminLocal, [this] { InserirItemAdminLocal(); },
                [this] { m_estruturaAdminLocal->ExcluirBloco(); }))
            return true;
        // F4 in the "Código" column: an input row, its picker.
        if (ev->key() == Qt::Key_F4 && !gridAdminLocal->somenteLeitura()
            && gridAdminLocal->campoAtual().compare(CodigoInsumo, Qt::CaseInsensitive) == 0) {
            shell::Guardar([this] {
                data::ClientDataSet &ds = *m_doc->AdminLocalAtual();
                if (ds.state() == data::DataSetState::Browse)
                    ds.edit();
                // Marking the row "I" before opening the picker makes
                // dbxInsumoDlgAdminLocalCustomDlg choose the input search, even on a row
                // previously marked "S".
                ds.fieldByName(Marca)->setAsString(QStringLiteral("I"));
                dbxInsumoDlgAdminLocalCustomDlg();
            });
            return true;
        }
        return false;
    };
    // The cell button does not reset the marker, so a row already marked "S" opens the service
    // search.
    connect(gridAdminLocal, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        if (campo.compare(CodigoInsumo, Qt::CaseInsensitive) == 0)
            shell::Guardar([this] { dbxInsumoDlgAdminLocalCustomDlg(); });
    });
    connect(gridAdminLocal, &widgets::DBGrid::erro, this,
        [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, BotaoOk); });

    // A sheet number of 0 means no sheet is current, and the label is left untouched. For sheet 2
    // the total comes from empr_vl_admin_local_02.
    connect(m_doc, &DocumentoEmpreendimento::adminLocalMudou, this, [this] {
        const int numero = m_doc->NumeroAdminLocal();
        if (numero > 0)
            txtTotalAdminLocal->setText(textoValor(
                cdsCadastro->fieldByName(QLatin1String(Folhas[numero - 1].totalEmpreendimento))
                    ->asFloat()));
    });

    // The navigation menu's entry of the page opens the three sheets.
    QAction *entrada = acoesNavegacao.value(12);
    // Without an entry for page 12, no submenu is built and the sheets cannot be chosen from
    // navigation.
    if (entrada) {
        mmiAdminLocal = new QMenu(entrada->text(), this);
        mmiAdminLocal->setObjectName(QStringLiteral("mmiAdminLocal"));
        for (int n = 1; n <= 3; ++n) {
            QAction *a = mmiAdminLocal->addAction(QString::fromUtf8(Folhas[n - 1].menu));
            a->setData(11 + n); // tags 12 to 14
            // n is captured by value, so each entry opens its own sheet.
            shell::LigarAcao(a, this, [this, n] { MostrarAdminLocal(n); });
        }
        entrada->setMenu(mmiAdminLocal);
    }
}

// A sheet chosen in the navigation menu: shown, prepared, its title and total.
void TEmpreendimentoForm::MostrarAdminLocal(int numero)
{
    // Out-of-range numbers are ignored; this keeps Folhas[numero - 1] inside the table.
    if (numero < 1 || numero > 3)
        return;
    // The current sheet is set before the page change, so the page's preparation picks up the new
    // sheet.
    m_doc->DefinirAdminLocalAtual(numero);
    if (nbkEmpreendimento->currentIndex() != 12) {
        nbkEmpreendimento->setCurrentIndex(12); // the page prepares the sheet
        return;
    }
    // The page is already showing, so its handler is called directly to prepare the newly chosen
    // sheet.
    nbkEmpreendimentoPageChanged(12);
}

// Called when page 12 is shown: the sheet in use (sheet 1 the first time), prepared.
void TEmpreendimentoForm::PrepararAdminLocal(int numero)
{
    // When m_doc has no dataset for this number, the grid keeps its previous sheet.
    data::ClientDataSet *ds = m_doc->PlanilhaAdminLocal(numero);
    if (!ds)
        return;
    // The grid's source and the outline commands are switched together, so the keys and buttons
    // act on the sheet being shown.
    dtsEmpreendimentoAdminLocal->setDataSet(ds);
    m_estruturaAdminLocal->setDataSet(ds);
    lblAdminLocal->setText(QString::fromUtf8(Folhas[numero - 1].titulo));
    m_doc->PrepararAdminLocal(numero);
    // In consultation mode the grid is read-only and typing does not start an edit.
    gridAdminLocal->setSomenteLeitura(SomenteConsulta());
    dtsEmpreendimentoAdminLocal->setAutoEdit(!SomenteConsulta());
    txtTotalAdminLocal->setText(
        textoValor(cdsCadastro->fieldByName(QLatin1String(Folhas[numero - 1].totalEmpreendimento))
                       ->asFloat()));
    gridAdminLocal->setFocus();
}

// Does nothing until a sheet has been made current.
void TEmpreendimentoForm::RenumerarPlanilhaAdminLocal()
{
    if (m_doc->AdminLocalAtual())
        m_estruturaAdminLocal->Renumerar();
}

// Insert: a row numbered by the outline's rules, of kind "V", posted at once.
void TEmpreendimentoForm::InserirItemAdminLocal()
{
    // Returns without inserting when no sheet is current or when in consultation mode.
    if (!m_doc->AdminLocalAtual() || SomenteConsulta())
        return;
    data::ClientDataSet &ds = *m_doc->AdminLocalAtual();
    ds.checkBrowseMode(); // the row's own post rules first
    // The number argument is unused. The undertaking's code is copied from cdsCadastro, and kind
    // "V" keeps the new row out of the dark-green colouring.
    m_estruturaAdminLocal->Inserir([this, &ds](const QString &) {
        ds.fieldByName(QStringLiteral("empr_nr_codigo"))
            ->setValue(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value());
        ds.fieldByName(TipoValor)->setAsString(QStringLiteral("V"));
    });
    // Moves the cursor to the description, which is the first field the user fills in.
    gridAdminLocal->setCampoAtual(Descricao);
}

// The code picker: the input search (a row not marked "S"), labour only in hours or months, or
// the service search, at the reference period.
void TEmpreendimentoForm::dbxInsumoDlgAdminLocalCustomDlg()
{
    // In consultation mode no picker opens.
    if (!m_doc->AdminLocalAtual() || SomenteConsulta())
        return;
    data::ClientDataSet &ds = *m_doc->AdminLocalAtual();
    // Only "S" selects the service search; a blank or any other marker selects the input search.
    const bool servico = ds.fieldByName(Marca)->asString().trimmed() == QLatin1String("S");
    const PeriodoModelo periodo = m_doc->Periodo();
    shell::TDBFindForm *f = servico ? FindServico : FindInsumo;
    // Any database kind other than "MSSQL" gets the Firebird form of the SQL.
    const bool firebird = shell::Sessao().TipoBanco != QLatin1String("MSSQL");
    const QStringList sql = servico
        ? SqlLocalizarServico(firebird, periodo.ano, periodo.mes, periodo.ordem)
        : SqlPesquisaInsumo(firebird, periodo.ano, periodo.mes, periodo.ordem);
    // The SQL is replaced and marked for preparation only when the kind or the period changed, so
    // repeated picks reuse the prepared search.
    if (f->SQLFind != sql) {
        f->SQLFind = sql;
        f->Preparar = true;
    }
    // On cancel the row is left as it was, and the cursor goes to the description for services or
    // the code column for inputs.
    if (!f->Executar()) {
        gridAdminLocal->setCampoAtual(servico ? Descricao : CodigoInsumo);
        return;
    }
    const QString fonte = f->cdsFind->fieldByName(QStringLiteral("font_sg_fonte"))->asString();
    // The code column is named differently in the two searches.
    const int codigo = int(f->cdsFind
                               ->fieldByName(servico ? QStringLiteral("serv_nr_codigo")
                                                     : QStringLiteral("insu_nr_codigo"))
                               ->asInteger());
    if (!servico) {
        const std::optional<InsumoModelo> insumo
            = LerInsumoModelo(broker(), fonte, codigo, periodo);
        // An input whose model is not found is accepted. A found input refused by
        // AceitaInsumoAdminLocal for its group kind and unit gets a warning, and nothing is
        // written.
        if (insumo && !AceitaInsumoAdminLocal(insumo->tipoGrupo, insumo->unidade)) {
            Mensagem(QStringLiteral(
                         "Não é permitido inserir mão-de-obra do tipo horista nesta planilha"),
                TipoMensagem::Aviso, BotaoOk);
            return;
        }
    }
    if (ds.state() == data::DataSetState::Browse)
        ds.edit();
    // The marker is written with the other fields, so a row picked from the service search becomes
    // "S".
    ds.fieldByName(Marca)->setAsString(servico ? QStringLiteral("S") : QStringLiteral("I"));
    ds.fieldByName(Fonte)->setAsString(fonte);
    ds.fieldByName(CodigoInsumo)->setValue(qint64(codigo));
    // Services jump to the unit and inputs to the quantity, the next field each one needs.
    gridAdminLocal->setCampoAtual(servico ? Unidade : Quantidade);
    gridAdminLocal->setFocus();
}

} // namespace vosk::budget
