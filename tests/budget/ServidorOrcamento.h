#pragma once

#include "tests/server/ServidorDeTeste.h"

#include <memory>
#include <optional>
#include <utility>

namespace vosk::data {
class ConnectionBroker;
}

// A real server over the small price base (tests/fixtures/BasePrecosPequena.h) with what the
// undertaking window needs beside it: the company 1 ("Secretaria de Obras", the default one),
// the users "orcamentista" (ro_admin) and "consulta" (ro_consulta), both with the password
// "senha".
class ServidorOrcamento
{
public:
    // `secaoServidor`: the lines of section [SERVIDOR] of its vosk_svr.ini (ServidorDeTeste).
    explicit ServidorOrcamento(
        const QString &secaoServidor = QString::fromLatin1(ServidorDeTeste::SecaoTolerante));

    // A server over a copy of `banco`, the database of a ServidorOrcamento stopped with no
    // connection left (its company and users in it already): a test that prepares its database
    // once and runs each case on a fresh copy of it.
    struct Copia
    {
        QString banco;
    };
    explicit ServidorOrcamento(const Copia &copia,
        const QString &secaoServidor = QString::fromLatin1(ServidorDeTeste::SecaoTolerante));

    bool pronto() const { return m_srv && m_srv->pronto(); }
    QString erro() const { return m_erro.isEmpty() && m_srv ? m_srv->erro() : m_erro; }
    ServidorDeTeste &servidor() { return *m_srv; }

    // A broker connected and logged in as that user (the session state filled as the login
    // sequence fills it). Fails the test when the login is refused.
    std::unique_ptr<vosk::data::ConnectionBroker> entrar(const QString &usuario);
    // That broker (the main window's, say) connected and logged in as that user.
    void conectar(vosk::data::ConnectionBroker &broker, const QString &usuario);

    // An undertaking written straight to the database: code, description, reference period
    // February 2024, BDI 25 %, social charges 120.5 %, with `obras` works ("Obra N", multiplier
    // 1) and no rows.
    void criarEmpreendimento(int codigo, const QString &descricao, int obras);

    // The installation's BDI model: the cost group 1 (rows of 4 % and 1 %) and the sale group 2
    // (10 %), so a sheet copied from it gives ((1 + 0.05) / (1 - 0.10) - 1) x 100 = 16.67 %.
    void criarModeloBDI();

    // A budget row written straight to the database, priced as posting prices it (BDI 25 %,
    // multiplier 1): a group when `unidade` is empty, else an item with that quantity and unit
    // cost (of `fonte` and `codigoItem` when given). `marca` is ORCA_IN_IDENTACAO.
    struct Linha
    {
        int codigo = 0;
        QString numero; // 11 characters
        QString descricao;
        QString unidade {};
        double quantidade = 0;
        double custo = 0;
        QString fonte {};
        int codigoItem = 0;
        QString marca {};
        QString tipoValor = QStringLiteral("V");
    };
    void criarLinhas(int empreendimento, int obra, const QList<Linha> &linhas);

    // An undertaking of one work given, on both, its schedule's period count and its value; and
    // its budget rows their sale totals and shares of the work (code, total), as the
    // calculation leaves them.
    void definirValores(int empreendimento, int periodos, double valor,
        const QList<std::pair<int, double>> &totais);

    // A work's stored schedule rows written straight to the database: each period's share of
    // its row (none on the total rows 8888 and 9999), value and share of the work; start 1 and
    // duration 30 on a budget row.
    struct PeriodoCronograma
    {
        int linha = 0; // orca_nr_codigo
        int periodo = 0;
        std::optional<double> percentual;
        double valor = 0;
        double percentualObra = 0;
    };
    void criarCronograma(int empreendimento, int obra, const QList<PeriodoCronograma> &periodos);

private:
    std::unique_ptr<ServidorDeTeste> m_srv;
    QString m_erro;
};
