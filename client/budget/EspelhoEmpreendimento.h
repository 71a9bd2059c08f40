#pragma once

#include "client/budget/calc/Empreendimento.h"

namespace vosk::budget {

struct ConjuntosEmpreendimento;

// The undertaking of the window as its calculation sees it (`Empreendimento`), read from the
// undertaking's datasets and written back to them in one pass.

// What the calculation reads of the installation (tb_config) besides the undertaking.
struct ConfiguracaoCalculo
{
    QString fontePadrao; // conf_sg_fonte_padrao
    QStringList fontesEstaticas; // conf_tx_bases_estaticas split at ";"
    PrecosEncargosComplementares precosComplementares;
};

// Everything: the record's figures, the works with every row (hidden ones included), services
// and inputs, the undertaking's services with composition and summary, its inputs, the cost
// sheets and the freight pairs. `bdi` is PercentualBDI. The cursors come back where they were.
Empreendimento LerEmpreendimento(
    const ConjuntosEmpreendimento &c, double bdi, const ConfiguracaoCalculo &configuracao);

// The social-charges sheets and their percentages (what preparing the sheets changes) read
// again into `empreendimento`.
void LerEncargosSociais(const ConjuntosEmpreendimento &c, Empreendimento &empreendimento);

// Writes `depois` where it differs from the datasets: the record's figures, every work's
// figures, rows (deleted when gone), services and inputs, the undertaking's services (with
// composition and summary) and inputs (appended, changed or deleted), the cost sheets' rows.
// Only the fields that differ are written. The caller keeps the rows' own events quiet; the
// cursors come back where they were. `lido`, when given, is the budget as the datasets hold it
// (read and no row written since): each work's rows are compared with its rows instead of being
// read again.
void EscreverEmpreendimento(const ConjuntosEmpreendimento &c, const Empreendimento &depois,
    const Orcamento *lido = nullptr);

} // namespace vosk::budget
