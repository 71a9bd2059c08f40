/*
 * Builds a landscape list of companies. Each detail row prints the code, the name with an address
 * line beneath it, a CNPJ or CPF chosen per row, and the state registration, and the report ends
 * with a line count. The constructor wires the data sets, lays out the report once and hooks the
 * per-row number; GerarRelatorio only requeries and prints.
 */
#include "client/reports/RptRelacaoEmpreendedoresFrm.h"

#include "client/reports/RelatorioPadrao.h"
#include "client/tabelas/TbEmpresa.h"

#include <QPushButton>

namespace vosk::reports {

TRptRelacaoEmpreendedoresForm::TRptRelacaoEmpreendedoresForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(QStringLiteral("Relatório de Empreendedores"), broker, parent)
{
    definirRelatorio(rptRelacaoEmpreendedores);
    nomearConjunto(cdsRelacaoEmpreendedores, "cdsRelacaoEmpreendedores");
    nomearConjunto(cdsEmpresa, "cdsEmpresa");
    dxButton2->setText(QStringLiteral("&Vizualizar"));
    PrepararLista(cdsRelacaoEmpreendedores, broker, SqlEmpresas());
    CalcularEndereco(cdsRelacaoEmpreendedores, NumeroEmpresa::SemNumero);
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Formatado);

    Report &r = rptRelacaoEmpreendedores;
    const double w = MontarLista(r, QPageLayout::Landscape, m_empresas, m_empresa, Titulo,
        {{1, 15, QStringLiteral("CÓDIGO"), Align::Right}, {18, 100, QStringLiteral("DESCRIÇÃO")},
            {207, 38, QStringLiteral("CNPJ / CPF "), Align::Right},
            {246, 37.3, QStringLiteral("INSC. ESTADUAL/RG"), Align::Right}},
        9, LinhaBranca, QStringLiteral("RptRelacaoEmpreendedoresForm"));

    Band &d = r.detail;
    Text *codigo = d.addField(1, 0.5, 15, 4, tb_empresa::empr_nr_codigo, QStringLiteral("00000"));
    codigo->align = Align::Right;
    d.addMemo(18, 0.5, 187.9, 4, tb_empresa::empr_tx_nome);
    d.addMemo(18, 4.5, 187.9, 4, QStringLiteral("Endereco_Empresa"));
    Text *numero = d.addText(207, 0.5, 38, 4, QString());
    numero->align = Align::Right;
    // Starts at 246 with width w - 247, so the last column ends one unit before the width
    // MontarLista returned.
    Text *inscricao = d.addField(246, 0.5, w - 247, 4, tb_empresa::empr_nr_insest_ident);
    inscricao->align = Align::Right;
    // Runs after every field has been added; a Text item added below this loop would keep its
    // default font.
    for (const auto &item : d.items()) {
        if (auto *t = dynamic_cast<Text *>(item.get()))
            t->font = FonteDetalhe();
    }
    // The number's text is set before each detail row prints, from the data set's current record,
    // so it follows the row being printed.
    d.beforePrint = [this, numero](Band &) {
        numero->text = NumeroFormatado(
            cdsRelacaoEmpreendedores.fieldByName(tb_empresa::empr_in_tipo)->asString(),
            cdsRelacaoEmpreendedores.fieldByName(tb_empresa::empr_nr_cnpj_cpf)->asString());
    };

    TotalDeLinhas(r, QStringLiteral("TOTAL DE EMPREENDEDORES ====>>"));
}

TRptRelacaoEmpreendedoresForm::~TRptRelacaoEmpreendedoresForm() = default;

QString TRptRelacaoEmpreendedoresForm::NumeroFormatado(const QString &tipo, const QString &numero)
{
    // Only an exact, case-sensitive "J" gives the CNPJ form; "j", an empty type or any other value
    // gives CPF.
    return tipo == QLatin1String("J") ? FormatarCnpj(numero) : FormatarCpf(numero);
}

// The company of the header is opened by its pipeline when the header first prints.
void TRptRelacaoEmpreendedoresForm::GerarRelatorio()
{
    cdsRelacaoEmpreendedores.close();
    cdsRelacaoEmpreendedores.open();
    Imprimir(rptRelacaoEmpreendedores);
}

} // namespace vosk::reports
