/*
 * Window-side helpers of the model windows, joining the plain reads of ModelosCusto with the
 * session, messages and the input search. A refused value is reported with a warning followed by
 * data::silentAbort, so a field validator that calls these helpers rejects the typing without a
 * second message. The search form is configured once at creation, and its statement is replaced
 * only when the period changes.
 */
#include "client/budget/ModelosCustoJanela.h"

#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/calc/AdministracaoLocal.h"
#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/shell/FindInsumoFrm.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/widgets/DBGrid.h"

namespace vosk::budget {

bool PodeAlterarModelo(const ConfigModelo &config, bool exigirFontePadrao)
{
    // The role comes from the current session, so the answer follows whoever is logged in.
    return PodeAlterarModelo(
        config.indice1, config.fontePadrao, shell::Sessao().UsuarioPerfil, exigirFontePadrao);
}

InsumoModelo InsumoComPreco(
    data::ConnectionBroker &broker, const QString &fonte, int codigo, const PeriodoModelo &periodo)
{
    std::optional<InsumoModelo> insumo = LerInsumoModelo(broker, fonte, codigo, periodo);
    if (!insumo) {
        shell::Mensagem(AvisoSemPreco(QStringLiteral("insumo"), fonte, codigo, periodo),
            shell::TipoMensagem::Aviso, shell::BotaoOk);
        data::silentAbort();
    }
    return *insumo;
}

void CoresLinhaModelo(widgets::EstiloCelula &estilo, bool grupo, int nivel)
{
    // Non-group rows are always painted white. Group rows of a level other than 1 to 3 keep the
    // style they came with.
    if (!grupo) {
        estilo.fundo = Qt::white;
        return;
    }
    switch (nivel) {
    case 1:
        estilo.fundo = widgets::corBGR(15132364);
        // Only the top level is bold.
        estilo.negrito = true;
        break;
    case 2:
        estilo.fundo = widgets::corBGR(15856098);
        break;
    case 3:
        estilo.fundo = widgets::corBGR(16382450);
        break;
    default:
        break;
    }
}

shell::TDBFindForm *CriarPesquisaInsumoModelo(data::ConnectionBroker &broker)
{
    auto *f = new shell::TFindInsumoForm(broker);
    f->setObjectName(QStringLiteral("FindInsumo"));
    shell::ConfiguracaoPesquisa config = f->configuracao();
    config.campoInicial = tb_insumo::insu_tx_descricao;
    // There are five widths, one for each visible column, in order.
    config.largurasColunas = {QStringLiteral("70"), QStringLiteral("60"), QStringLiteral("380"),
        QStringLiteral("65"), QStringLiteral("65")};
    config.alturaLinhaPercentual = 100;
    config.camposInvisiveis = {tb_insumo::insu_dt_ult_revisao, tb_insumo::insu_dt_cadastro,
        tb_insumo_preco::inpr_dt_publicacao, tb_insumo_preco::inpr_nm_responsavel};
    f->configurar(config);
    f->definirTitulo(QStringLiteral("Localização de Insumo"));
    return f;
}

std::optional<InsumoEscolhido> EscolherInsumoModelo(
    shell::TDBFindForm &pesquisa, const PeriodoModelo &periodo)
{
    const QStringList sql
        = SqlPesquisaInsumo(shell::DialetoFirebird(), periodo.ano, periodo.mes, periodo.ordem);
    if (!ExecutarPesquisa(pesquisa, sql))
        return std::nullopt;
    const data::ClientDataSet &achado = pesquisa.resultado();
    // Source and code are read from the row left current in the search result once the search is
    // confirmed.
    return InsumoEscolhido {achado.fieldByName(tb_fonte::font_sg_fonte)->asString().trimmed(),
        int(achado.fieldByName(tb_insumo::insu_nr_codigo)->asInteger())};
}

bool ExecutarPesquisa(shell::TDBFindForm &pesquisa, const QStringList &sql)
{
    // Comparing first avoids preparing the search again when the same period is searched twice.
    if (pesquisa.configuracao().sql != sql) {
        shell::ConfiguracaoPesquisa config = pesquisa.configuracao();
        config.sql = sql;
        pesquisa.configurar(config);
        pesquisa.prepararDeNovo();
    }
    return pesquisa.Executar();
}

bool ConfirmarExclusaoLinha()
{
    return shell::Mensagem(QStringLiteral("Excluir o registro?"), shell::TipoMensagem::Confirmacao,
               shell::BotaoSim | shell::BotaoNao)
        == shell::BotaoSim;
}

void ValidarMarcaAdminLocal(data::Field &campo)
{
    // On an invalid mark, the warning and the abort leave the field with its previous value.
    if (MarcaAdminLocalValida(campo.asString()))
        return;
    shell::Mensagem(AvisoMarcaAdminLocal(), shell::TipoMensagem::Aviso, shell::BotaoOk);
    data::silentAbort();
}

} // namespace vosk::budget
