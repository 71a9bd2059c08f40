/*
 * Copies a BDI sheet's rows out of a dataset into LinhaBDIEmpreendimento values, then reshapes
 * them into the LinhaBDI form that the percentage and group calculations take.
 */
#include "client/budget/LinhasBDI.h"

#include "client/data/ClientDataSet.h"
#include "client/tabelas/TbBdi.h"

namespace vosk::budget {

QChar LetraDoCampo(const data::Field *f)
{
    const QString t = f->asString().trimmed();
    // Surrounding blanks are trimmed first, so a field holding " C " yields 'C'.
    return t.isEmpty() ? QChar() : t.at(0);
}

QList<LinhaBDIEmpreendimento> LerLinhasBDI(data::ClientDataSet &ds)
{
    QList<LinhaBDIEmpreendimento> linhas;
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            LinhaBDIEmpreendimento l;
            l.numero = ds.fieldByName(tb_bdi::bdii_nr_item)->asString();
            l.unidade = ds.fieldByName(tb_bdi::bdii_sg_unidade)->asString().trimmed();
            l.tipo = LetraDoCampo(ds.fieldByName(tb_bdi::bdii_in_tipo));
            l.grupoIncidencia = ds.fieldByName(tb_bdi::bdii_vl_incidencia)->asFloat();
            const data::Field *percentual = ds.fieldByName(tb_bdi::bdii_pr_incidencia);
            // A null percentage stays an empty optional; it becomes 0 only in PlanilhaBDI.
            if (!percentual->isNull())
                l.percentual = percentual->asFloat();
            linhas.append(l);
        });
    }
    return linhas;
}

QList<LinhaBDI> PlanilhaBDI(const QList<LinhaBDIEmpreendimento> &linhas)
{
    QList<LinhaBDI> planilha;
    for (const LinhaBDIEmpreendimento &l : linhas)
        planilha.append(
            {l.numero, l.unidade.isEmpty(), l.tipo, l.grupoIncidencia, l.percentual.value_or(0)});
    return planilha;
}

} // namespace vosk::budget
