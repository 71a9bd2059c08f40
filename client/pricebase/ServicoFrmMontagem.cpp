// The services window built: its metadata, its datasets and their fields, its pages.

#include "client/pricebase/ServicoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/pricebase/ConsultasCatalogo.h"
#include "client/pricebase/ImagensCatalogo.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/FindInsumoFrm.h"
#include "client/shell/RotulosPesquisa.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoServico.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/tabelas/TbServico.h"
#include "client/tabelas/TbServicoConversao.h"
#include "client/tabelas/TbServicoPreco.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"

#include <QLabel>
#include <QLayout>

namespace vosk::pricebase {

using data::ClientDataSet;
using packet::FieldType;

namespace {

// Fills the metadata that the constructor passes to JanelaCatalogo: which service, group and price
// columns serve as code, description, unit, group, creation date, deactivation flag and
// publication date. It also sets the provider and dataset names for prices and groups, the search
// SQL, the list of columns in `invisiveis`, the role list, and the captions, action names and
// messages used by the shared catalog window.
ItemCatalogo Servicos()
{
    ItemCatalogo i;
    i.tipoImagem = TipoImagem::Servico;
    i.tipoComposicao = u'S';
    i.nome = QStringLiteral("ServicoForm");
    i.titulo = QStringLiteral("Serviço");
    i.nomeItem = QStringLiteral("serviço");
    i.tabela = tb_servico::Tabela;
    i.codigo = tb_servico::serv_nr_codigo;
    i.descricao = tb_servico::serv_tx_descricao;
    i.unidade = tb_servico::serv_sg_unidade;
    i.grupo = tb_grupo_servico::gpsv_nr_codigo;
    i.cadastro = tb_servico::serv_dt_criacao;
    i.desativado = tb_servico::serv_in_desativado;
    i.publicacao = tb_servico_preco::svpr_dt_publicacao;
    i.provedor = QStringLiteral("dspServico");
    i.campoPrecos = QStringLiteral("qryServicoPreco");
    i.conjuntoPrecos = QStringLiteral("cdsServicoPreco");
    i.provedorGrupos = QStringLiteral("dspGrupoServico");
    i.conjuntoGrupos = QStringLiteral("cdsGrupoServico");
    i.sqlBusca = SqlBuscaServicos();
    i.invisiveis = {tb_servico::serv_dt_criacao, tb_servico_preco::svpr_dt_revisao,
        tb_servico_preco::svpr_nm_responsavel, tb_servico_preco::svpr_dt_publicacao};
    i.digitosCodigo = 6;
    i.papeis = PapeisServico();
    i.nomePaginas = QStringLiteral("pgcComposicao");
    i.acaoDuplicar = QStringLiteral("Duplicar Serviço");
    i.nomeAcaoDuplicar = QStringLiteral("actDuplicarServico");
    i.metodoDuplicar = QStringLiteral("DuplicateServico");
    i.acaoExibirServicos = QStringLiteral("Servicos");
    i.dicaExibirServicos
        = QStringLiteral("Exibir ocorrência do serviço atual em composições de preço");
    i.botaoGrupo = QStringLiteral("Grupo de Serviço...");
    i.nomeBotaoGrupo = QStringLiteral("btnGrupoServico");
    i.mensagemSemPeriodoAberto = QStringLiteral(
        "Você não pode alterar esta composição, pois não existe um período em aberto. Contacte o "
        "administrador do sistema para solucionar este problema.");
    i.mensagemEmUso = QStringLiteral("Este serviço está sendo utilizado em outros serviços como "
                                     "auxiliar, portanto não pode ser excluído.");
    i.mensagemDesabilitar = QStringLiteral(
        "Este serviço está sendo utilizado nas composições de preço dos serviços no período "
        "atual, portanto não pode ser desabilitado.");
    return i;
}

// Adds a field of kind Calculated and sets its display format. `tamanho` stays 0 for Float and
// Integer fields, while string fields pass their length. An empty `formato` leaves displayFormat
// empty.
void AdicionarCalculado(ClientDataSet *ds, const QString &nome, FieldType tipo, int tamanho = 0,
    const QString &formato = QString())
{
    data::Field *f = ds->addField(nome, tipo, tamanho, data::FieldKind::Calculated);
    f->displayFormat = formato;
}

// The calculated costs both composition datasets show.
void AdicionarCustos(ClientDataSet *ds)
{
    // Both composition datasets get the same six names, each a Float with "##,##0.00". The grid
    // column layouts in ServicoPaginas.cpp refer to them by these names, for example
    // CustoUnitarioSemEncargo and CustoTotal.
    for (const char *c : {"CustoUnitario", "CustoUnitarioSemEncargo", "CustoProdutivo",
             "CustoImprodutivo", "CustoTotal", "CustoTotalSemEncargo"})
        AdicionarCalculado(ds, QLatin1String(c), FieldType::Float, 0, QStringLiteral("##,##0.00"));
}

} // namespace

// The order matters. The datasets and their calculated fields must exist before the detail view
// names them and before the data sources wrap them. The pages must be mounted before gridPrecos
// can go into tabPeriodos. Actions, links and list modes come last, once every widget exists.
TServicoForm::TServicoForm(data::ConnectionBroker &broker, QWidget *parent)
    : JanelaCatalogo(broker, Servicos(), parent)
    , m_composicao(broker)
{
    CriarConjuntosServico();
    CriarCamposComposicao();
    CriarCamposResumo();
    // "ServicoAntigo" is a calculated field that CriarConjuntosServico adds, so this call must
    // follow it.
    rvpDetalhe->setCampos({tb_fonte::font_sg_fonte, tb_servico::serv_nr_codigo,
        tb_servico::serv_tx_descricao, tb_servico::serv_sg_unidade,
        tb_grupo_servico::gpsv_nr_codigo, QStringLiteral("ServicoAntigo"),
        tb_servico::serv_dt_criacao, tb_servico::serv_in_desativado});
    // The flag's stored values: choosing "Habilitado" stores "N" and "Desabilitado" stores "S".
    rvpDetalhe->setItensCampo(tb_servico::serv_in_desativado,
        {{QStringLiteral("Habilitado"), QStringLiteral("N")},
            {QStringLiteral("Desabilitado"), QStringLiteral("S")}});
    // cdsComposicao and cdsComposicaoResumo are only created in CriarConjuntosServico, so the data
    // sources cannot be made earlier.
    dtsComposicao = new widgets::DataSource(cdsComposicao, this);
    dtsComposicaoResumo = new widgets::DataSource(cdsComposicaoResumo, this);

    m_paginas.lblPeriodo = new QLabel(this);
    m_paginas.lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));
    // The period label is handed to the body before the pages are mounted under it.
    MontarCorpo(m_paginas.lblPeriodo);
    // Montar creates tabPeriodos but leaves it empty; the price grid is added to it a few lines
    // below.
    m_paginas.Montar(pgcPaginas, dtsComposicao, dtsComposicaoResumo, dtsCadastro);
    // The layout string lists entries separated by ';'. Each entry has a field name, a width and a
    // quoted title, followed by optional flags. QString::arg fills %1 to %5 with the price column
    // names. "Padrao" and "EncargoSocial" are the calculated fields added to cdsPrecos.
    CriarGradePrecos(m_paginas.tabPeriodos, QStringLiteral("gridPeriodos"),
        QStringLiteral("Periodo 16 \"Período\"; Padrao 15 \"Padrão\" ro; %1 10 "
                       "\"Prod. Equipe\" ro; EncargoSocial 10 \"Enc. Social\" ro; "
                       "%2 40 \"Responsável\" ro; %3 7 \"Revisão\" ro; "
                       "%4 19 \"Data Revisão\" ro; %5 14 \"Custo Unitário\" ro fmt \"##,##0.00\"")
            .arg(tb_servico_preco::svpr_vl_prod_equipe, tb_servico_preco::svpr_nm_responsavel,
                tb_servico_preco::svpr_nr_revisao, tb_servico_preco::svpr_dt_revisao,
                tb_servico_preco::svpr_vl_unitario));
    // tabPeriodos comes from NovaPagina, so its layout is a vertical box and the grid stacks in
    // it.
    m_paginas.tabPeriodos->layout()->addWidget(gridPrecos);
    CriarPaginaImagens(QStringLiteral("Imagens Relacionadas"),
        QStringLiteral(" Imagens Relacionadas ao Serviço Atual"));
    CriarAcoes();
    Ligar();
    EditarListas(false);
    DefinirModoFontes(0);
}

// Both search forms are built in FormCreate without a Qt parent, so no parent would free them;
// they are deleted here.
TServicoForm::~TServicoForm()
{
    delete FindInsumoForm;
    delete FindServicoForm;
}

// Adds the calculated fields that the record and price datasets need, then creates the five extra
// datasets from their provider names. The composition datasets must exist before
// CriarCamposComposicao and CriarCamposResumo run.
void TServicoForm::CriarConjuntosServico()
{
    AdicionarCalculado(cdsCadastro, QStringLiteral("Grupo"), FieldType::String, 255);
    AdicionarCalculado(cdsCadastro, QStringLiteral("ServicoAntigo"), FieldType::String, 20);
    // The field was just added above, so the lookup finds it and the detail view shows this label.
    cdsCadastro->fieldByName(QStringLiteral("ServicoAntigo"))->displayLabel
        = QStringLiteral("Cód GaruvOrca");
    AdicionarCalculado(cdsPrecos, QStringLiteral("Padrao"), FieldType::String, 20);
    AdicionarCalculado(
        cdsPrecos, QStringLiteral("EncargoSocial"), FieldType::Float, 0, "##,##0.####%");
    AdicionarCalculado(
        cdsPrecos, QStringLiteral("TotalMaodeobra"), FieldType::Float, 0, "##,##0.00");
    cdsComposicao
        = CriarConjunto(QStringLiteral("cdsComposicao"), QStringLiteral("dspComposicao"), 1);
    cdsComposicaoResumo = CriarConjunto(
        QStringLiteral("cdsComposicaoResumo"), QStringLiteral("dspComposicaoResumo"), 1);
    cdsServicoConversao = CriarConjunto(
        QStringLiteral("cdsServicoConversao"), QStringLiteral("dspServicoConversao"), 99);
    cdsFindInsumoPreco = CriarConjunto(
        QStringLiteral("cdsFindInsumoPreco"), QStringLiteral("dspFindInsumoPreco"), 99);
    cdsFindServicoPreco = CriarConjunto(
        QStringLiteral("cdsFindServicoPreco"), QStringLiteral("dspFindServicoPreco"), 99);
}

// Here "Tipo" is an Integer, while the summary dataset's "Tipo" is a one-character String.
void TServicoForm::CriarCamposComposicao()
{
    ClientDataSet *ds = cdsComposicao;
    AdicionarCalculado(ds, QStringLiteral("DescricaoComp"), FieldType::String, 250);
    AdicionarCalculado(ds, QStringLiteral("UnidadeComp"), FieldType::String, 6);
    AdicionarCustos(ds);
    AdicionarCalculado(ds, QStringLiteral("Encargo"), FieldType::String, 20);
    AdicionarCalculado(ds, QStringLiteral("Tipo"), FieldType::Integer);
    AdicionarCalculado(ds, QStringLiteral("Imagem"), FieldType::String, 1);
}

void TServicoForm::CriarCamposResumo()
{
    ClientDataSet *ds = cdsComposicaoResumo;
    AdicionarCalculado(ds, QStringLiteral("DescricaoInsumo"), FieldType::String, 250);
    AdicionarCalculado(ds, QStringLiteral("UnidadeInsumo"), FieldType::String, 6);
    AdicionarCustos(ds);
    AdicionarCalculado(ds, QStringLiteral("Tipo"), FieldType::String, 1);
    AdicionarCalculado(ds, QStringLiteral("Imagem"), FieldType::String, 1);
    // Summary rows are ordered by the input's source acronym, then by input code. The two field
    // names are joined with ';'.
    ds->setIndexFieldNames(
        QString(tb_composicao_resumo::font_sg_fonte_insu) + u';' + tb_insumo::insu_nr_codigo);
}

// The window's two item searches: the input picker and the auxiliary services' search, over
// the price lookups.
void TServicoForm::FormCreate()
{
    // The base window's setup runs before the searches are configured.
    JanelaCatalogo::FormCreate();
    // The input picker searches the input price lookup. It starts from its current configuration
    // and overrides only the fields below.
    FindInsumoForm = new shell::TFindInsumoForm(broker());
    FindInsumoForm->definirBase(cdsFindInsumoPreco);
    shell::ConfiguracaoPesquisa insumo = FindInsumoForm->configuracao();
    insumo.campoInicial = QString(tb_insumo::insu_tx_descricao);
    insumo.largurasColunas = gvFormIntegrator->FieldsTitleWidth;
    // This overrides the first width copied from gvFormIntegrator, so that list must hold at least
    // one entry.
    insumo.largurasColunas[0] = QStringLiteral("70");
    insumo.camposInvisiveis = {QString(tb_insumo::insu_dt_ult_revisao),
        QString(tb_insumo::insu_dt_cadastro), QString(tb_insumo_preco::inpr_dt_publicacao),
        QString(tb_insumo_preco::inpr_nm_responsavel)};
    FindInsumoForm->configurar(insumo);
    FindInsumoForm->definirTitulo(QStringLiteral("Localização de Insumo"));
    // The window's own search keeps its configuration and only gets the service field labels.
    shell::ConfiguracaoPesquisa propria = FindForm->configuracao();
    propria.rotulosCampos = shell::RotulosPesquisaServico;
    FindForm->configurar(propria);
    FindServicoForm = new shell::TDBFindForm(broker());
    FindServicoForm->definirBase(cdsFindServicoPreco);
    // The auxiliary search starts from a default configuration, so only the four fields set here
    // differ from the defaults.
    shell::ConfiguracaoPesquisa servico;
    servico.campoInicial = tb_servico::serv_tx_descricao;
    servico.largurasColunas = gvFormIntegrator->FieldsTitleWidth;
    servico.camposInvisiveis = gvFormIntegrator->InvisibleFields;
    servico.rotulosCampos = shell::RotulosPesquisaServico;
    FindServicoForm->configurar(servico);
    FindServicoForm->definirTitulo(QStringLiteral("Localização de Serviço Auxiliar"));
    // Both searches print the compositions of the services found.
    FindForm->usarMenuServicos();
    FindServicoForm->usarMenuServicos();
}

} // namespace vosk::pricebase
