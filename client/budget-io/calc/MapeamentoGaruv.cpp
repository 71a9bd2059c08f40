#include "client/budget-io/calc/MapeamentoGaruv.h"

#include "client/budget/calc/NumeroItem.h"
#include "core/Numeros.h"

#include <cmath>

namespace vosk::budgetio {

namespace {

QVariant De(const RegistroGaruv &r, const char *coluna)
{
    return r.value(QLatin1String(coluna));
}

QString TextoDe(const RegistroGaruv &r, const char *coluna)
{
    const QVariant v = De(r, coluna);
    return v.isNull() ? QString() : v.toString();
}

void Zerar(Colunas &c, std::initializer_list<const char *> colunas)
{
    for (const char *coluna : colunas)
        c.append({QLatin1String(coluna), 0.0});
}

} // namespace

QString UnidadeTempoCronograma(const QVariant &codigo)
{
    const QString c = codigo.isNull() ? QString() : codigo.toString();
    if (c == u"A")
        return QStringLiteral("S");
    if (c == u"B")
        return QStringLiteral("Q");
    if (c == u"D")
        return QStringLiteral("A");
    return QStringLiteral("M"); // 'C', and any other value
}

QString IndicadorCalculado(const QVariant &indicador)
{
    return !indicador.isNull() && indicador.toString() == u"C" ? QStringLiteral("C")
                                                               : QStringLiteral("A");
}

QVariant InteiroMetadePar(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return QVariant();
    bool ok = false;
    const double v = valor.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return valor; // left to the column's conversion, which refuses it
    const double inteiro = std::nearbyint(v); // the default rounding: halves to even
    if (std::abs(inteiro) >= 9007199254740992.0) // 2^53: beyond any column
        return inteiro;
    return qint64(inteiro);
}

QString TipoLinhaOrcamento(const QString &numeroItem, const QString &unidade)
{
    return budget::NivelItem(numeroItem) == 1 || unidade.trimmed().isEmpty() ? QStringLiteral("G")
                                                                             : QStringLiteral("I");
}

qint64 CodigoEmpreendimentoGaruv(qint64 proposto, bool existe, bool previa, const QVariant &lacuna)
{
    if (!existe || previa)
        return proposto;
    const qint64 codigo = lacuna.isNull() ? 0 : lacuna.toLongLong();
    return codigo > 0 ? codigo : 1;
}

Colunas CabecalhoGaruv(const RegistroGaruv &obra, qint64 codigo, const QDateTime &agora)
{
    const QVariant responsavel = De(obra, "obra_nm_responsavel");
    Colunas c = {
        {QStringLiteral("empr_nr_codigo"), codigo},
        {QStringLiteral("empr_tx_descricao"), De(obra, "obra_tx_objeto")},
        {QStringLiteral("empr_nr_codigo_empresa"), 1},
        {QStringLiteral("empr_nm_responsavel"), responsavel},
        {QStringLiteral("empr_tx_operador"), responsavel},
        {QStringLiteral("empr_in_encargo_social"),
            IndicadorCalculado(De(obra, "obra_in_encargo_social"))},
        {QStringLiteral("empr_pr_encargo_social"), De(obra, "obra_pr_encargo_social")},
        {QStringLiteral("empr_in_bdi"), IndicadorCalculado(De(obra, "obra_in_bdi"))},
        {QStringLiteral("empr_pr_bdi"), De(obra, "obra_pr_bdi")},
        {QStringLiteral("empr_vl_custo_direto"), De(obra, "obra_vl_custo_direto")},
        {QStringLiteral("empr_vl_admin_obra"), De(obra, "obra_vl_custo_indireto")},
        {QStringLiteral("empr_vl_encargo_fiscal"), De(obra, "obra_vl_imposto")},
        {QStringLiteral("empr_vl_faturamento"), De(obra, "obra_vl_faturamento_total")},
        {QStringLiteral("peri_nr_ano"), De(obra, "obra_nr_ano_ref")},
        {QStringLiteral("peri_nr_mes"), De(obra, "obra_nr_mes_ref")},
        {QStringLiteral("peri_nr_ordem"), 1},
        {QStringLiteral("empr_tx_observacao"), De(obra, "obra_tx_observacao")},
        {QStringLiteral("empr_in_periodo_cronograma"),
            UnidadeTempoCronograma(De(obra, "obra_in_periodo"))},
        {QStringLiteral("empr_nr_periodo_cronograma"), De(obra, "obra_nr_periodo_exec")},
        {QStringLiteral("empr_in_imported"), QStringLiteral("S")},
        {QStringLiteral("empr_in_calculo_automatico"), QStringLiteral("N")},
        {QStringLiteral("empr_in_calculo_refeicao"), QStringLiteral("N")},
        {QStringLiteral("empr_in_calculo_transporte"), QStringLiteral("N")},
        {QStringLiteral("empr_dt_cadastro"), agora},
    };
    Zerar(c,
        {"empr_vl_admin_central", "empr_vl_lucro", "empr_vl_total_equipamento",
            "empr_vl_total_material", "empr_vl_total_maodeobra", "empr_vl_total_encargosocial",
            "empr_vl_total_terceiro", "empr_vl_total_outros"});
    return c;
}

Colunas ObraGaruv(const RegistroGaruv &obra, qint64 codigo)
{
    const QVariant custoDireto = De(obra, "obra_vl_custo_direto");
    Colunas c = {
        {QStringLiteral("empr_nr_codigo"), codigo},
        {QStringLiteral("obra_nr_codigo"), 1},
        {QStringLiteral("obra_tx_descricao"), De(obra, "obra_tx_objeto")},
        {QStringLiteral("obra_tx_endereco"), De(obra, "obra_tx_localizacao")},
        {QStringLiteral("obra_tx_municipio"), QStringLiteral("Varonde")},
        {QStringLiteral("obra_sg_estado"), QStringLiteral("BV")},
        {QStringLiteral("obra_nr_periodo_inicio"), 1},
        {QStringLiteral("obra_nr_periodo_cronograma"), De(obra, "obra_nr_periodo_exec")},
        {QStringLiteral("obra_vl_custo_direto_unico"), custoDireto},
        {QStringLiteral("obra_vl_custo_direto"), custoDireto},
        {QStringLiteral("obra_vl_admin_obra"), De(obra, "obra_vl_custo_indireto")},
        {QStringLiteral("obra_vl_encargo_fiscal"), De(obra, "obra_vl_imposto")},
        {QStringLiteral("obra_vl_faturamento"), De(obra, "obra_vl_faturamento_total")},
        {QStringLiteral("obra_tx_observacao"), De(obra, "obra_tx_observacao")},
    };
    Zerar(c,
        {"obra_vl_admin_central", "obra_vl_lucro", "obra_vl_total_equipamento",
            "obra_vl_total_material", "obra_vl_total_maodeobra", "obra_vl_total_encargosocial",
            "obra_vl_total_terceiro", "obra_vl_total_outros"});
    c.append({QStringLiteral("obra_nr_fator_multiplicador"), 1});
    return c;
}

Colunas OrcamentoGaruv(
    const RegistroGaruv &linha, qint64 codigo, const std::optional<ConversaoServico> &conversao)
{
    const QString numero = TextoDe(linha, "orca_nr_item");
    const QString unidade = TextoDe(linha, "orca_sg_unidade");
    Colunas c = {
        {QStringLiteral("empr_nr_codigo"), codigo},
        {QStringLiteral("obra_nr_codigo"), 1},
        {QStringLiteral("orca_nr_codigo"), De(linha, "orca_cd_item")},
        {QStringLiteral("orca_nr_item"), De(linha, "orca_nr_item")},
    };
    if (conversao) {
        c.append({QStringLiteral("font_sg_fonte"), conversao->fonte});
        c.append({QStringLiteral("orca_in_serv_insu"), QStringLiteral("S")});
        c.append({QStringLiteral("serv_nr_codigo"), conversao->servico});
    }
    c.append({QStringLiteral("orca_tx_descricao"), De(linha, "orca_tx_descricao")});
    c.append({QStringLiteral("orca_sg_unidade"), De(linha, "orca_sg_unidade")});
    if (!unidade.trimmed().isEmpty()) {
        const QVariant quantidade = De(linha, "orca_qn_quantidade");
        const QVariant custo = De(linha, "orca_vl_preco_custo");
        c.append({QStringLiteral("orca_qn_quantidade_unico"), quantidade});
        c.append({QStringLiteral("orca_qn_quantidade"), quantidade});
        c.append({QStringLiteral("orca_vl_preco_custo"), custo});
        c.append({QStringLiteral("orca_vl_preco_venda"), De(linha, "orca_vl_preco_venda")});
        const double q = ValorNumerico(quantidade);
        const double p = ValorNumerico(custo);
        if (p > 0 && q > 0) {
            const double total = Arredondar(p * q, 2);
            c.append({QStringLiteral("orca_vl_total_custo"), total});
            c.append({QStringLiteral("orca_vl_total_custo_unico"), total});
        }
    }
    const QVariant total = De(linha, "orca_vl_total");
    c.append({QStringLiteral("orca_vl_total_venda_unico"), total});
    c.append({QStringLiteral("orca_vl_total_venda"), total});
    c.append({QStringLiteral("orca_pr_item"), De(linha, "orca_pr_item")});
    c.append({QStringLiteral("orca_in_item"), TipoLinhaOrcamento(numero, unidade)});
    return c;
}

Colunas CronogramaGaruv(const RegistroGaruv &linha, qint64 codigo)
{
    return {
        {QStringLiteral("empr_nr_codigo"), codigo},
        {QStringLiteral("obra_nr_codigo"), 1},
        {QStringLiteral("orca_nr_codigo"), De(linha, "orca_cd_item")},
        {QStringLiteral("cron_nr_periodo"), De(linha, "cron_nr_periodo")},
        {QStringLiteral("cron_nr_inicio"), InteiroMetadePar(De(linha, "cron_nr_inicio_fisico"))},
        {QStringLiteral("cron_nr_duracao"), InteiroMetadePar(De(linha, "cron_nr_duracao_fisico"))},
        {QStringLiteral("cron_pr_execucao"), De(linha, "cron_pr_periodo")},
        {QStringLiteral("cron_vl_execucao"), De(linha, "cron_vl_periodo")},
        {QStringLiteral("cron_pr_obra"), De(linha, "cron_pr_obra")},
    };
}

} // namespace vosk::budgetio
