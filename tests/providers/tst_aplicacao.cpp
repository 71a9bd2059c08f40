/*
 * Exercises the providers' ApplyUpdates, GetRecords and Execute on the fixture of BaseProvedores,
 * with one TstAplicacao object and one database shared by every slot. Deltas are built by hand
 * from the helpers in the anonymous namespace, over field lists first read through GetRecords, so
 * their columns match what the provider sends. aplicar passes each delta through encodeDelta and
 * decodeDelta before ApplyUpdates, so the server side works on wire-shaped data. Refusals of a
 * whole packet arrive as thrown Recusa exceptions, while per-row failures come back in the
 * result's erros, linhas and desfeita. Slots that write either roll back their own transaction or
 * restore rows afterwards, since later slots count the fixture's rows.
 */
#include "core/SenhaHash.h"
#include "packet/PacketCodec.h"
#include "server/firebird/ErroFb.h"
#include "server/firebird/Statement.h"
#include "server/firebird/Transaction.h"
#include "server/providers/AplicacaoDelta.h"
#include "server/providers/DescricoesConsultas.h"
#include "server/providers/Provedores.h"
#include "tests/providers/BaseProvedores.h"

#include <QScopeGuard>
#include <QTest>

using namespace vosk;
using namespace vosk::providers;
using packet::Change;
using packet::Delta;
using packet::DeltaRow;
using packet::Params;
using packet::Row;
using packet::Value;

// Registers Params with Qt's metatype system so it can be held in a QVariant.
Q_DECLARE_METATYPE(vosk::packet::Params)

namespace {

// Nested dataset fields carry detail deltas rather than values, so the builders below never flag
// them as changed.
bool ehConjunto(const packet::FieldDef &f)
{
    return f.type == packet::FieldType::Dataset;
}

// Returns a delta with no rows; callers push rows and may replace d.rows wholesale between applies
// while keeping the same fields.
Delta deltaSobre(const QList<packet::FieldDef> &campos)
{
    Delta d;
    d.fields = campos;
    return d;
}

// Flags a field as changed only when it is not a nested dataset and its value is not null, so
// fields left null by linha are not written; a dspFonte row holding only FONT_SG_FONTE gets
// exactly one true flag.
DeltaRow inserir(const QList<packet::FieldDef> &campos, const Row &atual)
{
    DeltaRow r;
    r.change = Change::Insert;
    r.current = atual;
    for (int i = 0; i < campos.size(); ++i)
        r.changed.push_back(!ehConjunto(campos.at(i)) && !packet::isNull(atual.at(size_t(i))));
    return r;
}

// Flags are computed by position, so original must be at least as wide as atual; a field counts as
// changed only when its value differs and it is not a nested dataset, so identical values and
// detail fields are both left unflagged.
DeltaRow alterar(const Row &original, const Row &atual)
{
    DeltaRow r;
    r.change = Change::Modify;
    r.original = original;
    r.current = atual;
    for (size_t i = 0; i < atual.size(); ++i)
        r.changed.push_back(
            !std::holds_alternative<packet::DatasetPtr>(atual[i]) && !(atual[i] == original[i]));
    return r;
}

// A delete carries only the original row; current and changed stay empty.
DeltaRow excluir(const Row &original)
{
    DeltaRow r;
    r.change = Change::Delete;
    r.original = original;
    return r;
}

// A row of the fields' width: the named values, nulls elsewhere.
Row linha(const QList<packet::FieldDef> &campos, const Params &valores)
{
    Row r(size_t(campos.size()));
    // Names match columns case-insensitively, a name matching no column is silently ignored, and a
    // name given twice keeps its last value; {"font_sg_fonte", "X"} fills the FONT_SG_FONTE column
    // and leaves the rest null.
    for (const auto &[nome, valor] : valores) {
        for (int i = 0; i < campos.size(); ++i) {
            if (campos.at(i).name.compare(nome, Qt::CaseInsensitive) == 0)
                r[size_t(i)] = valor;
        }
    }
    return r;
}

// Unlike linha, the match here is case-sensitive and exact.
const packet::FieldDef &campo(const QList<packet::FieldDef> &campos, const QString &nome)
{
    for (const packet::FieldDef &f : campos) {
        if (f.name == nome)
            return f;
    }
    // qFatal does not return, so the function never ends without a reference.
    qFatal("no field %s", qPrintable(nome));
}

} // namespace

// ApplyUpdates on the fixture: both update modes, rows changed by others, nested inserts and
// cascading deletes, the maximum error count, the session's bracket, rights and bad deltas.
class TstAplicacao : public QObject
{
    Q_OBJECT

private slots:
    // Each slot with a _data partner runs once per row that partner adds, reading the columns
    // through QFETCH.
    void insereAlteraExclui_data();
    void insereAlteraExclui();
    void alteradaPorOutro_data();
    void alteradaPorOutro();
    void empreendimentoSalvoPorOutro_data();
    void empreendimentoSalvoPorOutro();
    void insercaoAninhada();
    void detalhesDeUmaConsulta_data();
    void detalhesDeUmaConsulta();
    void exclusaoEmCascata();
    void detalhesExcluidosAntesDoMestre();
    void semChaveRecusa_data();
    void semChaveRecusa();
    void maximoDeErros_data();
    void maximoDeErros();
    void colcheteDesfeito();
    void direitos_data();
    void direitos();
    void pacoteRecusado_data();
    void pacoteRecusado();
    void linhasIdenticas();
    void sqlLivre();
    void senhaGuardadaComoHash();
    void textoForaDoWin1252Recusado();
    void descricoesGuardadasSeguemATabela_data();
    void descricoesGuardadasSeguemATabela();
    void aplicacoesSeguidasNaSessao_data();
    void aplicacoesSeguidasNaSessao();

private:
    // The read transaction is opened and dropped inside this call, without a commit.
    packet::Dataset ler(const QString &provedor, const Params &params = {});
    // Takes the caller's transaction so the test decides whether the work is committed, rolled
    // back, or queried first in the same transaction.
    ResultadoAplicacao aplicar(
        fb::Transaction &t, const QString &provedor, const Delta &delta, int maxErros = -1);
    // Applies in a transaction of its own, committed unless the delta was undone.
    ResultadoAplicacao aplicarConfirmando(
        const QString &provedor, const Delta &delta, int maxErros = -1);

    // One database serves every slot of the object, so state left behind by one slot is seen by
    // the next.
    BaseProvedores m_base;
    // The shared provider set runs with the administrator role; slots testing other roles build
    // their own Provedores.
    Provedores m_provedores {QStringLiteral("ro_admin")};
};

packet::Dataset TstAplicacao::ler(const QString &provedor, const Params &params)
{
    fb::Transaction t(m_base.anexo());
    return m_provedores.GetRecords(t, provedor, params);
}

ResultadoAplicacao TstAplicacao::aplicar(
    fb::Transaction &t, const QString &provedor, const Delta &delta, int maxErros)
{
    // The delta as the server receives it: after the wire's encoding.
    Delta recebido;
    QString erro;
    // An encoding that cannot be decoded back is a fault of the test's own delta, so the process
    // stops instead of reporting a refusal.
    if (!packet::decodeDelta(packet::encodeDelta(delta), &recebido, &erro))
        qFatal("%s", qPrintable(erro));
    return m_provedores.ApplyUpdates(t, provedor, recebido, maxErros);
}

ResultadoAplicacao TstAplicacao::aplicarConfirmando(
    const QString &provedor, const Delta &delta, int maxErros)
{
    fb::Transaction t(m_base.anexo());
    const ResultadoAplicacao r = aplicar(t, provedor, delta, maxErros);
    // When the apply reports the delta as undone, the transaction is left without a commit.
    if (!r.desfeita)
        t.commit();
    return r;
}

// The two rows cover both ways a provider can locate a row for update, per the row names: by key
// only and by all fields, with a text key and an integer key.
void TstAplicacao::insereAlteraExclui_data()
{
    QTest::addColumn<QString>("provedor");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<Value>("codigo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("key only") << "dspFonte"
                              << "tb_fonte"
                              << "FONT_SG_FONTE" << Value(QString("SINAPI")) << "FONT_TX_DESCRICAO";
    QTest::newRow("all fields") << "dspIndice"
                                << "tb_indice"
                                << "INDI_NR_CODIGO" << Value(qint64(7)) << "INDI_TX_DESCRICAO";
}

// Runs insert, modify and delete in sequence over the same key, each in a committed transaction,
// and checks the stored description after each step.
void TstAplicacao::insereAlteraExclui()
{
    QFETCH(QString, provedor);
    QFETCH(QString, tabela);
    QFETCH(QString, chave);
    QFETCH(Value, codigo);
    QFETCH(QString, texto);
    const QList<packet::FieldDef> campos = ler(provedor).fields;
    // :c is a named parameter, bound to codigo by the descricao lambda.
    const QString onde = tabela + " WHERE " + chave + " = :c";
    const auto descricao = [&] {
        return m_base.valor("SELECT " + texto + " FROM " + onde, {{"c", codigo}});
    };

    const Row nova = linha(campos, {{chave, codigo}, {texto, QString("Nova")}});
    Delta d = deltaSobre(campos);
    d.rows.push_back(inserir(campos, nova));
    QCOMPARE(aplicarConfirmando(provedor, d).erros, 0);
    QCOMPARE(descricao(), Value(QString("Nova")));

    // alterar is given nova as the original, so only the text column differs and only it is
    // flagged as changed.
    const Row alterada = linha(campos, {{chave, codigo}, {texto, QString("Alterada")}});
    d.rows = {alterar(nova, alterada)};
    QCOMPARE(aplicarConfirmando(provedor, d).erros, 0);
    QCOMPARE(descricao(), Value(QString("Alterada")));

    // Deletes from the row as last written, which is what the all-fields case must match.
    d.rows = {excluir(alterada)};
    QCOMPARE(aplicarConfirmando(provedor, d).erros, 0);
    // The key is spliced into the condition as quoted text, both for the text key and for the
    // integer key 7.
    QCOMPARE(m_base.contar(tabela + " WHERE " + chave + " = '" + packet::toText(codigo) + "'"),
        qint64(0));
}

void TstAplicacao::alteradaPorOutro_data()
{
    QTest::addColumn<QString>("provedor");
    QTest::addColumn<bool>("recusada");
    QTest::newRow("all fields: refused") << "dspIndice" << true;
    QTest::newRow("key only: applied over the other change") << "dspReorgIndice" << false;
}

// Reads index 1, lets another committed update change its description, then applies a change built
// from the stale copy. The all-fields provider must refuse with one error and keep the other
// writer's text; the key-only provider must overwrite it with "Meu".
void TstAplicacao::alteradaPorOutro()
{
    QFETCH(QString, provedor);
    QFETCH(bool, recusada);
    const packet::Dataset lido = ler(provedor);
    const Row original = lido.rows.at(0);
    m_base.executar(
        "UPDATE tb_indice SET indi_tx_descricao = 'Por outro' WHERE indi_nr_codigo = 1");

    Row atual = original;
    atual[size_t(lido.indexOf("INDI_TX_DESCRICAO"))] = QString("Meu");
    Delta d = deltaSobre(lido.fields);
    d.rows.push_back(alterar(original, atual));
    const ResultadoAplicacao r = aplicarConfirmando(provedor, d);
    // A refused row is counted in erros, and the committing helper still commits the rest.
    QCOMPARE(r.erros, recusada ? 1 : 0);
    QCOMPARE(m_base.valor("SELECT indi_tx_descricao FROM tb_indice WHERE indi_nr_codigo = 1"),
        Value(QString(recusada ? "Por outro" : "Meu")));
    if (recusada) {
        // linha holds the index of the refused row within the delta, zero-based.
        QCOMPARE(r.linhas.at(0).linha, 0);
        QVERIFY2(
            r.linhas.at(0).mensagem.contains("outro usuário"), qPrintable(r.linhas.at(0).mensagem));
    }
    // Restores the fixture's description, since later slots read index 1.
    m_base.executar("UPDATE tb_indice SET indi_tx_descricao = 'INCC' WHERE indi_nr_codigo = 1");
}

// The undertaking's provider finds its record by the save counter too (key only otherwise): a
// save whose copy was read before another session's save finds no row, and is refused as such.
void TstAplicacao::empreendimentoSalvoPorOutro_data()
{
    QTest::addColumn<bool>("outroSalvou");
    QTest::newRow("nobody saved since: applied") << false;
    QTest::newRow("another session saved since: refused") << true;
}

void TstAplicacao::empreendimentoSalvoPorOutro()
{
    QFETCH(bool, outroSalvou);
    // The guard runs when the slot returns, including an early return after a failed QCOMPARE, so
    // undertaking 1 is always put back with version 0.
    const auto restaurar = qScopeGuard([this] {
        m_base.executar("UPDATE tb_empreendimento SET empr_tx_descricao = 'Escola', "
                        "empr_nr_versao = 0 WHERE empr_nr_codigo = 1");
    });
    const packet::Dataset lido = ler("dspEmpreendimento", {{"EMPR_NR_CODIGO", qint64(1)}});
    const Row original = lido.rows.at(0);
    if (outroSalvou)
        m_base.executar("UPDATE tb_empreendimento SET empr_nr_versao = 1, empr_tx_descricao = "
                        "'Por outro' WHERE empr_nr_codigo = 1");
    Row atual = original;
    atual[size_t(lido.indexOf("EMPR_TX_DESCRICAO"))] = QString("Minha");
    // The client's copy advances the save counter from 0 to 1; when another session already moved
    // it to 1, the stored row no longer matches the copy's original.
    atual[size_t(lido.indexOf("EMPR_NR_VERSAO"))] = qint64(1);
    Delta d = deltaSobre(lido.fields);
    d.rows.push_back(alterar(original, atual));
    // A maximum of 0 errors means the first refusal undoes the whole apply.
    const ResultadoAplicacao r = aplicarConfirmando("dspEmpreendimento", d, 0);
    QCOMPARE(r.erros, outroSalvou ? 1 : 0);
    QCOMPARE(
        m_base.valor("SELECT empr_tx_descricao FROM tb_empreendimento WHERE empr_nr_codigo = 1"),
        Value(QString(outroSalvou ? "Por outro" : "Minha")));
    if (outroSalvou) {
        // The refusal is typed as a version clash and names the counter field, so a client can
        // tell it from a key clash.
        QCOMPARE(r.linhas.at(0).tipo, QStringLiteral("versao"));
        QCOMPARE(r.linhas.at(0).campos, QStringList {"EMPR_NR_VERSAO"});
        QVERIFY2(
            r.linhas.at(0).mensagem.contains("outro usuário"), qPrintable(r.linhas.at(0).mensagem));
    }
}

// Inserts input 20 with a three-level nest in one delta: a price, its equipment cost and that
// equipment's crew row, then checks that each of the four tables got one row.
void TstAplicacao::insercaoAninhada()
{
    const packet::Dataset lido
        = ler("dspInsumo", {{"FONT_SG_FONTE", QString("DUVAK")}, {"INSU_NR_CODIGO", qint64(10)}});
    // Nested field lists come from the dataset fields of the read, walked level by level down to
    // the crew sheet.
    const auto &fPreco = campo(lido.fields, "qryInsumoPreco").fields;
    const auto &fEquip = campo(fPreco, "qryInsumoPrecoEquipamento").fields;
    const auto &fMao = campo(fEquip, "qryInsumoPrecoEquipMaoObra").fields;
    const Params chave = {{"FONT_SG_FONTE", QString("DUVAK")}, {"INSU_NR_CODIGO", qint64(20)}};
    const Params periodo
        = {{"PERI_NR_ANO", qint64(2024)}, {"PERI_NR_MES", qint64(1)}, {"PERI_NR_ORDEM", qint64(1)}};
    Params comPeriodo = chave;
    // comPeriodo is the input key followed by the period, the key every nested level repeats.
    comPeriodo.insert(comPeriodo.end(), periodo.begin(), periodo.end());

    // Built innermost first because each outer row holds a shared pointer to the delta below it.
    auto mao = std::make_shared<Delta>(deltaSobre(fMao));
    Params pMao = comPeriodo;
    pMao.insert(pMao.end(),
        {{"FONT_SG_FONTE_MAODEOBRA", QString("DUVAK")}, {"INSU_NR_CODIGO_MAODEOBRA", qint64(11)},
            {"INEM_QN_QUANTIDADE", Decimal {200, 2}}});
    mao->rows.push_back(inserir(fMao, linha(fMao, pMao)));

    auto equip = std::make_shared<Delta>(deltaSobre(fEquip));
    Params pEquip = comPeriodo;
    pEquip.insert(pEquip.end(),
        {{"INEQ_VL_POTENCIA", Decimal {10, 0}}, {"INEQ_NR_VIDA_UTIL", qint64(5)},
            {"INEQ_NR_HORAS_TRAB_ANO", qint64(2000)}, {"INEQ_VL_COEF_MANUTENCAO", Decimal {1, 0}},
            {"INEQ_VL_RESIDUAL", qint64(20)}, {"FONT_SG_FONTE_COMB", QString("DUVAK")},
            {"INSU_NR_CODIGO_COMB", qint64(11)}, {"INEQ_PR_USO_MATERIAL", Decimal {5, 1}}});
    equip->rows.push_back(inserir(fEquip, linha(fEquip, pEquip)));
    // The detail is attached at the last field's index, so this relies on the crew dataset being
    // the last field of the equipment list; the same holds for the price level below.
    equip->rows.back().details.emplace_back(int(fEquip.size()) - 1, mao);

    auto preco = std::make_shared<Delta>(deltaSobre(fPreco));
    preco->rows.push_back(inserir(fPreco, linha(fPreco, comPeriodo)));
    preco->rows.back().details.emplace_back(int(fPreco.size()) - 1, equip);

    Params pInsumo = chave;
    pInsumo.insert(pInsumo.end(),
        {{"INSU_TX_DESCRICAO", QString("Trator")}, {"INSU_TX_DESCRICAO_COLETA", QString("Trator")},
            {"INSU_SG_UNIDADE", QString("h")}, {"INSU_SG_UNIDADE_COLETA", QString("h")},
            {"GPIN_NR_CODIGO", qint64(1)}});
    Delta d = deltaSobre(lido.fields);
    d.rows.push_back(inserir(lido.fields, linha(lido.fields, pInsumo)));
    // At the top level the detail position is looked up by name instead.
    d.rows.back().details.emplace_back(lido.indexOf("qryInsumoPreco"), preco);

    // Counts are taken inside the same transaction before rolling back, so the fixture is left as
    // it was.
    fb::Transaction t(m_base.anexo());
    const ResultadoAplicacao r = aplicar(t, "dspInsumo", d);
    QCOMPARE(r.erros, 0);
    for (const char *tabela : {"tb_insumo", "tb_insumo_preco", "tb_insumo_preco_equipamento",
             "tb_insumo_preco_equip_mao"}) {
        const Value n = fb::consultar(
            t, QString("SELECT COUNT(*) FROM %1 WHERE insu_nr_codigo = 20").arg(tabela))
                            .rows.at(0)
                            .at(0);
        QCOMPARE(n, Value(qint64(1)));
    }
    t.rollback();
}

// The nested deltas of one query, one per master row: each is checked and written by its own
// fields, whatever the fields of the one before.
void TstAplicacao::detalhesDeUmaConsulta_data()
{
    QTest::addColumn<QString>("segundo"); // the second nested delta's fields
    QTest::addColumn<QString>("recusa"); // empty: both insumos are stored
    QTest::newRow("the same fields") << "iguais"
                                     << "";
    QTest::newRow("the same fields in another order") << "invertidos"
                                                      << "";
    QTest::newRow("a field the query does not have") << "estranho"
                                                     << "CAMPO_ESTRANHO";
}

// Inserts inputs 21 and 22, each with its own nested price delta, where the second delta's field
// list may match the first, be reversed, or carry a field the query lacks. Reversed order must
// still store each price by name, and the stray field must refuse the whole packet.
void TstAplicacao::detalhesDeUmaConsulta()
{
    QFETCH(QString, segundo);
    QFETCH(QString, recusa);
    const packet::Dataset lido
        = ler("dspInsumo", {{"FONT_SG_FONTE", QString("DUVAK")}, {"INSU_NR_CODIGO", qint64(10)}});
    Delta d = deltaSobre(lido.fields);
    for (const qint64 codigo : {21, 22}) {
        QList<packet::FieldDef> fPreco = campo(lido.fields, "qryInsumoPreco").fields;
        // Only the second input's nested delta is altered; the first always uses the query's own
        // field order.
        if (codigo == 22 && segundo == "invertidos")
            std::reverse(fPreco.begin(), fPreco.end());
        if (codigo == 22 && segundo == "estranho") {
            packet::FieldDef estranho;
            estranho.name = "CAMPO_ESTRANHO";
            fPreco.append(estranho);
        }
        const Params chave = {{"FONT_SG_FONTE", QString("DUVAK")}, {"INSU_NR_CODIGO", codigo}};
        Params pPreco = chave;
        pPreco.insert(pPreco.end(),
            {{"PERI_NR_ANO", qint64(2024)}, {"PERI_NR_MES", qint64(1)},
                {"PERI_NR_ORDEM", qint64(1)}, {"INPR_VL_ADOTADO", Decimal {codigo * 100 + 5, 2}},
                {"INPR_NM_RESPONSAVEL", QString("Ana %1").arg(codigo)}});
        auto preco = std::make_shared<Delta>(deltaSobre(fPreco));
        preco->rows.push_back(inserir(fPreco, linha(fPreco, pPreco)));
        Params pInsumo = chave;
        pInsumo.insert(pInsumo.end(),
            {{"INSU_TX_DESCRICAO", QString("Areia")},
                {"INSU_TX_DESCRICAO_COLETA", QString("Areia")}, {"INSU_SG_UNIDADE", QString("m3")},
                {"INSU_SG_UNIDADE_COLETA", QString("m3")}, {"GPIN_NR_CODIGO", qint64(1)}});
        d.rows.push_back(inserir(lido.fields, linha(lido.fields, pInsumo)));
        d.rows.back().details.emplace_back(lido.indexOf("qryInsumoPreco"), preco);
    }
    fb::Transaction t(m_base.anexo());
    QString erro;
    // A Recusa thrown from ApplyUpdates skips the QCOMPARE and leaves its message in erro.
    try {
        QCOMPARE(aplicar(t, "dspInsumo", d).erros, 0);
    } catch (const Recusa &e) {
        erro = e.mensagem();
    }
    // With no expected refusal, erro must stay empty; otherwise its message must name the stray
    // field.
    QVERIFY2(recusa.isEmpty() ? erro.isEmpty() : erro.contains(recusa), qPrintable(erro));
    // The prices are read inside the apply's transaction, before the rollback drops them.
    const packet::Dataset precos = fb::consultar(t,
        "SELECT insu_nr_codigo, inpr_vl_adotado, inpr_nm_responsavel FROM tb_insumo_preco "
        "WHERE insu_nr_codigo IN (21, 22) ORDER BY insu_nr_codigo");
    t.rollback();
    // On refusal not even input 21's price remains, so the throw left nothing of the packet in the
    // transaction.
    if (!recusa.isEmpty()) {
        QCOMPARE(precos.rows.size(), size_t(0));
        return;
    }
    QCOMPARE(precos.rows.size(), size_t(2));
    // Each row is checked against its own code's values, showing the reversed field list was read
    // by name.
    for (const Row &r : precos.rows) {
        const qint64 codigo = std::get<qint64>(r.at(0));
        QCOMPARE(r.at(1), Value(Decimal {codigo * 100 + 5, 2}));
        QCOMPARE(r.at(2), Value(QString("Ana %1").arg(codigo)));
    }
}

// Deleting input 10 from the top level alone must also remove its prices, equipment cost, crew and
// conversion rows within the transaction.
void TstAplicacao::exclusaoEmCascata()
{
    const packet::Dataset lido
        = ler("dspInsumo", {{"FONT_SG_FONTE", QString("DUVAK")}, {"INSU_NR_CODIGO", qint64(10)}});
    Delta d = deltaSobre(lido.fields);
    d.rows.push_back(excluir(lido.rows.at(0)));
    fb::Transaction t(m_base.anexo());
    QCOMPARE(aplicar(t, "dspInsumo", d).erros, 0);
    for (const char *tabela : {"tb_insumo", "tb_insumo_preco", "tb_insumo_preco_equipamento",
             "tb_insumo_preco_equip_mao", "tb_insumo_conversao"}) {
        const Value n = fb::consultar(
            t, QString("SELECT COUNT(*) FROM %1 WHERE insu_nr_codigo = 10").arg(tabela))
                            .rows.at(0)
                            .at(0);
        QCOMPARE(n, Value(qint64(0)));
    }
    t.rollback();
    // After the rollback the fixture's two price rows for input 10 are back.
    QCOMPARE(m_base.contar("tb_insumo_preco WHERE insu_nr_codigo = 10"), qint64(2));
}

// Without the cascade option the nested deletes go first: were the master deleted first, the
// database would already have taken the crew row and its delete would find nothing.
void TstAplicacao::detalhesExcluidosAntesDoMestre()
{
    const packet::Dataset lido = ler("dspUltPrecoValidoEquipamento",
        {{"FONT_SG_FONTE", QString("DUVAK")}, {"INSU_NR_CODIGO", qint64(10)}});
    // iMao is the position of the nested crew dataset within the top-level fields.
    const int iMao = lido.indexOf("qryUltPrecoValidoEquipamentoMao");
    // The crew rows come from the nested dataset held in that field of the first row.
    const packet::Dataset &mao = *std::get<packet::DatasetPtr>(lido.rows.at(0).at(size_t(iMao)));
    auto deltaMao = std::make_shared<Delta>(deltaSobre(mao.fields));
    deltaMao->rows.push_back(excluir(mao.rows.at(0)));
    Delta d = deltaSobre(lido.fields);
    d.rows.push_back(excluir(lido.rows.at(0)));
    d.rows.back().details.emplace_back(iMao, deltaMao);
    fb::Transaction t(m_base.anexo());
    const ResultadoAplicacao r = aplicar(t, "dspUltPrecoValidoEquipamento", d);
    // Rolling back before the check keeps the fixture intact even when the comparison fails.
    t.rollback();
    QCOMPARE(r.erros, 0);
}

void TstAplicacao::semChaveRecusa_data()
{
    QTest::addColumn<bool>("exclusao");
    QTest::newRow("modification") << false;
    QTest::newRow("deletion") << true;
}

// dspAllInsumo returns both inputs without key fields, so neither a modification nor a deletion
// can locate its row; the row is refused with a message about key fields, and no stored
// description becomes "Todas".
void TstAplicacao::semChaveRecusa()
{
    QFETCH(bool, exclusao);
    const packet::Dataset lido = ler("dspAllInsumo");
    QCOMPARE(int(lido.rows.size()), 2);
    Delta d = deltaSobre(lido.fields);
    Row atual = lido.rows.at(0);
    atual[size_t(lido.indexOf("INSU_TX_DESCRICAO"))] = QString("Todas");
    // For a deletion, atual is built but not used.
    d.rows.push_back(exclusao ? excluir(lido.rows.at(0)) : alterar(lido.rows.at(0), atual));
    const ResultadoAplicacao r = aplicarConfirmando("dspAllInsumo", d);
    QCOMPARE(r.erros, 1);
    QVERIFY2(r.linhas.at(0).mensagem.contains("campos-chave"), qPrintable(r.linhas.at(0).mensagem));
    QCOMPARE(m_base.contar("tb_insumo WHERE insu_tx_descricao <> 'Todas'"), qint64(2));
}

// The packet holds NOVA1, the fixture's source, NOVA2 and the fixture's source again, so rows 1
// and 3 fail. With no limit (-1) or a limit of 2 both errors are reported and NOVA1 and NOVA2
// stay. With 1 the second error passes the limit, so the apply stops and undoes everything. With 0
// the first error undoes everything and row 3 is never tried.
void TstAplicacao::maximoDeErros_data()
{
    QTest::addColumn<int>("maximo");
    QTest::addColumn<int>("erros");
    QTest::addColumn<bool>("desfeita");
    QTest::newRow("no limit: both errors, the good rows stay") << -1 << 2 << false;
    QTest::newRow("errors up to the maximum: the good rows stay") << 2 << 2 << false;
    QTest::newRow("one past the maximum: stops and undoes all") << 1 << 2 << true;
    QTest::newRow("maximum zero: the first error undoes all") << 0 << 1 << true;
}

void TstAplicacao::maximoDeErros()
{
    QFETCH(int, maximo);
    QFETCH(int, erros);
    QFETCH(bool, desfeita);
    const QList<packet::FieldDef> campos = ler("dspFonte").fields;
    Delta d = deltaSobre(campos);
    // The fixture's source key is repeated at positions 1 and 3 to produce the two key clashes.
    for (const char *fonte : {"NOVA1", "DUVAK", "NOVA2", "DUVAK"})
        d.rows.push_back(inserir(campos, linha(campos, {{"FONT_SG_FONTE", QString(fonte)}})));
    const ResultadoAplicacao r = aplicarConfirmando("dspFonte", d, maximo);
    QCOMPARE(r.erros, erros);
    QCOMPARE(r.desfeita, desfeita);
    QCOMPARE(int(r.linhas.size()), erros);
    // The first refusal is always row 1, whatever the limit.
    QCOMPARE(r.linhas.at(0).linha, 1);
    QVERIFY(r.linhas.at(0).codigo != 0);
    // the key taken: its kind and column for the client, a Portuguese text naming no schema
    const auto limpar = qScopeGuard(
        [this] { m_base.executar("DELETE FROM tb_fonte WHERE font_sg_fonte LIKE 'NOVA%'"); });
    QCOMPARE(r.linhas.at(0).tipo, QStringLiteral("chave"));
    QCOMPARE(r.linhas.at(0).campos, QStringList {"FONT_SG_FONTE"});
    QVERIFY2(r.linhas.at(0).mensagem.startsWith(QStringLiteral("Já existe um registro")),
        qPrintable(r.linhas.at(0).mensagem));
    // Undone applies leave no NOVA rows; the others keep both.
    QCOMPARE(m_base.contar("tb_fonte WHERE font_sg_fonte LIKE 'NOVA%'"), qint64(desfeita ? 0 : 2));
}

// The caller's transaction is the bracket: the apply writes into it without committing, so the new
// source shows inside it and is gone after the rollback.
void TstAplicacao::colcheteDesfeito()
{
    const QList<packet::FieldDef> campos = ler("dspFonte").fields;
    Delta d = deltaSobre(campos);
    d.rows.push_back(inserir(campos, linha(campos, {{"FONT_SG_FONTE", QString("NOVA")}})));
    fb::Transaction colchete(m_base.anexo());
    QCOMPARE(aplicar(colchete, "dspFonte", d).erros, 0);
    QCOMPARE(fb::consultar(colchete, "SELECT COUNT(*) FROM tb_fonte").rows.at(0).at(0),
        Value(qint64(2)));
    colchete.rollback();
    QCOMPARE(m_base.contar("tb_fonte"), qint64(1));
}

// A comando of "-" runs the provider's own statement for undertaking 1; any other non-empty text
// is sent as free SQL.
void TstAplicacao::direitos_data()
{
    QTest::addColumn<QString>("perfil");
    QTest::addColumn<QString>("provedor");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("comando"); // empty: apply a deletion of the first row
    QTest::addColumn<QString>("falta"); // the right the refusal names; empty: allowed
    QTest::newRow("read-only role: apply") << "ro_consulta"
                                           << "dspFonte"
                                           << "tb_fonte"
                                           << ""
                                           << "Consultas";
    QTest::newRow("read-only role: DML through free SQL") << "ro_consulta"
                                                          << "dspSQL"
                                                          << "tb_fonte"
                                                          << "DELETE FROM tb_fonte"
                                                          << "Consultas";
    QTest::newRow("read-only role: a provider's statement") << "ro_consulta"
                                                            << "dspLimpaCronograma"
                                                            << "tb_empreendimento_obra_cron"
                                                            << "-"
                                                            << "Consultas";
    QTest::newRow("estimator: BDI model") << "ro_orcamento"
                                          << "dspBdi"
                                          << "tb_bdi"
                                          << ""
                                          << "Administrador";
    QTest::newRow("estimator: input group tree") << "ro_orcamento"
                                                 << "dspGrupoInsumo"
                                                 << "tb_grupo_insumo"
                                                 << ""
                                                 << "Administrador";
    QTest::newRow("estimator: freight sheet") << "ro_servico"
                                              << "dspInsumoFrete"
                                              << "tb_insumo_frete"
                                              << ""
                                              << "Administrador";
    QTest::newRow("estimator: cost model through free SQL") << "ro_orcamento"
                                                            << "dspSQL"
                                                            << "tb_bdi"
                                                            << "DELETE FROM tb_bdi"
                                                            << "Administrador";
    QTest::newRow("administrator: BDI model") << "ro_admin"
                                              << "dspBdi"
                                              << "tb_bdi"
                                              << ""
                                              << "";
    QTest::newRow("estimator: a source") << "ro_orcamento"
                                         << "dspFonte"
                                         << "tb_fonte"
                                         << ""
                                         << "";
}

// Counts the table in committed state, tries the action with a session of the given role, counts
// again inside the same transaction, then rolls back. An allowed action must remove exactly one
// row with no error; a refused one must leave the count unchanged and name the missing right.
void TstAplicacao::direitos()
{
    QFETCH(QString, perfil);
    QFETCH(QString, provedor);
    QFETCH(QString, tabela);
    QFETCH(QString, comando);
    QFETCH(QString, falta);
    const qint64 antes = m_base.contar(tabela);
    Provedores sessao(perfil);
    fb::Transaction t(m_base.anexo());
    QString erro;
    try {
        if (comando == "-") {
            // Execute with only parameters runs the provider's own statement.
            sessao.Execute(t, provedor, {{"EMPR_NR_CODIGO", qint64(1)}});
        } else if (!comando.isEmpty()) {
            // The fourth argument is the client's SQL text for the free-SQL provider.
            sessao.Execute(t, provedor, {}, comando);
        } else {
            const packet::Dataset lido = sessao.GetRecords(t, provedor, {});
            Delta d = deltaSobre(lido.fields);
            d.rows.push_back(excluir(lido.rows.at(0)));
            // The QCOMPARE sits inside the try, so a thrown refusal skips it and the count check
            // below decides.
            QCOMPARE(sessao.ApplyUpdates(t, provedor, d, -1).erros, 0);
        }
    } catch (const Recusa &e) {
        erro = e.mensagem();
    }
    const qint64 depois
        = std::get<qint64>(fb::consultar(t, "SELECT COUNT(*) FROM " + tabela).rows.at(0).at(0));
    t.rollback();
    if (falta.isEmpty()) {
        QCOMPARE(erro, QString());
        QCOMPARE(depois, antes - 1);
    } else {
        QVERIFY2(erro.contains(falta), qPrintable(erro));
        QCOMPARE(depois, antes);
    }
}

void TstAplicacao::pacoteRecusado_data()
{
    QTest::addColumn<QString>("provedor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("a field the provider does not have") << "dspFonte"
                                                        << "campo"
                                                        << "CAMPO_ESTRANHO";
    QTest::newRow("the key field left out") << "dspFonte"
                                            << "sem chave"
                                            << "FONT_SG_FONTE";
    QTest::newRow("a row narrower than its fields") << "dspFonte"
                                                    << "linha"
                                                    << "não correspondem";
    QTest::newRow("a read-only provider") << "dspFindInsumoGrupo"
                                          << ""
                                          << "somente leitura";
    QTest::newRow("free SQL never opened") << "dspSQL"
                                           << ""
                                           << "texto de comando";
    QTest::newRow("unknown provider") << "dspNenhum"
                                      << ""
                                      << "dspNenhum";
}

// Every case refuses the whole packet by throwing, and the committed transaction must still show
// only the fixture's source, so the good row before the bad part is not kept.
void TstAplicacao::pacoteRecusado()
{
    QFETCH(QString, provedor);
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QList<packet::FieldDef> campos = ler("dspFonte").fields;
    if (caso == "campo") {
        packet::FieldDef estranho;
        estranho.name = "CAMPO_ESTRANHO";
        campos.append(estranho);
    }
    // Drops the first field of dspFonte's list; this case's expected message names FONT_SG_FONTE.
    if (caso == "sem chave")
        campos.removeFirst();
    Delta d = deltaSobre(campos);
    // A good row first: nothing of it may stay.
    d.rows.push_back(inserir(campos,
        linha(
            campos, {{"FONT_SG_FONTE", QString("NOVA")}, {"FONT_TX_DESCRICAO", QString("Boa")}})));
    // A row of width 1 under a field list wider than that.
    if (caso == "linha") {
        DeltaRow estreita;
        estreita.current = Row(1);
        estreita.changed = {true};
        d.rows.push_back(estreita);
    }
    Provedores sessao(QStringLiteral("ro_admin"));
    fb::Transaction t(m_base.anexo());
    QString erro;
    try {
        sessao.ApplyUpdates(t, provedor, d, -1);
    } catch (const Recusa &e) {
        erro = e.mensagem();
    }
    QVERIFY2(erro.contains(mensagem), qPrintable(erro));
    // Committing after the refusal shows the good row was never written, not merely rolled back.
    t.commit();
    QCOMPARE(m_base.contar("tb_fonte"), qint64(1));
}

// Two identical rows give free SQL a delete whose match is two records; the apply must refuse it
// with that count and leave both rows.
void TstAplicacao::linhasIdenticas()
{
    m_base.executar("INSERT INTO tb_combustivel VALUES ('DUVAK', 11)");
    m_base.executar("INSERT INTO tb_combustivel VALUES ('DUVAK', 11)");
    Provedores sessao(QStringLiteral("ro_admin"));
    fb::Transaction t(m_base.anexo());
    const packet::Dataset lido = sessao.GetRecords(t, "dspSQL", {}, "SELECT * FROM tb_combustivel");
    Delta d = deltaSobre(lido.fields);
    d.rows.push_back(excluir(lido.rows.at(0)));
    QString erro;
    try {
        sessao.ApplyUpdates(t, "dspSQL", d, -1);
    } catch (const Recusa &e) {
        erro = e.mensagem();
    }
    QVERIFY2(erro.contains("2 registros"), qPrintable(erro));
    t.commit();
    QCOMPARE(m_base.contar("tb_combustivel"), qint64(2));
    // Committed cleanup, since the inserts above were committed.
    m_base.executar("DELETE FROM tb_combustivel");
}

// Free SQL with a table alias, a renamed column and a computed column: the estimator role may
// rename the source through it, and the computed value is skipped.
void TstAplicacao::sqlLivre()
{
    Provedores sessao(QStringLiteral("ro_orcamento"));
    fb::Transaction t(m_base.anexo());
    const packet::Dataset lido = sessao.GetRecords(t, "dspSQL", {},
        "SELECT f.font_sg_fonte, f.font_tx_descricao AS descricao, 1 + 1 AS calculado "
        "FROM tb_fonte f WHERE f.font_sg_fonte = 'DUVAK'");
    Row atual = lido.rows.at(0);
    atual[1] = QString("Renomeada");
    atual[2] = qint64(5); // an expression: not a column, never written
    Delta d = deltaSobre(lido.fields);
    d.rows.push_back(alterar(lido.rows.at(0), atual));
    // A maximum of 0 means any row error would undo the apply, so 0 errors shows the computed
    // column caused none.
    QCOMPARE(sessao.ApplyUpdates(t, "dspSQL", d, 0).erros, 0);
    // tb_fonte holds only the fixture's source here, so the first row is the one renamed.
    QCOMPARE(fb::consultar(t, "SELECT font_tx_descricao FROM tb_fonte").rows.at(0).at(0),
        Value(QString("Renomeada")));
    t.rollback();
}

void TstAplicacao::senhaGuardadaComoHash()
{
    const QList<packet::FieldDef> campos = ler("dspUsuario").fields;
    Delta d = deltaSobre(campos);
    d.rows.push_back(inserir(campos,
        linha(campos,
            {{"USER_TX_LOGIN", QString("maria")}, {"USER_TX_ROLE", QString("ro_orcamento")},
                {"USER_TX_PASSWORD", QString("segredo")}})));
    // The apply runs in the test's own transaction, which is rolled back once both tables are
    // read.
    fb::Transaction t(m_base.anexo());
    QCOMPARE(aplicar(t, "dspUsuario", d).erros, 0);
    // The hash lives in the password table; the user's row keeps none.
    const Value guardada = fb::consultar(
        t, "SELECT user_tx_hash FROM tb_usuario_senha WHERE user_tx_login = 'maria'")
                               .rows.at(0)
                               .at(0);
    const Value naLinha
        = fb::consultar(t, "SELECT user_tx_password FROM tb_usuario WHERE user_tx_login = 'maria'")
              .rows.at(0)
              .at(0);
    t.rollback();
    QVERIFY(packet::isNull(naLinha));
    // The stored text starts with the scheme tag, and ConfereSenha accepts the clear password
    // against it.
    QVERIFY(std::get<QString>(guardada).startsWith("pbkdf2-sha256$"));
    QVERIFY(ConfereSenha("segredo", std::get<QString>(guardada)));
}

// A character outside Windows-1252 is refused as a row error, not a thrown refusal; the message
// names the column and the row is not inserted.
void TstAplicacao::textoForaDoWin1252Recusado()
{
    const QList<packet::FieldDef> campos = ler("dspFonte").fields;
    Delta d = deltaSobre(campos);
    d.rows.push_back(inserir(campos,
        linha(campos,
            {{"FONT_SG_FONTE", QString("NOVA")}, {"FONT_TX_DESCRICAO", QString("Fonte 日")}})));
    fb::Transaction t(m_base.anexo());
    const ResultadoAplicacao r = aplicar(t, "dspFonte", d);
    QCOMPARE(r.erros, 1);
    QVERIFY2(r.linhas.at(0).mensagem.contains(QStringLiteral("font_tx_descricao tem o caractere")),
        qPrintable(r.linhas.at(0).mensagem));
    QCOMPARE(fb::consultar(t, "SELECT COUNT(*) FROM tb_fonte WHERE font_sg_fonte = 'NOVA'")
                 .rows.at(0)
                 .at(0),
        Value(qint64(0)));
    t.rollback();
}

void TstAplicacao::descricoesGuardadasSeguemATabela_data()
{
    QTest::addColumn<bool>("porScript");
    QTest::newRow("column added by a script (the process's schema version moves)") << true;
    QTest::newRow("column added by another connection") << false;
}

// The applies of the sessions of a server keep their queries' descriptions; a table changed
// since is written as it is now.
void TstAplicacao::descricoesGuardadasSeguemATabela()
{
    QFETCH(bool, porScript);
    // Both sessions share this description store under the same key, so what one apply stores the
    // other reuses.
    DescricoesConsultas
        descricoes; // the server's: its sessions share them and the schema's version
    // The schema version counter is shared by pointer; scripts are what move it.
    VersaoEsquema versao {0};
    Provedores sessao(QStringLiteral("ro_admin"), &versao);
    Provedores outra(QStringLiteral("ro_admin"), &versao);
    sessao.definirDescricoes({&descricoes, QStringLiteral("base")});
    outra.definirDescricoes({&descricoes, QStringLiteral("base")});
    // Reads dspFonte with the given session, changes one field of the first row, applies with a
    // maximum of 0 errors and commits, returning the error count.
    const auto renomear = [&](Provedores &p, const QString &campoNovo, const Value &valor) {
        fb::Transaction t(m_base.anexo());
        const packet::Dataset lido = p.GetRecords(t, "dspFonte", {});
        Row atual = lido.rows.at(0);
        atual[size_t(lido.indexOf(campoNovo))] = valor;
        Delta d = deltaSobre(lido.fields);
        d.rows.push_back(alterar(lido.rows.at(0), atual));
        const int erros = p.ApplyUpdates(t, "dspFonte", d, 0).erros;
        t.commit();
        return erros;
    };
    // The first apply leaves a description of tb_fonte in the shared store.
    QCOMPARE(renomear(sessao, "FONT_TX_DESCRICAO", QString("Guardada")), 0);
    const QString coluna = "ALTER TABLE tb_fonte ADD font_tx_nova VARCHAR(10)";
    {
        // A definition is never a client's free SQL, whatever the role: scripts change the
        // structure.
        fb::Transaction t(m_base.anexo());
        QVERIFY_THROWS_EXCEPTION(Recusa, sessao.Execute(t, "dspSQL", {}, coluna));
    }
    // The column is added outside both sessions, through a committed statement of its own.
    m_base.executar(coluna);
    // Only the script case moves the version; both cases must still write the new column
    // correctly.
    if (porScript)
        ++versao;
    // The other session writes the new column, and the first then writes the description through
    // the same shared store.
    QCOMPARE(renomear(outra, "FONT_TX_NOVA", QString("nova")), 0);
    QCOMPARE(renomear(sessao, "FONT_TX_DESCRICAO", QString("Outra")), 0);
    // "novaOutra" proves both writes landed, neither session restoring the other's value.
    QCOMPARE(m_base.valor("SELECT font_tx_nova || font_tx_descricao FROM tb_fonte"),
        Value(QString("novaOutra")));
    // Drops the column so later slots see the fixture's table.
    m_base.executar("ALTER TABLE tb_fonte DROP font_tx_nova");
}

void TstAplicacao::aplicacoesSeguidasNaSessao_data()
{
    QTest::addColumn<QString>("recusada"); // the key of the row refused between the applies
    QTest::addColumn<bool>("insercao");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("refused by the update rule: a row gone") << "FALTA" << false << "outro usuário";
    QTest::newRow("refused by the database: a key taken")
        << "DUVAK" << true << "Já existe um registro";
}

// A session keeps its applies' statements: each later apply writes its own columns, in its own
// transaction, around a refused row that undoes only itself.
void TstAplicacao::aplicacoesSeguidasNaSessao()
{
    QFETCH(QString, recusada);
    QFETCH(bool, insercao);
    QFETCH(QString, motivo);
    const QList<packet::FieldDef> campos = ler("dspFonte").fields;
    // Builds a dspFonte row from the key, description and reference flag, with every other field
    // null.
    const auto fonte = [&](const char *sigla, const Value &descricao, const Value &referencia) {
        return linha(campos,
            {{"FONT_SG_FONTE", QString(sigla)}, {"FONT_TX_DESCRICAO", descricao},
                {"FONT_IN_REFERENCIA", referencia}});
    };
    // Reads a stored source as key:description:reference for one comparison per row.
    const auto gravada = [&](const QString &sigla) {
        return packet::toText(m_base.valor("SELECT font_sg_fonte || ':' || font_tx_descricao || "
                                           "':' || font_in_referencia FROM tb_fonte "
                                           "WHERE font_sg_fonte = :s",
            {{"s", sigla}}));
    };
    // Captures the fixture's source so the final check can show it was untouched.
    const QString duvak = gravada("DUVAK");
    const Row um = fonte("NOVA1", QString("Um"), QString("N"));
    const Row dois = fonte("NOVA2", QString("Dois"), QString("N"));
    Delta d = deltaSobre(campos);
    d.rows = {inserir(campos, um), inserir(campos, dois)};
    QCOMPARE(aplicarConfirmando("dspFonte", d).erros, 0);

    const Row umDescrito = fonte("NOVA1", QString("Um alterado"), QString("N"));
    d.rows = {alterar(um, umDescrito)};
    QCOMPARE(aplicarConfirmando("dspFonte", d).erros, 0);

    const Row outra = fonte(qPrintable(recusada), QString("Outra"), QString("S"));
    const Row doisReferencia = fonte("NOVA2", QString("Dois"), QString("S"));
    // Row 0 and row 2 are valid, while row 1 is refused either as a modification of a key nobody
    // stored or as an insert of a key already taken; only row 1 should be lost.
    d.rows = {alterar(dois, doisReferencia),
        insercao ? inserir(campos, outra) : alterar(fonte("FALTA", QString("Outra"), {}), outra),
        alterar(umDescrito, fonte("NOVA1", QString("Um alterado"), QString("S")))};
    const ResultadoAplicacao r = aplicarConfirmando("dspFonte", d);
    QCOMPARE(r.erros, 1);
    QCOMPARE(r.linhas.at(0).linha, 1);
    QVERIFY2(r.linhas.at(0).mensagem.contains(motivo, Qt::CaseInsensitive),
        qPrintable(r.linhas.at(0).mensagem));

    // A later apply that changes only the description must still work after the refused one.
    d.rows = {alterar(doisReferencia, fonte("NOVA2", QString("Dois alterado"), QString("S")))};
    QCOMPARE(aplicarConfirmando("dspFonte", d).erros, 0);
    const QStringList esperadas = {duvak, "NOVA1:Um alterado:S", "NOVA2:Dois alterado:S"};
    for (const QString &esperada : esperadas)
        QCOMPARE(gravada(esperada.section(':', 0, 0)), esperada);
    // Exactly the fixture's source and the two new ones remain, so the refused row left nothing
    // behind.
    QCOMPARE(m_base.contar("tb_fonte"), qint64(esperadas.size()));
    // Committed cleanup of the two sources this slot added.
    m_base.executar("DELETE FROM tb_fonte WHERE font_sg_fonte LIKE 'NOVA%'");
}

// Runs the slots without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TstAplicacao)
#include "tst_aplicacao.moc"
