// The inputs window built: its metadata, its datasets and its pages.

#include "client/pricebase/InsumoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/pricebase/ConsultasCatalogo.h"
#include "client/pricebase/InsumoEquipamento.h"
#include "client/shell/Direitos.h"
#include "client/shell/FindInsumoFrm.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/tabelas/TbInsumoPrecoEquipMao.h"
#include "client/tabelas/TbInsumoPrecoEquipamento.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vosk::pricebase {

using data::ClientDataSet;
using packet::FieldType;

namespace {

// Describes inputs to JanelaCatalogo: the table and key fields, the provider and dataset names,
// the search SQL, the roles and the texts of the actions, buttons and refusals.
ItemCatalogo Insumos()
{
    ItemCatalogo i;
    i.tipoImagem = TipoImagem::Insumo;
    i.tipoComposicao = u'I';
    i.nome = QStringLiteral("InsumoForm");
    i.titulo = QStringLiteral("Insumo");
    i.nomeItem = QStringLiteral("insumo");
    i.tabela = tb_insumo::Tabela;
    i.codigo = tb_insumo::insu_nr_codigo;
    i.descricao = tb_insumo::insu_tx_descricao;
    i.unidade = tb_insumo::insu_sg_unidade;
    i.grupo = tb_grupo_insumo::gpin_nr_codigo;
    i.cadastro = tb_insumo::insu_dt_cadastro;
    i.desativado = tb_insumo::insu_in_desativado;
    i.publicacao = tb_insumo_preco::inpr_dt_publicacao;
    i.provedor = QStringLiteral("dspInsumo");
    i.campoPrecos = QStringLiteral("qryInsumoPreco");
    i.conjuntoPrecos = QStringLiteral("cdsInsumoPreco");
    i.provedorGrupos = QStringLiteral("dspGrupoInsumo");
    i.conjuntoGrupos = QStringLiteral("cdsGrupoInsumo");
    i.sqlBusca = SqlBuscaInsumos();
    i.invisiveis = {tb_insumo::insu_dt_ult_revisao, tb_insumo::insu_dt_cadastro};
    // Matches the "0000" display format given to the code field when the record opens.
    i.digitosCodigo = 4;
    i.papeis = PapeisInsumo();
    i.nomePaginas = QStringLiteral("pgcInsumo");
    i.acaoDuplicar = QStringLiteral("Duplicar Insumo...");
    i.nomeAcaoDuplicar = QStringLiteral("actDuplicarInsumo");
    i.duplicarNaBarra = true;
    i.metodoDuplicar = QStringLiteral("DuplicateInsumo");
    i.acaoExibirServicos = QStringLiteral("Exibir Serviços...");
    i.dicaExibirServicos
        = QStringLiteral("Exibir ocorrência do insumo atual em composições de preço");
    i.botaoGrupo = QStringLiteral("Grupo de Insumo...");
    i.nomeBotaoGrupo = QStringLiteral("btnGrupoInsumo");
    i.mensagemSemPeriodoAberto = QStringLiteral(
        "Você não pode alterar este insumo, pois não existe um período em aberto. Contacte o "
        "administrador do sistema para solucionar este problema.");
    i.mensagemEmUso = QStringLiteral("Este insumo está sendo utilizado nas composições de preço "
                                     "dos serviços, portanto não pode ser excluído.");
    i.mensagemDesabilitar = QStringLiteral(
        "Este insumo está sendo utilizado nas composições de preço dos serviços no período de "
        "coleta, portanto não pode ser desabilitado.");
    return i;
}

} // namespace

TInsumoForm::TInsumoForm(data::ConnectionBroker &broker, QWidget *parent)
    : JanelaCatalogo(broker, Insumos(), parent)
{
    // The steps run in this order for a reason. CriarConjuntosInsumo makes the nested datasets
    // that the pages' data sources are built on, and Ligar must follow the pages because
    // LigarEquipamento uses gridEquipe and dtsEquipamento, which do not exist until
    // CriarPaginaEquipamento has run.
    gvFormIntegrator->RowHeightPercent = 100;
    CriarConjuntosInsumo();
    MontarCorpo();
    CriarPaginaPrecos();
    CriarPaginaEquipamento();
    CriarPaginaImagens(
        QStringLiteral("Imagens"), QStringLiteral(" Imagens Relacionadas ao Insumo Atual"));
    CriarAcoes();
    Ligar();
    EditarListas(false);
    DefinirModoFontes(0);
}

TInsumoForm::~TInsumoForm() = default;

void TInsumoForm::CriarConjuntosInsumo()
{
    // The two calculated fields are added before any open, and LigarCadastro fills them in
    // OnCalcFields.
    cdsCadastro->addField(
        QStringLiteral("Grupo"), FieldType::String, 250, data::FieldKind::Calculated);
    cdsCadastro->addField(
        QStringLiteral("InsumoAnterior"), FieldType::String, 20, data::FieldKind::Calculated);
    // The nested datasets form a chain: the record holds conversions and prices, each price row
    // holds its equipment data, and the equipment data holds its crew. Moving a parent row
    // therefore changes what each child shows.
    cdsInsumoConversao = new ClientDataSet(this);
    cdsInsumoConversao->setObjectName(QStringLiteral("cdsInsumoConversao"));
    cdsInsumoConversao->setDataSetField(cdsCadastro, QStringLiteral("qryInsumoConversao"));
    cdsEquipamento = new ClientDataSet(this);
    cdsEquipamento->setObjectName(QStringLiteral("cdsEquipamento"));
    cdsEquipamento->setDataSetField(cdsPrecos, QStringLiteral("qryInsumoPrecoEquipamento"));
    cdsEquipe = new ClientDataSet(this);
    cdsEquipe->setObjectName(QStringLiteral("cdsEquipe"));
    // The calculated description is added before the crew is tied to its parent field, so it is
    // present when the crew opens.
    cdsEquipe->addField(
        QStringLiteral("DescricaoMaoDeObra"), FieldType::String, 250, data::FieldKind::Calculated);
    cdsEquipe->setDataSetField(cdsEquipamento, QStringLiteral("qryInsumoPrecoEquipMaoObra"));
    cdsCombustivel = CriarConjunto(
        QStringLiteral("cdsCombustivel"), QStringLiteral("dspBrowseCombustivel"), 99);
    cdsMaoDeObra
        = CriarConjunto(QStringLiteral("cdsMaoDeObra"), QStringLiteral("dspMaodeObra"), 99);
}

void TInsumoForm::CriarPaginaPrecos()
{
    tabPrecos = new QWidget(pgcPaginas);
    tabPrecos->setObjectName(QStringLiteral("tabPrecos"));
    auto *l = new QVBoxLayout(tabPrecos);
    // The column layout gives, for each column, the field, its width and its title, with "ro"
    // marking it read-only. On this grid, the revision date and the person responsible are
    // read-only.
    l->addWidget(CriarGradePrecos(tabPrecos, QStringLiteral("gridPrecos"),
        QStringLiteral("Periodo 16 \"Periodo*\"; %1 19 \"Data de Revisão\" ro; "
                       "%2 40 \"Responsável\" ro; %3 14 \"Custo Adotado*\"")
            .arg(tb_insumo_preco::inpr_dt_revisao, tb_insumo_preco::inpr_nm_responsavel,
                tb_insumo_preco::inpr_vl_adotado)));
    pgcPaginas->addTab(tabPrecos, QStringLiteral("Preços"));
}

// The technical values, the fuel and "Incide SI", the two costs, the crew.
void TInsumoForm::CriarPaginaEquipamento()
{
    tabEquipamento = new QWidget(pgcPaginas);
    tabEquipamento->setObjectName(QStringLiteral("tabEquipamento"));
    auto *l = new QVBoxLayout(tabEquipamento);
    dtsEquipamento = new widgets::DataSource(cdsEquipamento, this);
    // The record view edits the technical fields listed by CamposTecnicosEquipamento, the same
    // list whose changes LigarEquipamento watches. "Incide SI" is shown as a check box.
    rvpEquipamento = new widgets::DBRecordView(dtsEquipamento, tabEquipamento);
    rvpEquipamento->setObjectName(QStringLiteral("rvpEquipamento"));
    rvpEquipamento->setCampos(CamposTecnicosEquipamento());
    rvpEquipamento->setCheckCampo(tb_insumo_preco_equipamento::ipeq_in_imp_seguro);
    l->addWidget(rvpEquipamento, 1);
    auto *custos = new QHBoxLayout;
    // The labels are filled by MostrarCustos whenever the equipment data changes.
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
    // The description column is read-only because it is calculated from the labour list, not
    // stored in the crew row.
    gridEquipe->setLayoutColunas(
        QStringLiteral("%1 8 \"Fonte\"; %2 8 \"Código\"; DescricaoMaoDeObra 50 \"Mão-de-obra\" ro; "
                       "%3 12 \"Quantidade*\"")
            .arg(tb_insumo_preco_equip_mao::font_sg_fonte_maodeobra,
                tb_insumo_preco_equip_mao::insu_nr_codigo_maodeobra,
                tb_insumo_preco_equip_mao::inem_qn_quantidade));
    // Clicking a column title does not sort the crew.
    gridEquipe->ordenarPeloTitulo = false;
    l->addWidget(gridEquipe, 1);
    pgcPaginas->addTab(tabEquipamento, QStringLiteral("Equipamento"));
}

// The window's own search is the input picker, over the record.
void TInsumoForm::FormCreate()
{
    // The base window's picker is deleted and its pointer replaced at once, so FindForm is never
    // left pointing at the freed object. The new picker searches cdsCadastro starting from the
    // description. It takes its column widths and hidden fields from the integrator, and the
    // source mode in force is then applied to it.
    JanelaCatalogo::FormCreate();
    delete FindForm;
    FindInsumoForm = new shell::TFindInsumoForm(broker());
    FindForm = FindInsumoForm;
    FindInsumoForm->definirBase(cdsCadastro);
    shell::ConfiguracaoPesquisa config = FindInsumoForm->configuracao();
    config.campoInicial = tb_insumo::insu_tx_descricao;
    config.largurasColunas = gvFormIntegrator->FieldsTitleWidth;
    config.camposInvisiveis = gvFormIntegrator->InvisibleFields;
    config.alturaLinhaPercentual = 100;
    FindInsumoForm->configurar(config);
    FindInsumoForm->definirTitulo(QStringLiteral("Localização de Insumo"));
    DefinirModoFontes(ModoFontes());
}

// The central installation shows the collection fields; every other one the reduced panel.
void TInsumoForm::MontarPainel()
{
    // Which installation is central is decided from the default source and the configuration's
    // first index abbreviation.
    m_painelColeta = shell::InstalacaoCentral(
        FontePadrao(), cdsConfig->fieldByName(tb_config::conf_sg_indice_1)->asString());
    QStringList campos
        = {tb_fonte::font_sg_fonte, tb_insumo::insu_nr_codigo, tb_insumo::insu_sg_unidade,
            tb_insumo::insu_dt_cadastro, tb_insumo::insu_tx_descricao, QStringLiteral("Grupo")};
    if (m_painelColeta)
        campos << tb_insumo::insu_sg_unidade_coleta << tb_insumo::insu_vl_fator_conversao
               << tb_insumo::insu_tx_descricao_coleta << tb_insumo::insu_in_desativado
               << QStringLiteral("InsumoAnterior");
    // The status field is offered as a choice: "Habilitado" stores "N" and "Desabilitado" stores
    // "S".
    rvpDetalhe->setItensCampo(tb_insumo::insu_in_desativado,
        {{QStringLiteral("Habilitado"), QStringLiteral("N")},
            {QStringLiteral("Desabilitado"), QStringLiteral("S")}});
    rvpDetalhe->setCampos(campos);
    // When the record is already open, the panel is rebuilt at once so the new field list takes
    // effect.
    if (cdsCadastro->active())
        rvpDetalhe->montar();
}

} // namespace vosk::pricebase
