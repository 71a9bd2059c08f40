/*
 * Sets up a test installation: the server starts, an admin user with the given profile is created,
 * and the broker logs in with it. A failure at any step is kept as text in m_erro rather than
 * thrown, so tests check pronto() first. Linhas and LinhasDe turn query results into sorted text
 * rows. Retrato joins those rows for a fixed list of tables so that two snapshots can be compared.
 */
#include "tests/pricebase/Instalacao.h"

#include "core/Erro.h"
#include "tests/data/EntrarComBroker.h"

Instalacao::Instalacao(const QString &modelo, const QString &perfil)
    : srv(modelo)
{
    // If the server did not start, its error is kept and no user or login is attempted.
    if (!srv.pronto()) {
        m_erro = srv.erro();
        return;
    }
    try {
        srv.criarUsuario(QStringLiteral("admin"), QStringLiteral("segredo"), perfil);
        entrarComBroker(broker, srv.porta(), QStringLiteral("admin"), QStringLiteral("segredo"));
    } catch (const std::exception &e) {
        m_erro = QString::fromUtf8(e.what());
    }
}

QStringList Instalacao::Linhas(const QString &sql, const vosk::packet::Params &valores)
{
    return LinhasDe(srv.consultar(sql, valores));
}

QStringList Instalacao::LinhasDe(const vosk::packet::Dataset &d)
{
    QStringList linhas;
    for (const vosk::packet::Row &r : d.rows) {
        QStringList valores;
        // Nulls are written as "null" so they differ from an empty text value in the joined row.
        for (const vosk::packet::Value &v : r)
            valores.append(
                vosk::packet::isNull(v) ? QStringLiteral("null") : vosk::packet::toText(v));
        linhas.append(valores.join(u'|'));
    }
    // Sorted so the result does not depend on the order in which the database returns rows.
    linhas.sort();
    return linhas;
}

QString Instalacao::Retrato(bool comPublicacoes)
{
    QStringList tabelas = {"tb_periodo", "tb_bdi", "tb_encargo_social", "tb_encargo_social_2",
        "tb_admin_local_01", "tb_admin_local_02", "tb_admin_local_03", "tb_insumo_frete",
        "tb_fonte", "tb_indice", "tb_indice_periodo", "tb_grupo_insumo", "tb_grupo_servico",
        "tb_insumo", "tb_insumo_preco", "tb_insumo_preco_equipamento", "tb_insumo_preco_equip_mao",
        "tb_servico", "tb_servico_preco", "tb_composicao", "tb_composicao_resumo", "tb_config"};
    if (comPublicacoes)
        tabelas.append(QStringLiteral("tb_publicacao_internet"));
    QStringList partes;
    // A table with no rows still gives its name line, so an emptied table changes the snapshot.
    for (const QString &t : tabelas)
        partes.append(t + u'\n'
            + Linhas(QStringLiteral("SELECT t.rdb$record_version, t.* FROM %1 t").arg(t))
                  .join(u'\n'));
    return partes.join(QStringLiteral("\n\n"));
}
