// Files: the packet form (CBOR with its tag) and the XML data-packet form.

#include "client/data/ClientDataSet.h"

#include "core/Erro.h"
#include "packet/PacketFile.h"
#include "packet/PacketXml.h"

#include <QFile>

namespace vosk::data {

// Writes the current data as XML when asked, otherwise in the packet file form. A failed save
// throws with the writer's own message, or with a generic one naming the path when that message
// came back empty.
void ClientDataSet::saveToFile(const QString &path, FileFormat format) const
{
    const packet::Dataset dados = data();
    QString erro;
    const bool ok = format == FileFormat::Xml ? packet::saveXml(path, dados, &erro)
                                              : packet::saveFile(path, dados, &erro);
    if (!ok)
        throw Erro(erro.isEmpty()
                ? QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path)
                : erro);
}

void ClientDataSet::loadFromFile(const QString &path)
{
    QFile arquivo(path);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível abrir o arquivo %1: %2.")
                       .arg(path, arquivo.errorString()));
    const QByteArray bytes = arquivo.readAll();
    QString erro;
    // The packet form is recognised from the bytes themselves and anything else is read as XML, so
    // the file's extension plays no part; both routes hand their result to setData.
    if (packet::looksLikePacketFile(bytes)) {
        packet::Table tabela;
        if (!packet::decodeFile(bytes, &tabela, &erro))
            throw Erro(QStringLiteral("O arquivo %1 não pôde ser lido: %2").arg(path, erro));
        setData(std::move(tabela));
        return;
    }
    packet::Dataset dados;
    if (!packet::datasetFromXml(bytes, &dados, &erro))
        throw Erro(QStringLiteral("O arquivo %1 não pôde ser lido: %2").arg(path, erro));
    setData(std::move(dados));
}

} // namespace vosk::data
