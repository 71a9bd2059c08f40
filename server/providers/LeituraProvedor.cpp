#include "server/providers/LeituraProvedor.h"

#include "packet/DatasetWriter.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/providers/Catalogo.h"
#include "server/providers/TextoSql.h"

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

// A name written in SQL as it stands (no quotes needed).
bool nomeSimples(const QString &nome)
{
    if (nome.isEmpty() || !nome.at(0).isLetter())
        return false;
    for (const QChar c : nome) {
        if (!(c.isDigit() || c == u'_' || c == u'$' || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

// The rows of `detalhe` for every row `mestre` selects: the master's RDB$DB_KEY, the row's
// own (null for a master without rows), the master's columns `ligacoes` names, then the row. A
// LEFT JOIN looks the detail's rows up for each master row under the very conditions its own
// SQL has, "D.f = M.f" for "f = :f", so a row is read for a master exactly when its own SQL
// would read it, in the same order, and a null in the master's field matches nothing.
QString sqlAgrupado(const Consulta &mestre, const Consulta &detalhe)
{
    QString colunas = QStringLiteral("SELECT M.RDB$DB_KEY, D.RDB$DB_KEY");
    QString juncao;
    for (const QString &f : detalhe.filtro) {
        const QString nome = f.toUpper();
        colunas += QStringLiteral(", M.") + nome;
        juncao += (juncao.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("D.")
            + nome + QStringLiteral(" = M.") + nome;
    }
    QString sql = colunas + QStringLiteral(", D.* FROM ") + mestre.tabela.toUpper()
        + QStringLiteral(" M LEFT JOIN ") + detalhe.tabela.toUpper() + QStringLiteral(" D ON ")
        + juncao;
    for (int i = 0; i < mestre.filtro.size(); ++i) {
        const QString nome = mestre.filtro.at(i).toUpper();
        sql += (i == 0 ? QStringLiteral(" WHERE M.") : QStringLiteral(" AND M.")) + nome
            + QStringLiteral(" = :") + nome;
    }
    return sql;
}

bool mesmosNomes(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).compare(b.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

} // namespace

// One query of the tree, prepared once and run for every master row, or read for all the rows
// of its master at once.
struct LeituraConsulta::No
{
    QString nome;
    std::unique_ptr<fb::Statement> comando;
    QList<packet::FieldDef> campos; // its own fields, then one dataset field per detail
    std::vector<std::pair<int, int>> ligacao; // parameter position -> master field position
    std::vector<No> filhos;
    // Its rows for all the rows of its master read at once (sqlAgrupado), with the same
    // parameters as the master's own SQL; null when read once per master row.
    std::unique_ptr<fb::Statement> agrupado;
    std::vector<int> chaveMestre; // the master's fields its rows go with
    fb::LinhasPorMestre guardadas; // the rows read for the rows of one master's master

    No(fb::Transaction &t, const Consulta &c, const QString &sql, LeituraDetalhes modo,
        bool ehDetalhe)
        : nome(c.nome)
        , comando(std::make_unique<fb::Statement>(t, sql))
        , campos(comando->campos())
    {
        tornarUnicos(campos);
        for (packet::FieldDef &f : campos)
            f.key = c.chaves.contains(f.name, Qt::CaseInsensitive);
        for (const Consulta &d : c.detalhes) {
            No filho(t, d, d.sql, modo, true);
            const QStringList &parametros = filho.comando->parametros();
            for (int i = 0; i < parametros.size(); ++i) {
                const int p = posicao(campos, parametros.at(i));
                if (p < 0)
                    throw fb::Erro(QStringLiteral("A consulta %1 não tem o campo %2 que %3 pede.")
                                       .arg(c.nome, parametros.at(i), d.nome));
                filho.ligacao.emplace_back(i, p);
            }
            if (ehDetalhe && modo == LeituraDetalhes::Agrupados)
                filho.agrupar(t, c, *this, d);
            packet::FieldDef campo;
            campo.name = d.nome;
            campo.type = packet::FieldType::Dataset;
            campo.fields = filho.campos;
            campos.append(campo);
            filhos.push_back(std::move(filho));
        }
    }

    // Prepares the reading of its rows for all of a master's rows at once where both queries
    // are the catalogue's plain selections and every value crosses unchanged: each parameter
    // is a column of the master's table of its own type, and the join's columns are its own
    // SQL's. Otherwise it stays read once per master row.
    void agrupar(fb::Transaction &t, const Consulta &cm, const No &mestre, const Consulta &cd)
    {
        if (!cm.selecaoSimples || !cd.selecaoSimples || cd.filtro.isEmpty()
            || !mesmosNomes(comando->parametros(), cd.filtro))
            return;
        const std::vector<fb::TipoColuna> tiposMestre = mestre.comando->tiposDosCampos();
        const std::vector<fb::TipoColuna> parametros = comando->tiposDosParametros();
        std::vector<int> chave;
        for (const auto &[parametro, campo] : ligacao) {
            const QString &nome = mestre.campos.at(campo).name;
            if (nome.compare(cd.filtro.at(parametro), Qt::CaseInsensitive) != 0
                || !nomeSimples(nome.toUpper()) || !tiposMestre.at(size_t(campo)).naLinha
                || !(tiposMestre.at(size_t(campo)) == parametros.at(size_t(parametro))))
                return;
            chave.push_back(campo);
        }
        std::unique_ptr<fb::Statement> lote;
        try {
            lote = std::make_unique<fb::Statement>(t, sqlAgrupado(cm, cd));
        } catch (const fb::Erro &) {
            return; // read once per master row, as its own SQL says
        }
        std::vector<fb::TipoColuna> esperados
            = {lote->tiposDosCampos().at(0), lote->tiposDosCampos().at(1)};
        for (const int campo : chave)
            esperados.push_back(tiposMestre.at(size_t(campo)));
        for (const fb::TipoColuna &tipo : comando->tiposDosCampos())
            esperados.push_back(tipo);
        if (lote->tiposDosCampos() != esperados
            || !mesmosNomes(lote->parametros(), mestre.comando->parametros())
            || lote->tiposDosParametros() != mestre.comando->tiposDosParametros())
            return;
        agrupado = std::move(lote);
        chaveMestre = std::move(chave);
    }

    void listarAgrupados(QStringList &nomes) const
    {
        for (const No &filho : filhos) {
            if (filho.agrupado)
                nomes.append(filho.nome);
            filho.listarAgrupados(nomes);
        }
    }

    void vincular(fb::Transaction &t)
    {
        comando->vincular(t);
        if (agrupado)
            agrupado->vincular(t);
        guardadas.esvaziar();
        for (No &filho : filhos)
            filho.vincular(t);
    }

    // Its parameters, and those of its details read at once (its own SQL's), from the master
    // row; then those details' rows for all its rows.
    void ligar(const fb::Statement::LinhaLida &mestre)
    {
        for (const auto &[parametro, campo] : ligacao) {
            const packet::Value valor = mestre.valor(campo);
            comando->definir(parametro, valor);
            for (No &filho : filhos) {
                if (filho.agrupado)
                    filho.agrupado->definir(parametro, valor);
            }
        }
        lerAgrupados();
    }

    void lerAgrupados()
    {
        for (No &filho : filhos) {
            if (filho.agrupado)
                filho.agrupado->guardarPorMestre(filho.guardadas, int(filho.chaveMestre.size()));
        }
    }

    void esvaziar()
    {
        for (No &filho : filhos) {
            filho.guardadas.esvaziar();
            filho.esvaziar();
        }
    }

    // What follows each of its rows: every detail's rows, while its own cursor is open (a
    // detail read per row is a statement of its own, with one cursor open at a time).
    std::function<void(const fb::Statement::LinhaLida &)> detalhes(
        packet::DatasetWriter &w, qint64 limite)
    {
        if (filhos.empty())
            return {};
        return [this, &w, limite](const fb::Statement::LinhaLida &linha) {
            for (No &filho : filhos) {
                w.beginDataset(filho.campos);
                filho.escreverDoMestre(w, linha, limite);
                w.endDataset();
            }
        };
    }

    // Its rows for one master row.
    void escreverDoMestre(
        packet::DatasetWriter &w, const fb::Statement::LinhaLida &mestre, qint64 limite)
    {
        ligar(mestre);
        if (agrupado && guardadas.validas())
            agrupado->escreverGuardadas(
                w, guardadas, mestre.chave(chaveMestre), detalhes(w, limite), limite);
        else
            comando->escreverLinhas(w, {}, detalhes(w, limite), limite);
    }
};

LeituraConsulta::LeituraConsulta(fb::Transaction &transacao, const Consulta &consulta,
    const QString &sql, LeituraDetalhes detalhes)
    : m_raiz(std::make_unique<No>(transacao, consulta, sql, detalhes, false))
{ }

LeituraConsulta::~LeituraConsulta() = default;

void LeituraConsulta::vincular(fb::Transaction &transacao)
{
    m_raiz->vincular(transacao);
}

fb::TipoComandoSql LeituraConsulta::tipo() const
{
    return m_raiz->comando->tipo();
}

const QList<packet::FieldDef> &LeituraConsulta::campos() const
{
    return m_raiz->campos;
}

QStringList LeituraConsulta::agrupados() const
{
    QStringList nomes;
    m_raiz->listarAgrupados(nomes);
    return nomes;
}

void LeituraConsulta::escrever(packet::DatasetWriter &escritor, const packet::Params &params,
    const std::vector<bool> &nulos, qint64 limiteBytes)
{
    m_raiz->comando->definir(params);
    escritor.begin(m_raiz->campos);
    m_raiz->comando->escreverLinhas(
        escritor, nulos, m_raiz->detalhes(escritor, limiteBytes), limiteBytes);
    escritor.end();
    m_raiz->esvaziar();
}

QList<packet::FieldDef> camposDaConsulta(
    fb::Transaction &transacao, const Consulta &consulta, const QString &sql)
{
    return LeituraConsulta(transacao, consulta, sql, LeituraDetalhes::PorLinha).campos();
}

} // namespace vosk::providers
