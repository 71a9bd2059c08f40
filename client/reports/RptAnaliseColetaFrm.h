#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/RptFrm.h"
#include "client/reports/engine/Report.h"

namespace vosk::reports {

// "Relatório de Análise da Coleta": the inputs of the open collection with their statistics,
// previous, calculated and adopted prices, variation and their five lowest quotes, by group.
// Made by the collection's closing window, which loads it with Preparar; its buttons only
// print what was loaded.
class TRptAnaliseColetaForm : public TRptForm
{
    Q_OBJECT
public:
    explicit TRptAnaliseColetaForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TRptAnaliseColetaForm() override;

    // The closing's filter over the report's fields (gpin_nr_codigo, Variacao,
    // insu_in_cesta_basica, inpr_in_cesta_basica; empty: every input) and its description,
    // printed after "FILTRO: ". Opens the rows (spb_relacao_analise_coleta), the company and
    // the configuration.
    void Preparar(const QString &filtro, const QString &descricao);

    void GerarRelatorio() override;

private:
    data::ClientDataSet cdsAnaliseColeta;
    data::ClientDataSet cdsAnaliseColeta2;
    data::ClientDataSet cdsConfig;
    data::ClientDataSet cdsEmpresa;
    Report rptAnaliseColeta;
    Text *ppmFiltro = nullptr;

    void MontarLayout();
    void PrepararLinha(); // before each input's line: the mark, its quotes, the colours
    void CarregarCotacoes();

    DataSetSource m_analise {cdsAnaliseColeta};
    DataSetSource m_empresa {cdsEmpresa};
    Text *m_fonte = nullptr;
    Text *m_referencia = nullptr;
    Text *m_marca = nullptr;
    Text *m_previsto = nullptr;
    Text *m_adotado = nullptr;
    Text *m_cotacoes[5][3] {};
};

} // namespace vosk::reports
