#pragma once

#include <QList>

#include <QChar>
#include <QString>

#include <functional>
#include <optional>

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

namespace vosk::budget {

// What the cost-model windows and the undertaking's cost sheets share, without widgets: the price
// period they read, the edit right of the central installation, one input or service of the
// price base, a computed column written into a sheet. (The windows' part: ModelosCustoJanela.h.)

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

// One service of the price base with its unit price in a period; empty when it has none there.
std::optional<InsumoModelo> LerServicoModelo(
    data::ConnectionBroker &broker, const QString &fonte, int codigo, const PeriodoModelo &periodo);

} // namespace vosk::budget

namespace vosk::budget {

// Writes `valores` into a numeric column, row by row in the view's order (an empty value leaves
// its row alone), only where the value differs; the cursor comes back to its row.
void GravarColunaModelo(
    data::ClientDataSet &ds, const QString &campo, const QList<std::optional<double>> &valores);

} // namespace vosk::budget
