#pragma once

#include "client/budget/ComandosEstrutura.h"

#include <QChar>
#include <QString>

#include <functional>
#include <optional>

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::widgets {
struct EstiloCelula;
}

namespace vosk::budget {

// What the cost-model windows share: the price period they read, the edit right of the central
// installation, one input of the price base, and the hierarchical sheets' rows as the numbering
// engine sees them.

struct PeriodoModelo
{
    int ano = 0;
    int mes = 0;
    int ordem = 0;

    bool valido() const { return ano > 0 && mes > 0 && ordem > 0; }
    friend bool operator==(const PeriodoModelo &, const PeriodoModelo &) = default;
};

// "março/2024-1": the month's name and year, "-" and the order.
QString TextoPeriodoModelo(const PeriodoModelo &periodo);

// The statement that copies a social-charges model from one period into another through its
// procedure (sp_duplicate_encargo_social or sp_duplicate_encargo_social_2), in the dialect of
// the server: "EXECUTE PROCEDURE p(a, m, o, a2, m2, o2)" on Firebird, "EXEC p a, m, o, a2, m2,
// o2" on SQL Server. The numbers are written by the program.
QString ComandoCopiaEncargos(const QString &procedimento, bool firebird,
    const PeriodoModelo &origem, const PeriodoModelo &destino);

// The models are changed on the central installation only (conf_sg_indice_1 "DUVAK", and, when
// `exigirFontePadrao`, conf_sg_fonte_padrao "VOSK") by the role "ro_admin".
bool PodeAlterarModelo(const QString &indice1, const QString &fontePadrao, const QString &perfil,
    bool exigirFontePadrao);

// The installation's settings row read once: the right above for the user logged in, and the
// last closed period.
struct ConfigModelo
{
    QString indice1; // conf_sg_indice_1
    QString fontePadrao; // conf_sg_fonte_padrao
    PeriodoModelo fechado; // conf_nr_ano/mes/ordem_fechado
    QString fonteTransporte; // conf_sg_fonte_transporte: one transport fare (CVT)
    int codigoTransporte = 0;
    QString fonteRefeicao; // conf_sg_fonte_refeicao: a meal (CR)
    int codigoRefeicao = 0;
};
ConfigModelo LerConfigModelo(data::ConnectionBroker &broker);
bool PodeAlterarModelo(const ConfigModelo &config, bool exigirFontePadrao);

// One input of the price base with its adopted price in a period and the kind of its group
// ('P' labour; empty when the group is not found). Empty when the input has no price there.
struct InsumoModelo
{
    QString descricao;
    QString unidade;
    double preco = 0; // inpr_vl_adotado
    std::optional<QChar> tipoGrupo;
};
std::optional<InsumoModelo> LerInsumoModelo(
    data::ConnectionBroker &broker, const QString &fonte, int codigo, const PeriodoModelo &periodo);

// The warning for an item ("insumo", "serviço") the price base does not price in the period:
// "O insumo <source> <code> não tem preço em <period>.", or, when the row has no source yet,
// "Informe a fonte do insumo <code>.".
QString AvisoSemPreco(
    const QString &tipo, const QString &fonte, int codigo, const PeriodoModelo &periodo);

// The input of a code typed on a row (LerInsumoModelo): when it has no price in the period, the
// warning of AvisoSemPreco is shown and the typing is refused (silent abort).
InsumoModelo InsumoComPreco(
    data::ConnectionBroker &broker, const QString &fonte, int codigo, const PeriodoModelo &periodo);

// One service of the price base with its unit price in a period; empty when it has none there.
std::optional<InsumoModelo> LerServicoModelo(
    data::ConnectionBroker &broker, const QString &fonte, int codigo, const PeriodoModelo &periodo);

// The colours of a row of a hierarchical sheet: group rows by level ($E6E6CC bold, $F1F1E2,
// $F9F9F2, the grid's), other rows white.
void CoresLinhaModelo(widgets::EstiloCelula &estilo, bool grupo, int nivel);

} // namespace vosk::budget

namespace vosk::shell {
class TDBFindForm;
class TDBForm;
} // namespace vosk::shell

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::budget {

// The input search of the model windows ("Localização de Insumo", searching the description,
// the undertaking window's column widths and hidden fields), owned by the caller.
shell::TDBFindForm *CriarPesquisaInsumoModelo(data::ConnectionBroker &broker);

// The search run at the period's prices; the chosen input's source and code, or nothing.
struct InsumoEscolhido
{
    QString fonte;
    int codigo = 0;
};
std::optional<InsumoEscolhido> EscolherInsumoModelo(
    shell::TDBFindForm &pesquisa, const PeriodoModelo &periodo);

} // namespace vosk::budget

namespace vosk::budget {

// The question before a sheet's row is deleted; true for Yes.
bool ConfirmarExclusaoLinha();

// Writes `valores` into a numeric column, row by row in the view's order (an empty value leaves
// its row alone), only where the value differs; the cursor comes back to its row.
void GravarColunaModelo(
    data::ClientDataSet &ds, const QString &campo, const QList<std::optional<double>> &valores);

} // namespace vosk::budget
