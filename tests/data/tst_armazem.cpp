/*
 * Checks ClientDataSet over a row store. Each slot builds its own dataset from
 * amostras::insumos(). The first opens the same rows from a decoded packet::Table and from the
 * packet::Dataset and expects equal data, counts and field values. The second follows an edit
 * through post and cancel: a value set back to what was read logs nothing. The third merges an
 * edit and an append into the table and expects the data, a bookmark and zero pending changes to
 * hold.
 */
#include "client/data/ClientDataSet.h"
#include "packet/PacketCodec.h"
#include "packet/Table.h"
#include "tests/data/AmostrasDados.h"

#include <QTest>

using namespace vosk;
using namespace vosk::data;
using packet::Value;

// The dataset over the row store: rows from a packet::Table read as from a Dataset, changes
// lie over the table until merged, and an edit that changes nothing is no change.
class TstArmazem : public QObject
{
    Q_OBJECT
private slots:
    void tabelaEDatasetAbremIgual();
    void edicaoSemMudancaNaoEAlteracao();
    void mesclarGravaNaTabela();
};

void TstArmazem::tabelaEDatasetAbremIgual()
{
    const packet::Dataset d = amostras::insumos();
    packet::Table t;
    // Encoding the sample and decoding it as a Table gives the second path the same rows as the
    // first, so any difference comes from how each is opened.
    QVERIFY(packet::decodeTable(packet::encodeDataset(d), &t, nullptr));
    ClientDataSet pelaTabela, peloDataset;
    pelaTabela.setData(std::move(t));
    peloDataset.setData(d);
    QVERIFY(pelaTabela.data() == peloDataset.data());
    QCOMPARE(pelaTabela.recordCount(), int(d.rows.size()));
    for (int c = 0; c < pelaTabela.fieldCount(); ++c)
        QCOMPARE(pelaTabela.field(c)->value(), peloDataset.field(c)->value());
}

void TstArmazem::edicaoSemMudancaNaoEAlteracao()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    Field *descricao = ds.field(1);
    const Value lido = descricao->value();
    ds.edit();
    descricao->setValue(QStringLiteral("outro texto"));
    // While editing, oldValue still answers the value read, not the one just set.
    QCOMPARE(descricao->oldValue(), lido);
    QCOMPARE(ds.changeCount(), 0); // nothing posted yet
    descricao->setValue(lido);
    ds.post();
    QCOMPARE(ds.updateStatus(), UpdateStatus::Unmodified);
    QCOMPARE(ds.changeCount(), 0);
    ds.edit();
    descricao->setValue(QStringLiteral("outro texto"));
    ds.post();
    QCOMPARE(ds.updateStatus(), UpdateStatus::Modified);
    QCOMPARE(descricao->oldValue(), lido);
    ds.edit();
    descricao->setValue(QStringLiteral("terceiro"));
    // cancel throws away only the unposted "terceiro"; the posted "outro texto" stays as the one
    // pending change.
    ds.cancel();
    QCOMPARE(descricao->value(), Value(QStringLiteral("outro texto")));
    QCOMPARE(ds.changeCount(), 1);
}

void TstArmazem::mesclarGravaNaTabela()
{
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    const Bookmark primeiro = ds.bookmark();
    ds.last();
    ds.edit();
    ds.field(1)->setValue(QStringLiteral("alterado"));
    ds.post();
    ds.append();
    ds.field(0)->setValue(qint64(999));
    ds.post();
    packet::Dataset esperado = ds.data();
    ds.mergeChangeLog();
    QCOMPARE(ds.changeCount(), 0);
    QVERIFY(ds.data() == esperado);
    // The appended row stays current after the merge, and its value is now also its old value, so
    // nothing of it remains to send.
    QCOMPARE(ds.field(0)->oldValue(), Value(qint64(999)));
    QVERIFY(ds.bookmarkValid(primeiro));
    ds.gotoBookmark(primeiro);
    QCOMPARE(ds.recNo(), 1);
}

QTEST_GUILESS_MAIN(TstArmazem)
#include "tst_armazem.moc"
