// A dataset's events heard by one handler or by several owners: the handlers run in the order
// they were set or added, an owner takes its handler with it, a handler set over another is
// refused loudly, clearing is allowed, and a refusal stops the rest and the operation.

#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "tests/data/AmostrasDados.h"

#include <QTest>

#include <map>
#include <memory>

using namespace vosk::data;

namespace {

// Every event of the dataset, by name.
const std::pair<const char *, ClientDataSet::EventoConjunto ClientDataSet::*> Eventos[] = {
    {"OnNewRecord", &ClientDataSet::OnNewRecord},
    {"BeforeInsert", &ClientDataSet::BeforeInsert},
    {"AfterInsert", &ClientDataSet::AfterInsert},
    {"BeforeEdit", &ClientDataSet::BeforeEdit},
    {"AfterEdit", &ClientDataSet::AfterEdit},
    {"BeforePost", &ClientDataSet::BeforePost},
    {"AfterPost", &ClientDataSet::AfterPost},
    {"BeforeCancel", &ClientDataSet::BeforeCancel},
    {"AfterCancel", &ClientDataSet::AfterCancel},
    {"BeforeDelete", &ClientDataSet::BeforeDelete},
    {"AfterDelete", &ClientDataSet::AfterDelete},
    {"BeforeScroll", &ClientDataSet::BeforeScroll},
    {"AfterScroll", &ClientDataSet::AfterScroll},
    {"AfterOpen", &ClientDataSet::AfterOpen},
    {"BeforeClose", &ClientDataSet::BeforeClose},
    {"AfterClose", &ClientDataSet::AfterClose},
    {"OnCalcFields", &ClientDataSet::OnCalcFields},
};

// A handler that logs its name; a name ending in "!" then refuses the operation.
ClientDataSet::Evento registrar(QStringList *log, const QString &nome)
{
    return [log, nome](ClientDataSet &) {
        const bool recusa = nome.endsWith(u'!');
        *log << (recusa ? nome.chopped(1) : nome);
        if (recusa)
            silentAbort();
    };
}

} // namespace

class TstEventos : public QObject
{
    Q_OBJECT
private slots:
    void ouvintesDoPost_data();
    void ouvintesDoPost();
    void tratadorSobreOutroRecusado_data();
    void tratadorSobreOutroRecusado();
    void mudancasDuranteOEvento();
};

// Each step: "=W" the window's handler W set, "0" cleared; "+A" owner A's handler added, "-A"
// removed, "~A" owner A destroyed. A handler whose name ends in "!" refuses the post.
void TstEventos::ouvintesDoPost_data()
{
    QTest::addColumn<QStringList>("passos");
    QTest::addColumn<QStringList>("ouvidos");
    QTest::addColumn<bool>("gravou");
    QTest::newRow("no handler") << QStringList {} << QStringList {} << true;
    QTest::newRow("two owners run in the order they subscribed")
        << QStringList {"+A", "+B"} << QStringList {"A", "B"} << true;
    QTest::newRow("the window's handler runs where it was set among the owners'")
        << QStringList {"+A", "=W", "+B"} << QStringList {"A", "W", "B"} << true;
    QTest::newRow("an owner destroyed takes its handler")
        << QStringList {"+A", "+B", "~A"} << QStringList {"B"} << true;
    QTest::newRow("the last owner removed")
        << QStringList {"+A", "+B", "-B"} << QStringList {"A"} << true;
    QTest::newRow("the first owner removed, the others run")
        << QStringList {"+A", "+B", "+C", "-A"} << QStringList {"B", "C"} << true;
    QTest::newRow("an owner's two handlers removed together")
        << QStringList {"+A", "+B", "+A", "-A"} << QStringList {"B"} << true;
    QTest::newRow("an owner's two handlers run in their places")
        << QStringList {"+A", "+B", "+A"} << QStringList {"A", "B", "A"} << true;
    QTest::newRow("the window's handler cleared, the owners' stay")
        << QStringList {"=W", "+A", "0"} << QStringList {"A"} << true;
    QTest::newRow("cleared, then another window handler set")
        << QStringList {"=W", "0", "=V"} << QStringList {"V"} << true;
    QTest::newRow("an owner's refusal stops the rest and the post")
        << QStringList {"+A", "+B!", "+C"} << QStringList {"A", "B"} << false;
    QTest::newRow("the window's refusal stops the owners after it")
        << QStringList {"=W!", "+A"} << QStringList {"W"} << false;
    QTest::newRow("a destroyed owner's refusal refuses no more")
        << QStringList {"+A!", "+B", "~A!"} << QStringList {"B"} << true;
}

void TstEventos::ouvintesDoPost()
{
    QFETCH(QStringList, passos);
    QFETCH(QStringList, ouvidos);
    QFETCH(bool, gravou);
    ClientDataSet ds;
    ds.setData(amostras::insumos());
    QStringList log;
    std::map<QString, std::unique_ptr<QObject>> donos;
    for (const QString &passo : std::as_const(passos)) {
        const QString nome = passo.mid(1);
        switch (passo.at(0).toLatin1()) {
        case '=':
            ds.BeforePost = registrar(&log, nome);
            break;
        case '0':
            ds.BeforePost = nullptr;
            break;
        case '+': {
            std::unique_ptr<QObject> &dono = donos[nome];
            if (!dono)
                dono = std::make_unique<QObject>();
            ds.BeforePost.add(dono.get(), registrar(&log, nome));
            break;
        }
        case '-':
            ds.BeforePost.remove(donos.at(nome).get());
            break;
        case '~':
            donos.erase(nome);
            break;
        }
    }
    QCOMPARE(bool(ds.BeforePost), !ouvidos.isEmpty());
    Field *descricao = ds.fieldByName(QStringLiteral("insu_tx_descricao"));
    ds.edit();
    descricao->setAsString(QStringLiteral("Cal"));
    bool recusado = false;
    try {
        ds.post();
    } catch (const SilentAbort &) {
        recusado = true;
    }
    QCOMPARE(log, ouvidos);
    QCOMPARE(!recusado, gravou);
    QCOMPARE(ds.state(), gravou ? DataSetState::Browse : DataSetState::Edit);
    QCOMPARE(descricao->asString(), QStringLiteral("Cal"));
}

void TstEventos::tratadorSobreOutroRecusado_data()
{
    QTest::addColumn<int>("evento");
    for (int i = 0; i < int(std::size(Eventos)); ++i)
        QTest::newRow(Eventos[i].first) << i;
}

// A handler set over another is refused with a message naming the event and the dataset, and
// the first stays; cleared, the event takes another. An owner's handler blocks nobody.
void TstEventos::tratadorSobreOutroRecusado()
{
    QFETCH(int, evento);
    const auto &[nome, membro] = Eventos[evento];
    ClientDataSet ds;
    ds.setObjectName(QStringLiteral("cdsInsumo"));
    ClientDataSet::EventoConjunto &e = ds.*membro;
    QStringList log;
    QObject dono;
    e.add(&dono, registrar(&log, QStringLiteral("dono")));
    e = registrar(&log, QStringLiteral("primeiro"));
    QString mensagem;
    try {
        e = registrar(&log, QStringLiteral("segundo"));
    } catch (const EventConflict &erro) {
        mensagem = QString::fromUtf8(erro.what());
    }
    QVERIFY2(mensagem.contains(QLatin1String(nome)), qPrintable(mensagem));
    QVERIFY2(mensagem.contains(QStringLiteral("cdsInsumo")), qPrintable(mensagem));
    e(ds);
    QCOMPARE(log, QStringList({"dono", "primeiro"}));

    log.clear();
    e = nullptr;
    e = registrar(&log, QStringLiteral("segundo"));
    e(ds);
    QCOMPARE(log, QStringList({"dono", "segundo"}));
    QVERIFY_THROWS_EXCEPTION(EventConflict, e.add(nullptr, registrar(&log, QStringLiteral("x"))));
}

// A handler may change the subscriptions while the event runs: a handler removed runs no more
// (its own run ends safely), one added runs from the next time on.
void TstEventos::mudancasDuranteOEvento()
{
    ClientDataSet ds;
    QStringList log;
    auto a = std::make_unique<QObject>();
    auto b = std::make_unique<QObject>();
    QObject c;
    bool primeira = true;
    ds.AfterScroll = [&](ClientDataSet &) {
        log << QStringLiteral("janela");
        if (!primeira)
            return;
        primeira = false;
        ds.AfterScroll.remove(b.get());
        ds.AfterScroll.add(&c, registrar(&log, QStringLiteral("c")));
        ds.AfterScroll = nullptr; // the window's own handler, cleared while it runs
    };
    ds.AfterScroll.add(a.get(), [&](ClientDataSet &) {
        log << QStringLiteral("a");
        a.reset(); // its owner destroyed while it runs
    });
    ds.AfterScroll.add(b.get(), registrar(&log, QStringLiteral("b")));
    ds.AfterScroll(ds);
    QCOMPARE(log, QStringList({"janela", "a"}));
    log.clear();
    ds.AfterScroll(ds);
    QCOMPARE(log, QStringList({"c"}));
}

QTEST_GUILESS_MAIN(TstEventos)
#include "tst_eventos.moc"
