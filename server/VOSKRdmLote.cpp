// GravarCalculoLote: what the batch composition calculation writes of one table, in the
// session's transaction (the batch's bracket of one period). The client sends the rows that
// change as one dataset; each row is written by its key through a statement prepared once
// for the table, its values bound. The tables and their columns are the server's own: the
// client names a table of the list, and its fields must be that table's columns.
#include "packet/PacketCodec.h"
#include "remote/Argumentos.h"
#include "remote/Erros.h"
#include "server/VOSKRdmTransacao.h"
#include "server/firebird/Statement.h"
#include "server/providers/Direitos.h"

#include <QStringList>

#include <memory>

namespace vosk::server {

namespace {

// A table the batch writes: its key, the columns it computes, and whether it adds and removes
// rows (the analytic rows) or only changes them.
struct TabelaLote
{
    // nome is both matched, ignoring case, against the table name the client sends and placed as
    // it stands into the SQL text of every statement built for the table.
    QLatin1String nome;
    // The key columns, in the order the packet's fields after OPERACAO must list them; they form
    // each WHERE clause and the first columns of an INSERT.
    QStringList chaves;
    // The computed columns, which follow the key in the packet; an UPDATE sets all of them and
    // nothing else.
    QStringList valores;
    bool insereEExclui = false;
};

// The key shared by the tables priced per period: the source, the given code column, then year,
// month and order, so ChaveFontePeriodo("SERV_NR_CODIGO") yields five columns.
QStringList ChaveFontePeriodo(const char *codigo)
{
    return {QStringLiteral("FONT_SG_FONTE"), QLatin1String(codigo), QStringLiteral("PERI_NR_ANO"),
        QStringLiteral("PERI_NR_MES"), QStringLiteral("PERI_NR_ORDEM")};
}

// The six cost columns that both composition tables compute; TB_COMPOSICAO uses them alone,
// TB_COMPOSICAO_RESUMO appends them after its four quantity columns.
const QStringList SeisCustos
    = {QStringLiteral("COMP_VL_CUSTO_UNITARIO"), QStringLiteral("COMP_VL_CUSTO_ENCARGO"),
        QStringLiteral("COMP_VL_CUSTO_PRODUTIVO"), QStringLiteral("COMP_VL_CUSTO_IMPRODUTIVO"),
        QStringLiteral("COMP_VL_CUSTO_TOTAL"), QStringLiteral("COMP_VL_TOTAL_ENCARGO")};

// A function-local static built on first call, so every TabelaLote reference handed out stays
// valid for the program's life; GravacaoTabela keeps such a reference in m_tabela.
const std::vector<TabelaLote> &TabelasLote()
{
    static const std::vector<TabelaLote> tabelas = {
        {QLatin1String("TB_INSUMO_PRECO_EQUIPAMENTO"), ChaveFontePeriodo("INSU_NR_CODIGO"),
            {QStringLiteral("IPEQ_VL_DEPRECIACAO"), QStringLiteral("IPEQ_VL_JUROS"),
                QStringLiteral("IPEQ_VL_MANUTENCAO"), QStringLiteral("IPEQ_VL_MATERIAL"),
                QStringLiteral("IPEQ_VL_PESSOAL"), QStringLiteral("IPEQ_VL_PRODUTIVO"),
                QStringLiteral("IPEQ_VL_IMPRODUTIVO")}},
        {QLatin1String("TB_SERVICO"),
            {QStringLiteral("FONT_SG_FONTE"), QStringLiteral("SERV_NR_CODIGO")},
            {QStringLiteral("SERV_NR_NIVEL")}},
        {QLatin1String("TB_SERVICO_PRECO"), ChaveFontePeriodo("SERV_NR_CODIGO"),
            {QStringLiteral("SVPR_VL_EQUIPAMENTO"), QStringLiteral("SVPR_VL_MATERIAL"),
                QStringLiteral("SVPR_VL_MAODEOBRA"), QStringLiteral("SVPR_VL_ENCARGOSOCIAL"),
                QStringLiteral("SVPR_VL_TERCEIRO"), QStringLiteral("SVPR_VL_UNITARIO")}},
        {QLatin1String("TB_COMPOSICAO"),
            ChaveFontePeriodo("SERV_NR_CODIGO")
                + QStringList {QStringLiteral("COMP_IN_TIPO"), QStringLiteral("COMP_SG_FONTE"),
                    QStringLiteral("COMP_NR_CODIGO")},
            SeisCustos},
        {QLatin1String("TB_COMPOSICAO_RESUMO"),
            ChaveFontePeriodo("SERV_NR_CODIGO")
                + QStringList {QStringLiteral("FONT_SG_FONTE_INSU"),
                    QStringLiteral("INSU_NR_CODIGO")},
            QStringList {QStringLiteral("INSU_QN_QUANTIDADE"), QStringLiteral("INSU_QN_PRODUTIVA"),
                QStringLiteral("INSU_QN_IMPRODUTIVA"), QStringLiteral("COMP_IN_INSUMO")}
                + SeisCustos,
            true},
    };
    return tabelas;
}

// Linear search over the listed tables; a name not in the list throws, naming the table in lower
// case, before the rights check, the decoding or any transaction.
const TabelaLote &TabelaDeNome(const QString &nome)
{
    for (const TabelaLote &t : TabelasLote()) {
        if (nome.compare(t.nome, Qt::CaseInsensitive) == 0)
            return t;
    }
    throw remote::ErroChamada(
        QStringLiteral("O cálculo em lote não grava a tabela %1; nada foi gravado.")
            .arg(nome.toLower()));
}

// Joins "column = ?" pieces: Igualdades({"A", "B"}, " AND ") gives "A = ? AND B = ?"; an empty
// list gives an empty string.
QString Igualdades(const QStringList &colunas, const QString &separador)
{
    QStringList partes;
    for (const QString &c : colunas)
        partes.append(c + QStringLiteral(" = ?"));
    return partes.join(separador);
}

// The statements of a table, prepared at their first use; each row must touch one row.
class GravacaoTabela
{
public:
    // Holds references to the transaction and the table entry, so the object must not outlive the
    // naTransacao callback that builds it.
    GravacaoTabela(fb::Transaction &t, const TabelaLote &tabela)
        : m_transacao(t)
        , m_tabela(tabela)
    { }

    void gravar(const packet::Row &linha)
    {
        // Guards all the indexing below; for TB_SERVICO a row needs 1 + 2 keys + 1 value = 4
        // fields.
        if (linha.size() != size_t(1 + m_tabela.chaves.size() + m_tabela.valores.size()))
            throw remote::ErroChamada(
                QStringLiteral("Uma linha enviada não tem os campos de %1; nada foi gravado.")
                    .arg(m_tabela.nome.toString().toLower()));
        // The code must be a one-character text; a null, a number or a longer text leaves op as a
        // null QChar, which matches no branch and reaches the final throw.
        const auto *operacao = std::get_if<QString>(&linha.front());
        const QChar op = operacao && operacao->size() == 1 ? operacao->front() : QChar();
        const size_t chaves = size_t(m_tabela.chaves.size());
        if (op == u'A') {
            // The values, then the key: the order of the UPDATE's markers.
            preparar(m_alterar,
                QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(m_tabela.nome, Igualdades(m_tabela.valores, QStringLiteral(", ")),
                        Igualdades(m_tabela.chaves, QStringLiteral(" AND "))));
            // Values bind to markers 0 to valores-1 from packet position 1+chaves onward, then the
            // keys follow; for TB_SERVICO, linha[3] goes to marker 0 and linha[1], linha[2] to
            // markers 1 and 2.
            for (size_t i = 0; i < size_t(m_tabela.valores.size()); ++i)
                m_alterar->definir(int(i), linha[1 + chaves + i]);
            for (size_t i = 0; i < chaves; ++i)
                m_alterar->definir(int(size_t(m_tabela.valores.size()) + i), linha[1 + i]);
            executar(*m_alterar, linha);
        } else if (op == u'I' && m_tabela.insereEExclui) {
            // One marker per column; the column list is key then values, the packet's own order,
            // so packet field i binds to marker i-1.
            QStringList marcas;
            for (qsizetype i = 0; i < m_tabela.chaves.size() + m_tabela.valores.size(); ++i)
                marcas.append(QStringLiteral("?"));
            preparar(m_inserir,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(m_tabela.nome, (m_tabela.chaves + m_tabela.valores).join(u','),
                        marcas.join(u',')));
            for (size_t i = 1; i < linha.size(); ++i)
                m_inserir->definir(int(i - 1), linha[i]);
            executar(*m_inserir, linha);
        } else if (op == u'E' && m_tabela.insereEExclui) {
            // The DELETE binds only the key; the values sent with an E row are not used.
            preparar(m_excluir,
                QStringLiteral("DELETE FROM %1 WHERE %2")
                    .arg(m_tabela.nome, Igualdades(m_tabela.chaves, QStringLiteral(" AND "))));
            for (size_t i = 0; i < chaves; ++i)
                m_excluir->definir(int(i), linha[1 + i]);
            executar(*m_excluir, linha);
        } else {
            throw remote::ErroChamada(
                QStringLiteral("O cálculo em lote não faz a operação \"%1\" em %2; nada foi "
                               "gravado.")
                    .arg(operacao ? *operacao : QString(), m_tabela.nome.toString().toLower()));
        }
    }

private:
    // Builds the statement only on the first row that needs it and reuses it for every later row,
    // so a table that receives only A rows never prepares its INSERT or DELETE.
    void preparar(std::unique_ptr<fb::Statement> &comando, const QString &sql)
    {
        if (!comando)
            comando = std::make_unique<fb::Statement>(m_transacao, sql, false);
    }

    // Any count but exactly one, zero for a key not found or more than one, throws with the row's
    // key fields converted to text and joined by commas.
    void executar(fb::Statement &comando, const packet::Row &linha)
    {
        if (comando.executar() == 1)
            return;
        QStringList chave;
        for (qsizetype i = 0; i < m_tabela.chaves.size(); ++i)
            chave.append(packet::toText(linha[size_t(1 + i)]));
        throw remote::ErroChamada(
            QStringLiteral("O cálculo em lote não achou a linha (%1) de %2; nada foi gravado.")
                .arg(chave.join(QStringLiteral(", ")), m_tabela.nome.toString().toLower()));
    }

    fb::Transaction &m_transacao;
    const TabelaLote &m_tabela;
    // Each stays null until preparar first builds it; all three are released with this object at
    // the end of the callback.
    std::unique_ptr<fb::Statement> m_alterar, m_inserir, m_excluir;
};

// The packet's fields must be "OPERACAO" and then the table's columns, in order.
void exigirCampos(const packet::Dataset &linhas, const TabelaLote &tabela)
{
    // The expected list is OPERACAO, the keys, then the values; names match ignoring case and the
    // counts must be equal, so an extra, missing or reordered column fails.
    const QStringList esperados
        = QStringList {QStringLiteral("OPERACAO")} + tabela.chaves + tabela.valores;
    bool iguais = linhas.fields.size() == esperados.size();
    for (qsizetype i = 0; iguais && i < esperados.size(); ++i)
        iguais = linhas.fields[i].name.compare(esperados[i], Qt::CaseInsensitive) == 0;
    if (!iguais)
        throw remote::ErroChamada(
            QStringLiteral("Os campos enviados não são os de %1; nada foi gravado.")
                .arg(tabela.nome.toString().toLower()));
}

} // namespace

// Takes two arguments, the table name and the packet; an unknown table, a refused profile, an
// undecodable packet and mismatched fields all throw before naTransacao opens or joins a
// transaction.
QCborArray TVOSKObjectServer::GravarCalculoLote(const QCborArray &args)
{
    const remote::Argumentos a(QStringLiteral("GravarCalculoLote"), args);
    a.exigirQuantidade(2);
    const TabelaLote &tabela = TabelaDeNome(a.texto(0));
    // The rights check uses the name from the table list, not the text the client sent.
    const QString recusa = providers::recusaDeAlteracao(m_perfil, tabela.nome);
    if (!recusa.isEmpty())
        throw remote::ErroChamada(recusa);
    packet::Dataset linhas;
    QString erro;
    if (!packet::decodeDataset(a.pacote(1), &linhas, &erro))
        throw remote::ErroChamada(erro);
    exigirCampos(linhas, tabela);
    // All rows pass through one GravacaoTabela, so each statement is prepared once per call; the
    // count returned is the number of rows sent, as each row either touches exactly one row or
    // throws.
    const qint64 gravadas = naTransacao([&](fb::Transaction &t) {
        GravacaoTabela gravacao(t, tabela);
        for (const packet::Row &linha : linhas.rows)
            gravacao.gravar(linha);
        return qint64(linhas.rows.size());
    });
    return {gravadas};
}

} // namespace vosk::server
