#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/RptFrm.h"
#include "client/reports/engine/Report.h"

namespace vosk::reports {

// The two lists of group trees (inputs, services): the same window over tables of their own.
class TRptRelacaoGruposForm : public TRptForm
{
    Q_OBJECT
public:
    struct Nomes
    {
        QString titulo; // the window's
        QString tituloRelatorio; // the header's, in capitals
        QString prefixo; // of the table's columns: "gpin", "gpsv"
        QString tabela;
        QString total; // the summary's caption
        QString identificador; // of the footer
    };

    TRptRelacaoGruposForm(const Nomes &nomes, data::ConnectionBroker &broker, QWidget *parent);
    ~TRptRelacaoGruposForm() override;

    void GerarRelatorio() override;

private:
    data::ClientDataSet cdsGrupos;
    data::ClientDataSet cdsEmpresa;
    Report rptGrupos;

    DataSetSource m_grupos {cdsGrupos};
    DataSetSource m_empresa {cdsEmpresa};
};

} // namespace vosk::reports
