#include "server/providers/LeituraProvedor.h"

#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/providers/Catalogo.h"
#include "server/providers/TextoSql.h"

#include <memory>

namespace vosk::providers {

namespace {

void tornarUnicos(QList<packet::FieldDef> &campos)
{
    QStringList nomes;
    for (const packet::FieldDef &f : campos)
        nomes.append(f.name);
    nomes = providers::nomesUnicos(nomes);
    for (int i = 0; i < campos.size(); ++i)
        campos[i].name = nomes.at(i);
}

int posicao(const QList<packet::FieldDef> &campos, const QString &nome)
{
    for (int i = 0; i < campos.size(); ++i) {
        if (campos.at(i).name.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// One query of the tree, prepared once and run for every master row.
struct No
{
    std::unique_ptr<fb::Statement> comando;
    QList<packet::FieldDef> campos; // its own fields, then one dataset field per detail
    int proprios = 0; // how many of `campos` the query itself returns
    std::vector<std::pair<int, int>> ligacao; // parameter position -> master field position
    std::vector<No> filhos;
};

No preparar(fb::Transaction &t, const Consulta &c, const QString &sql)
{
    No no;
    no.comando = std::make_unique<fb::Statement>(t, sql);
    no.campos = no.comando->campos();
    tornarUnicos(no.campos);
    no.proprios = int(no.campos.size());
    for (packet::FieldDef &f : no.campos)
        f.key = c.chaves.contains(f.name, Qt::CaseInsensitive);
    for (const Consulta &d : c.detalhes) {
        No filho = preparar(t, d, d.sql);
        const QStringList &parametros = filho.comando->parametros();
        for (int i = 0; i < parametros.size(); ++i) {
            const int p = posicao(no.campos, parametros.at(i));
            if (p < 0)
                throw fb::Erro(QStringLiteral("A consulta %1 não tem o campo %2 que %3 pede.")
                                   .arg(c.nome, parametros.at(i), d.nome));
            filho.ligacao.emplace_back(i, p);
        }
        packet::FieldDef campo;
        campo.name = d.nome;
        campo.type = packet::FieldType::Dataset;
        campo.fields = filho.campos;
        no.campos.append(campo);
        no.filhos.push_back(std::move(filho));
    }
    return no;
}

// The bytes a row takes at least in the answer's packet (a text's UTF-8 takes no fewer bytes
// than its UTF-16 units; a nested dataset's rows are counted as they are read).
qint64 tamanhoMinimo(const packet::Row &linha)
{
    qint64 bytes = 1;
    for (const packet::Value &v : linha) {
        if (const auto *texto = std::get_if<QString>(&v))
            bytes += texto->size();
        else if (const auto *dados = std::get_if<QByteArray>(&v))
            bytes += dados->size();
        ++bytes;
    }
    return bytes;
}

// What the rows read so far will take at least, against the answer's limit.
struct Medida
{
    qint64 limite = 0;
    qint64 lidos = 0;

    void somar(const packet::Row &linha)
    {
        lidos += tamanhoMinimo(linha);
        if (limite > 0 && lidos > limite)
            throw RespostaExcedida {};
    }
};

packet::DatasetPtr rodar(No &no, Medida &medida);

void completar(No &no, packet::Row &linha, Medida &medida)
{
    for (No &filho : no.filhos) {
        for (const auto &[parametro, campo] : filho.ligacao)
            filho.comando->definir(parametro, linha.at(campo));
        linha.emplace_back(std::in_place_type<packet::DatasetPtr>, rodar(filho, medida));
    }
}

packet::DatasetPtr rodar(No &no, Medida &medida)
{
    auto ds = std::make_shared<packet::Dataset>();
    ds->fields = no.campos;
    no.comando->percorrer([&](const packet::Row &r) {
        medida.somar(r);
        ds->rows.push_back(r);
        return true;
    });
    // Details run after the master's cursor is closed: one open cursor per query at a time.
    for (packet::Row &linha : ds->rows)
        completar(no, linha, medida);
    return ds;
}

} // namespace

packet::Dataset lerConsulta(fb::Transaction &transacao, const Consulta &consulta,
    const QString &sql, const packet::Params &params, qint64 limiteBytes)
{
    No raiz = preparar(transacao, consulta, sql);
    raiz.comando->definir(params);
    Medida medida {limiteBytes};
    return std::move(*rodar(raiz, medida));
}

QList<packet::FieldDef> camposDaConsulta(
    fb::Transaction &transacao, const Consulta &consulta, const QString &sql)
{
    return preparar(transacao, consulta, sql).campos;
}

} // namespace vosk::providers
