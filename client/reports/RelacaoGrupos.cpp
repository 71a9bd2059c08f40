/*
 * Builds and prints the list of one group tree. The constructor derives the column names from the
 * table's prefix, prepares the group and company datasets, lays out the shared list header, one
 * detail row per group and a row count. GerarRelatorio refreshes both datasets and prints.
 */
#include "client/reports/RelacaoGrupos.h"

#include "client/reports/RelatorioPadrao.h"

namespace vosk::reports {

TRptRelacaoGruposForm::TRptRelacaoGruposForm(
    const Nomes &nomes, data::ConnectionBroker &broker, QWidget *parent)
    : TRptForm(nomes.titulo, broker, parent)
{
    definirRelatorio(rptGrupos);
    nomearConjunto(cdsGrupos, "cdsGrupos");
    nomearConjunto(cdsEmpresa, "cdsEmpresa");
    // With the prefix "gpin" these are gpin_nr_codigo, gpin_nr_codigo_pai and
    // gpin_tx_descricao_tree.
    const QString codigo = nomes.prefixo + QStringLiteral("_nr_codigo");
    const QString pai = nomes.prefixo + QStringLiteral("_nr_codigo_pai");
    const QString arvore = nomes.prefixo + QStringLiteral("_tx_descricao_tree");
    PrepararLista(cdsGrupos, broker,
        QStringLiteral("Select * from %1 order by %2").arg(nomes.tabela, arvore));
    PrepararEmpresa(cdsEmpresa, broker, NumeroEmpresa::Formatado);

    Report &r = rptGrupos;
    const double w = MontarLista(r, QPageLayout::Portrait, m_grupos, m_empresa,
        nomes.tituloRelatorio,
        {{1, 20, QStringLiteral("CÓDIGO"), Align::Center}, {25, 100, QStringLiteral("DESCRIÇÃO")}},
        4.5, LinhaBranca, nomes.identificador);
    Band &d = r.detail;
    Text *cod = d.addField(1, 0.5, 20, 4, codigo, QStringLiteral("00000"));
    cod->align = Align::Center;
    // The description takes the rest of the width that MontarLista returns, from 25 mm to 1 mm
    // short of the right margin (25 + w - 26 = w - 1).
    Text *descricao = d.addMemo(25, 0.5, w - 26, 4, arvore);
    // Only the roots of the tree (no parent) are bold.
    d.beforePrint = [this, cod, descricao, pai](Band &) {
        // This runs before every detail row, so each row overwrites the fonts of the one before. A
        // null parent code marks a root.
        const bool raiz = cdsGrupos.fieldByName(pai)->isNull();
        cod->font = descricao->font = FonteDetalhe(raiz);
    };

    TotalDeLinhas(r, nomes.total, codigo);
}

TRptRelacaoGruposForm::~TRptRelacaoGruposForm() = default;

void TRptRelacaoGruposForm::GerarRelatorio()
{
    // Closing before opening makes each print read the tables again instead of reusing rows loaded
    // earlier.
    cdsGrupos.close();
    cdsGrupos.open();
    cdsEmpresa.close();
    cdsEmpresa.open();
    Imprimir(rptGrupos);
}

} // namespace vosk::reports
