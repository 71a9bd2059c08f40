/*
 * Sets up the grid form for opening price-collection periods. The inherited dataset reads provider
 * dspPeriodo and is filtered to rows whose closing date is null. After each open it gives the six
 * period fields in Campos their Portuguese labels and marks them required. The grid columns repeat
 * those labels with widths and number formats, and the month column gets a drop-down text built by
 * ListaMeses.
 */
#include "client/pricebase/AberturaColetaFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/widgets/DBGrid.h"

#include <QLocale>

namespace vosk::pricebase {

namespace {

// Pairs a period column name with the label shown for it. Campos is walked every time the dataset
// opens.
struct Campo
{
    QLatin1String nome;
    const char *rotulo;
};

const Campo Campos[] = {
    {tb_periodo::peri_nr_ano, "Ano"},
    {tb_periodo::peri_nr_mes, "Mês"},
    {tb_periodo::peri_nr_ordem, "Nº Ordem"},
    {tb_periodo::peri_dt_abertura, "Data de Abertura"},
    {tb_periodo::peri_pr_juros, "(%) Juros"},
    {tb_periodo::peri_pr_encargo_social, "(%) Encargo Social"},
};

// "Janeiro" 1 ... "Dezembro" 12, for the month's drop-down list.
QString ListaMeses()
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QString lista;
    for (int mes = 1; mes <= 12; ++mes) {
        QString nome = brasil.standaloneMonthName(mes, QLocale::LongFormat);
        // Raises the first letter so the list reads "Janeiro" even when the locale gives the name
        // in lower case.
        nome[0] = nome[0].toUpper();
        // Each month adds ' "Name" n', so the result starts with a space and reads ' "Janeiro" 1
        // "Fevereiro" 2 …'. It is pasted right after the word "lista" in the month column's
        // layout.
        lista += QStringLiteral(" \"%1\" %2").arg(nome, QString::number(mes));
    }
    return lista;
}

} // namespace

TAberturaColetaForm::TAberturaColetaForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBGridForm(broker, parent)
{
    setObjectName(QStringLiteral("AberturaColetaForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Abertura da Coleta");
    cdsCadastro->setProviderName(QStringLiteral("dspPeriodo"));
    cdsCadastro->setFilter(tb_periodo::peri_dt_fechamento + QStringLiteral(" is null"));
    cdsCadastro->setFiltered(true);
    // Runs after every open, so labels and required flags are applied again whenever the dataset
    // is reopened.
    cdsCadastro->AfterOpen = [](data::ClientDataSet &ds) {
        for (const Campo &c : Campos) {
            data::Field *f = ds.fieldByName(c.nome);
            f->displayLabel = QString::fromUtf8(c.rotulo);
            f->required = true;
        }
    };
    gridTodos->setLayoutColunas(
        QStringLiteral("%1 6 \"Ano\"; %2 12 \"Mês\" lista%3; "
                       "%4 8 \"Nº Ordem\"; %5 19 \"Data de Abertura\"; "
                       "%6 12 \"(%) Juros\" fmt \"##,##0.0000\"; "
                       "%7 16 \"(%) Encargo Social\" fmt \"##,##0.0000\"")
            .arg(tb_periodo::peri_nr_ano, tb_periodo::peri_nr_mes, ListaMeses(),
                tb_periodo::peri_nr_ordem, tb_periodo::peri_dt_abertura, tb_periodo::peri_pr_juros,
                tb_periodo::peri_pr_encargo_social));
}

} // namespace vosk::pricebase
