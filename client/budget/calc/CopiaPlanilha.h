#pragma once

#include "client/budget/calc/TotaisPlanilha.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The spreadsheet copy of the budget (ExportarExcel) as plain data: the company's three rows, one
// row per budget row of every work (works in code order, rows in item order, rows hidden under a
// collapsed group included) and the total. The workbook is written from it by
// GravarPlanilhaExcel (client/budget/PlanilhaExcel.h).
namespace vosk::budget {

// A budget row of the copy. A group row leaves C, D and E empty and is bold in A, B, F and G.
struct LinhaCopiaPlanilha
{
    QString item; // A: the displayed item number, the work's code in front with several works
    QString descricao; // B: orca_tx_descricao
    QString unidade; // C: orca_sg_unidade (items)
    std::optional<double> quantidade; // D: orca_qn_quantidade, the work's quantity (items)
    std::optional<double> preco; // E: orca_vl_preco_venda (items)
    double total = 0; // F: orca_vl_total_venda
    double percentual = 0; // G: orca_pr_item
    bool grupo = false;

    friend bool operator==(const LinhaCopiaPlanilha &, const LinhaCopiaPlanilha &) = default;
};

struct CopiaPlanilha
{
    QStringList cabecalho; // A1 (bold), A2, A3
    bool variasObras = false; // column A 18 characters wide, else 15
    QList<LinhaCopiaPlanilha> linhas;
    double total = 0; // empr_vl_faturamento
};

// The company of the undertaking (cdsEmpresa), its CNPJ as the companies window shows it.
struct EmpresaCopiaPlanilha
{
    QString nome; // empr_tx_nome
    QString endereco; // empr_tx_endereco
    QString complemento; // empr_tx_complemento
    QString bairro; // empr_tx_bairro
    QString cidade; // empr_tx_cidade
    QString estado; // empr_sg_estado
    QString cnpj; // empr_nr_cnpj_cpf formatted: 12.345.678/0001-95
};

// The no-break space (character 160) that ends every item number of the copy.
inline constexpr QChar EspacoInseparavel = QChar(0x00A0);

// The three rows above the headings: the company's name; its address, district, city-state and
// CNPJ; "Empreendimento: " + the code ("000000") + " - " + the description.
QStringList CabecalhoCopiaPlanilha(
    const EmpresaCopiaPlanilha &empresa, qint64 codigo, const QString &descricao);

// The copy of `orcamento` (the window's budget, saved or not: every row of every work, in item
// order): item numbers as displayed ("01.002.005"), with several works preceded by the work's
// code ("01.01.002.005"), each followed by the no-break space; the undertaking's total value.
CopiaPlanilha MontarCopiaPlanilha(const EmpresaCopiaPlanilha &empresa, qint64 codigo,
    const QString &descricao, const Orcamento &orcamento);

} // namespace vosk::budget
