#pragma once

#include "client/budget/paginas/Pagina.h"

class QComboBox;
class QLabel;

namespace vosk::widgets {
class DBGrid;
class DBRecordView;
class DataSource;
} // namespace vosk::widgets

namespace vosk::budget {

// "Empreendimento": the undertaking's record (with its kinds of BDI and social charges and its
// reference period, one of the closed periods), the list of its works with their commands, and
// the undertaking's totals band.
class PaginaRegistro : public Pagina
{
    Q_OBJECT
public:
    explicit PaginaRegistro(AmbienteEmpreendimento &ambiente);

    void AtualizarAcoes() override;
    void Atualizar() override;
    bool Tecla(QWidget *controle, QKeyEvent *tecla) override;
    QWidget *ControleInicial() const override;

    // A new work, then the work's page with its description focused (a new undertaking is saved
    // first, through the work page's question, which then inserts the first work).
    void btnInserirObra1Click();

private:
    void montarRegistro();
    void montarObras();
    void PreencherReferencias();
    void cdsCadastroReferenciaValidate(int indice);
    void mostrarTotais();
    void mostrarColunas(bool omitidos);

    widgets::DataSource *dtsEmpreendimento = nullptr;
    widgets::DataSource *dtsObra = nullptr;
    widgets::DBRecordView *rvpEmpreendimento = nullptr;
    QComboBox *cbxReferencia = nullptr; // the closed periods
    widgets::DBGrid *gridObras = nullptr;
    QLabel *lblTotaisEmpreendimento = nullptr;
};

} // namespace vosk::budget
