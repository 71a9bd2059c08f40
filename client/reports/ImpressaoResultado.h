#pragma once

#include "client/data/ClientDataSet.h"
#include "client/reports/DataSetSource.h"
#include "client/reports/engine/Report.h"

#include <memory>
#include <vector>

namespace vosk::reports {

// One column of the search dialog's result grid, as the printed list takes it.
struct ColunaResultado
{
    QString titulo;
    QString campo;
    int largura = 64; // pixels of the grid
    Align alinhamento = Align::Left;
    QString formato; // empty: the field's own display text
    bool memo = false; // blobs, memos and texts of more than 110 characters: wrapped, growing
};

// A printed column: its caption over the column and its item in the detail, placed in
// screen pixels of the layout (96 to the inch). Setting any property places both again.
class TReportColumn
{
public:
    TReportColumn(Band &cabecalho, Band &detalhe, bool memo);

    void setCaption(const QString &v)
    {
        m_caption = v;
        aplicar();
    }
    void setDisplayFormat(const QString &v)
    {
        m_formato = v;
        aplicar();
    }
    void setDataPipeline(DataSource *v)
    {
        m_fonte = v;
        aplicar();
    }
    void setDataField(const QString &v)
    {
        m_campo = v;
        aplicar();
    }
    void setLeft(int v)
    {
        m_left = v;
        aplicar();
    }
    void setHeaderTop(int v)
    {
        m_headerTop = v;
        aplicar();
    }
    void setDetailTop(int v)
    {
        m_detailTop = v;
        aplicar();
    }
    void setWidth(int v)
    {
        m_width = v;
        aplicar();
    }
    void setAlignment(Align v)
    {
        m_alinhamento = v;
        aplicar();
    }

    int left() const { return m_left; }
    int width() const { return m_width; }
    Text *rotulo() const { return m_rotulo; }
    Text *item() const { return m_item; }

private:
    void aplicar();

    Text *m_rotulo;
    Text *m_item;
    QString m_caption, m_formato, m_campo;
    DataSource *m_fonte = nullptr;
    int m_left = 1, m_headerTop = 1, m_detailTop = 1, m_width = 10;
    Align m_alinhamento = Align::Left;
};

// The search dialogs' printed result list "Resultado da Pesquisa": the company header, the
// title "RESULTADO DA PESQUISA DE " + the subject, the criteria of the search, the result's
// columns as the grid shows them (laid out at the first print and kept for the dialog's
// life) and the row shading. A4 landscape, 6.35 mm margins.
class ImpressaoResultado
{
public:
    explicit ImpressaoResultado(data::ConnectionBroker &broker);
    ~ImpressaoResultado();

    // "Screen", "Printer" or "PDFFile" (the only one allowed to write a file). `tituloBanda`
    // is the dialog's title band ("Localização de Insumo"); its subject follows
    // "Localização de ".
    bool ImprimirResultado(const QString &dispositivo, data::ClientDataSet &resultado,
        const std::vector<ColunaResultado> &colunas, const QString &tituloBanda,
        const QString &descricaoFiltro);

    Report &relatorio() { return m_report; }
    const std::vector<std::unique_ptr<TReportColumn>> &colunas() const { return m_colunas; }
    data::ClientDataSet cdsEmpresa;
    bool LinhaBranca = true;

private:
    void montarColunas(const std::vector<ColunaResultado> &colunas);

    Report m_report;
    DataSetSource m_empresa {cdsEmpresa};
    std::unique_ptr<DataSetSource> m_resultado;
    data::ClientDataSet *m_dataSetResultado = nullptr;
    Text *m_titulo = nullptr;
    Text *m_filtro = nullptr;
    std::vector<std::unique_ptr<TReportColumn>> m_colunas;
};

} // namespace vosk::reports
