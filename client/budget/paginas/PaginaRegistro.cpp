// The undertaking's page: its record and reference period, its works and the undertaking's
// totals band.

#include "client/budget/paginas/PaginaRegistro.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/calc/PeriodosCronograma.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/Legendas.h"
#include "client/budget/paginas/PaginaObra.h"
#include "client/data/ClientDataSet.h"
#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpresa.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/widgets/DBCheckBox.h"
#include "client/widgets/DBComboBox.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"
#include "client/widgets/ItemFixo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

namespace {

// Works grid layouts for mostrarColunas. With values, the layout adds the sale value and
// percentage columns; without them, the description widens to take their place. Until the first
// valoresOmitidosDefinidos, the grid keeps the layout set in montarObras.
const QString ObrasComValores
    = QStringLiteral(
        "%1 10 \"Código\" ro; %2 84 \"Descrição da Obra\"; "
        "%3 20 \"Valor da Obra\" ro fmt \"##,##0.00\"; %4 10 \"(%)\" ro fmt \"##0.00\"")
          .arg(tb_empreendimento_obra::obra_nr_codigo, tb_empreendimento_obra::obra_tx_descricao,
              tb_empreendimento_obra::obra_vl_faturamento, tb_empreendimento_obra::obra_pr_total);
const QString ObrasSemValores
    = QStringLiteral("%1 10 \"Código\" ro; %2 115 \"Descrição da Obra\"")
          .arg(tb_empreendimento_obra::obra_nr_codigo, tb_empreendimento_obra::obra_tx_descricao);

// Reads year, month and order from the current record of any data set with these period field
// names. It serves both the closed periods list and the undertaking's record, which therefore must
// carry the same fields.
pricebase::Periodo periodoDe(const data::ClientDataSet &ds)
{
    const auto inteiro
        = [&ds](const QString &campo) { return int(ds.fieldByName(campo)->asInteger()); };
    return {inteiro(tb_periodo::peri_nr_ano), inteiro(tb_periodo::peri_nr_mes),
        inteiro(tb_periodo::peri_nr_ordem)};
}

} // namespace

PaginaRegistro::PaginaRegistro(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::Empreendimento, "pagEmpreendimento", ambiente)
{
    // The layout is created first because montarRegistro and montarObras fetch it with
    // qobject_cast. Their order puts the record above the works.
    new QVBoxLayout(this);
    montarRegistro();
    montarObras();
    // The band follows each totals calculation, and the works columns follow the sheet's quick
    // edit.
    connect(&Documento(), &DocumentoEmpreendimento::totaisCalculados, this,
        [this] { mostrarTotais(); });
    connect(&Documento(), &DocumentoEmpreendimento::valoresOmitidosDefinidos, this,
        [this](bool omitidos) { mostrarColunas(omitidos); });
}

void PaginaRegistro::montarRegistro()
{
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    DocumentoEmpreendimento &d = Documento();
    dtsEmpreendimento = new widgets::DataSource(&d.Cadastro(), this);
    dtsEmpreendimento->setObjectName(QStringLiteral("dtsEmpreendimento"));
    rvpEmpreendimento = new widgets::DBRecordView(dtsEmpreendimento, this);
    rvpEmpreendimento->setObjectName(QStringLiteral("rvpEmpreendimento"));
    rvpEmpreendimento->setManterControles(true); // every open shows the same fields
    rvpEmpreendimento->setAlturaDoConteudo(true);
    rvpEmpreendimento->setCampos(
        {tb_empreendimento::empr_nr_codigo, tb_empreendimento::empr_tx_descricao,
            tb_empreendimento::empr_nm_responsavel, tb_empreendimento::empr_nr_codigo_empresa,
            tb_empreendimento::empr_in_bdi, tb_empreendimento::empr_pr_bdi,
            tb_empreendimento::empr_in_encargo_social, tb_empreendimento::empr_pr_encargo_social,
            tb_empreendimento::empr_in_encargo_social2, tb_empreendimento::empr_pr_encargo_social2,
            tb_empreendimento::empr_nr_periodo_cronograma, tb_empreendimento::empr_dt_proposta,
            tb_empreendimento::empr_in_calculo_automatico, tb_empreendimento::empr_tx_observacao});
    // The company code is shown as the company name, looked up in the document's support data.
    rvpEmpreendimento->setLookupCampo(tb_empreendimento::empr_nr_codigo_empresa, d.Apoio().empresa,
        tb_empreendimento::empr_nr_codigo, tb_empresa::empr_tx_nome);
    // Whether the values on record come from a calculation at the last save: shown, never typed.
    rvpEmpreendimento->setCheckCampo(tb_empreendimento::empr_in_calculo_automatico);
    // The BDI and both social charge kinds take their choices from TiposCalculo.
    for (QLatin1String tipo : {tb_empreendimento::empr_in_bdi,
             tb_empreendimento::empr_in_encargo_social, tb_empreendimento::empr_in_encargo_social2})
        rvpEmpreendimento->setItensCampo(tipo, TiposCalculo());
    layout->addWidget(rvpEmpreendimento);

    // The reference period: one of the closed periods, by its name.
    cbxReferencia = new QComboBox(this);
    cbxReferencia->setObjectName(QStringLiteral("cbxReferencia"));
    // wide enough for the longest period's name ("setembro/2024-1")
    cbxReferencia->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbxReferencia->setMinimumContentsLength(16);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Referência"), this));
    linha->addWidget(cbxReferencia);
    // The schedule's time unit.
    QList<widgets::ItemFixo> unidades;
    // The time unit combo shows each unit's caption and stores its code in
    // empr_in_periodo_cronograma.
    for (const UnidadeTempo &u : UnidadesTempo())
        unidades.append({u.legenda, QString(u.codigo)});
    auto *cbxTipoPeriodo = new widgets::DBComboBox(
        dtsEmpreendimento, tb_empreendimento::empr_in_periodo_cronograma, unidades, this);
    cbxTipoPeriodo->setObjectName(QStringLiteral("cbxTipoPeriodo"));
    linha->addWidget(new QLabel(QStringLiteral("Unidade de Tempo"), this));
    linha->addWidget(cbxTipoPeriodo);
    linha->addStretch();
    layout->addLayout(linha);
    // Only a user's choice triggers the validation; refilling the list does not.
    connect(cbxReferencia, &QComboBox::activated, this, [this](int indice) {
        shell::Guardar([this, indice] { cdsCadastroReferenciaValidate(indice); });
    });
    BarraDeCalculo(layout, "btnCalcularEmpreendimento1", "btnReimportServico1",
        "Efetua a Reimportação de serviços/insumos do Empreendimento", "btnIndice1");
}

void PaginaRegistro::montarObras()
{
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    DocumentoEmpreendimento &d = Documento();
    dtsObra = new widgets::DataSource(d.Conjuntos().cdsObra, this);
    dtsObra->setObjectName(QStringLiteral("dtsObra"));
    auto *barra = new QHBoxLayout;
    // Insert is a plain button wired below; the other buttons run document commands.
    QToolButton *inserir = Botao("btnInserirObra1", "Inserir Obra", "Insere uma Obra");
    const char *const dica
        = "Duplica a obra atual com sua planilha, serviços, insumos e cronograma";
    const char *const dicaExcluir
        = "Exclui a obra atual com sua planilha, serviços, insumos e cronograma";
    barra->addWidget(inserir);
    barra->addWidget(
        BotaoDeComando(comando::DuplicarObra, "btnDuplicarObra1", "Duplicar Obra", dica));
    barra->addWidget(
        BotaoDeComando(comando::ExcluirObra, "btnExcluirObra1", "Excluir Obra", dicaExcluir));
    barra->addWidget(BotaoDeComando(
        comando::SubirObra, "btnObraUp", "↑", "Troca a posição da obra atual com a de cima"));
    barra->addWidget(BotaoDeComando(
        comando::DescerObra, "btnObraDown", "↓", "Troca a posição da obra atual com a de baixo"));
    barra->addWidget(BotaoDeComando(
        comando::ImportarObra, "btnImportObra1", "Importar Obra", "Importa uma Obra"));
    barra->addStretch();
    layout->addLayout(barra);
    gridObras = new widgets::DBGrid(dtsObra, this);
    gridObras->setObjectName(QStringLiteral("gridObras"));
    gridObras->enterProximaColuna = true;
    gridObras->setLayoutColunas(
        QStringLiteral("%1 5 \"Obra\" ro; %2 40 \"Descrição da Obra\"; %3 20 \"Município\"; "
                       "%4 14 \"Custo Direto\" ro fmt \"##,##0.00\"; "
                       "%5 14 \"Valor Total\" ro fmt \"##,##0.00\"")
            .arg(tb_empreendimento_obra::obra_nr_codigo, tb_empreendimento_obra::obra_tx_descricao,
                tb_empreendimento_obra::obra_tx_municipio,
                tb_empreendimento_obra::obra_vl_custo_direto,
                tb_empreendimento_obra::obra_vl_faturamento));
    // The record above takes the room it needs; the works keep at least four rows in view.
    gridObras->setMinimumHeight(gridObras->horizontalHeader()->sizeHint().height()
        + 4 * gridObras->verticalHeader()->defaultSectionSize() + 2 * gridObras->frameWidth());
    layout->addWidget(gridObras, 1);
    lblTotaisEmpreendimento = new QLabel(this);
    lblTotaisEmpreendimento->setObjectName(QStringLiteral("lblTotaisEmpreendimento"));
    layout->addWidget(lblTotaisEmpreendimento);
    connect(inserir, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnInserirObra1Click(); }); });
    // Double-clicking a work opens the sheet page; grid errors show as warnings with an OK button.
    connect(gridObras, &QAbstractItemView::doubleClicked, this,
        [this] { shell::Guardar([this] { Ambiente().MostrarPagina(IdPagina::Planilha); }); });
    connect(gridObras, &widgets::DBGrid::erro, this,
        [](const QString &m) { shell::Mensagem(m, shell::TipoMensagem::Aviso, shell::BotaoOk); });
}

QWidget *PaginaRegistro::ControleInicial() const
{
    // The page's first control to focus is the undertaking's description.
    return rvpEmpreendimento->controle(tb_empreendimento::empr_tx_descricao);
}

// Enter in the undertaking's notes goes on to the work's page; with Shift or Ctrl it breaks the
// line.
bool PaginaRegistro::Tecla(QWidget *controle, QKeyEvent *tecla)
{
    // Returning false leaves the key to the control, so Shift+Enter or Ctrl+Enter reaches the
    // notes editor unchanged.
    if (controle != rvpEmpreendimento->controle(tb_empreendimento::empr_tx_observacao)
        || (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        || (tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return false;
    shell::Guardar([this] { Ambiente().MostrarPagina(IdPagina::Obra); });
    // The key is consumed, so the notes get no line break.
    return true;
}

void PaginaRegistro::btnInserirObra1Click()
{
    AmbienteEmpreendimento &a = Ambiente();
    // While the undertaking itself is being inserted, no work is added; the page still switches to
    // the work's page.
    if (Documento().Cadastro().state() != data::DataSetState::Insert) {
        Documento().InserirObra();
        a.ObrasMudaram();
    }
    a.MostrarPagina(IdPagina::Obra);
    // The description gets focus only if the switch took place, which is checked through
    // PaginaAtual.
    if (a.PaginaAtual() == IdPagina::Obra)
        static_cast<PaginaObra *>(a.PaginaDe(IdPagina::Obra))->FocarDescricao();
}

void PaginaRegistro::AtualizarAcoes()
{
    // The calculated-flag control is looked up on each call; a control of another type is left as
    // it is.
    if (auto *calculado = qobject_cast<widgets::DBCheckBox *>(
            rvpEmpreendimento->controle(tb_empreendimento::empr_in_calculo_automatico)))
        calculado->setSomenteLeitura(true);
    const bool consulta = SomenteConsulta();
    // In read-only mode typing no longer starts edits in the record or the works, and the works
    // grid is locked.
    dtsEmpreendimento->setAutoEdit(!consulta);
    dtsObra->setAutoEdit(!consulta);
    gridObras->setSomenteLeitura(consulta);
    if (Documento().Aberto())
        mostrarTotais();
}

void PaginaRegistro::Atualizar()
{
    PreencherReferencias();
}

// The closed periods, the latest first, with the undertaking's one chosen.
void PaginaRegistro::PreencherReferencias()
{
    // Signals are blocked while the list is rebuilt. The list is cleared first, so an inactive
    // periods set leaves it empty and its enabled state unchanged.
    const QSignalBlocker quieto(cbxReferencia);
    cbxReferencia->clear();
    data::ClientDataSet *periodos = Documento().Apoio().periodo;
    if (!periodos->active())
        return;
    const bool registro = Documento().Aberto();
    const pricebase::Periodo atual
        = registro ? periodoDe(Documento().Cadastro()) : pricebase::Periodo {};
    for (int r = 0; r < periodos->recordCount(); ++r) {
        periodos->withRecord(r, [&] {
            const pricebase::Periodo p = periodoDe(*periodos);
            // Each item keeps year, month and order as a three-value list, which
            // cdsCadastroReferenciaValidate reads back.
            cbxReferencia->addItem(
                pricebase::TextoPeriodo(p), QList<QVariant> {p.ano, p.mes, p.ordem});
            if (p == atual)
                cbxReferencia->setCurrentIndex(cbxReferencia->count() - 1);
        });
    }
    // A reference with a year of 0 or below counts as not set, so nothing is selected even if a
    // period matched.
    if (!registro || atual.ano <= 0)
        cbxReferencia->setCurrentIndex(-1);
    // Choosing is possible only with an open document outside read-only mode.
    cbxReferencia->setEnabled(registro && !SomenteConsulta());
}

// A period chosen: its year, month and order become the undertaking's reference.
void PaginaRegistro::cdsCadastroReferenciaValidate(int indice)
{
    if (indice < 0 || SomenteConsulta() || !Documento().Aberto())
        return;
    const QList<QVariant> p = cbxReferencia->itemData(indice).toList();
    // Item data of any other shape is ignored.
    if (p.size() != 3)
        return;
    // The page state is marked changed only when DefinirReferencia reports success.
    if (Documento().DefinirReferencia({p[0].toInt(), p[1].toInt(), p[2].toInt()}))
        Ambiente().EstadoAlterado();
}

// The undertaking's totals band: direct cost, BDI and total value.
void PaginaRegistro::mostrarTotais()
{
    const data::ClientDataSet &e = Documento().Cadastro();
    if (!Documento().Aberto())
        return;
    // Example: a direct cost of 200,00 and a sale of 250,00 show BDI 50,00 and total 250,00; the
    // BDI is computed here, never read from a field.
    const double custo = e.fieldByName(tb_empreendimento::empr_vl_custo_direto)->asFloat();
    const double venda = e.fieldByName(tb_empreendimento::empr_vl_faturamento)->asFloat();
    lblTotaisEmpreendimento->setText(
        QStringLiteral("Custo Direto: %1    %2: %3    Valor Total: %4")
            .arg(TextoReal(custo), LegendaBDI(e, 1), TextoReal(venda - custo), TextoReal(venda)));
}

// While values are omitted (the sheet's quick edit) the works show no values and the band hides.
void PaginaRegistro::mostrarColunas(bool omitidos)
{
    lblTotaisEmpreendimento->setVisible(!omitidos);
    // The grid is relaid out, then its widest column is adjusted, then the band is refreshed, so
    // its text stays current even while it is hidden.
    gridObras->setLayoutColunas(omitidos ? ObrasSemValores : ObrasComValores);
    gridObras->ajustarColunaMaisLarga();
    mostrarTotais();
}

} // namespace vosk::budget
