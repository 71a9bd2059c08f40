// The cost sheets of the undertaking's document: the sheets' datasets wired, and the record's
// kinds of BDI and social charges, which prepare their sheets when chosen.

#include "client/budget/PlanilhasCusto.h"

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/tabelas/TbEmpreendimento.h"

namespace vosk::budget {

PlanilhasCusto::PlanilhasCusto(DocumentoEmpreendimento &documento)
    : QObject(&documento)
    , doc(documento)
    , c(documento.Conjuntos())
{
    const auto conjunto = [this](const char *nome, const char *provedor) {
        return CriarConjuntoRemoto(this, doc.Broker(), nome, provedor);
    };
    m_modeloBDI = conjunto("cdsBDI", "dspBdi");
    m_modeloEncargos[0] = conjunto("cdsEncargoSocial", "dspEncargoSocial");
    m_modeloEncargos[1] = conjunto("cdsEncargoSocial2", "dspEncargoSocial2");
    m_modeloAdminLocal = conjunto("cdsAdminLocal", "");
    m_modeloFrete = conjunto("cdsInsumoFrete", "dspInsumoFrete");
    ligarTipos();
}

PlanilhasCusto::~PlanilhasCusto() = default;

void PlanilhasCusto::excluirTodas(data::ClientDataSet &ds)
{
    while (!ds.isEmpty()) {
        ds.first();
        ds.deleteRecord();
    }
}

void PlanilhasCusto::ligarTipos()
{
    ligarBDI();
    ligarEncargos();
    ligarAdminLocal(c.cdsEmpreendimentoAdminLocal01, 1);
    ligarAdminLocal(c.cdsEmpreendimentoAdminLocal02, 2);
    ligarAdminLocal(c.cdsEmpreendimentoAdminLocal03, 3);
    ligarFrete();
    // The kinds on the record prepare their sheets; a percentage of the kind "Calculado" comes
    // from its sheet and is not typed.
    const auto recusarCalculado = [this](const data::Field &percentual, const QString &tipo) {
        if (doc.EmSilencio()
            || percentual.dataSet()->fieldByName(tipo)->asString() != QLatin1String("C"))
            return;
        doc.recusar(
            QStringLiteral("Este percentual é calculado pela sua planilha enquanto o tipo é "
                           "\"Calculado\"."));
    };
    c.cdsCadastro->AfterOpen.add(this, [this, recusarCalculado](data::ClientDataSet &d) {
        const auto preparar = [this](const std::function<void()> &f) {
            if (!doc.EmSilencio() && c.cdsCadastro->state() != data::DataSetState::Insert)
                f();
        };
        d.fieldByName(tb_empreendimento::empr_in_bdi)->displayLabel
            = QStringLiteral("Tipo de B.D.I.");
        d.fieldByName(tb_empreendimento::empr_in_bdi)->OnChange
            = [this, preparar](data::Field &) { preparar([this] { PrepararPlanilhaBDI(); }); };
        d.fieldByName(tb_empreendimento::empr_pr_bdi)->OnValidate
            = [recusarCalculado](
                  data::Field &f) { recusarCalculado(f, tb_empreendimento::empr_in_bdi); };
        for (int k = 1; k <= 2; ++k) {
            const CamposEncargos &f = camposEncargos(k);
            d.fieldByName(f.tipo)->displayLabel = QString::fromUtf8(f.rotuloTipo);
            d.fieldByName(f.percentual)->displayLabel = QString::fromUtf8(f.rotuloPercentual);
            d.fieldByName(f.tipo)->OnChange = [this, preparar, k](data::Field &) {
                preparar([this, k] { PrepararEncargosSociais(k); });
            };
            d.fieldByName(f.percentual)->OnValidate
                = [recusarCalculado, &tipo = f.tipo](
                      data::Field &campo) { recusarCalculado(campo, tipo); };
        }
    });
}

// The input of a code typed on a sheet's row: its warning told and the typing refused when it
// has no price at the reference period.
InsumoModelo PlanilhasCusto::insumoComPreco(const QString &fonte, int codigo)
{
    std::optional<InsumoModelo> insumo
        = LerInsumoModelo(doc.Broker(), fonte, codigo, doc.Periodo());
    if (!insumo)
        doc.recusar(AvisoSemPreco(QStringLiteral("insumo"), fonte, codigo, doc.Periodo()));
    return *insumo;
}

} // namespace vosk::budget
