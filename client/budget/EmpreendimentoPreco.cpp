// The price of a budget row in the undertaking window (a typed code, a posted row, the searches
// by F4 and F5) and the sheet's totals. The figures come from the calculations of calc/; this
// file moves rows between the datasets and the window's copy of the budget.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/calc/PrecoOrcamento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/FindInsumoFrm.h"
#include "client/shell/Mensagem.h"
#include "client/shell/RotulosPesquisa.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"

#include <QAction>

namespace vosk::budget {

using shell::BotaoOk;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

int inteiro(const data::ClientDataSet &ds, const char *campo)
{
    return int(ds.fieldByName(QLatin1String(campo))->asInteger());
}

QString texto(const data::ClientDataSet &ds, const char *campo)
{
    return ds.fieldByName(QLatin1String(campo))->asString();
}

// The base row of a source and code at the reference period, read unless the dataset holds it.
bool lerDaBase(data::ClientDataSet &ds, const char *campoCodigo, const QString &fonte, int codigo,
    const data::ClientDataSet &empreendimento)
{
    if (ds.active() && !ds.isEmpty() && texto(ds, "font_sg_fonte") == fonte
        && inteiro(ds, campoCodigo) == codigo) {
        return true;
    }
    ds.close();
    ds.setParam(QStringLiteral("FONT_SG_FONTE"), fonte);
    ds.setParam(QString::fromLatin1(campoCodigo).toUpper(), qint64(codigo));
    for (const char *p : {"peri_nr_ano", "peri_nr_mes", "peri_nr_ordem"})
        ds.setParam(QString::fromLatin1(p).toUpper(), qint64(inteiro(empreendimento, p)));
    ds.open();
    return !ds.isEmpty();
}

} // namespace

void TEmpreendimentoForm::prepararPesquisas()
{
    const auto criar = [](shell::TDBFindForm *f, const char *titulo, const char *campo,
                           const QStringList &ocultos) {
        f->FieldSearch = QLatin1String(campo);
        f->FieldsTitleWidth = {QStringLiteral("70"), QStringLiteral("60"), QStringLiteral("380"),
            QStringLiteral("65"), QStringLiteral("65")};
        f->RowHeightPercent = 100;
        f->InvisibleFields = ocultos;
        f->definirTitulo(QString::fromUtf8(titulo));
        return f;
    };
    FindServico
        = criar(new shell::TDBFindForm(broker()), "Localização de Serviço", "serv_tx_descricao",
            {QStringLiteral("serv_dt_criacao"), QStringLiteral("svpr_dt_revisao"),
                QStringLiteral("svpr_nm_responsavel"), QStringLiteral("svpr_dt_publicacao")});
    FindServico->setObjectName(QStringLiteral("FindServico"));
    FindServico->RotulosCampos = shell::RotulosPesquisaServico;
    // The input picker: by criteria, or by the tree of input groups.
    FindInsumo
        = criar(new shell::TFindInsumoForm(broker()), "Localização de Insumo", "insu_tx_descricao",
            {QStringLiteral("insu_dt_ult_revisao"), QStringLiteral("insu_dt_cadastro"),
                QStringLiteral("inpr_dt_publicacao"), QStringLiteral("inpr_nm_responsavel")});
    FindInsumo->setObjectName(QStringLiteral("FindInsumo"));
}

// F4 (services) and F5 (inputs): the search at the reference period; the chosen item's source
// and code go into the row (which prices it), the cursor to the code column. Cancelled, the
// cursor goes to the source column.
void TEmpreendimentoForm::LocalizarItem(QChar tipo)
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    if (orc.isEmpty() || SomenteConsulta())
        return;
    const bool servico = tipo == u'S';
    shell::TDBFindForm *f = servico ? FindServico : FindInsumo;
    const bool firebird = shell::Sessao().TipoBanco != QLatin1String("MSSQL");
    const int ano = inteiro(*cdsCadastro, "peri_nr_ano");
    const int mes = inteiro(*cdsCadastro, "peri_nr_mes");
    const int ordem = inteiro(*cdsCadastro, "peri_nr_ordem");
    const QStringList sql = servico ? SqlLocalizarServico(firebird, ano, mes, ordem)
                                    : SqlPesquisaInsumo(firebird, ano, mes, ordem);
    if (f->SQLFind != sql) {
        f->SQLFind = sql;
        f->Preparar = true;
    }
    if (!f->Executar()) {
        gridPlanilha->setCampoAtual(QStringLiteral("font_sg_fonte"));
        return;
    }
    const QString fonte = texto(*f->cdsFind, "font_sg_fonte");
    const int codigo = inteiro(*f->cdsFind, servico ? "serv_nr_codigo" : "insu_nr_codigo");
    if (orc.state() == data::DataSetState::Browse)
        orc.edit();
    orc.fieldByName(QStringLiteral("orca_in_serv_insu"))->setAsString(QString(tipo));
    orc.fieldByName(QStringLiteral("font_sg_fonte"))->setAsString(fonte);
    orc.fieldByName(QStringLiteral("serv_nr_codigo"))->setValue(qint64(codigo));
    gridPlanilha->setCampoAtual(QStringLiteral("serv_nr_codigo"));
}

// A code typed in "Ser/Ins": the row's source (by the reference period when empty), its mark
// ("S" when empty), description, unit and unit cost: from the undertaking's own services or
// inputs, else from the price base at the reference period.
void TEmpreendimentoForm::cdsOrcamentoserv_nr_codigoValidate()
{
    data::ClientDataSet &orc = *c.cdsOrcamento;
    const int codigo = inteiro(orc, "serv_nr_codigo");
    if (codigo <= 0 || Processando || AjustandoPlanilha)
        return;
    const data::ClientDataSet &e = *cdsCadastro;
    data::Field *fonte = orc.fieldByName(QStringLiteral("font_sg_fonte"));
    if (fonte->asString().isEmpty())
        fonte->setAsString(FontePorPeriodo(inteiro(e, "peri_nr_ano"), inteiro(e, "peri_nr_mes")));
    data::Field *marca = orc.fieldByName(QStringLiteral("orca_in_serv_insu"));
    if (marca->asString().isEmpty())
        marca->setAsString(QStringLiteral("S"));
    const bool servico = marca->asString() != QLatin1String("I");
    const QString sigla = fonte->asString();
    const double encargo = e.fieldByName(QStringLiteral("empr_pr_encargo_social"))->asFloat();
    QString descricao, unidade;
    std::optional<double> custo;
    data::ClientDataSet &proprios
        = servico ? *c.cdsEmpreendimentoServico : *c.cdsEmpreendimentoInsumo;
    const QString chave = servico ? QStringLiteral("font_sg_fonte;serv_nr_codigo")
                                  : QStringLiteral("font_sg_fonte;insu_nr_codigo");
    if (proprios.active() && proprios.locate(chave, {sigla, qint64(codigo)})) {
        descricao = texto(proprios, servico ? "serv_tx_descricao" : "insu_tx_descricao");
        unidade = texto(proprios, servico ? "serv_sg_unidade" : "insu_sg_unidade");
        custo = servico
            ? proprios.fieldByName(QStringLiteral("serv_vl_custo_unitario"))->asFloat()
            : CustoUnitarioDoItem(
                proprios.fieldByName(QStringLiteral("insu_vl_custo_unitario"))->asFloat(),
                texto(proprios, "insu_in_tipo") == QLatin1String("P"), encargo);
    } else if (!lerDaBase(servico ? *cdsGetServico : *cdsGetInsumo,
                   servico ? "serv_nr_codigo" : "insu_nr_codigo", sigla, codigo, e)) {
        // An unknown code is told, and the row keeps what it had.
        Mensagem(QStringLiteral("O %1 %2 %3 não existe no período de referência do "
                                "empreendimento.")
                     .arg(servico ? QStringLiteral("serviço") : QStringLiteral("insumo"), sigla,
                         QString::number(codigo)),
            TipoMensagem::Aviso, BotaoOk);
        return;
    } else if (servico) {
        descricao = texto(*cdsGetServico, "serv_tx_descricao");
        unidade = texto(*cdsGetServico, "serv_sg_unidade");
        custo = cdsGetServico->fieldByName(QStringLiteral("svpr_vl_unitario"))->asFloat();
    } else {
        descricao = texto(*cdsGetInsumo, "insu_tx_descricao");
        unidade = texto(*cdsGetInsumo, "insu_sg_unidade");
        const qint64 grupo
            = cdsGetInsumo->fieldByName(QStringLiteral("gpin_nr_codigo"))->asInteger();
        if (cdsGrupoInsumo->active()
            && cdsGrupoInsumo->locate(QStringLiteral("gpin_nr_codigo"), {grupo})) {
            custo = CustoUnitarioDoItem(
                cdsGetInsumo->fieldByName(QStringLiteral("inpr_vl_adotado"))->asFloat(),
                texto(*cdsGrupoInsumo, "gpin_in_tipo") == QLatin1String("P"), encargo);
        }
    }
    orc.fieldByName(QStringLiteral("orca_tx_descricao"))->setAsString(descricao);
    orc.fieldByName(QStringLiteral("orca_sg_unidade"))->setAsString(unidade);
    if (custo)
        orc.fieldByName(QStringLiteral("orca_vl_preco_custo"))->setAsFloat(*custo);
}

// A posted row: its price by value kind, quantity and totals (sale price from its final cost).
void TEmpreendimentoForm::cdsOrcamentoBeforePost()
{
    if (AjustandoPlanilha || Processando)
        return;
    data::ClientDataSet &orc = *c.cdsOrcamento;
    const int i = IndiceObra(m_orcamento, ObraAtual());
    if (i < 0)
        return;
    orc.fieldByName(QStringLiteral("empr_nr_codigo"))
        ->setValue(cdsCadastro->fieldByName(QStringLiteral("empr_nr_codigo"))->value());
    orc.fieldByName(QStringLiteral("obra_nr_codigo"))->setValue(qint64(ObraAtual()));
    const LinhaOrcamento antes = LerLinhaOrcamento(orc);
    if (!antes.grupo && antes.tipoValor == ValorEncargosComplementares)
        CalcularEncargosComplementaresObra();
    const QString fontePadrao = cdsConfig->active() && !cdsConfig->isEmpty()
        ? texto(*cdsConfig, "conf_sg_fonte_padrao")
        : QString();
    const LinhaOrcamento depois = GravarLinhaOrcamento(antes,
        ContextoDaObra(m_orcamento, m_orcamento.obras.at(i)), CopiaValoresLicitacao(fontePadrao));
    // The posted figures stand as they are: the typing's re-pricing keeps out of them.
    Bandeira validando(ValidandoQuantidade);
    EscreverLinhaOrcamento(orc, antes, depois);
    if (depois.grupo && orc.fieldByName(QStringLiteral("orca_in_identacao"))->asString().isEmpty())
        orc.fieldByName(QStringLiteral("orca_in_identacao"))->setAsString(QStringLiteral("-"));
    if (!depois.grupo && !orc.fieldByName(QStringLiteral("orca_in_identacao"))->isNull())
        orc.fieldByName(QStringLiteral("orca_in_identacao"))->clear();
}

void TEmpreendimentoForm::cdsOrcamentoAfterPost()
{
    if (AjustandoPlanilha || Processando) {
        m_linhasEspelhadas.remove(ObraAtual()); // a bulk change: its sheet is read again
        return;
    }
    data::ClientDataSet &orc = *c.cdsOrcamento;
    const int i = IndiceObra(m_orcamento, ObraAtual());
    if (i < 0) {
        m_linhasEspelhadas.remove(ObraAtual());
        return;
    }
    const LinhaOrcamento linha = LerLinhaOrcamento(orc);
    GuardarLinha(m_orcamento.obras[i], linha);
    if (Escondervalores1->isChecked() || linha.grupo)
        return;
    if (linha.tipoValor == u'%' && !m_orcamento.obrasPercentuais.contains(ObraAtual()))
        m_orcamento.obrasPercentuais.append(ObraAtual());
    CalcularTotaisPlanilha(false);
}

void TEmpreendimentoForm::cdsOrcamentoAfterDelete()
{
    m_linhasEspelhadas.remove(ObraAtual());
    if (AjustandoPlanilha || Processando || ExcluindoGrupo || Escondervalores1->isChecked())
        return;
    CalcularTotaisPlanilha(false);
}

void TEmpreendimentoForm::LerEspelho()
{
    lerEspelho(false);
}

// A save leaves the rows as they were (a sheet it numbered again, and rows given their keys, take
// their work out of the set): the rows of the works the copy agrees with are kept, the rest read.
void TEmpreendimentoForm::LerEspelhoAposSalvar()
{
    lerEspelho(true);
}

void TEmpreendimentoForm::lerEspelho(bool manterLinhas)
{
    if (c.cdsOrcamento->active())
        c.cdsOrcamento->checkBrowseMode();
    PercentualBDI = cdsCadastro->active() && !cdsCadastro->isEmpty()
        ? cdsCadastro->fieldByName(QStringLiteral("empr_pr_bdi"))->asFloat()
        : 0;
    m_orcamento = manterLinhas ? LerOrcamento(c, PercentualBDI, m_orcamento, m_linhasEspelhadas)
                               : LerOrcamento(c, PercentualBDI);
    AtualizarEncargosDoEspelho();
    ObrasPercentuais = m_orcamento.obrasPercentuais;
    m_linhasEspelhadas.clear();
    for (const ObraOrcamento &obra : std::as_const(m_orcamento.obras))
        m_linhasEspelhadas.insert(obra.codigo);
}

// The sheet's totals: the full run prices every row of every work again; the partial run (after
// a row is posted or deleted) sums the open work and the works with '%' rows again. Both give
// the shares, group totals, inputs and works' figures. Only what changed is written. The open
// work's rows are read again unless the copy already holds them (a row typed and posted keeps
// the copy in step, so typing reads nothing but its row).
void TEmpreendimentoForm::CalcularTotaisPlanilha(bool completo)
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    Bandeira processando(Processando);
    const int obra = ObraAtual();
    if (completo) {
        LerEspelho();
    } else if (!m_linhasEspelhadas.contains(obra)) {
        const int i = IndiceObra(m_orcamento, obra);
        if (i >= 0)
            m_orcamento.obras[i].linhas = LerLinhasObra(*c.cdsOrcamento);
    }
    QSet<int> emDia = m_linhasEspelhadas;
    emDia.insert(obra);
    const Orcamento antes = m_orcamento;
    Orcamento depois = budget::CalcularTotaisPlanilha(antes, completo, obra);
    {
        Bandeira ajustando(AjustandoPlanilha);
        EscreverOrcamento(c, antes, depois);
    }
    // What was written is the copy's: the sheets that agreed with it still do.
    m_linhasEspelhadas = emDia;
    FigurasEscritas(depois);
    m_orcamento = std::move(depois);
    ObrasPercentuais = m_orcamento.obrasPercentuais;
    atualizarTotaisMostrados();
}

} // namespace vosk::budget
