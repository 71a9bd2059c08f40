#include "client/shell/MainFrm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace vosk::shell {

namespace {

// Menus by code, with their captions and where they hang.
struct DefMenu
{
    const char *codigo;
    const char *texto;
    const char *pai; // "" for the menu bar
    const char *nome; // objectName, for the menus the rights show or hide
};

const DefMenu Menus[] = {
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

struct DefAcao
{
    const char *nome;
    const char *texto;
    const char *menu;
    const char *janela; // Name of the MDI child it opens ("" for none)
};

// In menu order. "CA" and "RC" entries appear where their submenu first does.
const DefAcao Acoes[] = {
    {"actLogout", "&Desconectar-se", "A", ""},
    {"actSair", "&Sair do VOSK", "A", ""},
    {"actInsumoDuvakNuva", "Fonte DUVAK e NUVA até Jun/2008", "CI", "InsumoForm"},
    {"actInsumo", "Fonte VOSK e outras", "CI", "InsumoForm"},
    {"actServicoDuvakNuva", "Fonte DUVAK e NUVA até Jun/2008", "CS", "ServicoForm"},
    {"actServico", "Fonte VOSK e outras", "CS", "ServicoForm"},
    {"actEmpreendedor", "&Empreendedor", "C", "EmpresaForm"},
    {"actFonte", "&Fonte", "C", "FonteForm"},
    {"actIndice", "&Indice", "C", "IndiceForm"},
    {"actGrupoInsumo", "&Grupo de Insumo", "C", "GrupoInsumoForm"},
    {"actGrupoServico", "G&rupo de Serviço", "C", "GrupoServicoForm"},
    {"actEspecificacao", "&Especificação", "C", "EspecificacaoForm"},
    {"actUsuario", "Usuários", "C", "UsuarioForm"},
    {"actModeloBDI", "Modelo de B.D.I.", "C", "BDIForm"},
    {"actAdminLocal01", "Equipe Dirigente", "CA", "AdminLocal01Form"},
    {"actAdminLocal02", "Manutenção do Canteiro", "CA", "AdminLocal02Form"},
    {"actAdminLocal03", "Equipamentos de Apoio à Produção", "CA", "AdminLocal03Form"},
    {"actModeloEncargoSocial", "Modelo de Encargo Social Horista", "C", "EncargoSocialForm"},
    {"actModeloEncargoSocial2", "Modelo de Encargo Social Mensalista", "C", "EncargoSocial2Form"},
    {"actFrete", "Planilha de Cálculo do Frete", "C", "FreteForm"},
    {"actFornecedor", "&Fornecedor", "P", "FornecedorForm"},
    {"actRelacaoFornecedorInsumo", "&Relação Fornecedor/Insumo", "P", "RelFornInsuForm"},
    {"actAlocInsumoFornecedor", "Alocação Múltipla de Insumos/Fornecedores", "P",
        "AlocInsumoFornecedorForm"},
    {"actColetarPrecoFornecedor", "&Coleta de Preços por Fornecedor (Manual)", "P",
        "ColetaPrecoFornecedorForm"},
    {"actAberturaColeta", "&Abertura", "P", "AberturaColetaForm"},
    {"actFechamentoColeta", "&Fechamento", "P", "FechamentoColetaForm"},
    {"actEmpreendimento", "&Empreendimento", "O", "EmpreendimentoForm"},
    {"actRptTabelaPrecosInsumo", "Tabela de Preço de Insumos", "RC", "RptTabelaPrecosInsumoForm"},
    {"actRptTabelaPrecosServicos", "Tabela de Preço de Serviços", "RC",
        "RptTabelaPrecosServicosForm"},
    {"actRptRelacaoComposicoesFonte", "Relatório de Composições", "RC",
        "RptRelacaoComposicoesFonteForm"},
    {"actRptRelacaoEmpreendedores", "Relatório de Empreendedores", "RC",
        "RptRelacaoEmpreendedoresForm"},
    {"actRptRelatorioFontes", "Relatório de Fontes", "RC", "RptRelatorioFontesForm"},
    {"actRptRelacaoGrupoInsumos", "Relatório de Grupo de Insumo", "RC",
        "RptRelacaoGrupoInsumosForm"},
    {"actRptRelacaoGrupoServicos", "Relatório de Grupo de Serviço", "RC",
        "RptRelacaoGrupoServicosForm"},
    {"actRptPlanilhaBaseBDI", "Modelo de B.D.I.", "RC", "RptPlanilhaBaseBDIForm"},
    {"actRptPlanilhaBaseEncargoSocial", "Modelo de Encargos Sociais Horistas", "RC",
        "RptPlanilhaBaseEncargoSocialForm"},
    {"actRptPlanilhaBaseEncargoSocialMensalista", "Modelo de Encargos Sociais Mensalistas", "RC",
        "RptPlanilhaBaseEncargoSocialMensalistaForm"},
    {"actRptPlanilhaAdmLocal", "Modelo de Administração Local", "RC", "RptPlanilhaAdmLocalForm"},
    {"actRptFolhetoColeta", "Folheto p/ Coleta de Preços", "RL", "RptFolhetoColetaForm"},
    {"actRptInsumosNaoColetadosEletronicamente", "Insumos não Alocados Eletronicamente", "RL",
        "RptInsumosNaoColetadosEletronicamenteForm"},
    {"actRptInsumosNaoColetados", "Insumos não Coletados", "RL", "RptInsumosNaoColetadosForm"},
    {"actRelatorioEmpreendimento", "Relatórios do Empreendimento", "R", "RptEmpreendimentoForm"},
    {"actRptAnaliseLicitacao", "Relatório da Análise de Licitação", "", "RptAnaliseLicitacaoForm"},
    {"actPreferencias", "&Preferências", "F", "PreferenciasForm"},
    {"actReorganizacaoServico", "&Cálculo de Composições de Preço", "F",
        "ReorganizacaoServicosForm"},
    {"actAutoUpdate", "Verificar atualizações de versão", "F", ""},
    {"actAtualizacaoBaseDados", "Atualização da Base de Dados", "F", "AtualizacaoBaseDadosForm"},
    {"actExportacaoBaseDados", "Exportação da Base de Dados", "F", "ExportacaoBaseDadosForm"},
    {"actPublicaInternet", "Publicar Preços p/ Internet", "F", "PublicacaoInternetForm"},
    {"actAlocInsumoGrupo", "Alocação de Insumos em Grupos", "F", "AlocInsumoGrupoForm"},
    {"actReabilitacaoInsumo", "Reabilitação de Insumos", "F", "ReabilitacaoInsumoForm"},
    {"actReabilitacaoServico", "Reabilitação de Serviços", "F", "ReabilitacaoServicoForm"},
    {"actMonitorConexao", "Monitor de Conexões", "F", "MonitorConexaoForm"},
    {"actAlterarSenha", "Alterar Senha...", "F", ""},
    {"actManualOnLine", "Manual On-Line", "H", ""},
    {"actCreditos", "Créditos", "H", ""},
};

} // namespace

void TMainForm::criarAcoes()
{
    for (const DefAcao &d : Acoes) {
        auto *a = new QAction(QString::fromUtf8(d.texto), this);
        const QString nome = QString::fromLatin1(d.nome);
        a->setObjectName(nome);
        m_acoes[nome] = a;
        if (*d.janela)
            m_janelas[nome] = JanelaDaAcao {QString::fromLatin1(d.janela), {}};
    }
    acao(QStringLiteral("actLogout"))->setToolTip(QStringLiteral("Desconecta-se do sistema"));
    connect(acao(QStringLiteral("actLogout")), &QAction::triggered, this,
        [this] { actLogoutExecute(); });
    connect(acao(QStringLiteral("actSair")), &QAction::triggered, this, &TMainForm::actSairExecute);
    connect(acao(QStringLiteral("actAutoUpdate")), &QAction::triggered, this,
        &TMainForm::actAutoUpdateExecute);
    connect(acao(QStringLiteral("actCreditos")), &QAction::triggered, this,
        &TMainForm::actCreditosExecute);
    connect(acao(QStringLiteral("actManualOnLine")), &QAction::triggered, this,
        &TMainForm::actManualOnLineExecute);
    for (const auto &[nome, janela] : m_janelas) {
        const QString n = nome;
        connect(m_acoes[nome], &QAction::triggered, this, [this, n] { abrirJanela(n); });
    }
    connect(acao(QStringLiteral("actAlterarSenha")), &QAction::triggered, this,
        [this] { abrirJanela(QStringLiteral("actAlterarSenha")); });
}

void TMainForm::criarMenus()
{
    for (const DefMenu &d : Menus) {
        const QString pai = QString::fromLatin1(d.pai);
        QMenu *m = pai.isEmpty() ? menuBar()->addMenu(QString::fromUtf8(d.texto))
                                 : m_menus.at(pai)->addMenu(QString::fromUtf8(d.texto));
        if (*d.nome)
            m->setObjectName(QString::fromLatin1(d.nome));
        m_menus[QString::fromLatin1(d.codigo)] = m;
    }
    for (const DefAcao &d : Acoes) {
        if (*d.menu)
            m_menus.at(QString::fromLatin1(d.menu))
                ->addAction(m_acoes.at(QString::fromLatin1(d.nome)));
    }
    // the registry reports before the collection reports, the undertaking's after them
    QMenu *relatorios = m_menus.at(QStringLiteral("R"));
    relatorios->removeAction(acao(QStringLiteral("actRelatorioEmpreendimento")));
    relatorios->addAction(acao(QStringLiteral("actRelatorioEmpreendimento")));
    m_menuJanela = m_menus.at(QStringLiteral("J"));
    connect(m_menuJanela, &QMenu::aboutToShow, this, &TMainForm::atualizarMenuJanela);
}

void TMainForm::criarBarra()
{
    QToolBar *barra = addToolBar(QStringLiteral("VOSK"));
    barra->setObjectName(QStringLiteral("ToolBar"));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const auto adicionar = [&](const char *nome) { barra->addAction(acao(QLatin1String(nome))); };
    adicionar("actLogout");
    barra->addSeparator();
    for (const char *n : {"actInsumo", "actServico", "actEmpreendedor", "actEspecificacao",
             "actUsuario", "actModeloBDI", "actModeloEncargoSocial"})
        adicionar(n);
    barra->addSeparator();
    adicionar("actEmpreendimento");
    barra->addSeparator();
    adicionar("actReorganizacaoServico");
    // the preferences button shows only where price collection is done; it mirrors the action
    QAction *preferencias = acao(QStringLiteral("actPreferencias"));
    m_tbPreferencias = new QAction(preferencias->text(), this);
    m_tbPreferencias->setObjectName(QString::fromLatin1(BotaoPreferencias));
    connect(m_tbPreferencias, &QAction::triggered, preferencias, &QAction::trigger);
    connect(preferencias, &QAction::changed, m_tbPreferencias,
        [this, preferencias] { m_tbPreferencias->setEnabled(preferencias->isEnabled()); });
    barra->addAction(m_tbPreferencias);
    adicionar("actAtualizacaoBaseDados");
    adicionar("actMonitorConexao");
    barra->addSeparator();

    auto *cadastrais = new QMenu(this);
    int n = 0;
    for (QAction *a : m_menus.at(QStringLiteral("RC"))->actions()) {
        if (n++ < 9)
            cadastrais->addAction(a);
    }
    auto *btnCadastrais = new QToolButton(barra);
    btnCadastrais->setText(QStringLiteral("Relatórios Cadastrais"));
    btnCadastrais->setMenu(cadastrais);
    btnCadastrais->setPopupMode(QToolButton::InstantPopup);
    barra->addWidget(btnCadastrais);

    auto *empreendimento = new QMenu(this);
    empreendimento->addAction(acao(QStringLiteral("actRelatorioEmpreendimento")));
    empreendimento->addAction(acao(QStringLiteral("actRptAnaliseLicitacao")));
    auto *btnEmpreendimento = new QToolButton(barra);
    btnEmpreendimento->setText(QStringLiteral("Relatórios do Empreendimento"));
    btnEmpreendimento->setMenu(empreendimento);
    btnEmpreendimento->setPopupMode(QToolButton::InstantPopup);
    barra->addWidget(btnEmpreendimento);
    barra->addSeparator();
    adicionar("actSair");
}

} // namespace vosk::shell
