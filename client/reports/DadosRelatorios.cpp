/*
 * Writes report procedure calls for either database kind and sets up the datasets and drop-down
 * lists that report windows use to choose sources and periods. SeletorLista keeps a QComboBox in
 * step with a ClientDataSet's current row: combo index i stands for record i + 1, and m_carregando
 * keeps the combo's own index changes from moving the dataset. The Preparar functions give a
 * dataset its broker and provider; the Abrir functions then open it and fill or position the list.
 */
#include "client/reports/DadosRelatorios.h"

#include "client/data/ClientDataSet.h"
#include "client/pricebase/CamposPeriodo.h"
#include "client/reports/RelatorioPadrao.h"
#include "client/shell/Rotinas.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbPeriodo.h"
#include "database/NomesBanco.h"

#include <QKeyEvent>
#include <QStringList>

namespace vosk::reports {

namespace {

int Numero(const data::ClientDataSet &ds, QLatin1String campo)
{
    return int(ds.fieldByName(campo)->asInteger());
}

} // namespace

// Each argument is written by its alternative: text quoted, qint64 as digits, any other
// alternative as NULL. With nome "spb_x" and arguments {"VOSK", 12}, SQL Server gets "EXEC spb_x
// 'VOSK', 12". Firebird gets the name from database::nomeFirebird with the list in parentheses,
// and with no arguments there are no parentheses at all.
QString ChamadaProcedimento(
    const QString &nome, const QList<packet::Value> &argumentos, bool firebird)
{
    QStringList valores;
    for (const packet::Value &v : argumentos) {
        if (const auto *t = std::get_if<QString>(&v))
            valores.append(shell::QuotedStr(*t));
        else if (const auto *i = std::get_if<qint64>(&v))
            valores.append(QString::number(*i));
        else
            valores.append(QStringLiteral("NULL"));
    }
    const QString lista = valores.join(QStringLiteral(", "));
    if (!firebird)
        return lista.isEmpty() ? QStringLiteral("EXEC %1").arg(nome)
                               : QStringLiteral("EXEC %1 %2").arg(nome, lista);
    const QString proprio = database::nomeFirebird(nome);
    return lista.isEmpty() ? QStringLiteral("SELECT * FROM %1").arg(proprio)
                           : QStringLiteral("SELECT * FROM %1(%2)").arg(proprio, lista);
}

SeletorLista::SeletorLista(data::ClientDataSet &lista, Texto texto, QWidget *parent)
    : QComboBox(parent)
    , m_lista(lista)
    , m_texto(std::move(texto))
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, &SeletorLista::escolher);
}

// The flag stays set for the whole refill, so the index changes from clear, addItem and
// setCurrentIndex do not move the dataset through escolher. Rows are read by visiting record
// numbers 1 to recordCount, then the saved row is restored. A saved number of 0 is not restored
// and leaves index -1, with no row shown.
void SeletorLista::recarregar()
{
    m_carregando = true;
    clear();
    const int atual = m_lista.recNo();
    for (int linha = 1; linha <= m_lista.recordCount(); ++linha) {
        m_lista.setRecNo(linha);
        addItem(m_texto(m_lista));
    }
    if (atual > 0)
        m_lista.setRecNo(atual);
    setCurrentIndex(atual - 1);
    m_carregando = false;
}

bool SeletorLista::posicionar(const QString &campo, const packet::Value &valor)
{
    return posicionar(campo, std::vector<packet::Value> {valor});
}

// The dataset is moved by locate and the combo only follows under the flag, so escolher does not
// set the same record again.
bool SeletorLista::posicionar(const QString &campos, const std::vector<packet::Value> &valores)
{
    if (!m_lista.locate(campos, valores))
        return false;
    m_carregando = true;
    setCurrentIndex(m_lista.recNo() - 1);
    m_carregando = false;
    return true;
}

// Only the display empties; the dataset keeps its current row.
void SeletorLista::limpar()
{
    m_carregando = true;
    setCurrentIndex(-1);
    m_carregando = false;
}

void SeletorLista::keyPressEvent(QKeyEvent *event)
{
    if (podeLimpar && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        limpar();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// Index i selects record i + 1. An index of -1 (nothing shown), and any change made while the flag
// is set, leave the dataset where it is.
void SeletorLista::escolher(int indice)
{
    if (!m_carregando && indice >= 0)
        m_lista.setRecNo(indice + 1);
}

void PrepararFontes(data::ClientDataSet &cdsFonte, data::ConnectionBroker &broker)
{
    cdsFonte.setRemoteServer(&broker);
    cdsFonte.setProviderName(QStringLiteral("dspFonte"));
    cdsFonte.setIndexFieldNames(tb_fonte::font_sg_fonte);
}

QString SqlFontesPorDescricao()
{
    return QStringLiteral("Select * from tb_fonte order by font_tx_descricao");
}

QString TextoFonte(const data::ClientDataSet &cdsFonte)
{
    return cdsFonte.fieldByName(tb_fonte::font_sg_fonte)->asString() + QStringLiteral(" - ")
        + cdsFonte.fieldByName(tb_fonte::font_tx_descricao)->asString();
}

void PrepararConfig(data::ClientDataSet &cdsConfig, data::ConnectionBroker &broker)
{
    cdsConfig.setRemoteServer(&broker);
    cdsConfig.setProviderName(QStringLiteral("dspConfig"));
}

// recarregar runs after open so that the list holds the rows. When the default source is not
// found, posicionar changes nothing.
void AbrirFontePadrao(
    SeletorLista &lkpFonte, data::ClientDataSet &cdsFonte, data::ClientDataSet &cdsConfig)
{
    cdsFonte.open();
    cdsConfig.open();
    lkpFonte.recarregar();
    lkpFonte.posicionar(
        tb_fonte::font_sg_fonte, TextoDe(cdsConfig, tb_config::conf_sg_fonte_padrao));
}

QString TextoDe(const data::ClientDataSet &ds, const QString &campo)
{
    return ds.fieldByName(campo)->asString();
}

// Uses findField so that a dataset without the field gives empty text here and 0 in NumeroOuZero.
QString TextoAparado(const data::ClientDataSet &ds, const QString &campo)
{
    const data::Field *f = ds.findField(campo);
    return f ? f->asString().trimmed() : QString();
}

double NumeroOuZero(const data::ClientDataSet &ds, const QString &campo)
{
    const data::Field *f = ds.findField(campo);
    return f && !f->isNull() ? f->asFloat() : 0;
}

void PrepararPeriodos(data::ClientDataSet &cdsPeriodo, data::ConnectionBroker &broker)
{
    cdsPeriodo.setRemoteServer(&broker);
    cdsPeriodo.setProviderName(QStringLiteral("dspPeriodo"));
    // A 20-character calculated text that OnCalcFields fills on each row from the year, month and
    // order through TextoPeriodo.
    cdsPeriodo.addField(
        QStringLiteral("Periodo"), packet::FieldType::String, 20, data::FieldKind::Calculated);
    cdsPeriodo.OnCalcFields = [](data::ClientDataSet &ds) {
        ds.fieldByName(QStringLiteral("Periodo"))
            ->setAsString(TextoPeriodo(AnoDe(ds), MesDe(ds), OrdemDe(ds)));
    };
}

void AbrirPeriodos(data::ClientDataSet &cdsPeriodo, bool soFechados)
{
    cdsPeriodo.open();
    // Only rows whose closing date is set pass the filter.
    if (soFechados) {
        cdsPeriodo.setFilter(QStringLiteral("%1 IS NOT NULL").arg(tb_periodo::peri_dt_fechamento));
        cdsPeriodo.setFiltered(true);
    }
    // The latest first, and chosen at opening: the one usually asked for.
    cdsPeriodo.addIndex(QStringLiteral("DES_PERIODO"), pricebase::ChavePeriodo, true);
    cdsPeriodo.setIndexName(QStringLiteral("DES_PERIODO"));
    cdsPeriodo.first();
}

QString TextoDoPeriodo(const data::ClientDataSet &cdsPeriodo)
{
    return cdsPeriodo.fieldByName(QStringLiteral("Periodo"))->asString();
}

int AnoDe(const data::ClientDataSet &ds)
{
    return Numero(ds, tb_periodo::peri_nr_ano);
}

int MesDe(const data::ClientDataSet &ds)
{
    return Numero(ds, tb_periodo::peri_nr_mes);
}

int OrdemDe(const data::ClientDataSet &ds)
{
    return Numero(ds, tb_periodo::peri_nr_ordem);
}

} // namespace vosk::reports
