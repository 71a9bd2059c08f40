#pragma once

#include "client/budget/calc/NumeracaoItens.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QKeyEvent;
class QWidget;

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::budget {

// A level command of the numbering engine (VoltarNivel, AvancarNivel, SubirItem, BaixarItem).
using ComandoNumeracao = ResultadoPlanilha (*)(const Planilha &, int);

// The fields an outline sheet is numbered by. A row is a group when it has no unit, or, when
// `tipo` is given, when that field holds `tipoGrupo`.
struct CamposEstrutura
{
    QString numero; // bdii_nr_item, adlc_nr_item
    QString codigo; // bdii_nr_codigo, adlc_nr_codigo: the row code, never changed
    QString unidade; // bdii_sg_unidade, adlc_sg_unidade
    QString tipo = {};
    QString tipoGrupo = {};
};

// The outline commands of a hierarchical sheet held in a ClientDataSet (the BDI and
// local-administration sheets of the models and of the undertakings): insert, outdent, indent,
// move up and down, delete and renumber. The numbers come from the numbering engine, which
// refuses a counter past its largest value with a warning naming the group and never gives two
// rows one number; a refused command shows the warning and leaves the sheet as it was.
//
// A command rewrites rows through `emLote`, which keeps the sheet's row events quiet meanwhile
// (a window's busy flag set, the undertaking's batch); after a command that changed the sheet,
// `AposMudar` runs outside it (the window totals its groups there). A pending edit is posted
// first, under the row's own rules.
class ComandosEstrutura
{
public:
    using EmLote = std::function<void(const std::function<void()> &reescrever)>;
    ComandosEstrutura(CamposEstrutura campos, EmLote emLote, data::ClientDataSet *ds = nullptr);
    // The rewrite with `ocupado` set for its length.
    ComandosEstrutura(CamposEstrutura campos, bool &ocupado, data::ClientDataSet *ds = nullptr);

    // The sheet worked on (a window showing several sheets switches it).
    void setDataSet(data::ClientDataSet *ds) { m_ds = ds; }
    data::ClientDataSet *dataSet() const { return m_ds; }
    const CamposEstrutura &campos() const { return m_campos; }

    // False while the sheet may not be changed: every command then does nothing.
    std::function<bool()> PodeAlterar;
    std::function<void()> AposMudar;

    // The sheet's rows as the engine sees them, in number order.
    Planilha Ler() const;
    bool grupoAtual() const;

    // A new row numbered by the engine (the first number of an empty sheet; on a level-1 row its
    // first sub-item; on the last row its next sibling; elsewhere the current row's number, the
    // rows after it shifted), with the next row code; `preencher` sets its other fields (the row
    // is being appended) and the row is posted at once. The cursor goes to the new row.
    bool Inserir(const std::function<void(const QString &numero)> &preencher = {});
    // A level command on the current row.
    bool Mover(ComandoNumeracao comando);
    // The current row alone, after the question "Excluir o registro?".
    bool ExcluirLinha();
    // The current row, a group with its sub-items, after the question for its kind ("Deseja
    // realemente excluir o item atual?" or the group's); the sheet is renumbered.
    bool ExcluirBloco();
    // Gaps and repeats of the numbers closed, in the rows' order and levels.
    bool Renumerar();

    // The four actions of the menu "Movimentação da Planilha" ("Voltar", "Avançar", "Subir Item",
    // "Baixar Item", Ctrl+arrows while the owner has the focus) running Mover, owned by `dono`.
    QList<QAction *> CriarAcoes(QWidget *dono);
    // The grid's keys: Ctrl+arrows trigger `acoes` (when enabled); while the grid may be edited,
    // Insert inserts a row and Ctrl+Delete runs `excluir`. True when the key was taken.
    static bool TeclaGrade(QKeyEvent *ev, const widgets::DBGrid &grade,
        const QList<QAction *> &acoes, const std::function<void()> &inserir,
        const std::function<void()> &excluir);

private:
    bool pronto() const;
    bool aplicar(const ResultadoPlanilha &resultado);
    void reescrever(const QHash<int, QString> &numeros, int idAtual);
    void concluir();

    CamposEstrutura m_campos;
    EmLote m_emLote;
    data::ClientDataSet *m_ds = nullptr;
};

// Moves to the row of that code; false when it is not there.
bool IrParaCodigo(data::ClientDataSet &ds, const QString &campoCodigo, int codigo);

} // namespace vosk::budget
