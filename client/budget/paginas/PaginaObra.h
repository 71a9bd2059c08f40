#pragma once

#include "client/budget/paginas/Pagina.h"

namespace vosk::widgets {
class DBRecordView;
class DataSource;
} // namespace vosk::widgets

namespace vosk::budget {

// "Obra": the current work's record, a new work, the previous and the next, and the work's
// commands (duplicate, delete, the proposal analysis, the calculation).
class PaginaObra : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaObra(AmbienteEmpreendimento &ambiente);

    bool Entrar() override;
    void AtualizarAcoes() override;
    bool Tecla(QWidget *controle, QKeyEvent *tecla) override;

    // The work's description focused (a new work's).
    void FocarDescricao();

private:
    void btnInserirObra2Click();
    void btnPrevObraClick();
    void btnNextObraClick();

    widgets::DataSource *dtsObra = nullptr;
    widgets::DBRecordView *rvpObra = nullptr;
    QToolButton *btnInserirObra2 = nullptr;
};

// The previous (`passo` -1) or the next work (1) current, the page showing it again.
void MudarDeObra(AmbienteEmpreendimento &ambiente, int passo);

} // namespace vosk::budget
