#include "client/reports/RptInsumosNaoColetadosFrm.h"

#include "client/reports/RelatorioColeta.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/shell/Rotinas.h"

#include <QCheckBox>
#include <QFormLayout>

namespace vosk::reports {

TRptInsumosNaoColetadosForm::TRptInsumosNaoColetadosForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(QStringLiteral("Insumos Não Coletados"), broker, parent)
{
    definirArquivo(QStringLiteral("PDFFile"));
    PrepararFontes(cdsFonte, broker);
    PrepararConfig(cdsConfig, broker);
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Formatado, true);
    PrepararLista(cdsInsumos, broker, QString());
    PrepararPeriodos(cdsPeriodo, broker);

    lkpFonte = new SeletorLista(cdsFonte, TextoFonte, this);
    lkpFonte->setObjectName(QStringLiteral("lkpFonte"));
    lkpPeriodo = new SeletorLista(cdsPeriodo, TextoDoPeriodo, this);
    lkpPeriodo->setObjectName(QStringLiteral("lkpPeriodo"));
    chkCestaBasica = new QCheckBox(QStringLiteral("Cesta Básica"), this);
    chkCestaBasica->setObjectName(QStringLiteral("chkCestaBasica"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Fonte"), lkpFonte);
    form->addRow(QStringLiteral("Período"), lkpPeriodo);
    form->addRow(chkCestaBasica);
    painelParametros()->addLayout(form);

    AbrirFontePadrao(*lkpFonte, cdsFonte, cdsConfig);
    AbrirPeriodos(cdsPeriodo, true);
    lkpPeriodo->recarregar();
    MontarListaInsumos(rptInsumos, m_insumos, m_empresa,
        QStringLiteral("Relação de Insumo não Coletados"),
        QStringLiteral("RptInsumosNaoColetadosForm"), LinhaBranca, &m_periodo);
}

TRptInsumosNaoColetadosForm::~TRptInsumosNaoColetadosForm() = default;

QString TRptInsumosNaoColetadosForm::SqlInsumos(
    const QString &fonte, int ano, int mes, int ordem, bool cestaBasica)
{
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
    if (cestaBasica)
        linhas.append(QStringLiteral("   AND b.inpr_in_cesta_basica = 'S'"));
    linhas.append(
        QStringLiteral("ORDER BY c.gpin_tx_descricao_tree,  a.insu_tx_descricao_coleta "));
    return linhas.join(u'\n');
}

void TRptInsumosNaoColetadosForm::GerarRelatorio()
{
    cdsEmpresa.close();
    cdsEmpresa.open();
    cdsInsumos.close();
    cdsInsumos.setCommandText(SqlInsumos(
        cdsFonte.fieldByName(QStringLiteral("font_sg_fonte"))->asString(), AnoDe(cdsPeriodo),
        MesDe(cdsPeriodo), OrdemDe(cdsPeriodo), chkCestaBasica->isChecked()));
    cdsInsumos.open();
    m_periodo->text = lkpPeriodo->currentText();
    Imprimir(rptInsumos);
}

} // namespace vosk::reports
