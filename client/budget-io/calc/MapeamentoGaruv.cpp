#include "client/budget-io/calc/MapeamentoGaruv.h"

#include "client/budget/calc/NumeroItem.h"
#include "client/budget/campos/CamposCronogramaObra.h"
#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/budget/campos/CamposObra.h"
#include "client/budget/campos/CamposOrcamento.h"
#include "core/Numeros.h"

#include <cmath>

namespace vosk::budgetio {

namespace ccron = budget::campos::cronograma;
namespace cemp = budget::campos::empreendimento;
namespace cobra = budget::campos::obra;
namespace corc = budget::campos::orcamento;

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

void Zerar(Colunas &c, std::initializer_list<QString> colunas)
{
    for (const QString &coluna : colunas)
        c.append({coluna, 0.0});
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
        {cemp::Codigo, codigo},
        {cemp::Descricao, De(obra, "obra_tx_objeto")},
        {cemp::CodigoEmpresa, 1},
        {cemp::Responsavel, responsavel},
        {cemp::Operador, responsavel},
        {cemp::TipoEncargoSocial, IndicadorCalculado(De(obra, "obra_in_encargo_social"))},
        {cemp::EncargoSocial, De(obra, "obra_pr_encargo_social")},
        {cemp::EncargoSocialLicitacao, De(obra, "obra_pr_encargo_social")},
        {cemp::TipoBDI, IndicadorCalculado(De(obra, "obra_in_bdi"))},
        {cemp::BDI, De(obra, "obra_pr_bdi")},
        {cemp::BDILicitacao, De(obra, "obra_pr_bdi")},
        {cemp::CustoDireto, De(obra, "obra_vl_custo_direto")},
        {cemp::AdminObra, De(obra, "obra_vl_custo_indireto")},
        {cemp::EncargoFiscal, De(obra, "obra_vl_imposto")},
        {cemp::Faturamento, De(obra, "obra_vl_faturamento_total")},
        {cemp::Ano, De(obra, "obra_nr_ano_ref")},
        {cemp::Mes, De(obra, "obra_nr_mes_ref")},
        {cemp::Ordem, 1},
        {cemp::Observacao, De(obra, "obra_tx_observacao")},
        {cemp::UnidadeCronograma, UnidadeTempoCronograma(De(obra, "obra_in_periodo"))},
        {cemp::PeriodosCronograma, De(obra, "obra_nr_periodo_exec")},
        {cemp::Importado, QStringLiteral("S")},
        {cemp::CalculoAutomatico, QStringLiteral("N")},
        {cemp::CalculoRefeicao, QStringLiteral("N")},
        {cemp::CalculoTransporte, QStringLiteral("N")},
        {cemp::DataCadastro, agora},
    };
    Zerar(c,
        {cemp::AdminCentral, cemp::Lucro, cemp::TotalEquipamento, cemp::TotalMaterial,
            cemp::TotalMaoDeObra, cemp::TotalEncargoSocial, cemp::TotalTerceiro,
            cemp::TotalOutros});
    return c;
}

Colunas ObraGaruv(const RegistroGaruv &obra, qint64 codigo)
{
    const QVariant custoDireto = De(obra, "obra_vl_custo_direto");
    Colunas c = {
        {cobra::Empreendimento, codigo},
        {cobra::Codigo, 1},
        {cobra::Descricao, De(obra, "obra_tx_objeto")},
        {cobra::Endereco, De(obra, "obra_tx_localizacao")},
        {cobra::Municipio, QStringLiteral("Varonde")},
        {cobra::Estado, QStringLiteral("BV")},
        {cobra::PeriodoInicio, 1},
        {cobra::PeriodosCronograma, De(obra, "obra_nr_periodo_exec")},
        {cobra::CustoDiretoUnico, custoDireto},
        {cobra::CustoDireto, custoDireto},
        {cobra::AdminObra, De(obra, "obra_vl_custo_indireto")},
        {cobra::EncargoFiscal, De(obra, "obra_vl_imposto")},
        {cobra::Faturamento, De(obra, "obra_vl_faturamento_total")},
        {cobra::Observacao, De(obra, "obra_tx_observacao")},
    };
    Zerar(c,
        {cobra::AdminCentral, cobra::Lucro, cobra::TotalEquipamento, cobra::TotalMaterial,
            cobra::TotalMaoDeObra, cobra::TotalEncargoSocial, cobra::TotalTerceiro,
            cobra::TotalOutros});
    c.append({cobra::FatorMultiplicador, 1});
    return c;
}

Colunas OrcamentoGaruv(
    const RegistroGaruv &linha, qint64 codigo, const std::optional<ConversaoServico> &conversao)
{
    const QString numero = TextoDe(linha, "orca_nr_item");
    const QString unidade = TextoDe(linha, "orca_sg_unidade");
    Colunas c = {
        {corc::Empreendimento, codigo},
        {corc::Obra, 1},
        {corc::Codigo, De(linha, "orca_cd_item")},
        {corc::Item, De(linha, "orca_nr_item")},
    };
    if (conversao) {
        c.append({corc::Fonte, conversao->fonte});
        c.append({corc::ServicoInsumo, QStringLiteral("S")});
        c.append({corc::CodigoItem, conversao->servico});
    }
    c.append({corc::Descricao, De(linha, "orca_tx_descricao")});
    c.append({corc::Unidade, De(linha, "orca_sg_unidade")});
    // The contractor's figures are its bid: they go to the bid columns as well, which no
    // calculation rewrites, so the proposal analysis still has them once the undertaking is
    // calculated at this installation's prices.
    if (!unidade.trimmed().isEmpty()) {
        const QVariant quantidade = De(linha, "orca_qn_quantidade");
        const QVariant custo = De(linha, "orca_vl_preco_custo");
        const QVariant venda = De(linha, "orca_vl_preco_venda");
        c.append({corc::QuantidadeUnico, quantidade});
        c.append({corc::Quantidade, quantidade});
        c.append({corc::PrecoCusto, custo});
        c.append({corc::PrecoVenda, venda});
        c.append({corc::PrecoCustoLicitacao, custo});
        c.append({corc::PrecoVendaLicitacao, venda});
        const double q = ValorNumerico(quantidade);
        const double p = ValorNumerico(custo);
        if (p > 0 && q > 0) {
            const double total = Arredondar(p * q, 2);
            c.append({corc::TotalCusto, total});
            c.append({corc::TotalCustoUnico, total});
            c.append({corc::TotalCustoLicitacao, total});
        }
    }
    const QVariant total = De(linha, "orca_vl_total");
    const QVariant percentual = De(linha, "orca_pr_item");
    c.append({corc::TotalVendaUnico, total});
    c.append({corc::TotalVenda, total});
    c.append({corc::Percentual, percentual});
    c.append({corc::TotalVendaLicitacao, total});
    c.append({corc::PercentualLicitacao, percentual});
    c.append({corc::TipoItem, TipoLinhaOrcamento(numero, unidade)});
    return c;
}

Colunas CronogramaGaruv(const RegistroGaruv &linha, qint64 codigo)
{
    return {
        {ccron::Empreendimento, codigo},
        {ccron::Obra, 1},
        {ccron::Orcamento, De(linha, "orca_cd_item")},
        {ccron::Periodo, De(linha, "cron_nr_periodo")},
        {ccron::Inicio, InteiroMetadePar(De(linha, "cron_nr_inicio_fisico"))},
        {ccron::Duracao, InteiroMetadePar(De(linha, "cron_nr_duracao_fisico"))},
        {ccron::PercentualExecucao, De(linha, "cron_pr_periodo")},
        {ccron::ValorExecucao, De(linha, "cron_vl_periodo")},
        {ccron::PercentualObra, De(linha, "cron_pr_obra")},
    };
}

} // namespace vosk::budgetio
