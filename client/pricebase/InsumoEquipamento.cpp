/*
 * Bridges the equipment page's datasets and the hourly cost engine. LerDadosEquipamento and
 * PrecosDasListas turn the current equipment record, its crew rows and two price lists into the
 * engine's inputs. GravarCustoEquipamento then writes the computed costs back. Every price lookup
 * goes through PrecoDaLista, which gives an empty result when the list is closed, the source is
 * empty or no row matches.
 */
#include "client/pricebase/InsumoEquipamento.h"

#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/tabelas/TbInsumoPrecoEquipMao.h"
#include "client/tabelas/TbInsumoPrecoEquipamento.h"

namespace vosk::pricebase {

using data::ClientDataSet;

namespace {

// Keeps an empty column distinct from zero: a null field gives nullopt, otherwise its float value.
std::optional<double> Real(ClientDataSet &ds, QLatin1String campo)
{
    const data::Field *f = ds.fieldByName(campo);
    if (f->isNull())
        return std::nullopt;
    return f->asFloat();
}

// As Real, but the field's integer value is narrowed to int.
std::optional<int> Inteiro(ClientDataSet &ds, QLatin1String campo)
{
    const data::Field *f = ds.fieldByName(campo);
    if (f->isNull())
        return std::nullopt;
    return int(f->asInteger());
}

} // namespace

const QStringList &CamposTecnicosEquipamento()
{
    // Built once on the first call and shared by every caller.
    static const QStringList campos = {tb_insumo_preco_equipamento::ipeq_vl_aquisicao,
        tb_insumo_preco_equipamento::ineq_vl_potencia,
        tb_insumo_preco_equipamento::ineq_nr_vida_util,
        tb_insumo_preco_equipamento::ineq_nr_horas_trab_ano,
        tb_insumo_preco_equipamento::ineq_vl_coef_manutencao,
        tb_insumo_preco_equipamento::ineq_vl_residual,
        tb_insumo_preco_equipamento::ineq_pr_uso_material,
        tb_insumo_preco_equipamento::font_sg_fonte_comb,
        tb_insumo_preco_equipamento::insu_nr_codigo_comb,
        tb_insumo_preco_equipamento::ipeq_in_imp_seguro};
    return campos;
}

DadosTecnicosEquipamento LerDadosEquipamento(ClientDataSet &e)
{
    DadosTecnicosEquipamento d;
    d.aquisicao = Real(e, tb_insumo_preco_equipamento::ipeq_vl_aquisicao);
    d.potencia = Real(e, tb_insumo_preco_equipamento::ineq_vl_potencia);
    d.vidaUtil = Inteiro(e, tb_insumo_preco_equipamento::ineq_nr_vida_util);
    d.horasAno = Inteiro(e, tb_insumo_preco_equipamento::ineq_nr_horas_trab_ano);
    d.coefManutencao = Real(e, tb_insumo_preco_equipamento::ineq_vl_coef_manutencao);
    d.residual = Inteiro(e, tb_insumo_preco_equipamento::ineq_vl_residual);
    d.usoMaterial = Real(e, tb_insumo_preco_equipamento::ineq_pr_uso_material);
    // Read as text, without the null check the other values get.
    d.incideSeguro = e.fieldByName(tb_insumo_preco_equipamento::ipeq_in_imp_seguro)->asString();
    return d;
}

std::optional<PrecoInsumo> PrecoDaLista(ClientDataSet &lista, const QString &campoFonte,
    const QString &campoCodigo, const QString &fonte, qint64 codigo)
{
    if (!lista.active() || fonte.isEmpty())
        return std::nullopt;
    // The key joins both field names with ';' and normalizes the source, so " ab " matches a
    // stored "AB". The code is compared as given.
    if (!lista.locate(campoFonte + u';' + campoCodigo, {fonte.trimmed().toUpper(), codigo}))
        return std::nullopt;
    // Both the adopted and the forecast price come from the located row.
    return PrecoInsumo {lista.fieldByName(tb_insumo_preco::inpr_vl_adotado)->asFloat(),
        lista.fieldByName(tb_insumo_preco::inpr_vl_previsto)->asFloat()};
}

PrecosEquipamento PrecosDasListas(
    ClientDataSet &e, ClientDataSet &equipe, ClientDataSet &combustiveis, ClientDataSet &maoDeObra)
{
    PrecosEquipamento p;
    p.combustivel = PrecoDaLista(combustiveis, tb_insumo_preco_equipamento::font_sg_fonte_comb,
        tb_insumo_preco_equipamento::insu_nr_codigo_comb,
        e.fieldByName(tb_insumo_preco_equipamento::font_sg_fonte_comb)->asString(),
        e.fieldByName(tb_insumo_preco_equipamento::insu_nr_codigo_comb)->asInteger());
    // A closed crew dataset leaves the crew empty but keeps the fuel price already found.
    if (!equipe.active())
        return p;
    for (int i = 0; i < equipe.recordCount(); ++i) {
        // Reads row i's value by position through valueAt, one field at a time.
        const auto valor
            = [&](QLatin1String campo) { return equipe.valueAt(i, equipe.fieldByName(campo)); };
        MembroEquipePreco m;
        m.quantidade = Numero(valor(tb_insumo_preco_equip_mao::inem_qn_quantidade));
        // Each member's labour price is looked up in the labour list by that row's source and
        // code. A member missing there gets an empty price.
        m.preco = PrecoDaLista(maoDeObra, tb_insumo_preco_equip_mao::font_sg_fonte_maodeobra,
            tb_insumo_preco_equip_mao::insu_nr_codigo_maodeobra,
            packet::toText(valor(tb_insumo_preco_equip_mao::font_sg_fonte_maodeobra)),
            qint64(Numero(valor(tb_insumo_preco_equip_mao::insu_nr_codigo_maodeobra))));
        p.equipe << m;
    }
    return p;
}

void GravarCustoEquipamento(ClientDataSet &e, const CustoEquipamento &c)
{
    // Only browse mode triggers edit; a record already being inserted or edited is written as it
    // is.
    if (e.state() == data::DataSetState::Browse)
        e.edit();
    const std::pair<QLatin1String, double> valores[]
        = {{tb_insumo_preco_equipamento::ipeq_vl_depreciacao, c.depreciacao},
            {tb_insumo_preco_equipamento::ipeq_vl_juros, c.juros},
            {tb_insumo_preco_equipamento::ipeq_vl_manutencao, c.manutencao},
            {tb_insumo_preco_equipamento::ipeq_vl_material, c.material},
            {tb_insumo_preco_equipamento::ipeq_vl_pessoal, c.pessoal},
            {tb_insumo_preco_equipamento::ipeq_vl_produtivo, c.produtivo},
            {tb_insumo_preco_equipamento::ipeq_vl_improdutivo, c.improdutivo}};
    // Each of the seven values is stored through data::GravarArredondado.
    for (const auto &[campo, valor] : valores)
        data::GravarArredondado(*e.fieldByName(campo), valor);
}

} // namespace vosk::pricebase
