/*
 * Builds and prints price-collection leaflets. The constructor prepares the data sets, fills the
 * supplier check list and lays the report out once. Each run reopens company and config, then, for
 * every ticked supplier, requeries that supplier and its inputs through a stored procedure, sets
 * the header texts and prints one leaflet. The detail rows come from the inputs data set, so it
 * and the header texts are set before each print.
 */
#include "client/reports/RptFolhetoColetaFrm.h"

#include "client/reports/RelatorioColeta.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbFornecedor.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>

namespace vosk::reports {

TRptFolhetoColetaForm::TRptFolhetoColetaForm(data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(QStringLiteral("Folheto para Coleta de Preços"), broker, parent)
{
    definirRelatorio(rptFolhetoColeta);
    nomearConjunto(cdsFonte, "cdsFonte");
    nomearConjunto(cdsConfig, "cdsConfig");
    nomearConjunto(cdsEmpresa, "cdsEmpresa");
    nomearConjunto(cdsFornecedor, "cdsFornecedor");
    nomearConjunto(cdsRelacaoInsumosFornecedor, "cdsRelacaoInsumosFornecedor");
    PrepararFontes(cdsFonte, broker);
    PrepararConfig(cdsConfig, broker);
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Formatado, true);
    // Supplier and inputs start with empty SQL; GerarRelatorio sets their command text for each
    // supplier.
    PrepararLista(cdsFornecedor, broker, QString());
    PrepararLista(cdsRelacaoInsumosFornecedor, broker, QString());

    lkpFonte = new SeletorLista(cdsFonte, TextoFonte, this);
    lkpFonte->setObjectName(QStringLiteral("lkpFonte"));
    CheckListBox = new QListWidget(this);
    CheckListBox->setObjectName(QStringLiteral("CheckListBox"));
    chkCesta = new QCheckBox(QStringLiteral("Cesta Básica"), this);
    chkCesta->setObjectName(QStringLiteral("chkCesta"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Fonte"), lkpFonte);
    form->addRow(new QLabel(QStringLiteral("Fornecedores"), this));
    form->addRow(CheckListBox);
    form->addRow(chkCesta);
    painelParametros()->addLayout(form);

    CarregarFornecedores();
    AbrirFontePadrao(*lkpFonte, cdsFonte, cdsConfig);
    MontarLayout();
}

TRptFolhetoColetaForm::~TRptFolhetoColetaForm() = default;

void TRptFolhetoColetaForm::CarregarFornecedores()
{
    // A throwaway data set: only the code and trade name of each row are kept, inside the list
    // items.
    data::ClientDataSet lista;
    PrepararLista(lista, broker(), SqlFornecedores());
    lista.open();
    for (lista.first(); !lista.eof(); lista.next()) {
        const qint64 codigo = lista.fieldByName(tb_fornecedor::forn_nr_codigo)->asInteger();
        // The label zero-pads the code to five digits, so code 42 with trade name "Casa" reads
        // "00042 - Casa". The plain code is stored under Qt::UserRole for the run to read back.
        auto *item = new QListWidgetItem(
            QStringLiteral("%1 - %2").arg(QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0')),
                TextoDe(lista, tb_fornecedor::forn_tx_fantasia)),
            CheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, codigo);
    }
}

QString TRptFolhetoColetaForm::EnderecoFornecedor(const data::ClientDataSet &f)
{
    // The fields are joined with fixed separators whatever they contain, so an empty complement
    // still leaves two spaces, and the Tel. and Fax. labels always appear.
    return TextoDe(f, tb_fornecedor::forn_tx_logradouro) + QStringLiteral(", ")
        + TextoDe(f, tb_fornecedor::forn_nr_numero) + QLatin1Char(' ')
        + TextoDe(f, tb_fornecedor::forn_tx_complemento) + QLatin1Char(' ')
        + TextoDe(f, tb_fornecedor::forn_tx_bairro) + QLatin1Char(' ')
        + TextoDe(f, tb_fornecedor::forn_tx_cidade) + QStringLiteral(" - ")
        + TextoDe(f, tb_fornecedor::forn_sg_estado) + QStringLiteral("  Tel. ")
        + TextoDe(f, tb_fornecedor::forn_nr_telefone) + QStringLiteral(" Fax. ")
        + TextoDe(f, tb_fornecedor::forn_nr_fax);
}

void TRptFolhetoColetaForm::MontarLayout()
{
    Report &r = rptFolhetoColeta;
    r.setPaper(QPageSize::A4, QPageLayout::Portrait);
    r.dataSource = &m_insumos;
    const double w = LarguraUtil(r);

    Band &h = r.pageHeader;
    const Cabecalho c
        = CabecalhoEmpresa(h, w, m_empresa, QStringLiteral("Folheto para Coleta de Preços"));
    // The company block is narrowed to 70 so that the right-hand column, at w - 90 and 90 wide,
    // can hold the period, the trade name and the wrapped address.
    c.nome->width = 70;
    c.endereco->width = 70;
    c.endereco->height = 12;
    m_periodo = h.addText(w - 90, 9, 90, 4, QString());
    m_fantasia = h.addText(w - 90, 13, 90, 4, QString());
    m_fantasia->font = FonteCabecalho(true);
    m_endereco = h.addText(w - 90, 17, 90, 8, QString());
    m_endereco->font = FonteCabecalho(false, 7);
    m_endereco->wordWrap = true;
    m_periodo->font = FonteCabecalho();
    for (Text *t : {m_periodo, m_fantasia, m_endereco})
        t->align = Align::Right;
    // The column bar starts at 26, just below the right-hand column, which ends at 17 + 8 = 25.
    // The band height is one past the bar's bottom: 26 + 6 = 32.
    const double base = 26;
    Barra(h, base, w, 5);
    Rotulo(h, 1, base + 0.5, 24, QStringLiteral("CÓDIGO"));
    Rotulo(h, 26, base + 0.5, 125, QStringLiteral("DESCRIÇÃO"));
    Rotulo(h, 153, base + 0.5, 12, QStringLiteral("UNID"), Align::Center);
    // The price column runs from 166 to w - 1 and the detail band puts no field there, so it
    // prints empty for the supplier to fill.
    Rotulo(h, 166, base + 0.5, w - 167, QStringLiteral("PREÇO UNIT"), Align::Right);
    h.height = base + 6;

    Group &g = r.addGroup(tb_grupo_insumo::gpin_tx_descricao_tree);
    g.header.height = 5;
    SombrearLinha(g.header, w, LinhaBranca);
    g.header.addField(1, 0.5, w - 2, 4, tb_grupo_insumo::gpin_tx_descricao_tree)->font
        = FonteDetalhe(true);

    Band &d = r.detail;
    d.height = 4.5;
    d.keepTogether = true;
    SombrearLinha(d, w, LinhaBranca);
    Text *codigo = d.addField(1, 0.5, 24, 4, tb_insumo::insu_nr_codigo, QStringLiteral("00000"));
    // The code prints as five digits, a slash and the source abbreviation of the current input
    // row, so input 123 of source "ABC" reads "00123/ABC".
    codigo->onGetText = [this](QString &texto) {
        texto += QLatin1Char('/') + TextoDe(cdsRelacaoInsumosFornecedor, tb_fonte::font_sg_fonte);
    };
    Text *descricao = d.addMemo(26, 0.5, 125.4, 4, tb_insumo::insu_tx_descricao_coleta);
    descricao->align = Align::Justify;
    Text *unidade = d.addField(153, 0.5, 12, 4, tb_insumo::insu_sg_unidade_coleta);
    unidade->align = Align::Center;
    for (Text *t : {codigo, descricao, unidade})
        t->font = FonteDetalhe();

    TotalDeLinhas(r, QStringLiteral("TOTAL DE INSUMOS ===>>"), tb_insumo::insu_nr_codigo);
    RodapePadrao(r, QString::fromUtf8(ProdutoOrcamento), QStringLiteral("RptFolhetoColetaForm"));
}

bool TRptFolhetoColetaForm::ImprimirFolheto(bool primeiro, int fornecedor)
{
    Report &r = rptFolhetoColeta;
    shell::ConfigurarMargens(r.page);
    r.SetDeviceType(Dispositivo);
    r.AllowPrintToFile = PermitirArquivo;
    r.documentName = Titulo;
    // The dialog is shown for the first leaflet only, and only then are the printer reset and the
    // file name cleared. The later leaflets keep what the first dialog set, except the file name
    // chosen below.
    r.ShowPrintDialog = primeiro;
    if (primeiro) {
        r.printer.reset();
        r.TextFileName.clear();
    } else if (!m_arquivoDaSerie.isEmpty()) {
        // The leaflets after the first go beside it, named after their supplier.
        const QFileInfo info(m_arquivoDaSerie);
        // For example, a first leaflet saved as folheto.pdf makes supplier 42's leaflet
        // folheto-00042.pdf in the same folder.
        r.TextFileName = info.dir().filePath(
            QStringLiteral("%1-%2.%3")
                .arg(info.completeBaseName(),
                    QStringLiteral("%1").arg(fornecedor, 5, 10, QLatin1Char('0')), info.suffix()));
    }
    if (!r.Print())
        return false;
    // The file chosen in the first dialog is recorded only after a successful print.
    if (primeiro)
        m_arquivoDaSerie = r.TextFileName;
    return true;
}

void TRptFolhetoColetaForm::GerarRelatorio()
{
    // Company and config are reopened on every run so the header and the period show their current
    // values.
    cdsEmpresa.close();
    cdsEmpresa.open();
    cdsConfig.close();
    cdsConfig.open();
    m_periodo->text = QStringLiteral("Período: ") + PeriodoAberto(cdsConfig);
    // The source is read once, from cdsFonte's current row, and the cesta flag becomes "S" or "N".
    // Both go to the stored procedure together with the supplier code for each leaflet.
    const QString fonte = TextoDe(cdsFonte, tb_fonte::font_sg_fonte);
    const QString cesta = chkCesta->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    m_arquivoDaSerie.clear();
    bool primeiro = true;
    for (int i = 0; i < CheckListBox->count(); ++i) {
        const QListWidgetItem *item = CheckListBox->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const qint64 codigo = item->data(Qt::UserRole).toLongLong();
        cdsFornecedor.close();
        cdsFornecedor.setCommandText(SqlFornecedor());
        cdsFornecedor.setParam(QStringLiteral("codigo"), codigo);
        cdsFornecedor.open();
        cdsRelacaoInsumosFornecedor.close();
        cdsRelacaoInsumosFornecedor.setCommandText(
            ChamadaProcedimento(QStringLiteral("spb_Insumos_Fornecedor"), {fonte, codigo, cesta},
                shell::DialetoFirebird()));
        cdsRelacaoInsumosFornecedor.open();
        m_fantasia->text = TextoDe(cdsFornecedor, tb_fornecedor::forn_tx_fantasia);
        m_endereco->text = EnderecoFornecedor(cdsFornecedor);
        // The first false ends the whole series, so the ticked suppliers after it stay unprinted.
        if (!ImprimirFolheto(primeiro, int(codigo)))
            return;
        primeiro = false;
        if (Dispositivo == QLatin1String("Screen"))
            return;
    }
}

} // namespace vosk::reports
