// Duplicating a work: the undertaking is saved, a new work takes the next code with the current
// work's address, schedule and multiplier and the description "Cópia de (...)"; the work's
// budget rows (hidden ones included), inputs, services and schedule rows are copied into it; the
// copied inputs' quantities are added to the undertaking's inputs; the totals are recomputed and
// the undertaking saved again.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/Bandeira.h"
#include "client/budget/EspelhoOrcamento.h"
#include "client/budget/calc/TotaisPlanilha.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "core/Erro.h"

#include <QAction>
#include <QBoxLayout>
#include <QScopeGuard>
#include <QToolButton>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

const QString CodigoObra = QStringLiteral("obra_nr_codigo");

// The stored values of a row that are not empty, by field position.
using Valores = QList<std::pair<int, packet::Value>>;

bool copiavel(const data::Field &f)
{
    return !f.isCalculated() && f.dataType() != packet::FieldType::Dataset;
}

Valores valoresDaLinha(const data::ClientDataSet &ds)
{
    Valores valores;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const data::Field &f = *ds.field(i);
        if (copiavel(f) && !f.isNull())
            valores.append({i, f.value()});
    }
    return valores;
}

// Every row of a detail dataset of the current work (a filtered one with its hidden rows).
QList<Valores> linhasDaObra(data::ClientDataSet &ds)
{
    QList<Valores> linhas;
    if (!ds.active())
        return linhas;
    const bool filtrado = ds.filtered();
    ds.setFiltered(false);
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] { linhas.append(valoresDaLinha(ds)); });
    ds.setFiltered(filtrado);
    return linhas;
}

// The rows appended to the current work's detail dataset, under the work's code.
void colarLinhas(data::ClientDataSet &ds, const QList<Valores> &linhas, int obra)
{
    if (!ds.active())
        return;
    const bool filtrado = ds.filtered();
    ds.setFiltered(false);
    for (const Valores &linha : linhas) {
        ds.append();
        for (const auto &[i, valor] : linha)
            ds.field(i)->setValue(valor);
        ds.fieldByName(CodigoObra)->setValue(qint64(obra));
        ds.post();
    }
    ds.setFiltered(filtrado);
    ds.first();
}

double numero(const data::ClientDataSet &ds, const char *campo)
{
    return ds.fieldByName(QLatin1String(campo))->asFloat();
}

} // namespace

// A work button of page 0 or 4, placed just after `vizinho` and running `acao` when clicked.
QToolButton *TEmpreendimentoForm::BotaoDeObra(int pagina, const char *nome, const char *vizinho,
    const char *legenda, const char *dica, void (TEmpreendimentoForm::*acao)())
{
    QToolButton *b = BotaoDaPagina(paginas.at(pagina), nome, legenda, dica);
    if (QBoxLayout *barra = BarraDoBotao(paginas.at(pagina), vizinho)) {
        QWidget *ao = paginas.at(pagina)->findChild<QWidget *>(QLatin1String(vizinho));
        barra->insertWidget(barra->indexOf(ao) + 1, b);
    }
    connect(b, &QToolButton::clicked, this,
        [this, acao] { shell::Guardar([this, acao] { (this->*acao)(); }); });
    return b;
}

// Whether a work command may run (a work there, not the consultation role) and the user
// answered Yes to its question.
bool TEmpreendimentoForm::ConfirmarComandoDeObra(const QString &pergunta)
{
    if (SomenteConsulta() || !cdsCadastro->active() || cdsCadastro->isEmpty()
        || !c.cdsObra->active() || c.cdsObra->isEmpty()) {
        return false;
    }
    return Mensagem(pergunta, TipoMensagem::Confirmacao, BotaoSim | BotaoNao) == BotaoSim;
}

// A save of the work commands, which does not offer the calculation.
void TEmpreendimentoForm::SalvarSemCalculo()
{
    const auto depois = qScopeGuard([this] { CalculoPendente = true; });
    CalculoPendente = false;
    actSalvarExecute();
}

void TEmpreendimentoForm::montarDuplicarObra()
{
    const char *const dica
        = "Duplica a obra atual com sua planilha, serviços, insumos e cronograma";
    btnDuplicarObra1 = BotaoDeObra(0, "btnDuplicarObra1", "btnInserirObra1", "Duplicar Obra", dica,
        &TEmpreendimentoForm::btnDuplicarObra2Click);
    btnDuplicarObra2 = BotaoDeObra(4, "btnDuplicarObra2", "btnInserirObra2", "Duplicar Obra", dica,
        &TEmpreendimentoForm::btnDuplicarObra2Click);
}

void TEmpreendimentoForm::btnDuplicarObra1Click()
{
    btnDuplicarObra2Click();
}

void TEmpreendimentoForm::btnDuplicarObra2Click()
{
    if (!ConfirmarComandoDeObra(
            QStringLiteral("Antes de continuar é necessário salvar o empreendimento, e após "
                           "a duplicação da obra seu empreendimento será salvo também, deseja "
                           "continuar com a duplicação?"))) {
        return;
    }
    SalvarSemCalculo();
    if (HaAlteracoesPendentes())
        return; // the save was refused and told why; nothing is copied
    DuplicarObraAtual();
    if (!Escondervalores1->isChecked())
        CalcularTotaisPlanilha(false);
    SalvarSemCalculo();
}

// The copy itself, with the rows' events quiet: the new work is current afterwards.
void TEmpreendimentoForm::DuplicarObraAtual()
{
    data::ClientDataSet &obras = *c.cdsObra;
    const int origem = ObraAtual();
    const Valores obra = valoresDaLinha(obras);
    const QString descricao = obras.fieldByName(QStringLiteral("obra_tx_descricao"))->asString();
    data::ClientDataSet *const detalhes[] = {c.cdsOrcamento, c.cdsEmpreendimentoObraInsumo,
        c.cdsEmpreendimentoObraServico, c.cdsEmpreendimentoObraCronograma};
    QList<QList<Valores>> linhas;
    {
        shell::EsperaAberta espera;
        Bandeira ajustando(AjustandoPlanilha);
        Bandeira processando(Processando);
        for (data::ClientDataSet *ds : detalhes)
            linhas.append(linhasDaObra(*ds));

        btnInserirObra2Click();
        const int nova = ObraAtual();
        // What the new work already holds besides its code takes the source's value.
        for (int i = 0; i < obras.fieldCount(); ++i) {
            data::Field &f = *obras.field(i);
            if (!copiavel(f) || f.isNull()
                || f.fieldName().compare(CodigoObra, Qt::CaseInsensitive) == 0)
                continue;
            const auto valor = std::find_if(obra.cbegin(), obra.cend(),
                [i](const std::pair<int, packet::Value> &v) { return v.first == i; });
            if (valor == obra.cend())
                f.clear();
            else
                f.setValue(valor->second);
        }
        obras.fieldByName(QStringLiteral("obra_tx_descricao"))
            ->setAsString(QStringLiteral("Cópia de (") + descricao + QStringLiteral(")"));
        obras.post();
        for (int d = 0; d < linhas.size(); ++d)
            colarLinhas(*detalhes[d], linhas.at(d), nova);
        somarInsumosCopiados();
        MontarMenuObras();
        if (ObraAtual() != nova)
            throw Erro(QStringLiteral("A obra %1 não foi duplicada.").arg(origem));
    }
    LerEspelho();
}

// Each input of the new work adds its quantities to the undertaking's input of the same source
// and code, whose line value is computed again (its share waits for the totals).
void TEmpreendimentoForm::somarInsumosCopiados()
{
    data::ClientDataSet &obra = *c.cdsEmpreendimentoObraInsumo;
    data::ClientDataSet &empreendimento = *c.cdsEmpreendimentoInsumo;
    if (!obra.active() || !empreendimento.active())
        return;
    const double encargo = numero(*cdsCadastro, "empr_pr_encargo_social");
    const char *const quantidades[] = {"insu_qn_total", "insu_qn_produtiva", "insu_qn_improdutiva"};
    for (int r = 0; r < obra.recordCount(); ++r) {
        QString fonte;
        qint64 codigo = 0;
        double copiadas[3] = {};
        obra.withRecord(r, [&] {
            fonte = obra.fieldByName(QStringLiteral("font_sg_fonte"))->asString();
            codigo = obra.fieldByName(QStringLiteral("insu_nr_codigo"))->asInteger();
            for (int q = 0; q < 3; ++q)
                copiadas[q] = numero(obra, quantidades[q]);
        });
        if (!empreendimento.locate(
                QStringLiteral("font_sg_fonte;insu_nr_codigo"), {fonte, codigo})) {
            continue;
        }
        empreendimento.edit();
        for (int q = 0; q < 3; ++q) {
            data::Field *f = empreendimento.fieldByName(QLatin1String(quantidades[q]));
            f->setAsFloat(f->asFloat() + copiadas[q]);
        }
        InsumoOrcamento insumo;
        const QString tipo = empreendimento.fieldByName(QStringLiteral("insu_in_tipo"))->asString();
        insumo.tipo = tipo.isEmpty() ? QChar() : tipo.at(0);
        insumo.quantidade = numero(empreendimento, "insu_qn_total");
        insumo.custoUnitario = numero(empreendimento, "insu_vl_custo_unitario");
        insumo.quantidadeProdutiva = numero(empreendimento, "insu_qn_produtiva");
        insumo.custoProdutivo = numero(empreendimento, "insu_vl_custo_produtivo");
        insumo.quantidadeImprodutiva = numero(empreendimento, "insu_qn_improdutiva");
        insumo.custoImprodutivo = numero(empreendimento, "insu_vl_custo_improdutivo");
        empreendimento.fieldByName(QStringLiteral("insu_vl_total"))
            ->setAsFloat(ValorTotalInsumo(insumo, encargo));
        empreendimento.fieldByName(QStringLiteral("insu_pr_total"))->setAsFloat(0);
        empreendimento.post();
    }
}

} // namespace vosk::budget
