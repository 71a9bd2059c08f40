// How fields are named to the user. A row the database refused by one of its rules, told with the
// fields as the window calls them; the server's own text (which names nothing of the schema) where
// a field is not there.

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/MensagemRecusa.h"

#include <QTest>

using namespace vosk;
using namespace vosk::data;

// Registers packet::Change with the meta-type system so that QTest::addColumn and QFETCH can carry
// it in the data table.
Q_DECLARE_METATYPE(vosk::packet::Change)

class TstRecusas : public QObject
{
    Q_OBJECT

private slots:
    void mensagem_data();
    void mensagem();
    void rotuloDoNome_data();
    void rotuloDoNome();
};

void TstRecusas::mensagem_data()
{
    // tipo is the kind of refusal, campos the column names it reports, mudanca the change of the
    // refused row and texto the message expected from it.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<packet::Change>("mudanca");
    QTest::addColumn<QString>("texto");
    const auto ins = packet::Change::Insert;
    // Names come in upper case while the dataset's fields are lower case, so looking up a reported
    // field ignores case.
    QTest::newRow("a key of one field")
        << "chave" << QStringList {"FONT_SG_FONTE"} << ins
        << "Já existe um registro com este valor em 'Sigla'; informe outro e salve de novo.";
    // Three fields switch the wording to plural, with the labels joined by commas and "e" before
    // the last one.
    QTest::newRow("a key of three fields")
        << "chave" << QStringList {"PERI_NR_ANO", "PERI_NR_MES", "PERI_NR_ORDEM"} << ins
        << "Já existe um registro com estes valores em 'Ano', 'Mês' e 'Ordem'; informe outros e "
           "salve de novo.";
    QTest::newRow("a reference to nothing")
        << "referencia" << QStringList {"peri_nr_ano", "peri_nr_mes"} << ins
        << "Os valores de 'Ano' e 'Mês' não correspondem a nenhum registro cadastrado.";
    // The same kind, referenciado, gives different messages by change: a Delete speaks of the
    // record, while a Modify names the key field.
    QTest::newRow("a deleted record others depend on")
        << "referenciado" << QStringList {"FONT_SG_FONTE"} << packet::Change::Delete
        << "O registro não pode ser excluído: há outros registros que dependem dele.";
    QTest::newRow("a changed key others depend on")
        << "referenciado" << QStringList {"FONT_SG_FONTE"} << packet::Change::Modify
        << "'Sigla' não pode ser alterado: há outros registros que dependem deste.";
    QTest::newRow("a required value") << "obrigatorio" << QStringList {"FONT_TX_DESCRICAO"} << ins
                                      << "O campo 'Descrição' deve ter um valor.";
    QTest::newRow("a CHECK of a field") << "verificacao" << QStringList {"PERI_NR_MES"} << ins
                                        << "O valor de 'Mês' não é aceito pelo banco de dados.";
    QTest::newRow("a CHECK of the record: the server's text")
        << "verificacao" << QStringList {} << ins << "texto do servidor";
    // font_in_referencia has an empty displayLabel, so its label is built from the words of its
    // name.
    QTest::newRow("a field without caption: the words of its name")
        << "chave" << QStringList {"FONT_IN_REFERENCIA"} << ins
        << "Já existe um registro com este valor em 'Referência'; informe outro e salve de novo.";
    // GPIN_NR_CODIGO is not a field of the dataset, so the server's text is used even though a
    // label could be built from the name.
    QTest::newRow("a field the dataset lacks: the server's text")
        << "chave" << QStringList {"GPIN_NR_CODIGO"} << ins << "texto do servidor";
}

void TstRecusas::mensagem()
{
    QFETCH(QString, tipo);
    QFETCH(QStringList, campos);
    QFETCH(packet::Change, mudanca);
    QFETCH(QString, texto);
    ClientDataSet ds;
    // Six string fields, with labels given as UTF-8 literals; the empty one tests the fallback to
    // the name.
    const std::pair<const char *, const char *> rotulos[] = {{"font_sg_fonte", "Sigla"},
        {"font_tx_descricao", "Descrição"}, {"font_in_referencia", ""}, {"peri_nr_ano", "Ano"},
        {"peri_nr_mes", "Mês"}, {"peri_nr_ordem", "Ordem"}};
    for (const auto &[nome, rotulo] : rotulos)
        ds.addField(QLatin1String(nome), packet::FieldType::String, 20)->displayLabel
            = QString::fromUtf8(rotulo);
    ds.createDataSet();
    ErroAplicacao erro;
    erro.mensagem = QStringLiteral("texto do servidor");
    erro.tipo = tipo;
    erro.campos = campos;
    // MensagemDaRecusa takes the dataset to find each field's label and the change to choose the
    // wording.
    QCOMPARE(MensagemDaRecusa(erro, &ds, mudanca), texto);
}

void TstRecusas::rotuloDoNome_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("rotulo");
    // The table prefix and type part are dropped and the words capitalised with their accents:
    // PERI_NR_ANO gives "Ano", and serv_dt_ult_revisao gives "Última Revisão".
    QTest::newRow("a year") << "PERI_NR_ANO"
                            << "Ano";
    QTest::newRow("accents the words need") << "insu_tx_descricao_coleta"
                                            << "Descrição Coleta";
    QTest::newRow("last revision") << "serv_dt_ult_revisao"
                                   << "Última Revisão";
    // Names without the underscore pattern, such as DescricaoComp or CAMINHO, come back unchanged.
    QTest::newRow("a calculated field's own name") << "DescricaoComp"
                                                   << "DescricaoComp";
    QTest::newRow("no column of the schema") << "CAMINHO"
                                             << "CAMINHO";
}

// A field without a caption is still never called by a column name of the database.
void TstRecusas::rotuloDoNome()
{
    QFETCH(QString, nome);
    QFETCH(QString, rotulo);
    // A field without displayLabel takes the label RotuloDoNome gives; once displayLabel is set,
    // that text wins.
    QCOMPARE(RotuloDoNome(nome), rotulo);
    ClientDataSet ds;
    Field *f = ds.addField(nome, packet::FieldType::String, 20);
    QCOMPARE(f->rotulo(), rotulo);
    f->displayLabel = QStringLiteral("Como a janela o chama");
    QCOMPARE(f->rotulo(), QStringLiteral("Como a janela o chama"));
}

QTEST_APPLESS_MAIN(TstRecusas)
#include "tst_recusas.moc"
