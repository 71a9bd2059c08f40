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
#include <map>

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

// The characters of a note as the window shows it: a text's, or its bytes' in UTF-8.
qsizetype CaracteresNota(const packet::Value &v)
{
    if (const auto *texto = std::get_if<QString>(&v))
        return texto->size();
    if (const auto *bytes = std::get_if<QByteArray>(&v))
        return QString::fromUtf8(*bytes).size();
    return 0;
}

// The notes of a table's rows (the undertaking's, or each work's) within what a note holds: a
// note of millions of characters would be stored, shown whole in the window and printed.
void ConferirNotas(
    const packet::Dataset &d, const QString &coluna, const QString &tabela, const char *deQue)
{
    const int i = d.indexOf(coluna);
    for (size_t r = 0; i >= 0 && r < d.rows.size(); ++r) {
        const qsizetype n = CaracteresNota(d.rows[r][size_t(i)]);
        if (n > MaximoCaracteresObservacao)
            Recusar(QStringLiteral("a linha %1 da tabela %2 traz na coluna %3 um texto de %4 "
                                   "caracteres, e as observações %5 trazem até %6.")
                        .arg(QString::number(r + 1), tabela, coluna, QString::number(n),
                            QLatin1String(deQue), QString::number(MaximoCaracteresObservacao)));
    }
}

// No budget row of a work takes the code of one of the schedule's total rows.
void ConferirCodigosOrcamento(const packet::Dataset &obras)
{
    for (size_t o = 0; o < obras.rows.size(); ++o) {
        const packet::Dataset *orcamento = obras.nested(o, Orcamento);
        const QList<std::optional<qint64>> codigos = CodigosItem(orcamento);
        for (qsizetype r = 0; r < codigos.size(); ++r) {
            if (codigos[r] && CodigoDeTotalCronograma(*codigos[r]))
                Recusar(MotivoCodigoDeTotal(
                    QStringLiteral("a linha %1 da tabela %2%3 traz na coluna %4")
                        .arg(QString::number(r + 1), Orcamento, OndeObra(obras, o),
                            QString(tb_empreendimento_obra_orca::orca_nr_codigo)),
                    *codigos[r]));
        }
    }
}

// The reference period, the schedule and the notes within what a budget holds
// (LimitesOrcamento.h), as the contractor file is held: the header, each work, its budget rows'
// codes and each of its stored schedule rows. A schedule of tens of thousands of periods, or a
// duration of minus a billion, would be stored for every user and cost minutes and gigabytes
// each time it is built.
void ConferirLimites(const packet::Dataset &d)
{
    ConferirLinhas(d, LimitesEmpreendimentoTroca(), QStringLiteral("tb_empreendimento"));
    ConferirNotas(d, tb_empreendimento::empr_tx_observacao, QStringLiteral("tb_empreendimento"),
        "de um empreendimento");
    const packet::Dataset *obras = d.nested(0, Obras);
    if (!obras)
        return;
    ConferirLinhas(*obras, LimitesObraTroca(), Obras);
    ConferirNotas(*obras, tb_empreendimento_obra::obra_tx_observacao, Obras, "de uma obra");
    ConferirCodigosOrcamento(*obras);
    const QList<LimiteCampo> cronograma = LimitesCronogramaTroca();
    ParaCadaCronograma(*obras, [&](size_t, const packet::Dataset &linhas, const QString &onde) {
        ConferirLinhas(linhas, cronograma, Cronograma, onde);
    });
}

// Whether a figure is plainly within its limits: a whole number, a fixed-point or a finite real
// value between them, or empty. Any other is judged by ForaDosLimitesTabela.
bool ClaramenteDentro(const packet::Value &v, const LimiteCampo &l)
{
    if (packet::isNull(v))
        return true;
    double x = 0;
    if (const auto *n = std::get_if<qint64>(&v))
        x = double(*n);
    else if (const auto *d = std::get_if<Decimal>(&v))
        x = d->toDouble();
    else if (const auto *r = std::get_if<double>(&v))
        x = *r;
    else
        return false;
    return std::isfinite(x) && x >= double(l.minimo)
        && (l.maximo == SemMaximo || x <= double(l.maximo));
}

// The rows of a table whose figures are past their limits (`figuras(r)`, the row's, one of a few
// lists): the first is refused.
void ConferirFigurasLinhas(const packet::Dataset &d,
    const std::function<const QList<LimiteCampo> &(size_t)> &figuras, const QString &tabela,
    const QString &onde = QString())
{
    std::map<const QList<LimiteCampo> *, std::vector<int>> colunas;
    for (size_t r = 0; r < d.rows.size(); ++r) {
        const QList<LimiteCampo> &limites = figuras(r);
        auto c = colunas.find(&limites);
        if (c == colunas.end()) {
            std::vector<int> indices;
            for (const LimiteCampo &l : limites)
                indices.push_back(d.indexOf(l.campo));
            c = colunas.emplace(&limites, std::move(indices)).first;
        }
        bool claro = true;
        for (qsizetype i = 0; claro && i < limites.size(); ++i) {
            const int coluna = c->second[size_t(i)];
            claro = coluna < 0 || ClaramenteDentro(d.rows[r][size_t(coluna)], limites[i]);
        }
        if (claro)
            continue;
        const QString motivo = ForaDosLimitesTabela(
            Registro(d, d.rows[r], limites), limites, tabela, qsizetype(r + 1), onde);
        if (!motivo.isEmpty())
            Recusar(motivo);
    }
}

void ConferirFigurasLinhas(const packet::Dataset &d, const QList<LimiteCampo> &figuras,
    const QString &tabela, const QString &onde = QString())
{
    ConferirFigurasLinhas(
        d, [&figuras](size_t) -> const QList<LimiteCampo> & { return figuras; }, tabela, onde);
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

// Whether a value is a number below 0.
bool Negativo(const packet::Value &v)
{
    if (const auto *n = std::get_if<qint64>(&v))
        return *n < 0;
    if (const auto *d = std::get_if<Decimal>(&v))
        return d->unidades < 0;
    const auto *r = std::get_if<double>(&v);
    return r && *r < 0;
}

// A work's budget rows as its shares are held (LimitesOrcamento.h): whether it carries a
// deduction (a row whose quantity or total is below 0) and which of its codes are groups.
struct OrcamentoDaObra
{
    bool deducao = false;
    QSet<qint64> grupos;
};

OrcamentoDaObra LerOrcamentoDaObra(const packet::Dataset *orcamento)
{
    OrcamentoDaObra r;
    if (!orcamento)
        return r;
    std::vector<int> figuras;
    for (QLatin1String coluna : {tb_empreendimento_obra_orca::orca_qn_quantidade,
             tb_empreendimento_obra_orca::orca_vl_total_custo,
             tb_empreendimento_obra_orca::orca_vl_total_venda}) {
        if (const int i = orcamento->indexOf(coluna); i >= 0)
            figuras.push_back(i);
    }
    const int tipo = orcamento->indexOf(tb_empreendimento_obra_orca::orca_in_item);
    const QList<std::optional<qint64>> codigos = CodigosItem(orcamento);
    for (size_t l = 0; l < orcamento->rows.size(); ++l) {
        const packet::Row &linha = orcamento->rows[l];
        for (int i : figuras)
            r.deducao = r.deducao || Negativo(linha[size_t(i)]);
        const auto *t = tipo < 0 ? nullptr : std::get_if<QString>(&linha[size_t(tipo)]);
        if (t && t->trimmed() == QLatin1String("G") && codigos[qsizetype(l)])
            r.grupos.insert(*codigos[qsizetype(l)]);
    }
    return r;
}

// What no budget holds: a work's multiplier below 0 (every total of the work would be its
// unit's times it, "Calcular Totais" giving a negative undertaking), a share past what its row
// holds (LimitesOrcamento.h: a budget row's of the work, a schedule row's of its budget row and
// of the work), a schedule row of no budget row of its work.
void ConferirFiguras(const packet::Dataset &d)
{
    const packet::Dataset *obras = d.nested(0, Obras);
    if (!obras)
        return;
    ConferirFigurasLinhas(*obras, FigurasObraTroca(), Obras);
    using Tipo = LinhaCronogramaTroca;
    const QList<LimiteCampo> orcamento[]
        = {FigurasOrcamentoTroca(false), FigurasOrcamentoTroca(true)};
    const QList<LimiteCampo> cronograma[2][3]
        = {{FigurasCronogramaTroca(Tipo::Item, false), FigurasCronogramaTroca(Tipo::Grupo, false),
               FigurasCronogramaTroca(Tipo::Total, false)},
            {FigurasCronogramaTroca(Tipo::Item, true), FigurasCronogramaTroca(Tipo::Grupo, true),
                FigurasCronogramaTroca(Tipo::Total, true)}};
    for (size_t o = 0; o < obras->rows.size(); ++o) {
        const packet::Dataset *linhas = obras->nested(o, Orcamento);
        const OrcamentoDaObra obra = LerOrcamentoDaObra(linhas);
        const QString onde = OndeObra(*obras, o);
        if (linhas)
            ConferirFigurasLinhas(*linhas, orcamento[obra.deducao], Orcamento, onde);
        const packet::Dataset *cron = obras->nested(o, Cronograma);
        if (!cron)
            continue;
        const QList<std::optional<qint64>> codigos = CodigosItem(cron);
        ConferirFigurasLinhas(
            *cron,
            [&](size_t r) -> const QList<LimiteCampo> & {
                const std::optional<qint64> &c = codigos[qsizetype(r)];
                const Tipo tipo = c && CodigoDeTotalCronograma(*c) ? Tipo::Total
                    : c && obra.grupos.contains(*c)                ? Tipo::Grupo
                                                                   : Tipo::Item;
                return cronograma[obra.deducao][int(tipo)];
            },
            Cronograma, onde);
        ConferirItensCronograma(linhas, *cron, onde);
    }
}
// The import stores the undertaking by one request to the server, which receives at most
// `limite` bytes (its MaxRequisicao): a file whose request would pass it is refused while its
// rows are still in the row store, before its values are made (a file of 400,000 rows read whole
// takes a gigabyte).
void ConferirRequisicao(
    const packet::Table &tabela, const QList<packet::FieldDef> &campos, qint64 limite)
{
    const QString motivo = ForaDaRequisicao(tabela, campos, limite);
    if (!motivo.isEmpty())
        Recusar(motivo);
}

// The undertaking's schedule within what a schedule holds (LimitesOrcamento.h): each work's
// budget rows and total rows over the periods the import gives it, and the undertaking's grid
// over its own; and the budget rows of every work within what an undertaking holds. The periods
// are within their bounds already (ConferirLimites).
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
    QList<ObraCronogramaContada> contadas;
    contadas.reserve(qsizetype(obras->rows.size()));
    for (size_t o = 0; o < obras->rows.size(); ++o) {
        const packet::Dataset *orcamento = obras->nested(o, Orcamento);
        const qint64 n = orcamento ? qint64(orcamento->rows.size()) : 0;
        linhas += n;
        contadas.append({n,
            PeriodosObraImportada(valor(*obras, o, tb_empreendimento_obra::obra_nr_periodo_inicio),
                valor(*obras, o, tb_empreendimento_obra::obra_nr_periodo_cronograma), periodos)});
    }
    recusar(ForaDasLinhasOrcamento(linhas));
    recusar(ForaDoCronograma(contadas, periodos));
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

packet::Dataset LerArquivoEmpreendimento(data::ConnectionBroker &broker, const QString &caminho)
{
    LimitesArquivoEmpreendimento limites;
    limites.requisicao = broker.limiteRequisicao();
    return LerArquivoEmpreendimento(caminho, CamposArquivoEmpreendimento(broker), limites);
}

} // namespace vosk::budgetio
