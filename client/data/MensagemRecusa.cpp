/*
 * Builds the message shown when the server refuses a row, from the refusal's kind (erro.tipo) and
 * the fields it names, quoted by their captions in the dataset. Rotulos turns the names into the
 * quoted list, and MensagemDaRecusa picks a sentence by kind and by one field or several. It falls
 * back on erro.mensagem whenever a caption cannot be found or the kind is not one it knows.
 */
#include "client/data/MensagemRecusa.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/Field.h"

#include <optional>

namespace vosk::data {

namespace {

// "'Sigla'", "'Ano' e 'Mês'", "'Ano', 'Mês' e 'Ordem'": the fields by their captions; nothing
// when one of them is not in the dataset.
std::optional<QString> Rotulos(const QStringList &campos, const ClientDataSet *conjunto)
{
    // A single unknown field name is enough to give up on the list, so the caller falls back on
    // the server's text.
    if (!conjunto || campos.isEmpty())
        return std::nullopt;
    QStringList citados;
    for (const QString &nome : campos) {
        const Field *f = conjunto->findField(nome);
        if (!f)
            return std::nullopt;
        citados.append(u'\'' + f->rotulo().trimmed() + u'\'');
    }
    // The last caption is joined with " e ": three captions give "'Ano', 'Mês' e 'Ordem'", and one
    // gives just "'Sigla'".
    const QString ultimo = citados.takeLast();
    return citados.isEmpty() ? ultimo
                             : citados.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

} // namespace

QString MensagemDaRecusa(
    const ErroAplicacao &erro, const ClientDataSet *conjunto, packet::Change mudanca)
{
    // Checked before the captions, so a refused delete of a referenced record gets its message
    // even when no fields are named or found.
    if (erro.tipo == QLatin1String("referenciado") && mudanca == packet::Change::Delete)
        return QStringLiteral("O registro não pode ser excluído: há outros registros que "
                              "dependem dele.");
    const std::optional<QString> nomes = Rotulos(erro.campos, conjunto);
    if (!nomes)
        return erro.mensagem;
    // Chooses singular or plural wording by the number of fields named.
    const bool um = erro.campos.size() == 1;
    if (erro.tipo == QLatin1String("chave"))
        return um ? QStringLiteral("Já existe um registro com este valor em %1; informe outro e "
                                   "salve de novo.")
                        .arg(*nomes)
                  : QStringLiteral("Já existe um registro com estes valores em %1; informe "
                                   "outros e salve de novo.")
                        .arg(*nomes);
    if (erro.tipo == QLatin1String("referencia"))
        return um ? QStringLiteral("O valor de %1 não corresponde a nenhum registro cadastrado.")
                        .arg(*nomes)
                  : QStringLiteral("Os valores de %1 não correspondem a nenhum registro "
                                   "cadastrado.")
                        .arg(*nomes);
    if (erro.tipo == QLatin1String("referenciado"))
        return QStringLiteral("%1 não pode ser alterado: há outros registros que dependem deste.")
            .arg(*nomes);
    if (erro.tipo == QLatin1String("obrigatorio"))
        return QStringLiteral("O campo %1 deve ter um valor.").arg(*nomes);
    if (erro.tipo == QLatin1String("verificacao"))
        return QStringLiteral("O valor de %1 não é aceito pelo banco de dados.").arg(*nomes);
    return erro.mensagem;
}

} // namespace vosk::data
