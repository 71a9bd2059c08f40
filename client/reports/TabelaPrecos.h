#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/GruposRelatorio.h"
#include "client/reports/RptFrm.h"
#include "client/reports/engine/Report.h"
#include "core/Decimal.h"

#include <QHash>

namespace vosk::reports {

class SeletorLista;

// The statements of the two price tables, each with the source as the bound parameter :fonte.
// The active items of each group alone ("grupo", "total"), over the names of Nomes: the
// group's prefix, the items' table and the items' prefix.
QString SqlItensAtivosPorGrupo(const QString &grupo, const QString &tabela, const QString &item);
// The count of the source's active services ("total").
QString SqlServicosAtivos();

// The two price tables (inputs, services): the same window over their own tables and
// procedures. The items of a source with their price in a closed period, by group, each
// group's heading with the count of its active items and its subgroups'.
class TRptTabelaPrecosForm : public TRptForm
{
    Q_OBJECT
public:
    struct Nomes
    {
        QString titulo; // the window's
        QString tituloRelatorio; // "TABELA DE PREÇO DE INSUMOS", the source follows
        QString item; // the columns' prefix: "insu", "serv"
        QString grupo; // "gpin", "gpsv"
        QString tabelaItens; // "tb_insumo"
        QString provedorGrupos; // "dspGrupoInsumo"
        QString procedimentoPrecos; // the SQL Server names: "spb_tabela_precos_insumo"
        QString procedimentoLista;
        QString campoPreco; // "inpr_vl_adotado"
        QString rotuloCusto; // "CUSTO UNIT."
        QString rotuloTotal; // "TOTAL GERAL DE INSUMOS ====>>"
        QString identificador; // of the footer
        bool gruposSombreados = false; // the group headings take part in the shading
        bool margensProprias = false; // the layout's margins, not those of vosk_clt.ini
    };

    TRptTabelaPrecosForm(const Nomes &nomes, data::ConnectionBroker &broker, QWidget *parent);
    ~TRptTabelaPrecosForm() override;

    void GerarRelatorio() override;

    // The group heading: the group's path and, in brackets, its count.
    static QString TextoGrupo(const QString &caminho, qint64 contagem);

protected:
    data::ClientDataSet cdsGrupos; // the group tree (code, parent)
    data::ClientDataSet cdsTabela; // the items by group, with the calculated `Valor`

    // The arguments of the list's procedure: the source (and what the window adds).
    virtual QList<packet::Value> ArgumentosLista() { return {Fonte()}; }
    // The figure of the summary.
    virtual qint64 TotalGeral() = 0;

    QString Fonte() const;
    const Nomes &nomes() const { return m_nomes; }
    // The group tree as read for this print.
    QList<GrupoPai> ArvoreGrupos();
    // The active items of the source in each group (alone), through a bound parameter.
    QHash<qint64, qint64> ItensAtivosPorGrupo();

private:
    void MontarLayout();
    void LerPrecos();

    data::ClientDataSet cdsFonte;
    data::ClientDataSet cdsPeriodo; // the closed periods, the latest first
    data::ClientDataSet cdsConfig;
    data::ClientDataSet cdsEmpresa;
    data::ClientDataSet cdsPreco; // the prices of the source in the period, by the item's code
    Report rptTabela;
    SeletorLista *lkpFonte = nullptr;
    SeletorLista *lkpPeriodo = nullptr;
    Text *lblTotal = nullptr;

    Nomes m_nomes;
    QHash<qint64, Decimal> m_precos; // the item's code -> its price in the period
    QHash<qint64, qint64> m_contagens; // group -> active items with its subgroups'
    DataSetSource m_tabela {cdsTabela};
    DataSetSource m_empresa {cdsEmpresa};
    Text *m_titulo = nullptr;
    Text *m_referencia = nullptr;
};

} // namespace vosk::reports
