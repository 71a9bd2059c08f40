/*
 * Implements the base window shared by the catalogue item windows. It builds the datasets for the
 * item record, its nested price rows, the periods, the configuration, the sources and the groups,
 * and wires them to the price grid, the pictures page, the group button and the extra actions.
 * Opening an item (AbrirItem) or searching (actLocalizarExecute) reopens the record, resets the
 * price filter and hands over to the heir's ItemMostrado. Rights are recalculated through
 * dtsCadastroStateChange from the situation Direitos gathers. CarregarReferencias opens the
 * reference lists once, and the actions call it before reading them, while undoing goes through
 * DesfazerConjuntos.
 */
#include "client/pricebase/JanelaCatalogo.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/CamposPeriodo.h"
#include "client/pricebase/ConsultasCatalogo.h"
#include "client/pricebase/DlgGrupoFrm.h"
#include "client/pricebase/ImagensCatalogo.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QCborArray>
#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vosk::pricebase {

using data::ClientDataSet;
using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

// conf_tx_bases_estaticas of the open configuration row, split at ';', upper-cased.
QStringList LerFontesEstaticas(ClientDataSet &config)
{
    QStringList fontes;
    const QString estaticas = config.fieldByName(tb_config::conf_tx_bases_estaticas)->asString();
    // Empty pieces are skipped and each piece is trimmed and upper-cased, so "duvak; nuva;;" gives
    // ["DUVAK", "NUVA"]. Direitos upper-cases the shown source before it checks this list.
    for (const QString &f : estaticas.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fontes << f.trimmed().toUpper();
    return fontes;
}

} // namespace

QString TextoResponsavel()
{
    // left(50) cuts the whole formatted text, so a long login or computer name shortens the tail
    // of the text.
    return QStringLiteral("Usuário: (%1) na Máquina: (%2)")
        .arg(shell::Sessao().UsuarioLogin, shell::NomeComputador())
        .left(50);
}

JanelaCatalogo::JanelaCatalogo(
    data::ConnectionBroker &broker, const ItemCatalogo &item, QWidget *parent)
    : TDBDetalheForm(broker, parent)
    , m_item(item)
{
    // The search is configured from the item description before any dataset exists. SQLFind starts
    // as the search without its source condition, and DefinirModoFontes later replaces it.
    setObjectName(item.nome);
    shell::TgvFormIntegrator &g = *gvFormIntegrator;
    g.Titulo = item.titulo;
    g.TableName = item.tabela;
    g.FieldIndex = item.codigo;
    g.FieldsWhere = {tb_fonte::font_sg_fonte};
    g.FieldSearch = item.descricao;
    g.FieldsTitleWidth = {QStringLiteral("60"), QStringLiteral("60"), QStringLiteral("380"),
        QStringLiteral("65"), QStringLiteral("65")};
    g.SQLFind = item.sqlBusca;
    g.InvisibleFields = item.invisiveis;
    // Runs last because it configures cdsCadastro, which must already exist once the base
    // constructor has run.
    CriarConjuntos();
}

JanelaCatalogo::~JanelaCatalogo() = default;

void JanelaCatalogo::DefinirModoFontes(int modo)
{
    m_modoFontes = modo;
    QStringList sql = m_item.sqlBusca;
    // The condition is appended to a copy of m_item.sqlBusca, so repeated calls never stack
    // conditions. Only mode 1 keeps DUVAK and NUVA; any other value, 2 for example, takes the NOT
    // IN branch like 0.
    sql << (modo == 1 ? QStringLiteral(" WHERE (font_sg_fonte IN ('DUVAK', 'NUVA')) ")
                      : QStringLiteral(" WHERE (font_sg_fonte NOT IN ('DUVAK', 'NUVA')) "));
    gvFormIntegrator->SQLFind = sql;
    // Once the find form exists, its configuration is replaced and prepared again, so the next
    // search uses the new condition. Before that, only the integrator's SQLFind carries it.
    if (FindForm) {
        shell::ConfiguracaoPesquisa config = FindForm->configuracao();
        config.sql = sql;
        FindForm->configurar(config);
        FindForm->prepararDeNovo();
    }
}

void JanelaCatalogo::DefinirAberturaServico(
    std::function<void(const QString &fonte, int codigo)> abrir)
{
    m_abrirServico = std::move(abrir);
}

void JanelaCatalogo::FormCreate()
{
    TDBDetalheForm::FormCreate();
    // Applies the stored mode again after the base creation, so a FindForm that exists by now
    // receives the source condition.
    DefinirModoFontes(m_modoFontes);
}

void JanelaCatalogo::AposExibir()
{
    TDBDetalheForm::AposExibir();
    // The reference lists are loaded through shell::Guardar first, so the state-change handler
    // computes the rights with the configuration and the sources available.
    shell::Guardar([this] { CarregarReferencias(); });
    dtsCadastroStateChange();
}

void JanelaCatalogo::CarregarReferencias()
{
    // The flag limits opening the lists and reading the static sources to once per window. Later
    // period refreshes go through AtualizarPeriodos.
    if (m_referenciasCarregadas)
        return;
    // Datasets that are already active are left as they are. cdsConfig must be open here because
    // LerFontesEstaticas reads its current row.
    for (ClientDataSet *ds : {cdsConfig, cdsPeriodo, cdsPeriodoLookup, cdsFonte, cdsGrupo}) {
        if (!ds->active())
            ds->open();
    }
    m_fontesEstaticas = LerFontesEstaticas(*cdsConfig);
    m_referenciasCarregadas = true;
}

void JanelaCatalogo::AtualizarPeriodos()
{
    // Only active datasets are refreshed; closed ones stay closed until CarregarReferencias opens
    // them.
    for (ClientDataSet *ds : {cdsPeriodo, cdsPeriodoLookup}) {
        if (ds->active())
            ds->refresh();
    }
}

// ---- building

void JanelaCatalogo::CriarConjuntos()
{
    cdsCadastro->setProviderName(m_item.provedor);
    cdsCadastro->Tag = 1; // opened on an item, never on the whole catalogue

    // Both period datasets read dspPeriodo. cdsPeriodo is indexed by ChavePeriodo for locate and
    // for the index scans below, while the lookup copy gets a calculated display text and its own
    // MaisRecente index.
    cdsPeriodo = CriarConjunto(QStringLiteral("cdsPeriodo"), QStringLiteral("dspPeriodo"), 99);
    cdsPeriodo->setIndexFieldNames(ChavePeriodo);
    cdsPeriodoLookup
        = CriarConjunto(QStringLiteral("cdsPeriodoLookup"), QStringLiteral("dspPeriodo"), 99);
    cdsPeriodoLookup->addField(
        QStringLiteral("Periodo"), packet::FieldType::String, 40, data::FieldKind::Calculated);
    cdsPeriodoLookup->OnCalcFields = [](ClientDataSet &ds) {
        ds.fieldByName(QStringLiteral("Periodo"))->setValue(TextoPeriodo(PeriodoDe(ds)));
    };
    cdsPeriodoLookup->addIndex(QStringLiteral("MaisRecente"), ChavePeriodo, true);
    cdsPeriodoLookup->setIndexName(QStringLiteral("MaisRecente"));
    // Keeps only rows with a closing date. It takes effect only while PeriodosSoFechados(true) has
    // filtering on, and it then limits the periods the Periodo column can offer.
    cdsPeriodoLookup->OnFilterRecord = [](ClientDataSet &ds) {
        return !ds.fieldByName(tb_periodo::peri_dt_fechamento)->isNull();
    };

    // cdsPrecos gets no provider. setDataSetField binds it to the nested field campoPrecos of
    // cdsCadastro, so its rows follow the current record, and DesfazerConjuntos leaves their
    // changes to the master.
    cdsPrecos = new ClientDataSet(this);
    cdsPrecos->setObjectName(m_item.conjuntoPrecos);
    // The period chosen in a list of the periods: the row takes its year, month and order.
    data::Field *periodo = cdsPrecos->addField(
        QStringLiteral("Periodo"), packet::FieldType::String, 40, data::FieldKind::Lookup);
    // The lookup matches the price row's ChavePeriodo values against cdsPeriodoLookup and shows
    // that row's calculated Periodo text.
    periodo->lookupDataSet = cdsPeriodoLookup;
    periodo->keyFields = ChavePeriodo;
    periodo->lookupKeyFields = ChavePeriodo;
    periodo->lookupResultField = QStringLiteral("Periodo");
    periodo->displayLabel = QStringLiteral("Período");
    cdsPrecos->setDataSetField(cdsCadastro, m_item.campoPrecos);
    cdsPrecos->addIndex(QStringLiteral("MaisRecente"), ChavePeriodo, true);
    cdsPrecos->setIndexName(QStringLiteral("MaisRecente"));

    cdsConfig = CriarConjunto(QStringLiteral("cdsConfig"), QStringLiteral("dspConfig"), 99);
    cdsFonte = CriarConjunto(QStringLiteral("cdsFonte"), QStringLiteral("dspFonte"), 99);
    // The group dataset's name and provider come from the item description, so each heir reads its
    // own group list.
    cdsGrupo = CriarConjunto(m_item.conjuntoGrupos, m_item.provedorGrupos, 99);
}

void JanelaCatalogo::MontarCorpo(QWidget *aoLado)
{
    btnGrupo = new QPushButton(m_item.botaoGrupo, this);
    btnGrupo->setObjectName(m_item.nomeBotaoGrupo);
    auto *linha = new QHBoxLayout;
    // aoLado takes stretch factor 1 so that it fills the row; without it, a stretch pushes the
    // button to the right.
    if (aoLado)
        linha->addWidget(aoLado, 1);
    else
        linha->addStretch();
    linha->addWidget(btnGrupo);
    Corpo()->addLayout(linha);
    // cbxGrupoCustomDlg itself ignores the click while browsing, and dtsCadastroStateChange also
    // disables the button then.
    connect(btnGrupo, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { cbxGrupoCustomDlg(); }); });
    // pgcPaginas is created only here, so CriarPaginaImagens and the heir's pages need MontarCorpo
    // to have run first.
    pgcPaginas = new QTabWidget(this);
    pgcPaginas->setObjectName(m_item.nomePaginas);
    Corpo()->addWidget(pgcPaginas, 1);
}

void JanelaCatalogo::CriarPaginaImagens(const QString &titulo, const QString &cabecalho)
{
    tabImagens = new QWidget(pgcPaginas);
    tabImagens->setObjectName(QStringLiteral("tabImagens"));
    auto *l = new QVBoxLayout(tabImagens);
    pagImagens = new PaginaImagens(m_item.tipoImagem, cabecalho, tabImagens);
    l->addWidget(pagImagens);
    pgcPaginas->addTab(tabImagens, titulo);
    // Ties the pictures page to the record's code and description fields, with the caption's code
    // width taken from digitosCodigo.
    LigarAoCadastro(
        *pagImagens, *cdsCadastro, m_item.codigo, m_item.descricao, m_item.digitosCodigo);
}

void JanelaCatalogo::CriarAcoes()
{
    actDuplicar = new QAction(m_item.acaoDuplicar, this);
    actDuplicar->setObjectName(m_item.nomeAcaoDuplicar);
    actExibirServicos = new QAction(m_item.acaoExibirServicos, this);
    actExibirServicos->setObjectName(QStringLiteral("actExibirServicos"));
    actExibirServicos->setToolTip(m_item.dicaExibirServicos);
    adicionarAcao(actDuplicar);
    adicionarAcao(actExibirServicos);
    // Both actions are registered with the form. Each one is inserted before sepLocalizar, so when
    // duplicarNaBarra is set the bar shows Duplicar, then the where-used action, then the
    // separator.
    if (m_item.duplicarNaBarra)
        tbrEditar->insertAction(sepLocalizar, actDuplicar);
    tbrEditar->insertAction(sepLocalizar, actExibirServicos);
    shell::LigarAcao(actDuplicar, this, [this] { actDuplicarExecute(); });
    shell::LigarAcao(actExibirServicos, this, [this] { actExibirServicosExecute(); });
}

QWidget *JanelaCatalogo::controleInicial() const
{
    // Takes the record view's control for the field the heir names in CampoInicial.
    return rvpDetalhe->controle(CampoInicial());
}

// ---- the data

QString JanelaCatalogo::Fonte() const
{
    // Gives empty text when the record is closed or empty, so the rights then see no source.
    return ComRegistro() ? cdsCadastro->fieldByName(tb_fonte::font_sg_fonte)->asString()
                         : QString();
}

qint64 JanelaCatalogo::Codigo() const
{
    // Gives 0 without a record. A new item also gets code 0 in actInserirExecute, so Direitos'
    // Codigo() > 0 tells a saved item apart.
    return ComRegistro() ? cdsCadastro->fieldByName(m_item.codigo)->asInteger() : 0;
}

bool JanelaCatalogo::ComRegistro() const
{
    return cdsCadastro->active() && !cdsCadastro->isEmpty();
}

Periodo JanelaCatalogo::PeriodoAtual() const
{
    // Gives a default Periodo when there is no price row; actAlterarExecute then fails to locate
    // it in the period list.
    if (!cdsPrecos->active() || cdsPrecos->isEmpty())
        return {};
    return PeriodoDe(*cdsPrecos);
}

Periodo JanelaCatalogo::PeriodoAberto() const
{
    // Scans by record index through valueAt, so the cursor of cdsPeriodo does not move. The first
    // row with a null closing date is the open period. Callers test ano == 0 for "none", which is
    // what comes back when the list is closed or every period is closed.
    if (!cdsPeriodo->active())
        return {};
    const data::Field *fechamento = cdsPeriodo->fieldByName(tb_periodo::peri_dt_fechamento);
    for (int i = 0; i < cdsPeriodo->recordCount(); ++i) {
        if (packet::isNull(cdsPeriodo->valueAt(i, fechamento))) {
            const auto n = [this, i](QLatin1String c) {
                return int(
                    packet::toText(cdsPeriodo->valueAt(i, cdsPeriodo->fieldByName(c))).toInt());
            };
            return {n(tb_periodo::peri_nr_ano), n(tb_periodo::peri_nr_mes),
                n(tb_periodo::peri_nr_ordem)};
        }
    }
    return {};
}

Periodo JanelaCatalogo::UltimoPeriodoFechado() const
{
    // Each closed row overwrites the result, so the last closed row in cdsPeriodo's index order
    // wins. For example, closed 2023/11/1 and 2023/12/1 followed by open 2024/1/1 give 2023/12/1.
    Periodo fechado;
    if (!cdsPeriodo->active())
        return fechado;
    const data::Field *fechamento = cdsPeriodo->fieldByName(tb_periodo::peri_dt_fechamento);
    for (int i = 0; i < cdsPeriodo->recordCount(); ++i) {
        if (packet::isNull(cdsPeriodo->valueAt(i, fechamento)))
            continue;
        const auto n = [this, i](QLatin1String c) {
            return int(packet::toText(cdsPeriodo->valueAt(i, cdsPeriodo->fieldByName(c))).toInt());
        };
        fechado = {
            n(tb_periodo::peri_nr_ano), n(tb_periodo::peri_nr_mes), n(tb_periodo::peri_nr_ordem)};
    }
    return fechado;
}

bool JanelaCatalogo::PeriodoFechado(const Periodo &p) const
{
    // Only the open period counts as not closed; any other period, and every period when none is
    // open, reports closed. With 2024/1/1 open, 2024/1/1 gives false and 2023/12/1 gives true.
    const Periodo aberto = PeriodoAberto();
    return !(aberto.ano != 0 && aberto == p);
}

QDateTime JanelaCatalogo::FechamentoDe(const Periodo &p) const
{
    // locate moves cdsPeriodo's cursor to the period. A closed list or an unknown period gives a
    // null QDateTime, and the open period gives its own null closing date.
    if (!cdsPeriodo->active() || !cdsPeriodo->locate(ChavePeriodo, ValoresPeriodo(p)))
        return {};
    return cdsPeriodo->fieldByName(tb_periodo::peri_dt_fechamento)->asDateTime();
}

bool JanelaCatalogo::FonteReferencia(const QString &fonte) const
{
    // Until the sources are loaded, every source counts as a reference source. After that, only
    // the exact value "N" in font_in_referencia makes a source an own source.
    if (!cdsFonte->active())
        return true;
    const packet::Value v
        = cdsFonte->lookup(tb_fonte::font_sg_fonte, {fonte}, tb_fonte::font_in_referencia);
    return packet::toText(v) != QLatin1String("N");
}

QString JanelaCatalogo::FontePadrao() const
{
    // Gives empty text while the configuration is not open.
    return cdsConfig->active() ? cdsConfig->fieldByName(tb_config::conf_sg_fonte_padrao)->asString()
                               : QString();
}

void JanelaCatalogo::PeriodosSoFechados(bool fechados)
{
    // Turns on or off the closed-only filter that CriarConjuntos set on cdsPeriodoLookup.
    cdsPeriodoLookup->setFiltered(fechados);
}

// ---- rights

DireitosCatalogo JanelaCatalogo::Direitos() const
{
    // Gathers the situation from the session, the current record, the configuration and the
    // window's flags, then leaves the decision to CalcularDireitosCatalogo with the item's roles.
    // Without an open configuration, fontePadrao and indice1 stay at their defaults.
    // regraEstaticas is true only from a search until AbrirItem, a save or an undo clears it.
    SituacaoDireitos s;
    s.perfil = shell::Sessao().UsuarioPerfil;
    s.comRegistro = ComRegistro();
    s.fonte = Fonte();
    s.fonteReferencia = FonteReferencia(s.fonte);
    if (cdsConfig->active()) {
        s.fontePadrao = FontePadrao();
        s.indice1 = cdsConfig->fieldByName(tb_config::conf_sg_indice_1)->asString();
    }
    s.fonteEstatica = m_fontesEstaticas.contains(s.fonte.toUpper());
    s.regraEstaticas = m_aposPesquisa;
    s.modoFontes = m_modoFontes;
    s.comCodigo = Codigo() > 0;
    return CalcularDireitosCatalogo(s, m_item.papeis);
}

void JanelaCatalogo::CalcularDireitos()
{
    const DireitosCatalogo d = Direitos();
    // Every action is enabled only while browsing. Excluir follows the Alterar right, and the
    // where-used action needs only a record.
    const bool navegando = ModoCadastro == Modo::Navegando;
    actInserir->setEnabled(navegando && d.inserir);
    actAlterar->setEnabled(navegando && d.alterar);
    actExcluir->setEnabled(navegando && d.alterar);
    actDuplicar->setEnabled(navegando && d.duplicar);
    actExibirServicos->setEnabled(navegando && ComRegistro());
    // pagImagens exists only when the heir has built the pictures page.
    if (pagImagens)
        pagImagens->PermitirAlteracao(d.adicionarImagem, d.alterar);
}

void JanelaCatalogo::dtsCadastroStateChange()
{
    TDBDetalheForm::dtsCadastroStateChange();
    // The checks skip the rights until the duplicate action and the configuration dataset exist.
    // The group button is enabled only while inserting or editing.
    if (actDuplicar && cdsConfig)
        CalcularDireitos();
    if (btnGrupo)
        btnGrupo->setEnabled(ModoCadastro != Modo::Navegando);
}

void JanelaCatalogo::AplicarFiltroAberto()
{
    const Periodo aberto = PeriodoAberto();
    // Roles in PapeisInsumo, or any role when no period is open, see every price row. Otherwise,
    // with 2024/1/1 open, the filter becomes NOT (peri_nr_ano = 2024 AND peri_nr_mes = 1 AND
    // peri_nr_ordem = 1).
    if (PapeisInsumo().contains(shell::Sessao().UsuarioPerfil) || aberto.ano == 0) {
        cdsPrecos->setFiltered(false);
        return;
    }
    cdsPrecos->setFilter(
        QStringLiteral("NOT (peri_nr_ano = %1 AND peri_nr_mes = %2 AND peri_nr_ordem = %3)")
            .arg(aberto.ano)
            .arg(aberto.mes)
            .arg(aberto.ordem));
    cdsPrecos->setFiltered(true);
}

// ---- opening and searching

void JanelaCatalogo::AbrirItem(const QString &fonte, int codigo)
{
    // Pending edits are saved before cdsCadastro is closed along with its nested price rows.
    if (ModoCadastro != Modo::Navegando)
        actSalvarExecute();
    CarregarReferencias();
    shell::EsperaAberta espera;
    // The dataset is closed before the parameters change, so the open fetches that source and
    // code.
    cdsCadastro->close();
    cdsCadastro->setParam(tb_fonte::font_sg_fonte, fonte);
    cdsCadastro->setParam(m_item.codigo, qint64(codigo));
    cdsCadastro->open();
    ModoCadastro = Modo::Navegando;
    // Opening an item directly clears the after-search rule and shows every price row, the open
    // period's included, from the first one in index order.
    m_aposPesquisa = false;
    cdsPrecos->setFiltered(false);
    cdsPrecos->first();
    dtsCadastroStateChange();
    ItemMostrado(false);
}

void JanelaCatalogo::actLocalizarExecute()
{
    CarregarReferencias();
    // A cancelled search leaves the window untouched. After a search, the static-source rule
    // applies and the open period's rows are hidden from roles outside PapeisInsumo.
    if (!FindForm->Executar())
        return;
    ModoCadastro = Modo::Navegando;
    m_aposPesquisa = true;
    AplicarFiltroAberto();
    cdsPrecos->first();
    ItemMostrado(true);
    dtsCadastroStateChange();
}

// ---- inserting

void JanelaCatalogo::actInserirExecute()
{
    CarregarReferencias();
    // the record opened on no row when the window has shown no item yet: its key parameters
    // null match nothing
    if (!cdsCadastro->active()) {
        cdsCadastro->setParam(tb_fonte::font_sg_fonte, packet::Value());
        cdsCadastro->setParam(m_item.codigo, packet::Value());
        cdsCadastro->open();
    }
    // After the base insert, the new record gets the configured default source (cdsConfig is open
    // thanks to CarregarReferencias), code 0, the current time as its registration date and "N"
    // for deactivated.
    shell::TDBForm::actInserirExecute();
    ClientDataSet &s = *cdsCadastro;
    s.fieldByName(tb_fonte::font_sg_fonte)
        ->setValue(cdsConfig->fieldByName(tb_config::conf_sg_fonte_padrao)->value());
    s.fieldByName(m_item.codigo)->setValue(qint64(0));
    s.fieldByName(m_item.cadastro)->setValue(QDateTime::currentDateTime());
    s.fieldByName(m_item.desativado)->setValue(QStringLiteral("N"));
}

// ---- the revision into the open period

bool JanelaCatalogo::PerguntarCopia(const Periodo &aberto)
{
    const QString pergunta = QStringLiteral("O período selecionado já está fechado, portanto não "
                                            "pode sofrer alterações, deseja alterar o %1 atual "
                                            "para o novo período de \"%2\"?")
                                 .arg(m_item.nomeItem, TextoPeriodo(aberto));
    // True only when the user answers Sim.
    return Mensagem(pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) == BotaoSim;
}

// Alterar: an item whose shown price row may not change in place is first copied into the open
// period (after the question); one priced there already is changed there.
void JanelaCatalogo::actAlterarExecute()
{
    // Periods are read again and the lookup is unfiltered first, so PeriodoAberto sees the current
    // closing state and any period can be chosen.
    CarregarReferencias();
    AtualizarPeriodos();
    PeriodosSoFechados(false);
    if (CopiaParaPeriodoAberto()) {
        const Periodo atual = PeriodoAtual();
        const Periodo aberto = PeriodoAberto();
        // Refused when no period is open or when the shown row's period is not in the list, as
        // with the default Periodo of an item with no price rows.
        if (aberto.ano == 0 || !cdsPeriodo->locate(ChavePeriodo, ValoresPeriodo(atual))) {
            Mensagem(m_item.mensagemSemPeriodoAberto, TipoMensagem::Aviso, BotaoOk);
            return;
        }
        // The filter is lifted so that the open period's row can be found even for roles it hid.
        // If that row is found, the cursor stays on it and editing goes on there. If not, the
        // cursor goes back to the shown row before the question and the heir's copy.
        cdsPrecos->setFiltered(false);
        if (!cdsPrecos->locate(ChavePeriodo, ValoresPeriodo(aberto))) {
            cdsPrecos->locate(ChavePeriodo, ValoresPeriodo(atual));
            if (!PerguntarCopia(aberto))
                return;
            CopiarParaPeriodoAberto(aberto);
        }
    }
    // Reached when no copy is needed, when the open period already has a row, or after the copy;
    // the base edit starts and the lists become editable.
    shell::TDBForm::actAlterarExecute();
    EditarListas(true);
}

// ---- the price rows' period

widgets::DBGrid *JanelaCatalogo::CriarGradePrecos(
    QWidget *pagina, const QString &nome, const QString &layout)
{
    dtsPrecos = new widgets::DataSource(cdsPrecos, this);
    gridPrecos = new widgets::DBGrid(dtsPrecos, pagina);
    gridPrecos->setObjectName(nome);
    gridPrecos->setLayoutColunas(layout);
    gridPrecos->ordenarPeloTitulo = false;
    gridPrecos->OnCalcCellColors = [this](data::Field *, bool, widgets::EstiloCelula &e) {
        // Rows of the open period are painted red and every other row black, because
        // PeriodoFechado is false only for the open period.
        e.texto = PeriodoFechado(PeriodoDe(*cdsPrecos)) ? QColor(Qt::black) : QColor(Qt::red);
    };
    gridPrecos->OnPodeEditar = [this](data::Field *campo) {
        // Only the Periodo column is restricted; editing in the other columns follows the
        // read-only state that EditarListas sets.
        return campo->fieldName() != QLatin1String("Periodo") || PodeEscolherPeriodo();
    };
    connect(gridPrecos, &widgets::DBGrid::erro, this,
        [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, BotaoOk); });
    return gridPrecos;
}

// The period of a price row is chosen for an own source only (a reference source's rows keep
// theirs), on a new row, or while the heir's rule lets the row change.
bool JanelaCatalogo::PodeEscolherPeriodo() const
{
    // False while browsing. Otherwise the rights decide through periodoSomenteLeitura.
    return ModoCadastro != Modo::Navegando && !Direitos().periodoSomenteLeitura;
}

void JanelaCatalogo::EditarListas(bool editar)
{
    // Editing turns on auto-edit and insertion and deletion by key. Browsing makes the grid
    // read-only with whole-row selection.
    dtsPrecos->setAutoEdit(editar);
    gridPrecos->setSomenteLeitura(!editar);
    gridPrecos->insercaoPorTecla = editar;
    gridPrecos->exclusaoPorTecla = editar;
    gridPrecos->setSelecaoLinha(!editar);
}

// ---- saving, undoing, deleting

bool JanelaCatalogo::VerificarDesabilitar()
{
    // The last argument is true when the shown row is of the open period. A reported use blocks
    // disabling with the item's message, and true lets disabling go on.
    if (!UsadoNoPeriodoAtual(
            broker(), m_item.tipoComposicao, Fonte(), Codigo(), !PeriodoFechado(PeriodoAtual())))
        return true;
    Mensagem(m_item.mensagemDesabilitar, TipoMensagem::Informacao, BotaoOk);
    return false;
}

void JanelaCatalogo::AposSalvarOuDesfazer()
{
    // Clears the after-search rule and the closed-only period filter, so the next edit starts from
    // the default state.
    m_aposPesquisa = false;
    PeriodosSoFechados(false);
    EditarListas(false);
    CalcularDireitos();
}

void JanelaCatalogo::DesfazerConjuntos(const QList<ClientDataSet *> &conjuntos)
{
    // m_calculando stays true for the whole undo and goes back to its previous value on return, so
    // the row events ignore the cancels below.
    QScopedValueRollback calculando(m_calculando, true);
    ModoCadastro = Modo::Navegando;
    for (ClientDataSet *ds : conjuntos) {
        // Each dataset that is still in an edit or insert state has that row cancelled first.
        if (ds->active() && ds->state() != data::DataSetState::Browse)
            ds->cancel();
    }
    // the nested rows' changes go with their master's: dropped on their own as well, their
    // rows would be freed twice
    cdsPrecos->setIndexName(QString());
    // Only datasets with a provider drop their logged changes. cdsPrecos has none, so its changes
    // go with cdsCadastro's, and its index is cleared around this and restored afterwards.
    for (ClientDataSet *ds : conjuntos) {
        if (!ds->providerName().isEmpty() && ds->active() && ds->changeCount() > 0)
            ds->cancelUpdates();
    }
    cdsPrecos->setIndexName(QStringLiteral("MaisRecente"));
    // An open broker transaction is rolled back after the datasets; then the edit is finished and
    // the state handler recalculates the rights.
    if (broker().emTransacao())
        broker().Rollback();
    EdicaoFinalizada();
    dtsCadastroStateChange();
}

// Excluir: refused for a published item of a reference source and for an item some
// composition uses (in any period).
void JanelaCatalogo::actExcluirExecute()
{
    const QString fonte = Fonte();
    // For a reference source, any price row with a publication date blocks deletion. Rows are
    // scanned by index, and the cursor goes back to the first row after the message. Own sources
    // skip this check.
    if (FonteReferencia(fonte)) {
        const data::Field *publicacao = cdsPrecos->fieldByName(m_item.publicacao);
        for (int i = 0; i < cdsPrecos->recordCount(); ++i) {
            if (packet::isNull(cdsPrecos->valueAt(i, publicacao)))
                continue;
            Mensagem(QStringLiteral("Este %1 já foi publicado para os usuários, portanto não pode "
                                    "ser excluído.")
                         .arg(m_item.nomeItem),
                TipoMensagem::Informacao, BotaoOk);
            cdsPrecos->first();
            return;
        }
    }
    // For every source, a use counted by the SQL query also blocks deletion.
    if (ContarSql(broker(), SqlContarUsos(m_item.tipoComposicao, fonte, Codigo())) > 0) {
        Mensagem(m_item.mensagemEmUso, TipoMensagem::Informacao, BotaoOk);
        return;
    }
    // Runs only when both checks pass.
    ExcluirItem();
}

void JanelaCatalogo::ExcluirItem()
{
    shell::TDBForm::actExcluirExecute();
}

// ---- duplicating, the where-used list, the group

// Into the newest period, or the one before it when the newest is open, from the period of the
// item's newest price row, into the installation's default source.
void JanelaCatalogo::actDuplicarExecute()
{
    if (Mensagem(QStringLiteral("Deseja realmente duplicar o %1 atual?").arg(m_item.nomeItem),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim)
        return;
    AtualizarPeriodos();
    // An empty period list ends the duplication silently, after the confirmation.
    if (cdsPeriodo->isEmpty())
        return;
    // The destination is the last period in index order, or the one before it when the last is
    // still open and at least two exist. Closed 2023/12/1 followed by open 2024/1/1 gives
    // 2023/12/1, while a single open period stays the destination.
    cdsPeriodo->last();
    if (cdsPeriodo->fieldByName(tb_periodo::peri_dt_fechamento)->isNull()
        && cdsPeriodo->recordCount() >= 2)
        cdsPeriodo->prior();
    const Periodo destino = PeriodoDe(*cdsPeriodo);
    // Unfiltered, the first price row in index order gives the origin period; the filter is then
    // applied again.
    cdsPrecos->setFiltered(false);
    cdsPrecos->first();
    const Periodo origem = PeriodoDe(*cdsPrecos);
    AplicarFiltroAberto();
    // Sends the source, code, origin, destination, default source and a trailing 0. The first two
    // entries of the result are opened as source and code.
    const QCborArray r = broker().chamar(m_item.metodoDuplicar,
        {Fonte(), Codigo(), origem.ano, origem.mes, origem.ordem, destino.ano, destino.mes,
            destino.ordem, FontePadrao(), 0});
    AbrirItem(r.at(0).toString(), int(r.at(1).toInteger()));
}

void JanelaCatalogo::actExibirServicosExecute()
{
    // Does nothing without a record; the heir shows the list for the shown row's period.
    if (ComRegistro())
        MostrarOndeUsado(PeriodoAtual());
}

// The group picker (not while browsing); on OK the record takes the chosen group.
void JanelaCatalogo::cbxGrupoCustomDlg()
{
    if (ModoCadastro == Modo::Navegando)
        return;
    const std::unique_ptr<TDlgGrupoForm> dialogo
        = CriarDialogoGrupo(cdsCadastro->fieldByName(m_item.grupo)->asInteger());
    if (dialogo->exec() != QDialog::Accepted)
        return;
    // A record still in browse state is put into edit before the chosen group is written.
    if (cdsCadastro->state() == data::DataSetState::Browse)
        cdsCadastro->edit();
    cdsCadastro->fieldByName(m_item.grupo)->setValue(dialogo->GrupoEscolhido());
}

} // namespace vosk::pricebase
