#include "client/budget-io/ImportacaoEmpreendimento.h"

#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget-io/ConferenciaPacote.h"
#include "client/budget-io/EmpresaTroca.h"
#include "client/budget-io/calc/LimitesOrcamento.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/calc/PeriodosCronograma.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/MensagemRecusa.h"
#include "client/data/Transacao.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbServico.h"
#include "core/Erro.h"
#include "packet/CborWriter.h"
#include "packet/DeltaWriter.h"
#include "packet/PacketVariant.h"
#include "packet/Table.h"
#include "remote/Mensagens.h"
#include "remote/Quadros.h"

namespace vosk::budgetio {

namespace {

using packet::FieldDef;
using packet::FieldType;
using packet::Value;

const QString Provedor = QStringLiteral("dspEmpreendimento");
// The freight rows travel in the packet but no import stores them.
const QString Frete = QStringLiteral("qryEmpreendimentoFrete");
const QString Obras = QStringLiteral("qryEmpreendimentoObra");
const QString Orcamento = QStringLiteral("qryEmpreendimentoObraOrcamento");

bool Vazio(const Value &v)
{
    const auto *s = std::get_if<QString>(&v);
    return packet::isNull(v) || (s && s->trimmed().isEmpty());
}

// The positions of a table's columns the import sets, each looked up among the columns once per
// table (the import sets a dozen at most, every row).
class Posicoes
{
public:
    explicit Posicoes(const QList<FieldDef> &campos)
        : m_campos(campos)
    { }

    int operator()(QLatin1String nome) const
    {
        for (const auto &[achado, i] : m_achadas) {
            if (achado == nome)
                return i;
        }
        const int i = packet::indexOfField(m_campos, nome);
        m_achadas.emplace_back(nome, i);
        return i;
    }

private:
    const QList<FieldDef> &m_campos;
    mutable std::vector<std::pair<QLatin1String, int>> m_achadas;
};

// A row of the delta and its columns, set and read by name.
class Linha
{
public:
    Linha(const QList<FieldDef> &campos, const Posicoes &posicoes, packet::DeltaRow &r)
        : m_campos(campos)
        , m_posicoes(posicoes)
        , m_r(r)
    { }

    const Value *valor(QLatin1String nome) const
    {
        const int i = m_posicoes(nome);
        return i < 0 ? nullptr : &m_r.current[size_t(i)];
    }
    bool vazio(QLatin1String nome) const
    {
        const Value *v = valor(nome);
        return v && Vazio(*v);
    }
    void definir(QLatin1String nome, const QVariant &v) const
    {
        const int i = m_posicoes(nome);
        if (i < 0)
            return;
        const FieldDef &f = m_campos[i];
        if (const std::optional<Value> valor = packet::fromVariant(v, f.type, f.scale)) {
            m_r.current[size_t(i)] = *valor;
            m_r.changed[size_t(i)] = !packet::isNull(*valor);
        }
    }
    void padrao(QLatin1String nome, const QVariant &v) const
    {
        if (vazio(nome))
            definir(nome, v);
    }

private:
    const QList<FieldDef> &m_campos;
    const Posicoes &m_posicoes;
    packet::DeltaRow &m_r;
};

QString NomeTabela(const QString &tabela)
{
    return tabela.isEmpty() ? QStringLiteral("tb_empreendimento") : tabela;
}

// The value of the source converted to the server's column when their types differ (a number
// of another width); refused when the column does not hold it.
Value Convertido(const Value &v, const FieldDef &f, const QString &tabela)
{
    if (packet::isNull(v))
        return v;
    const QVariant valor = packet::toVariant(v);
    if (const std::optional<Value> c = ValorNaColuna(valor, f))
        return *c;
    throw RecusaImportacao(QStringLiteral("a tabela %1 traz na coluna %2 o valor %3, que a "
                                          "coluna não comporta.")
                               .arg(NomeTabela(tabela), f.name.toLower(), TextoDoValor(valor)));
}

int Inteiro(const Value *v)
{
    return v && !packet::isNull(*v) ? packet::toVariant(*v).toInt() : 0;
}

struct Contexto
{
    qint64 codigo = 0;
    QDateTime agora;
    int periodos = 0; // the new header's schedule periods, for its works
    QList<qint64> obrasAjustadas; // works set over the whole schedule
};

void Ajustar(const QString &tabela, const Linha &l, Contexto &c)
{
    l.definir(tb_empreendimento::empr_nr_codigo, c.codigo);
    if (tabela.isEmpty()) {
        l.padrao(tb_empreendimento::empr_in_calculo_transporte, QStringLiteral("N"));
        l.padrao(tb_empreendimento::empr_in_calculo_refeicao, QStringLiteral("N"));
        l.definir(tb_empreendimento::empr_dt_cadastro, c.agora);
        if (l.vazio(tb_empreendimento::empr_in_encargo_social2)) {
            l.definir(tb_empreendimento::empr_in_encargo_social2, QStringLiteral("A"));
            l.definir(tb_empreendimento::empr_pr_encargo_social2, 0);
        }
        c.periodos = Inteiro(l.valor(tb_empreendimento::empr_nr_periodo_cronograma));
    } else if (tabela.compare(Obras, Qt::CaseInsensitive) == 0) {
        // A work keeps its place in the schedule when the undertaking's holds it; one that does
        // not fit is set over the whole schedule, and the user is told. An empty start or count
        // takes what a new work takes (period 1, the undertaking's count).
        l.padrao(tb_empreendimento_obra::obra_nr_periodo_inicio, 1);
        l.padrao(tb_empreendimento_obra::obra_nr_periodo_cronograma, c.periodos);
        if (!budget::ObraCabeNoCronograma(
                Inteiro(l.valor(tb_empreendimento_obra::obra_nr_periodo_inicio)),
                Inteiro(l.valor(tb_empreendimento_obra::obra_nr_periodo_cronograma)), c.periodos)) {
            l.definir(tb_empreendimento_obra::obra_nr_periodo_inicio, 1);
            l.definir(tb_empreendimento_obra::obra_nr_periodo_cronograma, c.periodos);
            c.obrasAjustadas.append(Inteiro(l.valor(tb_empreendimento_obra::obra_nr_codigo)));
        }
    } else if (tabela.compare(Orcamento, Qt::CaseInsensitive) == 0) {
        l.padrao(tb_empreendimento_obra_orca::orca_in_tipo_valor, QStringLiteral("V"));
        const Value *servico = l.valor(tb_servico::serv_nr_codigo);
        const auto *codigoServico = servico ? std::get_if<qint64>(servico) : nullptr;
        if (!l.vazio(tb_fonte::font_sg_fonte) && l.valor(tb_fonte::font_sg_fonte) && codigoServico
            && *codigoServico > 0)
            l.padrao(tb_empreendimento_obra_orca::orca_in_serv_insu, QStringLiteral("S"));
        const Value *item = l.valor(tb_empreendimento_obra_orca::orca_in_item);
        if (item && packet::toVariant(*item).toString() == QLatin1String("G"))
            l.padrao(tb_empreendimento_obra_orca::orca_in_identacao, QStringLiteral("N"));
    }
}

// The insertion row a source row makes: each column of the server's the source has, its value
// as the column holds it (`valor(o, campo)`: the source's value at position `o` for column
// `campo`), then the import's own values (Ajustar). Its nested tables are left to the caller.
template<class Valor>
packet::DeltaRow LinhaInserida(const QList<FieldDef> &campos, const Posicoes &posicoes,
    const std::vector<int> &origem, Valor valor, const QString &tabela, Contexto &c)
{
    packet::DeltaRow r;
    r.change = packet::Change::Insert;
    r.current.resize(size_t(campos.size()));
    r.changed.assign(size_t(campos.size()), false);
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const int o = origem[size_t(i)];
        if (o < 0 || campos[i].type == FieldType::Dataset)
            continue;
        r.current[size_t(i)] = valor(o, campos[i]);
        r.changed[size_t(i)] = !packet::isNull(r.current[size_t(i)]);
    }
    Ajustar(tabela, Linha(campos, posicoes, r), c);
    return r;
}

// Where each column of the server's is among the source's (-1: not there).
template<class Fonte> std::vector<int> Origem(const Fonte &fonte, const QList<FieldDef> &campos)
{
    std::vector<int> origem(size_t(campos.size()));
    for (qsizetype i = 0; i < campos.size(); ++i)
        origem[size_t(i)] = fonte.indexOf(campos[i].name);
    return origem;
}

// Whether a column of the server's holds a nested table the import stores (all but the freight
// rows).
bool Aninhada(const FieldDef &campo)
{
    return campo.type == FieldType::Dataset && campo.name.compare(Frete, Qt::CaseInsensitive) != 0;
}

packet::DeltaPtr Insercao(
    const packet::Dataset &fonte, const QList<FieldDef> &campos, const QString &tabela, Contexto &c)
{
    auto delta = std::make_shared<packet::Delta>();
    delta->fields = campos;
    const std::vector<int> origem = Origem(fonte, campos);
    const Posicoes posicoes(campos);
    for (const packet::Row &linhaFonte : fonte.rows) {
        packet::DeltaRow r = LinhaInserida(
            campos, posicoes, origem,
            [&](int o, const FieldDef &campo) {
                return Convertido(linhaFonte[size_t(o)], campo, tabela);
            },
            tabela, c);
        for (qsizetype i = 0; i < campos.size(); ++i) {
            const int o = origem[size_t(i)];
            if (o < 0 || !Aninhada(campos[i]))
                continue;
            const auto *aninhado = std::get_if<packet::DatasetPtr>(&linhaFonte[size_t(o)]);
            if (!aninhado || !*aninhado || (*aninhado)->rows.empty())
                continue;
            r.details.emplace_back(
                int(i), Insercao(**aninhado, campos[i].fields, campos[i].name, c));
        }
        delta->rows.push_back(std::move(r));
    }
    return delta;
}

// The bytes of the insertion Insercao makes of a source held in a row store, written row by
// row as the import writes them (DeltaWriter gives the bytes writeDelta gives) and counted: the
// output is emptied after each row, so no more than a row is ever held, and no value of the
// source is made but those of the row being written.
class MedidaInsercao
{
public:
    MedidaInsercao()
        : m_escritor(m_saida)
        , m_delta(m_escritor)
    { }

    qint64 medir(const packet::Table &fonte, const QList<FieldDef> &campos, Contexto &c)
    {
        escrever(fonte, campos, QString(), c);
        esvaziar();
        return m_bytes;
    }

private:
    void esvaziar()
    {
        m_bytes += m_saida.size();
        m_saida.resize(0);
    }

    void escrever(const packet::Table &fonte, const QList<FieldDef> &campos, const QString &tabela,
        Contexto &c)
    {
        const std::vector<int> origem = Origem(fonte, campos);
        const Posicoes posicoes(campos);
        m_delta.begin(campos, fonte.rowCount());
        for (qsizetype r = 0; r < fonte.rowCount(); ++r) {
            const auto valor = [&](int o, const FieldDef &campo) -> Value {
                const FieldDef &lido = fonte.fields()[o];
                // A nested table where the server has a value is the reader's to refuse.
                if (lido.type == FieldType::Dataset)
                    return Value();
                Value v = fonte.value(r, o);
                // A value of the column's own type is what the import sends (one the column does
                // not hold, and one it does not convert, are the reader's to refuse).
                if (packet::isNull(v) || (lido.type == campo.type && lido.scale == campo.scale))
                    return v;
                std::optional<Value> convertido = ValorNaColuna(packet::toVariant(v), campo);
                return convertido ? std::move(*convertido) : v;
            };
            const packet::DeltaRow linha
                = LinhaInserida(campos, posicoes, origem, valor, tabela, c);
            std::vector<std::pair<int, const packet::Table *>> detalhes;
            for (qsizetype i = 0; i < campos.size(); ++i) {
                const int o = origem[size_t(i)];
                const packet::Table *n
                    = o < 0 || !Aninhada(campos[i]) ? nullptr : fonte.nestedAt(r, o);
                if (n && n->rowCount() > 0)
                    detalhes.emplace_back(int(i), n);
            }
            m_delta.insertRow(linha.current, {}, qsizetype(detalhes.size()));
            esvaziar();
            for (const auto &[i, n] : detalhes) {
                m_delta.detail(i);
                escrever(*n, campos[i].fields, campos[i].name, c);
            }
        }
    }

    QByteArray m_saida;
    packet::CborWriter m_escritor;
    packet::DeltaWriter m_delta;
    qint64 m_bytes = 0;
};

// The stored undertaking of that code removed by its key alone (the database removes its nested
// rows with it), so nothing of it needs reading first.
packet::Delta Remocao(const QList<FieldDef> &campos, qint64 codigo)
{
    packet::Delta d;
    for (const FieldDef &f : campos) {
        if (f.name.compare(tb_empreendimento::empr_nr_codigo, Qt::CaseInsensitive) == 0)
            d.fields.append(f);
    }
    packet::DeltaRow r;
    r.change = packet::Change::Delete;
    r.original = {Value {codigo}};
    d.rows.push_back(std::move(r));
    return d;
}

QString Codigo(qint64 codigo, int digitos)
{
    return QStringLiteral("%1").arg(codigo, digitos, 10, QLatin1Char('0'));
}

// " da obra 02": the work of the insertion a refused row lies in, by the path the server gives
// (the header's row, then a nested table and its row, alternately: "0/qryEmpreendimentoObra/1/
// qryEmpreendimentoObraOrcamento"); empty for a row outside the works.
QString DaObra(const packet::Delta &insercao, const data::ErroAplicacao &e)
{
    if (e.caminho.size() < 4 || e.caminho[1].compare(Obras, Qt::CaseInsensitive) != 0
        || insercao.rows.empty())
        return QString();
    const size_t linha = size_t(e.caminho[2].toInt());
    for (const auto &[campo, obras] : insercao.rows.front().details) {
        if (insercao.fields[campo].name.compare(Obras, Qt::CaseInsensitive) != 0 || !obras
            || linha >= obras->rows.size())
            continue;
        for (qsizetype i = 0; i < obras->fields.size(); ++i) {
            if (obras->fields[i].name.compare(
                    tb_empreendimento_obra::obra_nr_codigo, Qt::CaseInsensitive)
                == 0)
                return QStringLiteral(" da obra %1")
                    .arg(Codigo(Inteiro(&obras->rows[linha].current[size_t(i)]), 2));
        }
    }
    return QString();
}

// The server's refusal of a row of the insertion in the terms of the source: the table and row
// of it the database refused, and for a repeated key the columns the rows share (but the
// undertaking's code, which the import gives every row).
QString MotivoRecusa(const data::ErroAplicacao &e, const packet::Delta &insercao, qint64 codigo)
{
    const bool cabecalho = e.caminho.isEmpty();
    if (e.tipo == QLatin1String("chave") && cabecalho)
        return QStringLiteral("já existe um empreendimento cadastrado com o número %1.")
            .arg(Codigo(codigo, 5));
    const QString tabela = cabecalho ? NomeTabela(QString()) : e.caminho.last();
    const QString obra = DaObra(insercao, e);
    if (e.tipo == QLatin1String("chave")) {
        QStringList colunas;
        for (const QString &c : e.campos) {
            if (c.compare(tb_empreendimento::empr_nr_codigo, Qt::CaseInsensitive) != 0)
                colunas.append(c.toLower());
        }
        return QStringLiteral("a tabela %1%2 traz mais de uma linha com os mesmos valores em %3 "
                              "(a linha %4 repete uma anterior).")
            .arg(tabela, obra, colunas.join(QStringLiteral(", ")), QString::number(e.linha + 1));
    }
    if (cabecalho)
        return QStringLiteral("o banco de dados recusou o empreendimento: %1").arg(e.mensagem);
    return QStringLiteral("o banco de dados recusou a linha %1 da tabela %2%3: %4")
        .arg(QString::number(e.linha + 1), tabela, obra, e.mensagem);
}

void Aplicar(data::ConnectionBroker &broker, const packet::Delta &delta, qint64 codigo)
{
    const data::ResultadoAplicacao r = broker.ApplyUpdates(Provedor, delta, 0);
    if (r.erros == 0)
        return;
    if (r.linhas.empty())
        throw RecusaImportacao(QStringLiteral("o servidor o recusou."));
    const data::ErroAplicacao &e = r.linhas.front();
    if (delta.rows.front().change == packet::Change::Delete)
        throw RecusaImportacao(QStringLiteral(
            "o empreendimento cadastrado com o número %1 não pode ser substituído: %2")
                                   .arg(Codigo(codigo, 5),
                                       data::MensagemDaRecusa(e, nullptr, packet::Change::Delete)));
    throw RecusaImportacao(MotivoRecusa(e, delta, codigo));
}

// The notice of the works set over the whole schedule.
QString AvisoObrasAjustadas(const QList<qint64> &obras, int periodos)
{
    if (obras.isEmpty())
        return QString();
    QStringList codigos;
    for (qint64 o : obras)
        codigos.append(Codigo(o, 2));
    const QString ultima = codigos.takeLast();
    const QString lista = codigos.isEmpty()
        ? ultima
        : codigos.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultima;
    return (obras.size() == 1
                   ? QStringLiteral("A obra %1 não cabia no cronograma do empreendimento, de %2 "
                                    "períodos, e passou a ocupá-lo todo, do período 1 ao %2.")
                   : QStringLiteral("As obras %1 não cabiam no cronograma do empreendimento, de "
                                    "%2 períodos, e passaram a ocupá-lo todo, do período 1 ao %2."))
               .arg(lista, QString::number(periodos))
        + QStringLiteral(" Confira o cronograma físico-financeiro importado.");
}

} // namespace

bool EmpreendimentoGuardado(data::ConnectionBroker &broker, qint64 codigo)
{
    return !broker
                .GetRecords(QStringLiteral("dspSQL"), {{QStringLiteral("codigo"), codigo}},
                    QStringLiteral("SELECT empr_nr_codigo FROM tb_empreendimento "
                                   "WHERE empr_nr_codigo = :codigo"))
                .rows.empty();
}

qint64 CodigoLivreEmpreendimento(data::ConnectionBroker &broker)
{
    const packet::Dataset d
        = broker.GetRecords(QStringLiteral("dspSQL"), {}, budget::SqlCodigoNovoEmpreendimento());
    return CodigoLivreDaConsulta(d.rows.empty() || d.fields.isEmpty()
            ? QVariant()
            : packet::toVariant(d.rows.front().front()));
}

qint64 CodigoLivreDaConsulta(const QVariant &resposta)
{
    const qint64 c = resposta.isNull() ? 0 : resposta.toLongLong();
    if (!CodigoEmpreendimentoValido(c))
        throw Erro(QStringLiteral("Não há código livre para um novo empreendimento: os códigos de "
                                  "1 a 2.147.483.647 estão todos em uso."));
    return c;
}

packet::Delta DeltaImportacaoEmpreendimento(const packet::Dataset &fonte,
    const QList<packet::FieldDef> &campos, qint64 codigo, const QDateTime &agora)
{
    Contexto c {codigo, agora, 0, {}};
    return *Insercao(fonte, campos, QString(), c);
}

qint64 TamanhoRequisicaoImportacao(const packet::Table &fonte,
    const QList<packet::FieldDef> &campos, qint64 codigo, const QDateTime &agora)
{
    Contexto c {codigo, agora, 0, {}};
    const qint64 delta = MedidaInsercao().medir(fonte, campos, c);
    // The request around it: {"call": "ApplyUpdates", "args": [provider, 24(delta), 0, ""]},
    // the delta a byte string whose head grows with its length.
    const qint64 semDelta
        = remote::montarQuadro(remote::montarRequisicao(QStringLiteral("ApplyUpdates"),
                                   {Provedor, remote::valorPacote(QByteArray()), 0, QString()}))
              .size();
    char cabeca[packet::CborWriter::maxHeadSize];
    return semDelta - 1 + packet::CborWriter::headAt(cabeca, 2, quint64(delta)) + delta;
}

// The company's code the import settles in the header (an INTEGER, at most 5 bytes) takes at most
// `folga` bytes more than the file's; the registration time is the day's last millisecond, the
// widest.
QString ForaDaRequisicao(const packet::Table &fonte, const QList<FieldDef> &campos, qint64 limite)
{
    constexpr qint64 folga = 8;
    QList<FieldDef> servidor = campos;
    servidor.removeIf([](const FieldDef &f) {
        return f.name.compare(ColunaEmpresa(), Qt::CaseInsensitive) == 0;
    });
    const QDateTime agora(QDate::currentDate(), QTime(23, 59, 59, 999));
    const qint64 quadro
        = TamanhoRequisicaoImportacao(fonte, servidor, MaiorCodigoEmpreendimento, agora) + folga;
    if (!remote::quadroExcede(quadro, limite))
        return QString();
    const qint64 corpo = quadro - remote::TamanhoCabecalho;
    return QStringLiteral("o empreendimento que ele traz é gravado de uma só vez, numa só "
                          "mensagem ao servidor, e ela teria %1, acima dos %2 que o servidor "
                          "recebe. Para importá-lo, %3.")
        .arg(remote::textoBytes(corpo), remote::textoBytes(limite),
            remote::comoAumentarLimiteRequisicao(corpo));
}

RecusaImportacao::RecusaImportacao(const QString &motivo)
    : Erro(QStringLiteral("O empreendimento não pode ser importado: ") + motivo)
    , m_motivo(motivo)
{ }

QString ImportarEmpreendimento(data::ConnectionBroker &broker, const packet::Dataset &fonte,
    qint64 codigo, bool substituir, const QDateTime &agora)
{
    const QList<FieldDef> campos = CamposEmpreendimento(broker);
    Contexto c {codigo, agora, 0, {}};
    const packet::DeltaPtr insercao = Insercao(fonte, campos, QString(), c);
    data::EmTransacao(broker, [&] {
        if (const std::optional<qint64> empresa = ResolverEmpresa(broker, fonte))
            Linha(campos, Posicoes(campos), insercao->rows.front())
                .definir(tb_empreendimento::empr_nr_codigo_empresa, *empresa);
        if (substituir)
            Aplicar(broker, Remocao(campos, codigo), codigo);
        Aplicar(broker, *insercao, codigo);
    });
    return AvisoObrasAjustadas(c.obrasAjustadas, c.periodos);
}

} // namespace vosk::budgetio
