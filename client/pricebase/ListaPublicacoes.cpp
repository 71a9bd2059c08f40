/*
 * Reads and writes the published-package list. Its rows are kept newest first, ordered by four key
 * fields that are looked up by name on each call; a missing key field raises Erro. Also finds the
 * SHA-256 that the list records for a given package key.
 */
#include "client/pricebase/ListaPublicacoes.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbPublicacaoInternet.h"

#include "core/Erro.h"
#include "packet/PacketXml.h"

#include <algorithm>
#include <array>

namespace vosk::pricebase {

namespace {

// The array's order is the key's order (year, month, order, annex), and Chave builds the key in
// that same order.
const std::array<QString, 4> CamposChave = {tb_periodo::peri_nr_ano, tb_periodo::peri_nr_mes,
    tb_periodo::peri_nr_ordem, tb_publicacao_internet::pubi_nr_anexo};

std::array<int, 4> PosicoesChave(const packet::Dataset &lista)
{
    std::array<int, 4> p {};
    for (size_t i = 0; i < p.size(); ++i) {
        p[i] = lista.indexOf(CamposChave[i]);
        // The error names the first key field the list lacks.
        if (p[i] < 0)
            throw Erro(QStringLiteral("A lista de pacotes publicados não traz o campo %1.")
                           .arg(CamposChave[i]));
    }
    return p;
}

int Numero(const packet::Value &v)
{
    // Only 64-bit integer values count here; a null or any other type reads as 0.
    const qint64 *n = std::get_if<qint64>(&v);
    return n ? int(*n) : 0;
}

ChavePacote Chave(const std::array<int, 4> &p, const packet::Row &linha)
{
    return {Numero(linha[p[0]]), Numero(linha[p[1]]), Numero(linha[p[2]]), Numero(linha[p[3]])};
}

} // namespace

void OrdenarMaisRecentes(packet::Dataset &publicacoes)
{
    const std::array<int, 4> p = PosicoesChave(publicacoes);
    // Passing b before a reverses the comparison, which gives descending order. stable_sort keeps
    // rows with equal keys in their original order.
    std::stable_sort(publicacoes.rows.begin(), publicacoes.rows.end(),
        [&p](const packet::Row &a, const packet::Row &b) { return Chave(p, b) < Chave(p, a); });
}

packet::Dataset LerListaPublicacoes(const QByteArray &xml)
{
    // The size is checked before parsing, so an oversized file is refused without being parsed.
    // The message gives both the size and the limit.
    if (xml.size() > LimiteListaPublicacoes)
        throw Erro(QStringLiteral("A lista de pacotes publicados tem %1 bytes, acima do limite "
                                  "de %2 bytes.")
                       .arg(xml.size())
                       .arg(LimiteListaPublicacoes));
    packet::Dataset lista;
    QString erro;
    // A parse failure throws with the parser's own reason.
    if (!packet::datasetFromXml(xml, &lista, &erro))
        throw Erro(erro);
    // Sorting also checks the key fields, so a list without them is refused here.
    OrdenarMaisRecentes(lista);
    return lista;
}

QByteArray XmlListaPublicacoes(packet::Dataset publicacoes)
{
    // The dataset is taken by value, so sorting it leaves the caller's rows in their order.
    OrdenarMaisRecentes(publicacoes);
    QByteArray xml;
    QString erro;
    if (!packet::datasetToXml(publicacoes, &xml, &erro))
        throw Erro(erro);
    return xml;
}

ChavePacote ChaveDaLinha(const packet::Dataset &lista, const packet::Row &linha)
{
    return Chave(PosicoesChave(lista), linha);
}

QByteArray Sha256DaLista(const packet::Dataset &lista, const ChavePacote &chave)
{
    const std::array<int, 4> p = PosicoesChave(lista);
    const int resumo = lista.indexOf(tb_publicacao_internet::pubi_tx_sha256);
    // A list without the hash column gives an empty result. So does a matching row whose value is
    // not text.
    if (resumo < 0)
        return {};
    for (const packet::Row &linha : lista.rows) {
        // The first row with the key wins; any later rows with the same key are not looked at.
        if (Chave(p, linha) == chave) {
            const QString *texto = std::get_if<QString>(&linha[resumo]);
            // The text is trimmed and lower-cased before use, so it can be compared byte for byte
            // with a lower-case hexadecimal digest.
            return texto ? texto->trimmed().toLower().toLatin1() : QByteArray();
        }
    }
    return {};
}

} // namespace vosk::pricebase
