#include "client/budget/paginas/GradeCronograma.h"

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DlgEsperaFrm.h"
#include "core/Decimal.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace vosk::budget {

using data::ClientDataSet;
using data::Field;
using packet::FieldType;

namespace {

packet::FieldDef campo(const QString &nome, FieldType tipo, int tamanho = 0, int escala = 0)
{
    packet::FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.size = tamanho;
    f.scale = escala;
    return f;
}

packet::Value valor(const std::optional<int> &v)
{
    return v ? packet::Value(qint64(*v)) : packet::Value();
}

packet::Value valor(const std::optional<double> &v)
{
    return v ? packet::Value(Decimal::fromDouble(*v, 2)) : packet::Value();
}

packet::Value texto(const QString &s)
{
    return s.isEmpty() ? packet::Value() : packet::Value(s);
}

} // namespace

QString SufixoPeriodo(int periodo)
{
    return QStringLiteral("%1").arg(periodo, 2, 10, QLatin1Char('0'));
}

packet::Dataset DadosGradeCronograma(
    const QList<LinhaCronograma> &linhas, int periodos, bool empreendimento)
{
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
    for (int p = 1; p <= periodos; ++p) {
        const QString nn = SufixoPeriodo(p);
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
        r.push_back(l.tipo.isNull() ? packet::Value() : packet::Value(QString(l.tipo)));
        r.push_back(qint64(l.nivel));
        r.push_back(Decimal::fromDouble(l.valor, 2));
        r.push_back(Decimal::fromDouble(l.percentual, 2));
        if (!empreendimento) {
            r.push_back(
                l.identacao.isNull() ? packet::Value() : packet::Value(QString(l.identacao)));
        }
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

QString LayoutGradeCronograma(int periodos, bool editavel)
{
    QStringList colunas {QStringLiteral("orca_nr_item 14 \"Item\" ro"),
        QStringLiteral("orca_tx_descricao 40 \"Descrição\" ro"),
        QStringLiteral("orca_sg_unidade 6 \"Unid.\" ro"),
        QStringLiteral("orca_vl_total_venda 14 \"Valor\" ro fmt \"##,##0.00\""),
        QStringLiteral("orca_pr_item 8 \"(%)\" ro fmt \"##,##0.00\"")};
    for (int p = 1; p <= periodos; ++p) {
        const QString nn = SufixoPeriodo(p);
        colunas
            << QStringLiteral("cron_pr_execucao_%1 8 \"%1 - %\"%2 fmt \"##,##0.##\"")
                   .arg(nn, editavel ? QString() : QStringLiteral(" ro"))
            << QStringLiteral("cron_vl_execucao_%1 13 \"%1 - Valor\" ro fmt \"##,##0.00\"").arg(nn)
            << QStringLiteral("cron_pr_obra_%1 8 \"%1 - % Obra\" ro fmt \"##,##0.##\"").arg(nn);
    }
    return colunas.join(QStringLiteral("; "));
}

void AbrirGradeCronograma(
    ClientDataSet &ds, packet::Dataset dados, int periodos, bool empreendimento)
{
    ds.disableControls();
    ds.setFiltered(false);
    ds.setData(std::move(dados));
    if (!ds.hasIndex(QStringLiteral("id_orca_nr_item")))
        ds.addIndex(QStringLiteral("id_orca_nr_item"), QStringLiteral("orca_nr_item"));
    ds.setIndexName(QStringLiteral("id_orca_nr_item"));
    ds.fieldByName(QStringLiteral("orca_vl_total_venda"))->displayFormat
        = QStringLiteral("##,##0.00");
    for (int p = 1; p <= periodos; ++p) {
        const QString nn = SufixoPeriodo(p);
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
        if (ds.filter().isEmpty())
            ds.setFilter(QLatin1String(FiltroOrcamento));
        ds.setFiltered(true);
    }
    ds.first();
    ds.enableControls();
}

void AbrirEsperaCronograma()
{
    if (shell::TDlgEsperaForm *d = shell::DlgEsperaForm()) {
        d->Legenda->clear();
        d->Gauge->setValue(0);
        d->Legenda->setVisible(true);
        d->Gauge->setVisible(true);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vosk::budget
