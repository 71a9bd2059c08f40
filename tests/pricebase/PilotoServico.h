#pragma once

#include "client/pricebase/calc/BasePrecos.h"
#include "tests/pricebase/PilotoCatalogo.h"

namespace vosk::data {
class ConnectionBroker;
}
namespace vosk::pricebase {
class TServicoForm;
}

// The services window ("Serviço") driven as a cost engineer drives it.
class PilotoServico : public PilotoCatalogo
{
public:
    // A new window on the connection, shown (it deletes itself when closed).
    explicit PilotoServico(vosk::data::ConnectionBroker &broker);
    explicit PilotoServico(vosk::pricebase::TServicoForm *janela);

    // The service opened by its key (as the where-used lists and the budget open it).
    void abrir(const QString &fonte, int codigo) const;

    // What the user reads: the service's code (of the record), the period band, the number of
    // price rows and composition rows, the totals band of a page ("tabSintetica",
    // "tabAnalitica") by its value's name ("txtsvpr_vl_unitario", ...), whether the band of
    // standard 'D' is the one shown.
    int codigo() const;
    QString periodo() const;
    int precos() const { return linhas(QStringLiteral("gridPeriodos")); }
    int composicao() const { return linhas(QStringLiteral("gridSintetica")); }
    int resumo() const { return linhas(QStringLiteral("gridAnalitica")); }
    QString total(const QString &valor = QStringLiteral("txtsvpr_vl_unitario"),
        const QString &pagina = QStringLiteral("tabSintetica")) const;
    QStringList totais(const QString &pagina = QStringLiteral("tabSintetica")) const;
    bool bandaDner(const QString &pagina = QStringLiteral("tabSintetica")) const;

    // A new composition row (Down on the last row, or Insert), its item chosen with F4 (an
    // input) or F5 (an auxiliary service) in the search answered with `pesquisa`, its quantity
    // typed.
    void adicionarItem(Qt::Key tecla, const QString &pesquisa, const QString &quantidade) const;
    // A new composition row by a key (Down on the last row, Insert).
    void novaLinha(Qt::Key tecla) const;

private:
    // The totals band shown on the page.
    QWidget *banda(const QString &pagina) const;
};
