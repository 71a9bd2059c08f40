/*
 * A version-guarded cache of query descriptions, keyed by database name and the query's address,
 * with each access under the mutex.
 */
#include "server/providers/DescricoesConsultas.h"

#include "server/providers/NivelAplicacao.h"

namespace vosk::providers {

DescricoesConsultas::Descricao DescricoesConsultas::achar(
    const QString &banco, const Consulta &consulta, quint64 versao) const
{
    const QMutexLocker trava(&m_mutex);
    // Any other version, older or newer, misses, so the caller describes the query again.
    if (versao != m_versao)
        return nullptr;
    const auto it = m_descricoes.find({banco, &consulta});
    return it == m_descricoes.end() ? nullptr : it->second;
}

void DescricoesConsultas::guardar(
    const QString &banco, const Consulta &consulta, quint64 versao, Descricao descricao)
{
    const QMutexLocker trava(&m_mutex);
    if (versao < m_versao)
        return; // taken under a structure already replaced
    // The first description under a newer version drops the rest and makes that version current.
    if (versao > m_versao) {
        m_descricoes.clear();
        m_versao = versao;
    }
    m_descricoes[{banco, &consulta}] = std::move(descricao);
}

void DescricoesConsultas::esquecer()
{
    const QMutexLocker trava(&m_mutex);
    m_descricoes.clear();
}

} // namespace vosk::providers
