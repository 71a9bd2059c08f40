#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/RptFrm.h"
#include "client/reports/engine/Report.h"

class QCheckBox;
class QListWidget;

namespace vosk::reports {

class SeletorLista;

// "Folheto para Coleta de Preços": for each supplier ticked, a leaflet of the inputs of the
// chosen source it is asked to price (only the master inputs with "Cesta Básica"), with an
// empty price column for the supplier to fill.
class TRptFolhetoColetaForm : public TRptForm
{
    Q_OBJECT
public:
    explicit TRptFolhetoColetaForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);
    ~TRptFolhetoColetaForm() override;

    // One leaflet per ticked supplier, in list order; the print dialog before the first only;
    // the preview shows the first ticked supplier alone. Nothing when none is ticked.
    void GerarRelatorio() override;

    // The supplier's address line of the leaflet's header.
    static QString EnderecoFornecedor(const data::ClientDataSet &fornecedor);

private:
    data::ClientDataSet cdsFonte;
    data::ClientDataSet cdsConfig;
    data::ClientDataSet cdsEmpresa;
    data::ClientDataSet cdsFornecedor;
    data::ClientDataSet cdsRelacaoInsumosFornecedor;
    Report rptFolhetoColeta;
    SeletorLista *lkpFonte = nullptr;
    QListWidget *CheckListBox = nullptr; // "Fornecedores": "00001 - name", the code as data
    QCheckBox *chkCesta = nullptr;

    void MontarLayout();
    void CarregarFornecedores();
    // One leaflet; false when the user cancelled the print dialog or the file name.
    bool ImprimirFolheto(bool primeiro, int fornecedor);

    DataSetSource m_insumos {cdsRelacaoInsumosFornecedor};
    DataSetSource m_empresa {cdsEmpresa};
    Text *m_periodo = nullptr;
    Text *m_fantasia = nullptr;
    Text *m_endereco = nullptr;
    QString m_arquivoDaSerie; // the file the first leaflet of a file run was written to
};

} // namespace vosk::reports
