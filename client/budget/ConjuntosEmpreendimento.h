#pragma once

#include <vector>

class QObject;

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::budget {

// The datasets of the undertaking packet (`dspEmpreendimento`): the record and its sixteen
// nested tables, each a detail of its master's dataset field, named as the window names them.
struct ConjuntosEmpreendimento
{
    data::ClientDataSet *cdsCadastro = nullptr; // the undertaking
    data::ClientDataSet *cdsObra = nullptr; // works, by code
    data::ClientDataSet *cdsOrcamento = nullptr; // budget rows of the current work, by number
    data::ClientDataSet *cdsEmpreendimentoObraInsumo = nullptr;
    data::ClientDataSet *cdsEmpreendimentoObraServico = nullptr;
    data::ClientDataSet *cdsEmpreendimentoObraCronograma = nullptr;
    data::ClientDataSet *cdsEmpreendimentoInsumo = nullptr;
    data::ClientDataSet *cdsEmpreendimentoServico = nullptr;
    data::ClientDataSet *cdsEmpreendimentoComposicao = nullptr;
    data::ClientDataSet *cdsEmpreendimentoComposicaoResumo = nullptr;
    data::ClientDataSet *cdsEmpreendimentoBDI = nullptr;
    data::ClientDataSet *cdsEmpreendimentoEncargoSocial = nullptr;
    data::ClientDataSet *cdsEmpreendimentoEncargoSocial2 = nullptr;
    data::ClientDataSet *cdsEmpreendimentoAdminLocal01 = nullptr;
    data::ClientDataSet *cdsEmpreendimentoAdminLocal02 = nullptr;
    data::ClientDataSet *cdsEmpreendimentoAdminLocal03 = nullptr;
    data::ClientDataSet *cdsEmpreendimentoFrete = nullptr;
};

// The record and its sixteen nested datasets, masters before their details.
std::vector<data::ClientDataSet *> TodosConjuntos(const ConjuntosEmpreendimento &c);

// Every dataset of the undertaking with its views told nothing while it lives (a command that
// rewrites the whole undertaking), then each view told everything once, however the scope ends.
class ConjuntosQuietos
{
public:
    explicit ConjuntosQuietos(const ConjuntosEmpreendimento &c);
    ~ConjuntosQuietos();
    ConjuntosQuietos(const ConjuntosQuietos &) = delete;
    ConjuntosQuietos &operator=(const ConjuntosQuietos &) = delete;

private:
    std::vector<data::ClientDataSet *> m_conjuntos;
};

// The display filter of the budget rows: rows under a collapsed group are hidden.
inline constexpr char FiltroOrcamento[]
    = "(ORCA_IN_IDENTACAO IS NULL) OR (ORCA_IN_IDENTACAO <> 'E')";

// Makes the nested datasets of `cdsCadastro` (children of `dono`) with their order, the budget
// rows' display filter and calculated level (`Nivel`), the item number shown with points, and
// the undertaking's provider (`dspEmpreendimento`, parameter `empr_nr_codigo`). Nothing is
// opened.
ConjuntosEmpreendimento CriarConjuntosEmpreendimento(
    QObject *dono, data::ClientDataSet *cdsCadastro);

// A dataset of the provider `provedor` over the server, named `nome`, child of `dono`; not
// opened (the base rows and models the document and its parts read at need).
data::ClientDataSet *CriarConjuntoRemoto(
    QObject *dono, data::ConnectionBroker &broker, const char *nome, const char *provedor);

} // namespace vosk::budget
