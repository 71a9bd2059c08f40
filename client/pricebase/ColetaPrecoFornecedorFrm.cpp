/*
 * Shows the supplier list above and the selected supplier's collection rows below, with the rows
 * edited in a ClientDataSet working copy. Moving to another supplier is refused while HaAlteracoes
 * is true; otherwise AfterScroll reloads the rows through CarregarFornecedor whenever the current
 * supplier differs from m_carregado. Editing a row marks it manual and fills its date, and each
 * post records the row's key in m_alteradas and sets m_alterado; those flags and the dataset state
 * drive the Salvar and Desfazer buttons. Saving reads every row, turns them into a plan against
 * the quotes stored at load time, writes it through ColetaManual, then reloads and goes back to
 * the row that was current.
 */
#include "client/pricebase/ColetaPrecoFornecedorFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/pricebase/ColetaPrecos.h"
#include "client/pricebase/ComumColeta.h"
#include "client/pricebase/ConsultasColeta.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbFornecedor.h"
#include "client/tabelas/TbFornecedorInsumoPreco.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace vosk::pricebase {

namespace {

// The working copy's field names are lowered by CopiaDeTrabalho, so comparisons against these
// names elsewhere ignore case.
const QString Fonte = tb_fonte::font_sg_fonte;
const QString Codigo = tb_insumo::insu_nr_codigo;
const QString DataColeta = tb_fornecedor_insumo_preco::frip_dt_coleta;
const QString Preco = tb_fornecedor_insumo_preco::frip_vl_unitario;
const QString Tipo = tb_fornecedor_insumo_preco::frip_in_tipo_coleta;
const QString Fornecedor = tb_fornecedor::forn_nr_codigo;

const QString PerguntaSair = QStringLiteral("Foram feitas algumas modificações que ainda não "
                                            "foram salvas, deseja salvá-las antes de sair?");

// Gives an invalid QDateTime when the value is null or holds anything other than a date.
QDateTime DataDe(const packet::Value &v)
{
    const auto *d = std::get_if<QDateTime>(&v);
    return d ? *d : QDateTime();
}

// The rows as the window edits them: field names in lower case, every field writable.
packet::Dataset CopiaDeTrabalho(packet::Dataset d)
{
    // With read-only, required and key cleared on every field, which columns the user can change
    // is left to the ro marks in gridColeta's layout.
    for (packet::FieldDef &f : d.fields) {
        f.name = f.name.toLower();
        f.readOnly = false;
        f.required = false;
        f.key = false;
    }
    return d;
}

// Its textEdited signal is wired to a search by montarTela.
QLineEdit *Busca(const QString &nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setClearButtonEnabled(true);
    return e;
}

} // namespace

TColetaPrecoFornecedorForm::TColetaPrecoFornecedorForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TChildForm(parent)
    , m_broker(broker)
{
    setObjectName(QStringLiteral("ColetaPrecoFornecedorForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Coleta de Preços por Fornecedor");
    // Both datasets are created before montarTela, which builds the grids' DataSources over them,
    // and the handlers below are attached only afterwards.
    cdsFornecedor = new data::ClientDataSet(this);
    cdsFornecedor->setObjectName(QStringLiteral("cdsFornecedor"));
    cdsColeta = new data::ClientDataSet(this);
    cdsColeta->setObjectName(QStringLiteral("cdsColeta"));
    // The working copy keeps no change log; what changed is tracked instead by m_alteradas and
    // m_alterado.
    cdsColeta->logChanges = false;
    montarTela();

    cdsFornecedor->BeforeScroll = [this](data::ClientDataSet &) {
        if (HaAlteracoes())
            data::silentAbort(); // a supplier with unsaved prices is not left
    };
    // The comparison skips a reload when the cursor lands again on the supplier already shown.
    cdsFornecedor->AfterScroll = [this](data::ClientDataSet &) {
        if (fornecedorAtual() != m_carregado)
            shell::Guardar([this] { CarregarFornecedor(); });
    };
    cdsColeta->AfterEdit = [this](data::ClientDataSet &) { aoEditar(); };
    cdsColeta->AfterInsert = [this](data::ClientDataSet &) { aoEditar(); };
    cdsColeta->AfterPost = [this](data::ClientDataSet &) { aoGravar(); };
    // Buttons are refreshed on every state change, so they enable as soon as a row enters Edit or
    // Insert, before anything is posted.
    connect(cdsColeta, &data::ClientDataSet::stateChanged, this, [this] { atualizarBotoes(); });
}

// Stacks, top to bottom, the supplier searches, the supplier grid (stretch 2), the input searches,
// the collection grid (stretch 5) and a row with the period label taking the free width beside the
// buttons.
void TColetaPrecoFornecedorForm::montarTela()
{
    auto *dtsFornecedor = new widgets::DataSource(cdsFornecedor, this);
    gridFornecedor = new widgets::DBGrid(dtsFornecedor, this);
    gridFornecedor->setObjectName(QStringLiteral("gridFornecedor"));
    shell::AparenciaGrade(gridFornecedor);
    gridFornecedor->setSomenteLeitura(true);
    gridFornecedor->setSelecaoLinha(true);
    gridFornecedor->setLayoutColunas(
        QStringLiteral("%1 8 \"Código\" fmt \"00000\"; %2 50 \"Nome do Fornecedor\"; "
                       "%3 20 \"C.N.P.J.\"")
            .arg(tb_fornecedor::forn_nr_codigo, tb_fornecedor::forn_tx_fantasia,
                tb_fornecedor::forn_nr_cnpj_cpf));
    edtBuscaCodigo = Busca(QStringLiteral("edtBuscaCodigo"), this);
    edtBuscaNome = Busca(QStringLiteral("edtBuscaNome"), this);
    edtBuscaCnpj = Busca(QStringLiteral("edtBuscaCnpj"), this);
    auto *buscasFornecedor = new QGridLayout;
    buscasFornecedor->addWidget(new QLabel(QStringLiteral("Busca por Código"), this), 0, 0);
    buscasFornecedor->addWidget(new QLabel(QStringLiteral("Busca por Nome"), this), 0, 1);
    buscasFornecedor->addWidget(new QLabel(QStringLiteral("Busca por C.N.P.J."), this), 0, 2);
    buscasFornecedor->addWidget(edtBuscaCodigo, 1, 0);
    buscasFornecedor->addWidget(edtBuscaNome, 1, 1);
    buscasFornecedor->addWidget(edtBuscaCnpj, 1, 2);
    buscasFornecedor->setColumnStretch(1, 2);

    lblPeriodo = new QLabel(this);
    lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));

    m_dtsColeta = new widgets::DataSource(cdsColeta, this);
    gridColeta = new widgets::DBGrid(m_dtsColeta, this);
    gridColeta->setObjectName(QStringLiteral("gridColeta"));
    shell::AparenciaGrade(gridColeta);
    gridColeta->enterProximaColuna = true;
    gridColeta->setLayoutColunas(
        QStringLiteral("%1 8 \"Fonte\" ro; %2 8 \"Código\" ro fmt \"000000\"; "
                       "%3 50 \"Descrição do Insumo\" ro; %4 6 \"Unid\" ro; "
                       "%5 19 \"Data da Coleta\"; %6 12 \"Preço Anterior\" ro fmt \"##,##0.00\"; "
                       "%7 12 \"Preço Coleta\" fmt \"##,##0.00\"")
            .arg(tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo,
                tb_insumo::insu_tx_descricao_coleta, tb_insumo::insu_sg_unidade_coleta,
                tb_fornecedor_insumo_preco::frip_dt_coleta, tb_insumo_preco::inpr_vl_adotado,
                tb_fornecedor_insumo_preco::frip_vl_unitario));
    // rows without a collected price in red; the price cell white
    gridColeta->OnCalcCellColors
        = [this](data::Field *campo, bool selecionada, widgets::EstiloCelula &estilo) {
              if (campo && campo->fieldName().compare(Preco, Qt::CaseInsensitive) == 0)
                  estilo.fundo = Qt::white;
              if (selecionada)
                  return;
              const data::Field *preco = cdsColeta->fieldByName(Preco);
              // The text is red when the price is null or zero and black otherwise, so 0.00 shows
              // red and 12.50 black.
              estilo.texto
                  = preco->isNull() || preco->asFloat() == 0 ? QColor(Qt::red) : QColor(Qt::black);
          };
    edtBuscaInsumo = Busca(QStringLiteral("edtBuscaInsumo"), this);
    edtBuscaDescricao = Busca(QStringLiteral("edtBuscaDescricao"), this);
    auto *buscasColeta = new QGridLayout;
    buscasColeta->addWidget(new QLabel(QStringLiteral("Busca por Código"), this), 0, 0);
    buscasColeta->addWidget(
        new QLabel(QStringLiteral("Busca pela Descrição do Insumo"), this), 0, 1);
    buscasColeta->addWidget(edtBuscaInsumo, 1, 0);
    buscasColeta->addWidget(edtBuscaDescricao, 1, 1);
    buscasColeta->setColumnStretch(1, 3);

    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnDesfazer = new QPushButton(QStringLiteral("Desfazer"), this);
    btnDesfazer->setObjectName(QStringLiteral("btnDesfazer"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lblPeriodo, 1);
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnDesfazer);
    botoes->addWidget(btnFechar);

    Corpo()->addLayout(buscasFornecedor);
    Corpo()->addWidget(gridFornecedor, 2);
    Corpo()->addLayout(buscasColeta);
    Corpo()->addWidget(gridColeta, 5);
    Corpo()->addLayout(botoes);

    // Only textEdited is used, so the search runs on the user's typing and not on text set by
    // code; each change locates the first match of the typed text in the given field.
    const auto buscar = [this](QLineEdit *e, data::ClientDataSet *ds, const QString &campo) {
        connect(e, &QLineEdit::textEdited, this, [this, ds, campo](const QString &texto) {
            shell::Guardar([&] { LocalizarInicio(*ds, campo, texto); });
        });
    };
    // after moving to another row, the date column hands the cursor on to the price
    connect(gridColeta->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &atual, const QModelIndex &anterior) {
            // Any change of row arms m_linhaNova, and it stays armed until the cursor reaches the
            // date column.
            if (atual.row() != anterior.row())
                m_linhaNova = true;
            const data::Field *f = gridColeta->campoDaColuna(atual.column());
            // compare returns nonzero when the names differ, so the code below runs only when the
            // date column is entered on a newly reached row; moving from the price of row 3 to the
            // date of row 4 jumps on to row 4's price, while going back to row 4's date afterwards
            // stays there.
            if (!m_linhaNova || !f || f->fieldName().compare(DataColeta, Qt::CaseInsensitive))
                return;
            m_linhaNova = false;
            // The jump is deferred with a zero timer, so the current cell is not changed from
            // inside its own currentChanged signal.
            QTimer::singleShot(0, this, [this] { gridColeta->setCampoAtual(Preco); });
        });
    buscar(edtBuscaCodigo, cdsFornecedor, Fornecedor);
    buscar(edtBuscaNome, cdsFornecedor, tb_fornecedor::forn_tx_fantasia);
    buscar(edtBuscaCnpj, cdsFornecedor, tb_fornecedor::forn_nr_cnpj_cpf);
    buscar(edtBuscaInsumo, cdsColeta, Codigo);
    buscar(edtBuscaDescricao, cdsColeta, tb_insumo::insu_tx_descricao_coleta);
    // Salvar and Desfazer run inside Guardar; Fechar does not need it because closing goes through
    // closeEvent.
    connect(btnSalvar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnSalvarClick(); }); });
    connect(btnDesfazer, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnDesfazerClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
    // Nothing is loaded yet, so both buttons start disabled.
    atualizarBotoes();
}

void TColetaPrecoFornecedorForm::FormCreate()
{
    TChildForm::FormCreate();
    shell::Guardar([this] {
        shell::EsperaAberta espera;
        // The open period is read before anything else, since it is shown in the label and used as
        // the period of every save.
        m_aberto = LerConfigColeta(m_broker).aberto;
        lblPeriodo->setText(QStringLiteral("Período: ") + TextoPeriodoColeta(m_aberto));
        AbrirListaFornecedores(*cdsFornecedor, m_broker, SqlListaFornecedoresComNome());
        // The supplier list is ordered by trade name and placed on its first row.
        cdsFornecedor->setIndexFieldNames(tb_fornecedor::forn_tx_fantasia);
        cdsFornecedor->first();
        // This repeats AfterScroll's check, so the first supplier's rows are loaded exactly once
        // whether or not first() already triggered that handler.
        if (fornecedorAtual() != m_carregado)
            CarregarFornecedor();
    });
}

int TColetaPrecoFornecedorForm::fornecedorAtual() const
{
    // -1 is also the initial m_carregado, so an empty or closed supplier list matches it and
    // nothing is loaded.
    if (!cdsFornecedor->active() || cdsFornecedor->isEmpty())
        return -1;
    return int(cdsFornecedor->fieldByName(Fornecedor)->asInteger());
}

bool TColetaPrecoFornecedorForm::HaAlteracoes() const
{
    const auto estado = cdsColeta->state();
    // True once a row has been posted since the last load, and also while a row is in Edit or
    // Insert without being posted.
    return m_alterado || estado == data::DataSetState::Edit || estado == data::DataSetState::Insert;
}

void TColetaPrecoFornecedorForm::atualizarBotoes()
{
    const bool haAlteracoes = HaAlteracoes();
    btnSalvar->setEnabled(haAlteracoes);
    btnDesfazer->setEnabled(haAlteracoes);
}

// The supplier's rows with the quotes stored for the open period, as a working copy that
// counts as unchanged; the collection date is today again.
void TColetaPrecoFornecedorForm::CarregarFornecedor()
{
    const int fornecedor = fornecedorAtual();
    // m_carregando makes aoEditar and aoGravar ignore the dataset events fired while the rows are
    // replaced; the scope guard clears it and refreshes the buttons on every exit, including an
    // exception.
    m_carregando = true;
    const auto fim = qScopeGuard([this] {
        m_carregando = false;
        atualizarBotoes();
    });
    shell::EsperaAberta espera;
    // Without a current supplier the grid is closed and m_carregado goes back to -1.
    if (fornecedor < 0) {
        cdsColeta->close();
        m_carregado = -1;
        return;
    }
    const packet::Dataset linhas = ColetaManual(m_broker).Ler(fornecedor);
    // The stored quotes are taken from the rows as read, before CopiaDeTrabalho lowers the field
    // names, because Armazenados looks up the upper-case names.
    m_armazenados = ColetaManual::Armazenados(linhas);
    cdsColeta->setData(CopiaDeTrabalho(linhas));
    cdsColeta->first();
    m_alteradas.clear();
    m_alterado = false;
    m_carregado = fornecedor;
    // The change tracking is reset and the date keeper restarts from the current time, so later
    // edits are compared against this load.
    m_data.reiniciar(agora());
}

// A row the user starts to change is manual; without a date it takes the current one.
void TColetaPrecoFornecedorForm::aoEditar()
{
    if (m_carregando)
        return;
    // Any row the user starts to change gets type "M", whatever type it was read with.
    cdsColeta->fieldByName(Tipo)->setAsString(QStringLiteral("M"));
    data::Field *data = cdsColeta->fieldByName(DataColeta);
    if (data->isNull())
        data->setAsDateTime(m_data.atual());
}

void TColetaPrecoFornecedorForm::aoGravar()
{
    if (m_carregando)
        return;
    // The posted row's date and the current time go to m_data, which supplies the date aoEditar
    // fills in for the next rows without one.
    m_data.aoGravar(DataDe(cdsColeta->fieldByName(DataColeta)->value()), agora());
    // m_alteradas is a set keyed by source and input code, so posting the same row twice keeps a
    // single entry.
    m_alteradas.insert({cdsColeta->fieldByName(Fonte)->asString(),
        int(cdsColeta->fieldByName(Codigo)->asInteger())});
    m_alterado = true;
    atualizarBotoes();
}

void TColetaPrecoFornecedorForm::btnSalvarClick()
{
    // The scope guard re-enables the buttons from HaAlteracoes on every exit, including an empty
    // grid or an exception thrown by the save.
    btnSalvar->setEnabled(false);
    const auto fim = qScopeGuard([this] { atualizarBotoes(); });
    shell::EsperaAberta espera;
    const bool vazia = !cdsColeta->active() || cdsColeta->isEmpty();
    // Source and code of the current row are taken before anything changes, so the cursor can
    // return to the same input after the reload.
    const QString fonte = vazia ? QString() : cdsColeta->fieldByName(Fonte)->asString();
    const qint64 codigo = vazia ? 0 : cdsColeta->fieldByName(Codigo)->asInteger();
    if (vazia)
        return;
    // Brings the working copy back to browse mode before the rows are read, so an open edit is
    // settled first and its key reaches m_alteradas through aoGravar.
    cdsColeta->checkBrowseMode();
    const data::Field *fFonte = cdsColeta->fieldByName(Fonte);
    const data::Field *fCodigo = cdsColeta->fieldByName(Codigo);
    const data::Field *fData = cdsColeta->fieldByName(DataColeta);
    const data::Field *fPreco = cdsColeta->fieldByName(Preco);
    QList<LinhaColeta> linhas;
    // Every row is sent, not only the changed ones; a null price leaves l.preco unset, and
    // l.alterada marks the rows the user posted.
    for (int i = 0; i < cdsColeta->recordCount(); ++i) {
        LinhaColeta l;
        l.insumo = {packet::toText(cdsColeta->valueAt(i, fFonte)),
            int(Numero(cdsColeta->valueAt(i, fCodigo)))};
        l.data = DataDe(cdsColeta->valueAt(i, fData));
        const packet::Value preco = cdsColeta->valueAt(i, fPreco);
        if (!packet::isNull(preco))
            l.preco = Numero(preco);
        l.alterada = m_alteradas.contains(l.insumo);
        linhas.append(l);
    }
    // If the save throws, the reload below is skipped and the working copy keeps the user's edits.
    ColetaManual(m_broker).Salvar(
        m_carregado, m_aberto, PlanejarGravacaoColeta(m_armazenados, linhas));
    CarregarFornecedor();
    IrParaInsumo(*cdsColeta, {fonte, int(codigo)});
}

void TColetaPrecoFornecedorForm::btnDesfazerClick()
{
    if (shell::Mensagem(QStringLiteral("Deseja realmente desfazer todas as alterações após o "
                                       "último salvamento?"),
            shell::TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao)
        != shell::BotaoSim)
        return;
    // cancel drops an edit that has not been posted, and the reload then replaces the working
    // copy, discarding the posted changes as well.
    if (cdsColeta->active())
        cdsColeta->cancel();
    CarregarFornecedor();
}

void TColetaPrecoFornecedorForm::btnFecharClick()
{
    close();
}

bool TColetaPrecoFornecedorForm::perguntarAoSair()
{
    // Salvar being enabled is used as the test for pending changes.
    if (!btnSalvar->isEnabled())
        return true;
    const int resposta = shell::Mensagem(PerguntaSair, shell::TipoMensagem::Confirmacao,
        shell::BotaoSim | shell::BotaoNao | shell::BotaoCancelar);
    if (resposta == shell::BotaoCancelar)
        return false;
    // With "Sim" the window closes only if Guardar reports the save went through; "Não" closes
    // without saving.
    if (resposta == shell::BotaoSim)
        return shell::Guardar([this] { btnSalvarClick(); });
    return true;
}

void TColetaPrecoFornecedorForm::closeEvent(QCloseEvent *event)
{
    // An ignored event keeps the window open.
    if (!perguntarAoSair()) {
        event->ignore();
        return;
    }
    TChildForm::closeEvent(event);
}

} // namespace vosk::pricebase
