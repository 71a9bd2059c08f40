#include "client/budget-io/EmpresaTroca.h"

#include "client/data/ConnectionBroker.h"
#include "client/data/MensagemRecusa.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpresa.h"
#include "core/Erro.h"
#include "packet/PacketVariant.h"

namespace vosk::budgetio {

namespace {

const QString Provedor = QStringLiteral("dspEmpresa");

QString Texto(const packet::Dataset &d, const packet::Row &r, QLatin1String coluna)
{
    const int i = d.indexOf(coluna);
    return i < 0 ? QString() : packet::toVariant(r[size_t(i)]).toString().trimmed();
}

QString Digitos(const QString &texto)
{
    QString d;
    for (const QChar c : texto) {
        if (c.isDigit())
            d += c;
    }
    return d;
}

// The same company: the same CNPJ/CPF digits, or, without them, the same name.
bool MesmaEmpresa(const packet::Dataset &a, const packet::Row &ra, const packet::Dataset &b,
    const packet::Row &rb)
{
    const QString documento = Digitos(Texto(a, ra, tb_empresa::empr_nr_cnpj_cpf));
    if (!documento.isEmpty())
        return documento == Digitos(Texto(b, rb, tb_empresa::empr_nr_cnpj_cpf));
    const QString nome = Texto(a, ra, tb_empresa::empr_tx_nome);
    return !nome.isEmpty()
        && nome.compare(Texto(b, rb, tb_empresa::empr_tx_nome), Qt::CaseInsensitive) == 0;
}

// The source's company stored under `codigo`, its columns copied by name onto the server's.
void Guardar(data::ConnectionBroker &broker, const packet::Dataset &guardadas,
    const packet::Dataset &empresa, qint64 codigo)
{
    packet::Delta delta;
    delta.fields = guardadas.fields;
    packet::DeltaRow r;
    r.change = packet::Change::Insert;
    r.current.resize(size_t(delta.fields.size()));
    r.changed.assign(size_t(delta.fields.size()), false);
    for (qsizetype i = 0; i < delta.fields.size(); ++i) {
        const packet::FieldDef &f = delta.fields[i];
        QVariant valor(codigo);
        if (f.name.compare(tb_empresa::empr_nr_codigo, Qt::CaseInsensitive) != 0) {
            const int o = empresa.indexOf(f.name);
            if (o < 0)
                continue;
            valor = packet::toVariant(empresa.rows[0][size_t(o)]);
        }
        const std::optional<packet::Value> v = packet::fromVariant(valor, f.type, f.scale);
        if (!v)
            throw Erro(QStringLiteral("A empresa do empreendimento importado traz na coluna %1 "
                                      "um valor que não cabe nela.")
                           .arg(f.name));
        r.current[size_t(i)] = *v;
        r.changed[size_t(i)] = !packet::isNull(*v);
    }
    delta.rows.push_back(std::move(r));
    const data::ResultadoAplicacao resultado = broker.ApplyUpdates(Provedor, delta, 0);
    if (resultado.erros == 0)
        return;
    if (resultado.linhas.empty())
        throw Erro(QStringLiteral("O servidor recusou a empresa do empreendimento importado."));
    const data::ErroAplicacao &e = resultado.linhas.front();
    throw Erro(
        e.tipo.isEmpty() ? e.mensagem : data::MensagemDaRecusa(e, nullptr, packet::Change::Insert));
}

} // namespace

QString ColunaEmpresa()
{
    return QStringLiteral("qryEmpreendimentoEmpresa");
}

void AnexarEmpresa(data::ConnectionBroker &broker, packet::Dataset &empreendimento)
{
    const int coluna = empreendimento.indexOf(tb_empreendimento::empr_nr_codigo_empresa);
    if (empreendimento.rows.size() != 1 || coluna < 0)
        return;
    const QVariant codigo = packet::toVariant(empreendimento.rows[0][size_t(coluna)]);
    if (codigo.isNull())
        return;
    const packet::Dataset todas = broker.GetRecords(Provedor, {});
    packet::Dataset empresa;
    empresa.fields = todas.fields;
    const int chave = todas.indexOf(tb_empresa::empr_nr_codigo);
    for (const packet::Row &r : todas.rows) {
        if (chave >= 0 && packet::toVariant(r[size_t(chave)]).toLongLong() == codigo.toLongLong())
            empresa.rows.push_back(r);
    }
    if (!empresa.rows.empty())
        RecolocarEmpresa(empreendimento, empresa);
}

std::optional<packet::Dataset> SepararEmpresa(packet::Dataset &empreendimento)
{
    const int coluna = empreendimento.indexOf(ColunaEmpresa());
    if (coluna < 0)
        return std::nullopt;
    const auto recusar = [] {
        throw Erro(QStringLiteral("a coluna %1 deveria trazer a empresa do empreendimento.")
                       .arg(ColunaEmpresa()));
    };
    if (empreendimento.fields[coluna].type != packet::FieldType::Dataset)
        recusar();
    std::optional<packet::Dataset> empresa;
    for (packet::Row &r : empreendimento.rows) {
        const auto *d = std::get_if<packet::DatasetPtr>(&r[size_t(coluna)]);
        if (d && *d && (*d)->rows.size() > 1)
            recusar();
        if (d && *d && !(*d)->rows.empty())
            empresa = **d;
        r.erase(r.begin() + coluna);
    }
    empreendimento.fields.removeAt(coluna);
    return empresa;
}

void RecolocarEmpresa(
    packet::Dataset &empreendimento, const std::optional<packet::Dataset> &empresa)
{
    if (!empresa || empreendimento.rows.size() != 1)
        return;
    packet::FieldDef f;
    f.name = ColunaEmpresa();
    f.type = packet::FieldType::Dataset;
    f.fields = empresa->fields;
    empreendimento.fields.append(f);
    empreendimento.rows[0].push_back(std::make_shared<packet::Dataset>(*empresa));
}

void ResolverEmpresa(data::ConnectionBroker &broker, packet::Dataset &fonte)
{
    const int coluna = fonte.indexOf(ColunaEmpresa());
    const int codigo = fonte.indexOf(tb_empreendimento::empr_nr_codigo_empresa);
    if (coluna < 0 || codigo < 0 || fonte.rows.size() != 1)
        return;
    const auto *aninhada = std::get_if<packet::DatasetPtr>(&fonte.rows[0][size_t(coluna)]);
    if (!aninhada || !*aninhada || (*aninhada)->rows.empty())
        return;
    const packet::Dataset &empresa = **aninhada;
    const packet::Dataset guardadas = broker.GetRecords(Provedor, {});
    const int chave = guardadas.indexOf(tb_empresa::empr_nr_codigo);
    qint64 escolhida = 0;
    for (const packet::Row &r : guardadas.rows) {
        if (chave >= 0 && MesmaEmpresa(empresa, empresa.rows[0], guardadas, r)) {
            escolhida = packet::toVariant(r[size_t(chave)]).toLongLong();
            break;
        }
    }
    if (escolhida <= 0) {
        escolhida = qint64(broker.MaxValue(
                        QString(tb_empresa::Tabela), QString(tb_empresa::empr_nr_codigo), {}))
            + 1;
        Guardar(broker, guardadas, empresa, escolhida);
    }
    const packet::FieldDef &f = fonte.fields[codigo];
    if (const std::optional<packet::Value> v = packet::fromVariant(escolhida, f.type, f.scale))
        fonte.rows[0][size_t(codigo)] = *v;
}

} // namespace vosk::budgetio
