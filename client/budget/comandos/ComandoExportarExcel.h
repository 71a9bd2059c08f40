#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

#include <memory>

class QTemporaryDir;

namespace vosk::budget {

// "Exporta a planilha atual para o Excel" (btnExcel on the sheet page): the budget of every work
// (rows under collapsed groups too), as the window holds it, saved or not, written as an .xlsx
// workbook into a private folder of the window's own (removed with the window) and opened with
// the desktop's spreadsheet program; where none opens it, the user is told where the file is.
// The wait dialog shows the rows written of the current work's count. The sheet is not walked,
// so its work, row and display filter stay as they were.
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
