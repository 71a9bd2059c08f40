#pragma once

#include <QChar>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

class QDebug;

namespace vosk::budget {

// A row of a local-administration sheet: the undertaking's three sheets and their models. A row
// without unit is a group row.
struct LinhaAdminLocal
{
    int codigo = 0; // adlc_nr_codigo
    QString numero; // adlc_nr_item, 11 characters
    QString fonte; // font_sg_fonte
    QChar insumoServico; // adlc_in_item: 'I' input, 'S' service, or empty
    int codigoInsumoServico = 0; // adlc_nr_cod_insu_serv
    QString descricao; // adlc_tx_descricao
    QString unidade; // adlc_sg_unidade
    std::optional<double> quantidade; // adlc_qn_quantidade
    std::optional<double> prazo; // adlc_nr_prazo
    std::optional<double> valorUnitario; // adlc_vl_unitario
    double total = 0; // adlc_vl_total; a group row's: the total of its items
    QChar tipoValor = u'V'; // adlc_in_tipo_valor: 'V' ordinary, 'E' complementary charges

    friend bool operator==(const LinhaAdminLocal &, const LinhaAdminLocal &) = default;
};

QDebug operator<<(QDebug debug, const LinhaAdminLocal &linha);

// The row total on an undertaking's sheet: round2(quantity x term x unit cost), 0 when one of
// them is empty.
double TotalLinhaAdminLocal(const LinhaAdminLocal &linha);

// The row total on a model sheet: round2(quantity x unit cost x term) when all three are above
// 0, else 0.
double TotalLinhaModeloAdminLocal(const LinhaAdminLocal &linha);

struct TotaisAdminLocal
{
    QList<LinhaAdminLocal> linhas;
    double total = 0; // the sheet's total: empr_vl_admin_local_01, _02 or _03
};

// TotalizarGruposAdminLocal (and the models' TotalizarGrupos): from the last row to the first, a
// group row of level 1 to 3 takes the sum of the totals of the item rows of its block (a level-4
// group is left alone); the sheet's total is the sum of every item row's total. Rows in number
// order.
TotaisAdminLocal TotalizarGruposAdminLocal(QList<LinhaAdminLocal> linhas);

// What the price base answers for a row's source and code at the period the sheet prices at.
struct ItemBaseAdminLocal
{
    QString descricao;
    QString unidade;
    double preco = 0; // an input's adopted price, a service's unit price
    // An input's group kind ('P' labour), empty when the input's group is not found; not read
    // for a service.
    std::optional<QChar> tipoGrupo;
};

// Pricing a row from the price base (the validation of its source and code): a row marked 'S'
// is priced from the service of its code, never from an input of the same code, at the
// service's unit price; any other row from the input: its description and unit, and as unit
// cost the adopted price, for labour round2(price x (1 + the monthly social charges / 100)), 0
// when the input's group is not found. `item` empty (not found): the row keeps its values (an
// undertaking's sheet; a model window passes an item without description, unit and group, so
// the row is emptied and costs 0). The total follows by the undertaking sheets' rule.
LinhaAdminLocal PrecificarLinhaAdminLocal(LinhaAdminLocal linha,
    const std::optional<ItemBaseAdminLocal> &item, double encargoSocialMensal);

// Whether a sheet takes the input: labour only in hours or months ("H", "MES", "MÊS", any case).
bool AceitaInsumoAdminLocal(std::optional<QChar> tipoGrupo, const QString &unidade);

// Whether a row posted (or deleted) on local-administration sheet `planilha` prices the rows of
// kind "E" again before the sheet is totalled: on sheet 1 only, whose team's hours they follow;
// posting a row of kind "E" itself does not start them again.
bool RepreciaEncargosComplementares(int planilha, bool excluida, const QString &tipoValor);

// Whether a row's mark "I/S" is one a sheet takes: empty, "I" (input) or "S" (service), in any
// case, blanks around it ignored; the warning that refuses any other.
bool MarcaAdminLocalValida(const QString &marca);
QString AvisoMarcaAdminLocal();

} // namespace vosk::budget

Q_DECLARE_METATYPE(vosk::budget::LinhaAdminLocal)
