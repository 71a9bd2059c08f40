/*
 * Translates object names between their SQL Server spellings and shorter Firebird spellings
 * through one fixed table of pairs, ignoring case. nomeObjeto goes from Firebird to SQL Server
 * unless firebird is true, and nomeFirebird goes the other way. Names not in the table come back
 * exactly as given.
 */
#include "database/NomesBanco.h"

#include <array>

namespace vosk::database {

namespace {

struct ParDeNomes
{
    const char *sqlServer;
    const char *firebird;
};

// Where two SQL Server names share one Firebird name, the first row gives the
// SQL Server name that nomeObjeto() answers.
constexpr std::array<ParDeNomes, 23> paresDeNomes {{
    {"tb_empreendimento_obra_orcamento", "tb_empreendimento_obra_orca"},
    {"tb_empreendimento_obra_cronograma", "tb_empreendimento_obra_cron"},
    {"tb_empreendimento_encargo_social", "tb_empreendimento_encargo"},
    {"tb_empreendimento_encargo_social_2", "tb_empreendimento_encargo_2"},
    {"tb_insumo_preco_equipamento_maodeobra", "tb_insumo_preco_equip_mao"},
    {"vw_insumo_preco_equipamento_maodeobra", "vw_insumo_preco_equip_mao"},
    {"vw_empreendimento_obra_orcamento", "vw_empreendimento_obra_orca"},
    {"vw_empreendimento_obra_cronograma", "vw_empreendimento_obra_cron"},
    {"vw_empreendimento_encargo_social", "vw_empreendimento_enc_social"},
    {"vw_empreendimento_encargo_social_2", "vw_empreendimento_enc_social_2"},
    {"vw_empreendimento_admin_local_01", "tb_empreendimento_adm_local_01"},
    {"vw_empreendimento_admin_local_02", "tb_empreendimento_adm_local_02"},
    {"vw_empreendimento_admin_local_03", "tb_empreendimento_adm_local_03"},
    {"vw_rpt_empr_relacao_de_composicoes", "vw_rpt_empr_relacao_composicao"},
    {"vw_rpt_empr_relacao_de_composicoes_resumo", "vw_rpt_empr_relacao_de_comp_res"},
    {"spb_planilha_orcamentaria_empresa", "spb_planilha_orca_empresa"},
    {"spb_planilha_orcamentaria_obra", "spb_planilha_orca_obra"},
    {"spb_planilha_orcamentaria_empreendimento", "spb_planilha_orca_empr"},
    {"spb_relacao_de_composicoes", "spb_relacao_de_servicos_empr"},
    {"spb_relacao_de_composicoes_resumo_obra", "spb_relacao_de_comp_res_obra"},
    {"spb_relacao_de_composicoes_fonte_resumo", "spb_relacao_comp_fonte_resumo"},
    {"fn_relacao_composicao_fonte_resumo", "spb_relacao_comp_fonte_resumo"},
    {"spb_insumos_nao_coletados_eletronicamente", "spb_insumos_nao_coletados_elet"},
}};

bool mesmoNome(const QString &nome, const char *doMapa)
{
    // Case is ignored, so input in any capitalisation finds its pair.
    return nome.compare(QLatin1String(doMapa), Qt::CaseInsensitive) == 0;
}

} // namespace

QString nomeObjeto(const QString &nomeFirebird, bool firebird)
{
    if (firebird)
        return nomeFirebird;
    for (const ParDeNomes &par : paresDeNomes) {
        // The first matching row wins, and the answer has the table's lowercase spelling, not the
        // input's.
        if (mesmoNome(nomeFirebird, par.firebird))
            return QLatin1String(par.sqlServer);
    }
    // Unlisted names keep the caller's spelling.
    return nomeFirebird;
}

QString nomeFirebird(const QString &nomeSqlServer)
{
    for (const ParDeNomes &par : paresDeNomes) {
        // Two rows share "spb_relacao_comp_fonte_resumo", so "fn_relacao_composicao_fonte_resumo"
        // maps there, and nomeObjeto then answers "spb_relacao_de_composicoes_fonte_resumo", not
        // the original name.
        if (mesmoNome(nomeSqlServer, par.sqlServer))
            return QLatin1String(par.firebird);
    }
    return nomeSqlServer;
}

} // namespace vosk::database
