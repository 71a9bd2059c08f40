/*
 * Tests RecusaItemComposicao, which returns the refusal text for an item typed into a composition
 * row, or an empty string when the row is accepted. The item is an input ('I') or an auxiliary
 * service ('S'), and its code is checked against a price base at March 2024. A stub base answers
 * Servico and Insumo from two key sets: a listed key gets a pointer to a fixed member and any
 * other key gets null. Its successor lookups return nothing. Each data row gives the kind, the
 * code, whether the undertaking holds the item itself, and the expected message.
 */
#include "client/budget/calc/ComposicaoDigitada.h"

#include <QSet>
#include <QTest>

using namespace vosk;
using namespace vosk::budget;

namespace {

// The price base at the reference period: the services and inputs it prices there.
class BaseDeTeste : public BaseReferencia
{
public:
    // The priced keys. A key missing from the matching set makes that lookup return null.
    QSet<ChaveItem> servicos, insumos;

    const ServicoBase *Servico(const ChaveItem &chave) override
    {
        // Every listed key gets the same default-constructed object, so these rows depend only on
        // whether the pointer is null.
        return servicos.contains(chave) ? &m_servico : nullptr;
    }
    const InsumoBase *Insumo(const ChaveItem &chave) override
    {
        return insumos.contains(chave) ? &m_insumo : nullptr;
    }
    // No key has a successor, so a code is never resolved through a replacement item.
    std::optional<ChaveItem> SucessorServico(const ChaveItem &) override { return {}; }
    std::optional<ChaveItem> SucessorInsumo(const ChaveItem &) override { return {}; }

private:
    ServicoBase m_servico;
    InsumoBase m_insumo;
};

// The period passed to each check; the expected messages render it as <março/2024-1>.
const pricebase::Periodo Marco2024 {2024, 3, 1};

} // namespace

class TesteComposicaoDigitada : public QObject
{
    Q_OBJECT

private slots:
    void item_data();
    void item();
};

void TesteComposicaoDigitada::item_data()
{
    QTest::addColumn<QChar>("tipo");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<bool>("proprio");
    QTest::addColumn<QString>("recusa");

    const QString semInsumo = QStringLiteral("O insumo informado não existe ou não tem preço para "
                                             "o período de <março/2024-1>, favor corrigir.");
    const QString semServico
        = QStringLiteral("O serviço auxiliar informado não existe ou não tem preço para o "
                         "período de <março/2024-1>, favor corrigir.");
    // An empty expected string means the row is accepted.
    QTest::newRow("input priced in the base") << QChar(u'I') << 10 << false << QString();
    QTest::newRow("auxiliary service priced in the base")
        << QChar(u'S') << 20 << false << QString();
    // Code 11 is in neither set, yet marking it as the undertaking's own item accepts it.
    QTest::newRow("input the undertaking holds, not in the base")
        << QChar(u'I') << 11 << true << QString();
    QTest::newRow("service the undertaking holds, not in the base")
        << QChar(u'S') << 21 << true << QString();
    QTest::newRow("unknown input") << QChar(u'I') << 11 << false << semInsumo;
    QTest::newRow("unknown service") << QChar(u'S') << 21 << false << semServico;
    // Code 20 is priced only as a service, so on an input row it is refused: the kind decides
    // which set is consulted.
    QTest::newRow("a service's code on an input row") << QChar(u'I') << 20 << false << semInsumo;
    QTest::newRow("an input's code on a service row") << QChar(u'S') << 10 << false << semServico;
    // Codes 0 and -5 are in neither set, yet both give no refusal.
    QTest::newRow("nothing typed yet") << QChar(u'I') << 0 << false << QString();
    QTest::newRow("negative code") << QChar(u'S') << -5 << false << QString();
}

void TesteComposicaoDigitada::item()
{
    QFETCH(QChar, tipo);
    QFETCH(int, codigo);
    QFETCH(bool, proprio);
    QFETCH(QString, recusa);
    BaseDeTeste base;
    // Both keys share the prefix "VOSK", and input 10 and service 20 are the only priced items.
    base.insumos.insert({QStringLiteral("VOSK"), 10});
    base.servicos.insert({QStringLiteral("VOSK"), 20});
    QCOMPARE(RecusaItemComposicao(tipo, {QStringLiteral("VOSK"), codigo}, proprio, base, Marco2024),
        recusa);
}

QTEST_GUILESS_MAIN(TesteComposicaoDigitada)
#include "tst_composicaodigitada.moc"
