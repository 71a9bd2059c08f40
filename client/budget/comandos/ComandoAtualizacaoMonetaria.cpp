/*
 * Runs the monetary update of the open undertaking. Executar reads the index list from the server
 * and the periods from the document's support data, and lets the dialog choose an index and a
 * target period. It then computes the factor from that index's stored values and has the document
 * re-price the undertaking. After that the calculation runs without its options and the update is
 * written. The grids stay quiet from the re-pricing until the write, and the write and the works
 * refresh also happen when the calculation throws.
 */
#include "client/budget/comandos/ComandoAtualizacaoMonetaria.h"

#include "client/budget/AtualizacaoEmpreendimentoFrm.h"
#include "client/budget/Calculos.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/calc/AtualizacaoMonetaria.h"
#include "client/budget/comandos/ComandoCalcular.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbIndice.h"
#include "client/tabelas/TbIndicePeriodo.h"
#include "client/tabelas/TbPeriodo.h"

#include <optional>

namespace vosk::budget {

namespace {

int inteiro(const data::ClientDataSet &ds, QLatin1String campo)
{
    // The cast narrows the field's integer to int, which is used for periods and index codes.
    return int(ds.fieldByName(campo)->asInteger());
}

// Builds the period from the current row as year, month and order, in that order.
pricebase::Periodo periodoDaLinha(const data::ClientDataSet &ds)
{
    return {inteiro(ds, tb_periodo::peri_nr_ano), inteiro(ds, tb_periodo::peri_nr_mes),
        inteiro(ds, tb_periodo::peri_nr_ordem)};
}

// Every row of a provider, read once.
template<class F>
void lerProvedor(
    data::ConnectionBroker &broker, const char *provedor, const packet::Params &params, F &&linha)
{
    // A temporary dataset holds the provider's rows for this call only, and it is closed before
    // returning.
    data::ClientDataSet ds;
    ds.setRemoteServer(&broker);
    ds.setProviderName(QLatin1String(provedor));
    ds.params() = params;
    ds.open();
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.withRecord(r, [&] { linha(ds); });
    ds.close();
}

} // namespace

bool ComandoAtualizacaoMonetaria::Habilitado() const
{
    return !Ambiente().SomenteConsulta() && Documento().Aberto() && Documento().ObraAtual() > 0;
}

void ComandoAtualizacaoMonetaria::Executar()
{
    DocumentoEmpreendimento &d = Documento();
    // The rule is checked again because Executar can be reached without going through an enabled
    // button.
    if (!Habilitado())
        return;
    QList<IndiceAtualizacao> indices;
    lerProvedor(Ambiente().Broker(), "dspIndice", {}, [&indices](const data::ClientDataSet &ds) {
        indices.append({inteiro(ds, tb_indice::indi_nr_codigo),
            ds.fieldByName(tb_indice::indi_tx_descricao)->asString()});
    });
    QList<pricebase::Periodo> destinos;
    // Without an active period dataset, the dialog is offered no target periods.
    if (data::ClientDataSet *p = d.Apoio().periodo; p && p->active()) {
        for (int r = 0; r < p->recordCount(); ++r)
            p->withRecord(r, [&] { destinos.append(periodoDaLinha(*p)); });
    }
    const PeriodoModelo atual = d.Periodo();
    const pricebase::Periodo origem {atual.ano, atual.mes, atual.ordem};
    TAtualizacaoEmpreendimentoForm dialogo(
        indices, destinos, TextoReferencia(origem), Ambiente().Janela());
    if (dialogo.exec() != QDialog::Accepted)
        return;
    const IndiceAtualizacao indice = *dialogo.Indice();
    const pricebase::Periodo destino = *dialogo.Destino();
    FatorAtualizacao fator;
    // The grids kept still until the update ends (the undertaking walked, re-priced, calculated
    // and written back): each shows the re-priced undertaking once, at the end.
    std::optional<ConjuntosQuietos> quietos;
    {
        // The wait dialog covers the index read and the re-pricing, and it closes at the end of
        // the block, before any error message shows.
        shell::EsperaAberta espera;
        QList<ValorIndice> valores;
        lerProvedor(Ambiente().Broker(), "dspIndicePeriodo",
            {{tb_indice::indi_nr_codigo, qint64(indice.codigo)}},
            [&valores](const data::ClientDataSet &ds) {
                valores.append({periodoDaLinha(ds),
                    ds.fieldByName(tb_indice_periodo::idpr_vl_indice)->asFloat()});
            });
        fator = CalcularFatorAtualizacao(valores, indice.descricao, origem, destino);
        if (fator.erro.isEmpty()) {
            // The grids are quieted only when the factor has no error, so an error leaves nothing
            // held and nothing re-priced.
            quietos.emplace(d.Conjuntos());
            d.Calculo().AtualizarMonetariamente(
                {destino.ano, destino.mes, destino.ordem}, fator.fator);
        }
    }
    if (!fator.erro.isEmpty()) {
        shell::Mensagem(fator.erro, shell::TipoMensagem::Erro, shell::BotaoOk);
        return;
    }
    Ambiente().EstadoAlterado();
    ComandoCalcular &calculo = Calculo(Ambiente());
    // This run skips the options dialog.
    calculo.DispensarOpcoes();
    // The calculation takes the re-priced undertaking from the document; should it stop before
    // its run wrote it, the re-priced undertaking is written all the same. Either way the pages
    // show the new reference period at once.
    try {
        calculo.CalcularEmpreendimento();
    } catch (...) {
        d.Calculo().EscreverAtualizacao();
        // The grids are released only after the write, so they show the written state once.
        quietos.reset();
        Ambiente().ObrasMudaram();
        throw;
    }
    d.Calculo().EscreverAtualizacao();
    quietos.reset();
    Ambiente().ObrasMudaram();
}

} // namespace vosk::budget
