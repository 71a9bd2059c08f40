// The undertaking's freight sheet (page 13): the model's pairs added when the page is shown, the
// two inputs of a pair with their costs (the undertaking's own cost of the input, else its
// adopted price at the reference period) and the freight per unit, which prices the budget rows
// of kind "F" linked to the pair.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/budget/ModelosCusto.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/calc/Frete.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QVBoxLayout>

namespace vosk::budget {

// The price base's inputs a pair names that the undertaking does not use, read once per showing
// of the page (empty: no price at the reference period).
struct CacheFrete
{
    QHash<ChaveItem, std::optional<InsumoModelo>> base;
};

namespace {

const char *const Pares[]
    = {"font_sg_fonte_1", "insu_nr_codigo_1", "font_sg_fonte_2", "insu_nr_codigo_2"};

void adicionarCalculados(data::ClientDataSet &ds)
{
    for (const char *campo : {"Descr1", "Descr2"})
        ds.addField(
            QLatin1String(campo), packet::FieldType::String, 250, data::FieldKind::Calculated);
    for (const char *campo : {"Unid1", "Unid2"})
        ds.addField(
            QLatin1String(campo), packet::FieldType::String, 10, data::FieldKind::Calculated);
    for (const char *campo : {"Custo1", "Custo2", "CustoFrete"})
        ds.addField(
            QLatin1String(campo), packet::FieldType::Numeric, 0, data::FieldKind::Calculated, 2);
}

} // namespace

void TEmpreendimentoForm::montarPaginaFrete(QWidget *pagina)
{
    m_cacheFrete = std::make_shared<CacheFrete>();
    data::ClientDataSet &frete = *c.cdsEmpreendimentoFrete;
    adicionarCalculados(frete);
    frete.OnCalcFields = [this](data::ClientDataSet &ds) {
        std::optional<double> custos[2];
        for (int lado = 1; lado <= 2; ++lado) {
            const ChaveItem chave {
                ds.fieldByName(QStringLiteral("font_sg_fonte_%1").arg(lado))->asString().trimmed(),
                int(ds.fieldByName(QStringLiteral("insu_nr_codigo_%1").arg(lado))->asInteger())};
            if (chave.fonte.isEmpty() || chave.codigo <= 0)
                continue;
            QString descricao, unidade;
            std::optional<double> custo;
            const InsumoOrcamento *proprio = nullptr;
            for (const InsumoOrcamento &i : std::as_const(m_orcamento.insumos)) {
                if (i.fonte.trimmed() == chave.fonte && i.codigo == chave.codigo)
                    proprio = &i;
            }
            if (proprio) {
                descricao = proprio->descricao;
                unidade = proprio->unidade;
                custo = proprio->custoUnitario;
            } else {
                if (!m_cacheFrete->base.contains(chave)) {
                    const PeriodoModelo periodo {
                        int(cdsCadastro->fieldByName(QStringLiteral("peri_nr_ano"))->asInteger()),
                        int(cdsCadastro->fieldByName(QStringLiteral("peri_nr_mes"))->asInteger()),
                        int(cdsCadastro->fieldByName(QStringLiteral("peri_nr_ordem"))
                                ->asInteger())};
                    m_cacheFrete->base.insert(
                        chave, LerInsumoModelo(broker(), chave.fonte, chave.codigo, periodo));
                }
                if (const std::optional<InsumoModelo> &b = m_cacheFrete->base.value(chave)) {
                    descricao = b->descricao;
                    unidade = b->unidade;
                    custo = b->preco;
                }
            }
            ds.fieldByName(QStringLiteral("Descr%1").arg(lado))->setAsString(descricao);
            ds.fieldByName(QStringLiteral("Unid%1").arg(lado))->setAsString(unidade);
            if (custo)
                ds.fieldByName(QStringLiteral("Custo%1").arg(lado))->setAsFloat(*custo);
            custos[lado - 1] = custo;
        }
        ds.fieldByName(QStringLiteral("CustoFrete"))->setAsFloat(CustoFrete(custos[0], custos[1]));
    };
    frete.OnNewRecord = [this](data::ClientDataSet &ds) {
        ds.fieldByName(QStringLiteral("empr_nr_codigo"))
            ->setValue(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value());
    };
    // A changed pair prices the freight rows of the budget again.
    const auto reprecificar = [this](data::ClientDataSet &) {
        if (!Processando && !AjustandoPlanilha && !Escondervalores1->isChecked()) {
            CalculoPendente = true;
            CalcularTotaisPlanilha(true);
        }
    };
    frete.AfterPost = reprecificar;
    frete.AfterDelete = reprecificar;

    cdsInsumoFrete
        = CriarConjunto(QStringLiteral("cdsInsumoFrete"), QStringLiteral("dspInsumoFrete"));

    auto *layout = new QVBoxLayout(pagina);
    auto *fonte = new widgets::DataSource(&frete, this);
    fonte->setObjectName(QStringLiteral("dtsEmpreendimentoFrete"));
    gridPlanilhaFrete = new widgets::DBGrid(fonte, pagina);
    gridPlanilhaFrete->setObjectName(QStringLiteral("gridPlanilhaFrete"));
    gridPlanilhaFrete->ordenarPeloTitulo = false;
    gridPlanilhaFrete->setLayoutColunas(QStringLiteral(
        "font_sg_fonte_1 10 \"Fonte 1\"; insu_nr_codigo_1 10 \"Código 1\" botao; Descr1 27 "
        "\"Descrição 1\" ro; Unid1 6 \"Unid 1\" ro; Custo1 12 \"Custo 1\" ro fmt \"##,##0.00\"; "
        "font_sg_fonte_2 10 \"Fonte 2\"; insu_nr_codigo_2 10 \"Código 2\" botao; Descr2 28 "
        "\"Descrição 2\" ro; Unid2 6 \"Unid 2\" ro; Custo2 11 \"Custo 2\" ro fmt \"##,##0.00\"; "
        "CustoFrete 12 \"Frete\" ro fmt \"##,##0.00\""));
    layout->addWidget(gridPlanilhaFrete, 1);
    connect(gridPlanilhaFrete, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        shell::Guardar([this, campo] { dbxInsumoFreteCustomDlg(campo.endsWith(u'2') ? 2 : 1); });
    });
    connect(gridPlanilhaFrete, &widgets::DBGrid::erro, this,
        [](const QString &m) { shell::Mensagem(m, shell::TipoMensagem::Aviso, shell::BotaoOk); });
}

// The model's pairs the undertaking's sheet lacks, appended; pairs already there and pairs the
// model no longer has stay as they are.
void TEmpreendimentoForm::PrepararPlanilhaFrete()
{
    data::ClientDataSet &frete = *c.cdsEmpreendimentoFrete;
    m_cacheFrete->base.clear();
    const bool consulta = SomenteConsulta();
    gridPlanilhaFrete->setSomenteLeitura(consulta);
    if (consulta || !cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    shell::EsperaAberta espera;
    if (!cdsInsumoFrete->active())
        cdsInsumoFrete->open();
    if (!frete.active())
        frete.open();
    frete.checkBrowseMode();
    bool novos = false;
    {
        Bandeira processando(Processando);
        for (int r = 0; r < cdsInsumoFrete->recordCount(); ++r) {
            std::vector<packet::Value> par;
            cdsInsumoFrete->withRecord(r, [&] {
                for (const char *campo : Pares)
                    par.push_back(cdsInsumoFrete->fieldByName(QLatin1String(campo))->value());
            });
            if (frete.locate(QStringLiteral("font_sg_fonte_1;insu_nr_codigo_1;font_sg_fonte_2;"
                                            "insu_nr_codigo_2"),
                    par))
                continue;
            frete.append();
            for (size_t i = 0; i < par.size(); ++i)
                frete.fieldByName(QLatin1String(Pares[i]))->setValue(par.at(i));
            frete.post();
            novos = true;
        }
    }
    if (!frete.isEmpty())
        frete.first();
    if (novos)
        CalcularTotaisPlanilha(true);
}

// The input picker of a pair's side: the chosen input's source and code written into it.
void TEmpreendimentoForm::dbxInsumoFreteCustomDlg(int lado)
{
    data::ClientDataSet &frete = *c.cdsEmpreendimentoFrete;
    if (SomenteConsulta() || !frete.active())
        return;
    const bool firebird = shell::Sessao().TipoBanco != QLatin1String("MSSQL");
    const auto p = [this](const char *campo) {
        return int(cdsCadastro->fieldByName(QLatin1String(campo))->asInteger());
    };
    const QStringList sql
        = SqlPesquisaInsumo(firebird, p("peri_nr_ano"), p("peri_nr_mes"), p("peri_nr_ordem"));
    if (FindInsumo->SQLFind != sql) {
        FindInsumo->SQLFind = sql;
        FindInsumo->Preparar = true;
    }
    if (FindInsumo->Executar()) {
        if (frete.state() == data::DataSetState::Browse)
            frete.edit();
        frete.fieldByName(QStringLiteral("font_sg_fonte_%1").arg(lado))
            ->setAsString(
                FindInsumo->cdsFind->fieldByName(QStringLiteral("font_sg_fonte"))->asString());
        frete.fieldByName(QStringLiteral("insu_nr_codigo_%1").arg(lado))
            ->setValue(FindInsumo->cdsFind->fieldByName(QStringLiteral("insu_nr_codigo"))->value());
    }
    gridPlanilhaFrete->setFocus();
}

} // namespace vosk::budget
