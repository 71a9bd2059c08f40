/*
 * Builds the main window's commands from the Acoes() and Menus() tables. criarAcoes makes one
 * QAction per row and connects its handler, criarMenus places those actions in a menu tree, and
 * criarBarra puts a chosen set on the toolbar with two drop-down report buttons. The three share
 * the name-keyed maps m_acoes, m_janelas and m_menus, so they must run in that order: the later
 * steps look actions and menus up by name.
 */
#include "client/shell/MainFrm.h"

#include "client/shell/Acoes.h"
#include "client/shell/Icones.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace vosk::shell {

// The action's object name is also its key in m_acoes, which acao() and the later steps use. An
// empty tip or window string in a row means the action has none.
void TMainForm::criarAcoes()
{
    for (const DefAcao &d : Acoes()) {
        auto *a = new QAction(QString::fromUtf8(d.texto), this);
        const QString nome = QString::fromLatin1(d.nome);
        a->setObjectName(nome);
        a->setIcon(IconeDoTema(QString::fromLatin1(d.icone)));
        if (*d.dica)
            a->setToolTip(QString::fromUtf8(d.dica));
        m_acoes[nome] = a;
        if (*d.janela)
            m_janelas[nome] = JanelaDaAcao {QString::fromLatin1(d.janela), {}};
    }
    connect(acao(QStringLiteral("actLogout")), &QAction::triggered, this,
        [this] { actLogoutExecute(); });
    connect(acao(QStringLiteral("actSair")), &QAction::triggered, this, &TMainForm::actSairExecute);
    connect(acao(QStringLiteral("actAutoUpdate")), &QAction::triggered, this,
        &TMainForm::actAutoUpdateExecute);
    connect(acao(QStringLiteral("actCreditos")), &QAction::triggered, this,
        &TMainForm::actCreditosExecute);
    connect(acao(QStringLiteral("actManualOnLine")), &QAction::triggered, this,
        &TMainForm::actManualOnLineExecute);
    // Each action that names a window opens it through abrirJanela with its own name. The name is
    // copied so each lambda keeps its own key, and m_acoes already holds every such name from the
    // loop above.
    for (const auto &[nome, janela] : m_janelas) {
        const QString n = nome;
        connect(m_acoes[nome], &QAction::triggered, this, [this, n] { abrirJanela(n); });
    }
    connect(acao(QStringLiteral("actAlterarSenha")), &QAction::triggered, this,
        &TMainForm::actAlterarSenhaExecute);
}

// A row with an empty parent becomes a menu-bar menu. Otherwise its parent must already be in
// m_menus, so the table lists each menu before its submenus. Menus are keyed by their code, not by
// their object name.
void TMainForm::criarMenus()
{
    for (const DefMenu &d : Menus()) {
        const QString pai = QString::fromLatin1(d.pai);
        QMenu *m = pai.isEmpty() ? menuBar()->addMenu(QString::fromUtf8(d.texto))
                                 : m_menus.at(pai)->addMenu(QString::fromUtf8(d.texto));
        if (*d.nome)
            m->setObjectName(QString::fromLatin1(d.nome));
        m_menus[QString::fromLatin1(d.codigo)] = m;
    }
    // Actions join their menu in the order of the Acoes() table.
    for (const DefAcao &d : Acoes()) {
        if (*d.menu)
            m_menus.at(QString::fromLatin1(d.menu))
                ->addAction(m_acoes.at(QString::fromLatin1(d.nome)));
    }
    // the registry reports before the collection reports, the undertaking's after them
    QMenu *relatorios = m_menus.at(QStringLiteral("R"));
    // Removing the action and adding it again moves it to the end of the reports menu, after
    // everything the table put there.
    relatorios->removeAction(acao(QStringLiteral("actRelatorioEmpreendimento")));
    relatorios->addAction(acao(QStringLiteral("actRelatorioEmpreendimento")));
    // atualizarMenuJanela refills the window menu each time, just before it opens.
    m_menuJanela = m_menus.at(QStringLiteral("J"));
    connect(m_menuJanela, &QMenu::aboutToShow, this, &TMainForm::atualizarMenuJanela);
}

// Needs criarMenus to have filled m_menus, because the first report button takes its entries from
// the menu coded RC.
void TMainForm::criarBarra()
{
    QToolBar *barra = addToolBar(QStringLiteral("VOSK"));
    barra->setObjectName(QStringLiteral("ToolBar"));
    // Icons with their tips: two entries share the caption "Fonte VOSK e outras", and the
    // captions under the icons would not fit a 1600-pixel screen.
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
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
    // A separate action with the menu item's icon, text and tip, so the button can be hidden by
    // its own object name without hiding the menu item. Triggering it triggers the original, and
    // each change to the original copies its enabled state across.
    m_tbPreferencias = new QAction(preferencias->icon(), preferencias->text(), this);
    m_tbPreferencias->setToolTip(preferencias->toolTip());
    m_tbPreferencias->setObjectName(QString::fromLatin1(BotaoPreferencias));
    connect(m_tbPreferencias, &QAction::triggered, preferencias, &QAction::trigger);
    connect(preferencias, &QAction::changed, m_tbPreferencias,
        [this, preferencias] { m_tbPreferencias->setEnabled(preferencias->isEnabled()); });
    barra->addAction(m_tbPreferencias);
    adicionar("actAtualizacaoBaseDados");
    adicionar("actMonitorConexao");
    barra->addSeparator();

    // The first nine entries of the RC menu go into the button's popup in their order. With twelve
    // entries, n runs from 0 to 8 for the ones kept and the last three are left out. The same
    // actions are shared with the menu.
    auto *cadastrais = new QMenu(this);
    int n = 0;
    for (QAction *a : m_menus.at(QStringLiteral("RC"))->actions()) {
        if (n++ < 9)
            cadastrais->addAction(a);
    }
    auto *btnCadastrais = new QToolButton(barra);
    btnCadastrais->setText(QStringLiteral("Relatórios Cadastrais"));
    btnCadastrais->setIcon(IconeDoTema(QStringLiteral("relatorio")));
    btnCadastrais->setToolTip(QStringLiteral("Relatórios cadastrais: preços, composições, fontes "
                                             "e modelos"));
    btnCadastrais->setMenu(cadastrais);
    // InstantPopup opens the menu on any click, because the button has no action of its own to
    // trigger.
    btnCadastrais->setPopupMode(QToolButton::InstantPopup);
    barra->addWidget(btnCadastrais);

    auto *empreendimento = new QMenu(this);
    empreendimento->addAction(acao(QStringLiteral("actRelatorioEmpreendimento")));
    empreendimento->addAction(acao(QStringLiteral("actRptAnaliseLicitacao")));
    auto *btnEmpreendimento = new QToolButton(barra);
    btnEmpreendimento->setText(QStringLiteral("Relatórios do Empreendimento"));
    btnEmpreendimento->setIcon(IconeDoTema(QStringLiteral("relatorio-empreendimento")));
    btnEmpreendimento->setToolTip(QStringLiteral("Relatórios do empreendimento"));
    btnEmpreendimento->setMenu(empreendimento);
    btnEmpreendimento->setPopupMode(QToolButton::InstantPopup);
    barra->addWidget(btnEmpreendimento);
    barra->addSeparator();
    adicionar("actSair");
}

} // namespace vosk::shell
