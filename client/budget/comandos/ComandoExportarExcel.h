#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

#include <QString>

#include <functional>

namespace vosk::budget {

// "Exporta a planilha atual para o Excel" (btnExcel on the sheet page): the budget of every work
// (rows under collapsed groups too), as the window holds it, saved or not, written as an .xlsx
// workbook where the user says (the save dialog, a new name in the documents folder offered) and
// opened with the desktop's spreadsheet program; where none opens it, the user is told where
// the file is. The file is the user's: nothing removes it. The wait dialog shows the rows written
// of the current work's count. The sheet is not walked, so its work, row and display filter stay
// as they were.
// How the desktop is asked to open the workbook: true when a program took it. An empty function
// puts back the desktop's own (QDesktopServices); tests put one that records or refuses.
using AbridorPlanilha = std::function<bool(const QString &arquivo)>;
void DefinirAbridorPlanilha(AbridorPlanilha abrir);
// Where the workbook is saved, asked with `sugerido` offered; empty: the user cancelled and
// nothing is written. An empty function puts back the save dialog ("Salvar Planilha", .xlsx
// files); tests put one that answers.
using EscolhaArquivoPlanilha = std::function<QString(const QString &sugerido)>;
void DefinirEscolhaArquivoPlanilha(EscolhaArquivoPlanilha escolher);

class ComandoExportarExcel : public ComandoEmpreendimento
{
public:
    explicit ComandoExportarExcel(AmbienteEmpreendimento &ambiente);

    bool Habilitado() const override;
    void Executar() override;
};

} // namespace vosk::budget
