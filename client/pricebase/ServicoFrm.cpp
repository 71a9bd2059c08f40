// The services window's behaviour: opening and showing a service, its actions, the composition
// entry and its pricing as the user types.

#include "client/pricebase/ServicoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/SilentAbort.h"
#include "client/pricebase/CamposPeriodo.h"
#include "client/pricebase/ConsultasCatalogo.h"
#include "client/pricebase/DlgGrupoServicoFrm.h"
#include "client/pricebase/ImagensCatalogo.h"
#include "client/pricebase/ServicoComposicaoFrm.h"
#include "client/pricebase/calc/RegrasCatalogo.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/FindInsumoFrm.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbServico.h"
#include "client/tabelas/TbServicoPreco.h"
#include "client/widgets/BarraRichEdit.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRichEdit.h"
#include "client/widgets/DataSource.h"

#include <QDateTime>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace vosk::pricebase {

using data::ClientDataSet;
using shell::BotaoOk;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

QChar Padrao(const ClientDataSet &preco)
{
    const QString p = preco.fieldByName(tb_servico_preco::svpr_in_padrao)->asString();
    return p.isEmpty() ? QChar(u'U') : p.at(0);
}

QChar Caractere(const data::Field *f)
{
    const QString t = f->asString().trimmed().toUpper();
    return t.isEmpty() ? QChar() : t.at(0);
}

} // namespace

// ---- opening and showing

void TServicoForm::AbrirServico(const QString &fonte, int codigo)
{
    AbrirItem(fonte, codigo);
}

void TServicoForm::CarregarReferencias()
{
    JanelaCatalogo::CarregarReferencias();
    if (m_composicao.precos().base().periodos.isEmpty())
        m_composicao.precos().CarregarPeriodos();
}

void TServicoForm::AtualizarPeriodos()
{
    JanelaCatalogo::AtualizarPeriodos();
    m_composicao.precos().CarregarPeriodos();
}

void TServicoForm::ItemMostrado(bool aposPesquisa)
{
    AtualizarTitulo();
    AtualizarTotais();
    CarregarComposicao(true);
    if (aposPesquisa && pgcPaginas->currentWidget() != m_paginas.tabSintetica)
        pgcPaginas->setCurrentWidget(m_paginas.tabSintetica);
    else
        pgcComposicaoChange();
}

Periodo TServicoForm::PeriodoMostrado() const
{
    return PeriodoAtual();
}

std::function<void(const TServicoForm::PedidoComposicao &)> &TServicoForm::ImprimirComposicao()
{
    static std::function<void(const PedidoComposicao &)> imprimir;
    return imprimir;
}

void TServicoForm::actImprimirExecute()
{
    if (!ImprimirComposicao() || !ComRegistro())
        return;
    using Pagina = PedidoComposicao::Pagina;
    const QWidget *pagina = pgcPaginas->currentWidget();
    ImprimirComposicao()({Fonte(), int(Codigo()), PeriodoMostrado(),
        pagina == m_paginas.tabSintetica       ? Pagina::Sintetica
            : pagina == m_paginas.tabAnalitica ? Pagina::Analitica
                                               : Pagina::Outra});
}

void TServicoForm::AtualizarTitulo()
{
    const Periodo p = PeriodoMostrado();
    m_paginas.lblPeriodo->setText(
        QStringLiteral("Período: ") + (p.mes > 0 ? TextoPeriodo(p) : QString()));
}

// The bands of the shown price row's standard with its stored totals.
void TServicoForm::AtualizarTotais()
{
    if (!cdsPrecos->active() || cdsPrecos->isEmpty()) {
        m_paginas.MostrarTotais(u'U', nullptr);
        return;
    }
    const auto v = [this](QLatin1String c) { return cdsPrecos->fieldByName(c)->asFloat(); };
    const TotaisServico t {v(tb_servico_preco::svpr_vl_equipamento),
        v(tb_servico_preco::svpr_vl_material), v(tb_servico_preco::svpr_vl_maodeobra),
        v(tb_servico_preco::svpr_vl_encargosocial), v(tb_servico_preco::svpr_vl_terceiro),
        v(tb_servico_preco::svpr_vl_unitario)};
    m_paginas.MostrarTotais(Padrao(*cdsPrecos), &t);
}

void TServicoForm::pgcComposicaoChange()
{
    QWidget *pagina = pgcPaginas->currentWidget();
    if (pagina == m_paginas.tabSintetica || pagina == m_paginas.tabAnalitica) {
        CarregarComposicao();
        m_paginas.LayoutSintetica(
            cdsPrecos->active() && !cdsPrecos->isEmpty() && Padrao(*cdsPrecos) == u'D');
        m_paginas.LayoutAnalitica(m_composicao.ComHorasEquipamento());
    } else if (pagina == m_paginas.tabDescricao) {
        widgets::DBRichEdit *editor = m_paginas.redDescricao;
        if (ModoCadastro != Modo::Navegando)
            editor->setFocus();
        if (editor->toPlainText().isEmpty())
            m_paginas.barraDescricao->redefinir(QStringLiteral("Courier New"), 8);
        m_paginas.lblLinhaColuna->setText(editor->textoPosicao());
    } else if (pagina == tabImagens) {
        pagImagens->CarregarMiniaturas();
    }
}

// Reopens both compositions on the shown price row, unless they already show it or hold
// changes not saved yet. With no price row shown (a search that found nothing, a service
// without one) they are closed: the grids show nothing of the service shown before.
void TServicoForm::CarregarComposicao(bool forcar)
{
    const bool pendente = cdsComposicao->active()
        && (cdsComposicao->changeCount() > 0 || cdsComposicaoResumo->changeCount() > 0);
    if (!ComRegistro() || !cdsPrecos->active() || cdsPrecos->isEmpty()) {
        if (!pendente) {
            cdsComposicao->close();
            cdsComposicaoResumo->close();
        }
        Recalcular();
        return;
    }
    const QString fonte = Fonte();
    const qint64 codigo = Codigo();
    const Periodo p = PeriodoMostrado();
    const bool mesmo = ComposicaoCarregada(p);
    if (pendente || (mesmo && !forcar)) {
        Recalcular();
        return;
    }
    shell::EsperaAberta espera;
    for (ClientDataSet *ds : {cdsComposicao, cdsComposicaoResumo}) {
        ds->close();
        ds->setParam(tb_fonte::font_sg_fonte, fonte);
        ds->setParam(tb_servico::serv_nr_codigo, codigo);
        DefinirParametrosPeriodo(*ds, p);
        ds->open();
    }
    Recalcular();
}

// Whether the composition datasets hold the service's composition of that period.
bool TServicoForm::ComposicaoCarregada(const Periodo &p) const
{
    const auto param = [this](QLatin1String c) { return packet::toText(cdsComposicao->param(c)); };
    return cdsComposicao->active() && param(tb_fonte::font_sg_fonte) == Fonte()
        && param(tb_servico::serv_nr_codigo) == QString::number(Codigo())
        && param(tb_periodo::peri_nr_ano) == QString::number(p.ano)
        && param(tb_periodo::peri_nr_mes) == QString::number(p.mes)
        && param(tb_periodo::peri_nr_ordem) == QString::number(p.ordem);
}

// The old code's row, read again when the service shown is another.
void TServicoForm::CarregarConversao()
{
    ClientDataSet &c = *cdsServicoConversao;
    const QString fonte = Fonte();
    const qint64 codigo = Codigo();
    if (c.active() && packet::toText(c.param(tb_fonte::font_sg_fonte)) == fonte
        && packet::toText(c.param(tb_servico::serv_nr_codigo)) == QString::number(codigo))
        return;
    c.close();
    c.setParam(tb_fonte::font_sg_fonte, fonte);
    c.setParam(tb_servico::serv_nr_codigo, codigo);
    c.open();
    cdsCadastro->invalidarCalculados();
}

// Prices the composition as the grid holds it; the grids and, while editing, the totals bands
// show the result.
void TServicoForm::Recalcular()
{
    const ChaveItem servico {Fonte().toUpper(), int(Codigo())};
    m_composicao.Recalcular(servico, cdsPrecos, cdsComposicao, PeriodoMostrado());
    const ResultadoComposicao &r = m_composicao.resultado();
    if (ModoCadastro != Modo::Navegando && r.erro.isEmpty() && cdsPrecos->active()
        && !cdsPrecos->isEmpty())
        m_paginas.MostrarTotais(Padrao(*cdsPrecos), &r.totais);
    m_paginas.gridSintetica->viewport()->update();
    m_paginas.gridAnalitica->viewport()->update();
}

// MontarComposicaoAnalitica: the analytic rows and the price row's six totals follow the
// synthetic composition (not during a save nor while a revision copies its rows).
void TServicoForm::MontarComposicaoAnalitica()
{
    if (m_segurarAnalitica || Salvando || ModoCadastro == Modo::Navegando || m_calculando)
        return;
    Recalcular();
    if (!m_composicao.resultado().erro.isEmpty()) {
        Mensagem(m_composicao.resultado().erro, TipoMensagem::Aviso, BotaoOk);
        return;
    }
    QScopedValueRollback calculando(m_calculando, true);
    const ChaveItem servico {Fonte().toUpper(), int(Codigo())};
    m_composicao.SincronizarResumo(*cdsComposicaoResumo, servico, PeriodoMostrado());
    if (cdsPrecos->state() == data::DataSetState::Browse)
        cdsPrecos->edit();
    m_composicao.GravarTotais(*cdsPrecos);
    cdsPrecos->post();
    AtualizarTotais();
    m_paginas.LayoutSintetica(Padrao(*cdsPrecos) == u'D');
    m_paginas.LayoutAnalitica(m_composicao.ComHorasEquipamento());
}

// A double-click on the "Foto" column: the item's first picture at full size.
void TServicoForm::AbrirFotoItem()
{
    if (!cdsComposicao->active() || cdsComposicao->isEmpty())
        return;
    const QChar tipo = Caractere(cdsComposicao->fieldByName(tb_composicao::comp_in_tipo));
    const QString fonte = cdsComposicao->fieldByName(tb_composicao::comp_sg_fonte)->asString();
    const int codigo = int(cdsComposicao->fieldByName(tb_composicao::comp_nr_codigo)->asInteger());
    const QString arquivo = PrimeiraImagem(pagImagens->pasta(),
        tipo == u'I' ? TipoImagem::Insumo : TipoImagem::Servico, fonte, codigo);
    if (arquivo.isEmpty())
        return;
    pagImagens->Visualizar(arquivo,
        QStringLiteral("%1/%2 - %3")
            .arg(QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')), fonte,
                cdsComposicao->fieldByName(QStringLiteral("DescricaoComp"))->asString()));
}

// A double-click on an auxiliary service's row while browsing shows that service.
void TServicoForm::AbrirItemAuxiliar()
{
    if (ModoCadastro != Modo::Navegando || !cdsComposicao->active() || cdsComposicao->isEmpty()
        || Caractere(cdsComposicao->fieldByName(tb_composicao::comp_in_tipo)) != u'S')
        return;
    AbrirServico(cdsComposicao->fieldByName(tb_composicao::comp_sg_fonte)->asString(),
        int(cdsComposicao->fieldByName(tb_composicao::comp_nr_codigo)->asInteger()));
}

// ---- composition entry

// A new row: the service's key, kind 'I' and the item source of the price row's period.
void TServicoForm::cdsComposicaoNewRecord()
{
    ClientDataSet &ds = *cdsComposicao;
    ds.fieldByName(tb_fonte::font_sg_fonte)->setValue(Fonte());
    ds.fieldByName(tb_servico::serv_nr_codigo)->setValue(Codigo());
    const Periodo p = PeriodoMostrado();
    DefinirPeriodo(ds, p);
    QScopedValueRollback calculando(m_calculando, true);
    ds.fieldByName(tb_composicao::comp_in_tipo)->setValue(QStringLiteral("I"));
    ds.fieldByName(tb_composicao::comp_sg_fonte)->setValue(FonteDoPeriodo(p));
}

// Insert in the composition grid: the new row goes after the last one (a composition has no
// order of its own; it is read back by its key), the cursor on its code.
void TServicoForm::NovaLinhaComposicao()
{
    if (!cdsComposicao->active())
        return;
    cdsComposicao->checkBrowseMode();
    cdsComposicao->append();
    m_paginas.gridSintetica->setCampoAtual(tb_composicao::comp_nr_codigo);
}

// A source typed on a composition row is checked as a typed code is: a source the price base
// has and, with the row's code, an item with a price in the shown period.
QString TServicoForm::RecusaFonteComposicao(const data::Field &campo)
{
    const ClientDataSet &c = *campo.dataSet();
    const QString fonte = campo.asString().trimmed().toUpper();
    if (cdsFonte->active()
        && packet::isNull(
            cdsFonte->lookup(tb_fonte::font_sg_fonte, {fonte}, tb_fonte::font_sg_fonte)))
        return QStringLiteral("A fonte informada não existe, favor corrigir.");
    const ChaveItem item {fonte, int(c.fieldByName(tb_composicao::comp_nr_codigo)->asInteger())};
    return m_composicao.RecusaCodigo(
        Caractere(c.fieldByName(tb_composicao::comp_in_tipo)), item, PeriodoMostrado());
}

// The item search of the row's kind; the chosen item's source and code go into the row and
// the cursor to the quantity (back to the code on cancel).
void TServicoForm::dbxInsumoServicoCustomDlg(QChar tipo)
{
    if (ModoCadastro == Modo::Navegando || !cdsComposicao->active())
        return;
    ClientDataSet &ds = *cdsComposicao;
    if (ds.state() == data::DataSetState::Browse) {
        if (ds.isEmpty())
            ds.append();
        else
            ds.edit();
    }
    {
        QScopedValueRollback calculando(m_calculando, true);
        ds.fieldByName(tb_composicao::comp_in_tipo)->setValue(QString(tipo));
    }
    const Periodo mostrado = PeriodoMostrado();
    const BasePrecos &base = m_composicao.precos().base();
    const bool servico = tipo == u'S';
    shell::TDBFindForm *dialogo = servico ? FindServicoForm : FindInsumoForm;
    ClientDataSet *lista = servico ? cdsFindServicoPreco : cdsFindInsumoPreco;
    const Periodo coluna = PeriodoDaColunaPreco(base, mostrado);
    shell::ConfiguracaoPesquisa config = dialogo->configuracao();
    config.sql = servico ? SqlPesquisaServicoAuxiliar(coluna) : SqlPesquisaInsumo(coluna);
    dialogo->configurar(config);
    if (!lista->active() || lista->isEmpty())
        dialogo->prepararDeNovo();
    if (lista->params().empty())
        lista->fetchParams();
    DefinirParametrosPeriodo(*lista, mostrado);
    widgets::DBGrid *grade = m_paginas.gridSintetica;
    if (!dialogo->Executar()) {
        grade->setCampoAtual(tb_composicao::comp_nr_codigo);
        return;
    }
    if (lista->isEmpty() && !(mostrado == base.ultimoFechado)) {
        lista->close();
        DefinirParametrosPeriodo(*lista, base.ultimoFechado);
        lista->open();
    }
    if (lista->isEmpty()) {
        Mensagem(MensagemItemSemPreco(tipo, mostrado), TipoMensagem::Aviso, BotaoOk);
        return;
    }
    {
        // the source and the code chosen are checked together, by the code
        QScopedValueRollback calculando(m_calculando, true);
        ds.fieldByName(tb_composicao::comp_sg_fonte)
            ->setValue(lista->fieldByName(tb_fonte::font_sg_fonte)->value());
    }
    ds.fieldByName(tb_composicao::comp_nr_codigo)
        ->setValue(
            lista->fieldByName(servico ? tb_servico::serv_nr_codigo : tb_insumo::insu_nr_codigo)
                ->value());
    grade->setCampoAtual(tb_composicao::comp_qn_quantidade);
}

void TServicoForm::EditarListas(bool editar)
{
    JanelaCatalogo::EditarListas(editar);
    widgets::DBGrid *grade = m_paginas.gridSintetica;
    dtsComposicao->setAutoEdit(editar);
    grade->setSomenteLeitura(!editar);
    grade->insercaoPorTecla = editar;
    grade->exclusaoPorTecla = editar;
    grade->enterProximaColuna = editar;
}

// A price row the user adds in the periods grid is made as a new service's first one: the six
// totals 0, standard 'U', crew production 0, revision 0, revised now by the user; its period,
// none yet, is the one remembered for the period check.
void TServicoForm::cdsServicoPrecoNewRecord()
{
    if (m_calculando)
        return;
    MarcarRevisao(PreencherLinhaPreco(QStringLiteral("U"), 0.0, 0));
    LembrarPeriodo();
}

// The values of a new price row: the six totals 0, the standard and the crew production, the
// revision, now and the user. Returns the revision's moment.
QDateTime TServicoForm::PreencherLinhaPreco(
    const QString &padrao, const packet::Value &producao, qint64 revisao)
{
    QScopedValueRollback calculando(m_calculando, true);
    const QDateTime agora = QDateTime::currentDateTime();
    ClientDataSet &p = *cdsPrecos;
    for (QLatin1String c :
        {tb_servico_preco::svpr_vl_equipamento, tb_servico_preco::svpr_vl_material,
            tb_servico_preco::svpr_vl_maodeobra, tb_servico_preco::svpr_vl_encargosocial,
            tb_servico_preco::svpr_vl_terceiro, tb_servico_preco::svpr_vl_unitario})
        p.fieldByName(c)->setValue(0.0);
    p.fieldByName(tb_servico_preco::svpr_in_padrao)->setValue(padrao);
    p.fieldByName(tb_servico_preco::svpr_vl_prod_equipe)->setValue(producao);
    p.fieldByName(tb_servico_preco::svpr_nr_revisao)->setValue(revisao);
    p.fieldByName(tb_servico_preco::svpr_dt_revisao)->setValue(agora);
    p.fieldByName(tb_servico_preco::svpr_nm_responsavel)->setValue(TextoResponsavel());
    return agora;
}

// The service's last revision, while it is being inserted or edited.
void TServicoForm::MarcarRevisao(const QDateTime &quando)
{
    if (cdsCadastro->state() != data::DataSetState::Browse)
        cdsCadastro->fieldByName(tb_servico::serv_dt_ult_revisao)->setValue(quando);
}

// A price row changes while a new service is being inserted, or while its period is open;
// a closed one only for an own source (silently refused for a reference source).
void TServicoForm::cdsServicoPrecoBeforeEdit()
{
    if (m_calculando)
        return;
    LembrarPeriodo();
    if (ModoCadastro == Modo::Inserindo || !PeriodoFechado(PeriodoDe(*cdsPrecos)))
        return;
    if (FonteReferencia(Fonte()))
        data::silentAbort();
}

// The composition items of the price row whose period is being chosen: none for a new row;
// those shown when the composition shown is that row's (changes not saved included), otherwise
// those stored for its period.
int TServicoForm::ItensDaLinhaEditada()
{
    const Periodo p = PeriodoEditado();
    if (p.mes <= 0)
        return 0;
    if (ComposicaoCarregada(p))
        return cdsComposicao->recordCount();
    return int(ContarSql(broker(), SqlContarComposicao(Fonte(), Codigo(), p)));
}

// The period chosen for a price row: refused when the row already has composition items.
void TServicoForm::PeriodoValidate(data::Field &campo)
{
    if (m_calculando)
        return;
    const Periodo escolhido = PeriodoDe(*campo.dataSet());
    if (escolhido == PeriodoEditado())
        return;
    const QString recusa = RecusaTrocaPeriodo(PeriodoEditado(), escolhido, ItensDaLinhaEditada());
    if (recusa.isEmpty())
        return;
    Mensagem(recusa, TipoMensagem::Aviso, BotaoOk);
    data::silentAbort();
}

// ---- actions

void TServicoForm::dtsCadastroStateChange()
{
    JanelaCatalogo::dtsCadastroStateChange();
    if (m_paginas.barraDescricao)
        m_paginas.barraDescricao->setEnabled(ModoCadastro != Modo::Navegando);
}

QString TServicoForm::CampoInicial() const
{
    return tb_servico::serv_tx_descricao;
}

// A new service: its first price row in the newest closed period, standard 'U', revision 0;
// the period chosen among the closed ones.
void TServicoForm::actInserirExecute()
{
    JanelaCatalogo::actInserirExecute();
    PeriodosSoFechados(true);
    NovaLinhaPreco(UltimoPeriodoFechado(), QStringLiteral("U"), 0.0, 0);
    LembrarPeriodo();
    ModoCadastro = Modo::Inserindo;
    CarregarComposicao(true);
    pgcPaginas->setCurrentWidget(m_paginas.tabSintetica);
    EditarListas(true);
    AtualizarTitulo();
    m_paginas.MostrarTotais(u'U', nullptr);
    dtsCadastroStateChange();
    focarStartControl();
}

// A price row appended and posted in the period, made by PreencherLinhaPreco.
void TServicoForm::NovaLinhaPreco(
    const Periodo &periodo, const QString &padrao, const packet::Value &producao, qint64 revisao)
{
    QScopedValueRollback calculando(m_calculando, true);
    ClientDataSet &p = *cdsPrecos;
    p.append();
    DefinirPeriodo(p, periodo);
    const QDateTime agora = PreencherLinhaPreco(padrao, producao, revisao);
    p.post();
    MarcarRevisao(agora);
}

// A published price row of a reference source's closed period is revised into the open period.
bool TServicoForm::CopiaParaPeriodoAberto() const
{
    return FonteReferencia(Fonte())
        && !cdsPrecos->fieldByName(tb_servico_preco::svpr_dt_publicacao)->isNull()
        && PeriodoFechado(PeriodoMostrado());
}

// The revision: the composition of the period before the last copied into a new price row of
// the open period (revision one higher), priced once at the end.
void TServicoForm::CopiarParaPeriodoAberto(const Periodo &aberto)
{
    ModoCadastro = Modo::Editando;
    QScopedValueRollback segurar(m_segurarAnalitica, true);
    const qint64 revisao = cdsPrecos->fieldByName(tb_servico_preco::svpr_nr_revisao)->asInteger();
    if (cdsPeriodo->recordCount() >= 2) {
        cdsPeriodo->last();
        cdsPeriodo->prior();
        cdsPrecos->locate(ChavePeriodo, ValoresPeriodo(PeriodoDe(*cdsPeriodo)));
    }
    CarregarComposicao();
    const QList<LinhaComposicao> copia = LerComposicao(*cdsComposicao);
    const QString padrao = cdsPrecos->fieldByName(tb_servico_preco::svpr_in_padrao)->asString();
    const packet::Value producao
        = cdsPrecos->fieldByName(tb_servico_preco::svpr_vl_prod_equipe)->value();
    cdsCadastro->edit();
    NovaLinhaPreco(aberto, padrao, producao, revisao + 1);
    CarregarComposicao(true);
    CopiarComposicao(copia);
}

void TServicoForm::CopiarComposicao(const QList<LinhaComposicao> &linhas)
{
    ClientDataSet &c = *cdsComposicao;
    for (const LinhaComposicao &l : linhas) {
        QScopedValueRollback calculando(m_calculando, true);
        c.append();
        c.fieldByName(tb_composicao::comp_in_tipo)->setValue(QString(l.tipo));
        c.fieldByName(tb_composicao::comp_sg_fonte)->setValue(l.item.fonte);
        c.fieldByName(tb_composicao::comp_nr_codigo)->setValue(qint64(l.item.codigo));
        c.fieldByName(tb_composicao::comp_qn_quantidade)->setValue(l.quantidade);
        c.fieldByName(tb_composicao::comp_vl_produtividade)->setValue(l.produtividade);
        c.fieldByName(tb_composicao::comp_vl_improdutividade)->setValue(l.improdutividade);
        c.post();
    }
    c.first();
}

void TServicoForm::actAlterarExecute()
{
    JanelaCatalogo::actAlterarExecute();
    if (ModoCadastro != Modo::Editando)
        return;
    CarregarComposicao();
    MontarComposicaoAnalitica();
    AtualizarTitulo();
    pgcComposicaoChange();
}

// A row without its code is dropped; a price row added without its period is not (the user is
// told to choose it); a disabled service is checked first; the analytic rebuild is held back
// during the save.
void TServicoForm::actSalvarExecute()
{
    if (cdsPrecos->active() && cdsPrecos->state() == data::DataSetState::Insert
        && PeriodoDe(*cdsPrecos).mes <= 0) {
        pgcPaginas->setCurrentWidget(m_paginas.tabPeriodos);
        gridPrecos->setCampoAtual(QStringLiteral("Periodo"));
        Mensagem(QStringLiteral("Escolha o período do novo preço antes de salvar."),
            TipoMensagem::Aviso, BotaoOk);
        data::silentAbort();
    }
    if (cdsComposicao->active() && cdsComposicao->state() != data::DataSetState::Browse
        && cdsComposicao->fieldByName(tb_composicao::comp_nr_codigo)->asInteger() <= 0)
        cdsComposicao->cancel();
    if (cdsComposicao->active())
        cdsComposicao->checkBrowseMode();
    cdsCadastro->updateRecord();
    if (cdsCadastro->fieldByName(tb_servico::serv_in_desativado)->asString() == QLatin1String("S")
        && !VerificarDesabilitar())
        return;
    {
        QScopedValueRollback segurar(m_segurarAnalitica, true);
        shell::TDBForm::actSalvarExecute();
    }
    AposSalvarOuDesfazer();
    AtualizarTotais();
}

void TServicoForm::actDesfazerExecute()
{
    {
        QScopedValueRollback segurar(m_segurarAnalitica, true);
        DesfazerConjuntos(conjuntos());
    }
    AposSalvarOuDesfazer();
    cdsPrecos->first();
    CarregarComposicao(true);
    AtualizarTitulo();
    AtualizarTotais();
}

void TServicoForm::ExcluirItem()
{
    JanelaCatalogo::ExcluirItem();
    pgcPaginas->setCurrentWidget(m_paginas.tabSintetica);
}

// The configuration, the sources, the periods and the groups read again; while browsing, the
// service shown too, on the same price row, its prices read afresh: a batch calculation since it
// was shown has changed its totals, its composition's costs and its auxiliary services' prices.
void TServicoForm::actAtualizarExecute()
{
    shell::EsperaAberta espera;
    for (ClientDataSet *ds : {cdsConfig, cdsFonte, cdsGrupo})
        ds->refresh();
    AtualizarPeriodos();
    if (ModoCadastro != Modo::Navegando || !ComRegistro())
        return;
    const Periodo mostrado = PeriodoMostrado();
    m_composicao.LerPrecosDeNovo();
    cdsCadastro->refresh();
    if (!cdsPrecos->locate(ChavePeriodo, ValoresPeriodo(mostrado)))
        cdsPrecos->first();
    ItemMostrado(false);
}

std::unique_ptr<TDlgGrupoForm> TServicoForm::CriarDialogoGrupo(qint64 atual)
{
    return std::make_unique<TDlgGrupoServicoForm>(cdsGrupo, atual, this);
}

// "Servicos": the services that use this one as an auxiliary item in the shown row's period;
// "Abrir Serv" opens one in the main window's services window (in this one by default).
void TServicoForm::MostrarOndeUsado(const Periodo &periodo)
{
    auto *lista = TListaOcorrenciaForm::DoDono<TServicoComposicaoForm>(this);
    if (!lista) {
        lista = new TServicoComposicaoForm(broker(), this);
        lista->setWindowFlag(Qt::Window);
        lista->DefinirAbertura([this](const QString &fonte, int codigo) {
            if (m_abrirServico)
                m_abrirServico(fonte, codigo);
            else
                AbrirServico(fonte, codigo);
        });
    }
    lista->Mostrar(Fonte(), int(Codigo()),
        cdsCadastro->fieldByName(tb_servico::serv_tx_descricao)->asString(),
        cdsCadastro->fieldByName(tb_servico::serv_sg_unidade)->asString(), periodo);
}

} // namespace vosk::pricebase
