#include "client/budget-io/ArquivoEmpreendimento.h"

#include "client/budget-io/ConferenciaPacote.h"
#include "client/budget-io/EmpresaTroca.h"
#include "client/budget-io/ImportacaoEmpreendimento.h"
#include "client/budget-io/calc/LimitesOrcamento.h"
#include "client/data/ConnectionBroker.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "core/Decimal.h"
#include "core/Erro.h"
#include "packet/PacketFile.h"
#include "packet/PacketVariant.h"
#include "packet/Table.h"

#include <QDir>
#include <QSet>

#include <cmath>
#include <functional>

namespace vosk::budgetio {

namespace {

const QString Provedor = QStringLiteral("dspEmpreendimento");
const QString Obras = QStringLiteral("qryEmpreendimentoObra");
const QString Cronograma = QStringLiteral("qryEmpreendimentoObraCronograma");
const QString Orcamento = QStringLiteral("qryEmpreendimentoObraOrcamento");

packet::Params Parametro(qint64 codigo)
{
    return {{tb_empreendimento::empr_nr_codigo, codigo}};
}

[[noreturn]] void Recusar(const QString &motivo)
{
    throw Erro(motivo);
}

// The fields of row `linha` that `limites` names, by name.
QVariantHash Registro(
    const packet::Dataset &d, const packet::Row &linha, const QList<LimiteCampo> &limites)
{
    QVariantHash r;
    for (const LimiteCampo &l : limites) {
        const int i = d.indexOf(l.campo);
        r.insert(l.campo, i < 0 ? QVariant() : packet::toVariant(linha[size_t(i)]));
    }
    return r;
}

// Whether each field `limites` names is plainly within them in the row: a whole number in its
// range, or empty where it may be. Any other row is judged by ForaDosLimitesTabela; this spares
// the thousands of ordinary schedule rows a look-up by name each.
bool ClaramenteDentro(
    const packet::Row &linha, const std::vector<int> &colunas, const QList<LimiteCampo> &limites)
{
    for (size_t i = 0; i < colunas.size(); ++i) {
        const LimiteCampo &l = limites[qsizetype(i)];
        const packet::Value *v = colunas[i] < 0 ? nullptr : &linha[size_t(colunas[i])];
        if (!v || packet::isNull(*v)) {
            if (l.obrigatorio)
                return false;
            continue;
        }
        const qint64 *n = std::get_if<qint64>(v);
        if (!n || *n < l.minimo || *n > l.maximo)
            return false;
    }
    return true;
}

void ConferirLinhas(const packet::Dataset &d, const QList<LimiteCampo> &limites,
    const QString &tabela, const QString &onde = QString())
{
    std::vector<int> colunas;
    for (const LimiteCampo &l : limites)
        colunas.push_back(d.indexOf(l.campo));
    for (size_t r = 0; r < d.rows.size(); ++r) {
        if (ClaramenteDentro(d.rows[r], colunas, limites))
            continue;
        const QString motivo = ForaDosLimitesTabela(
            Registro(d, d.rows[r], limites), limites, tabela, qsizetype(r + 1), onde);
        if (!motivo.isEmpty())
            Recusar(motivo);
    }
}

// A work of the file as a refusal names it: " da obra 02" (its code; 00 when it has none).
QString OndeObra(const packet::Dataset &obras, size_t o)
{
    const int codigo = obras.indexOf(tb_empreendimento_obra::obra_nr_codigo);
    const QVariant obra
        = codigo < 0 ? QVariant() : packet::toVariant(obras.rows[o][size_t(codigo)]);
    return QStringLiteral(" da obra %1").arg(obra.toLongLong(), 2, 10, QLatin1Char('0'));
}

// `f` called on each work's stored schedule rows, with the work's row and its name (OndeObra).
void ParaCadaCronograma(const packet::Dataset &obras,
    const std::function<void(size_t, const packet::Dataset &, const QString &)> &f)
{
    for (size_t o = 0; o < obras.rows.size(); ++o) {
        if (const packet::Dataset *linhas = obras.nested(o, Cronograma))
            f(o, *linhas, OndeObra(obras, o));
    }
}

// The reference period and the schedule within what a budget holds (LimitesOrcamento.h), as the
// contractor file is held: the header, each work and each of its stored schedule rows. A
// schedule of tens of thousands of periods, or a duration of minus a billion, would be stored
// for every user and cost minutes and gigabytes each time it is built.
void ConferirLimites(const packet::Dataset &d)
{
    ConferirLinhas(d, LimitesEmpreendimentoTroca(), QStringLiteral("tb_empreendimento"));
    const packet::Dataset *obras = d.nested(0, Obras);
    if (!obras)
        return;
    ConferirLinhas(*obras, LimitesObraTroca(), Obras);
    const QList<LimiteCampo> cronograma = LimitesCronogramaTroca();
    ParaCadaCronograma(*obras, [&](size_t, const packet::Dataset &linhas, const QString &onde) {
        ConferirLinhas(linhas, cronograma, Cronograma, onde);
    });
}

// Whether a figure is plainly from 0 up: a whole number, a fixed-point or a finite real value
// that is not negative, or empty. Any other is judged by ForaDosLimitesTabela.
bool ClaramenteNaoNegativo(const packet::Value &v)
{
    if (packet::isNull(v))
        return true;
    if (const auto *n = std::get_if<qint64>(&v))
        return *n >= 0;
    if (const auto *d = std::get_if<Decimal>(&v))
        return d->unidades >= 0;
    const auto *r = std::get_if<double>(&v);
    return r && std::isfinite(*r) && *r >= 0;
}

// The rows of a table whose figures (all from 0 up) are below 0: the first is refused.
void ConferirFigurasLinhas(const packet::Dataset &d, const QList<LimiteCampo> &figuras,
    const QString &tabela, const QString &onde = QString())
{
    std::vector<int> colunas;
    for (const LimiteCampo &l : figuras)
        colunas.push_back(d.indexOf(l.campo));
    for (size_t r = 0; r < d.rows.size(); ++r) {
        bool claro = true;
        for (int c : colunas)
            claro = claro && (c < 0 || ClaramenteNaoNegativo(d.rows[r][size_t(c)]));
        if (claro)
            continue;
        const QString motivo = ForaDosLimitesTabela(
            Registro(d, d.rows[r], figuras), figuras, tabela, qsizetype(r + 1), onde);
        if (!motivo.isEmpty())
            Recusar(motivo);
    }
}

// The budget row codes (orca_nr_codigo) of a table's rows, in order: empty for a blank one or
// one that is not a whole number.
QList<std::optional<qint64>> CodigosItem(const packet::Dataset *d)
{
    QList<std::optional<qint64>> codigos;
    if (!d)
        return codigos;
    const int i = d->indexOf(tb_empreendimento_obra_orca::orca_nr_codigo);
    codigos.reserve(qsizetype(d->rows.size()));
    for (const packet::Row &r : d->rows) {
        if (i < 0)
            codigos.append(std::nullopt);
        else if (const qint64 *v = std::get_if<qint64>(&r[size_t(i)]))
            codigos.append(*v);
        else
            codigos.append(NumeroInteiro(packet::toVariant(r[size_t(i)])));
    }
    return codigos;
}

// Each stored schedule row of a work names one of the work's budget rows, or is one of the
// schedule's total rows: a row of no budget row would be stored and counted in the schedule.
void ConferirItensCronograma(
    const packet::Dataset *orcamento, const packet::Dataset &cronograma, const QString &onde)
{
    QSet<qint64> itens;
    for (const std::optional<qint64> &c : CodigosItem(orcamento)) {
        if (c)
            itens.insert(*c);
    }
    const QList<std::optional<qint64>> linhas = CodigosItem(&cronograma);
    const qsizetype r = CronogramaSemItem(itens, linhas, true);
    if (r < 0)
        return;
    const QString linha = QStringLiteral("a linha %1 da tabela %2%3 traz na coluna %4")
                              .arg(QString::number(r + 1), Cronograma, onde,
                                  QString(tb_empreendimento_obra_orca::orca_nr_codigo));
    if (!linhas[r])
        Recusar(QStringLiteral("%1 um valor em branco, e cada linha do cronograma é de uma linha "
                               "do orçamento da obra.")
                    .arg(linha));
    Recusar(QStringLiteral("%1 o item %2, e a obra não traz nenhuma linha de orçamento de "
                           "código %2.")
                .arg(linha, QString::number(*linhas[r])));
}

// What no budget holds: a work's multiplier below 0 (every total of the work would be its
// unit's times it, "Calcular Totais" giving a negative undertaking), a schedule share below 0, a
// schedule row of no budget row of its work.
void ConferirFiguras(const packet::Dataset &d)
{
    const packet::Dataset *obras = d.nested(0, Obras);
    if (!obras)
        return;
    ConferirFigurasLinhas(*obras, FigurasObraTroca(), Obras);
    const QList<LimiteCampo> figuras = FigurasCronogramaTroca();
    ParaCadaCronograma(*obras, [&](size_t o, const packet::Dataset &linhas, const QString &onde) {
        ConferirFigurasLinhas(linhas, figuras, Cronograma, onde);
        ConferirItensCronograma(obras->nested(o, Orcamento), linhas, onde);
    });
}
// The import stores the undertaking by one request to the server, which receives at most
// `limite` bytes (remote::LimitePadraoRequisicao): a file whose request would pass it is refused
// while its rows are still in the row store, before its values are made (a file of 400,000
// rows read whole takes a gigabyte). The request is told as the import writes it, under the
// largest undertaking code (the import may take the gap query's) and registered at the day's
// last millisecond (the widest time); the company's code the import settles in the header (an
// INTEGER, at most 5 bytes) takes at most `folga` bytes more than the file's.
void ConferirRequisicao(
    const packet::Table &tabela, const QList<packet::FieldDef> &campos, qint64 limite)
{
    constexpr qint64 folga = 8;
    QList<packet::FieldDef> servidor = campos;
    servidor.removeIf([](const packet::FieldDef &f) {
        return f.name.compare(ColunaEmpresa(), Qt::CaseInsensitive) == 0;
    });
    const QDateTime agora(QDate::currentDate(), QTime(23, 59, 59, 999));
    const qint64 bytes
        = TamanhoRequisicaoImportacao(tabela, servidor, MaiorCodigoEmpreendimento, agora) + folga;
    if (bytes > limite)
        Recusar(QStringLiteral("o empreendimento que ele traz é gravado de uma só vez, numa só "
                               "mensagem ao servidor, e ela teria %1 bytes, acima dos %2 que o "
                               "servidor recebe.")
                    .arg(QString::number(bytes), QString::number(limite)));
}

// Each work's schedule and the undertaking's within what a schedule holds (LimitesOrcamento.h):
// a cell for each budget row in each period, a work's over the periods the import gives it, the
// undertaking's over its own, of every work's rows; and the budget rows of every work within
// what an undertaking holds. The periods are within their bounds already (ConferirLimites).
void ConferirTamanhoCronograma(const packet::Dataset &d)
{
    const auto valor = [](const packet::Dataset &t, size_t linha, const QString &coluna) {
        const int i = t.indexOf(coluna);
        return i < 0 ? QVariant() : packet::toVariant(t.rows[linha][size_t(i)]);
    };
    const qint64 periodos
        = NumeroInteiro(valor(d, 0, tb_empreendimento::empr_nr_periodo_cronograma)).value_or(0);
    const packet::Dataset *obras = d.nested(0, Obras);
    if (!obras)
        return;
    const auto recusar = [](const QString &motivo) {
        if (!motivo.isEmpty())
            Recusar(motivo);
    };
    qint64 linhas = 0;
    for (size_t o = 0; o < obras->rows.size(); ++o) {
        const packet::Dataset *orcamento = obras->nested(o, Orcamento);
        const qint64 n = orcamento ? qint64(orcamento->rows.size()) : 0;
        linhas += n;
        recusar(ForaDoCronograma(EscopoCronograma::Obra, OndeObra(*obras, o).mid(1), n,
            PeriodosObraImportada(valor(*obras, o, tb_empreendimento_obra::obra_nr_periodo_inicio),
                valor(*obras, o, tb_empreendimento_obra::obra_nr_periodo_cronograma), periodos)));
    }
    recusar(ForaDasLinhasOrcamento(linhas));
    recusar(ForaDoCronograma(
        EscopoCronograma::Empreendimento, QStringLiteral("do empreendimento"), linhas, periodos));
}

packet::Dataset Ler(const QByteArray &bytes, const QList<packet::FieldDef> &campos,
    const LimitesArquivoEmpreendimento &limites)
{
    ConferirTamanho(bytes.size(), limites.arquivo);
    ConferirArquivoPacote(bytes);
    packet::Table tabela;
    QString erro;
    if (!packet::decodeFile(bytes, &tabela, &erro))
        Recusar(erro);
    const qint64 celulas = Celulas(tabela, limites.celulas);
    if (celulas > limites.celulas)
        Recusar(QStringLiteral("suas tabelas somam mais de %1 células, acima do que um "
                               "empreendimento pode trazer.")
                    .arg(QString::number(limites.celulas)));
    if (tabela.rowCount() != 1)
        Recusar(QStringLiteral("ele deveria trazer um empreendimento e traz %1.")
                    .arg(QString::number(tabela.rowCount())));
    ConferirRequisicao(tabela, campos, limites.requisicao);
    packet::Dataset d = tabela.toDataset();
    tabela = packet::Table();
    // The company travels beside the undertaking's columns (EmpresaTroca.h), its values checked
    // as the others are.
    const std::optional<packet::Dataset> empresa = SepararEmpresa(d);
    if (const int i = packet::indexOfField(campos, ColunaEmpresa()); empresa && i >= 0)
        ConferirPacote(*empresa, campos[i].fields, ColunaEmpresa(), {}, {});
    // The header's columns are copied by name into the undertaking's: an unknown one is
    // refused. The nested tables are read by name: columns the undertaking lacks are left out.
    ConferirPacote(d, campos, QStringLiteral("tb_empreendimento"), {false, true}, {false, false});
    const int codigo = d.indexOf(tb_empreendimento::empr_nr_codigo);
    // A code written as a real or a decimal (902.0) is that whole number.
    const std::optional<qint64> valor
        = codigo < 0 ? std::nullopt : NumeroInteiro(packet::toVariant(d.rows[0][size_t(codigo)]));
    if (!valor)
        Recusar(QStringLiteral("ele não traz o código do empreendimento."));
    // A code of 0 or less is no undertaking's: stored, it would mislead the gap query of new
    // codes.
    if (!CodigoEmpreendimentoValido(*valor))
        Recusar(MotivoCodigoInvalido(QStringLiteral("do empreendimento do arquivo"), *valor));
    ConferirLimites(d);
    ConferirFiguras(d);
    ConferirTamanhoCronograma(d);
    RecolocarEmpresa(d, empresa);
    return d;
}

} // namespace

QString NomeArquivoEmpreendimento(qint64 codigo)
{
    return QStringLiteral("EMP%1.VSK").arg(codigo, 5, 10, QLatin1Char('0'));
}

QString CaminhoArquivoEmpreendimento(const QString &pasta, qint64 codigo)
{
    QString p = pasta;
    if (!p.isEmpty() && !p.endsWith(u'/') && !p.endsWith(QDir::separator()))
        p += u'/';
    return p + NomeArquivoEmpreendimento(codigo);
}

packet::Dataset LerEmpreendimento(data::ConnectionBroker &broker, qint64 codigo)
{
    return broker.GetRecords(Provedor, Parametro(codigo));
}

QList<packet::FieldDef> CamposEmpreendimento(data::ConnectionBroker &broker)
{
    return LerEmpreendimento(broker, -1).fields;
}

QList<packet::FieldDef> CamposArquivoEmpreendimento(data::ConnectionBroker &broker)
{
    return CamposEmpreendimento(broker) << CampoEmpresa(broker);
}

void SalvarArquivoEmpreendimento(const QString &caminho, const packet::Dataset &empreendimento)
{
    QString erro;
    if (!packet::saveFile(caminho, empreendimento, &erro))
        throw Erro(erro);
}

bool ExportarEmpreendimento(data::ConnectionBroker &broker, qint64 codigo, const QString &caminho)
{
    packet::Dataset d = LerEmpreendimento(broker, codigo);
    if (d.rows.empty())
        return false;
    // The save counter is this database's own: the file carries no column that an installation
    // of an earlier version would refuse.
    if (const int versao = d.indexOf(tb_empreendimento::empr_nr_versao); versao >= 0) {
        d.fields.removeAt(versao);
        for (packet::Row &r : d.rows)
            r.erase(r.begin() + versao);
    }
    AnexarEmpresa(broker, d);
    SalvarArquivoEmpreendimento(caminho, d);
    return true;
}

packet::Dataset LerArquivoEmpreendimento(const QByteArray &bytes,
    const QList<packet::FieldDef> &campos, const LimitesArquivoEmpreendimento &limites)
{
    try {
        return Ler(bytes, campos, limites);
    } catch (const Erro &e) {
        throw ErroImportacao(QString(), e.mensagem());
    }
}

packet::Dataset LerArquivoEmpreendimento(const QString &caminho,
    const QList<packet::FieldDef> &campos, const LimitesArquivoEmpreendimento &limites)
{
    return ImportarArquivo(caminho, limites.arquivo,
        [&](const QByteArray &bytes) { return Ler(bytes, campos, limites); });
}

} // namespace vosk::budgetio
