/*
 * Holds the SQL and layout pieces shared by the collection reports: fixed supplier queries, the
 * query of inputs with no supplier price built from its parameters, and the open period read from
 * a configuration row. It also holds the layout of an input list with one group band per input
 * group.
 */
#include "client/reports/RelatorioColeta.h"

#include "client/data/ClientDataSet.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/reports/engine/DataSource.h"
#include "client/reports/engine/Report.h"
#include "client/shell/Rotinas.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbEmpresa.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"

#include <QStringList>

namespace vosk::reports {

QString SqlFornecedores()
{
    return QStringLiteral("SELECT * FROM tb_fornecedor ORDER BY forn_tx_fantasia ");
}

QString SqlFornecedor()
{
    return QStringLiteral("SELECT * FROM tb_fornecedor WHERE forn_nr_codigo = :codigo");
}

QString SqlInsumosNaoColetados(const QString &fonte, int ano, int mes, int ordem, bool cestaBasica)
{
    // Each clause is its own line, and the lines are joined with newlines. Only the source is
    // text, so only it is quoted; the period values are formatted as integers.
    QStringList linhas {
        QStringLiteral("SELECT c.gpin_nr_codigo, c.gpin_tx_descricao_tree, a.font_sg_fonte, "
                       "a.insu_nr_codigo, a.insu_tx_descricao, a.insu_tx_descricao_coleta, "
                       "a.insu_sg_unidade, a.insu_sg_unidade_coleta, b.inpr_vl_adotado "),
        QStringLiteral("  FROM tb_insumo a, tb_insumo_preco b, tb_grupo_insumo c "),
        QStringLiteral(" WHERE a.font_sg_fonte = b.font_sg_fonte "),
        QStringLiteral("   AND a.insu_nr_codigo = b.insu_nr_codigo "),
        QStringLiteral("   AND a.gpin_nr_codigo = c.gpin_nr_codigo "),
        QStringLiteral("   AND a.insu_in_desativado = 'N'"),
        QStringLiteral("   AND a.font_sg_fonte = %1 ").arg(shell::QuotedStr(fonte)),
        QStringLiteral("   AND b.peri_nr_ano = %1").arg(ano),
        QStringLiteral("   AND b.peri_nr_mes = %1").arg(mes),
        QStringLiteral("   AND b.peri_nr_ordem = %1").arg(ordem),
        QStringLiteral("   AND b.forn_nr_codigo IS NULL "),
    };
    // The basket clause goes in before ORDER BY, so it stays part of the WHERE.
    if (cestaBasica)
        linhas.append(QStringLiteral("   AND b.inpr_in_cesta_basica = 'S'"));
    linhas.append(
        QStringLiteral("ORDER BY c.gpin_tx_descricao_tree,  a.insu_tx_descricao_coleta "));
    return linhas.join(u'\n');
}

QString PeriodoAberto(const data::ClientDataSet &cdsConfig)
{
    // This reads the current row of cdsConfig, so the dataset must be open and on its
    // configuration row.
    const auto numero
        = [&](QLatin1String campo) { return int(cdsConfig.fieldByName(campo)->asInteger()); };
    return TextoPeriodo(numero(tb_config::conf_nr_ano_aberto),
        numero(tb_config::conf_nr_mes_aberto), numero(tb_config::conf_nr_ordem_aberto));
}

void MontarListaInsumos(Report &r, DataSource &insumos, DataSource &empresa, const QString &titulo,
    const QString &identificador, bool &linhaBranca, Text **periodo)
{
    r.setPaper(QPageSize::A4, QPageLayout::Portrait);
    // The input dataset drives the detail and group bands; the company source feeds only the logo.
    r.dataSource = &insumos;
    const double w = LarguraUtil(r);

    Band &h = r.pageHeader;
    Image *logo = h.addImage(0, 0, 34.6, 10.6);
    logo->field = tb_empresa::empr_im_logotipo;
    logo->source = &empresa;
    Text *t = h.addText(w - 120, 0, 120, 5, titulo);
    t->font = FonteCabecalho(true, 9);
    t->align = Align::Right;
    // y stacks the right-hand lines: the date sits at 9 mm with a period caption and at 5 mm
    // without one.
    double y = 5;
    if (periodo) {
        *periodo = h.addText(w - 80, y, 80, 4, QString());
        (*periodo)->font = FonteCabecalho();
        (*periodo)->align = Align::Right;
        y += 4;
    }
    SystemVariable *data = h.addVariable(w - 44, y, 44, 4, SystemVariable::Kind::PrintDateTime);
    data->font = FonteCabecalho();
    data->align = Align::Right;
    // The bar always goes below the 10.6 mm logo: without the period this gives max(9, 11) + 1 =
    // 12, and with it max(13, 11) + 1 = 14.
    const double base = std::max(y + 4, 11.0) + 1;
    // There are three boxes: code from 0 to 28 mm, description from 29 mm to 17 mm short of the
    // right edge, and unit on the last 16 mm.
    Barra(h, base, 28, 5);
    h.addShape(29, base, w - 29 - 17, 5, CorBarra(), CorBarra());
    h.addShape(w - 16, base, 16, 5, CorBarra(), CorBarra());
    Rotulo(h, 1, base + 0.5, 26, QStringLiteral("CÓDIGO"));
    Rotulo(h, 30, base + 0.5, 100, QStringLiteral("DESCRIÇÃO DO INSUMO"));
    Rotulo(h, w - 16, base + 0.5, 16, QStringLiteral("UNID"), Align::Center);
    h.height = base + 6;

    Group &g = r.addGroup(tb_grupo_insumo::gpin_nr_codigo);
    g.header.height = 5;
    // Group headers and detail rows share linhaBranca, so the shading alternates across both
    // bands. The caller's flag must live as long as the report prints.
    SombrearLinha(g.header, w, linhaBranca);
    g.header.addField(1, 0.5, w - 2, 4, tb_grupo_insumo::gpin_tx_descricao_tree)->font
        = FonteDetalhe(true);

    Band &d = r.detail;
    d.height = 4.5;
    SombrearLinha(d, w, linhaBranca);
    Text *codigo = d.addField(1, 0.5, 27, 4, tb_insumo::insu_nr_codigo, QStringLiteral("00000"));
    codigo->font = FonteDetalhe();
    Text *descricao = d.addMemo(30, 0.5, 158.5, 4, tb_insumo::insu_tx_descricao_coleta);
    descricao->font = FonteDetalhe();
    descricao->align = Align::Justify;
    Text *unidade = d.addField(w - 16, 0.5, 16, 4, tb_insumo::insu_sg_unidade_coleta);
    unidade->font = FonteDetalhe();
    unidade->align = Align::Center;
    // The code prints as code, a slash and the source of the current insumos row. The source is
    // captured by reference, so it must outlive the report.
    codigo->onGetText = [&insumos](QString &texto) {
        texto += QLatin1Char('/') + insumos.text(tb_fonte::font_sg_fonte);
    };

    RodapePadrao(r, QString::fromUtf8(ProdutoOrcamentacao), identificador);
}

} // namespace vosk::reports
