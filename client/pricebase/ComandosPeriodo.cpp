/*
 * Builds the SELECT statements that read the price base for export or publication, one per
 * numbered table, optionally filtered by period and by a list of sources. PrepararComando then
 * binds named parameters: the :fontes placeholder is expanded into one numbered parameter per
 * source, and period parameters are added only when the statement names them. NomeTabelaComando
 * recovers the table or view name from a built statement.
 */
#include "client/pricebase/ComandosPeriodo.h"
#include "client/tabelas/TbPeriodo.h"

#include "core/Erro.h"

namespace vosk::pricebase {

namespace {

// The trailing blank lets further text be appended to a statement ending in this filter.
const QString FiltroPeriodo
    = QStringLiteral("peri_nr_ano = :peri_nr_ano AND peri_nr_mes = :peri_nr_mes AND "
                     "peri_nr_ordem = :peri_nr_ordem ");

enum class Filtro : quint8 { Nenhum, Periodo, Fontes, FontesPeriodo };

// For example, ("tb_insumo", Fontes) gives "SELECT * FROM tb_insumo WHERE font_sg_fonte IN
// (:fontes) "; with no filter only "SELECT * FROM tb_insumo " remains.
QString Comando(const QString &tabela, Filtro filtro)
{
    const QString inicio = QStringLiteral("SELECT * FROM ") + tabela + u' ';
    switch (filtro) {
    case Filtro::Periodo:
        return inicio + QStringLiteral("WHERE ") + FiltroPeriodo;
    case Filtro::Fontes:
        return inicio + QStringLiteral("WHERE font_sg_fonte IN (:fontes) ");
    case Filtro::FontesPeriodo:
        return inicio + QStringLiteral("WHERE font_sg_fonte IN (:fontes) AND ") + FiltroPeriodo;
    case Filtro::Nenhum:
        break;
    }
    return inicio;
}

// Matches the database type ignoring case, so "firebird" counts as well.
bool Firebird(const QString &tipoBanco)
{
    return tipoBanco.compare(QLatin1String("FIREBIRD"), Qt::CaseInsensitive) == 0;
}

struct Leitura
{
    const char *tabela;
    Filtro filtro;
};

} // namespace

const QList<TabelaExportacao> &TabelasExportacao()
{
    // Sixteen entries, numbered 1 to 16 in the same order as ComandoExportacao's table.
    static const QList<TabelaExportacao> tabelas = {
        {1, QStringLiteral("Períodos"), 1},
        {2, QStringLiteral("Planilha Padrão de B.D.I."), 2},
        {3, QStringLiteral("Planilha Padrão de Encargo Social"), 3},
        {4, QStringLiteral("Fontes"), 9},
        {5, QStringLiteral("Índices"), 10},
        {6, QStringLiteral("Valores dos Índices"), 11},
        {7, QStringLiteral("Grupos de Insumos"), 12},
        {8, QStringLiteral("Grupos de Serviços"), 13},
        {9, QStringLiteral("Insumos"), 14},
        {10, QStringLiteral("Preço dos Insumos"), 15},
        {11, QStringLiteral("Preço dos Equipamentos"), 16},
        {12, QStringLiteral("Preço da Mão-de-Obra dos Equip."), 17},
        {13, QStringLiteral("Serviços"), 18},
        {14, QStringLiteral("Preço dos Serviços"), 19},
        {15, QStringLiteral("Composição dos Serviços"), 20},
        {16, QStringLiteral("Resumo da Composição"), 21},
    };
    return tabelas;
}

QString ComandoExportacao(int numero, const QString &tipoBanco)
{
    // Indexed by number minus one; entry 12 has no fixed name and takes a database-dependent table
    // name below.
    static const Leitura leituras[] = {{"tb_periodo", Filtro::Periodo}, {"tb_bdi", Filtro::Nenhum},
        {"tb_encargo_social", Filtro::Periodo}, {"tb_fonte", Filtro::Fontes},
        {"tb_indice", Filtro::Nenhum}, {"tb_indice_periodo", Filtro::Periodo},
        {"tb_grupo_insumo", Filtro::Nenhum}, {"tb_grupo_servico", Filtro::Nenhum},
        {"tb_insumo", Filtro::Fontes}, {"tb_insumo_preco", Filtro::FontesPeriodo},
        {"tb_insumo_preco_equipamento", Filtro::FontesPeriodo}, {nullptr, Filtro::FontesPeriodo},
        {"tb_servico", Filtro::Fontes}, {"tb_servico_preco", Filtro::FontesPeriodo},
        {"tb_composicao", Filtro::FontesPeriodo}, {"tb_composicao_resumo", Filtro::FontesPeriodo}};
    if (numero < 1 || numero > 16)
        throw Erro(QStringLiteral("Tabela de exportação %1 desconhecida.").arg(numero));
    const Leitura &l = leituras[numero - 1];
    // Number 4 returns a fixed statement, so the tb_fonte entry above is never used.
    if (numero == 4) // the sources: the filter without its trailing blank
        return QStringLiteral("SELECT * FROM tb_fonte WHERE font_sg_fonte IN (:fontes)");
    // For example, number 12 on a "FIREBIRD" database reads tb_insumo_preco_equip_mao filtered by
    // sources and period; on any other type it reads tb_insumo_preco_equipamento_maodeobra.
    const QString tabela = l.tabela ? QLatin1String(l.tabela)
        : Firebird(tipoBanco)       ? QStringLiteral("tb_insumo_preco_equip_mao")
                                    : QStringLiteral("tb_insumo_preco_equipamento_maodeobra");
    return Comando(tabela, l.filtro);
}

QString ComandoPublicacao(int numero, const QString &tipoBanco)
{
    // Twenty-one views in number order; entry 17 is named by database type the same way as export
    // entry 12.
    static const Leitura leituras[] = {{"vw_periodo", Filtro::Periodo}, {"vw_bdi", Filtro::Nenhum},
        {"vw_encargo_social", Filtro::Periodo}, {"vw_encargo_social_2", Filtro::Periodo},
        {"vw_admin_local_01", Filtro::Nenhum}, {"vw_admin_local_02", Filtro::Nenhum},
        {"vw_admin_local_03", Filtro::Nenhum}, {"vw_insumo_frete", Filtro::Nenhum},
        {"vw_fonte", Filtro::Fontes}, {"vw_indice", Filtro::Nenhum},
        {"vw_indice_periodo", Filtro::Periodo}, {"vw_grupo_insumo", Filtro::Nenhum},
        {"vw_grupo_servico", Filtro::Nenhum}, {"vw_insumo", Filtro::Fontes},
        {"vw_insumo_preco", Filtro::FontesPeriodo},
        {"vw_insumo_preco_equipamento", Filtro::FontesPeriodo}, {nullptr, Filtro::FontesPeriodo},
        {"vw_servico", Filtro::Fontes}, {"vw_servico_preco", Filtro::FontesPeriodo},
        {"vw_composicao", Filtro::FontesPeriodo}, {"vw_composicao_resumo", Filtro::FontesPeriodo}};
    if (numero < 1 || numero > 21)
        throw Erro(QStringLiteral("Tabela de publicação %1 desconhecida.").arg(numero));
    const Leitura &l = leituras[numero - 1];
    const QString vista = l.tabela ? QLatin1String(l.tabela)
        : Firebird(tipoBanco)      ? QStringLiteral("vw_insumo_preco_equip_mao")
                                   : QStringLiteral("vw_insumo_preco_equipamento_maodeobra");
    return Comando(vista, l.filtro);
}

QString NomeTabelaComando(const QString &comando)
{
    // mid(14) skips the 14 characters of "SELECT * FROM ", so the command must start with exactly
    // that text; "SELECT * FROM tb_fonte WHERE ..." gives "TB_FONTE".
    return comando.mid(14).section(u' ', 0, 0).toUpper();
}

ComandoPreparado PrepararComando(
    const QString &comando, const QStringList &fontes, const Periodo &periodo)
{
    ComandoPreparado c {comando, {}};
    // Only the first :fontes is expanded; 7 is the length of ":fontes".
    const qsizetype fontesEm = c.sql.indexOf(QLatin1String(":fontes"));
    if (fontesEm >= 0) {
        // An empty source list is rejected only when the statement uses the placeholder.
        if (fontes.isEmpty())
            throw Erro(QStringLiteral("Favor selecionar ao menos uma fonte!"));
        QStringList marcadores;
        // For example, sources {"A", "B"} turn ":fontes" into ":fonte_1, :fonte_2", binding
        // fonte_1 to "A" and fonte_2 to "B"; the parameter names carry no colon.
        for (qsizetype i = 0; i < fontes.size(); ++i) {
            const QString nome = QStringLiteral("fonte_%1").arg(i + 1);
            marcadores.append(u':' + nome);
            c.parametros.emplace_back(nome, fontes[i]);
        }
        c.sql.replace(fontesEm, 7, marcadores.join(QStringLiteral(", ")));
    }
    const std::pair<QLatin1String, int> valores[] = {{tb_periodo::peri_nr_ano, periodo.ano},
        {tb_periodo::peri_nr_mes, periodo.mes}, {tb_periodo::peri_nr_ordem, periodo.ordem}};
    // A period value is bound only when ":" plus its column name appears in the statement, so
    // statements without the period filter get no period parameters.
    for (const auto &[nome, valor] : valores) {
        if (c.sql.contains(u':' + nome))
            c.parametros.emplace_back(nome, qint64(valor));
    }
    return c;
}

} // namespace vosk::pricebase
