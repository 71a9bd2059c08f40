#include "client/pricebase/InsumoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/SilentAbort.h"
#include "client/pricebase/DlgGrupoInsumoFrm.h"
#include "client/pricebase/InsumoComposicaoFrm.h"
#include "client/pricebase/InsumoEquipamento.h"
#include "client/pricebase/JanelaCatalogo.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/shell/Direitos.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/FindInsumoFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"
#include "core/Erro.h"

#include <QAction>
#include <QCborArray>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::pricebase {

using data::ClientDataSet;
using data::Field;
using packet::FieldType;
using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

const QString Fonte = QStringLiteral("font_sg_fonte");
const QString Codigo = QStringLiteral("insu_nr_codigo");
const QString Ano = QStringLiteral("peri_nr_ano");
const QString Mes = QStringLiteral("peri_nr_mes");
const QString Ordem = QStringLiteral("peri_nr_ordem");
const QString ChavePeriodo = QStringLiteral("peri_nr_ano;peri_nr_mes;peri_nr_ordem");

const QString SqlInsumos
    = QStringLiteral("SELECT font_sg_fonte, insu_nr_codigo, insu_tx_descricao, insu_sg_unidade, "
                     "inpr_vl_adotado, insu_dt_ult_revisao, insu_dt_cadastro \n"
                     "  FROM vw_find_insumo_preco ");

const QString MensagemSemPeriodo
    = QStringLiteral("Você não pode alterar este insumo, pois não existe um período em aberto. "
                     "Contacte o administrador do sistema para solucionar este problema.");

bool PapelDoCadastro(const QString &perfil)
{
    return perfil == QLatin1String("ro_admin") || perfil == QLatin1String("ro_servico")
        || perfil == QLatin1String("ro_coleta");
}

Periodo PeriodoDe(const ClientDataSet &ds)
{
    return {int(ds.fieldByName(Ano)->asInteger()), int(ds.fieldByName(Mes)->asInteger()),
        int(ds.fieldByName(Ordem)->asInteger())};
}

std::vector<packet::Value> ValoresPeriodo(const Periodo &p)
{
    return {qint64(p.ano), qint64(p.mes), qint64(p.ordem)};
}

void DefinirPeriodo(ClientDataSet &ds, const Periodo &p)
{
    ds.fieldByName(Ano)->setValue(qint64(p.ano));
    ds.fieldByName(Mes)->setValue(qint64(p.mes));
    ds.fieldByName(Ordem)->setValue(qint64(p.ordem));
}

void Rotular(ClientDataSet &ds, std::initializer_list<std::pair<const char *, const char *>> r)
{
    for (const auto &[campo, rotulo] : r) {
        if (Field *f = ds.findField(QLatin1String(campo)))
            f->displayLabel = QString::fromUtf8(rotulo);
    }
}

// The values of the current row of a dataset, by field name (data fields only).
QHash<QString, packet::Value> Copia(ClientDataSet &ds)
{
    QHash<QString, packet::Value> v;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        Field *f = ds.field(i);
        if (!f->isCalculated() && f->dataType() != FieldType::Dataset)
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

QString Moeda(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

} // namespace

DireitosInsumo CalcularDireitosInsumo(const SituacaoDireitos &s)
{
    const DireitosCatalogo c = CalcularDireitosCatalogo(
        s, {QStringLiteral("ro_admin"), QStringLiteral("ro_servico"), QStringLiteral("ro_coleta")});
    DireitosInsumo d;
    d.inserir = c.inserir;
    d.alterar = c.alterar;
    d.duplicar = c.duplicar;
    d.adicionarImagem = c.adicionarImagem;
    d.periodoSomenteLeitura = s.fonteReferencia;
    return d;
}

TInsumoForm::TInsumoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBDetalheForm(broker, parent)
{
    setObjectName(QStringLiteral("InsumoForm"));
    shell::TgvFormIntegrator &g = *gvFormIntegrator;
    g.Titulo = QStringLiteral("Insumo");
    g.TableName = QStringLiteral("tb_insumo");
    g.FieldIndex = Codigo;
    g.FieldsWhere = {Fonte};
    g.FieldSearch = QStringLiteral("insu_tx_descricao");
    g.FieldsTitleWidth = {QStringLiteral("60"), QStringLiteral("60"), QStringLiteral("380"),
        QStringLiteral("65"), QStringLiteral("65")};
    g.SQLFind = SqlInsumos.split(QLatin1Char('\n'));
    g.InvisibleFields = {QStringLiteral("insu_dt_ult_revisao"), QStringLiteral("insu_dt_cadastro")};
    g.RowHeightPercent = 100;
    criarConjuntos();
    criarPaginas();

    actDuplicarInsumo = new QAction(QStringLiteral("Duplicar Insumo..."), this);
    actDuplicarInsumo->setObjectName(QStringLiteral("actDuplicarInsumo"));
    actExibirServicos = new QAction(QStringLiteral("Exibir Serviços..."), this);
    actExibirServicos->setObjectName(QStringLiteral("actExibirServicos"));
    adicionarAcao(actDuplicarInsumo);
    adicionarAcao(actExibirServicos);
    tbrEditar->insertAction(sepLocalizar, actDuplicarInsumo);
    tbrEditar->insertAction(sepLocalizar, actExibirServicos);
    shell::LigarAcao(actDuplicarInsumo, this, [this] { actDuplicarInsumoExecute(); });
    shell::LigarAcao(actExibirServicos, this, [this] { actExibirServicosExecute(); });
    DefinirModoFontes(0);
}

TInsumoForm::~TInsumoForm() = default;

void TInsumoForm::criarConjuntos()
{
    cdsCadastro->setProviderName(QStringLiteral("dspInsumo"));
    cdsCadastro->Tag = 1; // opened on an input, never on the whole catalogue
    cdsCadastro->addField(
        QStringLiteral("Grupo"), FieldType::String, 250, data::FieldKind::Calculated);
    cdsCadastro->addField(
        QStringLiteral("InsumoAnterior"), FieldType::String, 20, data::FieldKind::Calculated);
    cdsCadastro->AfterOpen = [this](ClientDataSet &ds) {
        ds.fieldByName(Codigo)->displayFormat = QStringLiteral("0000");
        ds.fieldByName(QStringLiteral("insu_dt_cadastro"))->displayFormat
            = QStringLiteral("dd/mm/yyyy hh:nn:ss");
        ds.fieldByName(QStringLiteral("insu_vl_fator_conversao"))->displayFormat
            = QStringLiteral("##,##0.####");
        Rotular(ds,
            {{"font_sg_fonte", "Fonte"}, {"insu_nr_codigo", "Código"},
                {"insu_tx_descricao", "Descrição do Insumo*"},
                {"insu_tx_descricao_coleta", "Descrição  do Insumo p/ Coleta"},
                {"insu_sg_unidade", "Unid Comp*"}, {"insu_sg_unidade_coleta", "Unid. Coleta"},
                {"insu_vl_fator_conversao", "Conversor (÷)"}, {"Grupo", "Grupo"},
                {"insu_in_cesta_basica", "Cesta Básica"}, {"insu_dt_cadastro", "Data de Cadastro"},
                {"insu_in_desativado", "Status"}, {"InsumoAnterior", "Código Antigo"}});
        ds.fieldByName(QStringLiteral("insu_in_desativado"))->OnValidate
            = [this](Field &) { insu_in_desativadoValidate(); };
    };
    cdsCadastro->OnCalcFields = [this](ClientDataSet &ds) {
        const packet::Value grupo = cdsGrupoInsumo->active()
            ? cdsGrupoInsumo->lookup(QStringLiteral("gpin_nr_codigo"),
                {ds.fieldByName(QStringLiteral("gpin_nr_codigo"))->value()},
                QStringLiteral("gpin_tx_descricao_tree"))
            : packet::Value();
        ds.fieldByName(QStringLiteral("Grupo"))->setValue(packet::toText(grupo));
        QString anterior;
        if (cdsInsumoConversao->active() && !cdsInsumoConversao->isEmpty()) {
            const QString codigo
                = cdsInsumoConversao->fieldByName(QStringLiteral("insu_cd_insumo_ant"))
                      ->asString()
                      .trimmed();
            const QString fonte
                = cdsInsumoConversao->fieldByName(QStringLiteral("font_sg_fonte_ant"))
                      ->asString()
                      .trimmed();
            if (!codigo.isEmpty() || !fonte.isEmpty())
                anterior = codigo + u'/' + fonte;
        }
        ds.fieldByName(QStringLiteral("InsumoAnterior"))->setValue(anterior);
    };

    cdsInsumoPreco = new ClientDataSet(this);
    cdsInsumoPreco->setObjectName(QStringLiteral("cdsInsumoPreco"));
    cdsInsumoPreco->addField(
        QStringLiteral("Periodo"), FieldType::String, 40, data::FieldKind::Calculated);
    cdsInsumoPreco->setDataSetField(cdsCadastro, QStringLiteral("qryInsumoPreco"));
    cdsInsumoPreco->addIndex(QStringLiteral("MaisRecente"), ChavePeriodo, true);
    cdsInsumoPreco->setIndexName(QStringLiteral("MaisRecente"));
    cdsInsumoPreco->OnCalcFields = [](ClientDataSet &ds) {
        const Periodo p = PeriodoDe(ds);
        ds.fieldByName(QStringLiteral("Periodo"))
            ->setValue(p.mes > 0 ? TextoPeriodo(p) : QString());
    };
    cdsInsumoPreco->AfterOpen = [](ClientDataSet &ds) {
        Rotular(ds,
            {{"inpr_vl_adotado", "Custo Adotado*"}, {"inpr_vl_previsto", "Custo Coletado"},
                {"inpr_dt_revisao", "Data de Revisão"}, {"inpr_nm_responsavel", "Responsável"},
                {"Periodo", "Periodo*"}});
        ds.fieldByName(QStringLiteral("inpr_vl_adotado"))->required = true;
    };
    cdsInsumoPreco->OnNewRecord = [](ClientDataSet &ds) {
        for (const char *c :
            {"inpr_vl_previsto", "inpr_vl_media_aritimetica", "inpr_vl_desvio_padrao"})
            ds.fieldByName(QLatin1String(c))->setValue(0.0);
    };
    cdsInsumoPreco->BeforeEdit = [this](ClientDataSet &) { cdsInsumoPrecoBeforeEdit(); };
    cdsInsumoPreco->BeforePost = [this](ClientDataSet &) { cdsInsumoPrecoBeforePost(); };
    cdsInsumoPreco->AfterScroll = [this](ClientDataSet &) {
        if (!m_calculando && TipoGrupo() == u'E')
            shell::Guardar([this] { CarregarListasPreco(); });
    };

    cdsInsumoConversao = new ClientDataSet(this);
    cdsInsumoConversao->setObjectName(QStringLiteral("cdsInsumoConversao"));
    cdsInsumoConversao->setDataSetField(cdsCadastro, QStringLiteral("qryInsumoConversao"));

    cdsEquipamento = new ClientDataSet(this);
    cdsEquipamento->setObjectName(QStringLiteral("cdsEquipamento"));
    cdsEquipamento->setDataSetField(cdsInsumoPreco, QStringLiteral("qryInsumoPrecoEquipamento"));
    cdsEquipamento->AfterOpen = [this](ClientDataSet &ds) {
        Rotular(ds,
            {{"ipeq_vl_aquisicao", "Valor de Aquisição"}, {"ineq_vl_potencia", "Potência (HP)*"},
                {"ineq_nr_vida_util", "Vida Útil (anos)*"},
                {"ineq_nr_horas_trab_ano", "Horas Trab./Ano*"},
                {"ineq_vl_coef_manutencao", "Coef. Manutenção (%)*"},
                {"ineq_vl_residual", "Valor Residual (%)*"},
                {"ineq_pr_uso_material", "Uso de Material (%)*"},
                {"font_sg_fonte_comb", "Combustível*"}, {"insu_nr_codigo_comb", "Código"},
                {"ipeq_in_imp_seguro", "Incide SI"}, {"ipeq_vl_produtivo", "Custo Produtivo:"},
                {"ipeq_vl_improdutivo", "Custo Improdutivo:"}});
        for (const QString &c : CamposTecnicosEquipamento()) {
            ds.fieldByName(c)->OnChange = [this](Field &) {
                if (!m_calculando && cdsEquipamento->state() != data::DataSetState::Browse)
                    CalcularCustoEquipamento();
            };
        }
    };
    cdsEquipamento->AfterScroll = [this](ClientDataSet &) { dtsCadastroStateChange(); };

    cdsEquipe = new ClientDataSet(this);
    cdsEquipe->setObjectName(QStringLiteral("cdsEquipe"));
    cdsEquipe->addField(
        QStringLiteral("DescricaoMaoDeObra"), FieldType::String, 250, data::FieldKind::Calculated);
    cdsEquipe->setDataSetField(cdsEquipamento, QStringLiteral("qryInsumoPrecoEquipMaoObra"));
    cdsEquipe->OnCalcFields = [this](ClientDataSet &ds) {
        const packet::Value d = cdsMaoDeObra->active()
            ? cdsMaoDeObra->lookup(
                QStringLiteral("font_sg_fonte_maodeobra;insu_nr_codigo_maodeobra"),
                {ds.fieldByName(QStringLiteral("font_sg_fonte_maodeobra"))->asString().toUpper(),
                    ds.fieldByName(QStringLiteral("insu_nr_codigo_maodeobra"))->asInteger()},
                QStringLiteral("insu_tx_descricao"))
            : packet::Value();
        ds.fieldByName(QStringLiteral("DescricaoMaoDeObra"))->setValue(packet::toText(d));
    };
    const auto recalcular = [this](ClientDataSet &) {
        if (!m_calculando && ModoCadastro < 2)
            CalcularCustoEquipamento();
    };
    cdsEquipe->AfterPost = recalcular;
    cdsEquipe->AfterDelete = recalcular;
    cdsEquipe->AfterOpen = [this](ClientDataSet &ds) {
        ds.fieldByName(QStringLiteral("inem_qn_quantidade"))->displayLabel
            = QStringLiteral("Quantidade*");
        ds.fieldByName(QStringLiteral("insu_nr_codigo_maodeobra"))->OnChange = [this](Field &) {
            if (!m_calculando && ModoCadastro < 2)
                CalcularCustoEquipamento();
        };
    };

    cdsPeriodo = CriarConjunto(QStringLiteral("cdsPeriodo"), QStringLiteral("dspPeriodo"), 99);
    cdsPeriodo->setIndexFieldNames(ChavePeriodo);
    cdsConfig = CriarConjunto(QStringLiteral("cdsConfig"), QStringLiteral("dspConfig"), 99);
    cdsFonte = CriarConjunto(QStringLiteral("cdsFonte"), QStringLiteral("dspFonte"), 99);
    cdsGrupoInsumo
        = CriarConjunto(QStringLiteral("cdsGrupoInsumo"), QStringLiteral("dspGrupoInsumo"), 99);
    cdsCombustivel = CriarConjunto(
        QStringLiteral("cdsCombustivel"), QStringLiteral("dspBrowseCombustivel"), 99);
    cdsMaoDeObra
        = CriarConjunto(QStringLiteral("cdsMaoDeObra"), QStringLiteral("dspMaodeObra"), 99);
}

void TInsumoForm::criarPaginas()
{
    btnGrupoInsumo = new QPushButton(QStringLiteral("Grupo de Insumo..."), this);
    btnGrupoInsumo->setObjectName(QStringLiteral("btnGrupoInsumo"));
    auto *linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(btnGrupoInsumo);
    Corpo()->addLayout(linha);
    connect(btnGrupoInsumo, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { cbxGrupoInsumoCustomDlg(); }); });
    executarDialogo = [](QDialog &d) { return d.exec() == QDialog::Accepted; };

    pgcInsumo = new QTabWidget(this);
    pgcInsumo->setObjectName(QStringLiteral("pgcInsumo"));
    Corpo()->addWidget(pgcInsumo, 1);

    tabPrecos = new QWidget(pgcInsumo);
    tabPrecos->setObjectName(QStringLiteral("tabPrecos"));
    auto *l = new QVBoxLayout(tabPrecos);
    dtsInsumoPreco = new widgets::DataSource(cdsInsumoPreco, this);
    gridPrecos = new widgets::DBGrid(dtsInsumoPreco, tabPrecos);
    gridPrecos->setObjectName(QStringLiteral("gridPrecos"));
    gridPrecos->setLayoutColunas(QStringLiteral(
        "Periodo 16 \"Periodo*\" ro; inpr_dt_revisao 19 \"Data de Revisão\" ro; "
        "inpr_nm_responsavel 40 \"Responsável\" ro; inpr_vl_adotado 14 \"Custo Adotado*\""));
    gridPrecos->ordenarPeloTitulo = false;
    gridPrecos->OnCalcCellColors = [this](Field *, bool, widgets::EstiloCelula &e) {
        e.texto = PeriodoFechado(PeriodoDe(*cdsInsumoPreco)) ? QColor(Qt::black) : QColor(Qt::red);
    };
    connect(gridPrecos, &widgets::DBGrid::erro, this,
        [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, BotaoOk); });
    l->addWidget(gridPrecos);
    pgcInsumo->addTab(tabPrecos, QStringLiteral("Preços"));

    criarPaginaEquipamento();
    criarPaginaImagens();
    connect(pgcInsumo, &QTabWidget::currentChanged, this, [this] {
        if (!m_trocandoPagina)
            shell::Guardar([this] { pgcInsumoChange(); });
    });
    gvFormIntegrator->StartControl = nullptr;
    EditarListas(false);
}

void TInsumoForm::criarPaginaEquipamento()
{
    tabEquipamento = new QWidget(pgcInsumo);
    tabEquipamento->setObjectName(QStringLiteral("tabEquipamento"));
    auto *l = new QVBoxLayout(tabEquipamento);
    dtsEquipamento = new widgets::DataSource(cdsEquipamento, this);
    rvpEquipamento = new widgets::DBRecordView(dtsEquipamento, tabEquipamento);
    rvpEquipamento->setObjectName(QStringLiteral("rvpEquipamento"));
    rvpEquipamento->setCampos(
        {QStringLiteral("ipeq_vl_aquisicao"), QStringLiteral("ineq_vl_potencia"),
            QStringLiteral("ineq_nr_vida_util"), QStringLiteral("ineq_nr_horas_trab_ano"),
            QStringLiteral("ineq_vl_coef_manutencao"), QStringLiteral("ineq_vl_residual"),
            QStringLiteral("ineq_pr_uso_material"), QStringLiteral("font_sg_fonte_comb"),
            QStringLiteral("insu_nr_codigo_comb"), QStringLiteral("ipeq_in_imp_seguro")});
    rvpEquipamento->setCheckCampo(QStringLiteral("ipeq_in_imp_seguro"));
    l->addWidget(rvpEquipamento, 1);
    auto *custos = new QHBoxLayout;
    lblCustoProdutivo = new QLabel(tabEquipamento);
    lblCustoProdutivo->setObjectName(QStringLiteral("lblCustoProdutivo"));
    lblCustoImprodutivo = new QLabel(tabEquipamento);
    lblCustoImprodutivo->setObjectName(QStringLiteral("lblCustoImprodutivo"));
    custos->addWidget(lblCustoProdutivo);
    custos->addWidget(lblCustoImprodutivo);
    custos->addStretch();
    l->addLayout(custos);
    dtsEquipe = new widgets::DataSource(cdsEquipe, this);
    gridEquipe = new widgets::DBGrid(dtsEquipe, tabEquipamento);
    gridEquipe->setObjectName(QStringLiteral("gridEquipe"));
    gridEquipe->setLayoutColunas(QStringLiteral(
        "font_sg_fonte_maodeobra 8 \"Fonte\"; insu_nr_codigo_maodeobra 8 \"Código\"; "
        "DescricaoMaoDeObra 50 \"Mão-de-obra\" ro; inem_qn_quantidade 12 \"Quantidade*\""));
    gridEquipe->ordenarPeloTitulo = false;
    gridEquipe->OnCalcCellColors = [this](Field *, bool, widgets::EstiloCelula &e) {
        if (!PeriodoFechado(PeriodoAtual()))
            e.texto = Qt::red;
    };
    connect(gridEquipe, &widgets::DBGrid::erro, this,
        [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, BotaoOk); });
    l->addWidget(gridEquipe, 1);
    pgcInsumo->addTab(tabEquipamento, QStringLiteral("Equipamento"));
    // The costs shown follow the record.
    connect(dtsEquipamento, &widgets::DataSource::dataChanged, this, [this] {
        const bool com = cdsEquipamento->active() && !cdsEquipamento->isEmpty();
        lblCustoProdutivo->setText(QStringLiteral("Custo Produtivo: ")
            + (com ? Moeda(
                   cdsEquipamento->fieldByName(QStringLiteral("ipeq_vl_produtivo"))->asFloat())
                   : QString()));
        lblCustoImprodutivo->setText(QStringLiteral("Custo Improdutivo: ")
            + (com ? Moeda(
                   cdsEquipamento->fieldByName(QStringLiteral("ipeq_vl_improdutivo"))->asFloat())
                   : QString()));
    });
}

void TInsumoForm::criarPaginaImagens()
{
    tabImagens = new QWidget(pgcInsumo);
    tabImagens->setObjectName(QStringLiteral("tabImagens"));
    auto *l = new QVBoxLayout(tabImagens);
    pagImagens = new PaginaImagens(
        TipoImagem::Insumo, QStringLiteral(" Imagens Relacionadas ao Insumo Atual"), tabImagens);
    l->addWidget(pagImagens);
    pgcInsumo->addTab(tabImagens, QStringLiteral("Imagens"));
    LigarAoCadastro(*pagImagens, *cdsCadastro, Codigo, QStringLiteral("insu_tx_descricao"), 4);
}

void TInsumoForm::FormCreate()
{
    TDBDetalheForm::FormCreate();
    // The window's own search is the input picker, over the record.
    delete FindForm;
    FindInsumoForm = new shell::TFindInsumoForm(broker());
    FindForm = FindInsumoForm;
    FindInsumoForm->BaseClient = cdsCadastro;
    FindInsumoForm->FieldSearch = QStringLiteral("insu_tx_descricao");
    FindInsumoForm->FieldsTitleWidth = gvFormIntegrator->FieldsTitleWidth;
    FindInsumoForm->InvisibleFields = gvFormIntegrator->InvisibleFields;
    FindInsumoForm->RowHeightPercent = 100;
    FindInsumoForm->definirTitulo(QStringLiteral("Localização de Insumo"));
    DefinirModoFontes(ModoFontes);
}

void TInsumoForm::AposExibir()
{
    TDBDetalheForm::AposExibir();
    shell::Guardar([this] {
        CarregarReferencias();
        MontarPainel();
    });
    dtsCadastroStateChange();
    if (AbrirParaAlterar && ModoCadastro == 2 && actAlterar->isEnabled())
        shell::Guardar([this] { actAlterarExecute(); });
}

// The central installation shows the collection fields; every other one the reduced panel.
void TInsumoForm::MontarPainel()
{
    const QString padrao
        = cdsConfig->fieldByName(QStringLiteral("conf_sg_fonte_padrao"))->asString();
    const QString indice = cdsConfig->fieldByName(QStringLiteral("conf_sg_indice_1"))->asString();
    m_painelColeta = shell::InstalacaoCentral(padrao, indice);
    QStringList campos
        = {Fonte, Codigo, QStringLiteral("insu_sg_unidade"), QStringLiteral("insu_dt_cadastro"),
            QStringLiteral("insu_tx_descricao"), QStringLiteral("Grupo")};
    if (m_painelColeta)
        campos << QStringLiteral("insu_sg_unidade_coleta")
               << QStringLiteral("insu_vl_fator_conversao")
               << QStringLiteral("insu_tx_descricao_coleta") << QStringLiteral("insu_in_desativado")
               << QStringLiteral("InsumoAnterior");
    rvpDetalhe->setItensCampo(QStringLiteral("insu_in_desativado"),
        {{QStringLiteral("Habilitado"), QStringLiteral("N")},
            {QStringLiteral("Desabilitado"), QStringLiteral("S")}});
    rvpDetalhe->setCampos(campos);
    if (cdsCadastro->active())
        rvpDetalhe->montar();
}

void TInsumoForm::CarregarReferencias()
{
    if (m_referenciasCarregadas)
        return;
    for (ClientDataSet *ds : {cdsConfig, cdsPeriodo, cdsFonte, cdsGrupoInsumo}) {
        if (!ds->active())
            ds->open();
    }
    FontesEstaticas = LerFontesEstaticas(*cdsConfig);
    m_referenciasCarregadas = true;
}

void TInsumoForm::DefinirModoFontes(int modo)
{
    ModoFontes = modo;
    const QStringList sql = SqlBuscaDoModo(SqlInsumos, modo);
    gvFormIntegrator->SQLFind = sql;
    if (FindForm) {
        FindForm->SQLFind = sql;
        FindForm->Preparar = true;
    }
}

// ---- periods, lists and rights

Periodo TInsumoForm::PeriodoAtual() const
{
    if (!cdsInsumoPreco->active() || cdsInsumoPreco->isEmpty())
        return {};
    return PeriodoDe(*cdsInsumoPreco);
}

Periodo TInsumoForm::PeriodoAberto() const
{
    if (!cdsPeriodo->active())
        return {};
    for (int i = 0; i < cdsPeriodo->recordCount(); ++i) {
        if (packet::isNull(cdsPeriodo->valueAt(
                i, cdsPeriodo->fieldByName(QStringLiteral("peri_dt_fechamento")))))
            return {int(Numero(cdsPeriodo->valueAt(i, cdsPeriodo->fieldByName(Ano)))),
                int(Numero(cdsPeriodo->valueAt(i, cdsPeriodo->fieldByName(Mes)))),
                int(Numero(cdsPeriodo->valueAt(i, cdsPeriodo->fieldByName(Ordem))))};
    }
    return {};
}

QDateTime TInsumoForm::FechamentoDe(const Periodo &p) const
{
    if (!cdsPeriodo->active())
        return {};
    if (!cdsPeriodo->locate(ChavePeriodo, ValoresPeriodo(p)))
        return {};
    return cdsPeriodo->fieldByName(QStringLiteral("peri_dt_fechamento"))->asDateTime();
}

bool TInsumoForm::PeriodoFechado(const Periodo &p) const
{
    const Periodo aberto = PeriodoAberto();
    return !(aberto.ano != 0 && aberto == p);
}

bool TInsumoForm::FonteReferencia(const QString &fonte) const
{
    return FonteDeReferencia(*cdsFonte, fonte);
}

QChar TInsumoForm::TipoGrupo() const
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty() || !cdsGrupoInsumo->active())
        return {};
    const QString t = packet::toText(cdsGrupoInsumo->lookup(QStringLiteral("gpin_nr_codigo"),
        {cdsCadastro->fieldByName(QStringLiteral("gpin_nr_codigo"))->value()},
        QStringLiteral("gpin_in_tipo")));
    return t.isEmpty() ? QChar() : t.at(0).toUpper();
}

QString TInsumoForm::Responsavel() const
{
    return TextoResponsavel();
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
        ds->setParam(Ano, qint64(p.ano));
        ds->setParam(Mes, qint64(p.mes));
        ds->setParam(Ordem, qint64(p.ordem));
        ds->open();
    }
    m_periodoListas = p;
}

SituacaoDireitos TInsumoForm::Situacao(bool aposPesquisa) const
{
    SituacaoDireitos s;
    s.perfil = shell::Sessao().UsuarioPerfil;
    s.comRegistro = cdsCadastro->active() && !cdsCadastro->isEmpty();
    s.fonte = s.comRegistro ? cdsCadastro->fieldByName(Fonte)->asString() : QString();
    s.fonteReferencia = FonteReferencia(s.fonte);
    if (cdsConfig->active()) {
        s.fontePadrao = cdsConfig->fieldByName(QStringLiteral("conf_sg_fonte_padrao"))->asString();
        s.indice1 = cdsConfig->fieldByName(QStringLiteral("conf_sg_indice_1"))->asString();
    }
    s.fonteEstatica = FontesEstaticas.contains(s.fonte.toUpper());
    s.regraEstaticas = aposPesquisa;
    s.modoFontes = ModoFontes;
    s.comCodigo = s.comRegistro && cdsCadastro->fieldByName(Codigo)->asInteger() > 0;
    return s;
}

void TInsumoForm::CalcularDireitos(bool aposPesquisa)
{
    const SituacaoDireitos s = Situacao(aposPesquisa);
    const DireitosInsumo d = CalcularDireitosInsumo(s);
    const bool navegando = ModoCadastro == 2;
    actInserir->setEnabled(navegando && d.inserir);
    actAlterar->setEnabled(navegando && d.alterar);
    actExcluir->setEnabled(navegando && d.alterar);
    actDuplicarInsumo->setEnabled(navegando && d.duplicar);
    actExibirServicos->setEnabled(navegando && s.comRegistro);
    pagImagens->btnAdicionarImagem->setEnabled(d.adicionarImagem);
    pagImagens->actExcluirImagem->setEnabled(d.alterar);
}

void TInsumoForm::dtsCadastroStateChange()
{
    TDBDetalheForm::dtsCadastroStateChange();
    if (actDuplicarInsumo && cdsConfig) {
        const DireitosInsumo d = CalcularDireitosInsumo(Situacao(false));
        const bool navegando = ModoCadastro == 2;
        actInserir->setEnabled(actInserir->isEnabled() && d.inserir);
        if (!d.alterar || ModoFontes == 1) {
            actAlterar->setEnabled(false);
            actExcluir->setEnabled(false);
        }
        actDuplicarInsumo->setEnabled(navegando && d.duplicar);
        actExibirServicos->setEnabled(
            navegando && cdsCadastro->active() && !cdsCadastro->isEmpty());
    }
    if (btnGrupoInsumo)
        btnGrupoInsumo->setEnabled(ModoCadastro < 2);
}

// After a search: the open period's price rows are hidden from every role but those that
// keep the base.
void TInsumoForm::AplicarFiltroAberto()
{
    const Periodo aberto = PeriodoAberto();
    if (PapelDoCadastro(shell::Sessao().UsuarioPerfil) || aberto.ano == 0) {
        cdsInsumoPreco->setFiltered(false);
        return;
    }
    cdsInsumoPreco->setFilter(
        QStringLiteral("NOT (peri_nr_ano = %1 AND peri_nr_mes = %2 AND peri_nr_ordem = %3)")
            .arg(aberto.ano)
            .arg(aberto.mes)
            .arg(aberto.ordem));
    cdsInsumoPreco->setFiltered(true);
}

void TInsumoForm::EditarListas(bool editar)
{
    for (widgets::DataSource *d : {dtsInsumoPreco, dtsEquipamento, dtsEquipe})
        d->setAutoEdit(editar);
    for (widgets::DBGrid *g : {gridPrecos, gridEquipe}) {
        g->setSomenteLeitura(!editar);
        g->insercaoPorTecla = editar;
        g->exclusaoPorTecla = editar;
    }
    gridPrecos->setSelecaoLinha(!editar);
}

// ---- the equipment's hourly costs

void TInsumoForm::CalcularCustoEquipamento()
{
    if (!cdsEquipamento->active() || cdsEquipamento->isEmpty())
        return;
    Bandeira calculando(m_calculando);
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

void TInsumoForm::cdsInsumoPrecoBeforeEdit()
{
    if (m_calculando || ModoCadastro == 0)
        return;
    const QString padrao
        = cdsConfig->fieldByName(QStringLiteral("conf_sg_fonte_padrao"))->asString();
    if (!FonteReferencia(padrao))
        return;
    const Periodo p = PeriodoDe(*cdsInsumoPreco);
    if (!PeriodoFechado(p))
        return;
    const QDateTime fechamento = FechamentoDe(p);
    const QDateTime cadastro
        = cdsCadastro->fieldByName(QStringLiteral("insu_dt_cadastro"))->asDateTime();
    if (fechamento.isValid() && (!cadastro.isValid() || fechamento >= cadastro))
        data::silentAbort();
}

void TInsumoForm::cdsInsumoPrecoBeforePost()
{
    ClientDataSet &ds = *cdsInsumoPreco;
    ds.fieldByName(QStringLiteral("inpr_dt_revisao"))->setValue(QDateTime::currentDateTime());
    ds.fieldByName(QStringLiteral("inpr_nm_responsavel"))->setValue(Responsavel());
}

// ---- actions

void TInsumoForm::AbrirInsumo(const QString &fonte, int codigo)
{
    if (ModoCadastro < 2)
        actSalvarExecute();
    CarregarReferencias();
    shell::EsperaAberta espera;
    cdsCadastro->close();
    cdsCadastro->setParam(Fonte, fonte);
    cdsCadastro->setParam(Codigo, qint64(codigo));
    cdsCadastro->open();
    ModoCadastro = 2;
    cdsInsumoPreco->setFiltered(false);
    cdsInsumoPreco->first();
    CalcularDireitos(false);
    dtsCadastroStateChange();
    shell::Guardar([this] { pgcInsumoChange(); });
}

void TInsumoForm::actLocalizarExecute()
{
    CarregarReferencias();
    if (!FindForm->Executar())
        return;
    ModoCadastro = 2;
    AplicarFiltroAberto();
    cdsInsumoPreco->first();
    pgcInsumo->setCurrentWidget(tabPrecos);
    dtsCadastroStateChange();
    CalcularDireitos(true);
}

void TInsumoForm::actInserirExecute()
{
    CarregarReferencias();
    Periodo fechado;
    for (int i = 0; i < cdsPeriodo->recordCount(); ++i) {
        if (!packet::isNull(cdsPeriodo->valueAt(
                i, cdsPeriodo->fieldByName(QStringLiteral("peri_dt_fechamento")))))
            fechado = {int(Numero(cdsPeriodo->valueAt(i, cdsPeriodo->fieldByName(Ano)))),
                int(Numero(cdsPeriodo->valueAt(i, cdsPeriodo->fieldByName(Mes)))),
                int(Numero(cdsPeriodo->valueAt(i, cdsPeriodo->fieldByName(Ordem))))};
    }
    // The first price row needs a closed period.
    if (fechado.ano == 0) {
        Mensagem(QStringLiteral("Não é possível incluir um insumo, pois não existe um período "
                                "fechado para o seu primeiro preço. Contacte o administrador do "
                                "sistema para solucionar este problema."),
            TipoMensagem::Aviso, BotaoOk);
        return;
    }
    AbrirSemRegistro(*cdsCadastro, {Fonte, Codigo});
    shell::TDBForm::actInserirExecute();
    pgcInsumo->setCurrentWidget(tabPrecos);
    EditarListas(true);
    ClientDataSet &s = *cdsCadastro;
    s.fieldByName(Fonte)->setValue(
        cdsConfig->fieldByName(QStringLiteral("conf_sg_fonte_padrao"))->value());
    s.fieldByName(Codigo)->setValue(qint64(0));
    s.fieldByName(QStringLiteral("insu_dt_cadastro"))->setValue(QDateTime::currentDateTime());
    s.fieldByName(QStringLiteral("insu_in_desativado"))->setValue(QStringLiteral("N"));
    s.fieldByName(QStringLiteral("insu_in_cesta_basica"))->setValue(QStringLiteral("N"));
    {
        Bandeira calculando(m_calculando);
        cdsInsumoPreco->append();
        DefinirPeriodo(*cdsInsumoPreco, fechado);
        for (const char *c : {"inpr_vl_adotado", "inpr_vl_previsto", "inpr_vl_media_aritimetica",
                 "inpr_vl_desvio_padrao"})
            cdsInsumoPreco->fieldByName(QLatin1String(c))->setValue(0.0);
        cdsInsumoPreco->post();
    }
    ModoCadastro = 0;
    dtsCadastroStateChange();
    if (QWidget *c = rvpDetalhe->controle(m_painelColeta ? QStringLiteral("insu_sg_unidade_coleta")
                                                         : QStringLiteral("insu_sg_unidade")))
        c->setFocus();
}

// Change; a reference input whose current price row is of a closed period is first copied
// into the open period (after the question), with its equipment record and crew.
void TInsumoForm::actAlterarExecute()
{
    CarregarReferencias();
    cdsPeriodo->refresh();
    const QString fonte = cdsCadastro->fieldByName(Fonte)->asString();
    const Periodo atual = PeriodoAtual();
    const bool aberto = !PeriodoFechado(atual);
    const QDateTime fechamento = FechamentoDe(atual);
    const QDateTime cadastro
        = cdsCadastro->fieldByName(QStringLiteral("insu_dt_cadastro"))->asDateTime();
    const bool emPeriodo = cdsPeriodo->locate(ChavePeriodo, ValoresPeriodo(atual));
    if (FonteReferencia(fonte) && !aberto
        && !(fechamento.isValid() && cadastro.isValid() && cadastro > fechamento)) {
        const Periodo periodoAberto = PeriodoAberto();
        if (!emPeriodo || periodoAberto.ano == 0) {
            Mensagem(MensagemSemPeriodo, TipoMensagem::Aviso, BotaoOk);
            return;
        }
        cdsInsumoPreco->setFiltered(false);
        if (cdsInsumoPreco->locate(ChavePeriodo, ValoresPeriodo(periodoAberto))) {
            // already priced in the open period: a plain change there
        } else {
            const QString pergunta
                = QStringLiteral("O período selecionado já está fechado, portanto não pode "
                                 "sofrer alterações, deseja alterar o insumo atual para o novo "
                                 "período de \"%1\"?")
                      .arg(TextoPeriodo(periodoAberto));
            cdsInsumoPreco->locate(ChavePeriodo, ValoresPeriodo(atual));
            if (Mensagem(pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) != BotaoSim)
                return;
            CopiarParaPeriodoAberto(periodoAberto);
        }
    }
    shell::TDBForm::actAlterarExecute();
    EditarListas(true);
    if (TipoGrupo() == u'E')
        CarregarListasPreco();
}

// The open period's price row with the current row's adopted price; for equipment with an
// acquisition value, its equipment record and crew too.
void TInsumoForm::CopiarParaPeriodoAberto(const Periodo &aberto)
{
    Bandeira calculando(m_calculando);
    const packet::Value adotado
        = cdsInsumoPreco->fieldByName(QStringLiteral("inpr_vl_adotado"))->value();
    const bool equipamento = TipoGrupo() == u'E' && cdsEquipamento->active()
        && !cdsEquipamento->isEmpty()
        && cdsEquipamento->fieldByName(QStringLiteral("ipeq_vl_aquisicao"))->asFloat() > 0;
    QHash<QString, packet::Value> registro;
    QList<QPair<packet::Value, QPair<packet::Value, packet::Value>>> equipe;
    if (equipamento) {
        registro = Copia(*cdsEquipamento);
        for (int i = 0; i < cdsEquipe->recordCount(); ++i)
            equipe.append({cdsEquipe->valueAt(i,
                               cdsEquipe->fieldByName(QStringLiteral("font_sg_fonte_maodeobra"))),
                {cdsEquipe->valueAt(
                     i, cdsEquipe->fieldByName(QStringLiteral("insu_nr_codigo_maodeobra"))),
                    cdsEquipe->valueAt(
                        i, cdsEquipe->fieldByName(QStringLiteral("inem_qn_quantidade")))}});
    }
    cdsCadastro->edit();
    cdsInsumoPreco->append();
    cdsInsumoPreco->fieldByName(Fonte)->setValue(cdsCadastro->fieldByName(Fonte)->value());
    cdsInsumoPreco->fieldByName(Codigo)->setValue(cdsCadastro->fieldByName(Codigo)->value());
    DefinirPeriodo(*cdsInsumoPreco, aberto);
    cdsInsumoPreco->fieldByName(QStringLiteral("inpr_vl_adotado"))->setValue(adotado);
    for (const char *c : {"inpr_vl_previsto", "inpr_vl_media_aritimetica", "inpr_vl_desvio_padrao"})
        cdsInsumoPreco->fieldByName(QLatin1String(c))->setValue(0.0);
    cdsInsumoPreco->post();
    if (!equipamento)
        return;
    cdsEquipamento->append();
    Colar(*cdsEquipamento, registro);
    DefinirPeriodo(*cdsEquipamento, aberto);
    cdsEquipamento->post();
    for (const auto &m : std::as_const(equipe)) {
        cdsEquipe->append();
        cdsEquipe->fieldByName(Fonte)->setValue(cdsCadastro->fieldByName(Fonte)->value());
        cdsEquipe->fieldByName(Codigo)->setValue(cdsCadastro->fieldByName(Codigo)->value());
        DefinirPeriodo(*cdsEquipe, aberto);
        cdsEquipe->fieldByName(QStringLiteral("font_sg_fonte_maodeobra"))->setValue(m.first);
        cdsEquipe->fieldByName(QStringLiteral("insu_nr_codigo_maodeobra"))
            ->setValue(m.second.first);
        cdsEquipe->fieldByName(QStringLiteral("inem_qn_quantidade"))->setValue(m.second.second);
        cdsEquipe->post();
    }
    cdsEquipe->first();
}

qint64 TInsumoForm::Contar(const QString &sql)
{
    return ContarSql(broker(), sql);
}

// An input used by active services' compositions in the last closed period and in the open
// one can't be disabled while its current price row is the open period's.
bool TInsumoForm::VerificarDesabilitar()
{
    if (!UsadoNoPeriodoAtual(broker(), u'I', cdsCadastro->fieldByName(Fonte)->asString(),
            cdsCadastro->fieldByName(Codigo)->asInteger(), !PeriodoFechado(PeriodoAtual())))
        return true;
    Mensagem(QStringLiteral("Este insumo está sendo utilizado nas composições de preço dos "
                            "serviços no período de coleta, portanto não pode ser desabilitado."),
        TipoMensagem::Informacao, BotaoOk);
    return false;
}

void TInsumoForm::insu_in_desativadoValidate()
{
    if (ModoCadastro == 2 || m_calculando
        || cdsCadastro->fieldByName(QStringLiteral("insu_in_desativado"))->asString()
            != QLatin1String("S"))
        return;
    if (!VerificarDesabilitar())
        data::silentAbort();
}

void TInsumoForm::actSalvarExecute()
{
    for (ClientDataSet *ds : {cdsEquipe, cdsEquipamento, cdsInsumoPreco}) {
        if (ds->active())
            ds->checkBrowseMode();
    }
    cdsCadastro->updateRecord();
    if (cdsCadastro->fieldByName(QStringLiteral("insu_in_desativado"))->asString()
            == QLatin1String("S")
        && !VerificarDesabilitar())
        return;
    {
        Bandeira calculando(m_calculando);
        ClientDataSet &s = *cdsCadastro;
        if (s.state() == data::DataSetState::Browse)
            s.edit();
        if (s.fieldByName(QStringLiteral("insu_sg_unidade_coleta"))
                ->asString()
                .trimmed()
                .isEmpty()) {
            s.fieldByName(QStringLiteral("insu_sg_unidade_coleta"))
                ->setValue(s.fieldByName(QStringLiteral("insu_sg_unidade"))->value());
            s.fieldByName(QStringLiteral("insu_vl_fator_conversao"))->setValue(1.0);
        }
        if (s.fieldByName(QStringLiteral("insu_tx_descricao_coleta"))
                ->asString()
                .trimmed()
                .isEmpty())
            s.fieldByName(QStringLiteral("insu_tx_descricao_coleta"))
                ->setValue(s.fieldByName(QStringLiteral("insu_tx_descricao"))->value());
        shell::TDBForm::actSalvarExecute();
    }
    AposSalvarOuDesfazer();
}

void TInsumoForm::AposSalvarOuDesfazer()
{
    EditarListas(false);
    CalcularDireitos(false);
    if (AbrirParaAlterar)
        close();
}

// Undo: every edit cancelled and the input's changes dropped (its nested rows with it).
void TInsumoForm::actDesfazerExecute()
{
    {
        Bandeira calculando(m_calculando);
        ModoCadastro = 2;
        for (ClientDataSet *ds : {cdsEquipe, cdsEquipamento, cdsInsumoPreco, cdsCadastro}) {
            if (ds->active() && ds->state() != data::DataSetState::Browse)
                ds->cancel();
        }
        cdsInsumoPreco->setIndexName(QString());
        if (cdsCadastro->active() && cdsCadastro->changeCount() > 0)
            cdsCadastro->cancelUpdates();
        cdsInsumoPreco->setIndexName(QStringLiteral("MaisRecente"));
        if (broker().emTransacao())
            broker().Rollback();
        EdicaoFinalizada();
        dtsCadastroStateChange();
    }
    cdsInsumoPreco->first();
    AposSalvarOuDesfazer();
}

// Delete: refused for a published reference input and for an input some composition uses;
// otherwise, after the question, deleted in a transaction of its own that is committed only
// when the input is gone, and rolled back otherwise.
void TInsumoForm::actExcluirExecute()
{
    const QString fonte = cdsCadastro->fieldByName(Fonte)->asString();
    const qint64 codigo = cdsCadastro->fieldByName(Codigo)->asInteger();
    if (FonteReferencia(fonte)) {
        Field *publicacao = cdsInsumoPreco->fieldByName(QStringLiteral("inpr_dt_publicacao"));
        for (int i = 0; i < cdsInsumoPreco->recordCount(); ++i) {
            if (!packet::isNull(cdsInsumoPreco->valueAt(i, publicacao))) {
                Mensagem(QStringLiteral("Este insumo já foi publicado para os usuários, portanto "
                                        "não pode ser excluído."),
                    TipoMensagem::Informacao, BotaoOk);
                cdsInsumoPreco->first();
                return;
            }
        }
    }
    if (Contar(QStringLiteral("SELECT COUNT(*) FROM tb_composicao WHERE comp_in_tipo = 'I' AND "
                              "comp_sg_fonte = %1 AND comp_nr_codigo = %2")
                   .arg(shell::QuotedStr(fonte), QString::number(codigo)))
        > 0) {
        Mensagem(QStringLiteral("Este insumo está sendo utilizado nas composições de preço dos "
                                "serviços, portanto não pode ser excluído."),
            TipoMensagem::Informacao, BotaoOk);
        return;
    }
    if (Mensagem(QStringLiteral("Deseja realmente excluir o insumo atual?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim)
        return;
    shell::EsperaAberta espera;
    broker().StartTransaction();
    try {
        broker().Execute(QStringLiteral("dspSQL"), {},
            QStringLiteral("DELETE FROM tb_insumo WHERE font_sg_fonte = %1 AND insu_nr_codigo = %2")
                .arg(shell::QuotedStr(fonte), QString::number(codigo)));
        cdsCadastro->close();
        cdsCadastro->open();
        if (!cdsCadastro->isEmpty())
            throw Erro(QStringLiteral("O insumo não pôde ser excluído."));
        broker().Commit();
    } catch (...) {
        try {
            if (broker().emTransacao())
                broker().Rollback();
        } catch (...) {
            // the connection is gone: the server rolls the transaction back by itself
        }
        if (cdsCadastro->active() && cdsCadastro->isEmpty()) {
            cdsCadastro->close();
            cdsCadastro->open();
        }
        throw;
    }
    CalcularDireitos(false);
    dtsCadastroStateChange();
}

void TInsumoForm::actAtualizarExecute()
{
    shell::EsperaAberta espera;
    for (ClientDataSet *ds : {cdsConfig, cdsGrupoInsumo})
        ds->refresh();
    m_periodoListas = {};
    if (TipoGrupo() == u'E')
        CarregarListasPreco();
}

void TInsumoForm::actDuplicarInsumoExecute()
{
    if (Mensagem(QStringLiteral("Deseja realmente duplicar o insumo atual?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim)
        return;
    cdsPeriodo->refresh();
    if (cdsPeriodo->isEmpty())
        return;
    // the newest period, or the one before it when the newest is open
    cdsPeriodo->last();
    if (cdsPeriodo->fieldByName(QStringLiteral("peri_dt_fechamento"))->isNull()
        && cdsPeriodo->recordCount() >= 2)
        cdsPeriodo->prior();
    const Periodo destino = PeriodoDe(*cdsPeriodo);
    cdsInsumoPreco->setFiltered(false);
    cdsInsumoPreco->first();
    const Periodo origem = PeriodoDe(*cdsInsumoPreco);
    const QCborArray r = broker().chamar(QStringLiteral("DuplicateInsumo"),
        {cdsCadastro->fieldByName(Fonte)->asString(), cdsCadastro->fieldByName(Codigo)->asInteger(),
            origem.ano, origem.mes, origem.ordem, destino.ano, destino.mes, destino.ordem,
            cdsConfig->fieldByName(QStringLiteral("conf_sg_fonte_padrao"))->asString(), 0});
    AbrirInsumo(r.at(0).toString(), int(r.at(1).toInteger()));
}

void TInsumoForm::actExibirServicosExecute()
{
    auto *lista = TListaOcorrenciaForm::DoDono<TInsumoComposicaoForm>(this);
    if (!lista) {
        lista = new TInsumoComposicaoForm(broker(), this);
        lista->setWindowFlag(Qt::Window);
        lista->abrirServico = [this](const QString &fonte, int codigo) {
            if (abrirServicoExterno)
                abrirServicoExterno(fonte, codigo);
        };
    }
    const QString fonte = cdsCadastro->fieldByName(Fonte)->asString();
    const QString perfil = shell::Sessao().UsuarioPerfil;
    const QString padrao
        = cdsConfig->fieldByName(QStringLiteral("conf_sg_fonte_padrao"))->asString();
    const bool substituir = ((FonteReferencia(fonte) && fonte == padrao) || !FonteReferencia(fonte))
        && (perfil == QLatin1String("ro_admin") || perfil == QLatin1String("ro_servico"));
    lista->Mostrar(fonte, int(cdsCadastro->fieldByName(Codigo)->asInteger()),
        cdsCadastro->fieldByName(QStringLiteral("insu_tx_descricao"))->asString(),
        cdsCadastro->fieldByName(QStringLiteral("insu_sg_unidade"))->asString(), PeriodoAtual(),
        substituir);
}

void TInsumoForm::cbxGrupoInsumoCustomDlg()
{
    if (ModoCadastro == 2)
        return;
    TDlgGrupoInsumoForm dialogo(cdsGrupoInsumo,
        cdsCadastro->fieldByName(QStringLiteral("gpin_nr_codigo"))->asInteger(), this);
    if (!executarDialogo(dialogo))
        return;
    if (cdsCadastro->state() == data::DataSetState::Browse)
        cdsCadastro->edit();
    cdsCadastro->fieldByName(QStringLiteral("gpin_nr_codigo"))->setValue(dialogo.GrupoEscolhido());
}

// Page changes: a new input is saved first (after the question); an input without a group
// stays on its page; "Equipamento" only for equipment inputs; "Imagens" rebuilt on entry.
void TInsumoForm::pgcInsumoChange()
{
    Bandeira trocando(m_trocandoPagina);
    const auto voltar = [this] { pgcInsumo->setCurrentIndex(m_paginaAnterior); };
    QWidget *pagina = pgcInsumo->currentWidget();
    if (pgcInsumo->currentIndex() != m_paginaAnterior && cdsCadastro->active()
        && !cdsCadastro->isEmpty()) {
        if (ModoCadastro == 0) {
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
        if (cdsCadastro->fieldByName(QStringLiteral("gpin_nr_codigo"))->asInteger() <= 0) {
            Mensagem(QStringLiteral("Você precisa primeiro selecionar o grupo do insumo atual."),
                TipoMensagem::Aviso, BotaoOk);
            voltar();
            return;
        }
    }
    if (pagina == tabEquipamento && cdsCadastro->active() && !cdsCadastro->isEmpty()) {
        if (TipoGrupo() != u'E') {
            pgcInsumo->setCurrentWidget(tabPrecos);
            m_paginaAnterior = pgcInsumo->currentIndex();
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
    m_paginaAnterior = pgcInsumo->currentIndex();
}

} // namespace vosk::pricebase
