/*
 * Reads what the cost models need from the server through ConnectionBroker providers and turns it
 * into plain values: the settings row, one input or service with its price in a period, the edit
 * right, the statement that copies a charges model, and a period's text. Missing or empty results
 * come back as empty optionals or default values instead of errors. GravarColunaModelo writes a
 * computed column back into an already loaded sheet, posting only the rows that change.
 */
#include "client/budget/ModelosCusto.h"

#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/ControlesDesligados.h"
#include "client/pricebase/calc/BasePrecos.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/tabelas/TbServico.h"
#include "client/tabelas/TbServicoPreco.h"

#include <QHash>

#include <cmath>

namespace vosk::budget {

namespace {

QString texto(const data::ClientDataSet &ds, QLatin1String campo)
{
    const data::Field *f = ds.findField(campo);
    return f ? f->asString().trimmed() : QString();
}

int inteiro(const data::ClientDataSet &ds, QLatin1String campo)
{
    const data::Field *f = ds.findField(campo);
    return f ? int(f->asInteger()) : 0;
}

} // namespace

QString TextoPeriodoModelo(const PeriodoModelo &periodo)
{
    return pricebase::TextoPeriodo({periodo.ano, periodo.mes, periodo.ordem});
}

QString ComandoCopiaEncargos(const QString &procedimento, bool firebird,
    const PeriodoModelo &origem, const PeriodoModelo &destino)
{
    // Each arg fills the lowest remaining placeholder, so the order is origin then destination;
    // for example, origin 2024/2/1 and destination 2024/3/1 give "2024, 2, 1, 2024, 3, 1".
    const QString numeros = QStringLiteral("%1, %2, %3, %4, %5, %6")
                                .arg(origem.ano)
                                .arg(origem.mes)
                                .arg(origem.ordem)
                                .arg(destino.ano)
                                .arg(destino.mes)
                                .arg(destino.ordem);
    if (firebird)
        return QStringLiteral("EXECUTE PROCEDURE %1(%2)").arg(procedimento, numeros);
    return QStringLiteral("EXEC %1 %2").arg(procedimento, numeros);
}

bool PodeAlterarModelo(const QString &indice1, const QString &fontePadrao, const QString &perfil,
    bool exigirFontePadrao)
{
    // The installation is checked first and the source only when asked. Both comparisons trim but
    // are case-sensitive, while the role below is compared in lower case, so "RO_ADMIN " also
    // passes.
    if (indice1.trimmed() != QLatin1String("DUVAK"))
        return false;
    if (exigirFontePadrao && fontePadrao.trimmed() != QLatin1String("VOSK"))
        return false;
    return perfil.trimmed().toLower() == QLatin1String("ro_admin");
}

ConfigModelo LerConfigModelo(data::ConnectionBroker &broker)
{
    data::ClientDataSet ds;
    ds.setData(broker.GetRecords(QStringLiteral("dspConfig"), {}));
    ConfigModelo c;
    // With no settings row every field keeps its default: indice1 is empty, so PodeAlterarModelo
    // answers false, and fechado is {0, 0, 0}, which valido() rejects.
    if (ds.isEmpty())
        return c;
    c.indice1 = texto(ds, tb_config::conf_sg_indice_1);
    c.fontePadrao = texto(ds, tb_config::conf_sg_fonte_padrao);
    c.fechado = {inteiro(ds, tb_config::conf_nr_ano_fechado),
        inteiro(ds, tb_config::conf_nr_mes_fechado), inteiro(ds, tb_config::conf_nr_ordem_fechado)};
    c.fonteTransporte = texto(ds, tb_config::conf_sg_fonte_transporte);
    c.codigoTransporte = inteiro(ds, tb_config::conf_nr_codigo_transporte);
    c.fonteRefeicao = texto(ds, tb_config::conf_sg_fonte_refeicao);
    c.codigoRefeicao = inteiro(ds, tb_config::conf_nr_codigo_refeicao);
    return c;
}

std::optional<InsumoModelo> LerInsumoModelo(
    data::ConnectionBroker &broker, const QString &fonte, int codigo, const PeriodoModelo &periodo)
{
    // The input is refused before any server call, so an empty source or a code of 0 or less never
    // reaches dspGetInsumo.
    if (fonte.trimmed().isEmpty() || codigo <= 0)
        return std::nullopt;
    data::ClientDataSet ds;
    ds.setData(broker.GetRecords(QStringLiteral("dspGetInsumo"),
        {{QStringLiteral("FONT_SG_FONTE"), fonte.trimmed()},
            {QStringLiteral("INSU_NR_CODIGO"), qint64(codigo)},
            {QStringLiteral("PERI_NR_ANO"), qint64(periodo.ano)},
            {QStringLiteral("PERI_NR_MES"), qint64(periodo.mes)},
            {QStringLiteral("PERI_NR_ORDEM"), qint64(periodo.ordem)}}));
    if (ds.isEmpty())
        return std::nullopt;
    InsumoModelo insumo;
    insumo.descricao = texto(ds, tb_insumo::insu_tx_descricao);
    insumo.unidade = texto(ds, tb_insumo::insu_sg_unidade);
    // Unlike the tolerant helpers, fieldByName is used here because the price column is expected
    // in every dspGetInsumo answer.
    insumo.preco = ds.fieldByName(tb_insumo_preco::inpr_vl_adotado)->asFloat();
    data::ClientDataSet grupo;
    grupo.setData(broker.GetRecords(QStringLiteral("dspGrupoInsumo"), {}));
    // The whole group list is fetched and searched by the input's group code. When no group
    // matches, tipoGrupo stays empty; a group with an empty type gives a space.
    if (grupo.locate(tb_grupo_insumo::gpin_nr_codigo,
            {packet::Value(qint64(inteiro(ds, tb_grupo_insumo::gpin_nr_codigo)))})) {
        const QString tipo = texto(grupo, tb_grupo_insumo::gpin_in_tipo);
        insumo.tipoGrupo = tipo.isEmpty() ? QChar(u' ') : tipo.at(0);
    }
    return insumo;
}

QString AvisoSemPreco(
    const QString &tipo, const QString &fonte, int codigo, const PeriodoModelo &periodo)
{
    // For example, tipo "insumo", no source and code 12 give "Informe a fonte do insumo 12."
    if (fonte.trimmed().isEmpty())
        return QStringLiteral("Informe a fonte do %1 %2.").arg(tipo, QString::number(codigo));
    return QStringLiteral("O %1 %2 %3 não tem preço em %4.")
        .arg(tipo, fonte.trimmed(), QString::number(codigo), TextoPeriodoModelo(periodo));
}

std::optional<InsumoModelo> LerServicoModelo(
    data::ConnectionBroker &broker, const QString &fonte, int codigo, const PeriodoModelo &periodo)
{
    if (fonte.trimmed().isEmpty() || codigo <= 0)
        return std::nullopt;
    data::ClientDataSet ds;
    ds.setData(broker.GetRecords(QStringLiteral("dspGetServico"),
        {{QStringLiteral("FONT_SG_FONTE"), fonte.trimmed()},
            {QStringLiteral("SERV_NR_CODIGO"), qint64(codigo)},
            {QStringLiteral("PERI_NR_ANO"), qint64(periodo.ano)},
            {QStringLiteral("PERI_NR_MES"), qint64(periodo.mes)},
            {QStringLiteral("PERI_NR_ORDEM"), qint64(periodo.ordem)}}));
    if (ds.isEmpty())
        return std::nullopt;
    // Services carry no group kind, so tipoGrupo is always empty here.
    return InsumoModelo {texto(ds, tb_servico::serv_tx_descricao),
        texto(ds, tb_servico::serv_sg_unidade),
        ds.fieldByName(tb_servico_preco::svpr_vl_unitario)->asFloat(), std::nullopt};
}

} // namespace vosk::budget

namespace vosk::budget {

void GravarColunaModelo(
    data::ClientDataSet &ds, const QString &campo, const QList<std::optional<double>> &valores)
{
    // recNo is 1-based and 0 when the set is empty; it is kept so the cursor can be put back after
    // the loop moves it.
    const int atual = ds.recNo();
    const data::ControlesDesligados controles(ds);
    // The loop stops at whichever ends first, so rows beyond the list and values beyond the rows
    // are left alone.
    for (int r = 0; r < ds.recordCount() && r < valores.size(); ++r) {
        const std::optional<double> &v = valores.at(r);
        if (!v)
            continue;
        ds.setRecNo(r + 1);
        data::Field *f = ds.fieldByName(campo);
        // The tolerance is half a unit of the field's last decimal. Scale 2 gives 0.005, so a
        // stored 10.25 and a new 10.254 count as equal and the row is not posted; a scale of 0
        // falls back to 5e-5.
        const double tolerancia = f->scale() > 0 ? 0.5 * std::pow(10.0, -f->scale()) : 5e-5;
        // A null field is always written, whatever the new value.
        if (!f->isNull() && std::abs(f->asFloat() - *v) < tolerancia)
            continue;
        ds.edit();
        data::GravarArredondado(*f, *v);
        ds.post();
    }
    // The cursor is restored and clamped to the row count; an empty set (atual 0) is left where it
    // is.
    if (atual > 0)
        ds.setRecNo(std::min(atual, ds.recordCount()));
}

} // namespace vosk::budget
