/*
 * Generates the SQL of table queries, packs option bits into providers, and looks providers and
 * nested queries up by name. The catalogue is built once, on the first call to catalogo, into a
 * static vector that is never changed afterwards. The pointers the lookups return therefore stay
 * valid for the whole run.
 */
#include "server/providers/Catalogo.h"

#include "server/providers/CatalogoInterno.h"

namespace vosk::providers {

namespace interno {

QString selecionarTudo(const QString &tabela, const QStringList &por, const QString &resto)
{
    // Table and parameter names are upper-cased. For example, tabela "tb_insumo" with por
    // {"font_sg_fonte", "insu_nr_codigo"} gives SELECT * FROM TB_INSUMO WHERE FONT_SG_FONTE =
    // :FONT_SG_FONTE AND INSU_NR_CODIGO = :INSU_NR_CODIGO.
    QString sql = QStringLiteral("SELECT * FROM ") + tabela.toUpper();
    for (int i = 0; i < por.size(); ++i) {
        const QString nome = por.at(i).toUpper();
        sql += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + nome
            + QStringLiteral(" = :") + nome;
    }
    // resto is appended unchanged. A resto that begins with AND needs a non-empty por, and one
    // that begins with WHERE needs an empty por.
    return sql + resto;
}

Consulta deTabela(const QString &nome, const QString &tabela, const QStringList &por,
    const QStringList &chaves, std::vector<Consulta> detalhes, const QString &resto)
{
    return {nome, selecionarTudo(tabela, por, resto), tabela, chaves, std::move(detalhes)};
}

Consulta propria(const QString &nome, const QString &sql, const QStringList &chaves,
    std::vector<Consulta> detalhes)
{
    return {nome, sql, QString(), chaves, std::move(detalhes)};
}

Provedor provedor(const QString &nome, Consulta consulta, ModoAtualizacao modo, int opcoes)
{
    Provedor p;
    p.nome = nome;
    p.consulta = std::move(consulta);
    p.modo = modo;
    // Each option is one bit of opcoes, so SomenteLeitura | Cascata (3) sets both flags.
    p.somenteLeitura = opcoes & SomenteLeitura;
    p.cascata = opcoes & Cascata;
    p.textoLivre = opcoes & TextoLivre;
    return p;
}

} // namespace interno

std::vector<Provedor> montarCatalogo(); // CatalogoProvedores.cpp

const std::vector<Provedor> &catalogo()
{
    static const std::vector<Provedor> provedores = montarCatalogo();
    return provedores;
}

const Provedor *acharProvedor(const QString &nome)
{
    // Linear scan in catalogue order; among names that differ only in case, the first one wins.
    for (const Provedor &p : catalogo()) {
        if (p.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

const Consulta *acharDetalhe(const Consulta &consulta, const QString &nome)
{
    // Only direct children are searched. A grandchild, such as qryInsumoPrecoEquipamento under
    // qryInsumoPreco, needs a second call on the child found.
    for (const Consulta &d : consulta.detalhes) {
        if (d.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

} // namespace vosk::providers
