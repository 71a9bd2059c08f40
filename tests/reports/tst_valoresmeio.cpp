// Half-way values through the whole road, against a real server (BaseRelatorios.h): a unit
// cost typed in the managing team's sheet (money, 2 decimals) and a value typed in the hourly
// social-charges model of the open period (a 4-decimal percentage) are stored rounded half away
// from zero, and the windows' grids and total, the stored figures and the printed sheets all
// read the same figures. The expected texts are written out by hand.

#include "client/budget/AdminLocal01Frm.h"
#include "client/budget/ModeloEncargoSocialFrm.h"
#include "client/data/ConnectionBroker.h"
#include "client/reports/RptPlanilhaAdmLocalFrm.h"
#include "client/reports/RptPlanilhaBaseEncargoSocialFrm.h"
#include "client/widgets/DBGrid.h"
#include "tests/budget/Condutor.h"
#include "tests/reports/BaseRelatorios.h"
#include "tests/reports/Referencias.h"
#include "tests/shell/RegistroMensagens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace vosk;

namespace {

// The printed sheets' value columns are as wide as the original layout makes them: a figure
// wider than its column prints smaller, whole, never cut at the column's edge.

// The first column of a stored row as text ("0.8001"), empty when there is none.
QString lido(ServidorDeTeste &srv, const QString &sql)
{
    const packet::Dataset d = srv.consultar(sql);
    if (d.rows.empty() || d.rows.front().empty())
        return {};
    return packet::toText(d.rows.front().front()).replace(u',', u'.');
}

// The grid's current row moved to the item (its number as the grid shows it, in `campo`).
bool irParaItem(widgets::DBGrid *g, const char *campo, const QString &item)
{
    tecla(g, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 20; ++i) {
        if (celula(g, campo).remove(u'.') == QString(item).remove(u'.'))
            return true;
        tecla(g, Qt::Key_Down);
    }
    return false;
}

// The figures printed on the line that holds `rotulo`, after it (blanks between them).
QStringList impressoApos(const QString &texto, const QString &rotulo)
{
    for (const QString &linha : texto.split(u'\n')) {
        if (linha.contains(rotulo))
            return linha.section(rotulo, 1).split(u' ', Qt::SkipEmptyParts);
    }
    return {};
}

// The report printed to PDF and read back as text.
template<class R> QString imprimir(BaseRelatorios &base, R &rpt, const QString &periodo)
{
    QFile::remove(base.arquivo());
    auto *periodos = Achar<QComboBox>(&rpt, QStringLiteral("lkpPeriodo"));
    periodos->setCurrentIndex(periodos->findText(periodo));
    rpt.definirDispositivo(QStringLiteral("PDFFile"));
    rpt.GerarRelatorio();
    return TextoLayout(base.arquivo());
}

} // namespace

class TstValoresMeio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void custoUnitario_data();
    void custoUnitario();
    void encargoSocial_data();
    void encargoSocial();

private:
    std::unique_ptr<BaseRelatorios> m_base;
};

void TstValoresMeio::initTestCase()
{
    m_base = std::make_unique<BaseRelatorios>();
    QVERIFY2(m_base->pronto(), qPrintable(m_base->erro()));
}

// The unit cost of "Encarregado geral" (01.002, typed, no input) of the managing team's sheet.
void TstValoresMeio::custoUnitario_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("armazenado"); // adlc_vl_unitario
    QTest::addColumn<QString>("mostrado"); // the grid's cell and the printed sheet

    QTest::newRow("half a cent, up") << "4800,505"
                                     << "4800.51"
                                     << "4.800,51";
    QTest::newRow("1,005: binary just below the half") << "1,005"
                                                       << "1.01"
                                                       << "1,01";
    QTest::newRow("2,675: binary just below the half") << "2,675"
                                                       << "2.68"
                                                       << "2,68";
    QTest::newRow("0,125: binary on the half") << "0,125"
                                               << "0.13"
                                               << "0,13";
    QTest::newRow("below the half") << "0,12499"
                                    << "0.12"
                                    << "0,12";
    QTest::newRow("negative half, away from zero") << "-4800,505"
                                                   << "-4800.51"
                                                   << "-4.800,51";
    QTest::newRow("half a cent to zero, negative") << "-0,005"
                                                   << "-0.01"
                                                   << "-0,01";
    QTest::newRow("large, carried to the units") << "99.999.999.999,995"
                                                 << "100000000000.00"
                                                 << "100.000.000.000,00";
    QTest::newRow("large with a half cent") << "1.234.567.890,125"
                                            << "1234567890.13"
                                            << "1.234.567.890,13";
}

void TstValoresMeio::custoUnitario()
{
    QFETCH(QString, digitado);
    QFETCH(QString, armazenado);
    QFETCH(QString, mostrado);
    RegistroMensagens mensagens;
    ServidorDeTeste &srv = m_base->servidor();
    const QString linha = QStringLiteral("WHERE adlc_tx_descricao = 'Encarregado geral'");
    srv.executar(
        QStringLiteral("UPDATE tb_admin_local_01 SET adlc_vl_unitario = 4800.50 ") + linha);

    {
        const std::unique_ptr<Condutor> j
            = AbrirJanela<budget::TAdminLocal01Form>(m_base->broker(), QSize(1200, 700));
        j->clicar("actAlterar");
        widgets::DBGrid *g = j->grade("gridPlanilha");
        QVERIFY(irParaItem(g, "adlc_nr_item", QStringLiteral("01.002")));
        digitarCelula(g, "adlc_vl_unitario", digitado);
        tecla(g, Qt::Key_Up);
        j->clicar("actSalvar");
        QVERIFY2(mensagens.textos().isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
        QVERIFY(irParaItem(g, "adlc_nr_item", QStringLiteral("01.002")));
        QCOMPARE(celula(g, "adlc_vl_unitario"), mostrado);
    }
    QCOMPARE(lido(srv, QStringLiteral("SELECT adlc_vl_unitario FROM tb_admin_local_01 ") + linha),
        armazenado);

    reports::TRptPlanilhaAdmLocalForm rpt(m_base->broker());
    QTest::mouseClick(Achar<QCheckBox>(&rpt, QStringLiteral("chkAdminLocal01")), Qt::LeftButton);
    const QString texto = imprimir(*m_base, rpt, QStringLiteral("fevereiro/2024-1"));
    QCOMPARE(impressoApos(texto, QStringLiteral("Encarregado geral")),
        QStringList({QStringLiteral("mês"), mostrado}));
}

// The SESI row (01.02) of March's model, copied from February's (INSS 20, SESI 0,8, group B
// 17,9): the period's percentage is the sum of the groups, 37,9 + SESI.
void TstValoresMeio::encargoSocial_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("item"); // stored enci_vl_item
    QTest::addColumn<QString>("grade"); // the grid's cell
    QTest::addColumn<QString>("total"); // stored peri_pr_encargo_social
    QTest::addColumn<QString>("rotulo"); // the window's total
    QTest::addColumn<QString>("impresso"); // the printed total

    QTest::newRow("half at the 4th decimal, up") << "0,80005"
                                                 << "0.8001"
                                                 << "0,8001"
                                                 << "38.7001"
                                                 << "38,7001"
                                                 << "38,7001";
    QTest::newRow("half at the 2nd decimal kept") << "0,805"
                                                  << "0.8050"
                                                  << "0,805"
                                                  << "38.7050"
                                                  << "38,7050"
                                                  << "38,705";
    QTest::newRow("half at the 4th decimal, below one half") << "0,80004999"
                                                             << "0.8000"
                                                             << "0,80"
                                                             << "38.7000"
                                                             << "38,7000"
                                                             << "38,70";
    QTest::newRow("negative half, away from zero") << "-0,80005"
                                                   << "-0.8001"
                                                   << "-0,8001"
                                                   << "37.0999"
                                                   << "37,0999"
                                                   << "37,0999";
    QTest::newRow("negative half at the 2nd decimal") << "-1,005"
                                                      << "-1.0050"
                                                      << "-1,005"
                                                      << "36.8950"
                                                      << "36,8950"
                                                      << "36,895";
    QTest::newRow("large, half carried to the units") << "9999999999,99995"
                                                      << "10000000000.0000"
                                                      << "10.000.000.000,00"
                                                      << "10000000037.9000"
                                                      << "10.000.000.037,9000"
                                                      << "10.000.000.037,90";
    QTest::newRow("large with grouping typed") << "123.456.789,12345"
                                               << "123456789.1235"
                                               << "123.456.789,1235"
                                               << "123456827.0235"
                                               << "123.456.827,0235"
                                               << "123.456.827,0235";
}

void TstValoresMeio::encargoSocial()
{
    QFETCH(QString, digitado);
    QFETCH(QString, item);
    QFETCH(QString, grade);
    QFETCH(QString, total);
    QFETCH(QString, rotulo);
    QFETCH(QString, impresso);
    RegistroMensagens mensagens;
    ServidorDeTeste &srv = m_base->servidor();
    // March starts from February's model each time, its two groups (no unit, no formula)
    // signed, so each carries the sum of its rows into the period's percentage.
    srv.executar(QStringLiteral("UPDATE tb_encargo_social SET enci_sg_unidade = NULL, "
                                "enci_tx_formula = NULL, enci_in_sinal = '+' WHERE "
                                "peri_nr_mes = 2 AND enci_nr_item IN ('01', '02')"));
    srv.executar(QStringLiteral("DELETE FROM tb_encargo_social WHERE peri_nr_mes = 3"));
    srv.executar(QStringLiteral(
        "UPDATE tb_periodo SET peri_pr_encargo_social = NULL WHERE peri_nr_mes = 3"));

    {
        const std::unique_ptr<Condutor> j
            = AbrirJanela<budget::TEncargoSocialForm>(m_base->broker(), QSize(1200, 700));
        QCOMPARE(j->achar<QComboBox>("lkpPeriodo")->currentText(), QStringLiteral("março/2024-1"));
        j->clicar("actAlterar");
        widgets::DBGrid *g = j->grade("gridPlanilha");
        QVERIFY(irParaItem(g, "enci_nr_item", QStringLiteral("01.02")));
        digitarCelula(g, "enci_vl_item", digitado);
        tecla(g, Qt::Key_Down);
        j->clicar("actSalvar");
        QVERIFY2(mensagens.textos().isEmpty(), qPrintable(mensagens.textos().join(u'\n')));
        QVERIFY(irParaItem(g, "enci_nr_item", QStringLiteral("01.02")));
        QCOMPARE(celula(g, "enci_vl_item"), grade);
        QCOMPARE(j->rotulo("lblValorTotal")->text(), rotulo);
    }
    QCOMPARE(lido(srv,
                 QStringLiteral("SELECT enci_vl_item FROM tb_encargo_social WHERE peri_nr_mes = 3 "
                                "AND enci_nr_item = '01.02'")),
        item);
    QCOMPARE(lido(srv,
                 QStringLiteral("SELECT peri_pr_encargo_social FROM tb_periodo WHERE "
                                "peri_nr_ano = 2024 AND peri_nr_mes = 3")),
        total);

    reports::TRptPlanilhaBaseEncargoSocialForm rpt(m_base->broker());
    const QString texto = imprimir(*m_base, rpt, QStringLiteral("março/2024-1"));
    QCOMPARE(impressoApos(texto, QStringLiteral("VALOR TOTAL DO ENCARGO SOCIAL :")),
        QStringList({impresso + u'%'}));
    QCOMPARE(impressoApos(texto, QStringLiteral("SESI")),
        QStringList({QStringLiteral("%"), grade, QStringLiteral("+")}));
}

QTEST_MAIN(TstValoresMeio)
#include "tst_valoresmeio.moc"
