#include "client/pricebase/InsumoEquipamento.h"

#include "client/data/ClientDataSet.h"
#include "client/pricebase/LeituraPeriodo.h"

namespace vosk::pricebase {

using data::ClientDataSet;

namespace {

std::optional<double> Real(ClientDataSet &ds, const char *campo)
{
    const data::Field *f = ds.fieldByName(QLatin1String(campo));
    if (f->isNull())
        return std::nullopt;
    return f->asFloat();
}

std::optional<int> Inteiro(ClientDataSet &ds, const char *campo)
{
    const data::Field *f = ds.fieldByName(QLatin1String(campo));
    if (f->isNull())
        return std::nullopt;
    return int(f->asInteger());
}

} // namespace

const QStringList &CamposTecnicosEquipamento()
{
    static const QStringList campos
        = {QStringLiteral("ipeq_vl_aquisicao"), QStringLiteral("ineq_vl_potencia"),
            QStringLiteral("ineq_nr_vida_util"), QStringLiteral("ineq_nr_horas_trab_ano"),
            QStringLiteral("ineq_vl_coef_manutencao"), QStringLiteral("ineq_vl_residual"),
            QStringLiteral("ineq_pr_uso_material"), QStringLiteral("ipeq_in_imp_seguro"),
            QStringLiteral("font_sg_fonte_comb"), QStringLiteral("insu_nr_codigo_comb")};
    return campos;
}

DadosTecnicosEquipamento LerDadosEquipamento(ClientDataSet &e)
{
    DadosTecnicosEquipamento d;
    d.aquisicao = Real(e, "ipeq_vl_aquisicao");
    d.potencia = Real(e, "ineq_vl_potencia");
    d.vidaUtil = Inteiro(e, "ineq_nr_vida_util");
    d.horasAno = Inteiro(e, "ineq_nr_horas_trab_ano");
    d.coefManutencao = Real(e, "ineq_vl_coef_manutencao");
    d.residual = Inteiro(e, "ineq_vl_residual");
    d.usoMaterial = Real(e, "ineq_pr_uso_material");
    d.incideSeguro = e.fieldByName(QStringLiteral("ipeq_in_imp_seguro"))->asString();
    return d;
}

std::optional<PrecoInsumo> PrecoDaLista(ClientDataSet &lista, const QString &campoFonte,
    const QString &campoCodigo, const QString &fonte, qint64 codigo)
{
    if (!lista.active() || fonte.isEmpty())
        return std::nullopt;
    if (!lista.locate(campoFonte + u';' + campoCodigo, {fonte.trimmed().toUpper(), codigo}))
        return std::nullopt;
    return PrecoInsumo {lista.fieldByName(QStringLiteral("inpr_vl_adotado"))->asFloat(),
        lista.fieldByName(QStringLiteral("inpr_vl_previsto"))->asFloat()};
}

PrecosEquipamento PrecosDasListas(
    ClientDataSet &e, ClientDataSet &equipe, ClientDataSet &combustiveis, ClientDataSet &maoDeObra)
{
    PrecosEquipamento p;
    p.combustivel = PrecoDaLista(combustiveis, QStringLiteral("font_sg_fonte_comb"),
        QStringLiteral("insu_nr_codigo_comb"),
        e.fieldByName(QStringLiteral("font_sg_fonte_comb"))->asString(),
        e.fieldByName(QStringLiteral("insu_nr_codigo_comb"))->asInteger());
    if (!equipe.active())
        return p;
    for (int i = 0; i < equipe.recordCount(); ++i) {
        const auto valor = [&](const char *campo) {
            return equipe.valueAt(i, equipe.fieldByName(QLatin1String(campo)));
        };
        MembroEquipePreco m;
        m.quantidade = Numero(valor("inem_qn_quantidade"));
        m.preco = PrecoDaLista(maoDeObra, QStringLiteral("font_sg_fonte_maodeobra"),
            QStringLiteral("insu_nr_codigo_maodeobra"),
            packet::toText(valor("font_sg_fonte_maodeobra")),
            qint64(Numero(valor("insu_nr_codigo_maodeobra"))));
        p.equipe << m;
    }
    return p;
}

void GravarCustoEquipamento(ClientDataSet &e, const CustoEquipamento &c)
{
    if (e.state() == data::DataSetState::Browse)
        e.edit();
    const std::pair<const char *, double> valores[] = {{"ipeq_vl_depreciacao", c.depreciacao},
        {"ipeq_vl_juros", c.juros}, {"ipeq_vl_manutencao", c.manutencao},
        {"ipeq_vl_material", c.material}, {"ipeq_vl_pessoal", c.pessoal},
        {"ipeq_vl_produtivo", c.produtivo}, {"ipeq_vl_improdutivo", c.improdutivo}};
    for (const auto &[campo, valor] : valores)
        e.fieldByName(QLatin1String(campo))->setValue(valor);
}

} // namespace vosk::pricebase
