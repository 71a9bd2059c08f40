#include "client/budget/LinhasEncargo.h"

#include "client/budget/campos/CamposEncargo.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"

#include <cmath>
#include <optional>

namespace vosk::budget {

namespace {

using namespace campos::encargo;

std::optional<double> opcional(const data::Field *f)
{
    return f->isNull() ? std::nullopt : std::optional<double>(f->asFloat());
}

bool mesmoValor(const std::optional<double> &a, const std::optional<double> &b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return std::abs(*a - *b) < 0.00005;
}

} // namespace

QList<LinhaEncargo> LerLinhasEncargo(data::ClientDataSet &ds)
{
    QList<LinhaEncargo> linhas;
    if (!ds.active())
        return linhas;
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.withRecord(r, [&] {
            LinhaEncargo l;
            l.item = ds.fieldByName(Item)->asString();
            l.descricao = ds.fieldByName(Descricao)->asString();
            l.unidade = ds.fieldByName(Unidade)->asString().trimmed();
            l.formula = ds.fieldByName(Formula)->asString();
            l.valor = opcional(ds.fieldByName(Valor));
            l.sinal = ds.fieldByName(Sinal)->asString().trimmed();
            l.fonte = ds.fieldByName(Fonte)->asString();
            l.insumo = int(ds.fieldByName(Insumo)->asInteger());
            linhas.append(l);
        });
    }
    return linhas;
}

void GravarLinhasEncargo(data::ClientDataSet &ds, const QList<LinhaEncargo> &linhas)
{
    const int atual = ds.recNo();
    const data::ControlesDesligados controles(ds);
    for (int r = 0; r < ds.recordCount() && r < linhas.size(); ++r) {
        ds.setRecNo(r + 1);
        const LinhaEncargo &l = linhas.at(r);
        data::Field *formula = ds.fieldByName(Formula);
        data::Field *valor = ds.fieldByName(Valor);
        const bool outraFormula = formula->asString() != l.formula;
        const bool outroValor = !mesmoValor(opcional(valor), l.valor);
        if (!outraFormula && !outroValor)
            continue;
        ds.edit();
        if (outraFormula)
            formula->setAsString(l.formula);
        if (outroValor) {
            if (l.valor)
                data::GravarArredondado(*valor, *l.valor);
            else
                valor->clear();
        }
        ds.post();
    }
    if (atual > 0)
        ds.setRecNo(std::min(atual, ds.recordCount()));
}

LinhaFormula LinhaFormulaAtual(data::ClientDataSet &ds)
{
    return {ds.fieldByName(Item)->asString().trimmed().toUpper(),
        ds.fieldByName(Formula)->asString(), ds.fieldByName(Valor)->asFloat()};
}

RecalculoEncargos RecalcularAposGravar(
    data::ClientDataSet &ds, const LinhaFormula &antes, RegraSinal regra)
{
    RecalculoEncargos resultado;
    const QString item = ds.fieldByName(Item)->asString().trimmed().toUpper();
    QList<LinhaEncargo> linhas = LerLinhasEncargo(ds);
    QList<LinhaFormula> formulas;
    int indice = -1;
    for (const LinhaEncargo &l : std::as_const(linhas)) {
        if (l.item.trimmed().toUpper() == item)
            indice = int(formulas.size());
        formulas.append({l.item.trimmed().toUpper(), l.formula, l.valor.value_or(0)});
    }
    if (indice >= 0) {
        const ResultadoRecalculo r = AposGravarLinhaFormula(formulas, indice, antes);
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const LinhaFormula &f = r.linhas.at(i);
            if (f.formula != formulas.at(i).formula)
                linhas[i].formula = f.formula;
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
    if (ds.state() != data::DataSetState::Insert)
        return;
    data::Field *sinal = ds.fieldByName(Sinal);
    const QString novo
        = SinalDaLinhaDigitada(ds.fieldByName(Unidade)->asString(), sinal->asString());
    if (novo != sinal->asString())
        sinal->setAsString(novo);
}

double TotalizarLinhasEncargo(data::ClientDataSet &ds, RegraSinal regra)
{
    const TotaisEncargos t = TotalizarEncargosSociais(LerLinhasEncargo(ds), regra);
    GravarLinhasEncargo(ds, t.linhas);
    return t.total;
}

} // namespace vosk::budget
