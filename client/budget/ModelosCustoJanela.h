#pragma once

#include "client/budget/ModelosCusto.h"

#include <optional>

namespace vosk::data {
class Field;
}

namespace vosk::shell {
class TDBFindForm;
}

namespace vosk::widgets {
struct EstiloCelula;
}

namespace vosk::budget {

// What the cost-model windows and the undertaking's cost-sheet pages share on the window side:
// the edit right of the user logged in, a typed input's warning, the colours of a hierarchical
// sheet's rows, the input search and the question before a row is deleted.

// PodeAlterarModelo for the user logged in.
bool PodeAlterarModelo(const ConfigModelo &config, bool exigirFontePadrao);

// The input of a code typed on a row (LerInsumoModelo): when it has no price in the period, the
// warning of AvisoSemPreco is shown and the typing is refused (silent abort).
InsumoModelo InsumoComPreco(
    data::ConnectionBroker &broker, const QString &fonte, int codigo, const PeriodoModelo &periodo);

// The colours of a row of a hierarchical sheet: group rows by level ($E6E6CC bold, $F1F1E2,
// $F9F9F2, the grid's), other rows white.
void CoresLinhaModelo(widgets::EstiloCelula &estilo, bool grupo, int nivel);

// The input search of the model windows ("Localização de Insumo", searching the description,
// the undertaking window's column widths and hidden fields), owned by the caller.
shell::TDBFindForm *CriarPesquisaInsumoModelo(data::ConnectionBroker &broker);

// The search run over that statement (its text replaced, and the search prepared again, when
// it changed: another period's list is not shown); false when it was cancelled.
bool ExecutarPesquisa(shell::TDBFindForm &pesquisa, const QStringList &sql);

// The search run at the period's prices; the chosen input's source and code, or nothing.
struct InsumoEscolhido
{
    QString fonte;
    int codigo = 0;
};
std::optional<InsumoEscolhido> EscolherInsumoModelo(
    shell::TDBFindForm &pesquisa, const PeriodoModelo &periodo);

// The question before a sheet's row is deleted; true for Yes.
bool ConfirmarExclusaoLinha();

// The mark I/S of a local-administration row: empty, "I" (input) or "S" (service); any other
// value refused with its warning, the field keeping its value.
void ValidarMarcaAdminLocal(data::Field &campo);

} // namespace vosk::budget
