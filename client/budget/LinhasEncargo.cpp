/*
 * Moves social-charge sheet rows between a dataset and the calculation types. LerLinhasEncargo
 * reads every row in order; GravarLinhasEncargo writes back, by position, only the formulas and
 * values that differ. An edit is a two-step sequence: LinhaFormulaAtual captures the row as its
 * edit starts, and RecalcularAposGravar later uses that snapshot to rename, recompute and total
 * the sheet. TotalizarLinhasEncargo runs only the totalling step.
 */
#include "client/budget/LinhasEncargo.h"

#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/tabelas/TbEncargoSocial.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"

#include <cmath>
#include <optional>

namespace vosk::budget {

namespace {

std::optional<double> opcional(const data::Field *f)
{
    // Keeps an empty value apart from a zero value.
    return f->isNull() ? std::nullopt : std::optional<double>(f->asFloat());
}

bool mesmoValor(const std::optional<double> &a, const std::optional<double> &b)
{
    // Two empty values count as equal; an empty value against a filled one counts as different.
    if (!a || !b)
        return a.has_value() == b.has_value();
    // The tolerance is 0.00005: 2.50001 and 2.50004 count as the same, while 2.5 and 2.5001
    // differ.
    return std::abs(*a - *b) < 0.00005;
}

} // namespace

QList<LinhaEncargo> LerLinhasEncargo(data::ClientDataSet &ds)
{
    QList<LinhaEncargo> linhas;
    // A closed dataset yields an empty list.
    if (!ds.active())
        return linhas;
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            LinhaEncargo l;
            l.item = ds.fieldByName(tb_encargo_social::enci_nr_item)->asString();
            l.descricao = ds.fieldByName(tb_encargo_social::enci_tx_descricao)->asString();
            l.unidade = ds.fieldByName(tb_encargo_social::enci_sg_unidade)->asString().trimmed();
            l.formula = ds.fieldByName(tb_encargo_social::enci_tx_formula)->asString();
            l.valor = opcional(ds.fieldByName(tb_encargo_social::enci_vl_item));
            l.sinal = ds.fieldByName(tb_encargo_social::enci_in_sinal)->asString().trimmed();
            l.fonte = ds.fieldByName(tb_fonte::font_sg_fonte)->asString();
            l.insumo = int(ds.fieldByName(tb_insumo::insu_nr_codigo)->asInteger());
            linhas.append(l);
        });
    }
    return linhas;
}

void GravarLinhasEncargo(data::ClientDataSet &ds, const QList<LinhaEncargo> &linhas)
{
    // recNo is 1-based; it is kept so the cursor can be put back at the end.
    const int atual = ds.recNo();
    const data::ControlesDesligados controles(ds);
    // Rows are paired by position and the loop stops at the shorter side, so linhas must follow
    // the dataset's order.
    for (int r = 0; r < ds.recordCount() && r < linhas.size(); ++r) {
        // r counts from 0 and setRecNo counts from 1, hence the +1.
        ds.setRecNo(r + 1);
        const LinhaEncargo &l = linhas.at(r);
        data::Field *formula = ds.fieldByName(tb_encargo_social::enci_tx_formula);
        data::Field *valor = ds.fieldByName(tb_encargo_social::enci_vl_item);
        const bool outraFormula = formula->asString() != l.formula;
        const bool outroValor = !mesmoValor(opcional(valor), l.valor);
        // Unchanged rows are never edited or posted, so their row events do not run.
        if (!outraFormula && !outroValor)
            continue;
        ds.edit();
        if (outraFormula)
            formula->setAsString(l.formula);
        if (outroValor) {
            // A filled value is written through GravarArredondado; an empty one clears the field.
            if (l.valor)
                data::GravarArredondado(*valor, *l.valor);
            else
                valor->clear();
        }
        ds.post();
    }
    // A recNo of 0 means there was no current row, so nothing is restored; otherwise the cursor is
    // clamped to the record count.
    if (atual > 0)
        ds.setRecNo(std::min(atual, ds.recordCount()));
}

LinhaFormula LinhaFormulaAtual(data::ClientDataSet &ds)
{
    // The item is trimmed and upper-cased, the same form RecalcularAposGravar compares against.
    return {ds.fieldByName(tb_encargo_social::enci_nr_item)->asString().trimmed().toUpper(),
        ds.fieldByName(tb_encargo_social::enci_tx_formula)->asString(),
        ds.fieldByName(tb_encargo_social::enci_vl_item)->asFloat()};
}

RecalculoEncargos RecalcularAposGravar(
    data::ClientDataSet &ds, const LinhaFormula &antes, RegraSinal regra)
{
    RecalculoEncargos resultado;
    // This is the posted row, still under the cursor after the post.
    const QString item
        = ds.fieldByName(tb_encargo_social::enci_nr_item)->asString().trimmed().toUpper();
    QList<LinhaEncargo> linhas = LerLinhasEncargo(ds);
    QList<LinhaFormula> formulas;
    int indice = -1;
    // If several rows carry the same item, the last one sets indice; empty values enter the
    // formulas as 0.
    for (const LinhaEncargo &l : std::as_const(linhas)) {
        if (l.item.trimmed().toUpper() == item)
            indice = int(formulas.size());
        formulas.append({l.item.trimmed().toUpper(), l.formula, l.valor.value_or(0)});
    }
    // If the posted item is not found, the formula step is skipped but the groups are still
    // totalled and written.
    if (indice >= 0) {
        const ResultadoRecalculo r = AposGravarLinhaFormula(formulas, indice, antes);
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const LinhaFormula &f = r.linhas.at(i);
            // Only formulas that came back different, such as a renamed item reference, are copied
            // over.
            if (f.formula != formulas.at(i).formula)
                linhas[i].formula = f.formula;
            // Values are taken only for the posted row and the rows listed as recalculated; the
            // other rows keep their own values, including empty ones.
            if (i == indice || r.recalculados.contains(f.item))
                linhas[i].valor = f.valor;
        }
        resultado.erros = r.erros;
        resultado.aviso = r.aviso;
    }
    const TotaisEncargos t = TotalizarEncargosSociais(std::move(linhas), regra);
    GravarLinhasEncargo(ds, t.linhas);
    resultado.total = t.total;
    return resultado;
}

void AssinarLinhaDigitada(data::ClientDataSet &ds)
{
    // Only inserted rows are signed; edited rows keep their sign as it stands.
    if (ds.state() != data::DataSetState::Insert)
        return;
    data::Field *sinal = ds.fieldByName(tb_encargo_social::enci_in_sinal);
    const QString novo = SinalDaLinhaDigitada(
        ds.fieldByName(tb_encargo_social::enci_sg_unidade)->asString(), sinal->asString());
    // The field is written only when the sign actually changes.
    if (novo != sinal->asString())
        sinal->setAsString(novo);
}

double TotalizarLinhasEncargo(data::ClientDataSet &ds, RegraSinal regra)
{
    // Reads the rows, totals the groups by regra, writes back what changed, and returns the
    // sheet's total.
    const TotaisEncargos t = TotalizarEncargosSociais(LerLinhasEncargo(ds), regra);
    GravarLinhasEncargo(ds, t.linhas);
    return t.total;
}

} // namespace vosk::budget
