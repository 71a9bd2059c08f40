#include "client/budget/ConjuntosEmpreendimento.h"

#include "client/budget/calc/NumeroItem.h"
#include "client/budget/campos/CamposAdminLocal.h"
#include "client/budget/campos/CamposBDI.h"
#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/budget/campos/CamposEncargo.h"
#include "client/budget/campos/CamposObra.h"
#include "client/budget/campos/CamposOrcamento.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"

namespace vosk::budget {

namespace cadm = budget::campos::adminlocal;
namespace cbdi = budget::campos::bdi;
namespace cemp = budget::campos::empreendimento;
namespace cenc = budget::campos::encargo;
namespace cobra = budget::campos::obra;
namespace corc = budget::campos::orcamento;

namespace {

data::ClientDataSet *detalhe(
    QObject *dono, const char *nome, data::ClientDataSet *mestre, const char *campoMestre)
{
    auto *ds = new data::ClientDataSet(dono);
    ds->setObjectName(QLatin1String(nome));
    ds->setDataSetField(mestre, QLatin1String(campoMestre));
    return ds;
}

void prepararOrcamento(data::ClientDataSet &ds)
{
    ds.addField(
        QStringLiteral("Nivel"), packet::FieldType::Integer, 0, data::FieldKind::Calculated);
    ds.OnCalcFields = [](data::ClientDataSet &d) {
        d.fieldByName(QStringLiteral("Nivel"))
            ->setValue(qint64(NivelItem(d.fieldByName(corc::Item)->asString())));
    };
    // The filter reads the row's fields: it is set once they exist.
    ds.AfterOpen = [](data::ClientDataSet &d) {
        d.fieldByName(corc::Item)->OnGetText
            = [](const data::Field &f, bool) { return FormatarNumeroItem(f.asString()); };
        if (d.filter().isEmpty()) {
            d.setFilter(QLatin1String(FiltroOrcamento));
            d.setFiltered(true);
        }
    };
    ds.addIndex(corc::Item, corc::Item);
    ds.setIndexName(corc::Item);
}

} // namespace

ConjuntosEmpreendimento CriarConjuntosEmpreendimento(
    QObject *dono, data::ClientDataSet *cdsCadastro)
{
    ConjuntosEmpreendimento c;
    c.cdsCadastro = cdsCadastro;
    cdsCadastro->setProviderName(QStringLiteral("dspEmpreendimento"));
    cdsCadastro->setParam(cemp::Codigo, qint64(0));

    c.cdsObra = detalhe(dono, "cdsObra", cdsCadastro, "qryEmpreendimentoObra");
    c.cdsObra->setIndexFieldNames(cobra::Codigo);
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
    c.cdsEmpreendimentoBDI->setIndexFieldNames(cbdi::Numero);
    c.cdsEmpreendimentoEncargoSocial = detalhe(
        dono, "cdsEmpreendimentoEncargoSocial", cdsCadastro, "qryEmpreendimentoEncargoSocial");
    c.cdsEmpreendimentoEncargoSocial->setIndexFieldNames(cenc::Item);
    c.cdsEmpreendimentoEncargoSocial2 = detalhe(
        dono, "cdsEmpreendimentoEncargoSocial2", cdsCadastro, "qryEmpreendimentoEncargoSocial2");
    c.cdsEmpreendimentoEncargoSocial2->setIndexFieldNames(cenc::Item);
    c.cdsEmpreendimentoAdminLocal01 = detalhe(
        dono, "cdsEmpreendimentoAdminLocal01", cdsCadastro, "qryEmpreendimentoAdminLocal01");
    c.cdsEmpreendimentoAdminLocal02 = detalhe(
        dono, "cdsEmpreendimentoAdminLocal02", cdsCadastro, "qryEmpreendimentoAdminLocal02");
    c.cdsEmpreendimentoAdminLocal03 = detalhe(
        dono, "cdsEmpreendimentoAdminLocal03", cdsCadastro, "qryEmpreendimentoAdminLocal03");
    for (data::ClientDataSet *ds : {c.cdsEmpreendimentoAdminLocal01,
             c.cdsEmpreendimentoAdminLocal02, c.cdsEmpreendimentoAdminLocal03}) {
        ds->setIndexFieldNames(cadm::Numero);
    }
    c.cdsEmpreendimentoFrete
        = detalhe(dono, "cdsEmpreendimentoFrete", cdsCadastro, "qryEmpreendimentoFrete");
    return c;
}

data::ClientDataSet *CriarConjuntoRemoto(
    QObject *dono, data::ConnectionBroker &broker, const char *nome, const char *provedor)
{
    auto *ds = new data::ClientDataSet(dono);
    ds->setObjectName(QLatin1String(nome));
    ds->setRemoteServer(&broker);
    ds->setProviderName(QLatin1String(provedor));
    return ds;
}

} // namespace vosk::budget
