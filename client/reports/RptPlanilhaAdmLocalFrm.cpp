/*
 * Builds the window that prints one of three local-administration sheets, chosen by checkboxes,
 * with a reference line taken from the chosen period. The constructor prepares the datasets, adds
 * two calculated fields to cdsAdminLocal, places the period selector and the three boxes, and
 * builds the page once. While building, it keeps the header's title and reference Texts. Each run
 * picks the sheet, switches cdsAdminLocal's provider to it, rewrites the title and reference, and
 * prints. The picked sheet is kept in m_planilha, so a run with no box ticked repeats the previous
 * sheet.
 */
#include "client/reports/RptPlanilhaAdmLocalFrm.h"

#include "client/budget/calc/NumeroItem.h"
#include "client/reports/DadosRelatorios.h"
#include "client/reports/ModelosCusto.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/tabelas/TbAdminLocal.h"
#include "client/tabelas/TbFonte.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace vosk::reports {

// Used until a run has a box ticked: its provider is sheet 01, but under the general model title.
const TRptPlanilhaAdmLocalForm::Planilha TRptPlanilhaAdmLocalForm::PlanilhaInicial {
    QStringLiteral("dspAdminLocal01"), QStringLiteral("MODELO DE ADMINISTRAÇÃO LOCAL")};

TRptPlanilhaAdmLocalForm::TRptPlanilhaAdmLocalForm(data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(QStringLiteral("Modelo de Administração Local"), broker, parent)
{
    definirRelatorio(rptPlanilhaAdmLocal);
    nomearConjunto(cdsPeriodo, "cdsPeriodo");
    nomearConjunto(cdsEmpresa, "cdsEmpresa");
    nomearConjunto(cdsAdminLocal, "cdsAdminLocal");
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Simples);
    PrepararPeriodos(cdsPeriodo, broker);
    // No provider is set here; GerarRelatorio sets it on each run before opening.
    cdsAdminLocal.setRemoteServer(&broker);
    cdsAdminLocal.setIndexFieldNames(tb_admin_local::adlc_nr_item);
    // Two calculated string fields of size 20, which OnCalcFields fills for each row.
    for (const char *campo : {"Insumo", "Item"})
        cdsAdminLocal.addField(
            QLatin1String(campo), packet::FieldType::String, 20, data::FieldKind::Calculated);
    // `Insumo` is built by TextoInsumo from the input code and the source, and `Item` is the
    // formatted item number.
    cdsAdminLocal.OnCalcFields = [](data::ClientDataSet &ds) {
        ds.fieldByName(QStringLiteral("Insumo"))
            ->setAsString(
                TextoInsumo(ds.fieldByName(tb_admin_local::adlc_nr_cod_insu_serv)->asInteger(),
                    ds.fieldByName(tb_fonte::font_sg_fonte)->asString()));
        ds.fieldByName(QStringLiteral("Item"))
            ->setAsString(budget::FormatarNumeroItem(
                ds.fieldByName(tb_admin_local::adlc_nr_item)->asString()));
    };

    lkpPeriodo = new SeletorLista(cdsPeriodo, TextoDoPeriodo, this);
    lkpPeriodo->setObjectName(QStringLiteral("lkpPeriodo"));
    auto *planilhas = new QGroupBox(QStringLiteral(" Planilhas "), this);
    chkAdminLocal01 = new QCheckBox(QStringLiteral("Equipe Dirigente"), planilhas);
    chkAdminLocal02 = new QCheckBox(QStringLiteral("Manutenção do Canteiro"), planilhas);
    chkAdminLocal02->setToolTip(QStringLiteral("Mensalista"));
    chkAdminLocal03 = new QCheckBox(QStringLiteral("Equipamento de Apoio à Produção"), planilhas);
    chkAdminLocal03->setToolTip(QStringLiteral("Horista"));
    auto *caixas = new QVBoxLayout(planilhas);
    // The boxes are not exclusive, so several can be ticked at once; EscolherPlanilha settles
    // which one is used.
    for (QCheckBox *c : {chkAdminLocal01, chkAdminLocal02, chkAdminLocal03})
        caixas->addWidget(c);
    chkAdminLocal01->setObjectName(QStringLiteral("chkAdminLocal01"));
    chkAdminLocal02->setObjectName(QStringLiteral("chkAdminLocal02"));
    chkAdminLocal03->setObjectName(QStringLiteral("chkAdminLocal03"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Período"), lkpPeriodo);
    form->addRow(planilhas);
    painelParametros()->addLayout(form);

    AbrirPeriodos(cdsPeriodo, false);
    lkpPeriodo->recarregar();
    // Built last, after the panel and the periods are ready; only texts change between runs.
    MontarLayout();
}

TRptPlanilhaAdmLocalForm::~TRptPlanilhaAdmLocalForm() = default;

TRptPlanilhaAdmLocalForm::Planilha TRptPlanilhaAdmLocalForm::EscolherPlanilha(
    bool equipe, bool canteiro, bool equipamentos, const Planilha &anterior)
{
    // The checks run from the last box to the first, so the later box wins: with "Equipe
    // Dirigente" and "Equipamento de Apoio à Produção" both ticked, dspAdminLocal03 is used.
    if (equipamentos)
        return {QStringLiteral("dspAdminLocal03"),
            QStringLiteral("PLANILHA DE EQUIPAMENTOS DE APOIO À PRODUÇÃO")};
    if (canteiro)
        return {QStringLiteral("dspAdminLocal02"),
            QStringLiteral("PLANILHA DA MANUTENÇÃO DO CANTEIRO")};
    if (equipe)
        return {QStringLiteral("dspAdminLocal01"), QStringLiteral("PLANILHA DA EQUIPE DIRIGENTE")};
    // With no box ticked, the previous sheet is returned, which on the first run is
    // PlanilhaInicial.
    return anterior;
}

QString TRptPlanilhaAdmLocalForm::TextoInsumo(qint64 codigo, const QString &fonte)
{
    // Example: code 1234 with source "S" gives "1234/S"; a code of 0 or below gives an empty text.
    return codigo > 0 ? QString::number(codigo) + QLatin1Char('/') + fonte : QString();
}

void TRptPlanilhaAdmLocalForm::MontarLayout()
{
    Report &r = rptPlanilhaAdmLocal;
    Cabecalho c;
    // Landscape page with five columns given as {x, width, caption[, alignment]}; `c` receives the
    // header's Texts.
    MontarModeloCusto(r, QPageLayout::Landscape, m_linhas, m_empresa, m_planilha.titulo,
        {{1, 22, QStringLiteral("ITEM")}, {25, 28, QStringLiteral("INSUMO")},
            {55, 179.7, QStringLiteral("DESCRIÇÃO")},
            {236, 16, QStringLiteral("UNID"), Align::Center},
            {254, 29, QStringLiteral("CUSTO UNIT"), Align::Right}},
        LinhaBranca, QStringLiteral("RptPlanilhaAdmLocalForm"), true, &c);
    // Kept so GerarRelatorio can replace the title and reference on each run without rebuilding
    // the page.
    m_titulo = c.titulo;
    m_referencia = c.referencia;
    Band &d = r.detail;
    // Each detail Text uses the same x and width as its column heading.
    QList<Text *> textos {d.addField(1, 0.5, 22, 4, QStringLiteral("Item")),
        d.addField(25, 0.5, 28, 4, QStringLiteral("Insumo")),
        d.addMemo(55, 0.5, 179.7, 4, tb_admin_local::adlc_tx_descricao),
        d.addField(236, 0.5, 16, 4, tb_admin_local::adlc_sg_unidade),
        d.addField(
            254, 0.5, 29, 4, tb_admin_local::adlc_vl_unitario, QStringLiteral("##,##0.00##"))};
    textos[2]->align = Align::Justify;
    textos[3]->align = Align::Center;
    textos[4]->align = Align::Right;
    // A heading row (no unit) in bold.
    d.beforePrint = [this, textos](Band &) {
        const bool titulo = cdsAdminLocal.fieldByName(tb_admin_local::adlc_sg_unidade)
                                ->asString()
                                .trimmed()
                                .isEmpty();
        for (Text *t : textos)
            t->font = FonteDetalhe(titulo);
    };
}

void TRptPlanilhaAdmLocalForm::GerarRelatorio()
{
    {
        // The wait object lives only for this block, so it ends before the print step starts.
        shell::EsperaAberta espera;
        cdsEmpresa.close();
        cdsEmpresa.open();
        cdsAdminLocal.close();
        // Chosen while cdsAdminLocal is closed, because the provider must change before the open.
        m_planilha = EscolherPlanilha(chkAdminLocal01->isChecked(), chkAdminLocal02->isChecked(),
            chkAdminLocal03->isChecked(), m_planilha);
        // The models are not kept per period (their tables have no period): the request
        // carries no parameter, and the period only names the reference of the print.
        cdsAdminLocal.setProviderName(m_planilha.provedor);
        cdsAdminLocal.open();
        // Both texts are set after the data opens and before printing.
        m_titulo->text = m_planilha.titulo;
        m_referencia->text = QStringLiteral("Ref : ") + lkpPeriodo->currentText();
    }
    // Reset before each print so every run starts from the same shading value.
    LinhaBranca = true;
    Imprimir(rptPlanilhaAdmLocal);
}

} // namespace vosk::reports
