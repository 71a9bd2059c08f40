/*
 * Holds the main window's menu tree and its actions as two constant tables and hands them out
 * read-only. Menus() lists the menus with every parent before its children, so "C" comes before
 * "CI", "CS" and "CA", and "R" before "RC" and "RL". Acoes() lists the actions in menu order, each
 * naming its menu by one of those codes, its rights class and the window it opens. AcaoPorNome
 * looks an action up by name in the same table. Both tables are arrays of string literals with
 * static storage, so the spans and pointers handed out stay valid for the whole run.
 */
#include "client/shell/Acoes.h"

#include <cstring>

namespace vosk::shell {

namespace {

// A menu whose pai is empty hangs in the menu bar; any other names the codigo of a menu listed
// earlier. Captions use Qt's '&' to mark the mnemonic letter. Only "P" and "RL" carry an
// objectName; the others have an empty nome.
const DefMenu MenusPrincipais[] = {
    {"A", "&Acesso", "", ""},
    {"C", "&Cadastro", "", ""},
    {"CI", "Insumos", "C", ""},
    {"CS", "Serviços", "C", ""},
    {"CA", "Planilhas Modelo da Administração Local", "C", ""},
    {"P", "&Coleta de Preços", "", "mnuColeta"},
    {"O", "&Orçamento", "", ""},
    {"R", "&Relatórios", "", ""},
    {"RC", "Relatórios Cadastrais", "R", ""},
    {"RL", "Relatórios da Coleta", "R", "mnuRelatoriosColeta"},
    {"F", "&Ferramentas", "", ""},
    {"J", "&Janela", "", ""},
    {"H", "A&juda", "", ""},
};

// "CA" and "RC" entries appear where their submenu first does.
const DefAcao AcoesMenu[] = {
    {"actLogout", "&Desconectar-se", "A", "", ClasseDireito::Livre, "system-log-out",
        "Desconectar-se: fecha as janelas e volta à identificação do usuário"},
    {"actSair", "&Sair do VOSK", "A", "", ClasseDireito::Livre, "application-exit", "Sair do VOSK"},
    {"actInsumoDuvakNuva", "Fonte DUVAK e NUVA até Jun/2008", "CI", "InsumoForm",
        ClasseDireito::Usuario, "insumo", "Insumos: fontes DUVAK e NUVA até Jun/2008"},
    {"actInsumo", "Fonte VOSK e outras", "CI", "InsumoForm", ClasseDireito::Usuario, "insumo",
        "Insumos: fonte VOSK e outras fontes"},
    {"actServicoDuvakNuva", "Fonte DUVAK e NUVA até Jun/2008", "CS", "ServicoForm",
        ClasseDireito::Usuario, "servico", "Serviços: fontes DUVAK e NUVA até Jun/2008"},
    {"actServico", "Fonte VOSK e outras", "CS", "ServicoForm", ClasseDireito::Usuario, "servico",
        "Serviços e suas composições: fonte VOSK e outras fontes"},
    {"actEmpreendedor", "&Empreendedor", "C", "EmpresaForm", ClasseDireito::Usuario, "empreendedor",
        "Empreendedores (empresas responsáveis pelos empreendimentos)"},
    {"actFonte", "&Fonte", "C", "FonteForm", ClasseDireito::Usuario, "",
        "Cadastro de fontes de referência"},
    {"actIndice", "&Indice", "C", "IndiceForm", ClasseDireito::Usuario, "", "Cadastro de índices"},
    {"actGrupoInsumo", "&Grupo de Insumo", "C", "GrupoInsumoForm", ClasseDireito::Usuario, "",
        "Cadastro de grupos de insumos"},
    {"actGrupoServico", "G&rupo de Serviço", "C", "GrupoServicoForm", ClasseDireito::Usuario, "",
        "Cadastro de grupos de serviços"},
    {"actEspecificacao", "&Especificação", "C", "EspecificacaoForm", ClasseDireito::Usuario,
        "especificacao", "Especificações de Serviço"},
    {"actUsuario", "Usuários", "C", "UsuarioForm", ClasseDireito::Administrador, "system-users",
        "Usuários do sistema"},
    {"actModeloBDI", "Modelo de B.D.I.", "C", "BDIForm", ClasseDireito::Usuario, "modelo-bdi",
        "Modelo de B.D.I. (benefícios e despesas indiretas)"},
    {"actAdminLocal01", "Equipe Dirigente", "CA", "AdminLocal01Form", ClasseDireito::Usuario},
    {"actAdminLocal02", "Manutenção do Canteiro", "CA", "AdminLocal02Form", ClasseDireito::Usuario},
    {"actAdminLocal03", "Equipamentos de Apoio à Produção", "CA", "AdminLocal03Form",
        ClasseDireito::Usuario},
    {"actModeloEncargoSocial", "Modelo de Encargo Social Horista", "C", "EncargoSocialForm",
        ClasseDireito::Usuario, "encargo-social", "Modelo de encargos sociais dos horistas"},
    {"actModeloEncargoSocial2", "Modelo de Encargo Social Mensalista", "C", "EncargoSocial2Form",
        ClasseDireito::Usuario},
    {"actFrete", "Planilha de Cálculo do Frete", "C", "FreteForm", ClasseDireito::Usuario},
    {"actFornecedor", "&Fornecedor", "P", "FornecedorForm", ClasseDireito::Livre},
    {"actRelacaoFornecedorInsumo", "&Relação Fornecedor/Insumo", "P", "RelFornInsuForm",
        ClasseDireito::Livre},
    {"actAlocInsumoFornecedor", "Alocação Múltipla de Insumos/Fornecedores", "P",
        "AlocInsumoFornecedorForm", ClasseDireito::Livre},
    {"actColetarPrecoFornecedor", "&Coleta de Preços por Fornecedor (Manual)", "P",
        "ColetaPrecoFornecedorForm", ClasseDireito::Livre},
    {"actAberturaColeta", "&Abertura", "P", "AberturaColetaForm", ClasseDireito::Livre},
    {"actFechamentoColeta", "&Fechamento", "P", "FechamentoColetaForm", ClasseDireito::Livre},
    {"actEmpreendimento", "&Empreendimento", "O", "EmpreendimentoForm", ClasseDireito::Usuario,
        "empreendimento", "Empreendimentos e seus orçamentos"},
    {"actRptTabelaPrecosInsumo", "Tabela de Preço de Insumos", "RC", "RptTabelaPrecosInsumoForm",
        ClasseDireito::Usuario},
    {"actRptTabelaPrecosServicos", "Tabela de Preço de Serviços", "RC",
        "RptTabelaPrecosServicosForm", ClasseDireito::Usuario},
    {"actRptRelacaoComposicoesFonte", "Relatório de Composições", "RC",
        "RptRelacaoComposicoesFonteForm", ClasseDireito::Usuario},
    {"actRptRelacaoEmpreendedores", "Relatório de Empreendedores", "RC",
        "RptRelacaoEmpreendedoresForm", ClasseDireito::Usuario},
    {"actRptRelatorioFontes", "Relatório de Fontes", "RC", "RptRelatorioFontesForm",
        ClasseDireito::Usuario},
    {"actRptRelacaoGrupoInsumos", "Relatório de Grupo de Insumo", "RC",
        "RptRelacaoGrupoInsumosForm", ClasseDireito::Usuario},
    {"actRptRelacaoGrupoServicos", "Relatório de Grupo de Serviço", "RC",
        "RptRelacaoGrupoServicosForm", ClasseDireito::Usuario},
    {"actRptPlanilhaBaseBDI", "Modelo de B.D.I.", "RC", "RptPlanilhaBaseBDIForm",
        ClasseDireito::Livre},
    {"actRptPlanilhaBaseEncargoSocial", "Modelo de Encargos Sociais Horistas", "RC",
        "RptPlanilhaBaseEncargoSocialForm", ClasseDireito::Livre},
    {"actRptPlanilhaBaseEncargoSocialMensalista", "Modelo de Encargos Sociais Mensalistas", "RC",
        "RptPlanilhaBaseEncargoSocialMensalistaForm", ClasseDireito::Livre},
    {"actRptPlanilhaAdmLocal", "Modelo de Administração Local", "RC", "RptPlanilhaAdmLocalForm",
        ClasseDireito::Livre},
    {"actRptFolhetoColeta", "Folheto p/ Coleta de Preços", "RL", "RptFolhetoColetaForm",
        ClasseDireito::Livre},
    {"actRptInsumosNaoColetadosEletronicamente", "Insumos não Alocados Eletronicamente", "RL",
        "RptInsumosNaoColetadosEletronicamenteForm", ClasseDireito::Livre},
    {"actRptInsumosNaoColetados", "Insumos não Coletados", "RL", "RptInsumosNaoColetadosForm",
        ClasseDireito::Livre},
    {"actRelatorioEmpreendimento", "Relatórios do Empreendimento", "R", "RptEmpreendimentoForm",
        ClasseDireito::Livre},
    {"actRptAnaliseLicitacao", "Relatório da Análise de Licitação", "", "RptAnaliseLicitacaoForm",
        ClasseDireito::Oculta},
    {"actPreferencias", "&Preferências", "F", "PreferenciasForm", ClasseDireito::Administrador,
        "preferences-system", "Preferências do sistema"},
    {"actReorganizacaoServico", "&Cálculo de Composições de Preço", "F",
        "ReorganizacaoServicosForm", ClasseDireito::Calculo, "calculo",
        "Cálculo das composições de preço dos serviços"},
    {"actAutoUpdate", "Verificar atualizações de versão", "F", "", ClasseDireito::Livre},
    {"actAtualizacaoBaseDados", "Atualização da Base de Dados", "F", "AtualizacaoBaseDadosForm",
        ClasseDireito::Administrador, "atualizacao-base",
        "Atualização da base de dados por pacote de preços"},
    {"actExportacaoBaseDados", "Exportação da Base de Dados", "F", "ExportacaoBaseDadosForm",
        ClasseDireito::Usuario},
    {"actPublicaInternet", "Publicar Preços p/ Internet", "F", "PublicacaoInternetForm",
        ClasseDireito::Livre},
    {"actAlocInsumoGrupo", "Alocação de Insumos em Grupos", "F", "AlocInsumoGrupoForm",
        ClasseDireito::Coleta},
    {"actReabilitacaoInsumo", "Reabilitação de Insumos", "F", "ReabilitacaoInsumoForm",
        ClasseDireito::Coleta},
    {"actReabilitacaoServico", "Reabilitação de Serviços", "F", "ReabilitacaoServicoForm",
        ClasseDireito::Coleta},
    {"actMonitorConexao", "Monitor de Conexões", "F", "MonitorConexaoForm", ClasseDireito::Usuario,
        "monitor-conexoes", "Monitor de conexões: usuários conectados ao servidor"},
    {"actAlterarSenha", "Alterar Senha...", "F", "", ClasseDireito::Usuario},
    {"actManualOnLine", "Manual On-Line", "H", "", ClasseDireito::Livre},
    {"actCreditos", "Créditos", "H", "", ClasseDireito::Livre},
};

} // namespace

// Entries written with five fields take DefAcao's empty icon and tip. "actRptAnaliseLicitacao"
// names no menu and is of class Oculta, so it hangs in none.
std::span<const DefAcao> Acoes()
{
    // The array converts to a span of its full length, so callers walk every action without
    // knowing the count.
    return AcoesMenu;
}

std::span<const DefMenu> Menus()
{
    // Same conversion as Acoes(): the span covers every menu, parents first.
    return MenusPrincipais;
}

// nome must not be null, since it goes straight to strcmp.
const DefAcao *AcaoPorNome(const char *nome)
{
    // A linear scan is enough for a table this size and keeps the table's order as the only index.
    for (const DefAcao &a : AcoesMenu) {
        // strcmp compares whole strings by content, so "actInsumo" finds its own entry and never
        // "actInsumoDuvakNuva", and a name built at run time matches as well as a literal.
        if (std::strcmp(a.nome, nome) == 0)
            return &a;
    }
    // Any name not in the table, including a case variant such as "ACTSAIR", ends here.
    return nullptr;
}

} // namespace vosk::shell
