// The price of a budget row in the undertaking window (a typed code, a posted row, the searches
// by F4 and F5) and the sheet's totals. The figures come from the calculations of calc/; this
// file moves rows between the datasets and the window's copy of the budget.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/PesquisaEmpreendimento.h"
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

// "Calcular Totais" and the commands that price every work again: the full totals; otherwise
// the open work's partial totals (not while values are omitted).
void TEmpreendimentoForm::CalcularTotaisPlanilha(bool completo)
{
    m_doc->Recalcular(completo ? Mudanca::Orcamento : Mudanca::Planilha);
}

} // namespace vosk::budget
