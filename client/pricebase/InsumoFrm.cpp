// The inputs window's behaviour: opening and showing an input, its actions, the price rows and
// the equipment's hourly costs.

#include "client/pricebase/InsumoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/SilentAbort.h"
#include "client/pricebase/CamposPeriodo.h"
#include "client/pricebase/ConsultasCatalogo.h"
#include "client/pricebase/DlgGrupoInsumoFrm.h"
#include "client/pricebase/ImagensCatalogo.h"
#include "client/pricebase/InsumoComposicaoFrm.h"
#include "client/pricebase/InsumoEquipamento.h"
#include "client/pricebase/Transacao.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/tabelas/TbInsumoPrecoEquipMao.h"
#include "client/tabelas/TbInsumoPrecoEquipamento.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"
#include "core/Erro.h"
#include "core/Formatos.h"

#include <QDateTime>
#include <QLabel>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace vosk::pricebase {

using data::ClientDataSet;
using data::Field;
using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

// The values of the current row of a dataset, by field name (data fields only).
QHash<QString, packet::Value> Copia(ClientDataSet &ds)
{
    QHash<QString, packet::Value> v;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        Field *f = ds.field(i);
        if (!f->isCalculated() && f->dataType() != packet::FieldType::Dataset)
            v.insert(f->fieldName(), f->value());
    }
    return v;
}

void Colar(ClientDataSet &ds, const QHash<QString, packet::Value> &v)
{
    for (auto i = v.cbegin(); i != v.cend(); ++i) {
        if (Field *f = ds.findField(i.key()))
            f->setValue(i.value());
    }
}

} // namespace

// ---- opening and showing

void TInsumoForm::AbrirInsumo(const QString &fonte, int codigo)
{
    AbrirItem(fonte, codigo);
}

void TInsumoForm::AposExibir()
{
    JanelaCatalogo::AposExibir();
    shell::Guardar([this] { MontarPainel(); });
    dtsCadastroStateChange();
    if (m_abrirParaAlterar && ModoCadastro == Modo::Navegando && actAlterar->isEnabled())
        shell::Guardar([this] { actAlterarExecute(); });
}

void TInsumoForm::ItemMostrado(bool aposPesquisa)
{
    if (aposPesquisa)
        pgcPaginas->setCurrentWidget(tabPrecos);
    else
        shell::Guardar([this] { pgcInsumoChange(); });
}

QString TInsumoForm::CampoInicial() const
{
    return m_painelColeta ? tb_insumo::insu_sg_unidade_coleta : tb_insumo::insu_sg_unidade;
}

// The period is chosen for a new price row only (an input's rows keep their equipment record
// and crew under their period).
bool TInsumoForm::PodeEscolherPeriodo() const
{
    return JanelaCatalogo::PodeEscolherPeriodo()
        && cdsPrecos->state() == data::DataSetState::Insert;
}

QChar TInsumoForm::TipoGrupo() const
{
    if (!ComRegistro() || !cdsGrupo->active())
        return {};
    const QString t = packet::toText(cdsGrupo->lookup(tb_grupo_insumo::gpin_nr_codigo,
        {cdsCadastro->fieldByName(tb_grupo_insumo::gpin_nr_codigo)->value()},
        tb_grupo_insumo::gpin_in_tipo));
    return t.isEmpty() ? QChar() : t.at(0).toUpper();
}

// The fuel and labour prices of the current price row's period (read again only when the
// period changed).
void TInsumoForm::CarregarListasPreco()
{
    const Periodo p = PeriodoAtual();
    if (p.ano == 0 || (p == m_periodoListas && cdsCombustivel->active()))
        return;
    for (ClientDataSet *ds : {cdsCombustivel, cdsMaoDeObra}) {
        ds->close();
        DefinirParametrosPeriodo(*ds, p);
        ds->open();
    }
    m_periodoListas = p;
}

void TInsumoForm::MostrarCustos()
{
    const bool com = cdsEquipamento->active() && !cdsEquipamento->isEmpty();
    const auto custo = [this, com](QLatin1String campo) {
        return com ? formatarNumero(
                   cdsEquipamento->fieldByName(campo)->asFloat(), QStringLiteral("##,##0.00"))
                   : QString();
    };
    lblCustoProdutivo->setText(QStringLiteral("Custo Produtivo: ")
        + custo(tb_insumo_preco_equipamento::ipeq_vl_produtivo));
    lblCustoImprodutivo->setText(QStringLiteral("Custo Improdutivo: ")
        + custo(tb_insumo_preco_equipamento::ipeq_vl_improdutivo));
}

void TInsumoForm::EditarListas(bool editar)
{
    JanelaCatalogo::EditarListas(editar);
    for (widgets::DataSource *d : {dtsEquipamento, dtsEquipe})
        d->setAutoEdit(editar);
    gridEquipe->setSomenteLeitura(!editar);
    gridEquipe->insercaoPorTecla = editar;
    gridEquipe->exclusaoPorTecla = editar;
}

// ---- the equipment's hourly costs

void TInsumoForm::CalcularCustoEquipamento()
{
    if (!cdsEquipamento->active() || cdsEquipamento->isEmpty())
        return;
    QScopedValueRollback calculando(m_calculando, true);
    CarregarListasPreco();
    const ResultadoCustoEquipamento r
        = pricebase::CalcularCustoEquipamento(LerDadosEquipamento(*cdsEquipamento),
            PrecosDasListas(*cdsEquipamento, *cdsEquipe, *cdsCombustivel, *cdsMaoDeObra),
            DadosPeriodo {}, VarianteCusto::JanelaInsumos);
    if (r.situacao == ResultadoCustoEquipamento::Situacao::Erro) {
        Mensagem(r.erro, TipoMensagem::Aviso, BotaoOk);
        return;
    }
    if (r.situacao == ResultadoCustoEquipamento::Situacao::Calculado)
        GravarCustoEquipamento(*cdsEquipamento, r.custo);
    cdsEquipe->first();
}

// ---- price rows

// While the installation's default source is a reference source, a price row of a closed
// period is not changed (silently) once its period closed after the input was registered.
void TInsumoForm::cdsInsumoPrecoBeforeEdit()
{
    if (m_calculando || ModoCadastro == Modo::Inserindo || !FonteReferencia(FontePadrao()))
        return;
    const Periodo p = PeriodoDe(*cdsPrecos);
    if (!PeriodoFechado(p))
        return;
    const QDateTime fechamento = FechamentoDe(p);
    const QDateTime cadastro = cdsCadastro->fieldByName(tb_insumo::insu_dt_cadastro)->asDateTime();
    if (fechamento.isValid() && (!cadastro.isValid() || fechamento >= cadastro))
        data::silentAbort();
}

void TInsumoForm::cdsInsumoPrecoBeforePost()
{
    ClientDataSet &ds = *cdsPrecos;
    ds.fieldByName(tb_insumo_preco::inpr_dt_revisao)->setValue(QDateTime::currentDateTime());
    ds.fieldByName(tb_insumo_preco::inpr_nm_responsavel)->setValue(TextoResponsavel());
}

// ---- actions

// A new input: its first price row in the newest closed period, adopted price 0.
void TInsumoForm::actInserirExecute()
{
    CarregarReferencias();
    const Periodo fechado = UltimoPeriodoFechado();
    // The first price row needs a closed period.
    if (fechado.ano == 0) {
        Mensagem(QStringLiteral("Não é possível incluir um insumo, pois não existe um período "
                                "fechado para o seu primeiro preço. Contacte o administrador do "
                                "sistema para solucionar este problema."),
            TipoMensagem::Aviso, BotaoOk);
        return;
    }
    JanelaCatalogo::actInserirExecute();
    pgcPaginas->setCurrentWidget(tabPrecos);
    EditarListas(true);
    cdsCadastro->fieldByName(tb_insumo::insu_in_cesta_basica)->setValue(QStringLiteral("N"));
    {
        QScopedValueRollback calculando(m_calculando, true);
        cdsPrecos->append();
        DefinirPeriodo(*cdsPrecos, fechado);
        cdsPrecos->fieldByName(tb_insumo_preco::inpr_vl_adotado)->setValue(0.0);
        cdsPrecos->post();
    }
    ModoCadastro = Modo::Inserindo;
    dtsCadastroStateChange();
    focarStartControl();
}

// A reference input whose current price row may not change in place: one of a closed period
// whose closing came after the input was registered.
bool TInsumoForm::CopiaParaPeriodoAberto() const
{
    const Periodo atual = PeriodoAtual();
    if (!FonteReferencia(Fonte()) || !PeriodoFechado(atual))
        return false;
    const QDateTime fechamento = FechamentoDe(atual);
    const QDateTime cadastro = cdsCadastro->fieldByName(tb_insumo::insu_dt_cadastro)->asDateTime();
    return !(fechamento.isValid() && cadastro.isValid() && cadastro > fechamento);
}

// The open period's price row with the current row's adopted price; for equipment with an
// acquisition value, its equipment record and crew too.
void TInsumoForm::CopiarParaPeriodoAberto(const Periodo &aberto)
{
    QScopedValueRollback calculando(m_calculando, true);
    const packet::Value adotado = cdsPrecos->fieldByName(tb_insumo_preco::inpr_vl_adotado)->value();
    const bool equipamento = TipoGrupo() == u'E' && cdsEquipamento->active()
        && !cdsEquipamento->isEmpty()
        && cdsEquipamento->fieldByName(tb_insumo_preco_equipamento::ipeq_vl_aquisicao)->asFloat()
            > 0;
    QHash<QString, packet::Value> registro;
    QList<QHash<QString, packet::Value>> equipe;
    if (equipamento) {
        registro = Copia(*cdsEquipamento);
        for (cdsEquipe->first(); !cdsEquipe->eof(); cdsEquipe->next())
            equipe << Copia(*cdsEquipe);
    }
    cdsCadastro->edit();
    cdsPrecos->append();
    cdsPrecos->fieldByName(tb_fonte::font_sg_fonte)->setValue(Fonte());
    cdsPrecos->fieldByName(tb_insumo::insu_nr_codigo)->setValue(Codigo());
    DefinirPeriodo(*cdsPrecos, aberto);
    cdsPrecos->fieldByName(tb_insumo_preco::inpr_vl_adotado)->setValue(adotado);
    for (QLatin1String c : {tb_insumo_preco::inpr_vl_previsto,
             tb_insumo_preco::inpr_vl_media_aritimetica, tb_insumo_preco::inpr_vl_desvio_padrao})
        cdsPrecos->fieldByName(c)->setValue(0.0);
    cdsPrecos->post();
    if (!equipamento)
        return;
    cdsEquipamento->append();
    Colar(*cdsEquipamento, registro);
    DefinirPeriodo(*cdsEquipamento, aberto);
    cdsEquipamento->post();
    for (const QHash<QString, packet::Value> &m : std::as_const(equipe)) {
        cdsEquipe->append();
        Colar(*cdsEquipe, m);
        DefinirPeriodo(*cdsEquipe, aberto);
        cdsEquipe->post();
    }
    cdsEquipe->first();
}

void TInsumoForm::actAlterarExecute()
{
    JanelaCatalogo::actAlterarExecute();
    if (ModoCadastro == Modo::Editando && TipoGrupo() == u'E')
        CarregarListasPreco();
}

void TInsumoForm::insu_in_desativadoValidate()
{
    if (ModoCadastro == Modo::Navegando || m_calculando
        || cdsCadastro->fieldByName(tb_insumo::insu_in_desativado)->asString()
            != QLatin1String("S"))
        return;
    if (!VerificarDesabilitar())
        data::silentAbort();
}

// The disabling check; an empty collection unit takes the composition unit (factor 1) and an
// empty collection description the description.
void TInsumoForm::actSalvarExecute()
{
    for (ClientDataSet *ds : {cdsEquipe, cdsEquipamento, cdsPrecos}) {
        if (ds->active())
            ds->checkBrowseMode();
    }
    cdsCadastro->updateRecord();
    if (cdsCadastro->fieldByName(tb_insumo::insu_in_desativado)->asString() == QLatin1String("S")
        && !VerificarDesabilitar())
        return;
    {
        QScopedValueRollback calculando(m_calculando, true);
        ClientDataSet &s = *cdsCadastro;
        if (s.state() == data::DataSetState::Browse)
            s.edit();
        const auto vazio
            = [&s](QLatin1String c) { return s.fieldByName(c)->asString().trimmed().isEmpty(); };
        if (vazio(tb_insumo::insu_sg_unidade_coleta)) {
            s.fieldByName(tb_insumo::insu_sg_unidade_coleta)
                ->setValue(s.fieldByName(tb_insumo::insu_sg_unidade)->value());
            s.fieldByName(tb_insumo::insu_vl_fator_conversao)->setValue(1.0);
        }
        if (vazio(tb_insumo::insu_tx_descricao_coleta))
            s.fieldByName(tb_insumo::insu_tx_descricao_coleta)
                ->setValue(s.fieldByName(tb_insumo::insu_tx_descricao)->value());
        shell::TDBForm::actSalvarExecute();
    }
    AposSalvarOuDesfazerInsumo();
}

void TInsumoForm::AposSalvarOuDesfazerInsumo()
{
    AposSalvarOuDesfazer();
    if (m_abrirParaAlterar)
        close();
}

// Undo: every edit cancelled and the input's changes dropped (its nested rows with it).
void TInsumoForm::actDesfazerExecute()
{
    DesfazerConjuntos({cdsEquipe, cdsEquipamento, cdsPrecos, cdsCadastro});
    cdsPrecos->first();
    AposSalvarOuDesfazerInsumo();
}

// The input deleted in a transaction of its own, committed only when it is gone (its record,
// read again, is empty) and rolled back otherwise.
void TInsumoForm::ExcluirItem()
{
    if (Mensagem(QStringLiteral("Deseja realmente excluir o insumo atual?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim)
        return;
    const QString fonte = Fonte();
    const qint64 codigo = Codigo();
    shell::EsperaAberta espera;
    // a failed deletion leaves the record shown again as it is
    auto reabrir = qScopeGuard([this] {
        if (cdsCadastro->active() && cdsCadastro->isEmpty()) {
            cdsCadastro->close();
            cdsCadastro->open();
        }
    });
    EmTransacao(broker(), [&] {
        broker().Execute(QStringLiteral("dspSQL"), {}, SqlExcluirInsumo(fonte, codigo));
        cdsCadastro->close();
        cdsCadastro->open();
        if (!cdsCadastro->isEmpty())
            throw Erro(QStringLiteral("O insumo não pôde ser excluído."));
    });
    reabrir.dismiss();
    CalcularDireitos();
    dtsCadastroStateChange();
}

void TInsumoForm::actAtualizarExecute()
{
    shell::EsperaAberta espera;
    for (ClientDataSet *ds : {cdsConfig, cdsGrupo})
        ds->refresh();
    m_periodoListas = {};
    if (TipoGrupo() == u'E')
        CarregarListasPreco();
}

// "Exibir Serviços...": "&Substituir" is enabled for "ro_admin" and "ro_servico" on an own
// source, or on the reference source that is the installation's default.
void TInsumoForm::MostrarOndeUsado(const Periodo &periodo)
{
    auto *lista = TListaOcorrenciaForm::DoDono<TInsumoComposicaoForm>(this);
    if (!lista) {
        lista = new TInsumoComposicaoForm(broker(), this);
        lista->setWindowFlag(Qt::Window);
        lista->DefinirAbertura([this](const QString &fonte, int codigo) {
            if (m_abrirServico)
                m_abrirServico(fonte, codigo);
        });
    }
    const QString fonte = Fonte();
    const bool fonteEditavel = !FonteReferencia(fonte) || fonte == FontePadrao();
    const bool substituir
        = fonteEditavel && PapeisServico().contains(shell::Sessao().UsuarioPerfil);
    lista->Mostrar(fonte, int(Codigo()),
        cdsCadastro->fieldByName(tb_insumo::insu_tx_descricao)->asString(),
        cdsCadastro->fieldByName(tb_insumo::insu_sg_unidade)->asString(), periodo, substituir);
}

std::unique_ptr<TDlgGrupoForm> TInsumoForm::CriarDialogoGrupo(qint64 atual)
{
    return std::make_unique<TDlgGrupoInsumoForm>(cdsGrupo, atual, this);
}

// Page changes: a new input is saved first (after the question); an input without a group
// stays on its page; "Equipamento" only for equipment inputs; "Imagens" rebuilt on entry.
void TInsumoForm::pgcInsumoChange()
{
    QScopedValueRollback trocando(m_trocandoPagina, true);
    const auto voltar = [this] { pgcPaginas->setCurrentIndex(m_paginaAnterior); };
    QWidget *pagina = pgcPaginas->currentWidget();
    if (pgcPaginas->currentIndex() != m_paginaAnterior && ComRegistro()) {
        if (ModoCadastro == Modo::Inserindo) {
            if (Mensagem(QStringLiteral("Antes de continuar é necessário salvar os dados, deseja "
                                        "salvar agora?"),
                    TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
                != BotaoSim) {
                voltar();
                return;
            }
            actSalvarExecute();
            actAlterarExecute();
        }
        if (cdsCadastro->fieldByName(tb_grupo_insumo::gpin_nr_codigo)->asInteger() <= 0) {
            Mensagem(QStringLiteral("Você precisa primeiro selecionar o grupo do insumo atual."),
                TipoMensagem::Aviso, BotaoOk);
            voltar();
            return;
        }
    }
    if (pagina == tabEquipamento && ComRegistro()) {
        if (TipoGrupo() != u'E') {
            pgcPaginas->setCurrentWidget(tabPrecos);
            m_paginaAnterior = pgcPaginas->currentIndex();
            Mensagem(QStringLiteral("O insumo atual não faz parte do grupo \"EQUIPAMENTOS\", "
                                    "portanto não existe informações adicionais sobre "
                                    "equipamentos para acessar."),
                TipoMensagem::Informacao, BotaoOk);
            return;
        }
        CarregarListasPreco();
    } else if (pagina == tabImagens) {
        pagImagens->CarregarMiniaturas();
    }
    m_paginaAnterior = pgcPaginas->currentIndex();
}

} // namespace vosk::pricebase
