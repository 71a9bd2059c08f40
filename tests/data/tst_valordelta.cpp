// The delta's value for an apply, made with one copy of its bytes, is the one the general path
// makes (remote::valorPacote over encodeDelta), value and wire bytes alike.

#include "client/data/ValorDelta.h"
#include "packet/PacketCodec.h"
#include "remote/Mensagens.h"
#include "tests/data/AmostrasDados.h"

#include <QTest>

using namespace vosk;

namespace {

packet::DeltaRow alteracao(const packet::Row &antes, const packet::Row &depois)
{
    packet::DeltaRow d;
    d.change = packet::Change::Modify;
    d.original = antes;
    d.current = depois;
    for (size_t i = 0; i < antes.size(); ++i)
        d.changed.push_back(!(antes[i] == depois[i]));
    return d;
}

// `linhas` rows of the sample inputs changed, their descriptions `tamanho` characters long; with
// `aninhado`, the last row carries a nested delta of one insertion.
packet::Delta delta(int linhas, int tamanho, bool aninhado)
{
    const packet::Dataset insumos = amostras::insumos();
    packet::Delta d;
    d.fields = insumos.fields;
    for (int i = 0; i < linhas; ++i) {
        const packet::Row &antes = insumos.rows.at(size_t(i) % insumos.rows.size());
        packet::Row depois = antes;
        depois[1] = QString(tamanho, QChar(u'a' + i % 26));
        d.rows.push_back(alteracao(antes, depois));
    }
    if (aninhado && !d.rows.empty()) {
        auto detalhe = std::make_shared<packet::Delta>();
        detalhe->fields = insumos.fields;
        packet::DeltaRow novo;
        novo.current = insumos.rows.front();
        novo.changed.assign(novo.current.size(), true);
        detalhe->rows.push_back(novo);
        d.rows.back().details.emplace_back(0, detalhe);
    }
    return d;
}

} // namespace

class TstValorDelta : public QObject
{
    Q_OBJECT
private slots:
    void igualAoGeral_data();
    void igualAoGeral();
};

void TstValorDelta::igualAoGeral_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<bool>("aninhado");
    QTest::newRow("sem linhas") << 0 << 0 << false;
    QTest::newRow("uma linha, head de 1 byte") << 1 << 3 << false;
    QTest::newRow("aninhado") << 3 << 10 << true;
    QTest::newRow("acima de 255 bytes") << 20 << 20 << false;
    QTest::newRow("acima de 64 KiB") << 2000 << 60 << true;
}

void TstValorDelta::igualAoGeral()
{
    QFETCH(int, linhas);
    QFETCH(int, tamanho);
    QFETCH(bool, aninhado);
    const packet::Delta d = delta(linhas, tamanho, aninhado);
    const QCborValue geral = remote::valorPacote(packet::encodeDelta(d));
    const QCborValue rapido = data::valorDelta(d);
    QCOMPARE(rapido, geral);
    QCOMPARE(rapido.toCbor(), geral.toCbor());
    QCOMPARE(remote::bytesDoPacote(rapido), std::optional<QByteArray>(packet::encodeDelta(d)));
}

QTEST_GUILESS_MAIN(TstValorDelta)
#include "tst_valordelta.moc"
