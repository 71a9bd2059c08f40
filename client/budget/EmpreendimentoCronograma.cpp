// The physical-financial schedules in the window: the work grid (page 8) and the undertaking
// grid (page 3), built from the works' budget rows and stored schedule rows by the calc's
// builders; the stored rows of every built work brought in line, so the save writes them.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/calc/Cronograma.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"
#include "core/Decimal.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace vosk::budget {

using data::ClientDataSet;
using data::Field;
using packet::FieldType;

namespace {

// Builds one field definition for `dadosGrade`. `tamanho` is given only for the string fields and
// `escala` only for the numeric ones, where it is always 2; the integer fields keep both at 0.
packet::FieldDef campo(const QString &nome, FieldType tipo, int tamanho = 0, int escala = 0)
{
    packet::FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.size = tamanho;
    f.scale = escala;
    return f;
}

QString sufixo(int periodo)
{
    return QStringLiteral("%1").arg(periodo, 2, 10, QLatin1Char('0'));
}

packet::Value valor(const std::optional<int> &v)
{
    // An absent value becomes a null cell rather than 0, so an empty period shows as a blank cell.
    return v ? packet::Value(qint64(*v)) : packet::Value();
}

packet::Value valor(const std::optional<double> &v)
{
    // Doubles are stored as two-decimal Decimals, matching the `escala` 2 of the numeric fields.
    return v ? packet::Value(Decimal::fromDouble(*v, 2)) : packet::Value();
}

packet::Value texto(const QString &s)
{
    // An empty string is stored as null.
    return s.isEmpty() ? packet::Value() : packet::Value(s);
}

// The rows of a grid as the dataset holds them: the row fields (the work's code first on the
// undertaking grid), then six fields per period.
packet::Dataset dadosGrade(const QList<LinhaCronograma> &linhas, int periodos, bool empreendimento)
{
    // The field list and each row's values must stay in the same order, because rows are filled by
    // position. Any field added or moved here needs the matching `push_back` below.
    packet::Dataset d;
    if (empreendimento)
        d.fields << campo(QStringLiteral("obra_nr_codigo"), FieldType::Integer);
    d.fields << campo(QStringLiteral("orca_nr_codigo"), FieldType::Integer)
             << campo(QStringLiteral("orca_nr_item"), FieldType::String, empreendimento ? 13 : 11)
             << campo(QStringLiteral("orca_tx_descricao"), FieldType::String, 250)
             << campo(QStringLiteral("orca_sg_unidade"), FieldType::String, 6)
             << campo(QStringLiteral("orca_in_item"), FieldType::String, 1)
             << campo(QStringLiteral("Nivel"), FieldType::Integer)
             << campo(QStringLiteral("orca_vl_total_venda"), FieldType::Numeric, 0, 2)
             << campo(QStringLiteral("orca_pr_item"), FieldType::Numeric, 0, 2);
    if (!empreendimento)
        d.fields << campo(QStringLiteral("orca_in_identacao"), FieldType::String, 1);
    // Six fields are added per period, named with `sufixo`. With `periodos` = 2 that gives
    // `cron_nr_periodo_01` … `cron_pr_obra_01` and then the same six ending in `_02`, so 12 period
    // fields in all.
    for (int p = 1; p <= periodos; ++p) {
        const QString nn = sufixo(p);
        d.fields << campo(QStringLiteral("cron_nr_periodo_") + nn, FieldType::Integer)
                 << campo(QStringLiteral("cron_nr_inicio_") + nn, FieldType::Integer)
                 << campo(QStringLiteral("cron_nr_duracao_") + nn, FieldType::Integer)
                 << campo(QStringLiteral("cron_vl_execucao_") + nn, FieldType::Numeric, 0, 2)
                 << campo(QStringLiteral("cron_pr_execucao_") + nn, FieldType::Numeric, 0, 2)
                 << campo(QStringLiteral("cron_pr_obra_") + nn, FieldType::Numeric, 0, 2);
    }
    d.rows.reserve(size_t(linhas.size()));
    for (const LinhaCronograma &l : linhas) {
        packet::Row r;
        r.reserve(size_t(d.fields.size()));
        if (empreendimento)
            r.push_back(qint64(l.obra));
        r.push_back(valor(l.orcamento));
        r.push_back(l.numero);
        r.push_back(texto(l.descricao));
        r.push_back(texto(l.unidade));
        // A null `tipo` becomes a null cell; otherwise its single character is stored as a string.
        r.push_back(l.tipo.isNull() ? packet::Value() : packet::Value(QString(l.tipo)));
        r.push_back(qint64(l.nivel));
        r.push_back(Decimal::fromDouble(l.valor, 2));
        r.push_back(Decimal::fromDouble(l.percentual, 2));
        if (!empreendimento) {
            r.push_back(
                l.identacao.isNull() ? packet::Value() : packet::Value(QString(l.identacao)));
        }
        // Every row gets exactly `periodos` cells. A row with fewer periods is padded with empty
        // cells, and any periods beyond `periodos` are dropped.
        for (int p = 0; p < periodos; ++p) {
            const CelulaCronograma c
                = p < l.periodos.size() ? l.periodos.at(p) : CelulaCronograma {};
            r.push_back(valor(c.periodo));
            r.push_back(valor(c.inicio));
            r.push_back(valor(c.duracao));
            r.push_back(valor(c.valor));
            r.push_back(valor(c.percentual));
            r.push_back(valor(c.percentualObra));
        }
        d.rows.push_back(std::move(r));
    }
    return d;
}

// The grid's columns: the row, then per period its percentage (`editavel`: typed in), value and
// percentage of the work (of the undertaking on its grid's work, group and total rows).
QString layoutGrade(int periodos, bool editavel)
{
    QStringList colunas {QStringLiteral("orca_nr_item 14 \"Item\" ro"),
        QStringLiteral("orca_tx_descricao 40 \"Descrição\" ro"),
        QStringLiteral("orca_sg_unidade 6 \"Unid.\" ro"),
        QStringLiteral("orca_vl_total_venda 14 \"Valor\" ro fmt \"##,##0.00\""),
        QStringLiteral("orca_pr_item 8 \"(%)\" ro fmt \"##,##0.00\"")};
    for (int p = 1; p <= periodos; ++p) {
        const QString nn = sufixo(p);
        // Only the percentage column loses " ro" when `editavel` is true; the value and
        // work-percentage columns are always read-only. For example, p = 1 with `editavel` false
        // gives `cron_pr_execucao_01 8 "01 - %" ro fmt "##,##0.##"`.
        colunas
            << QStringLiteral("cron_pr_execucao_%1 8 \"%1 - %\"%2 fmt \"##,##0.##\"")
                   .arg(nn, editavel ? QString() : QStringLiteral(" ro"))
            << QStringLiteral("cron_vl_execucao_%1 13 \"%1 - Valor\" ro fmt \"##,##0.00\"").arg(nn)
            << QStringLiteral("cron_pr_obra_%1 8 \"%1 - % Obra\" ro fmt \"##,##0.##\"").arg(nn);
    }
    return colunas.join(QStringLiteral("; "));
}

// A grid's dataset opened on new rows and fields, with the formats, the item-number index and
// display, and (on the work grid) the display filter of the budget sheet.
void abrirGrade(ClientDataSet &ds, packet::Dataset dados, int periodos, bool empreendimento)
{
    ds.disableControls();
    ds.setFiltered(false);
    ds.setData(std::move(dados));
    // The same dataset is reopened after each edit (`AplicarEdicaoCronograma`), so the index is
    // created only on the first opening.
    if (!ds.hasIndex(QStringLiteral("id_orca_nr_item")))
        ds.addIndex(QStringLiteral("id_orca_nr_item"), QStringLiteral("orca_nr_item"));
    ds.setIndexName(QStringLiteral("id_orca_nr_item"));
    // The formats are set again on every opening, after `setData` has loaded the new data.
    ds.fieldByName(QStringLiteral("orca_vl_total_venda"))->displayFormat
        = QStringLiteral("##,##0.00");
    for (int p = 1; p <= periodos; ++p) {
        const QString nn = sufixo(p);
        ds.fieldByName(QStringLiteral("cron_vl_execucao_") + nn)->displayFormat
            = QStringLiteral("##,##0.00");
        ds.fieldByName(QStringLiteral("cron_pr_execucao_") + nn)->displayFormat
            = QStringLiteral("##,##0.##");
        ds.fieldByName(QStringLiteral("cron_pr_obra_") + nn)->displayFormat
            = QStringLiteral("##,##0.##");
    }
    ds.fieldByName(QStringLiteral("orca_nr_item"))->OnGetText
        = [empreendimento](const Field &f, bool) {
              return empreendimento ? FormatarNumeroItemCronograma(f.asString())
                                    : FormatarNumeroItem(f.asString());
          };
    if (!empreendimento) {
        // A filter already set on the dataset is kept; `FiltroOrcamento` is used only when there
        // is none.
        if (ds.filter().isEmpty())
            ds.setFilter(QLatin1String(FiltroOrcamento));
        ds.setFiltered(true);
    }
    ds.first();
    ds.enableControls();
}

} // namespace

void TEmpreendimentoForm::montarCronograma()
{
    // Builds one page: a label above a grid that fills the rest, with a dataset owned by the form.
    const auto montar = [this](int indice, const char *nomeRotulo, const char *nomeGrade,
                            ClientDataSet *&ds, QLabel *&rotulo, widgets::DBGrid *&grade) {
        QWidget *pagina = paginas.at(indice);
        auto *layout = new QVBoxLayout(pagina);
        rotulo = new QLabel(pagina);
        rotulo->setObjectName(QLatin1String(nomeRotulo));
        layout->addWidget(rotulo);
        ds = new ClientDataSet(this);
        // `mid(4)` drops the first four characters of the grid's name, so "gridCronogramaEmp"
        // gives "cdsCronogramaEmp".
        ds->setObjectName(QStringLiteral("cds") + QLatin1String(nomeGrade).mid(4));
        grade = new widgets::DBGrid(new widgets::DataSource(ds, this), pagina);
        grade->setObjectName(QLatin1String(nomeGrade));
        // Both grids start read-only; `ligarEdicaoCronograma` later sets the work grid's state
        // from the consultation role.
        grade->setSomenteLeitura(true);
        grade->ordenarPeloTitulo = false;
        layout->addWidget(grade, 1);
    };
    montar(
        3, "lblNomeObra4", "gridCronogramaEmp", cdsCronogramaEmp, lblNomeObra4, gridCronogramaEmp);
    montar(8, "lblNomeObra9", "gridCronograma", cdsCronograma, lblNomeObra9, gridCronograma);
    // The undertaking grid is filled only when the document emits this signal;
    // `MontarCronogramaEmpreendimento` only asks the document to build it.
    connect(m_doc, &DocumentoEmpreendimento::cronogramaEmpreendimentoMontado, this,
        [this](const CronogramaEmpreendimento &grade) { mostrarCronogramaEmpreendimento(grade); });
}

// Turning to page 3 or 8: the grid built with the wait dialog.
void TEmpreendimentoForm::MostrarCronograma(int pagina)
{
    shell::EsperaAberta espera;
    if (shell::TDlgEsperaForm *d = shell::DlgEsperaForm()) {
        d->Legenda->clear();
        d->Gauge->setValue(0);
        d->Legenda->setVisible(true);
        d->Gauge->setVisible(true);
    }
    // Lets the reset wait dialog paint before the build starts, without handling user input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Page 3 builds the undertaking grid; any other page builds the work grid.
    if (pagina == 3)
        MontarCronogramaEmpreendimento();
    else
        MontarCronogramaObra();
    if (shell::TDlgEsperaForm *d = shell::DlgEsperaForm())
        d->encerrarProgresso();
}

// The current work's schedule: its stored rows completed and brought in line, the work grid
// shown.
void TEmpreendimentoForm::MontarCronogramaObra()
{
    // Without an open, non-empty record, or when `ExigirSalvarNovo` returns false, nothing is
    // built and the grid keeps its previous contents.
    if (!cdsCadastro->active() || cdsCadastro->isEmpty() || !ExigirSalvarNovo())
        return;
    // The edit is kept in the form, because the validators and `AplicarEdicaoCronograma` work on
    // it later.
    m_edicaoCronograma = m_doc->MontarCronogramaObra();
    if (!m_edicaoCronograma)
        return;
    const EdicaoCronograma &e = *m_edicaoCronograma;
    lblNomeObra9->setText(sufixo(e.obra) + QStringLiteral(" - ") + e.descricao);
    abrirGrade(
        *cdsCronograma, dadosGrade(e.cronograma.linhas, e.periodos, false), e.periodos, false);
    // Percentages are typed in unless the window is in consultation mode.
    gridCronograma->setLayoutColunas(layoutGrade(e.periodos, !SomenteConsulta()));
    // This must come after `abrirGrade`, since the validators are attached to the fields of the
    // newly opened dataset.
    ligarEdicaoCronograma();
}

// The undertaking's grid: every work's schedule over the undertaking's periods (the document
// tells when it is built).
void TEmpreendimentoForm::MontarCronogramaEmpreendimento()
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    // The progress is started and painted before `ExigirSalvarNovo`, which may return false and
    // leave the build undone.
    if (shell::TDlgEsperaForm *d = shell::DlgEsperaForm())
        d->iniciarProgresso(0, QStringLiteral("Calculando o Cronograma..."));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!ExigirSalvarNovo())
        return;
    m_doc->MontarCronogramaEmpreendimento();
}

void TEmpreendimentoForm::mostrarCronogramaEmpreendimento(const CronogramaEmpreendimento &grade)
{
    const ClientDataSet &e = *cdsCadastro;
    const int periodos = m_doc->PeriodosCronograma();
    // Pads the undertaking's code to six digits, so 42 is shown as "000042".
    lblNomeObra4->setText(
        QStringLiteral("%1").arg(
            e.fieldByName(QStringLiteral("empr_nr_codigo"))->asInteger(), 6, 10, QLatin1Char('0'))
        + QStringLiteral(" - ") + e.fieldByName(QStringLiteral("empr_tx_descricao"))->asString());
    // The period count comes from the document, not from `grade`.
    abrirGrade(*cdsCronogramaEmp, dadosGrade(grade.linhas, periodos, true), periodos, true);
    // The undertaking grid is never editable.
    gridCronogramaEmp->setLayoutColunas(layoutGrade(periodos, false));
}

// The work grid's percentages: typed on a budget row (not on the total rows), validated and
// applied to the row, its sub-rows when it is a group, the groups and the totals.
void TEmpreendimentoForm::ligarEdicaoCronograma()
{
    gridCronograma->setSomenteLeitura(SomenteConsulta());
    // A cell can be edited only in a percentage column and only on rows whose code is not one of
    // the two total codes.
    gridCronograma->OnPodeEditar = [this](data::Field *f) {
        const qint64 codigo
            = cdsCronograma->fieldByName(QStringLiteral("orca_nr_codigo"))->asInteger();
        return f && f->fieldName().startsWith(QLatin1String("cron_pr_execucao_"))
            && codigo != CodigoTotalSimples && codigo != CodigoTotalAcumulado;
    };
    if (!m_edicaoCronograma)
        return;
    for (int p = 1; p <= m_edicaoCronograma->periodos; ++p) {
        cdsCronograma->fieldByName(QStringLiteral("cron_pr_execucao_") + sufixo(p))->OnValidate
            = [this, p](Field &f) {
                  if (!m_edicaoCronograma)
                      return;
                  // A cleared cell is passed as an absent value. A non-empty return is the
                  // document's reason for refusing the change.
                  const QString recusa = m_doc->AlterarCronograma(*m_edicaoCronograma,
                      cdsCronograma->fieldByName(QStringLiteral("orca_nr_codigo"))->asInteger(), p,
                      f.isNull() ? std::optional<double>() : std::optional<double>(f.asFloat()));
                  if (!recusa.isEmpty()) {
                      shell::Mensagem(recusa, shell::TipoMensagem::Aviso, shell::BotaoOk);
                      // The refused value is abandoned without any further message, since the
                      // warning has already been shown.
                      data::silentAbort();
                  }
                  // With a zero delay, the grid is rebuilt from the event loop after the
                  // validation has returned, not from inside the field's own handler.
                  QTimer::singleShot(
                      0, this, [this] { shell::Guardar([this] { AplicarEdicaoCronograma(); }); });
              };
    }
}

void TEmpreendimentoForm::AplicarEdicaoCronograma()
{
    // Does nothing if the user has moved to another work since the edit was built.
    if (!m_edicaoCronograma || ObraAtual() != m_edicaoCronograma->obra)
        return;
    const EdicaoCronograma &e = *m_edicaoCronograma;
    ClientDataSet &g = *cdsCronograma;
    // The row's code and the column's field are read before the reload, so the cursor can be put
    // back on them afterwards.
    const qint64 codigo = g.fieldByName(QStringLiteral("orca_nr_codigo"))->asInteger();
    const data::Field *coluna
        = gridCronograma->campoDaColuna(gridCronograma->currentIndex().column());
    const QString campo = coluna ? coluna->fieldName() : QString();
    // A pending edit is cancelled because the grid is about to be replaced by the edit's rows.
    if (g.state() != data::DataSetState::Browse)
        g.cancel();
    m_doc->GravarCronograma(e);
    // The grid is reopened from `e`'s rows, which `AlterarCronograma` has already updated.
    abrirGrade(g, dadosGrade(e.cronograma.linhas, e.periodos, false), e.periodos, false);
    ligarEdicaoCronograma();
    g.locate(QStringLiteral("orca_nr_codigo"), {codigo});
    if (!campo.isEmpty())
        gridCronograma->setCampoAtual(campo);
}

// The calculation's schedule step: every work to calculate built in turn (its stored rows made
// complete and current), then the undertaking's grid.
void TEmpreendimentoForm::CalcularCronogramas(const QList<int> &obrasSelecionadas)
{
    // When `ExigirSalvarNovo` returns false, no schedule is calculated.
    if (ExigirSalvarNovo())
        m_doc->CalcularCronogramas(obrasSelecionadas);
}

} // namespace vosk::budget
