#pragma once

#include "client/budget/calc/Cronograma.h"
#include "client/budget/calc/PeriodosCronograma.h"

#include <QObject>

#include <memory>
#include <optional>

namespace vosk::budget {

class DocumentoEmpreendimento;
struct ConjuntosEmpreendimento;
struct Orcamento;

// The work grid of the schedule as last built: what a typed percentage is computed from.
struct EdicaoCronograma
{
    CronogramaObra cronograma;
    int obra = 0;
    int periodos = 1;
    double valorObra = 0;
    QChar unidade;
    QString descricao; // the work's
    int inicio = 1; // the undertaking period of the work's period 1
};

// The physical-financial schedules, a part of the undertaking's document: the current work's
// schedule and the undertaking's over every work, built from the copy of the budget and the
// works' stored schedule rows (brought in line, so the save writes them); a percentage, a start
// or a duration typed in the work grid; the time line's fields (the undertaking's and each
// work's periods) kept sound as they are typed.
class Cronogramas : public QObject
{
    Q_OBJECT
public:
    // Wires the time line's fields.
    explicit Cronogramas(DocumentoEmpreendimento &documento);

    // The current work's schedule built, its stored rows brought in line (not for the
    // consultation role); null without a work.
    std::shared_ptr<EdicaoCronograma> MontarCronogramaObra();
    // A percentage typed in the work grid: the refusal's text, or empty with the stored rows
    // written.
    QString AlterarCronograma(EdicaoCronograma &edicao, qint64 linha, int periodo,
        const std::optional<double> &percentual);
    // A start or duration typed in the work grid's detailed view, kept in the edit.
    void AlterarInicioDuracao(EdicaoCronograma &edicao, qint64 linha, int periodo,
        std::optional<int> inicio, std::optional<int> duracao);
    void GravarCronograma(const EdicaoCronograma &edicao);
    // Every work's schedule over the undertaking's periods, the stored rows brought in line.
    CronogramaEmpreendimento MontarCronogramaEmpreendimento();
    // The calculation's schedule step over the run's budget `calculado`: the works `obras` (all
    // when empty) built, then the undertaking's grid.
    void CalcularCronogramas(const Orcamento &calculado, const QList<int> &obras);
    int PeriodosCronograma() const;

signals:
    // The undertaking's schedule grid was built (its page shows it).
    void cronogramaEmpreendimentoMontado(const vosk::budget::CronogramaEmpreendimento &grade);

private:
    void ligar();
    QList<PeriodoObra> periodosDasObras();
    void progredir(const QString &legenda, int posicao, int maximo) const;
    CronogramaEmpreendimento montarCronogramaEmpreendimento(const Orcamento &orcamento);
    CronogramaEmpreendimento montarCronogramaEmpreendimento(const QList<ObraCronograma> &obras);

    DocumentoEmpreendimento &doc;
    const ConjuntosEmpreendimento &c;
};

} // namespace vosk::budget
