#pragma once

// An undertaking of varied budget rows over the synthetic price base (bench/gerar_base), for the
// benchmarks that print, copy or update a budget as a user's looks: groups on three levels and
// items on levels 2 to 4, in several works; items priced from the base's services and inputs, by
// hand (no code, a price typed) and as a share of the direct cost ('%'); each row its own
// description, unit and quantity. Written straight with libfbclient, never calculated: the
// benchmark calculates it through the window (calcularESalvar) before it measures.

#include "bench/comum/ServidorSeparado.h"
#include "bench/gerar_base/GeradorBase.h"
#include "client/data/ConnectionBroker.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace bench {

struct Variado
{
    int obras = 5;
    int linhasPorObra = 1000; // up to 9,900
    int servicos = 500; // distinct services of the base the rows name
    int insumos = 200; // distinct inputs
};

// A budget row's description as budgets word them, picked by the row's number: a service, its
// characteristics and the complements of its composition, 13 to 250 characters (92 on average:
// 45 % on one line of the sheet, 38 % on two, 17 % on three or four).
QString descricaoVariada(quint32 linha);

// A new database at `banco` with the synthetic base at `escala` (its periods at least 3: the two
// last closed ones are the undertakings' reference and, earlier, a monetary update's
// destination), the index "INCC" valued in every closed period, the undertakings 1 to
// `empreendimentos` alike, of `v`'s size, at the reference period, and the login "bench". The
// reference period; its `linhas` is the budget rows written.
gerador::Resumo criarBancoVariado(
    const QString &banco, gerador::Escala escala, const Variado &v, int empreendimentos = 1);

// What a benchmark over a varied undertaking runs on: undertaking 1 of `v`'s size over a
// synthetic base of 1,500 inputs and 2,000 services in 3 periods, in a scratch folder; the built
// vosk_svr serving it in a process of its own; `broker` logged in as "bench", with the session
// and the program's folder the windows read; the messages answered (the save's offer to
// calculate again declined, anything else told on standard error and answered Yes).
class AmbienteVariado
{
public:
    explicit AmbienteVariado(const Variado &v);
    ~AmbienteVariado();
    bool pronto() const { return m_pronto; }
    vosk::data::ConnectionBroker &broker() { return m_broker; }
    QString arquivo(const QString &nome) const { return m_pasta.filePath(nome); }

private:
    QTemporaryDir m_pasta;
    std::unique_ptr<ServidorSeparado> m_servidor;
    vosk::data::ConnectionBroker m_broker; // gone before the server
    bool m_pronto = false;
};

} // namespace bench
