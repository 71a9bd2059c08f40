/*
 * Test database server for the budget tests. ServidorOrcamento starts a ServidorDeTeste either
 * from the small price-base model, seeding two users, one company and the config percentages, or
 * from an existing copy with nothing added. Construction failures are kept in m_erro instead of
 * being thrown. entrar and conectar log brokers in and fill the process-wide session. The criar
 * and definir methods write undertakings, works, budget rows, BDI items, totals and schedule rows
 * straight into the tables through executar, so tests set up the data the window then reads.
 */
#include "tests/budget/ServidorOrcamento.h"

#include "client/data/ConnectionBroker.h"
#include "client/shell/Sessao.h"
#include "core/Numeros.h"
#include "remote/Erros.h"
#include "tests/fixtures/BasePrecosPequena.h"

#include <QTest>

using namespace vosk;
using vosk::packet::Value;

ServidorOrcamento::ServidorOrcamento(const QString &secaoServidor)
{
    try {
        // Any std::exception from the server start is kept as text and seeding is skipped.
        m_srv
            = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloBasePequena(), secaoServidor);
    } catch (const std::exception &e) {
        m_erro = QString::fromUtf8(e.what());
        return;
    }
    // A server that is not ready is left unseeded.
    if (!m_srv->pronto())
        return;
    // Both users share the password "senha", which conectar always sends.
    m_srv->criarUsuario(
        QStringLiteral("orcamentista"), QStringLiteral("senha"), QStringLiteral("ro_admin"));
    m_srv->criarUsuario(
        QStringLiteral("consulta"), QStringLiteral("senha"), QStringLiteral("ro_consulta"));
    m_srv->executar(QStringLiteral(
        "INSERT INTO tb_empresa (empr_nr_codigo, empr_tx_nome, empr_sg_estado, empr_in_tipo) "
        "VALUES (1, 'Secretaria de Obras', 'SP', 'J')"));
    // Company 1, inserted just above, becomes the default company.
    m_srv->executar(QStringLiteral("UPDATE tb_config SET conf_nr_empresa_padrao = 1, "
                                   "conf_pr_subitem_maior = 10, conf_pr_subitem_menor = 5, "
                                   "conf_pr_total_maior = 3, conf_pr_total_menor = 2, "
                                   "conf_pr_peso_item_maior = 1.5"));
}

ServidorOrcamento::ServidorOrcamento(const Copia &copia, const QString &secaoServidor)
{
    try {
        // A copy is reused as it is, with no users or rows added.
        m_srv = std::make_unique<ServidorDeTeste>(copia.banco, secaoServidor);
    } catch (const std::exception &e) {
        m_erro = QString::fromUtf8(e.what());
    }
}

std::unique_ptr<data::ConnectionBroker> ServidorOrcamento::entrar(const QString &usuario)
{
    auto broker = std::make_unique<data::ConnectionBroker>();
    // The broker is returned already connected, or with the test failed, and the caller owns it.
    conectar(*broker, usuario);
    return broker;
}

void ServidorOrcamento::conectar(data::ConnectionBroker &broker, const QString &usuario)
{
    // AfterConnect is set before connecting so that Login runs as soon as the connection opens.
    // The reply's first element must be "OK"; otherwise that text is thrown as a call error.
    broker.AfterConnect = [usuario](data::ConnectionBroker &b) {
        const QCborArray r = b.chamar(QStringLiteral("Login"),
            argumentosLogin(usuario, QStringLiteral("senha"), ServidorDeTeste::versao()));
        if (r.at(0).toString() != QLatin1String("OK"))
            throw remote::ErroChamada(r.at(0).toString());
        // Session state is global, so each login overwrites the previous one; the profile is
        // stored lower-cased.
        shell::EstadoSessao &s = shell::Sessao();
        s.UsuarioLogin = usuario;
        s.UsuarioSenha = QStringLiteral("senha");
        s.TipoBanco = r.at(1).toString();
        s.UsuarioPerfil = r.at(2).toString().toLower();
        s.UsuarioNome = r.at(3).toString();
    };
    try {
        // A connection failure fails the current test through qFail instead of propagating the
        // exception.
        broker.conectar(QStringLiteral("127.0.0.1"), m_srv->porta());
    } catch (const std::exception &e) {
        QTest::qFail(e.what(), __FILE__, __LINE__);
    }
}

void ServidorOrcamento::criarEmpreendimento(int codigo, const QString &descricao, int obras)
{
    // Every undertaking gets the same fixed fields: company 1, BDI 25, social charges 120.5 and
    // automatic calculation off.
    m_srv->executar(
        QStringLiteral("INSERT INTO tb_empreendimento (empr_nr_codigo, empr_tx_descricao, "
                       "empr_nr_codigo_empresa, empr_nm_responsavel, empr_tx_operador, "
                       "empr_in_encargo_social, empr_pr_encargo_social, empr_in_bdi, empr_pr_bdi, "
                       "peri_nr_ano, peri_nr_mes, peri_nr_ordem, empr_nr_periodo_cronograma, "
                       "empr_in_periodo_cronograma, empr_in_imported, empr_in_calculo_automatico) "
                       "VALUES (:c, :d, 1, 'Ana Lima', 'ana', 'A', 120.5, 'A', 25, 2024, 2, 1, 1, "
                       "'M', 'N', 'N')"),
        {{QStringLiteral("c"), qint64(codigo)}, {QStringLiteral("d"), descricao}});
    // Works are numbered 1 to obras, named "Obra n", "Rua n" and "Cidade n"; an obras of 0 adds
    // none.
    for (int o = 1; o <= obras; ++o) {
        m_srv->executar(QStringLiteral("INSERT INTO tb_empreendimento_obra (empr_nr_codigo, "
                                       "obra_nr_codigo, obra_tx_descricao, obra_tx_endereco, "
                                       "obra_tx_municipio, obra_sg_estado, "
                                       "obra_nr_fator_multiplicador) "
                                       "VALUES (:c, :o, :d, :e, :m, 'SP', 1)"),
            {{QStringLiteral("c"), qint64(codigo)}, {QStringLiteral("o"), qint64(o)},
                {QStringLiteral("d"), QStringLiteral("Obra %1").arg(o)},
                {QStringLiteral("e"), QStringLiteral("Rua %1").arg(o)},
                {QStringLiteral("m"), QStringLiteral("Cidade %1").arg(o)}});
    }
}

void ServidorOrcamento::criarModeloBDI()
{
    const struct
    {
        int codigo;
        const char *numero, *descricao, *unidade, *tipo;
        double grupo, percentual;
    } bdi[] = {
        {1, "01000000000", "Despesas indiretas", "", "C", 0, 0},
        {2, "01001000000", "Administração central", "%", "C", 1, 4},
        {3, "01002000000", "Seguros", "%", "C", 1, 1},
        {4, "02000000000", "Lucro e impostos", "", "F", 0, 0},
        {5, "02001000000", "Impostos", "%", "F", 2, 10},
    };
    for (const auto &b : bdi) {
        // Rows with an empty unit are groups: their unit and percentage go in as null, while item
        // rows carry both.
        const bool grupo = !*b.unidade;
        m_srv->executar(
            QStringLiteral("INSERT INTO tb_bdi (bdii_nr_codigo, bdii_nr_item, bdii_tx_descricao, "
                           "bdii_sg_unidade, bdii_in_tipo, bdii_vl_incidencia, "
                           "bdii_pr_incidencia) VALUES (:c, :n, :d, :u, :t, :g, :p)"),
            {{QStringLiteral("c"), qint64(b.codigo)},
                {QStringLiteral("n"), QString::fromUtf8(b.numero)},
                {QStringLiteral("d"), QString::fromUtf8(b.descricao)},
                {QStringLiteral("u"), grupo ? Value() : Value(QString::fromUtf8(b.unidade))},
                {QStringLiteral("t"), QString::fromUtf8(b.tipo)}, {QStringLiteral("g"), b.grupo},
                {QStringLiteral("p"), grupo ? Value() : Value(b.percentual)}});
    }
}

void ServidorOrcamento::criarLinhas(int empreendimento, int obra, const QList<Linha> &linhas)
{
    // Money values are rounded to two places.
    const auto dinheiro = [](double v) { return vosk::Arredondar(v, 2); };
    // A row of the price base is a service ('S') when its code is a service of its source, an
    // input ('I') otherwise.
    const auto servicoOuInsumo = [this](const Linha &l) {
        // A row without a source gets a null kind, and no query is run.
        if (l.fonte.isEmpty())
            return packet::Value();
        // A row is a service when tb_servico holds its source and code, and an input otherwise.
        const bool servico = m_srv->contar(QStringLiteral("tb_servico"),
                                 QStringLiteral("font_sg_fonte = '%1' AND serv_nr_codigo = %2")
                                     .arg(l.fonte)
                                     .arg(l.codigoItem))
            > 0;
        return packet::Value(servico ? QStringLiteral("S") : QStringLiteral("I"));
    };
    for (const Linha &l : linhas) {
        // Group rows (empty unit) get kind "G" and a null unit, quantity, prices and totals; item
        // rows get kind "I".
        const bool grupo = l.unidade.isEmpty();
        // Sale price is cost plus 25%: cost 10.00 and quantity 3 give a sale price of 12.50, a
        // cost total of 30.00 and a sale total of 37.50.
        const double venda = dinheiro(l.custo * 1.25);
        const auto valor = [grupo](double v) { return grupo ? packet::Value() : packet::Value(v); };
        // :q, :tc and :tv are each bound twice, so the single-work and overall quantity and totals
        // are written equal. A codigoItem of 0 or less goes in as null. An empty marca gives "-"
        // for groups and null for items.
        m_srv->executar(
            QStringLiteral("INSERT INTO tb_empreendimento_obra_orca (empr_nr_codigo, "
                           "obra_nr_codigo, orca_nr_codigo, orca_nr_item, orca_tx_descricao, "
                           "orca_sg_unidade, orca_in_item, orca_in_serv_insu, font_sg_fonte, "
                           "serv_nr_codigo, orca_in_identacao, orca_in_tipo_valor, "
                           "orca_qn_quantidade_unico, orca_qn_quantidade, orca_vl_preco_custo, "
                           "orca_vl_preco_venda, orca_vl_total_custo_unico, "
                           "orca_vl_total_venda_unico, orca_vl_total_custo, orca_vl_total_venda) "
                           "VALUES (:e, :o, :c, :n, :d, :u, :i, :si, :f, :s, :m, :t, :q, :q, :pc, "
                           ":pv, :tc, :tv, :tc, :tv)"),
            {{QStringLiteral("e"), qint64(empreendimento)}, {QStringLiteral("o"), qint64(obra)},
                {QStringLiteral("c"), qint64(l.codigo)}, {QStringLiteral("n"), l.numero},
                {QStringLiteral("d"), l.descricao},
                {QStringLiteral("u"), grupo ? packet::Value() : packet::Value(l.unidade)},
                {QStringLiteral("i"), grupo ? QStringLiteral("G") : QStringLiteral("I")},
                {QStringLiteral("si"), servicoOuInsumo(l)},
                {QStringLiteral("f"), l.fonte.isEmpty() ? packet::Value() : packet::Value(l.fonte)},
                {QStringLiteral("s"),
                    l.codigoItem > 0 ? packet::Value(qint64(l.codigoItem)) : packet::Value()},
                {QStringLiteral("m"),
                    l.marca.isEmpty()
                        ? (grupo ? packet::Value(QStringLiteral("-")) : packet::Value())
                        : packet::Value(l.marca)},
                {QStringLiteral("t"), l.tipoValor}, {QStringLiteral("q"), valor(l.quantidade)},
                {QStringLiteral("pc"), valor(l.custo)}, {QStringLiteral("pv"), valor(venda)},
                {QStringLiteral("tc"), valor(dinheiro(l.quantidade * l.custo))},
                {QStringLiteral("tv"), valor(dinheiro(l.quantidade * venda))}});
    }
}

void ServidorOrcamento::definirValores(
    int empreendimento, int periodos, double valor, const QList<std::pair<int, double>> &totais)
{
    // The same parameters set the period count and billing value on the undertaking and on every
    // one of its works.
    const packet::Params valores {{QStringLiteral("e"), qint64(empreendimento)},
        {QStringLiteral("n"), qint64(periodos)}, {QStringLiteral("v"), valor}};
    m_srv->executar(QStringLiteral("UPDATE tb_empreendimento SET empr_nr_periodo_cronograma = :n, "
                                   "empr_vl_faturamento = :v WHERE empr_nr_codigo = :e"),
        valores);
    m_srv->executar(
        QStringLiteral("UPDATE tb_empreendimento_obra SET obra_nr_periodo_cronograma = :n, "
                       "obra_vl_faturamento = :v WHERE empr_nr_codigo = :e"),
        valores);
    // Each listed row's sale total is replaced and its share of the billing value set in percent:
    // a total of 250 against a value of 1000 gives 25.00. A value of 0 gives 0 instead of
    // dividing. Rows are matched by undertaking and row code only, across every work.
    for (const auto &[codigo, total] : totais) {
        m_srv->executar(
            QStringLiteral("UPDATE tb_empreendimento_obra_orca SET orca_vl_total_venda = :t, "
                           "orca_pr_item = :p WHERE empr_nr_codigo = :e AND orca_nr_codigo = :c"),
            {{QStringLiteral("t"), total},
                {QStringLiteral("p"), valor > 0 ? Arredondar(total / valor * 100, 2) : 0.0},
                {QStringLiteral("e"), qint64(empreendimento)},
                {QStringLiteral("c"), qint64(codigo)}});
    }
}

void ServidorOrcamento::criarCronograma(
    int empreendimento, int obra, const QList<PeriodoCronograma> &periodos)
{
    for (const PeriodoCronograma &p : periodos) {
        // Rows coded 8888 or 9999 are treated as totals and get a null start and duration; other
        // rows get 1 and 30.
        const bool total = p.linha == 8888 || p.linha == 9999;
        const auto inteiro
            = [total](qint64 v) { return total ? packet::Value() : packet::Value(v); };
        // An unset percentual goes in as null, while valor and percentualObra are written as
        // given.
        m_srv->executar(
            QStringLiteral("INSERT INTO tb_empreendimento_obra_cron (empr_nr_codigo, "
                           "obra_nr_codigo, orca_nr_codigo, cron_nr_periodo, cron_nr_inicio, "
                           "cron_nr_duracao, cron_pr_execucao, cron_vl_execucao, cron_pr_obra) "
                           "VALUES (:e, :o, :c, :p, :i, :d, :pe, :v, :po)"),
            {{QStringLiteral("e"), qint64(empreendimento)}, {QStringLiteral("o"), qint64(obra)},
                {QStringLiteral("c"), qint64(p.linha)}, {QStringLiteral("p"), qint64(p.periodo)},
                {QStringLiteral("i"), inteiro(1)}, {QStringLiteral("d"), inteiro(30)},
                {QStringLiteral("pe"),
                    p.percentual ? packet::Value(*p.percentual) : packet::Value()},
                {QStringLiteral("v"), p.valor}, {QStringLiteral("po"), p.percentualObra}});
    }
}
