/*
 * Drives each data-aware control against the in-memory companies dataset and checks four things:
 * that the control follows the dataset's state, that it writes typed text into its field at the
 * right moment, that it shows formats, masks and nulls, and that it reports bad values through the
 * DataSource's erro signal. Each test builds a fresh Janela, adds controls bound to its DataSource
 * and, where keys or focus matter, calls dadosteste::mostrar first so the window is active before
 * QTest sends events. The dataset is driven directly with edit, post, cancel and next, and each
 * step is checked by comparing control text, field values and dataset state. The last tests cover
 * DBRecordView, which picks a control class and a label for each field it shows.
 */
#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/widgets/BarraRichEdit.h"
#include "client/widgets/DBCheckBox.h"
#include "client/widgets/DBComboBox.h"
#include "client/widgets/DBDateEdit.h"
#include "client/widgets/DBImage.h"
#include "client/widgets/DBLookupCombo.h"
#include "client/widgets/DBMemo.h"
#include "client/widgets/DBNumberEdit.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DBRichEdit.h"
#include "client/widgets/DataSource.h"
#include "client/widgets/Rtf.h"
#include "core/ArquivoComum.h"
#include "core/Erro.h"
#include "tests/widgets/DadosTeste.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <sys/stat.h>

using namespace vosk;
using namespace vosk::widgets;
using data::ClientDataSet;
using data::DataSetState;

// A window with one dataset of companies and the controls under test.
struct Janela
{
    // Parent of the layout and, through addWidget, of each control added, so the controls are
    // deleted along with it.
    QWidget janela;
    // Built with janela as parent, so it is installed as janela's layout and reparents each widget
    // added to it.
    QVBoxLayout *layout = new QVBoxLayout(&janela);
    ClientDataSet ds;
    DataSource fonte {&ds};
    // Collects each message the DataSource emits through erro, in order, so a test can check
    // exactly which errors were reported.
    QStringList erros;

    // With autoEdit false, the controls stay read-only while the dataset browses; with it true, a
    // key or a choice puts the row into edit.
    explicit Janela(bool autoEdit = false)
    {
        // Filled before any control exists, so each control shows row 1 ("Alfa") as soon as it is
        // built.
        dadosteste::empresas(ds);
        fonte.setAutoEdit(autoEdit);
        // janela is the context object, so the connection ends when janela is destroyed.
        QObject::connect(
            &fonte, &DataSource::erro, &janela, [this](const QString &m) { erros << m; });
    }
    // Places the control in the layout, which reparents it to janela, and hands it back with its
    // own type so the test keeps a typed pointer.
    template<class W> W *add(W *w)
    {
        layout->addWidget(w);
        return w;
    }
    // Reads the stored field value rather than the control's text, which lets a test tell what was
    // written from what is only typed.
    QString texto(const char *campo) { return ds.fieldByName(QLatin1String(campo))->asString(); }
    bool nulo(const char *campo) { return ds.fieldByName(QLatin1String(campo))->isNull(); }
};

// QTest runs each private slot as a test, in the order declared.
class TstControles : public QObject
{
    Q_OBJECT
private slots:
    void visaoComRotulosDaAbertura();
    void visaoMantemControles();
    void seguemOEstado();
    void controlesDesativados();
    void digitarPoeEmEdicao();
    void gravamAoPostarECancelam();
    void nuloEVazio();
    void valorDoProgramaSubstituiODigitado();
    void formatosDeExibicaoEEdicao();
    void mascaraDoCampo();
    // Supplies the rows for cliqueAlemDoDigitado, which runs once per row.
    void cliqueAlemDoDigitado_data();
    void cliqueAlemDoDigitado();
    void valorInvalidoFicaPendente();
    void caixaDeMarcacao();
    void comboDeValoresFixos();
    void comboDeLookup();
    void comboDeLookupSemValor();
    void memo();
    void memoRico();
    void imagem();
    void visaoDoRegistro();
};

void TstControles::seguemOEstado()
{
    Janela j;
    auto *nome = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_tx_nome")));
    auto *codigo = j.add(new DBNumberEdit(&j.fonte, QStringLiteral("empr_nr_codigo")));
    // The flag is set after the control was built and is still honoured at the next edit.
    j.ds.fieldByName(QStringLiteral("empr_nr_codigo"))->readOnly = true;
    QCOMPARE(nome->text(), QStringLiteral("Alfa"));
    QVERIFY(nome->isReadOnly()); // browsing without autoEdit
    j.ds.edit();
    QVERIFY(!nome->isReadOnly());
    QVERIFY(codigo->isReadOnly()); // a read-only field stays so
    j.ds.cancel();
    QVERIFY(nome->isReadOnly());
    // Row 2 ("Beta").
    j.ds.next();
    QCOMPARE(nome->text(), QStringLiteral("Beta"));
    // Switching autoEdit on while browsing makes the control writable at once, without entering
    // edit.
    j.fonte.setAutoEdit(true);
    QVERIFY(!nome->isReadOnly());
    // A control made read-only by hand stays so, even with autoEdit on.
    nome->setSomenteLeitura(true);
    QVERIFY(nome->isReadOnly());
    j.ds.close();
    QCOMPARE(nome->text(), QString());
    QVERIFY(nome->isReadOnly());
}

void TstControles::controlesDesativados()
{
    Janela j;
    auto *nome = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_tx_nome")));
    // Counts the stateChanged signals the controls would react to.
    QSignalSpy estados(&j.fonte, &DataSource::stateChanged);
    // Bulk work with the controls disabled tells them nothing until it ends.
    j.ds.disableControls();
    // Rows 1 to 3 become "Nome 0", "Nome 1" and "Nome 2", each through a full edit and post.
    for (int i = 0; i < 3; ++i) {
        j.ds.edit();
        j.ds.fieldByName(QStringLiteral("empr_tx_nome"))
            ->setAsString(QStringLiteral("Nome %1").arg(i));
        j.ds.post();
        j.ds.next();
    }
    j.ds.first();
    QCOMPARE(estados.count(), 0);
    // Still the text from before disableControls, although the field now holds "Nome 0".
    QCOMPARE(nome->text(), QStringLiteral("Alfa"));
    j.ds.edit();
    // Re-enabling emits a single stateChanged for the state the dataset is in now (Edit) and
    // refreshes the text and the read-only flag.
    j.ds.enableControls();
    QCOMPARE(estados.count(), 1); // the state it ended in
    QCOMPARE(nome->text(), QStringLiteral("Nome 0"));
    QVERIFY(!nome->isReadOnly());
}

void TstControles::digitarPoeEmEdicao()
{
    Janela j(true);
    auto *nome = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_tx_nome")));
    QVERIFY(dadosteste::mostrar(j.janela));
    nome->setFocus();
    // Caret after the "A", so the typed "X" gives "AXlfa".
    nome->setCursorPosition(1);
    QTest::keyClicks(nome, QStringLiteral("X"));
    QCOMPARE(j.ds.state(), DataSetState::Edit);
    QCOMPARE(nome->text(), QStringLiteral("AXlfa")); // typed where the caret was
    // A refused edit leaves the control as the field is.
    j.ds.cancel();
    // The hook aborts silently, so the key's attempt to enter edit fails; the dataset stays in
    // Browse and the "Y" is dropped.
    j.ds.BeforeEdit = [](ClientDataSet &) { data::silentAbort(); };
    QTest::keyClicks(nome, QStringLiteral("Y"));
    QCOMPARE(j.ds.state(), DataSetState::Browse);
    QCOMPARE(nome->text(), QStringLiteral("Alfa"));
}

void TstControles::gravamAoPostarECancelam()
{
    Janela j;
    auto *nome = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_tx_nome")));
    auto *preco = j.add(new DBNumberEdit(&j.fonte, QStringLiteral("empr_vl_preco")));
    QVERIFY(dadosteste::mostrar(j.janela));
    j.ds.edit();
    nome->setFocus();
    // Selecting everything makes the typed text replace "Alfa" instead of adding to it.
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("Delta"));
    QCOMPARE(j.texto("empr_tx_nome"), QStringLiteral("Alfa")); // not written while typing
    preco->setFocus(); // leaving the control writes it
    QCOMPARE(j.texto("empr_tx_nome"), QStringLiteral("Delta"));
    preco->selectAll();
    // Typed with a decimal comma; the control later shows it as "10,50".
    QTest::keyClicks(preco, QStringLiteral("10,5"));
    j.ds.post(); // the post writes what is still being typed
    QCOMPARE(j.ds.fieldByName(QStringLiteral("empr_vl_preco"))->asDecimal(), (Decimal {1050, 2}));
    // One change is counted for the row, although two of its fields changed.
    QCOMPARE(j.ds.changeCount(), 1);

    j.ds.edit();
    preco->selectAll();
    QTest::keyClicks(preco, QStringLiteral("77"));
    // Moving focus from preco writes its "77" into the field; the "Zeta" typed next in nome stays
    // pending, and the cancel drops both.
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("Zeta"));
    j.ds.cancel(); // both controls show the row again
    QCOMPARE(nome->text(), QStringLiteral("Delta"));
    QCOMPARE(preco->text(), QStringLiteral("10,50"));
    QCOMPARE(j.texto("empr_tx_nome"), QStringLiteral("Delta"));
    // Escape brings the field's value back.
    j.ds.edit();
    // nome still has focus, so "!" is appended; Escape then shows the field's "Delta" again.
    QTest::keyClicks(nome, QStringLiteral("!"));
    QTest::keyClick(nome, Qt::Key_Escape);
    QCOMPARE(nome->text(), QStringLiteral("Delta"));
}

void TstControles::nuloEVazio()
{
    Janela j;
    auto *cnpj = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_nr_cnpj")));
    auto *nome = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_tx_nome")));
    auto *data = j.add(new DBDateEdit(&j.fonte, QStringLiteral("empr_dt_cadastro")));
    QVERIFY(dadosteste::mostrar(j.janela));
    // Beta holds null in both empr_nr_cnpj and empr_dt_cadastro.
    j.ds.next(); // Beta: no CNPJ, no date
    QCOMPARE(cnpj->text(), QString());
    j.ds.edit();
    cnpj->setFocus();
    // Focus passes through the CNPJ and date controls without typing, and the post below shows
    // that this writes no empty value.
    data->setFocus(); // visited, not typed in
    nome->setFocus();
    j.ds.post();
    QVERIFY(j.nulo("empr_nr_cnpj"));
    QVERIFY(j.nulo("empr_dt_cadastro"));

    // An emptied control stores null, so a required field is refused with its message and
    // what was typed elsewhere stays.
    j.ds.edit();
    nome->selectAll();
    // Deleting all of the text empties nome; leaving it on the next line stores null in the
    // required field.
    QTest::keyClick(nome, Qt::Key_Delete);
    data->setFocus();
    data->home(false);
    // Eight digits fill the day, month and year slots: 01/02/2024.
    QTest::keyClicks(data, QStringLiteral("01022024"));
    try {
        j.ds.post();
        QFAIL("o campo obrigatório vazio foi aceito");
    } catch (const Erro &e) {
        // The message names the field by its label, "Nome".
        QCOMPARE(e.mensagem(), QStringLiteral("O campo 'Nome' deve ter um valor."));
    }
    QCOMPARE(j.ds.state(), DataSetState::Edit);
    QVERIFY(j.nulo("empr_tx_nome"));
    // The date typed before the refused post is kept in the field.
    QCOMPARE(j.ds.fieldByName(QStringLiteral("empr_dt_cadastro"))->asDate(), QDate(2024, 2, 1));
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("Beta"));
    j.ds.post();
    QCOMPARE(j.texto("empr_tx_nome"), QStringLiteral("Beta"));
}

void TstControles::valorDoProgramaSubstituiODigitado()
{
    Janela j;
    auto *nome = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_tx_nome")));
    auto *tipo = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_in_tipo")));
    QVERIFY(dadosteste::mostrar(j.janela));
    j.ds.edit();
    nome->setFocus();
    // Focus lands after "Alfa", so the control shows "AlfaX" while the field still holds "Alfa".
    QTest::keyClicks(nome, QStringLiteral("X"));
    // Another field set by the program leaves the typing alone; this field set by it wins.
    j.ds.fieldByName(QStringLiteral("empr_in_tipo"))->setAsString(QStringLiteral("F"));
    QCOMPARE(nome->text(), QStringLiteral("AlfaX"));
    QCOMPARE(tipo->text(), QStringLiteral("F"));
    // The program's value for this same field drops the pending "AlfaX"; the post then stores
    // "Omega".
    j.ds.fieldByName(QStringLiteral("empr_tx_nome"))->setAsString(QStringLiteral("Omega"));
    QCOMPARE(nome->text(), QStringLiteral("Omega"));
    j.ds.post();
    QCOMPARE(j.texto("empr_tx_nome"), QStringLiteral("Omega"));
}

void TstControles::formatosDeExibicaoEEdicao()
{
    Janela j;
    auto *preco = j.add(new DBNumberEdit(&j.fonte, QStringLiteral("empr_vl_preco")));
    auto *data = j.add(new DBDateEdit(&j.fonte, QStringLiteral("empr_dt_cadastro")));
    auto *hora = j.add(new DBDateEdit(&j.fonte, QStringLiteral("empr_dt_alteracao")));
    QVERIFY(dadosteste::mostrar(j.janela));
    // Display format "#,##0.00" with a dot for thousands and a comma for decimals: 1234.50 shows
    // as "1.234,50".
    QCOMPARE(preco->text(), QStringLiteral("1.234,50"));
    QCOMPARE(preco->alignment() & Qt::AlignRight, Qt::AlignRight);
    QCOMPARE(data->text(), QStringLiteral("31/12/2024"));
    j.ds.edit();
    preco->setFocus();
    // With focus, the value is shown for editing without the thousands dot.
    QCOMPARE(preco->text(), QStringLiteral("1234,50")); // edited plain
    hora->setFocus();
    QCOMPARE(preco->text(), QStringLiteral("1.234,50"));
    hora->setFocus();
    // From the first slot, 14 digits fill day, month, year, hour, minute and second: 05/03/2025
    // 14:30:00.
    hora->home(false);
    QTest::keyClicks(hora, QStringLiteral("05032025143000"));
    // Leaving the control writes the date-time into the field.
    preco->setFocus();
    QCOMPARE(j.ds.fieldByName(QStringLiteral("empr_dt_alteracao"))->asDateTime(),
        QDateTime(QDate(2025, 3, 5), QTime(14, 30, 0)));
    QCOMPARE(hora->text(), QStringLiteral("05/03/2025 14:30:00"));
}

void TstControles::mascaraDoCampo()
{
    Janela j;
    auto *cnpj = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_nr_cnpj")));
    auto *nome = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_tx_nome")));
    QVERIFY(dadosteste::mostrar(j.janela));
    // The 14 stored digits are shown through the field's CNPJ mask.
    QCOMPARE(cnpj->text(), QStringLiteral("12.345.678/0001-90"));
    j.ds.edit();
    cnpj->setFocus();
    cnpj->selectAll();
    QTest::keyClick(cnpj, Qt::Key_Delete);
    // Caret to the first slot; the digits that follow skip the mask's literal characters.
    cnpj->home(false);
    QTest::keyClicks(cnpj, QStringLiteral("11222333000181"));
    QCOMPARE(cnpj->text(), QStringLiteral("11.222.333/0001-81"));
    nome->setFocus();
    QCOMPARE(j.texto("empr_nr_cnpj"), QStringLiteral("11222333000181")); // digits only
    // The mask changed by the program (a person's CPF) shows at once.
    j.ds.fieldByName(QStringLiteral("empr_nr_cnpj"))->editMask
        = QStringLiteral("000\\.000\\.000-00;0;_");
    // A new mask and an 11-digit value set by the program reformat the control at once, with no
    // focus change.
    j.ds.fieldByName(QStringLiteral("empr_nr_cnpj"))->setAsString(QStringLiteral("12345678909"));
    QCOMPARE(cnpj->text(), QStringLiteral("123.456.789-09"));
}

// Clicked anywhere past what was typed, a masked field takes the digits from where typing stopped.
void TstControles::cliqueAlemDoDigitado_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("depois");
    QTest::addColumn<QString>("visto");
    // Columns: the field, digits typed before the click, digits typed after it, and the text
    // expected at the end.
    QTest::newRow("CNPJ vazio") << "empr_nr_cnpj"
                                << ""
                                << "11222333000181"
                                << "11.222.333/0001-81";
    // "112" fills three slots; after the click the remaining 11 digits continue at the fourth
    // slot, giving the same CNPJ as an unbroken run.
    QTest::newRow("CNPJ começado") << "empr_nr_cnpj"
                                   << "112"
                                   << "22333000181"
                                   << "11.222.333/0001-81";
    QTest::newRow("data vazia") << "empr_dt_cadastro"
                                << ""
                                << "05032025"
                                << "05/03/2025";
}

void TstControles::cliqueAlemDoDigitado()
{
    QFETCH(QString, campo);
    QFETCH(QString, antes);
    QFETCH(QString, depois);
    QFETCH(QString, visto);
    Janela j;
    // DBDateEdit is used through a DBEdit pointer, so one body serves both kinds of field.
    DBEdit *edit = campo == QStringLiteral("empr_dt_cadastro")
        ? j.add(new DBDateEdit(&j.fonte, campo))
        : j.add(new DBEdit(&j.fonte, campo));
    // Wide enough that the click 4 pixels from the right edge falls well past the last typed slot.
    edit->setMinimumWidth(300);
    QVERIFY(dadosteste::mostrar(j.janela));
    j.ds.edit();
    // Starts each row from a null field, so the mask shows no digits.
    j.ds.fieldByName(campo)->clear();
    edit->setFocus();
    edit->home(false);
    QTest::keyClicks(edit, antes);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    QTest::keyClicks(edit, depois);
    QCOMPARE(edit->text(), visto);
}

void TstControles::valorInvalidoFicaPendente()
{
    Janela j;
    auto *data = j.add(new DBDateEdit(&j.fonte, QStringLiteral("empr_dt_cadastro")));
    auto *nome = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_tx_nome")));
    QVERIFY(dadosteste::mostrar(j.janela));
    j.ds.edit();
    data->setFocus();
    data->home(false);
    // 31 February does not exist.
    QTest::keyClicks(data, QStringLiteral("31022024"));
    // Leaving the control reports one error through erro, keeps the text on screen and leaves the
    // field at its old value, 31/12/2024.
    nome->setFocus();
    QCOMPARE(j.erros,
        QStringList {QStringLiteral("'31/02/2024' não é um valor válido para o campo "
                                    "'Cadastro'.")});
    QCOMPARE(data->text(), QStringLiteral("31/02/2024")); // nothing typed is lost
    QCOMPARE(j.ds.fieldByName(QStringLiteral("empr_dt_cadastro"))->asDate(), QDate(2024, 12, 31));
    // Posting with the bad date still pending throws and leaves the row in edit.
    QVERIFY_THROWS_EXCEPTION(Erro, j.ds.post());
    QCOMPARE(j.ds.state(), DataSetState::Edit);
    data->setFocus();
    data->home(false);
    // 2024 is a leap year, so 29/02/2024 is accepted and the post stores it.
    QTest::keyClicks(data, QStringLiteral("29022024"));
    j.ds.post();
    QCOMPARE(j.ds.fieldByName(QStringLiteral("empr_dt_cadastro"))->asDate(), QDate(2024, 2, 29));
}

void TstControles::caixaDeMarcacao()
{
    Janela j;
    auto *ativo
        = j.add(new DBCheckBox(&j.fonte, QStringLiteral("empr_in_ativo"), QStringLiteral("Ativo")));
    QVERIFY(dadosteste::mostrar(j.janela));
    QVERIFY(ativo->isChecked());
    // Without autoEdit, a click while browsing leaves both the box and the field as they were.
    ativo->click(); // browsing without autoEdit: nothing changes
    QVERIFY(ativo->isChecked());
    QCOMPARE(j.texto("empr_in_ativo"), QStringLiteral("S"));
    j.ds.edit();
    // In edit the click writes "N" at once, with no focus change needed.
    ativo->click();
    QVERIFY(!ativo->isChecked());
    QCOMPARE(j.texto("empr_in_ativo"), QStringLiteral("N")); // written at once
    j.ds.cancel();
    QVERIFY(ativo->isChecked());
    // With "N" as the checked value, the "S" in the field now shows unchecked.
    ativo->setValores(QStringLiteral("N"), QStringLiteral("S"));
    QVERIFY(!ativo->isChecked());
    j.ds.fieldByName(QStringLiteral("empr_in_ativo"))->readOnly = false;
    j.ds.edit();
    // Null matches neither value and shows unchecked.
    j.ds.fieldByName(QStringLiteral("empr_in_ativo"))->clear();
    QVERIFY(!ativo->isChecked()); // null shows unchecked
}

void TstControles::comboDeValoresFixos()
{
    Janela j(true);
    // Each item holds a caption, a tab and the value stored: "F" shows as "Pessoa Física".
    auto *tipo = j.add(new DBComboBox(&j.fonte, QStringLiteral("empr_in_tipo"),
        lerItensFixos({QStringLiteral("Pessoa Física\tF"), QStringLiteral("Pessoa Jurídica\tJ")})));
    QVERIFY(dadosteste::mostrar(j.janela));
    QCOMPARE(tipo->currentText(), QStringLiteral("Pessoa Jurídica"));
    // setCurrentIndex alone is not a user choice; emitting activated stands for one, and with
    // autoEdit it puts the row in edit and writes "F".
    tipo->setCurrentIndex(0);
    emit tipo->activated(0); // the user's choice
    QCOMPARE(j.ds.state(), DataSetState::Edit);
    QCOMPARE(j.texto("empr_in_tipo"), QStringLiteral("F"));
    j.ds.fieldByName(QStringLiteral("empr_in_tipo"))->setAsString(QStringLiteral("X"));
    QCOMPARE(tipo->currentIndex(), -1); // a value no item stores shows nothing
    tipo->setFocus();
    // Delete clears a field that is not required.
    QTest::keyClick(tipo, Qt::Key_Delete); // not required: cleared
    QVERIFY(j.nulo("empr_in_tipo"));
    j.ds.cancel();
    j.fonte.setAutoEdit(false);
    // Browsing without autoEdit, the choice is refused: the field keeps "J" and the combo returns
    // to index 1.
    emit tipo->activated(0);
    QCOMPARE(j.texto("empr_in_tipo"), QStringLiteral("J")); // browsing: refused
    QCOMPARE(tipo->currentIndex(), 1);
}

void TstControles::comboDeLookup()
{
    Janela j(true);
    ClientDataSet fontes;
    dadosteste::fontes(fontes);
    // Moved to the last row so the check on recNo below shows the combo leaves the list's cursor
    // where it is.
    fontes.last();
    auto *fonte = j.add(new DBLookupCombo(&j.fonte, QStringLiteral("font_sg_fonte"), &fontes,
        QStringLiteral("font_sg_fonte"), QStringLiteral("font_tx_descricao")));
    QCOMPARE(fonte->currentText(), QStringLiteral("Fonte da agência"));
    j.ds.next();
    QCOMPARE(fonte->currentText(), QStringLiteral("Fonte antiga"));
    // Index 1 is the list's second row, NUVA, as the rows of the sources dataset keep their order.
    emit fonte->activated(1);
    QCOMPARE(j.texto("font_sg_fonte"), QStringLiteral("NUVA"));
    QCOMPARE(fonte->currentText(), QStringLiteral("Fonte nova"));
    QCOMPARE(fontes.recNo(), 3); // the list is read, never moved

    // Bound to a lookup field, it takes the definition from the field.
    ClientDataSet ds2;
    // The lookup field is defined before empresas adds the other columns to ds2.
    auto *desc = ds2.addField(
        QStringLiteral("descricao_fonte"), packet::FieldType::String, 50, data::FieldKind::Lookup);
    desc->lookupDataSet = &fontes;
    desc->keyFields = QStringLiteral("font_sg_fonte");
    desc->lookupKeyFields = QStringLiteral("font_sg_fonte");
    desc->lookupResultField = QStringLiteral("font_tx_descricao");
    dadosteste::empresas(ds2);
    DataSource fonte2(&ds2);
    // With no list, key or result given, the combo takes all three from the lookup field's
    // definition.
    DBLookupCombo porCampo(&fonte2, QStringLiteral("descricao_fonte"), nullptr, {}, {});
    QCOMPARE(porCampo.currentText(), QStringLiteral("Fonte da agência"));
    // Choosing index 0 writes DUVAK into the key field, and the lookup field then resolves to
    // DUVAK's description.
    emit porCampo.activated(0);
    QCOMPARE(ds2.fieldByName(QStringLiteral("font_sg_fonte"))->asString(), QStringLiteral("DUVAK"));
    QCOMPARE(desc->asString(), QStringLiteral("Fonte antiga"));
}

// A field that holds nothing shows nothing, whenever the list's rows arrive or change; a
// field that holds a key shows that row, whatever row the list adds.
void TstControles::comboDeLookupSemValor()
{
    Janela j(true);
    // Empty and not open when the combo is bound to it.
    ClientDataSet fontes; // not read yet
    auto *fonte = j.add(new DBLookupCombo(&j.fonte, QStringLiteral("font_sg_fonte"), &fontes,
        QStringLiteral("font_sg_fonte"), QStringLiteral("font_tx_descricao")));
    QVERIFY(dadosteste::mostrar(j.janela));
    // The appended row holds null in font_sg_fonte.
    j.ds.append(); // a new company: no source yet
    QCOMPARE(fonte->currentIndex(), -1);
    dadosteste::fontes(fontes); // the list opens and its rows arrive
    QCOMPARE(fonte->currentIndex(), -1);
    QCOMPARE(fonte->currentText(), QString());
    // Reloading the same rows must not select one for a null key.
    fontes.setData(fontes.data()); // read again
    QCOMPARE(fonte->currentText(), QString());
    // A new row in the list still selects nothing, and the field stays null.
    fontes.append();
    fontes.fieldByName(QStringLiteral("font_sg_fonte"))->setAsString(QStringLiteral("SINAPI"));
    fontes.fieldByName(QStringLiteral("font_tx_descricao"))->setAsString(QStringLiteral("Sinapi"));
    fontes.post();
    QCOMPARE(fonte->currentText(), QString());
    QVERIFY(j.nulo("font_sg_fonte"));

    // Once the field holds a key, the combo shows that row, and keeps showing it after the list
    // reloads.
    j.ds.fieldByName(QStringLiteral("font_sg_fonte"))->setAsString(QStringLiteral("NUVA"));
    QCOMPARE(fonte->currentText(), QStringLiteral("Fonte nova"));
    fontes.setData(fontes.data());
    QCOMPARE(fonte->currentText(), QStringLiteral("Fonte nova"));
}

void TstControles::memo()
{
    Janela j;
    auto *obs = j.add(new DBMemo(&j.fonte, QStringLiteral("empr_tx_obs")));
    auto *nome = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_tx_nome")));
    QVERIFY(dadosteste::mostrar(j.janela));
    QVERIFY(obs->isReadOnly());
    j.ds.edit();
    obs->setFocus();
    QTest::keyClicks(obs, QStringLiteral("linha 1"));
    // Return breaks the line, and the field stores it as "\n".
    QTest::keyClick(obs, Qt::Key_Return);
    QTest::keyClicks(obs, QStringLiteral("linha 2"));
    nome->setFocus();
    QCOMPARE(j.texto("empr_tx_obs"), QStringLiteral("linha 1\nlinha 2"));
    // A text field's size limits the memo.
    auto *curto = j.add(new DBMemo(&j.fonte, QStringLiteral("empr_in_tipo")));
    curto->setFocus();
    QTest::keyClicks(curto, QStringLiteral("XYZ"));
    QCOMPARE(curto->toPlainText().size(), 1);
    j.ds.post();
    QCOMPARE(j.texto("empr_in_tipo").size(), 1);
}

void TstControles::memoRico()
{
    Janela j;
    // Builds "Texto forte" with "forte" in bold and stores it as RTF before any control exists.
    QTextDocument origem;
    QTextCursor c(&origem);
    QTextCharFormat negrito;
    negrito.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Texto "));
    c.insertText(QStringLiteral("forte"), negrito);
    j.ds.edit();
    j.ds.fieldByName(QStringLiteral("empr_tx_descricao"))->setValue(escreverRtf(origem));
    j.ds.post();

    auto *descricao = j.add(new DBRichEdit(&j.fonte, QStringLiteral("empr_tx_descricao")));
    auto *barra = j.add(new BarraRichEdit(descricao));
    auto *nome = j.add(new DBEdit(&j.fonte, QStringLiteral("empr_tx_nome")));
    QVERIFY(dadosteste::mostrar(j.janela));
    QCOMPARE(descricao->toPlainText(), QStringLiteral("Texto forte"));
    // The bar's actions are disabled while browsing and enabled in edit.
    QVERIFY(!barra->actNegrito->isEnabled()); // browsing: the bar is off
    j.ds.edit();
    QVERIFY(barra->actNegrito->isEnabled());
    descricao->setFocus();
    QTextCursor sel = descricao->textCursor();
    // Position 7 is just past the "f" of "forte", which is bold, so the bold action is checked;
    // the column shows as 8, one more than the position.
    sel.setPosition(7);
    descricao->setTextCursor(sel);
    QVERIFY(barra->actNegrito->isChecked()); // the bar follows the caret
    QCOMPARE(descricao->textoPosicao(), QStringLiteral("Linha:   1   Coluna:   8"));
    sel.setPosition(0);
    // Selects "Texto" (positions 0 to 5), which then becomes italic, and centres the paragraph.
    sel.setPosition(5, QTextCursor::KeepAnchor);
    descricao->setTextCursor(sel);
    barra->actItalico->trigger();
    barra->actCentro->trigger();
    // Leaving the editor writes the document back into the field as RTF bytes.
    nome->setFocus();

    QTextDocument lido;
    lerRtf(std::get<QByteArray>(j.ds.fieldByName(QStringLiteral("empr_tx_descricao"))->value()),
        &lido);
    QCOMPARE(lido.toPlainText(), QStringLiteral("Texto forte"));
    QTextCursor l(&lido);
    // Position 2 is inside "Texto" (italic); position 9 is inside "forte" (bold, not italic).
    l.setPosition(2);
    QVERIFY(l.charFormat().fontItalic());
    l.setPosition(9);
    QCOMPARE(l.charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(!l.charFormat().fontItalic());
    QCOMPARE(lido.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // Emptied, it stores null.
    descricao->setFocus();
    descricao->selectAll();
    // Deleting all of the text and posting stores null.
    QTest::keyClick(descricao, Qt::Key_Delete);
    j.ds.post();
    QVERIFY(j.nulo("empr_tx_descricao"));

    // With autoEdit the first key puts the row in edit and lands where the caret is.
    j.fonte.setAutoEdit(true);
    // The first key puts the row in edit; after the post, the caret set to 1 puts the "X" between
    // "a" and "b".
    QTest::keyClicks(descricao, QStringLiteral("ab"));
    j.ds.post();
    sel = descricao->textCursor();
    sel.setPosition(1);
    descricao->setTextCursor(sel);
    QTest::keyClicks(descricao, QStringLiteral("X"));
    QCOMPARE(j.ds.state(), DataSetState::Edit);
    QCOMPARE(descricao->toPlainText(), QStringLiteral("aXb"));
}

void TstControles::imagem()
{
    Janela j;
    auto *logo = j.add(new DBImage(&j.fonte, QStringLiteral("empr_im_logotipo")));
    QTemporaryDir dir;
    // A 13 by 7 image saved in three formats, plus a file with a .wmf name that holds plain text.
    QImage figura(13, 7, QImage::Format_RGB32);
    figura.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    const QString jpg = dir.filePath(QStringLiteral("logo.jpg"));
    const QString bmp = dir.filePath(QStringLiteral("logo.bmp"));
    const QString texto = dir.filePath(QStringLiteral("logo.wmf"));
    QVERIFY(figura.save(png) && figura.save(jpg) && figura.save(bmp));
    QFile falso(texto);
    QVERIFY(falso.open(QIODevice::WriteOnly));
    falso.write("isto não é uma imagem");
    falso.close();

    QVERIFY(logo->imagem().isNull());
    // Browsing without autoEdit the field can't change.
    QVERIFY_THROWS_EXCEPTION(Erro, logo->carregarArquivo(png));
    j.ds.edit();
    // The field stores each file's bytes as read, and the control decodes them back to 13 by 7.
    for (const QString &arquivo : {png, jpg, bmp}) {
        logo->carregarArquivo(arquivo);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(
            std::get<QByteArray>(j.ds.fieldByName(QStringLiteral("empr_im_logotipo"))->value()),
            f.readAll()); // the file's own bytes
        QCOMPARE(logo->imagem().size(), QSize(13, 7));
    }
    // A file that does not decode as an image throws a message naming the file and leaves the
    // field unchanged.
    try {
        logo->carregarArquivo(texto);
        QFAIL("um arquivo que não é imagem foi aceito");
    } catch (const Erro &e) {
        QCOMPARE(e.mensagem(),
            QStringLiteral("O arquivo 'logo.wmf' não é uma imagem que o sistema consiga ler."));
    }
    QCOMPARE(logo->imagem().size(), QSize(13, 7)); // the field kept its value
    // A FIFO chosen as the logo is not opened (it would block until written to).
    const QString fila = dir.filePath(QStringLiteral("fila.png"));
    // Creates a named pipe that only the owner can read and write; loading it must throw rather
    // than open it.
    QCOMPARE(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    try {
        logo->carregarArquivo(fila);
        QFAIL("um FIFO foi aberto como imagem");
    } catch (const Erro &e) {
        QCOMPARE(e.mensagem(), vosk::MensagemArquivoEspecial(fila));
    }
    QCOMPARE(logo->imagem().size(), QSize(13, 7));
    // limpar stores null and empties the shown image.
    logo->limpar();
    QVERIFY(j.nulo("empr_im_logotipo"));
    QVERIFY(logo->imagem().isNull());
    QVERIFY(DBImage::filtroFormatos().contains(QStringLiteral("*.jpg")));
}

void TstControles::visaoDoRegistro()
{
    Janela j;
    ClientDataSet fontes;
    dadosteste::fontes(fontes);
    DBRecordView visao;
    // The combo, check box and lookup choices are set before setDataSource, so these fields get
    // those controls instead of the defaults.
    visao.setItensCampo(QStringLiteral("empr_in_tipo"),
        {{QStringLiteral("Pessoa Física"), QStringLiteral("F")},
            {QStringLiteral("Pessoa Jurídica"), QStringLiteral("J")}});
    visao.setCheckCampo(QStringLiteral("empr_in_ativo"));
    visao.setLookupCampo(QStringLiteral("font_sg_fonte"), &fontes, QStringLiteral("font_sg_fonte"),
        QStringLiteral("font_tx_descricao"));
    visao.setDataSource(&j.fonte);
    // All 12 company fields are shown.
    QCOMPARE(visao.camposMostrados().size(), 12);
    // Looked up in upper case, so the field name match ignores case.
    QVERIFY(qobject_cast<DBNumberEdit *>(visao.controle(QStringLiteral("EMPR_VL_PRECO"))));
    QVERIFY(qobject_cast<DBDateEdit *>(visao.controle(QStringLiteral("empr_dt_cadastro"))));
    QVERIFY(qobject_cast<DBComboBox *>(visao.controle(QStringLiteral("empr_in_tipo"))));
    QVERIFY(qobject_cast<DBCheckBox *>(visao.controle(QStringLiteral("empr_in_ativo"))));
    QVERIFY(qobject_cast<DBLookupCombo *>(visao.controle(QStringLiteral("font_sg_fonte"))));
    QVERIFY(qobject_cast<DBMemo *>(visao.controle(QStringLiteral("empr_tx_obs"))));
    QVERIFY(qobject_cast<DBImage *>(visao.controle(QStringLiteral("empr_im_logotipo"))));
    auto *nome = qobject_cast<DBEdit *>(visao.controle(QStringLiteral("empr_tx_nome")));
    QVERIFY(nome);
    QCOMPARE(nome->text(), QStringLiteral("Alfa"));
    // The label comes from displayLabel and is bold only for a required field.
    QCOMPARE(visao.rotulo(QStringLiteral("empr_tx_nome"))->text(), QStringLiteral("Nome"));
    QVERIFY(visao.rotulo(QStringLiteral("empr_tx_nome"))->font().bold()); // required
    QVERIFY(!visao.rotulo(QStringLiteral("empr_vl_preco"))->font().bold());
    QVERIFY(nome->property("obrigatorio").toBool()); // for style sheets
    QVERIFY(!visao.controle(QStringLiteral("empr_in_tipo"))->property("obrigatorio").toBool());
    // Restricts the shown fields to these two, in this order.
    visao.setCampos({QStringLiteral("empr_tx_nome"), QStringLiteral("empr_vl_preco")});
    QCOMPARE(visao.camposMostrados(),
        (QStringList {QStringLiteral("empr_tx_nome"), QStringLiteral("empr_vl_preco")}));
    // The kept controls follow the row: "Beta".
    j.ds.next();
    QCOMPARE(qobject_cast<DBEdit *>(visao.controle(QStringLiteral("empr_tx_nome")))->text(),
        QStringLiteral("Beta"));
}

// A window gives its fields their captions as the dataset opens, after a panel built earlier
// laid itself out: the panel shows them.
void TstControles::visaoComRotulosDaAbertura()
{
    ClientDataSet ds;
    DataSource fonte {&ds};
    // The view is built before the dataset has any field.
    DBRecordView visao(&fonte);
    ds.addField(QStringLiteral("empr_tx_nome"), packet::FieldType::String, 50);
    // The caption is set inside AfterOpen, after the view has already laid itself out for the
    // opening dataset.
    ds.AfterOpen = [](ClientDataSet &d) {
        d.fieldByName(QStringLiteral("empr_tx_nome"))->displayLabel = QStringLiteral("Nome");
    };
    ds.createDataSet();
    QVERIFY(visao.rotulo(QStringLiteral("empr_tx_nome")));
    QCOMPARE(visao.rotulo(QStringLiteral("empr_tx_nome"))->text(), QStringLiteral("Nome"));
}

// A view told to keep its controls reuses them when the dataset opens again with the same fields
// (they show the new row), and makes them again when a caption changed.
void TstControles::visaoMantemControles()
{
    ClientDataSet ds;
    DataSource fonte {&ds};
    DBRecordView visao(&fonte);
    visao.setManterControles(true);
    const QString campo = QStringLiteral("empr_tx_nome");
    ds.addField(campo, packet::FieldType::String, 50);
    QString rotulo = QStringLiteral("Nome");
    // Captures rotulo by reference, so changing it changes the caption at the next open.
    ds.AfterOpen = [&](ClientDataSet &d) { d.fieldByName(campo)->displayLabel = rotulo; };
    // Reopens the dataset with a single new row holding `nome`.
    const auto abrir = [&](const QString &nome) {
        ds.close();
        ds.createDataSet();
        ds.append();
        ds.fieldByName(campo)->setAsString(nome);
        ds.post();
    };
    abrir(QStringLiteral("Alfa"));
    // QPointer becomes null if the view deletes the control.
    const QPointer<QWidget> controle = visao.controle(campo);
    QVERIFY(controle);
    abrir(QStringLiteral("Beta"));
    // Same fields and caption: the same control is reused and shows the new row.
    QCOMPARE(visao.controle(campo), controle.data());
    QCOMPARE(qobject_cast<DBEdit *>(controle.data())->text(), QStringLiteral("Beta"));
    rotulo = QStringLiteral("Razão social");
    abrir(QStringLiteral("Gama"));
    // A changed caption makes the view delete the old control and build a new one that shows
    // "Gama".
    QVERIFY(!controle);
    QCOMPARE(visao.rotulo(campo)->text(), rotulo);
    QCOMPARE(qobject_cast<DBEdit *>(visao.controle(campo))->text(), QStringLiteral("Gama"));
}

// Q_OBJECT is declared in this .cpp, so the moc output is included here.
QTEST_MAIN(TstControles)
#include "tst_controles.moc"
