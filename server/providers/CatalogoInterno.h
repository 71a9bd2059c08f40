#pragma once

// Internal to the catalogue's .cpp files: the builders of its entries and the texts of the
// queries with SQL of their own.

#include "server/providers/Catalogo.h"

namespace vosk::providers::interno {

enum Opcao {
    Nenhuma = 0,
    SomenteLeitura = 1,
    Cascata = 2,
    TextoLivre = 4,
};

// "SELECT * FROM TB_X WHERE A = :A AND B = :B" followed by `resto` (" ORDER BY ...").
QString selecionarTudo(
    const QString &tabela, const QStringList &por = {}, const QString &resto = {});

// Every row of `tabela` filtered by the parameters `por`.
Consulta deTabela(const QString &nome, const QString &tabela, const QStringList &por,
    const QStringList &chaves, std::vector<Consulta> detalhes = {}, const QString &resto = {});
// A query with SQL of its own.
Consulta propria(const QString &nome, const QString &sql, const QStringList &chaves = {},
    std::vector<Consulta> detalhes = {});

Provedor provedor(
    const QString &nome, Consulta consulta, ModoAtualizacao modo, int opcoes = Nenhuma);

// The nested query trees of the providers that carry details.
std::vector<Consulta> detalhesInsumo();
std::vector<Consulta> detalhesServico();
std::vector<Consulta> detalhesEmpreendimento();
std::vector<Consulta> detalhesIndice();
std::vector<Consulta> detalhesGrupoRelatorio();
std::vector<Consulta> detalhesGetServico();
std::vector<Consulta> detalhesGetInsumo();
std::vector<Consulta> detalhesUltPrecoValidoEquipamento();

// The SQL of the queries that have their own, by query name ("qryFindInsumoPreco").
QString sqlPropria(const QString &consulta);

} // namespace vosk::providers::interno
