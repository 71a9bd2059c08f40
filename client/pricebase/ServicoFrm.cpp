#include "client/pricebase/ServicoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/SilentAbort.h"
#include "client/pricebase/DlgGrupoServicoFrm.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/pricebase/ServicoComposicaoFrm.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/FindInsumoFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/shell/RotulosPesquisa.h"
#include "client/shell/Sessao.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/widgets/BarraRichEdit.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DBRichEdit.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QCborArray>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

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
const QString Codigo = QStringLiteral("serv_nr_codigo");
const QString Ano = QStringLiteral("peri_nr_ano");
const QString Mes = QStringLiteral("peri_nr_mes");
const QString Ordem = QStringLiteral("peri_nr_ordem");

const QStringList CustosArmazenados
    = {QStringLiteral("comp_vl_custo_unitario"), QStringLiteral("comp_vl_custo_encargo"),
        QStringLiteral("comp_vl_custo_produtivo"), QStringLiteral("comp_vl_custo_improdutivo"),
        QStringLiteral("comp_vl_custo_total"), QStringLiteral("comp_vl_total_encargo")};

const QStringList CamposTotais
    = {QStringLiteral("svpr_vl_equipamento"), QStringLiteral("svpr_vl_material"),
        QStringLiteral("svpr_vl_maodeobra"), QStringLiteral("svpr_vl_encargosocial"),
        QStringLiteral("svpr_vl_terceiro"), QStringLiteral("svpr_vl_unitario")};

const char *const RotulosTotais[] = {"Equipamentos", "Materiais", "Mão-de-obra", "Encargos Sociais",
    "Serv. Terceiros", "Total do Serviço"};

const QStringList CamposCalculadosComposicao
    = {QStringLiteral("CustoUnitario"), QStringLiteral("CustoUnitarioSemEncargo"),
        QStringLiteral("CustoProdutivo"), QStringLiteral("CustoImprodutivo"),
        QStringLiteral("CustoTotal"), QStringLiteral("CustoTotalSemEncargo")};

const QString SqlServicos = QStringLiteral(
    "SELECT font_sg_fonte, serv_nr_codigo, serv_tx_descricao, serv_sg_unidade, \n"
    "       svpr_vl_unitario, serv_dt_criacao, svpr_dt_revisao, svpr_nm_responsavel, "
    "svpr_dt_publicacao \n"
    "  FROM vw_find_servico_preco ");

double Valor(const Field *f)
{
    return f ? f->asFloat() : 0.0;
}

Periodo PeriodoDe(const ClientDataSet &ds)
{
    return {int(ds.fieldByName(Ano)->asInteger()), int(ds.fieldByName(Mes)->asInteger()),
        int(ds.fieldByName(Ordem)->asInteger())};
}

void DefinirPeriodo(ClientDataSet &ds, const Periodo &p)
{
    ds.fieldByName(Ano)->setValue(qint64(p.ano));
    ds.fieldByName(Mes)->setValue(qint64(p.mes));
    ds.fieldByName(Ordem)->setValue(qint64(p.ordem));
}

void DefinirCustos(ClientDataSet &ds, const CustoLinha &c)
{
    const double valores[] = {
        c.unitario, c.unitarioSemEncargo, c.produtivo, c.improdutivo, c.total, c.totalSemEncargo};
    for (int i = 0; i < CamposCalculadosComposicao.size(); ++i)
        ds.fieldByName(CamposCalculadosComposicao.at(i))->setValue(valores[i]);
}

void LimparCustos(ClientDataSet &ds)
{
    for (const QString &c : CamposCalculadosComposicao)
        ds.fieldByName(c)->setValue(0.0);
}

int IndiceImagemTipo(QChar tipoLinha, QChar insumo)
{
    if (tipoLinha == u'S')
        return 1;
    switch (insumo.unicode()) {
    case u'E':
        return 2;
    case u'M':
        return 3;
    case u'P':
        return 4;
    case u'S':
        return 5;
    default:
        return 0;
    }
}

QChar Caractere(const Field *f)
{
    const QString t = f->asString().trimmed().toUpper();
    return t.isEmpty() ? QChar() : t.at(0);
}

void AdicionarCalculado(ClientDataSet *ds, const QString &nome, FieldType tipo, int tamanho = 0,
    const QString &formato = QString())
{
    Field *f = ds->addField(nome, tipo, tamanho, data::FieldKind::Calculated);
    f->displayFormat = formato;
}

QList<QLabel *> CriarBandaTotais(QWidget *pai, QVBoxLayout *layout)
{
    auto *banda = new QWidget(pai);
    auto *grade = new QGridLayout(banda);
    grade->setContentsMargins(0, 0, 0, 0);
    QList<QLabel *> valores;
    for (int i = 0; i < 6; ++i) {
        grade->addWidget(new QLabel(QString::fromUtf8(RotulosTotais[i]), banda), 0, i);
        auto *valor = new QLabel(banda);
        valor->setFrameShape(QFrame::Panel);
        valor->setFrameShadow(QFrame::Sunken);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(valor, 1, i);
        valores << valor;
    }
    layout->addWidget(banda);
    return valores;
}

QString Moeda(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

} // namespace

DireitosServico CalcularDireitosServico(const SituacaoDireitos &s)
{
    return CalcularDireitosCatalogo(s, {QStringLiteral("ro_admin"), QStringLiteral("ro_servico")});
}

QString ChaveLinha(QChar tipo, const QString &fonte, int codigo)
{
    return QStringLiteral("%1|%2|%3").arg(QString(tipo), fonte.toUpper(), QString::number(codigo));
}

TServicoForm::TServicoForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBDetalheForm(broker, parent)
    , m_precos(broker)
{
    setObjectName(QStringLiteral("ServicoForm"));
    shell::TgvFormIntegrator &g = *gvFormIntegrator;
    g.Titulo = QStringLiteral("Serviço");
    g.TableName = QStringLiteral("tb_servico");
    g.FieldIndex = Codigo;
    g.FieldsWhere = {Fonte};
    g.FieldSearch = QStringLiteral("serv_tx_descricao");
    g.FieldsTitleWidth = {QStringLiteral("60"), QStringLiteral("60"), QStringLiteral("380"),
        QStringLiteral("65"), QStringLiteral("65")};
    g.SQLFind = SqlServicos.split(QLatin1Char('\n'));
    g.InvisibleFields = {QStringLiteral("serv_dt_criacao"), QStringLiteral("svpr_dt_revisao"),
        QStringLiteral("svpr_nm_responsavel"), QStringLiteral("svpr_dt_publicacao")};
    criarConjuntos();
    criarPaginas();

    actDuplicarServico = new QAction(QStringLiteral("Duplicar Serviço"), this);
    actDuplicarServico->setObjectName(QStringLiteral("actDuplicarServico"));
    actExibirServicos = new QAction(QStringLiteral("Servicos"), this);
    actExibirServicos->setObjectName(QStringLiteral("actExibirServicos"));
    actExibirServicos->setToolTip(
        QStringLiteral("Exibir ocorrência do serviço atual em composições de preço"));
    adicionarAcao(actDuplicarServico);
    adicionarAcao(actExibirServicos);
    tbrEditar->insertAction(sepLocalizar, actExibirServicos);
    shell::LigarAcao(actDuplicarServico, this, [this] { actDuplicarServicoExecute(); });
    shell::LigarAcao(actExibirServicos, this, [this] { actExibirServicosExecute(); });
    DefinirModoFontes(0);
}

TServicoForm::~TServicoForm()
{
    delete FindInsumoForm;
    delete FindServicoForm;
}

void TServicoForm::criarConjuntos()
{
    cdsCadastro->setProviderName(QStringLiteral("dspServico"));
    cdsCadastro->Tag = 1; // opened on a service, never on the whole catalogue
    AdicionarCalculado(cdsCadastro, QStringLiteral("Grupo"), FieldType::String, 255);
    cdsCadastro->AfterOpen = [](ClientDataSet &ds) {
        ds.fieldByName(Codigo)->displayFormat = QStringLiteral("000000");
        ds.fieldByName(QStringLiteral("serv_dt_criacao"))->displayFormat
            = QStringLiteral("dd/mm/yyyy hh:nn:ss");
        const char *const rotulos[][2] = {{"font_sg_fonte", "Fonte"}, {"serv_nr_codigo", "Código"},
            {"serv_tx_descricao", "Descrição"}, {"serv_sg_unidade", "Unidade"},
            {"gpsv_nr_codigo", "Grupo"}, {"serv_dt_criacao", "Data de Criação"},
            {"serv_in_desativado", "Situação"}};
        for (const auto &r : rotulos)
            ds.fieldByName(QLatin1String(r[0]))->displayLabel = QString::fromUtf8(r[1]);
    };

    cdsServicoPreco = new ClientDataSet(this);
    cdsServicoPreco->setObjectName(QStringLiteral("cdsServicoPreco"));
    AdicionarCalculado(cdsServicoPreco, QStringLiteral("Periodo"), FieldType::String, 40);
    AdicionarCalculado(cdsServicoPreco, QStringLiteral("Padrao"), FieldType::String, 20);
    AdicionarCalculado(
        cdsServicoPreco, QStringLiteral("EncargoSocial"), FieldType::Float, 0, "##,##0.####%");
    AdicionarCalculado(
        cdsServicoPreco, QStringLiteral("TotalMaodeobra"), FieldType::Float, 0, "##,##0.00");
    cdsServicoPreco->setDataSetField(cdsCadastro, QStringLiteral("qryServicoPreco"));
    cdsServicoPreco->addIndex(QStringLiteral("MaisRecente"),
        QStringLiteral("peri_nr_ano;peri_nr_mes;peri_nr_ordem"), true);
    cdsServicoPreco->setIndexName(QStringLiteral("MaisRecente"));
    cdsServicoPreco->OnCalcFields = [this](ClientDataSet &ds) {
        const Periodo p = PeriodoDe(ds);
        ds.fieldByName(QStringLiteral("Periodo"))
            ->setValue(p.mes > 0 ? TextoPeriodo(p) : QString());
        ds.fieldByName(QStringLiteral("Padrao"))
            ->setValue(
                ds.fieldByName(QStringLiteral("svpr_in_padrao"))->asString() == QLatin1String("D")
                    ? QStringLiteral("Padrão DNER")
                    : QStringLiteral("Custo Unitário"));
        const DadosPeriodo *d = m_precos.base().dadosPeriodo(p);
        ds.fieldByName(QStringLiteral("EncargoSocial"))->setValue(d ? d->encargoSocial : 0.0);
        ds.fieldByName(QStringLiteral("TotalMaodeobra"))
            ->setValue(Valor(ds.fieldByName(QStringLiteral("svpr_vl_maodeobra")))
                + Valor(ds.fieldByName(QStringLiteral("svpr_vl_encargosocial"))));
    };
    cdsServicoPreco->BeforeEdit = [this](ClientDataSet &) { cdsServicoPrecoBeforeEdit(); };
    cdsServicoPreco->AfterScroll = [this](ClientDataSet &) {
        AtualizarTitulo();
        AtualizarTotais();
    };

    cdsComposicao
        = CriarConjunto(QStringLiteral("cdsComposicao"), QStringLiteral("dspComposicao"), 1);
    prepararCamposComposicao();
    cdsComposicaoResumo = CriarConjunto(
        QStringLiteral("cdsComposicaoResumo"), QStringLiteral("dspComposicaoResumo"), 1);
    prepararCamposResumo();
    cdsPeriodo = CriarConjunto(QStringLiteral("cdsPeriodo"), QStringLiteral("dspPeriodo"), 99);
    cdsConfig = CriarConjunto(QStringLiteral("cdsConfig"), QStringLiteral("dspConfig"), 99);
    cdsFonte = CriarConjunto(QStringLiteral("cdsFonte"), QStringLiteral("dspFonte"), 99);
    cdsGrupoServico
        = CriarConjunto(QStringLiteral("cdsGrupoServico"), QStringLiteral("dspGrupoServico"), 99);
    cdsCadastro->OnCalcFields = [this](ClientDataSet &ds) {
        const packet::Value grupo = cdsGrupoServico->active()
            ? cdsGrupoServico->lookup(QStringLiteral("gpsv_nr_codigo"),
                {ds.fieldByName(QStringLiteral("gpsv_nr_codigo"))->value()},
                QStringLiteral("gpsv_tx_descricao_tree"))
            : packet::Value();
        ds.fieldByName(QStringLiteral("Grupo"))->setValue(packet::toText(grupo));
    };
    cdsFindInsumoPreco = CriarConjunto(
        QStringLiteral("cdsFindInsumoPreco"), QStringLiteral("dspFindInsumoPreco"), 99);
    cdsFindServicoPreco = CriarConjunto(
        QStringLiteral("cdsFindServicoPreco"), QStringLiteral("dspFindServicoPreco"), 99);
}

void TServicoForm::prepararCamposComposicao()
{
    ClientDataSet *ds = cdsComposicao;
    AdicionarCalculado(ds, QStringLiteral("DescricaoComp"), FieldType::String, 250);
    AdicionarCalculado(ds, QStringLiteral("UnidadeComp"), FieldType::String, 6);
    for (const QString &c : CamposCalculadosComposicao)
        AdicionarCalculado(ds, c, FieldType::Float, 0, QStringLiteral("##,##0.00"));
    AdicionarCalculado(ds, QStringLiteral("Encargo"), FieldType::String, 20);
    AdicionarCalculado(ds, QStringLiteral("Tipo"), FieldType::Integer);
    AdicionarCalculado(ds, QStringLiteral("Imagem"), FieldType::String, 1);
    ds->OnCalcFields = [this](ClientDataSet &) { cdsComposicaoCalcFields(); };
    ds->OnNewRecord = [this](ClientDataSet &) { cdsComposicaoNewRecord(); };
    ds->BeforePost = [this](ClientDataSet &) { cdsComposicaoBeforePost(); };
    ds->AfterPost = [this](ClientDataSet &) { MontarComposicaoAnalitica(); };
    ds->AfterDelete = [this](ClientDataSet &) { MontarComposicaoAnalitica(); };
    ds->AfterOpen = [this](ClientDataSet &d) {
        d.fieldByName(QStringLiteral("comp_in_tipo"))->OnValidate
            = [this](Field &) { comp_in_tipoValidate(); };
        d.fieldByName(QStringLiteral("comp_nr_codigo"))->OnValidate
            = [this](Field &) { comp_nr_codigoValidate(); };
        d.fieldByName(QStringLiteral("comp_qn_quantidade"))->required = true;
        for (const char *nome : {"comp_in_tipo", "comp_sg_fonte", "comp_nr_codigo",
                 "comp_qn_quantidade", "comp_vl_produtividade", "comp_vl_improdutividade"}) {
            d.fieldByName(QLatin1String(nome))->OnChange = [this](Field &) {
                if (!m_sincronizando)
                    Recalcular();
            };
        }
        for (const char *nome :
            {"comp_qn_quantidade", "comp_vl_produtividade", "comp_vl_improdutividade"})
            d.fieldByName(QLatin1String(nome))->displayFormat = QStringLiteral("##,##0.0000");
    };
}

void TServicoForm::prepararCamposResumo()
{
    ClientDataSet *ds = cdsComposicaoResumo;
    AdicionarCalculado(ds, QStringLiteral("DescricaoInsumo"), FieldType::String, 250);
    AdicionarCalculado(ds, QStringLiteral("UnidadeInsumo"), FieldType::String, 6);
    for (const QString &c : CamposCalculadosComposicao)
        AdicionarCalculado(ds, c, FieldType::Float, 0, QStringLiteral("##,##0.00"));
    AdicionarCalculado(ds, QStringLiteral("Tipo"), FieldType::String, 1);
    AdicionarCalculado(ds, QStringLiteral("Imagem"), FieldType::String, 1);
    ds->setIndexFieldNames(QStringLiteral("font_sg_fonte_insu;insu_nr_codigo"));

    ds->OnCalcFields = [this](ClientDataSet &) { cdsComposicaoResumoCalcFields(); };
    ds->AfterOpen = [](ClientDataSet &d) {
        for (const char *nome : {"insu_qn_quantidade", "insu_qn_produtiva", "insu_qn_improdutiva"})
            d.fieldByName(QLatin1String(nome))->displayFormat = QStringLiteral("##,##0.0000");
    };
}

void TServicoForm::criarPaginas()
{
    rvpDetalhe->setCampos({Fonte, Codigo, QStringLiteral("serv_tx_descricao"),
        QStringLiteral("serv_sg_unidade"), QStringLiteral("gpsv_nr_codigo"),
        QStringLiteral("serv_dt_criacao"), QStringLiteral("serv_in_desativado")});
    rvpDetalhe->setItensCampo(QStringLiteral("serv_in_desativado"),
        {{QStringLiteral("Habilitado"), QStringLiteral("N")},
            {QStringLiteral("Desabilitado"), QStringLiteral("S")}});
    lblPeriodo = new QLabel(this);
    lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));
    btnGrupoServico = new QPushButton(QStringLiteral("Grupo de Serviço..."), this);
    btnGrupoServico->setObjectName(QStringLiteral("btnGrupoServico"));
    auto *linha = new QHBoxLayout;
    linha->addWidget(lblPeriodo, 1);
    linha->addWidget(btnGrupoServico);
    Corpo()->addLayout(linha);
    connect(btnGrupoServico, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { cbxGrupoServicoCustomDlg(); }); });
    executarDialogo = [](QDialog &d) { return d.exec() == QDialog::Accepted; };

    pgcComposicao = new QTabWidget(this);
    pgcComposicao->setObjectName(QStringLiteral("pgcComposicao"));
    Corpo()->addWidget(pgcComposicao, 1);
    const auto pagina = [this](QWidget *&tab, const char *nome, const char *titulo) {
        tab = new QWidget(pgcComposicao);
        tab->setObjectName(QLatin1String(nome));
        new QVBoxLayout(tab);
        pgcComposicao->addTab(tab, QString::fromUtf8(titulo));
        return static_cast<QVBoxLayout *>(tab->layout());
    };

    dtsServicoPreco = new widgets::DataSource(cdsServicoPreco, this);
    QVBoxLayout *l = pagina(tabPeriodos, "tabPeriodos", "Períodos");
    gridPeriodos = new widgets::DBGrid(dtsServicoPreco, tabPeriodos);
    gridPeriodos->setObjectName(QStringLiteral("gridPeriodos"));
    gridPeriodos->setLayoutColunas(QStringLiteral(
        "Periodo 16 \"Período\"; Padrao 15 \"Padrão\"; svpr_vl_prod_equipe 10 \"Prod. Equipe\"; "
        "EncargoSocial 10 \"Enc. Social\"; svpr_nm_responsavel 40 \"Responsável\"; "
        "svpr_nr_revisao 7 \"Revisão\"; svpr_dt_revisao 19 \"Data Revisão\"; "
        "svpr_vl_unitario 14 \"Custo Unitário\""));
    gridPeriodos->setSomenteLeitura(true);
    gridPeriodos->setSelecaoLinha(true);
    gridPeriodos->ordenarPeloTitulo = false;
    gridPeriodos->OnCalcCellColors = [this](Field *, bool, widgets::EstiloCelula &e) {
        if (!PeriodoFechado(PeriodoDe(*cdsServicoPreco)))
            e.texto = Qt::red;
    };
    connect(gridPeriodos, &QAbstractItemView::doubleClicked, this,
        [this] { shell::Guardar([this] { pgcComposicao->setCurrentWidget(tabSintetica); }); });
    l->addWidget(gridPeriodos);

    dtsComposicao = new widgets::DataSource(cdsComposicao, this);
    l = pagina(tabSintetica, "tabSintetica", "Composição Sintética");
    gridSintetica = new widgets::DBGrid(dtsComposicao, tabSintetica);
    gridSintetica->setObjectName(QStringLiteral("gridSintetica"));
    gridSintetica->ordenarPeloTitulo = false;
    gridSintetica->OnKeyDown = [this](QKeyEvent *e) {
        if ((e->key() != Qt::Key_F4 && e->key() != Qt::Key_F5)
            || gridSintetica->campoAtual().compare(
                   QLatin1String("comp_nr_codigo"), Qt::CaseInsensitive)
                != 0)
            return false;
        const QChar tipo = e->key() == Qt::Key_F4 ? QChar(u'I') : QChar(u'S');
        shell::Guardar([this, tipo] { dbxInsumoServicoCustomDlg(tipo); });
        return true;
    };
    gridSintetica->OnCalcCellColors = [this](Field *campo, bool, widgets::EstiloCelula &e) {
        if (cdsServicoPreco->active() && !cdsServicoPreco->isEmpty()
            && !PeriodoFechado(PeriodoMostrado()))
            e.texto = Qt::red;
        if (campo
            && campo->fieldName().compare(QLatin1String("Imagem"), Qt::CaseInsensitive) == 0) {
            const int codigo
                = int(cdsComposicao->fieldByName(QStringLiteral("comp_nr_codigo"))->asInteger());
            const QString fonte
                = cdsComposicao->fieldByName(QStringLiteral("comp_sg_fonte"))->asString();
            const QChar tipo
                = Caractere(cdsComposicao->fieldByName(QStringLiteral("comp_in_tipo")));
            if (codigo > 0 && !tipo.isNull() && !fonte.isEmpty())
                e.imagem = m_miniaturas.Miniatura(tipo, fonte, codigo, pagImagens->pastaAtual());
            e.ocultarTexto = true;
        }
    };
    connect(gridSintetica, &widgets::DBGrid::botaoClicado, this, [this](const QString &) {
        shell::Guardar([this] {
            dbxInsumoServicoCustomDlg(
                Caractere(cdsComposicao->fieldByName(QStringLiteral("comp_in_tipo"))));
        });
    });
    connect(gridSintetica, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.column() == 7) {
            shell::Guardar([this] { AbrirFotoItem(); });
            return;
        }
        if (ModoCadastro != 2 || cdsComposicao->isEmpty()
            || cdsComposicao->fieldByName(QStringLiteral("comp_in_tipo"))->asString()
                != QLatin1String("S"))
            return;
        const QString fonte
            = cdsComposicao->fieldByName(QStringLiteral("comp_sg_fonte"))->asString();
        const int codigo
            = int(cdsComposicao->fieldByName(QStringLiteral("comp_nr_codigo"))->asInteger());
        shell::Guardar([this, fonte, codigo] { AbrirServico(fonte, codigo); });
    });
    connect(gridSintetica, &widgets::DBGrid::erro, this,
        [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, BotaoOk); });
    l->addWidget(gridSintetica, 1);
    lblTotaisSintetica = CriarBandaTotais(tabSintetica, l);

    dtsComposicaoResumo = new widgets::DataSource(cdsComposicaoResumo, this);
    l = pagina(tabAnalitica, "tabAnalitica", "Composição Analítica");
    gridAnalitica = new widgets::DBGrid(dtsComposicaoResumo, tabAnalitica);
    gridAnalitica->setObjectName(QStringLiteral("gridAnalitica"));
    gridAnalitica->setSomenteLeitura(true);
    gridAnalitica->ordenarPeloTitulo = false;
    gridAnalitica->OnCalcCellColors = [this](Field *campo, bool, widgets::EstiloCelula &e) {
        if (cdsServicoPreco->active() && !cdsServicoPreco->isEmpty()
            && !PeriodoFechado(PeriodoMostrado()))
            e.texto = Qt::red;
        if (campo
            && campo->fieldName().compare(QLatin1String("Imagem"), Qt::CaseInsensitive) == 0) {
            // Only inputs that are also direct items of the synthetic composition have one.
            const QString fonte
                = cdsComposicaoResumo->fieldByName(QStringLiteral("font_sg_fonte_insu"))
                      ->asString();
            const int codigo = int(
                cdsComposicaoResumo->fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger());
            if (m_linhaPorChave.contains(ChaveLinha(u'I', fonte, codigo)))
                e.imagem = m_miniaturas.Miniatura(u'I', fonte, codigo, pagImagens->pastaAtual());
            e.ocultarTexto = true;
        }
    };
    l->addWidget(gridAnalitica, 1);
    lblTotaisAnalitica = CriarBandaTotais(tabAnalitica, l);

    l = pagina(tabDescricao, "tabDescricao", "Descriçao Complementar");
    redDescricao = new widgets::DBRichEdit(
        dtsCadastro, QStringLiteral("serv_tx_descricao_complementar"), tabDescricao);
    redDescricao->setObjectName(QStringLiteral("redDescricao"));
    barraDescricao = new widgets::BarraRichEdit(redDescricao, tabDescricao);
    lblLinhaColuna = new QLabel(tabDescricao);
    lblLinhaColuna->setObjectName(QStringLiteral("lblLinhaColuna"));
    l->addWidget(barraDescricao);
    l->addWidget(redDescricao, 1);
    l->addWidget(lblLinhaColuna);
    connect(redDescricao, &QTextEdit::cursorPositionChanged, this,
        [this] { lblLinhaColuna->setText(redDescricao->textoPosicao()); });

    tabImagens = new QWidget(pgcComposicao);
    tabImagens->setObjectName(QStringLiteral("tabImagens"));
    auto *li = new QVBoxLayout(tabImagens);
    pagImagens = new PaginaImagens(
        TipoImagem::Servico, QStringLiteral(" Imagens Relacionadas ao Serviço Atual"), tabImagens);
    li->addWidget(pagImagens);
    pgcComposicao->addTab(tabImagens, QStringLiteral("Imagens Relacionadas"));
    LigarAoCadastro(*pagImagens, *cdsCadastro, Codigo, QStringLiteral("serv_tx_descricao"), 6);

    connect(pgcComposicao, &QTabWidget::currentChanged, this,
        [this] { shell::Guardar([this] { pgcComposicaoChange(); }); });
    gvFormIntegrator->StartControl = rvpDetalhe->controle(QStringLiteral("serv_tx_descricao"));
    configurarGradeSintetica();
    EditarGrades(false);
}

void TServicoForm::configurarGradeSintetica()
{
    const bool dner = cdsServicoPreco->active() && !cdsServicoPreco->isEmpty()
        && cdsServicoPreco->fieldByName(QStringLiteral("svpr_in_padrao"))->asString()
            == QLatin1String("D");
    gridSintetica->setLayoutColunas(dner
            ? QStringLiteral(
                "comp_in_tipo 4 \"Tipo\"; comp_sg_fonte 9 \"Fonte\"; comp_nr_codigo 10 \"Código\" "
                "botao; DescricaoComp 40 \"Descrição do Insumo/Serviço\" ro; UnidadeComp 7 "
                "\"Unid.\" ro; comp_qn_quantidade 13 \"Quant.\"; comp_vl_produtividade 7 "
                "\"Prod\"; comp_vl_improdutividade 7 \"Improd\"; CustoUnitarioSemEncargo 11 "
                "\"Custo Unit\" ro; CustoProdutivo 11 \"Custo Prod\" ro; CustoImprodutivo 11 "
                "\"Custo Impr\" ro")
            : QStringLiteral(
                "comp_in_tipo 4 \"Tipo\"; comp_sg_fonte 9 \"Fonte\"; comp_nr_codigo 10 \"Código\" "
                "botao; DescricaoComp 74 \"Descrição do Insumo/Serviço\" ro; UnidadeComp 7 "
                "\"Unid.\" ro; comp_qn_quantidade 12 \"Quant.\"; CustoUnitarioSemEncargo 15 "
                "\"Custo Unitário\" ro; Imagem 5 \"Foto\" ro"));
    const bool horas = std::any_of(
        m_resultado.resumo.cbegin(), m_resultado.resumo.cend(), [](const LinhaResumo &r) {
            return r.quantidades.produtiva > 0 || r.quantidades.improdutiva > 0;
        });
    gridAnalitica->setLayoutColunas(horas
            ? QStringLiteral(
                "Tipo 4 \"Tipo\"; DescricaoInsumo 40 \"Descrição do Insumo\"; UnidadeInsumo 7 "
                "\"Unid.\"; insu_qn_quantidade 12 \"Quant.\"; CustoUnitario 13 \"Custo Unit\"; "
                "insu_qn_produtiva 10 \"Qtd Prod\"; CustoProdutivo 11 \"Custo Prod\"; "
                "insu_qn_improdutiva 10 \"Qtd Impr\"; CustoImprodutivo 11 \"Custo Impr\"; "
                "CustoTotal 13 \"Custo Total\"")
            : QStringLiteral(
                "Tipo 4 \"Tipo\"; font_sg_fonte_insu 8 \"Fonte\"; insu_nr_codigo 8 \"Código\"; "
                "DescricaoInsumo 60 \"Descrição do Insumo\"; UnidadeInsumo 7 \"Unid.\"; "
                "insu_qn_quantidade 12 \"Quant.\"; CustoUnitario 14 \"Custo Unit\"; CustoTotal 15 "
                "\"Custo Total\"; Imagem 5 \"Foto\""));
}

void TServicoForm::FormCreate()
{
    TDBDetalheForm::FormCreate();
    FindInsumoForm = new shell::TFindInsumoForm(broker());
    FindInsumoForm->BaseClient = cdsFindInsumoPreco;
    FindInsumoForm->FieldSearch = QStringLiteral("insu_tx_descricao");
    FindInsumoForm->FieldsTitleWidth = gvFormIntegrator->FieldsTitleWidth;
    FindInsumoForm->FieldsTitleWidth[0] = QStringLiteral("70");
    FindInsumoForm->InvisibleFields
        = {QStringLiteral("insu_dt_ult_revisao"), QStringLiteral("insu_dt_cadastro"),
            QStringLiteral("inpr_dt_publicacao"), QStringLiteral("inpr_nm_responsavel")};
    FindInsumoForm->definirTitulo(QStringLiteral("Localização de Insumo"));
    FindForm->RotulosCampos = shell::RotulosPesquisaServico;
    FindServicoForm = new shell::TDBFindForm(broker());
    FindServicoForm->BaseClient = cdsFindServicoPreco;
    FindServicoForm->FieldSearch = QStringLiteral("serv_tx_descricao");
    FindServicoForm->FieldsTitleWidth = gvFormIntegrator->FieldsTitleWidth;
    FindServicoForm->InvisibleFields = gvFormIntegrator->InvisibleFields;
    FindServicoForm->definirTitulo(QStringLiteral("Localização de Serviço Auxiliar"));
    FindServicoForm->RotulosCampos = shell::RotulosPesquisaServico;
    // Both searches print the compositions of the services found.
    FindForm->pupServicoTag = FindServicoForm->pupServicoTag = 99;
    DefinirModoFontes(ModoFontes);
}

std::function<void(const TServicoForm::PedidoComposicao &)> &TServicoForm::ImprimirComposicao()
{
    static std::function<void(const PedidoComposicao &)> imprimir;
    return imprimir;
}

void TServicoForm::actImprimirExecute()
{
    if (!ImprimirComposicao() || !cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    using Pagina = PedidoComposicao::Pagina;
    const QWidget *pagina = pgcComposicao->currentWidget();
    ImprimirComposicao()({cdsCadastro->fieldByName(Fonte)->asString(),
        int(cdsCadastro->fieldByName(Codigo)->asInteger()), PeriodoMostrado(),
        pagina == tabSintetica       ? Pagina::Sintetica
            : pagina == tabAnalitica ? Pagina::Analitica
                                     : Pagina::Outra});
}

void TServicoForm::AposExibir()
{
    TDBDetalheForm::AposExibir();
    shell::Guardar([this] { CarregarReferencias(); });
    dtsCadastroStateChange();
}

// The configuration, the sources and the periods, once (also when a service is opened before
// the window has shown).
void TServicoForm::CarregarReferencias()
{
    if (m_referenciasCarregadas)
        return;
    for (ClientDataSet *ds : {cdsConfig, cdsPeriodo, cdsFonte, cdsGrupoServico}) {
        if (!ds->active())
            ds->open();
    }
    m_precos.CarregarPeriodos();
    FontesEstaticas = LerFontesEstaticas(*cdsConfig);
    m_referenciasCarregadas = true;
}

void TServicoForm::DefinirModoFontes(int modo)
{
    ModoFontes = modo;
    const QStringList sql = SqlBuscaDoModo(SqlServicos, modo);
    gvFormIntegrator->SQLFind = sql;
    if (FindForm) {
        FindForm->SQLFind = sql;
        FindForm->Preparar = true;
    }
}

// ---- periods and rights

Periodo TServicoForm::PeriodoMostrado() const
{
    if (!cdsServicoPreco->active() || cdsServicoPreco->isEmpty())
        return {};
    return PeriodoDe(*cdsServicoPreco);
}

Periodo TServicoForm::PeriodoAberto() const
{
    for (const DadosPeriodo &d : m_precos.base().periodos) {
        if (!d.fechado)
            return d.periodo;
    }
    return {};
}

bool TServicoForm::PeriodoFechado(const Periodo &p) const
{
    const DadosPeriodo *d = m_precos.base().dadosPeriodo(p);
    return !d || d->fechado;
}

bool TServicoForm::FonteReferencia(const QString &fonte) const
{
    return FonteDeReferencia(*cdsFonte, fonte);
}

QString TServicoForm::Responsavel() const
{
    return TextoResponsavel();
}

void TServicoForm::CalcularDireitos(bool regraEstaticas)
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
    s.regraEstaticas = regraEstaticas;
    s.modoFontes = ModoFontes;
    s.comCodigo = s.comRegistro && cdsCadastro->fieldByName(Codigo)->asInteger() > 0;
    const DireitosServico d = CalcularDireitosServico(s);
    const bool navegando = ModoCadastro == 2;
    actAlterar->setEnabled(navegando && d.alterar);
    actExcluir->setEnabled(navegando && d.alterar);
    actInserir->setEnabled(navegando && d.inserir);
    actDuplicarServico->setEnabled(navegando && d.duplicar);
    pagImagens->btnAdicionarImagem->setEnabled(d.adicionarImagem);
    pagImagens->actExcluirImagem->setEnabled(d.alterar);
    actExibirServicos->setEnabled(navegando && s.comRegistro);
}

void TServicoForm::dtsCadastroStateChange()
{
    TDBDetalheForm::dtsCadastroStateChange();
    if (actDuplicarServico && cdsConfig)
        CalcularDireitos(false);
    if (barraDescricao)
        barraDescricao->setEnabled(ModoCadastro < 2);
    if (btnGrupoServico)
        btnGrupoServico->setEnabled(ModoCadastro < 2);
}

// The price rows of the open period are hidden from every role but those that keep the base.
void TServicoForm::AplicarFiltroAberto()
{
    const QString perfil = shell::Sessao().UsuarioPerfil;
    const bool ver = perfil == QLatin1String("ro_admin") || perfil == QLatin1String("ro_servico")
        || perfil == QLatin1String("ro_coleta");
    const Periodo aberto = PeriodoAberto();
    if (ver || aberto.ano == 0) {
        cdsServicoPreco->setFiltered(false);
        return;
    }
    cdsServicoPreco->setFilter(
        QStringLiteral("NOT (peri_nr_ano = %1 AND peri_nr_mes = %2 AND peri_nr_ordem = %3)")
            .arg(aberto.ano)
            .arg(aberto.mes)
            .arg(aberto.ordem));
    cdsServicoPreco->setFiltered(true);
}

void TServicoForm::AtualizarTitulo()
{
    const Periodo p = PeriodoMostrado();
    lblPeriodo->setText(QStringLiteral("Período: ") + (p.mes > 0 ? TextoPeriodo(p) : QString()));
}

void TServicoForm::AtualizarTotais()
{
    for (int i = 0; i < 6; ++i) {
        QString texto;
        if (cdsServicoPreco->active() && !cdsServicoPreco->isEmpty())
            texto = Moeda(cdsServicoPreco->fieldByName(CamposTotais.at(i))->asFloat());
        lblTotaisSintetica.at(i)->setText(texto);
        lblTotaisAnalitica.at(i)->setText(texto);
    }
}

// ---- showing

void TServicoForm::pgcComposicaoChange()
{
    QWidget *pagina = pgcComposicao->currentWidget();
    if (pagina == tabSintetica || pagina == tabAnalitica) {
        CarregarComposicao();
        configurarGradeSintetica();
    } else if (pagina == tabDescricao) {
        if (ModoCadastro < 2)
            redDescricao->setFocus();
        if (redDescricao->toPlainText().isEmpty())
            barraDescricao->redefinir(QStringLiteral("Courier New"), 8);
        lblLinhaColuna->setText(redDescricao->textoPosicao());
    } else if (pagina == tabImagens) {
        pagImagens->CarregarMiniaturas();
    }
}

// A double-click on the "Foto" column: the item's first picture at full size.
void TServicoForm::AbrirFotoItem()
{
    if (!cdsComposicao->active() || cdsComposicao->isEmpty())
        return;
    const QChar tipo = Caractere(cdsComposicao->fieldByName(QStringLiteral("comp_in_tipo")));
    const QString fonte = cdsComposicao->fieldByName(QStringLiteral("comp_sg_fonte"))->asString();
    const int codigo
        = int(cdsComposicao->fieldByName(QStringLiteral("comp_nr_codigo"))->asInteger());
    const QString arquivo = PrimeiraImagem(pagImagens->pasta(),
        tipo == u'I' ? TipoImagem::Insumo : TipoImagem::Servico, fonte, codigo);
    if (arquivo.isEmpty())
        return;
    pagImagens->Visualizar(arquivo,
        QStringLiteral("%1/%2 - %3")
            .arg(QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')), fonte,
                cdsComposicao->fieldByName(QStringLiteral("DescricaoComp"))->asString()));
}

// Reopens both compositions on the shown price row, unless they already show it or hold
// changes not saved yet.
void TServicoForm::CarregarComposicao(bool forcar)
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty() || !cdsServicoPreco->active()
        || cdsServicoPreco->isEmpty())
        return;
    const QString fonte = cdsCadastro->fieldByName(Fonte)->asString();
    const qint64 codigo = cdsCadastro->fieldByName(Codigo)->asInteger();
    const Periodo p = PeriodoMostrado();
    const bool mesmo = cdsComposicao->active()
        && packet::toText(cdsComposicao->param(Fonte)) == fonte
        && packet::toText(cdsComposicao->param(Codigo)) == QString::number(codigo)
        && packet::toText(cdsComposicao->param(Ano)) == QString::number(p.ano)
        && packet::toText(cdsComposicao->param(Mes)) == QString::number(p.mes)
        && packet::toText(cdsComposicao->param(Ordem)) == QString::number(p.ordem);
    const bool pendente = cdsComposicao->active()
        && (cdsComposicao->changeCount() > 0 || cdsComposicaoResumo->changeCount() > 0);
    if (pendente || (mesmo && !forcar)) {
        Recalcular();
        return;
    }
    shell::EsperaAberta espera;
    for (ClientDataSet *ds : {cdsComposicao, cdsComposicaoResumo}) {
        ds->close();
        ds->setParam(Fonte, fonte);
        ds->setParam(Codigo, codigo);
        ds->setParam(Ano, qint64(p.ano));
        ds->setParam(Mes, qint64(p.mes));
        ds->setParam(Ordem, qint64(p.ordem));
        ds->open();
    }
    Recalcular();
}

QList<LinhaComposicao> TServicoForm::LerComposicao() const
{
    QList<LinhaComposicao> linhas;
    if (!cdsComposicao->active())
        return linhas;
    const Field *tipo = cdsComposicao->fieldByName(QStringLiteral("comp_in_tipo"));
    const Field *fonte = cdsComposicao->fieldByName(QStringLiteral("comp_sg_fonte"));
    const Field *codigo = cdsComposicao->fieldByName(QStringLiteral("comp_nr_codigo"));
    const Field *quantidade = cdsComposicao->fieldByName(QStringLiteral("comp_qn_quantidade"));
    const Field *prod = cdsComposicao->fieldByName(QStringLiteral("comp_vl_produtividade"));
    const Field *improd = cdsComposicao->fieldByName(QStringLiteral("comp_vl_improdutividade"));
    const Field *insumo = cdsComposicao->fieldByName(QStringLiteral("comp_in_insumo"));
    const int atual = cdsComposicao->recNo() - 1;
    for (int i = 0; i < cdsComposicao->recordCount(); ++i) {
        const auto ler = [&](const Field *f) {
            return i == atual ? f->value() : cdsComposicao->valueAt(i, f);
        };
        LinhaComposicao l;
        const QString t = packet::toText(ler(tipo)).trimmed().toUpper();
        l.tipo = t.isEmpty() ? QChar(u'I') : t.at(0);
        l.item = {packet::toText(ler(fonte)).trimmed().toUpper(), int(Numero(ler(codigo)))};
        l.quantidade = Numero(ler(quantidade));
        l.produtividade = Numero(ler(prod));
        l.improdutividade = Numero(ler(improd));
        const QString k = packet::toText(ler(insumo));
        l.insumo = k.isEmpty() ? QChar() : k.at(0);
        if (l.item.codigo > 0)
            linhas.append(l);
    }
    return linhas;
}

// Prices the composition as the grid holds it; the grids and the totals bands show the result.
void TServicoForm::Recalcular()
{
    m_resultado = {};
    m_linhaPorChave.clear();
    m_resumoPorChave.clear();
    if (!cdsServicoPreco->active() || cdsServicoPreco->isEmpty() || !cdsComposicao->active())
        return;
    const Periodo p = PeriodoMostrado();
    PrecoServico preco;
    const QString padrao
        = cdsServicoPreco->fieldByName(QStringLiteral("svpr_in_padrao"))->asString();
    preco.padrao = padrao.isEmpty() ? QChar(u'U') : padrao.at(0);
    preco.producaoEquipe
        = Valor(cdsServicoPreco->fieldByName(QStringLiteral("svpr_vl_prod_equipe")));
    preco.composicao = LerComposicao();
    m_precos.GarantirComposicao(preco.composicao, p);
    const ChaveItem servico {cdsCadastro->fieldByName(Fonte)->asString().toUpper(),
        int(cdsCadastro->fieldByName(Codigo)->asInteger())};
    m_resultado = pricebase::MontarComposicaoAnalitica(
        m_precos.base(), servico, preco, p, Variante::Janela);
    for (qsizetype i = 0; i < m_resultado.linhas.size(); ++i) {
        const LinhaComposicao &l = m_resultado.linhas.at(i).linha;
        m_linhaPorChave.insert(ChaveLinha(l.tipo, l.item.fonte, l.item.codigo), i);
    }
    for (qsizetype i = 0; i < m_resultado.resumo.size(); ++i) {
        const ChaveItem &k = m_resultado.resumo.at(i).insumo;
        m_resumoPorChave.insert(ChaveLinha(u'I', k.fonte, k.codigo), i);
    }
    if (ModoCadastro < 2 && m_resultado.erro.isEmpty()) {
        const TotaisServico &t = m_resultado.totais;
        const double valores[]
            = {t.equipamento, t.material, t.maodeobra, t.encargoSocial, t.terceiro, t.unitario};
        for (int i = 0; i < 6; ++i) {
            lblTotaisSintetica.at(i)->setText(Moeda(valores[i]));
            lblTotaisAnalitica.at(i)->setText(Moeda(valores[i]));
        }
    }
    gridSintetica->viewport()->update();
    gridAnalitica->viewport()->update();
}

void TServicoForm::cdsComposicaoCalcFields()
{
    ClientDataSet &ds = *cdsComposicao;
    const QChar tipo = Caractere(ds.fieldByName(QStringLiteral("comp_in_tipo")));
    const auto i = m_linhaPorChave.constFind(
        ChaveLinha(tipo, ds.fieldByName(QStringLiteral("comp_sg_fonte"))->asString(),
            int(ds.fieldByName(QStringLiteral("comp_nr_codigo"))->asInteger())));
    QString descricao, unidade;
    QChar insumo;
    if (i == m_linhaPorChave.cend()) {
        LimparCustos(ds);
    } else {
        const LinhaPrecificada &l = m_resultado.linhas.at(*i);
        DefinirCustos(ds, l.custo);
        insumo = l.insumo;
        if (l.linha.tipo == u'S') {
            const auto s = m_precos.base().servicos.constFind(l.linha.item);
            if (s != m_precos.base().servicos.cend()) {
                descricao = s->descricao;
                unidade = s->unidade;
            }
        } else if (l.preco.insumo) {
            descricao = l.preco.insumo->descricao;
            unidade = l.preco.insumo->unidade;
        }
    }
    ds.fieldByName(QStringLiteral("DescricaoComp"))->setValue(descricao);
    ds.fieldByName(QStringLiteral("UnidadeComp"))->setValue(unidade);
    ds.fieldByName(QStringLiteral("Tipo"))->setValue(qint64(IndiceImagemTipo(tipo, insumo)));
    const DadosPeriodo *d = m_precos.base().dadosPeriodo(PeriodoMostrado());
    ds.fieldByName(QStringLiteral("Encargo"))
        ->setValue(insumo == u'P' && d
                ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d->encargoSocial, 'f', 2)
                : QString());
}

void TServicoForm::cdsComposicaoResumoCalcFields()
{
    ClientDataSet &ds = *cdsComposicaoResumo;
    const auto i = m_resumoPorChave.constFind(
        ChaveLinha(u'I', ds.fieldByName(QStringLiteral("font_sg_fonte_insu"))->asString(),
            int(ds.fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger())));
    QString descricao, unidade, tipo;
    if (i == m_resumoPorChave.cend()) {
        LimparCustos(ds);
    } else {
        const LinhaResumo &r = m_resultado.resumo.at(*i);
        DefinirCustos(ds, r.custo);
        if (r.preco.insumo) {
            descricao = r.preco.insumo->descricao;
            unidade = r.preco.insumo->unidade;
        }
        tipo = r.tipo.isNull() ? QString() : QString(r.tipo);
    }
    ds.fieldByName(QStringLiteral("DescricaoInsumo"))->setValue(descricao);
    ds.fieldByName(QStringLiteral("UnidadeInsumo"))->setValue(unidade);
    ds.fieldByName(QStringLiteral("Tipo"))->setValue(tipo);
}

// ---- composition entry

void TServicoForm::cdsComposicaoNewRecord()
{
    ClientDataSet &ds = *cdsComposicao;
    ds.fieldByName(Fonte)->setValue(cdsCadastro->fieldByName(Fonte)->value());
    ds.fieldByName(Codigo)->setValue(cdsCadastro->fieldByName(Codigo)->value());
    const Periodo p = PeriodoMostrado();
    DefinirPeriodo(ds, p);
    Bandeira sincronizando(m_sincronizando);
    ds.fieldByName(QStringLiteral("comp_in_tipo"))->setValue(QStringLiteral("I"));
    ds.fieldByName(QStringLiteral("comp_sg_fonte"))
        ->setValue(p < Periodo {2008, 7, 0} ? QStringLiteral("DUVAK") : QStringLiteral("VOSK"));
}

void TServicoForm::comp_in_tipoValidate()
{
    const QString t = cdsComposicao->fieldByName(QStringLiteral("comp_in_tipo"))->asString();
    if (t == QLatin1String("I") || t == QLatin1String("S"))
        return;
    Mensagem(QStringLiteral("O tipo de composição foi informado incorretamente, favor digitar [I] "
                            "para Insumo ou [S] para Serviço Auxiliar."),
        TipoMensagem::Aviso, BotaoOk);
    data::silentAbort();
}

void TServicoForm::comp_nr_codigoValidate()
{
    const int codigo
        = int(cdsComposicao->fieldByName(QStringLiteral("comp_nr_codigo"))->asInteger());
    if (codigo <= 0)
        return;
    const ChaveItem item {
        cdsComposicao->fieldByName(QStringLiteral("comp_sg_fonte"))->asString().trimmed().toUpper(),
        codigo};
    const Periodo p = PeriodoMostrado();
    const bool servico
        = Caractere(cdsComposicao->fieldByName(QStringLiteral("comp_in_tipo"))) == u'S';
    bool temPreco = false;
    if (servico)
        temPreco = m_precos.GarantirServico(item)
            && BuscarPrecoServico(m_precos.base(), item, p, Variante::Janela).has_value();
    else
        temPreco = m_precos.GarantirInsumo(item)
            && BuscarPrecoInsumo(m_precos.base(), item, p, Variante::Janela).encontrado();
    if (temPreco)
        return;
    Mensagem(QStringLiteral("O %1 informado não existe ou não tem preço para o período de <%2>, "
                            "favor corrigir.")
                 .arg(servico ? QStringLiteral("serviço auxiliar") : QStringLiteral("insumo"),
                     TextoPeriodo(p)),
        TipoMensagem::Aviso, BotaoOk);
    data::silentAbort();
}

// The stored costs of the row being posted, as the engine priced it.
void TServicoForm::cdsComposicaoBeforePost()
{
    Recalcular();
    GravarCustosLinha();
}

void TServicoForm::GravarCustosLinha()
{
    ClientDataSet &ds = *cdsComposicao;
    const QChar tipo = Caractere(ds.fieldByName(QStringLiteral("comp_in_tipo")));
    const auto i = m_linhaPorChave.constFind(
        ChaveLinha(tipo, ds.fieldByName(QStringLiteral("comp_sg_fonte"))->asString(),
            int(ds.fieldByName(QStringLiteral("comp_nr_codigo"))->asInteger())));
    Bandeira sincronizando(m_sincronizando);
    ds.fieldByName(QStringLiteral("comp_sg_fonte"))
        ->setValue(ds.fieldByName(QStringLiteral("comp_sg_fonte"))->asString().trimmed().toUpper());
    if (i == m_linhaPorChave.cend()) {
        ds.fieldByName(QStringLiteral("comp_in_insumo"))->setValue(QStringLiteral("O"));
        return;
    }
    const LinhaPrecificada &l = m_resultado.linhas.at(*i);
    ds.fieldByName(QStringLiteral("comp_in_insumo"))->setValue(QString(l.insumo));
    const double custos[] = {tipo == u'S' ? l.custo.unitario : l.custoAdotado, l.custo.unitario,
        l.custo.produtivo, l.custo.improdutivo,
        tipo == u'S' ? l.custo.total : l.custo.totalSemEncargo, l.custo.total};
    for (int c = 0; c < CustosArmazenados.size(); ++c)
        ds.fieldByName(CustosArmazenados.at(c))->setValue(custos[c]);
}

// MontarComposicaoAnalitica: the analytic rows and the price row's six totals follow the
// synthetic composition (not during a save nor while a revision copies its rows).
void TServicoForm::MontarComposicaoAnalitica()
{
    if (m_segurarAnalitica || Salvando || ModoCadastro == 2 || m_sincronizando)
        return;
    Recalcular();
    if (!m_resultado.erro.isEmpty()) {
        Mensagem(m_resultado.erro, TipoMensagem::Aviso, BotaoOk);
        return;
    }
    Bandeira sincronizando(m_sincronizando);
    SincronizarResumo();
    ClientDataSet &preco = *cdsServicoPreco;
    if (preco.state() == data::DataSetState::Browse)
        preco.edit();
    const TotaisServico &t = m_resultado.totais;
    const double valores[]
        = {t.equipamento, t.material, t.maodeobra, t.encargoSocial, t.terceiro, t.unitario};
    for (int i = 0; i < 6; ++i)
        preco.fieldByName(CamposTotais.at(i))->setValue(valores[i]);
    preco.post();
    AtualizarTotais();
    configurarGradeSintetica();
}

// The analytic rows become the engine's: changed in place, added, or deleted.
void TServicoForm::SincronizarResumo()
{
    ClientDataSet &ds = *cdsComposicaoResumo;
    if (!ds.active())
        return;
    ds.disableControls();
    const auto reativar = qScopeGuard([&ds] { ds.enableControls(); });
    QSet<QString> presentes;
    ds.first();
    while (!ds.eof()) {
        const QString chave
            = ChaveLinha(u'I', ds.fieldByName(QStringLiteral("font_sg_fonte_insu"))->asString(),
                int(ds.fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger()));
        if (!m_resumoPorChave.contains(chave)) {
            ds.deleteRecord();
            continue;
        }
        presentes.insert(chave);
        ds.next();
    }
    const Periodo p = PeriodoMostrado();
    for (const LinhaResumo &r : std::as_const(m_resultado.resumo)) {
        const QString chave = ChaveLinha(u'I', r.insumo.fonte, r.insumo.codigo);
        if (presentes.contains(chave)) {
            ds.locate(QStringLiteral("font_sg_fonte_insu;insu_nr_codigo"),
                {r.insumo.fonte, qint64(r.insumo.codigo)});
            ds.edit();
        } else {
            ds.append();
            ds.fieldByName(Fonte)->setValue(cdsCadastro->fieldByName(Fonte)->value());
            ds.fieldByName(Codigo)->setValue(cdsCadastro->fieldByName(Codigo)->value());
            DefinirPeriodo(ds, p);
            ds.fieldByName(QStringLiteral("font_sg_fonte_insu"))->setValue(r.insumo.fonte);
            ds.fieldByName(QStringLiteral("insu_nr_codigo"))->setValue(qint64(r.insumo.codigo));
        }
        ds.fieldByName(QStringLiteral("insu_qn_quantidade"))->setValue(r.quantidades.quantidade);
        ds.fieldByName(QStringLiteral("insu_qn_produtiva"))->setValue(r.quantidades.produtiva);
        ds.fieldByName(QStringLiteral("insu_qn_improdutiva"))->setValue(r.quantidades.improdutiva);
        ds.fieldByName(QStringLiteral("comp_in_insumo"))
            ->setValue(r.tipo.isNull() ? QStringLiteral("O") : QString(r.tipo));
        if (r.preco.encontrado()) {
            const double custos[] = {r.preco.adotado, r.custo.unitario, r.custo.produtivo,
                r.custo.improdutivo, r.custo.totalSemEncargo, r.custo.total};
            for (int c = 0; c < CustosArmazenados.size(); ++c)
                ds.fieldByName(CustosArmazenados.at(c))->setValue(custos[c]);
        }
        ds.post();
    }
    ds.first();
}

void TServicoForm::dbxInsumoServicoCustomDlg(QChar tipo)
{
    if (ModoCadastro == 2 || !cdsComposicao->active())
        return;
    ClientDataSet &ds = *cdsComposicao;
    if (ds.state() == data::DataSetState::Browse) {
        if (ds.isEmpty())
            ds.append();
        else
            ds.edit();
    }
    {
        Bandeira sincronizando(m_sincronizando);
        ds.fieldByName(QStringLiteral("comp_in_tipo"))->setValue(QString(tipo));
    }
    const Periodo mostrado = PeriodoMostrado();
    const Periodo ultimoFechado = m_precos.base().ultimoFechado;
    const Periodo y = PeriodoFechado(mostrado) ? mostrado : ultimoFechado;
    const bool servico = tipo == u'S';
    shell::TDBFindForm *dialogo = servico ? FindServicoForm : FindInsumoForm;
    ClientDataSet *base = servico ? cdsFindServicoPreco : cdsFindInsumoPreco;
    const QString periodo = QStringLiteral("peri_nr_ano = %1 AND peri_nr_mes = %2 AND "
                                           "peri_nr_ordem = %3")
                                .arg(y.ano)
                                .arg(y.mes)
                                .arg(y.ordem);
    dialogo->SQLFind = servico
        ? QStringList {QStringLiteral("SELECT tb_servico.font_sg_fonte, tb_servico.serv_nr_codigo, "
                                      "serv_tx_descricao, serv_sg_unidade, serv_dt_criacao AS "
                                      "\"Data de Criação\", "),
            QStringLiteral("       (SELECT svpr_vl_unitario FROM tb_servico_preco WHERE "
                           "tb_servico_preco.font_sg_fonte = tb_servico.font_sg_fonte AND "
                           "tb_servico_preco.serv_nr_codigo = tb_servico.serv_nr_codigo AND ")
                + periodo + QStringLiteral(") AS \"Custo Unit\" "),
            QStringLiteral("  FROM tb_servico "),
            QStringLiteral(" WHERE     tb_servico.serv_in_desativado = 'N' ")}
        : QStringList {QStringLiteral("SELECT tb_insumo.font_sg_fonte, tb_insumo.insu_nr_codigo, "
                                      "insu_tx_descricao, insu_sg_unidade, insu_dt_ult_revisao, "
                                      "insu_dt_cadastro, "),
            QStringLiteral("       (SELECT inpr_vl_adotado FROM tb_insumo_preco WHERE "
                           "tb_insumo_preco.font_sg_fonte = tb_insumo.font_sg_fonte AND "
                           "tb_insumo_preco.insu_nr_codigo = tb_insumo.insu_nr_codigo AND ")
                + periodo + QStringLiteral(") AS \"Custo Unitário\" "),
            QStringLiteral("  FROM tb_insumo "),
            QStringLiteral(" WHERE tb_insumo.insu_in_desativado = 'N' ")};
    if (!base->active() || base->isEmpty())
        dialogo->Preparar = true;
    if (base->params().empty())
        base->fetchParams();
    const auto definirPeriodo = [base](const Periodo &p) {
        base->setParam(Ano, qint64(p.ano));
        base->setParam(Mes, qint64(p.mes));
        base->setParam(Ordem, qint64(p.ordem));
    };
    definirPeriodo(mostrado);
    if (!dialogo->Executar()) {
        gridSintetica->setCampoAtual(QStringLiteral("comp_nr_codigo"));
        return;
    }
    if (base->isEmpty() && !(mostrado == ultimoFechado)) {
        base->close();
        definirPeriodo(ultimoFechado);
        base->open();
    }
    if (base->isEmpty()) {
        Mensagem(
            QStringLiteral("O %1 informado não existe ou não tem preço para o período de <%2>, "
                           "favor corrigir.")
                .arg(servico ? QStringLiteral("serviço auxiliar") : QStringLiteral("insumo"),
                    TextoPeriodo(mostrado)),
            TipoMensagem::Aviso, BotaoOk);
        return;
    }
    ds.fieldByName(QStringLiteral("comp_sg_fonte"))->setValue(base->fieldByName(Fonte)->value());
    ds.fieldByName(QStringLiteral("comp_nr_codigo"))
        ->setValue(base->fieldByName(servico ? Codigo : QStringLiteral("insu_nr_codigo"))->value());
    gridSintetica->setCampoAtual(QStringLiteral("comp_qn_quantidade"));
}

void TServicoForm::cbxGrupoServicoCustomDlg()
{
    if (ModoCadastro == 2)
        return;
    TDlgGrupoServicoForm dialogo(cdsGrupoServico,
        cdsCadastro->fieldByName(QStringLiteral("gpsv_nr_codigo"))->asInteger(), this);
    if (!executarDialogo(dialogo))
        return;
    if (cdsCadastro->state() == data::DataSetState::Browse)
        cdsCadastro->edit();
    cdsCadastro->fieldByName(QStringLiteral("gpsv_nr_codigo"))->setValue(dialogo.GrupoEscolhido());
}

void TServicoForm::EditarGrades(bool editar)
{
    dtsComposicao->setAutoEdit(editar);
    gridSintetica->setSomenteLeitura(!editar);
    gridSintetica->insercaoPorTecla = editar;
    gridSintetica->exclusaoPorTecla = editar;
    gridSintetica->enterProximaColuna = editar;
}

void TServicoForm::cdsServicoPrecoBeforeEdit()
{
    if (m_sincronizando || ModoCadastro == 0 || !PeriodoFechado(PeriodoDe(*cdsServicoPreco)))
        return;
    if (FonteReferencia(cdsCadastro->fieldByName(Fonte)->asString()))
        data::silentAbort();
}

// ---- actions

void TServicoForm::AbrirServico(const QString &fonte, int codigo)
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
    AplicarFiltroAberto();
    cdsServicoPreco->first();
    AtualizarTitulo();
    AtualizarTotais();
    CalcularDireitos(false);
    CarregarComposicao(true);
    pgcComposicaoChange();
    dtsCadastroStateChange();
}

void TServicoForm::actLocalizarExecute()
{
    if (!FindForm->Executar())
        return;
    ModoCadastro = 2;
    AplicarFiltroAberto();
    cdsServicoPreco->first();
    AtualizarTitulo();
    AtualizarTotais();
    CarregarComposicao(true);
    pgcComposicao->setCurrentWidget(tabSintetica);
    dtsCadastroStateChange();
    CalcularDireitos(true);
}

void TServicoForm::actInserirExecute()
{
    AbrirSemRegistro(*cdsCadastro, {Fonte, Codigo});
    shell::TDBForm::actInserirExecute();
    ClientDataSet &s = *cdsCadastro;
    s.fieldByName(Fonte)->setValue(
        cdsConfig->fieldByName(QStringLiteral("conf_sg_fonte_padrao"))->value());
    s.fieldByName(Codigo)->setValue(qint64(0));
    s.fieldByName(QStringLiteral("serv_dt_criacao"))->setValue(QDateTime::currentDateTime());
    s.fieldByName(QStringLiteral("serv_in_desativado"))->setValue(QStringLiteral("N"));
    Periodo fechado;
    for (const DadosPeriodo &d : m_precos.base().periodos) {
        if (d.fechado)
            fechado = d.periodo;
    }
    {
        Bandeira sincronizando(m_sincronizando);
        cdsServicoPreco->append();
        DefinirPeriodo(*cdsServicoPreco, fechado);
        for (const QString &c : CamposTotais)
            cdsServicoPreco->fieldByName(c)->setValue(0.0);
        cdsServicoPreco->fieldByName(QStringLiteral("svpr_in_padrao"))
            ->setValue(QStringLiteral("U"));
        cdsServicoPreco->fieldByName(QStringLiteral("svpr_vl_prod_equipe"))->setValue(0.0);
        cdsServicoPreco->fieldByName(QStringLiteral("svpr_nr_revisao"))->setValue(qint64(0));
        cdsServicoPreco->fieldByName(QStringLiteral("svpr_dt_revisao"))
            ->setValue(QDateTime::currentDateTime());
        cdsServicoPreco->fieldByName(QStringLiteral("svpr_nm_responsavel"))
            ->setValue(Responsavel());
        cdsServicoPreco->post();
    }
    ModoCadastro = 0;
    CarregarComposicao(true);
    pgcComposicao->setCurrentWidget(tabSintetica);
    EditarGrades(true);
    AtualizarTitulo();
    dtsCadastroStateChange();
    focarStartControl();
}

// Edit; a published service of a reference source whose shown price row is closed is revised
// into the open period (after the question), with a copy of its composition.
void TServicoForm::actAlterarExecute()
{
    m_precos.CarregarPeriodos();
    const QString fonte = cdsCadastro->fieldByName(Fonte)->asString();
    const bool publicado
        = !cdsServicoPreco->fieldByName(QStringLiteral("svpr_dt_publicacao"))->isNull();
    if (FonteReferencia(fonte) && publicado && PeriodoFechado(PeriodoMostrado())) {
        const Periodo aberto = PeriodoAberto();
        if (aberto.ano == 0) {
            Mensagem(QStringLiteral("Você não pode alterar esta composição, pois não existe um "
                                    "período em aberto. Contacte o administrador do sistema para "
                                    "solucionar este problema."),
                TipoMensagem::Aviso, BotaoOk);
            return;
        }
        cdsServicoPreco->setFiltered(false);
        if (cdsServicoPreco->locate(QStringLiteral("peri_nr_ano;peri_nr_mes;peri_nr_ordem"),
                {qint64(aberto.ano), qint64(aberto.mes), qint64(aberto.ordem)})) {
            CarregarComposicao();
        } else {
            const QString pergunta = QStringLiteral("O período selecionado já está fechado, "
                                                    "portanto não pode sofrer alterações, deseja "
                                                    "alterar o serviço atual para o novo período "
                                                    "de \"%1\"?")
                                         .arg(TextoPeriodo(aberto));
            if (Mensagem(pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) != BotaoSim)
                return;
            ModoCadastro = 1;
            Bandeira segurar(m_segurarAnalitica);
            const qint64 revisao
                = cdsServicoPreco->fieldByName(QStringLiteral("svpr_nr_revisao"))->asInteger();
            const auto &periodos = m_precos.base().periodos;
            if (periodos.size() >= 2) {
                const Periodo anterior = periodos.at(periodos.size() - 2).periodo;
                cdsServicoPreco->locate(QStringLiteral("peri_nr_ano;peri_nr_mes;peri_nr_ordem"),
                    {qint64(anterior.ano), qint64(anterior.mes), qint64(anterior.ordem)});
            }
            CarregarComposicao();
            const QList<LinhaComposicao> copia = LerComposicao();
            const QString padrao
                = cdsServicoPreco->fieldByName(QStringLiteral("svpr_in_padrao"))->asString();
            const packet::Value producao
                = cdsServicoPreco->fieldByName(QStringLiteral("svpr_vl_prod_equipe"))->value();
            const QDateTime agora = QDateTime::currentDateTime();
            cdsCadastro->edit();
            {
                Bandeira sincronizando(m_sincronizando);
                cdsServicoPreco->append();
                DefinirPeriodo(*cdsServicoPreco, aberto);
                for (const QString &c : CamposTotais)
                    cdsServicoPreco->fieldByName(c)->setValue(0.0);
                cdsServicoPreco->fieldByName(QStringLiteral("svpr_in_padrao"))->setValue(padrao);
                cdsServicoPreco->fieldByName(QStringLiteral("svpr_vl_prod_equipe"))
                    ->setValue(producao);
                cdsServicoPreco->fieldByName(QStringLiteral("svpr_nr_revisao"))
                    ->setValue(revisao + 1);
                cdsServicoPreco->fieldByName(QStringLiteral("svpr_dt_revisao"))->setValue(agora);
                cdsServicoPreco->fieldByName(QStringLiteral("svpr_nm_responsavel"))
                    ->setValue(Responsavel());
                cdsServicoPreco->post();
                cdsCadastro->fieldByName(QStringLiteral("serv_dt_ult_revisao"))->setValue(agora);
            }
            CarregarComposicao(true);
            for (const LinhaComposicao &l : copia) {
                Bandeira sincronizando(m_sincronizando);
                cdsComposicao->append();
                cdsComposicao->fieldByName(QStringLiteral("comp_in_tipo"))
                    ->setValue(QString(l.tipo));
                cdsComposicao->fieldByName(QStringLiteral("comp_sg_fonte"))->setValue(l.item.fonte);
                cdsComposicao->fieldByName(QStringLiteral("comp_nr_codigo"))
                    ->setValue(qint64(l.item.codigo));
                cdsComposicao->fieldByName(QStringLiteral("comp_qn_quantidade"))
                    ->setValue(l.quantidade);
                cdsComposicao->fieldByName(QStringLiteral("comp_vl_produtividade"))
                    ->setValue(l.produtividade);
                cdsComposicao->fieldByName(QStringLiteral("comp_vl_improdutividade"))
                    ->setValue(l.improdutividade);
                cdsComposicao->post();
            }
            cdsComposicao->first();
        }
    }
    shell::TDBForm::actAlterarExecute();
    EditarGrades(true);
    MontarComposicaoAnalitica();
    AtualizarTitulo();
    pgcComposicaoChange();
}

void TServicoForm::actSalvarExecute()
{
    if (cdsComposicao->active() && cdsComposicao->state() != data::DataSetState::Browse
        && cdsComposicao->fieldByName(QStringLiteral("comp_nr_codigo"))->asInteger() <= 0)
        cdsComposicao->cancel();
    if (cdsComposicao->active())
        cdsComposicao->checkBrowseMode();
    cdsCadastro->updateRecord();
    if (cdsCadastro->fieldByName(QStringLiteral("serv_in_desativado"))->asString()
            == QLatin1String("S")
        && !VerificarDesabilitar())
        return;
    {
        Bandeira segurar(m_segurarAnalitica);
        shell::TDBForm::actSalvarExecute();
    }
    EditarGrades(false);
    CalcularDireitos(false);
    AtualizarTotais();
}

// Undo: every dataset's edit cancelled and its changes dropped. The price rows are left to
// their master (cancelling the service's changes drops theirs): dropping a nested dataset's
// changes on its own as well would free its rows twice.
void TServicoForm::actDesfazerExecute()
{
    {
        Bandeira segurar(m_segurarAnalitica);
        ModoCadastro = 2;
        for (ClientDataSet *ds : conjuntos()) {
            if (ds->active() && ds->state() != data::DataSetState::Browse)
                ds->cancel();
        }
        cdsServicoPreco->setIndexName(QString());
        for (ClientDataSet *ds : conjuntos()) {
            if (ds->active() && ds->changeCount() > 0)
                ds->cancelUpdates();
        }
        cdsServicoPreco->setIndexName(QStringLiteral("MaisRecente"));
        broker().Rollback();
        EdicaoFinalizada();
        dtsCadastroStateChange();
    }
    EditarGrades(false);
    AplicarFiltroAberto();
    cdsServicoPreco->first();
    CarregarComposicao(true);
    CalcularDireitos(false);
    AtualizarTitulo();
    AtualizarTotais();
}

qint64 TServicoForm::Contar(const QString &sql)
{
    return ContarSql(broker(), sql);
}

bool TServicoForm::VerificarDesabilitar()
{
    if (!UsadoNoPeriodoAtual(broker(), u'S', cdsCadastro->fieldByName(Fonte)->asString(),
            cdsCadastro->fieldByName(Codigo)->asInteger(), !PeriodoFechado(PeriodoMostrado())))
        return true;
    Mensagem(QStringLiteral("Este serviço está sendo utilizado nas composições de preço dos "
                            "serviços no período atual, portanto não pode ser desabilitado."),
        TipoMensagem::Informacao, BotaoOk);
    return false;
}

void TServicoForm::actExcluirExecute()
{
    const QString fonte = cdsCadastro->fieldByName(Fonte)->asString();
    if (FonteReferencia(fonte)) {
        bool publicado = false;
        for (int i = 0; i < cdsServicoPreco->recordCount(); ++i)
            publicado = publicado
                || !packet::isNull(cdsServicoPreco->valueAt(
                    i, cdsServicoPreco->fieldByName(QStringLiteral("svpr_dt_publicacao"))));
        if (publicado) {
            Mensagem(QStringLiteral("Este serviço já foi publicado para os usuários, portanto não "
                                    "pode ser excluído."),
                TipoMensagem::Informacao, BotaoOk);
            cdsServicoPreco->first();
            return;
        }
    }
    const qint64 usos
        = Contar(QStringLiteral("SELECT COUNT(*) FROM tb_composicao WHERE "
                                "comp_in_tipo = 'S' AND comp_sg_fonte = %1 AND "
                                "comp_nr_codigo = %2")
                     .arg(shell::QuotedStr(fonte),
                         QString::number(cdsCadastro->fieldByName(Codigo)->asInteger())));
    if (usos > 0) {
        Mensagem(QStringLiteral("Este serviço está sendo utilizado em outros serviços como "
                                "auxiliar, portanto não pode ser excluído."),
            TipoMensagem::Informacao, BotaoOk);
        return;
    }
    shell::TDBForm::actExcluirExecute();
    pgcComposicao->setCurrentWidget(tabSintetica);
}

void TServicoForm::actAtualizarExecute()
{
    shell::EsperaAberta espera;
    for (ClientDataSet *ds : {cdsConfig, cdsFonte, cdsPeriodo, cdsGrupoServico})
        ds->refresh();
    m_precos.CarregarPeriodos();
}

void TServicoForm::actDuplicarServicoExecute()
{
    if (Mensagem(QStringLiteral("Deseja realmente duplicar o serviço atual?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim)
        return;
    m_precos.CarregarPeriodos();
    const auto &periodos = m_precos.base().periodos;
    if (periodos.isEmpty())
        return;
    Periodo destino = periodos.last().periodo;
    if (!periodos.last().fechado && periodos.size() >= 2)
        destino = periodos.at(periodos.size() - 2).periodo;
    cdsServicoPreco->setFiltered(false);
    cdsServicoPreco->first();
    const Periodo origem = PeriodoDe(*cdsServicoPreco);
    AplicarFiltroAberto();
    const QCborArray r = broker().chamar(QStringLiteral("DuplicateServico"),
        {cdsCadastro->fieldByName(Fonte)->asString(), cdsCadastro->fieldByName(Codigo)->asInteger(),
            origem.ano, origem.mes, origem.ordem, destino.ano, destino.mes, destino.ordem,
            cdsConfig->fieldByName(QStringLiteral("conf_sg_fonte_padrao"))->asString(), 0});
    AbrirServico(r.at(0).toString(), int(r.at(1).toInteger()));
}

void TServicoForm::actExibirServicosExecute()
{
    auto *lista = TListaOcorrenciaForm::DoDono<TServicoComposicaoForm>(this);
    if (!lista) {
        lista = new TServicoComposicaoForm(broker(), this);
        lista->setWindowFlag(Qt::Window);
        lista->abrirServico = [this](const QString &fonte, int codigo) {
            if (abrirServicoExterno)
                abrirServicoExterno(fonte, codigo);
            else
                AbrirServico(fonte, codigo);
        };
    }
    lista->Mostrar(cdsCadastro->fieldByName(Fonte)->asString(),
        int(cdsCadastro->fieldByName(Codigo)->asInteger()),
        cdsCadastro->fieldByName(QStringLiteral("serv_tx_descricao"))->asString(),
        cdsCadastro->fieldByName(QStringLiteral("serv_sg_unidade"))->asString(), PeriodoMostrado());
}

} // namespace vosk::pricebase
