// The undertaking's three local-administration sheets (page 12): one grid showing the sheet
// chosen in the navigation menu, filled from the installation's model the first time, its rows
// priced from the price base at the reference period, its groups totalled into the sheet's total
// of the undertaking, which the budget rows of kinds "1" to "3" carry.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/budget/ModelosCusto.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/PlanilhaAdminLocal.h"
#include "client/budget/calc/AdministracaoLocal.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/SilentAbort.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vosk::budget {

using shell::BotaoOk;
using shell::Mensagem;
using shell::TipoMensagem;
using namespace camposadminlocal;

namespace {

struct FolhaAdminLocal
{
    const char *titulo; // lblAdminLocal
    const char *totalEmpreendimento; // the undertaking's field of the sheet's total
    const char *menu; // the navigation menu's entry
};

const FolhaAdminLocal Folhas[] = {
    {"Planilha de Equipe Dirigente", "empr_vl_admin_local_01", "Equipe Dirigente"},
    {"Planilha de Manutenção do Canteiro", "empr_vl_admin_local_02", "Manutenção de Canteiro"},
    {"Planilha de Equipamentos de Apoio à Produção", "empr_vl_admin_local_03",
        "Equipamentos de Apoio à Produção"},
};

// The row's source and code looked up in the price base at `periodo`: its
// description, unit and unit cost (labour with the monthly social charges). A row marked as a
// service is priced from the service, never from an input of the same code. Nothing found, the
// row keeps its values.
void precificarLinhaAdminLocal(data::ClientDataSet &d, data::ConnectionBroker &broker,
    const data::ClientDataSet &empreendimento, const PeriodoModelo &periodo)
{
    const LinhaAdminLocal l = LerLinhaAdminLocal(d);
    if (l.fonte.isEmpty() || l.codigoInsumoServico <= 0)
        return;
    const std::optional<InsumoModelo> item = l.insumoServico == u'S'
        ? LerServicoModelo(broker, l.fonte, l.codigoInsumoServico, periodo)
        : LerInsumoModelo(broker, l.fonte, l.codigoInsumoServico, periodo);
    if (!item)
        return;
    const LinhaAdminLocal p = PrecificarLinhaAdminLocal(l,
        ItemBaseAdminLocal {item->descricao, item->unidade, item->preco, item->tipoGrupo},
        empreendimento.fieldByName(QStringLiteral("empr_pr_encargo_social2"))->asFloat());
    d.fieldByName(Descricao)->setAsString(p.descricao);
    d.fieldByName(Unidade)->setAsString(p.unidade);
    if (p.valorUnitario)
        d.fieldByName(Unitario)->setAsFloat(*p.valorUnitario);
}

QString textoValor(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

// A row with a unit costs quantity x term x unit cost; a group row's total comes from its items.
void totalizarLinhaAdminLocal(data::ClientDataSet &d)
{
    const LinhaAdminLocal l = LerLinhaAdminLocal(d);
    if (!l.unidade.isEmpty())
        d.fieldByName(Total)->setAsFloat(TotalLinhaAdminLocal(l));
}

} // namespace

int TEmpreendimentoForm::NumeroAdminLocal() const
{
    const data::ClientDataSet *folhas[] = {c.cdsEmpreendimentoAdminLocal01,
        c.cdsEmpreendimentoAdminLocal02, c.cdsEmpreendimentoAdminLocal03};
    for (int i = 0; i < 3; ++i) {
        if (AdminLocalAtual == folhas[i])
            return i + 1;
    }
    return 0;
}

void TEmpreendimentoForm::montarPaginaAdminLocal(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *barra = new QHBoxLayout;
    QToolButton *botoes[] = {
        BotaoDaPagina(pagina, "btnVoltarAdmLocal", "←", "Voltar um nível de identação"),
        BotaoDaPagina(pagina, "btnAvancarAdminLocal", "→", "Avançar um nível de identação"),
        BotaoDaPagina(pagina, "btnSubirAdminLocal", "↑", "Subir o item/subitem"),
        BotaoDaPagina(pagina, "btnBaixarAdminLocal", "↓", "Baixar o item/subitem"),
    };
    for (QToolButton *b : botoes)
        barra->addWidget(b);
    lblAdminLocal = new QLabel(pagina);
    lblAdminLocal->setObjectName(QStringLiteral("lblAdminLocal"));
    barra->addWidget(lblAdminLocal, 1);
    layout->addLayout(barra);

    dtsEmpreendimentoAdminLocal = new widgets::DataSource(c.cdsEmpreendimentoAdminLocal01, this);
    dtsEmpreendimentoAdminLocal->setObjectName(QStringLiteral("dtsEmpreendimentoAdminLocal"));
    gridAdminLocal = new widgets::DBGrid(dtsEmpreendimentoAdminLocal, pagina);
    gridAdminLocal->setObjectName(QStringLiteral("gridAdminLocal"));
    gridAdminLocal->ordenarPeloTitulo = false;
    gridAdminLocal->enterProximaColuna = true;
    gridAdminLocal->setLayoutColunas(QStringLiteral(
        "adlc_nr_item 10 \"Nº Item\" ro; font_sg_fonte 7 \"Fonte\"; adlc_in_item 4 \"I/S\"; "
        "adlc_nr_cod_insu_serv 8 "
        "\"Código\" botao; adlc_tx_descricao 50 \"Descrição do Item\"; adlc_sg_unidade 6 "
        "\"Unid\"; adlc_qn_quantidade 9 \"Qtd\" fmt \"##,##0.00##\"; adlc_nr_prazo 7 \"Prazo\" "
        "fmt \"##,##0.00\"; adlc_vl_unitario 12 \"Custo Unit\" fmt \"##,##0.00\"; "
        "adlc_vl_total 13 \"Custo Total\" fmt \"##,##0.00\" ro"));
    gridAdminLocal->OnCalcCellColors = [this](data::Field *, bool, widgets::EstiloCelula &e) {
        const data::ClientDataSet &ds = *AdminLocalAtual;
        const bool grupo = ds.fieldByName(Unidade)->asString().trimmed().isEmpty();
        CoresLinhaModelo(e, grupo, NivelItem(ds.fieldByName(Numero)->asString()));
        const QString tipo = ds.fieldByName(TipoValor)->asString().trimmed();
        if (!grupo && tipo != QLatin1String("V"))
            e.texto = Qt::darkGreen;
    };
    layout->addWidget(gridAdminLocal, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Valor Total"), pagina));
    txtTotalAdminLocal = new QLabel(pagina);
    txtTotalAdminLocal->setObjectName(QStringLiteral("txtTotalAdminLocal"));
    rodape->addWidget(txtTotalAdminLocal);
    layout->addLayout(rodape);

    m_estruturaAdminLocal = std::make_unique<ComandosEstrutura>(
        CamposEstrutura {Numero, Codigo, Unidade}, Processando, c.cdsEmpreendimentoAdminLocal01);
    m_estruturaAdminLocal->PodeAlterar = [this] { return !SomenteConsulta(); };
    m_estruturaAdminLocal->AposMudar = [this] {
        if (Escondervalores1->isChecked())
            return;
        if (NumeroAdminLocal() == 1)
            AtualizarEncargosComplementares();
        TotalizarGruposAdminLocal();
    };
    acoesAdminLocal = m_estruturaAdminLocal->CriarAcoes(pagina);
    for (int i = 0; i < 4; ++i) {
        pagina->addAction(acoesAdminLocal.at(i));
        connect(botoes[i], &QToolButton::clicked, acoesAdminLocal.at(i), &QAction::trigger);
    }
    gridAdminLocal->OnKeyDown = [this](QKeyEvent *ev) {
        if (ComandosEstrutura::TeclaGrade(
                ev, *gridAdminLocal, acoesAdminLocal, [this] { InserirItemAdminLocal(); },
                [this] { m_estruturaAdminLocal->ExcluirBloco(); }))
            return true;
        // F4 in the "Código" column: an input row, its picker.
        if (ev->key() == Qt::Key_F4 && !gridAdminLocal->somenteLeitura()
            && gridAdminLocal->campoAtual().compare(CodigoInsumo, Qt::CaseInsensitive) == 0) {
            shell::Guardar([this] {
                if (AdminLocalAtual->state() == data::DataSetState::Browse)
                    AdminLocalAtual->edit();
                AdminLocalAtual->fieldByName(Marca)->setAsString(QStringLiteral("I"));
                dbxInsumoDlgAdminLocalCustomDlg();
            });
            return true;
        }
        return false;
    };
    connect(gridAdminLocal, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        if (campo.compare(CodigoInsumo, Qt::CaseInsensitive) == 0)
            shell::Guardar([this] { dbxInsumoDlgAdminLocalCustomDlg(); });
    });
    connect(gridAdminLocal, &widgets::DBGrid::erro, this,
        [](const QString &m) { Mensagem(m, TipoMensagem::Aviso, BotaoOk); });

    ligarPlanilhaAdminLocal(c.cdsEmpreendimentoAdminLocal01, 1);
    ligarPlanilhaAdminLocal(c.cdsEmpreendimentoAdminLocal02, 2);
    ligarPlanilhaAdminLocal(c.cdsEmpreendimentoAdminLocal03, 3);

    cdsAdminLocal = CriarConjunto(QStringLiteral("cdsAdminLocal"), QString());

    // The navigation menu's entry of the page opens the three sheets.
    QAction *entrada = acoesNavegacao.value(12);
    if (entrada) {
        mmiAdminLocal = new QMenu(entrada->text(), this);
        mmiAdminLocal->setObjectName(QStringLiteral("mmiAdminLocal"));
        for (int n = 1; n <= 3; ++n) {
            QAction *a = mmiAdminLocal->addAction(QString::fromUtf8(Folhas[n - 1].menu));
            a->setData(11 + n); // tags 12 to 14
            shell::LigarAcao(a, this, [this, n] { MostrarAdminLocal(n); });
        }
        entrada->setMenu(mmiAdminLocal);
    }
}

// The events of one sheet: the row's total, the row code and kind of a new row, the pricing of a
// typed code, the recalculation after a post or a delete.
void TEmpreendimentoForm::ligarPlanilhaAdminLocal(data::ClientDataSet *ds, int numero)
{
    ds->AfterOpen = [this](data::ClientDataSet &d) {
        d.fieldByName(Descricao)->required = false;
        d.fieldByName(Numero)->OnGetText
            = [](const data::Field &f, bool) { return FormatarNumeroItem(f.asString()); };
        d.fieldByName(Marca)->OnValidate = [](data::Field &f) { ValidarMarcaAdminLocal(f); };
        const auto precificar = [this, &d](data::Field &) {
            if (!Processando)
                precificarLinhaAdminLocal(d, broker(), *cdsCadastro, periodoReferencia());
        };
        d.fieldByName(Fonte)->OnChange = precificar;
        d.fieldByName(CodigoInsumo)->OnChange = precificar;
        // The row's total follows what is typed, before the row is posted.
        for (const QString &campo : {Quantidade, Unitario, Prazo})
            d.fieldByName(campo)->OnChange = [this, &d](data::Field &) {
                if (!Processando)
                    totalizarLinhaAdminLocal(d);
            };
    };
    ds->BeforePost = [this](data::ClientDataSet &d) {
        if (d.fieldByName(QStringLiteral("empr_nr_codigo"))->isNull())
            d.fieldByName(QStringLiteral("empr_nr_codigo"))
                ->setValue(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value());
        if (!Processando)
            totalizarLinhaAdminLocal(d);
    };
    const auto depois = [this, numero](bool excluiu) {
        if (Processando || AdminLocalAtual == nullptr || Escondervalores1->isChecked())
            return;
        // The charges rows follow the team's hours; posting one of them does not start them
        // again.
        const bool encargo = !excluiu
            && AdminLocalAtual->fieldByName(TipoValor)->asString().trimmed() == QLatin1String("E");
        if (numero == 1 && !encargo)
            AtualizarEncargosComplementares();
        TotalizarGruposAdminLocal();
    };
    ds->AfterPost = [this, ds, depois](data::ClientDataSet &) {
        if (AdminLocalAtual == ds)
            depois(false);
    };
    ds->AfterDelete = [this, ds, depois](data::ClientDataSet &) {
        if (AdminLocalAtual == ds)
            depois(true);
    };
}

// A sheet chosen in the navigation menu: shown, prepared, its title and total.
void TEmpreendimentoForm::MostrarAdminLocal(int numero)
{
    data::ClientDataSet *folhas[] = {c.cdsEmpreendimentoAdminLocal01,
        c.cdsEmpreendimentoAdminLocal02, c.cdsEmpreendimentoAdminLocal03};
    if (numero < 1 || numero > 3)
        return;
    AdminLocalAtual = folhas[numero - 1];
    if (nbkEmpreendimento->currentIndex() != 12) {
        nbkEmpreendimento->setCurrentIndex(12); // the page prepares the sheet
        return;
    }
    nbkEmpreendimentoPageChanged(12);
}

// Called when page 12 is shown: the sheet in use (sheet 1 the first time), prepared.
void TEmpreendimentoForm::PrepararAdminLocal(int numero)
{
    data::ClientDataSet *folhas[] = {c.cdsEmpreendimentoAdminLocal01,
        c.cdsEmpreendimentoAdminLocal02, c.cdsEmpreendimentoAdminLocal03};
    if (numero < 1 || numero > 3)
        return;
    data::ClientDataSet &ds = *folhas[numero - 1];
    AdminLocalAtual = &ds;
    dtsEmpreendimentoAdminLocal->setDataSet(&ds);
    m_estruturaAdminLocal->setDataSet(&ds);
    lblAdminLocal->setText(QString::fromUtf8(Folhas[numero - 1].titulo));
    bool copiou = false;
    {
        shell::EsperaAberta espera;
        const QString provedor = QStringLiteral("dspAdminLocal0%1").arg(numero);
        if (cdsAdminLocal->providerName() != provedor) {
            cdsAdminLocal->close();
            cdsAdminLocal->setProviderName(provedor);
        }
        if (!ds.active())
            ds.open();
        copiou = ds.isEmpty() && !SomenteConsulta();
        if (copiou) {
            if (!cdsAdminLocal->active())
                cdsAdminLocal->open();
            CopiarModeloAdminLocal(ds, *cdsAdminLocal,
                cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value(), Processando,
                [this, &ds] {
                    precificarLinhaAdminLocal(ds, broker(), *cdsCadastro, periodoReferencia());
                });
        }
    }
    // The model's charges rows hold the model's own, shorter figure: the undertaking's replace it.
    if (copiou && numero == 1)
        AtualizarEncargosComplementares();
    if (!SomenteConsulta())
        TotalizarGruposAdminLocal();
    gridAdminLocal->setSomenteLeitura(SomenteConsulta());
    dtsEmpreendimentoAdminLocal->setAutoEdit(!SomenteConsulta());
    txtTotalAdminLocal->setText(
        textoValor(cdsCadastro->fieldByName(QLatin1String(Folhas[numero - 1].totalEmpreendimento))
                       ->asFloat()));
    gridAdminLocal->setFocus();
}

void TEmpreendimentoForm::AbrirPlanilhasAdminLocal()
{
    for (data::ClientDataSet *ds : {c.cdsEmpreendimentoAdminLocal01,
             c.cdsEmpreendimentoAdminLocal02, c.cdsEmpreendimentoAdminLocal03}) {
        AdminLocalAtual = ds;
        if (!ds->active())
            ds->open();
        if (!ds->isEmpty())
            TotalizarGruposAdminLocal();
    }
}

// Every group of levels 1 to 3 takes the total of its block; the undertaking's field of the sheet
// takes the sum of the item rows. A changed total asks for the calculation before the save, and
// the budget rows of the sheet's kind are priced again.
void TEmpreendimentoForm::TotalizarGruposAdminLocal()
{
    const int numero = NumeroAdminLocal();
    if (Processando || numero == 0 || !AdminLocalAtual->active())
        return;
    data::ClientDataSet &ds = *AdminLocalAtual;
    ds.checkBrowseMode();
    data::Field *totalEmpreendimento
        = cdsCadastro->fieldByName(QLatin1String(Folhas[numero - 1].totalEmpreendimento));
    const double antes = totalEmpreendimento->asFloat();
    TotaisAdminLocal totais;
    {
        Bandeira processando(Processando);
        QList<LinhaAdminLocal> linhas;
        for (int r = 0; r < ds.recordCount(); ++r)
            ds.withRecord(r, [&] { linhas.append(LerLinhaAdminLocal(ds)); });
        totais = budget::TotalizarGruposAdminLocal(linhas);
        QList<std::optional<double>> grupos;
        for (const LinhaAdminLocal &l : std::as_const(totais.linhas))
            grupos.append(l.unidade.isEmpty() && NivelItem(l.numero) <= 3
                    ? std::optional<double>(l.total)
                    : std::nullopt);
        GravarColunaModelo(ds, Total, grupos);
        if (std::abs(antes - totais.total) >= 0.005) {
            if (cdsCadastro->state() == data::DataSetState::Browse)
                cdsCadastro->edit();
            totalEmpreendimento->setAsFloat(totais.total);
        }
    }
    if (std::abs(totalEmpreendimento->asFloat() - antes) >= 0.005) {
        CalculoPendente = true;
        CalcularTotaisPlanilha(true);
    }
    if (NumeroAdminLocal() == numero && txtTotalAdminLocal)
        txtTotalAdminLocal->setText(textoValor(totalEmpreendimento->asFloat()));
}

void TEmpreendimentoForm::RenumerarPlanilhaAdminLocal()
{
    if (AdminLocalAtual)
        m_estruturaAdminLocal->Renumerar();
}

// Insert: a row numbered by the outline's rules, of kind "V", posted at once.
void TEmpreendimentoForm::InserirItemAdminLocal()
{
    if (!AdminLocalAtual || SomenteConsulta())
        return;
    data::ClientDataSet &ds = *AdminLocalAtual;
    ds.checkBrowseMode(); // the row's own post rules first
    m_estruturaAdminLocal->Inserir([this, &ds](const QString &) {
        ds.fieldByName(QStringLiteral("empr_nr_codigo"))
            ->setValue(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value());
        ds.fieldByName(TipoValor)->setAsString(QStringLiteral("V"));
    });
    gridAdminLocal->setCampoAtual(Descricao);
}

// The code picker: the input search (a row not marked "S"), labour only in hours or months, or
// the service search, at the reference period.
void TEmpreendimentoForm::dbxInsumoDlgAdminLocalCustomDlg()
{
    if (!AdminLocalAtual || SomenteConsulta())
        return;
    data::ClientDataSet &ds = *AdminLocalAtual;
    const bool servico = ds.fieldByName(Marca)->asString().trimmed() == QLatin1String("S");
    const PeriodoModelo periodo = periodoReferencia();
    shell::TDBFindForm *f = servico ? FindServico : FindInsumo;
    const bool firebird = shell::Sessao().TipoBanco != QLatin1String("MSSQL");
    const QStringList sql = servico
        ? SqlLocalizarServico(firebird, periodo.ano, periodo.mes, periodo.ordem)
        : SqlPesquisaInsumo(firebird, periodo.ano, periodo.mes, periodo.ordem);
    if (f->SQLFind != sql) {
        f->SQLFind = sql;
        f->Preparar = true;
    }
    if (!f->Executar()) {
        gridAdminLocal->setCampoAtual(servico ? Descricao : CodigoInsumo);
        return;
    }
    const QString fonte = f->cdsFind->fieldByName(QStringLiteral("font_sg_fonte"))->asString();
    const int codigo = int(f->cdsFind
                               ->fieldByName(servico ? QStringLiteral("serv_nr_codigo")
                                                     : QStringLiteral("insu_nr_codigo"))
                               ->asInteger());
    if (!servico) {
        const std::optional<InsumoModelo> insumo
            = LerInsumoModelo(broker(), fonte, codigo, periodo);
        if (insumo && !AceitaInsumoAdminLocal(insumo->tipoGrupo, insumo->unidade)) {
            Mensagem(QStringLiteral(
                         "Não é permitido inserir mão-de-obra do tipo horista nesta planilha"),
                TipoMensagem::Aviso, BotaoOk);
            return;
        }
    }
    if (ds.state() == data::DataSetState::Browse)
        ds.edit();
    ds.fieldByName(Marca)->setAsString(servico ? QStringLiteral("S") : QStringLiteral("I"));
    ds.fieldByName(Fonte)->setAsString(fonte);
    ds.fieldByName(CodigoInsumo)->setValue(qint64(codigo));
    gridAdminLocal->setCampoAtual(servico ? Unidade : Quantidade);
    gridAdminLocal->setFocus();
}

} // namespace vosk::budget
