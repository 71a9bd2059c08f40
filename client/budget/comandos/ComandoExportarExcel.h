#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;

namespace vosk::budget {

// "Exporta a planilha atual para o Excel" (btnExcel on the sheet page): the budget of every work
// (rows under collapsed groups too), as the window holds it, saved or not, written as an .xlsx
// workbook into a private folder of the window's own (removed with the window) and opened with
// the desktop's spreadsheet program; where none opens it, the user is told where the file is.
// The wait dialog shows the rows written of the current work's count. The sheet is not walked,
// so its work, row and display filter stay as they were.
// How the desktop is asked to open the workbook: true when a program took it. An empty function
// puts back the desktop's own (QDesktopServices); tests put one that records or refuses.
using AbridorPlanilha = std::function<bool(const QString &arquivo)>;
void DefinirAbridorPlanilha(AbridorPlanilha abrir);

class ComandoExportarExcel : public ComandoEmpreendimento
{
public:
    explicit ComandoExportarExcel(AmbienteEmpreendimento &ambiente);
    ~ComandoExportarExcel() override;

    bool Habilitado() const override;
    void Executar() override;

private:
    std::unique_ptr<QTemporaryDir> m_pasta;
};

} // namespace vosk::budget
