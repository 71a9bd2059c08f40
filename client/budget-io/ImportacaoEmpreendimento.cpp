#include "client/budget-io/ImportacaoEmpreendimento.h"

#include "client/budget-io/ArquivoEmpreendimento.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/budget/campos/CamposObra.h"
#include "client/budget/campos/CamposOrcamento.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/MensagemRecusa.h"
#include "client/data/Transacao.h"
#include "core/Erro.h"
#include "packet/PacketVariant.h"

namespace vosk::budgetio {

namespace {

namespace cemp = budget::campos::empreendimento;
namespace cobra = budget::campos::obra;
namespace corc = budget::campos::orcamento;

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

// A row of the delta and its columns, set and read by name.
class Linha
{
public:
    Linha(const QList<FieldDef> &campos, packet::DeltaRow &r)
        : m_campos(campos)
        , m_r(r)
    { }

    const Value *valor(const QString &nome) const
    {
        const int i = posicao(nome);
        return i < 0 ? nullptr : &m_r.current[size_t(i)];
    }
    bool vazio(const QString &nome) const
    {
        const Value *v = valor(nome);
        return v && Vazio(*v);
    }
    void definir(const QString &nome, const QVariant &v) const
    {
        const int i = posicao(nome);
        if (i < 0)
            return;
        const FieldDef &f = m_campos[i];
        if (const std::optional<Value> valor = packet::fromVariant(v, f.type, f.scale)) {
            m_r.current[size_t(i)] = *valor;
            m_r.changed[size_t(i)] = !packet::isNull(*valor);
        }
    }
    void padrao(const QString &nome, const QVariant &v) const
    {
        if (vazio(nome))
            definir(nome, v);
    }

private:
    int posicao(const QString &nome) const
    {
        for (qsizetype i = 0; i < m_campos.size(); ++i) {
            if (m_campos[i].name.compare(nome, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }

    const QList<FieldDef> &m_campos;
    packet::DeltaRow &m_r;
};

// The value of the source converted to the server's column when their types differ (a number
// of another width); null when it does not fit.
Value Convertido(const Value &v, const FieldDef &f)
{
    if (packet::isNull(v))
        return v;
    const std::optional<Value> c = packet::fromVariant(packet::toVariant(v), f.type, f.scale);
    return c ? *c : Value {};
}

struct Contexto
{
    qint64 codigo = 0;
    QDateTime agora;
    QVariant periodos; // the new header's schedule periods, for its works
};

void Ajustar(const QString &tabela, const Linha &l, Contexto &c)
{
    l.definir(cemp::Codigo, c.codigo);
    if (tabela.isEmpty()) {
        l.padrao(cemp::CalculoTransporte, QStringLiteral("N"));
        l.padrao(cemp::CalculoRefeicao, QStringLiteral("N"));
        l.definir(cemp::DataCadastro, c.agora);
        if (l.vazio(cemp::TipoEncargoSocial2)) {
            l.definir(cemp::TipoEncargoSocial2, QStringLiteral("A"));
            l.definir(cemp::EncargoSocial2, 0);
        }
        const Value *periodos = l.valor(cemp::PeriodosCronograma);
        c.periodos = periodos ? packet::toVariant(*periodos) : QVariant();
    } else if (tabela.compare(Obras, Qt::CaseInsensitive) == 0) {
        l.definir(cobra::PeriodoInicio, 1);
        l.definir(cobra::PeriodosCronograma, c.periodos);
    } else if (tabela.compare(Orcamento, Qt::CaseInsensitive) == 0) {
        l.padrao(corc::TipoValor, QStringLiteral("V"));
        const Value *servico = l.valor(corc::CodigoItem);
        const auto *codigoServico = servico ? std::get_if<qint64>(servico) : nullptr;
        if (!l.vazio(corc::Fonte) && l.valor(corc::Fonte) && codigoServico && *codigoServico > 0)
            l.padrao(corc::ServicoInsumo, QStringLiteral("S"));
        const Value *item = l.valor(corc::TipoItem);
        if (item && packet::toVariant(*item).toString() == QLatin1String("G"))
            l.padrao(corc::Identacao, QStringLiteral("N"));
    }
}

packet::DeltaPtr Insercao(
    const packet::Dataset &fonte, const QList<FieldDef> &campos, const QString &tabela, Contexto &c)
{
    auto delta = std::make_shared<packet::Delta>();
    delta->fields = campos;
    std::vector<int> origem(size_t(campos.size()));
    for (qsizetype i = 0; i < campos.size(); ++i)
        origem[size_t(i)] = fonte.indexOf(campos[i].name);
    for (const packet::Row &linhaFonte : fonte.rows) {
        packet::DeltaRow r;
        r.change = packet::Change::Insert;
        r.current.resize(size_t(campos.size()));
        r.changed.assign(size_t(campos.size()), false);
        for (qsizetype i = 0; i < campos.size(); ++i) {
            const int o = origem[size_t(i)];
            if (o < 0 || campos[i].type == FieldType::Dataset)
                continue;
            r.current[size_t(i)] = Convertido(linhaFonte[size_t(o)], campos[i]);
            r.changed[size_t(i)] = !packet::isNull(r.current[size_t(i)]);
        }
        Ajustar(tabela, Linha(campos, r), c);
        for (qsizetype i = 0; i < campos.size(); ++i) {
            const int o = origem[size_t(i)];
            if (o < 0 || campos[i].type != FieldType::Dataset
                || campos[i].name.compare(Frete, Qt::CaseInsensitive) == 0)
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

// The stored undertaking of that code removed by its key alone (the database removes its nested
// rows with it), so nothing of it needs reading first.
packet::Delta Remocao(const QList<FieldDef> &campos, qint64 codigo)
{
    packet::Delta d;
    for (const FieldDef &f : campos) {
        if (f.name.compare(cemp::Codigo, Qt::CaseInsensitive) == 0)
            d.fields.append(f);
    }
    packet::DeltaRow r;
    r.change = packet::Change::Delete;
    r.original = {Value {codigo}};
    d.rows.push_back(std::move(r));
    return d;
}

void Aplicar(data::ConnectionBroker &broker, const packet::Delta &delta, packet::Change mudanca)
{
    const data::ResultadoAplicacao r = broker.ApplyUpdates(Provedor, delta, 0);
    if (r.erros == 0)
        return;
    if (r.linhas.empty())
        throw Erro(QStringLiteral("O servidor recusou o empreendimento importado."));
    const data::ErroAplicacao &e = r.linhas.front();
    throw Erro(e.tipo.isEmpty() ? e.mensagem : data::MensagemDaRecusa(e, nullptr, mudanca));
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
    const qint64 c = d.rows.empty() || d.fields.isEmpty()
        ? 0
        : packet::toVariant(d.rows.front().front()).toLongLong();
    return c > 0 ? c : 1;
}

packet::Delta DeltaImportacaoEmpreendimento(const packet::Dataset &fonte,
    const QList<packet::FieldDef> &campos, qint64 codigo, const QDateTime &agora)
{
    Contexto c {codigo, agora, {}};
    return *Insercao(fonte, campos, QString(), c);
}

void ImportarEmpreendimento(data::ConnectionBroker &broker, const packet::Dataset &fonte,
    qint64 codigo, bool substituir, const QDateTime &agora)
{
    const QList<FieldDef> campos = CamposEmpreendimento(broker);
    const packet::Delta insercao = DeltaImportacaoEmpreendimento(fonte, campos, codigo, agora);
    data::EmTransacao(broker, [&] {
        if (substituir)
            Aplicar(broker, Remocao(campos, codigo), packet::Change::Delete);
        Aplicar(broker, insercao, packet::Change::Insert);
    });
}

} // namespace vosk::budgetio
