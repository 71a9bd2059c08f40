/*
 * Builds the proposal-analysis window: two read-only grids (budget rows and services), a strip of
 * totals with pass/fail pictures, five threshold edits, and the print and close buttons. Analisar
 * sets the thresholds, takes fresh copies of the undertaking's services and budget rows, and then
 * calls AnalisarProposta. AnalisarProposta runs the calc functions on those copies and redraws
 * both grids and the totals. Any change to a threshold edit re-runs AnalisarProposta on the copies
 * already held. Printing passes the same copies and results, with the thresholds as currently
 * typed, to a report object made on first use; nothing is written back to the undertaking's
 * datasets.
 */
#include "client/budget/AnalisePropostaFrm.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/RelatorioAnaliseProposta.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/Valores.h"
#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/Guarda.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbEmpreendimentoServico.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBNumberEdit.h"
#include "core/Dinheiro.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vosk::budget {

namespace {

// Brazilian locale, so a threshold reads with comma decimals and dot grouping whatever the system
// locale is.
const QLocale Brasil(QLocale::Portuguese, QLocale::Brazil);

QString dinheiro(double valor)
{
    return formatarDinheiro(valor);
}

// An absent value gives an empty text rather than a formatted zero, so the cell stays blank.
QString dinheiro(const std::optional<double> &valor)
{
    return valor ? dinheiro(*valor) : QString();
}

// A threshold as typed ("1.234,50", "20", empty: 0).
double numeroDigitado(const QLineEdit *edit)
{
    // The text is first normalised by the widgets helper. When that yields nothing, or the
    // Brazilian locale cannot read the result, the threshold counts as 0, so a blank or half-typed
    // edit never stops the analysis.
    const std::optional<QString> t
        = widgets::normalizarNumeroDigitado(edit->text().trimmed(), true);
    bool ok = false;
    const double v = t ? Brasil.toDouble(*t, &ok) : 0.0;
    return ok ? v : 0.0;
}

// Approved, rejected and not-analysed marks map to standard style icons; NaoSeAplica falls through
// to a null icon, which leaves the cell blank.
QIcon iconeDaMarca(MarcaAnalise marca)
{
    QStyle *s = QApplication::style();
    switch (marca) {
    case MarcaAnalise::Aprovado:
        return s->standardIcon(QStyle::SP_DialogApplyButton);
    case MarcaAnalise::Reprovado:
        return s->standardIcon(QStyle::SP_DialogCancelButton);
    case MarcaAnalise::NaoAnalisado:
        return s->standardIcon(QStyle::SP_MessageBoxQuestion);
    case MarcaAnalise::NaoSeAplica:
        break;
    }
    return {};
}

// Cells are selectable but never editable; numeric ones are right-aligned.
QTableWidgetItem *celula(const QString &texto, bool numero = false)
{
    auto *item = new QTableWidgetItem(texto);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (numero)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A mark's cell: its picture (none for a test that does not apply), the mark kept as data.
QTableWidgetItem *celulaMarca(MarcaAnalise marca)
{
    auto *item = celula(QString());
    item->setIcon(iconeDaMarca(marca));
    // The mark's enum value is stored under Qt::UserRole so it can be read back from the cell
    // without relying on the icon.
    item->setData(Qt::UserRole, int(marca));
    return item;
}

// A grid with one column per title, whole-row selection, no editing and no row header.
QTableWidget *grade(QWidget *pai, const char *nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    // Every column at least as wide as its title.
    for (int i = 0; i < g->columnCount(); ++i)
        g->setColumnWidth(
            i, std::max(g->columnWidth(i), g->horizontalHeader()->sectionSizeHint(i)));
    return g;
}

// A caption over its value, in the totals strip.
QLabel *painel(QHBoxLayout *faixa, QWidget *pai, const char *legenda, const char *nome)
{
    // The caption goes in a plain label above a sunken panel label; only the value label is
    // returned, for the caller to fill.
    auto *coluna = new QVBoxLayout;
    coluna->addWidget(new QLabel(QString::fromUtf8(legenda), pai));
    auto *valor = new QLabel(pai);
    valor->setObjectName(QLatin1String(nome));
    valor->setFrameShape(QFrame::Panel);
    valor->setFrameShadow(QFrame::Sunken);
    coluna->addWidget(valor);
    faixa->addLayout(coluna);
    return valor;
}

// Reads a field of the dataset's current record, so callers position the record first (through
// withRecord).
double numero(const data::ClientDataSet &ds, const QString &campo)
{
    return ds.fieldByName(campo)->asFloat();
}

QString texto(const data::ClientDataSet &ds, const QString &campo)
{
    return ds.fieldByName(campo)->asString();
}

// The columns of the marks of the upper and lower tests in each grid.
constexpr int MarcaPlanilha1 = 8;
// In both grids column 8 holds the "> 20%" mark and column 9 the "< 70%" mark; dbeItemPerc1Change
// renames exactly these two headers.
constexpr int MarcaServico1 = 8;

} // namespace

// Lays out the Planilha tab (grid over the totals strip) and the Serviços tab, then a bottom strip
// with the threshold edits, the print button and the close button.
TAnalisePropostaForm::TAnalisePropostaForm(DocumentoEmpreendimento &empreendimento, QWidget *parent)
    : TChildForm(parent)
    , m_empreendimento(empreendimento)
{
    setObjectName(QStringLiteral("AnalisePropostaForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Análise de Proposta");
    tabAnalise = new QTabWidget(this);
    tabAnalise->setObjectName(QStringLiteral("tabAnalise"));
    auto *planilha = new QWidget(tabAnalise);
    auto *layoutPlanilha = new QVBoxLayout(planilha);
    gridPlanilha = grade(planilha, "gridPlanilha",
        {QStringLiteral("Nº Item"), QStringLiteral("Fonte"), QStringLiteral("Serviço"),
            QStringLiteral("Descrição do Serviço"), QStringLiteral("Unid."),
            QStringLiteral("Valor Licitado"), QStringLiteral("Valor Proposto"),
            QStringLiteral("Dif. (%)"), QStringLiteral("> 20%"), QStringLiteral("< 70%"),
            QStringLiteral("% > 10%")});
    layoutPlanilha->addWidget(gridPlanilha, 1);
    auto *totais = new QHBoxLayout;
    pnlTotalLicitado = painel(totais, planilha, "Valor Total Licitado", "pnlTotalLicitado");
    pnlTotalProposto = painel(totais, planilha, "Valor Total Proposto", "pnlTotalProposto");
    pnlDiferenca = painel(totais, planilha, "Diferença (%)", "pnlDiferenca");
    imgAnalise1 = painel(totais, planilha, "> 10%", "imgAnalise1");
    imgAnalise2 = painel(totais, planilha, "< 70%", "imgAnalise2");
    imgAnalise3 = painel(totais, planilha, "Situação Final", "imgAnalise3");
    layoutPlanilha->addLayout(totais);
    tabAnalise->addTab(planilha, QStringLiteral("Planilha"));
    gridServico = grade(tabAnalise, "gridServico",
        {QStringLiteral("Fonte"), QStringLiteral("Código"), QStringLiteral("Descrição do Serviço"),
            QStringLiteral("Unid."), QStringLiteral("Valor Base"), QStringLiteral("Valor Proposto"),
            QStringLiteral("Valor da Dif"), QStringLiteral("Dif. (%)"), QStringLiteral("> 20%"),
            QStringLiteral("< 70%")});
    tabAnalise->addTab(gridServico, QStringLiteral("Serviços"));
    Corpo()->addWidget(tabAnalise, 1);

    auto *faixa = new QHBoxLayout;
    // Each threshold edit accepts numeric text through ValidadorNumero. On any text change,
    // including text set by code, it re-runs the analysis wrapped in shell::Guardar.
    const auto limite = [this, faixa](const char *legenda, const char *nome) {
        faixa->addWidget(new QLabel(QString::fromUtf8(legenda), this));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(nome));
        edit->setMaximumWidth(70);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setValidator(new widgets::ValidadorNumero(true, edit));
        faixa->addWidget(edit);
        connect(edit, &QLineEdit::textChanged, this,
            [this] { shell::Guardar([this] { dbeItemPerc1Change(); }); });
        return edit;
    };
    dbeItemPerc1 = limite("SubItem maior que (%)", "dbeItemPerc1");
    dbeItemPerc2 = limite("SubItem menor que (%)", "dbeItemPerc2");
    dbeTotalPerc1 = limite("Total maior que (%)", "dbeTotalPerc1");
    dbeTotalPerc2 = limite("Total menor que (%)", "dbeTotalPerc2");
    dbePesoPerc = limite("Peso item maior que (%)", "dbePesoPerc");
    faixa->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    actVisualizar = new QAction(QStringLiteral("&Visualizar"), this);
    actVisualizar->setObjectName(QStringLiteral("actVisualizar"));
    actSalvarPdf = new QAction(QStringLiteral("&Salvar em PDF"), this);
    actSalvarPdf->setObjectName(QStringLiteral("actSalvarPdf"));
    pupImprimir = new QMenu(this);
    pupImprimir->setObjectName(QStringLiteral("pupImprimir"));
    // Visualizar and Salvar em PDF call ImprimirAnalise with "Screen" and "PDFFile"; the Imprimir
    // entry goes through actImprimirExecute with "Printer".
    pupImprimir->addActions({actVisualizar, actImprimir, actSalvarPdf});
    btnImprimir->setMenu(pupImprimir);
    connect(actVisualizar, &QAction::triggered, this,
        [this] { shell::Guardar([this] { ImprimirAnalise(QStringLiteral("Screen")); }); });
    connect(actSalvarPdf, &QAction::triggered, this,
        [this] { shell::Guardar([this] { ImprimirAnalise(QStringLiteral("PDFFile")); }); });
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    faixa->addWidget(btnImprimir);
    faixa->addWidget(btnFechar);
    Corpo()->addLayout(faixa);
    connect(btnFechar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnFecharClick(); }); });
    // Escape closes the window the same way as the Fechar button.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(
        esc, &QShortcut::activated, this, [this] { shell::Guardar([this] { btnFecharClick(); }); });
    resize(1000, 600);
}

TAnalisePropostaForm::~TAnalisePropostaForm() = default;

// The installation's thresholds, until the undertaking's are given.
void TAnalisePropostaForm::FormCreate()
{
    // Reads the installation configuration once. With no row, the edits stay blank and
    // m_limitesPadrao stays empty, so an unset threshold later falls back to an empty text, which
    // reads as 0.
    TChildForm::FormCreate();
    const packet::Dataset config
        = m_empreendimento.Broker().GetRecords(QStringLiteral("dspConfig"), {});
    if (config.rows.empty())
        return;
    const std::pair<QLineEdit *, QLatin1String> campos[]
        = {{dbeItemPerc1, tb_config::conf_pr_subitem_maior},
            {dbeItemPerc2, tb_config::conf_pr_subitem_menor},
            {dbeTotalPerc1, tb_config::conf_pr_total_maior},
            {dbeTotalPerc2, tb_config::conf_pr_total_menor},
            {dbePesoPerc, tb_config::conf_pr_peso_item_maior}};
    // Only columns present in the answer are used. Each value is shown in money format and
    // remembered as that text, the same form Analisar puts back.
    for (const auto &[edit, campo] : campos) {
        const int i = config.indexOf(campo);
        if (i >= 0) {
            // Setting the text fires textChanged, so each filled edit already runs an analysis,
            // here over still-empty copies.
            edit->setText(dinheiro(data::paraDouble(config.rows.front().at(size_t(i)))));
            m_limitesPadrao.insert(edit, edit->text());
        }
    }
}

// A threshold the undertaking lacks (one imported from a contractor's file has none) is the
// installation's.
void TAnalisePropostaForm::Analisar(const LimitesTexto &limites)
{
    // Pairs each edit with its field of LimitesTexto so that one loop fills all five.
    const std::pair<QLineEdit *, const QString *> textos[] = {{dbeItemPerc1, &limites.itemMaior},
        {dbeItemPerc2, &limites.itemMenor}, {dbeTotalPerc1, &limites.totalMaior},
        {dbeTotalPerc2, &limites.totalMenor}, {dbePesoPerc, &limites.pesoMaior}};
    for (const auto &[edit, texto] : textos)
        edit->setText(texto->isEmpty() ? m_limitesPadrao.value(edit) : *texto);
    // The copies are reloaded before AnalisarProposta, which needs both lists. The setText calls
    // above may already have run analyses over the previous copies.
    CarregarServicos();
    CarregarPlanilha();
    AnalisarProposta();
}

LimitesAnalise TAnalisePropostaForm::Limites() const
{
    // Parsed from the edits on every call, in the order LimitesAnalise takes them: subitem upper,
    // subitem lower, total upper, total lower, item weight. For example, "20,00" gives 20 and a
    // blank edit gives 0.
    return {numeroDigitado(dbeItemPerc1), numeroDigitado(dbeItemPerc2),
        numeroDigitado(dbeTotalPerc1), numeroDigitado(dbeTotalPerc2), numeroDigitado(dbePesoPerc)};
}

void TAnalisePropostaForm::CarregarServicos()
{
    // Cleared first, so an inactive or empty source leaves no services from an earlier load.
    m_servicos.clear();
    const data::ClientDataSet &e = m_empreendimento.Cadastro();
    data::ClientDataSet &servicos = *m_empreendimento.Conjuntos().cdsEmpreendimentoObraServico;
    if (!e.active() || e.isEmpty() || !servicos.active())
        return;
    // Both BDI rates are read once from the undertaking and handed to PrecificarServicoAnalise for
    // every service.
    const double bdi = numero(e, tb_empreendimento::empr_pr_bdi);
    const double bdiLicitacao = numero(e, tb_empreendimento::empr_pr_bdi_lici);
    for (int r = 0; r < servicos.recordCount(); ++r) {
        ServicoAnalise s;
        double custo = 0;
        // withRecord makes record r current while the lambda reads it; the cost is captured
        // outside the lambda for the pricing call below.
        servicos.withRecord(r, [&] {
            s.fonte = texto(servicos, tb_fonte::font_sg_fonte);
            s.codigo = int(servicos.fieldByName(tb_servico::serv_nr_codigo)->asInteger());
            s.descricao = texto(servicos, tb_servico::serv_tx_descricao);
            s.unidade = texto(servicos, tb_servico::serv_sg_unidade);
            custo = numero(servicos, tb_empreendimento_servico::serv_vl_custo_unitario);
        });
        // One provider request per service, keyed by the undertaking's period and the service's
        // source and code; 200 services cost 200 round trips.
        const packet::Dataset preco = m_empreendimento.Broker().GetRecords(
            QStringLiteral("dspFindServicoPreco"),
            {{QStringLiteral("PERI_NR_ANO"), e.fieldByName(tb_periodo::peri_nr_ano)->value()},
                {QStringLiteral("PERI_NR_MES"), e.fieldByName(tb_periodo::peri_nr_mes)->value()},
                {QStringLiteral("PERI_NR_ORDEM"),
                    e.fieldByName(tb_periodo::peri_nr_ordem)->value()},
                {QStringLiteral("FONT_SG_FONTE"), s.fonte},
                {QStringLiteral("SERV_NR_CODIGO"), qint64(s.codigo)}});
        std::optional<double> referencia;
        const int coluna = preco.indexOf(QStringLiteral("SVPR_VL_UNITARIO"));
        // The reference stays empty when the price base has no row for the service or the answer
        // lacks the unit-price column.
        if (!preco.rows.empty() && coluna >= 0)
            referencia = data::paraDouble(preco.rows.front().at(size_t(coluna)));
        m_servicos.append(PrecificarServicoAnalise(s, referencia, custo, bdi, bdiLicitacao));
    }
}

// The rows the undertaking window shows (those under a collapsed group are left out), and
// the undertaking (with its company), the work and the period they belong to.
void TAnalisePropostaForm::CarregarPlanilha()
{
    // Every output is reset, so a missing undertaking, work or budget dataset leaves blanks and
    // company 0 rather than text from an earlier load.
    m_linhas.clear();
    m_textoEmpreendimento.clear();
    m_textoObra.clear();
    m_referencia.clear();
    m_empresa = 0;
    const data::ClientDataSet &e = m_empreendimento.Cadastro();
    if (e.active() && !e.isEmpty()) {
        m_empresa = e.fieldByName(tb_empreendimento::empr_nr_codigo_empresa)->asInteger();
        // The code is zero-padded to six digits: code 42 with description "Ponte" gives "000042 -
        // Ponte".
        m_textoEmpreendimento
            = QStringLiteral("%1 - %2")
                  .arg(e.fieldByName(tb_empreendimento::empr_nr_codigo)->asInteger(), 6, 10,
                      QLatin1Char('0'))
                  .arg(texto(e, tb_empreendimento::empr_tx_descricao));
        const pricebase::Periodo periodo {int(e.fieldByName(tb_periodo::peri_nr_ano)->asInteger()),
            int(e.fieldByName(tb_periodo::peri_nr_mes)->asInteger()),
            int(e.fieldByName(tb_periodo::peri_nr_ordem)->asInteger())};
        // A period with year or month 0 is treated as unset and gives no reference text.
        if (periodo.ano > 0 && periodo.mes > 0)
            m_referencia = pricebase::TextoPeriodo(periodo);
    }
    const data::ClientDataSet &obra = *m_empreendimento.Conjuntos().cdsObra;
    if (obra.active() && !obra.isEmpty()) {
        // The work code is zero-padded to two digits: code 7 gives "07 - " followed by the
        // description.
        m_textoObra
            = QStringLiteral("%1 - %2")
                  .arg(obra.fieldByName(tb_empreendimento_obra::obra_nr_codigo)->asInteger(), 2, 10,
                      QLatin1Char('0'))
                  .arg(texto(obra, tb_empreendimento_obra::obra_tx_descricao));
    }
    data::ClientDataSet &orc = *m_empreendimento.Conjuntos().cdsOrcamento;
    if (!orc.active())
        return;
    for (int r = 0; r < orc.recordCount(); ++r) {
        orc.withRecord(r, [&] {
            LinhaAnalise l;
            l.codigo
                = int(orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)->asInteger());
            l.numero = texto(orc, tb_empreendimento_obra_orca::orca_nr_item);
            // A row is an item only when its flag reads exactly "I"; any other value, including
            // empty, makes it a group row.
            l.item = texto(orc, tb_empreendimento_obra_orca::orca_in_item) == QLatin1String("I");
            l.fonte = texto(orc, tb_fonte::font_sg_fonte);
            // The service code is read only for items; group rows keep the default code, and the
            // grid shows no code for them.
            if (l.item)
                l.codigoItem = int(orc.fieldByName(tb_servico::serv_nr_codigo)->asInteger());
            l.descricao = texto(orc, tb_empreendimento_obra_orca::orca_tx_descricao);
            l.unidade = texto(orc, tb_empreendimento_obra_orca::orca_sg_unidade);
            l.totalVenda = numero(orc, tb_empreendimento_obra_orca::orca_vl_total_venda);
            l.totalVendaLici = numero(orc, tb_empreendimento_obra_orca::orca_vl_total_venda_lici);
            l.percentual = numero(orc, tb_empreendimento_obra_orca::orca_pr_item);
            l.percentualLici = numero(orc, tb_empreendimento_obra_orca::orca_pr_item_lici);
            m_linhas.append(l);
        });
    }
}

void TAnalisePropostaForm::AnalisarProposta()
{
    // The thresholds are parsed once, so services and rows are judged by the same values.
    const LimitesAnalise limites = Limites();
    // Both lists are moved into the calc functions and replaced by their analysed versions, so the
    // copies always hold the latest marks and differences.
    m_servicos = AnalisarServicos(std::move(m_servicos), limites);
    AnalisePlanilha planilha = AnalisarPlanilha(std::move(m_linhas), limites);
    m_linhas = std::move(planilha.linhas);
    m_resultado = planilha.resultado;
    // Totals are shown last because mostrarTotais reads the m_resultado set just above.
    mostrarServicos();
    mostrarPlanilha();
    mostrarTotais();
}

// A threshold changed: the titles of the marks' columns follow the first two, and the copies
// are analysed again.
void TAnalisePropostaForm::dbeItemPerc1Change()
{
    // The headers follow the texts as typed: "15" in the first edit gives "> 15%". The total and
    // weight thresholds rename no header.
    const QString maior = QStringLiteral("> ") + dbeItemPerc1->text() + QStringLiteral("%");
    const QString menor = QStringLiteral("< ") + dbeItemPerc2->text() + QStringLiteral("%");
    gridPlanilha->horizontalHeaderItem(MarcaPlanilha1)->setText(maior);
    gridPlanilha->horizontalHeaderItem(MarcaPlanilha1 + 1)->setText(menor);
    gridServico->horizontalHeaderItem(MarcaServico1)->setText(maior);
    gridServico->horizontalHeaderItem(MarcaServico1 + 1)->setText(menor);
    AnalisarProposta();
}

void TAnalisePropostaForm::btnFecharClick()
{
    actFecharExecute();
}

void TAnalisePropostaForm::actImprimirExecute()
{
    ImprimirAnalise(QStringLiteral("Printer"));
}

void TAnalisePropostaForm::ImprimirAnalise(const QString &dispositivo)
{
    // The report object is built on the first print and reused afterwards.
    if (!m_relatorio)
        m_relatorio = std::make_unique<RelatorioAnaliseProposta>(m_empreendimento.Broker());
    // The report gets the held copies and result, but with thresholds parsed again from the edits
    // at print time.
    m_relatorio->Imprimir({m_textoEmpreendimento, m_textoObra, m_referencia, Limites(), m_linhas,
                              m_servicos, m_resultado, m_empresa},
        dispositivo);
}

void TAnalisePropostaForm::mostrarServicos()
{
    // Rows are rebuilt in full; setItem replaces and deletes the previous item of each cell.
    gridServico->setRowCount(int(m_servicos.size()));
    for (int r = 0; r < m_servicos.size(); ++r) {
        const ServicoAnalise &s = m_servicos.at(r);
        const QList<QTableWidgetItem *> itens {celula(s.fonte),
            celula(QString::number(s.codigo), true), celula(s.descricao), celula(s.unidade),
            celula(dinheiro(s.base), true), celula(dinheiro(s.proposto), true),
            celula(dinheiro(s.diferenca), true), celula(dinheiro(s.percentual), true),
            celulaMarca(s.marca1), celulaMarca(s.marca2)};
        // A service is drawn red when either of its two tests rejected it.
        const bool falha
            = s.marca1 == MarcaAnalise::Reprovado || s.marca2 == MarcaAnalise::Reprovado;
        for (int col = 0; col < itens.size(); ++col) {
            itens.at(col)->setForeground(falha ? Qt::red : Qt::black);
            gridServico->setItem(r, col, itens.at(col));
        }
    }
}

void TAnalisePropostaForm::mostrarPlanilha()
{
    gridPlanilha->setRowCount(int(m_linhas.size()));
    const quint32 cores[] = {15132364, 15856098, 16382450};
    for (int r = 0; r < m_linhas.size(); ++r) {
        const LinhaAnalise &l = m_linhas.at(r);
        // The columns match the Planilha headers: item number, source, service code (only for
        // items with a positive code), description, unit, bid value, proposed value, difference
        // and the three marks.
        const QList<QTableWidgetItem *> itens {celula(FormatarNumeroItem(l.numero)),
            celula(l.fonte),
            celula(l.item && l.codigoItem > 0 ? QString::number(l.codigoItem) : QString(), true),
            celula(l.descricao), celula(l.unidade), celula(dinheiro(l.totalVendaLici), true),
            celula(dinheiro(l.totalVenda), true), celula(dinheiro(l.diferenca), true),
            celulaMarca(l.marca1), celulaMarca(l.marca2), celulaMarca(l.marca3)};
        // Only the first two marks turn a row red; the third mark shows its icon without colouring
        // the row.
        const bool falha
            = l.marca1 == MarcaAnalise::Reprovado || l.marca2 == MarcaAnalise::Reprovado;
        // Items get level 0 and stay unshaded. Group rows take the level of their item number:
        // levels 1 to 3 get their entry of cores as background, and level 1 is also bold. Deeper
        // groups are drawn plain.
        const int nivel = l.item ? 0 : NivelItem(l.numero);
        for (int col = 0; col < itens.size(); ++col) {
            QTableWidgetItem *item = itens.at(col);
            item->setForeground(falha ? Qt::red : Qt::black);
            if (nivel >= 1 && nivel <= 3) {
                item->setBackground(widgets::corBGR(cores[nivel - 1]));
                QFont fonte = item->font();
                fonte.setBold(nivel == 1);
                item->setFont(fonte);
            }
            gridPlanilha->setItem(r, col, item);
        }
    }
}

void TAnalisePropostaForm::mostrarTotais()
{
    const ResultadoAnalise &r = m_resultado;
    // Sets a 16-pixel approved or rejected picture on the label, together with an "aprovado"
    // property holding the same outcome.
    const auto imagem = [](QLabel *l, bool aprovado) {
        l->setPixmap(iconeDaMarca(aprovado ? MarcaAnalise::Aprovado : MarcaAnalise::Reprovado)
                         .pixmap(16, 16));
        l->setProperty("aprovado", aprovado);
    };
    const TextosTotaisAnalise textos = TextosTotais(r);
    pnlTotalLicitado->setText(textos.licitado);
    pnlTotalProposto->setText(textos.proposto);
    pnlDiferenca->setText(textos.diferenca);
    // Without totals, the two total tests show as rejected rather than blank.
    imagem(imgAnalise1, r.comTotais && r.total1);
    imagem(imgAnalise2, r.comTotais && r.total2);
    // The final verdict comes from ResultadoAnalise::imagemFinal.
    imagem(imgAnalise3, r.imagemFinal());
}

} // namespace vosk::budget
