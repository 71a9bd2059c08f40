#pragma once

#include "client/budget/ModelosCusto.h"

#include <QObject>

#include <functional>
#include <optional>

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::shell {
class TDBFindForm;
}

namespace vosk::budget {

// The undertaking window's two searches, made with the window and shared by its pages: the
// service search "Localização de Serviço" (with "Abrir Serviço") and the input picker
// "Localização de Insumo" (by criteria or by the tree of input groups), each run at the
// reference period's prices.
class PesquisasEmpreendimento : public QObject
{
    Q_OBJECT
public:
    explicit PesquisasEmpreendimento(data::ConnectionBroker &broker, QObject *dono = nullptr);
    ~PesquisasEmpreendimento() override;

    // A source and code chosen in a search.
    struct Escolha
    {
        QString fonte;
        int codigo = 0;
    };
    // The service or input search at the period's prices (`firebird`: the server's dialect); the
    // chosen item, or nothing when the search was cancelled.
    std::optional<Escolha> EscolherServico(const PeriodoModelo &periodo, bool firebird);
    std::optional<Escolha> EscolherInsumo(const PeriodoModelo &periodo, bool firebird);
    // The input picker itself (the cost sheets' pick through EscolherInsumoModelo).
    shell::TDBFindForm &Insumos() const { return *m_insumo; }

    // "Abrir Serviço" in the service search: the service found, opened in the services window
    // (set by the main window); the search closes.
    std::function<void(const QString &fonte, int codigo)> AbrirServico;

private:
    std::optional<Escolha> escolher(
        shell::TDBFindForm &pesquisa, const QStringList &sql, QLatin1String campoCodigo);
    void abrirServicoLocalizado();

    shell::TDBFindForm *m_servico = nullptr;
    shell::TDBFindForm *m_insumo = nullptr;
};

} // namespace vosk::budget
