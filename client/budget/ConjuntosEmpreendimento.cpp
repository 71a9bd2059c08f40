#include "client/budget/ConjuntosEmpreendimento.h"

#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/tabelas/TbAdminLocal.h"
#include "client/tabelas/TbBdi.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbEncargoSocial.h"

namespace vosk::budget {

namespace {

data::ClientDataSet *detalhe(
    QObject *dono, const char *nome, data::ClientDataSet *mestre, const char *campoMestre)
{
    // The dataset belongs to dono through QObject parenting. The field name must match the nested
    // field in the master's packet.
    auto *ds = new data::ClientDataSet(dono);
    ds->setObjectName(QLatin1String(nome));
    ds->setDataSetField(mestre, QLatin1String(campoMestre));
    return ds;
}

void prepararOrcamento(data::ClientDataSet &ds)
{
    // The level is calculated rather than stored, so it follows any change to orca_nr_item when
    // the row's fields are calculated.
    ds.addField(
        QStringLiteral("Nivel"), packet::FieldType::Integer, 0, data::FieldKind::Calculated);
    ds.OnCalcFields = [](data::ClientDataSet &d) {
        d.fieldByName(QStringLiteral("Nivel"))
            ->setValue(qint64(
                NivelItem(d.fieldByName(tb_empreendimento_obra_orca::orca_nr_item)->asString())));
    };
    // The filter reads the row's fields: it is set once they exist.
    ds.AfterOpen = [](data::ClientDataSet &d) {
        // OnGetText changes only the displayed text. The stored number stays unformatted, so
        // lookups and the index use the raw value.
        d.fieldByName(tb_empreendimento_obra_orca::orca_nr_item)->OnGetText
            = [](const data::Field &f, bool) { return FormatarNumeroItem(f.asString()); };
        // A filter already present is kept, so a reopen does not replace a filter set by a view.
        if (d.filter().isEmpty()) {
            d.setFilter(QLatin1String(FiltroOrcamento));
            d.setFiltered(true);
        }
    };
    ds.addIndex(
        tb_empreendimento_obra_orca::orca_nr_item, tb_empreendimento_obra_orca::orca_nr_item);
    // Selecting the index makes budget rows come in number order, which keeps each group's
    // sub-items under it.
    ds.setIndexName(tb_empreendimento_obra_orca::orca_nr_item);
}

} // namespace

ConjuntosEmpreendimento CriarConjuntosEmpreendimento(
    QObject *dono, data::ClientDataSet *cdsCadastro)
{
    ConjuntosEmpreendimento c;
    c.cdsCadastro = cdsCadastro;
    cdsCadastro->setProviderName(QStringLiteral("dspEmpreendimento"));
    // The parameter is created with 0. The code to read must be set before the record is opened.
    cdsCadastro->setParam(tb_empreendimento::empr_nr_codigo, qint64(0));

    // Masters are created before their details because detalhe binds to a master that already
    // exists. Budget rows, inputs, services and schedules hang off the works, and compositions
    // hang off the services, two levels below the record.
    c.cdsObra = detalhe(dono, "cdsObra", cdsCadastro, "qryEmpreendimentoObra");
    c.cdsObra->setIndexFieldNames(tb_empreendimento_obra::obra_nr_codigo);
    c.cdsOrcamento = detalhe(dono, "cdsOrcamento", c.cdsObra, "qryEmpreendimentoObraOrcamento");
    prepararOrcamento(*c.cdsOrcamento);
    c.cdsEmpreendimentoObraInsumo
        = detalhe(dono, "cdsEmpreendimentoObraInsumo", c.cdsObra, "qryEmpreendimentoObraInsumo");
    c.cdsEmpreendimentoObraServico
        = detalhe(dono, "cdsEmpreendimentoObraServico", c.cdsObra, "qryEmpreendimentoObraServico");
    c.cdsEmpreendimentoObraCronograma = detalhe(
        dono, "cdsEmpreendimentoObraCronograma", c.cdsObra, "qryEmpreendimentoObraCronograma");
    c.cdsEmpreendimentoInsumo
        = detalhe(dono, "cdsEmpreendimentoInsumo", cdsCadastro, "qryEmpreendimentoInsumo");
    c.cdsEmpreendimentoServico
        = detalhe(dono, "cdsEmpreendimentoServico", cdsCadastro, "qryEmpreendimentoServico");
    c.cdsEmpreendimentoComposicao = detalhe(dono, "cdsEmpreendimentoComposicao",
        c.cdsEmpreendimentoServico, "qryEmpreendimentoComposicao");
    c.cdsEmpreendimentoComposicaoResumo = detalhe(dono, "cdsEmpreendimentoComposicaoResumo",
        c.cdsEmpreendimentoServico, "qryEmpreendimentoCompRes");
    c.cdsEmpreendimentoBDI
        = detalhe(dono, "cdsEmpreendimentoBDI", cdsCadastro, "qryEmpreendimentoBdi");
    c.cdsEmpreendimentoBDI->setIndexFieldNames(tb_bdi::bdii_nr_item);
    c.cdsEmpreendimentoEncargoSocial = detalhe(
        dono, "cdsEmpreendimentoEncargoSocial", cdsCadastro, "qryEmpreendimentoEncargoSocial");
    c.cdsEmpreendimentoEncargoSocial->setIndexFieldNames(tb_encargo_social::enci_nr_item);
    c.cdsEmpreendimentoEncargoSocial2 = detalhe(
        dono, "cdsEmpreendimentoEncargoSocial2", cdsCadastro, "qryEmpreendimentoEncargoSocial2");
    c.cdsEmpreendimentoEncargoSocial2->setIndexFieldNames(tb_encargo_social::enci_nr_item);
    c.cdsEmpreendimentoAdminLocal01 = detalhe(
        dono, "cdsEmpreendimentoAdminLocal01", cdsCadastro, "qryEmpreendimentoAdminLocal01");
    c.cdsEmpreendimentoAdminLocal02 = detalhe(
        dono, "cdsEmpreendimentoAdminLocal02", cdsCadastro, "qryEmpreendimentoAdminLocal02");
    c.cdsEmpreendimentoAdminLocal03 = detalhe(
        dono, "cdsEmpreendimentoAdminLocal03", cdsCadastro, "qryEmpreendimentoAdminLocal03");
    for (data::ClientDataSet *ds : {c.cdsEmpreendimentoAdminLocal01,
             c.cdsEmpreendimentoAdminLocal02, c.cdsEmpreendimentoAdminLocal03}) {
        // The three local-administration sheets share one numbering, so each is ordered by its
        // item number.
        ds->setIndexFieldNames(tb_admin_local::adlc_nr_item);
    }
    c.cdsEmpreendimentoFrete
        = detalhe(dono, "cdsEmpreendimentoFrete", cdsCadastro, "qryEmpreendimentoFrete");
    return c;
}

data::ClientDataSet *CriarConjuntoRemoto(
    QObject *dono, data::ConnectionBroker &broker, const char *nome, const char *provedor)
{
    // Unlike the details, this dataset fetches through the broker and the provider on its own.
    auto *ds = new data::ClientDataSet(dono);
    ds->setObjectName(QLatin1String(nome));
    ds->setRemoteServer(&broker);
    ds->setProviderName(QLatin1String(provedor));
    return ds;
}

std::vector<data::ClientDataSet *> TodosConjuntos(const ConjuntosEmpreendimento &c)
{
    // The order is masters before details, so a pass over the list meets each master before the
    // datasets bound to it.
    return {c.cdsCadastro, c.cdsObra, c.cdsOrcamento, c.cdsEmpreendimentoObraInsumo,
        c.cdsEmpreendimentoObraServico, c.cdsEmpreendimentoObraCronograma,
        c.cdsEmpreendimentoInsumo, c.cdsEmpreendimentoServico, c.cdsEmpreendimentoComposicao,
        c.cdsEmpreendimentoComposicaoResumo, c.cdsEmpreendimentoBDI,
        c.cdsEmpreendimentoEncargoSocial, c.cdsEmpreendimentoEncargoSocial2,
        c.cdsEmpreendimentoAdminLocal01, c.cdsEmpreendimentoAdminLocal02,
        c.cdsEmpreendimentoAdminLocal03, c.cdsEmpreendimentoFrete};
}

ConjuntosQuietos::ConjuntosQuietos(const ConjuntosEmpreendimento &c)
    : m_conjuntos(TodosConjuntos(c))
{
    for (data::ClientDataSet *ds : m_conjuntos)
        ds->disableControls();
}

ConjuntosQuietos::~ConjuntosQuietos()
{
    // The destructor re-enables every dataset that the constructor disabled, including when the
    // scope is left by an exception.
    for (data::ClientDataSet *ds : m_conjuntos)
        ds->enableControls();
}

} // namespace vosk::budget
