/*
 * Builds the in-memory datasets and the layouts behind the schedule grids of the work and
 * undertaking pages. DadosGradeCronograma turns the builders' rows into a packet table: the row
 * fields, then six fields for each period. AbrirGradeCronograma loads such a table into a
 * ClientDataSet, sorts it by the order key and sets the display formats, the item-number text and,
 * on the work grid, the budget filter. VestirGradeCronograma then gives a DBGrid its columns, its
 * sizing and a per-cell colouring read from that dataset. CampoDoPeriodo depends on the column
 * order DadosGradeCronograma produces, so the two must change together.
 */
#include "client/budget/paginas/GradeCronograma.h"

#include "client/budget/ConjuntosEmpreendimento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"
#include "client/widgets/DBGrid.h"
#include "core/Decimal.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace vosk::budget {

using data::ClientDataSet;
using data::Field;
using packet::FieldType;

namespace {

// Makes one column definition. Size and scale default to 0; the callers below give the lengths of
// the string columns and a scale of 2 to the money and percentage columns.
packet::FieldDef campo(const QString &nome, FieldType tipo, int tamanho = 0, int escala = 0)
{
    packet::FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.size = tamanho;
    f.scale = escala;
    return f;
}

// An absent integer becomes a null value, not 0, so an empty period cell stays blank in the grid.
packet::Value valor(const std::optional<int> &v)
{
    return v ? packet::Value(qint64(*v)) : packet::Value();
}

// A present double is stored as a Decimal with 2 decimals, matching the scale-2 Numeric columns;
// an absent one stays null.
packet::Value valor(const std::optional<double> &v)
{
    return v ? packet::Value(Decimal::fromDouble(*v, 2)) : packet::Value();
}

// Empty text is stored as null, so the dataset sees an empty description or unit the same as a
// missing one.
packet::Value texto(const QString &s)
{
    return s.isEmpty() ? packet::Value() : packet::Value(s);
}

} // namespace

// Pads with zeros to at least two base-10 digits: 1 gives "01" and 12 gives "12". From period 100
// on, the suffix has three digits.
QString SufixoPeriodo(int periodo)
{
    return QStringLiteral("%1").arg(periodo, 2, 10, QLatin1Char('0'));
}

// The column order built here is repeated by the row loop below and by CampoDoPeriodo. The work
// code comes first, on the undertaking grid only. Then come the row fields and the order key, then
// the indentation, on the work grid only. Last come six fields for each period from 1 to periodos.
packet::Table DadosGradeCronograma(
    const QList<LinhaCronograma> &linhas, int periodos, bool empreendimento)
{
    QList<packet::FieldDef> campos;
    if (empreendimento)
        campos << campo(tb_empreendimento_obra::obra_nr_codigo, FieldType::Integer);
    // The item-number column is 13 characters wide on the undertaking grid and 11 on the work
    // grid.
    campos << campo(tb_empreendimento_obra_orca::orca_nr_codigo, FieldType::Integer)
           << campo(tb_empreendimento_obra_orca::orca_nr_item, FieldType::String,
                  empreendimento ? 13 : 11)
           << campo(tb_empreendimento_obra_orca::orca_tx_descricao, FieldType::String, 250)
           << campo(tb_empreendimento_obra_orca::orca_sg_unidade, FieldType::String, 6)
           << campo(tb_empreendimento_obra_orca::orca_in_item, FieldType::String, 1)
           << campo(QStringLiteral("Nivel"), FieldType::Integer)
           << campo(tb_empreendimento_obra_orca::orca_vl_total_venda, FieldType::Numeric, 0, 2)
           << campo(tb_empreendimento_obra_orca::orca_pr_item, FieldType::Numeric, 0, 2)
           << campo(QStringLiteral("OrdemCronograma"), FieldType::String, 14);
    if (!empreendimento)
        campos << campo(tb_empreendimento_obra_orca::orca_in_identacao, FieldType::String, 1);
    // For periodos 2 this appends cron_nr_periodo_01 to cron_pr_obra_01, then the same six names
    // ending in 02. A periodos of 0 or less adds no period columns.
    for (int p = 1; p <= periodos; ++p) {
        const QString nn = SufixoPeriodo(p);
        campos << campo(QStringLiteral("cron_nr_periodo_") + nn, FieldType::Integer)
               << campo(QStringLiteral("cron_nr_inicio_") + nn, FieldType::Integer)
               << campo(QStringLiteral("cron_nr_duracao_") + nn, FieldType::Integer)
               << campo(QStringLiteral("cron_vl_execucao_") + nn, FieldType::Numeric, 0, 2)
               << campo(QStringLiteral("cron_pr_execucao_") + nn, FieldType::Numeric, 0, 2)
               << campo(QStringLiteral("cron_pr_obra_") + nn, FieldType::Numeric, 0, 2);
    }
    // Row by row into the table's columns: a row of values at a time, never the whole grid as
    // values (six of them, 32 bytes each, for every row in every period).
    packet::Table d(campos);
    d.reserve(linhas.size());
    // One row buffer is reused for every line. Clearing it keeps its reserved capacity, so it is
    // allocated once instead of once per line.
    packet::Row r;
    r.reserve(size_t(campos.size()));
    for (const LinhaCronograma &l : linhas) {
        r.clear();
        // The values must be pushed in exactly the column order built above. A value skipped or
        // added shifts every later field into the wrong column.
        if (empreendimento)
            r.push_back(qint64(l.obra));
        r.push_back(valor(l.orcamento));
        r.push_back(l.numero);
        r.push_back(texto(l.descricao));
        r.push_back(texto(l.unidade));
        // A null QChar means no kind and is stored as null. Any other kind is stored as a
        // one-character string.
        r.push_back(l.tipo.isNull() ? packet::Value() : packet::Value(QString(l.tipo)));
        r.push_back(qint64(l.nivel));
        // Unlike the period cells, the value and the percentage are always present. Each is
        // rounded to 2 decimals.
        r.push_back(Decimal::fromDouble(l.valor, 2));
        r.push_back(Decimal::fromDouble(l.percentual, 2));
        // This key is the field the dataset's index sorts by in AbrirGradeCronograma.
        r.push_back(ChaveOrdemCronograma(l));
        if (!empreendimento) {
            r.push_back(
                l.identacao.isNull() ? packet::Value() : packet::Value(QString(l.identacao)));
        }
        // A line with fewer periods than the grid is padded. Each missing period uses a
        // value-initialized CelulaCronograma.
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
        d.appendRow(r);
    }
    return d;
}

// The header explains why the field is found by position. The guess is only a shortcut: the lookup
// by name below always gives the same field.
Field *CampoDoPeriodo(const ClientDataSet &ds, const char *prefixo, int periodo)
{
    // The fields of a period as DadosGradeCronograma makes them.
    static const char *const campos[] = {"cron_nr_periodo_", "cron_nr_inicio_", "cron_nr_duracao_",
        "cron_vl_execucao_", "cron_pr_execucao_", "cron_pr_obra_"};
    // This is the name the guessed field is checked against, and the name the fallback looks up.
    const QString nome = CampoPeriodo(prefixo, periodo);
    const auto k = std::find_if(std::begin(campos), std::end(campos),
        [prefixo](const char *c) { return qstrcmp(c, prefixo) == 0; });
    if (const Field *primeiro = ds.findField(QStringLiteral("cron_nr_periodo_01"));
        primeiro && k != std::end(campos)) {
        // Example: with cron_nr_periodo_01 at index 10, prefix "cron_pr_execucao_" (position 4 of
        // 6) in period 3 gives 10 + 6·2 + 4 = 26.
        const int i
            = primeiro->index() + 6 * (periodo - 1) + int(std::distance(std::begin(campos), k));
        // The guess is used only when it lies inside the dataset and the field there has the
        // expected name, compared without case. An unknown prefix, a dataset without period fields
        // or a mismatch falls through to the lookup by name.
        if (i < ds.fieldCount() && ds.field(i)->fieldName().compare(nome, Qt::CaseInsensitive) == 0)
            return ds.field(i);
    }
    return ds.fieldByName(nome);
}

// The ControlesDesligados guard stays alive until the function returns, so all the steps below run
// under it. Formats and the text handler are set after setData, on the newly created fields.
void AbrirGradeCronograma(ClientDataSet &ds, packet::Table dados, int periodos, bool empreendimento)
{
    const data::ControlesDesligados quieto(ds);
    // Filtering stays off while the new data is loaded and indexed. On the work grid it is turned
    // back on at the end.
    ds.setFiltered(false);
    ds.setData(std::move(dados));
    // The index is added only once for each dataset. Reopening with new data reuses it, and it is
    // selected again each time.
    if (!ds.hasIndex(QStringLiteral("id_orca_nr_item")))
        ds.addIndex(QStringLiteral("id_orca_nr_item"), QStringLiteral("OrdemCronograma"));
    ds.setIndexName(QStringLiteral("id_orca_nr_item"));
    ds.fieldByName(tb_empreendimento_obra_orca::orca_vl_total_venda)->displayFormat
        = QStringLiteral("##,##0.00");
    // For each period, the value column shows 2 decimals and the two percentage columns show up to
    // 2.
    for (int p = 1; p <= periodos; ++p) {
        CampoDoPeriodo(ds, "cron_vl_execucao_", p)->displayFormat = QStringLiteral("##,##0.00");
        CampoDoPeriodo(ds, "cron_pr_execucao_", p)->displayFormat = QStringLiteral("##,##0.##");
        CampoDoPeriodo(ds, "cron_pr_obra_", p)->displayFormat = QStringLiteral("##,##0.##");
    }
    // The lambda copies empreendimento, so the item-number format stays tied to the kind of grid
    // the dataset was opened as.
    ds.fieldByName(tb_empreendimento_obra_orca::orca_nr_item)->OnGetText
        = [empreendimento](const Field &f, bool) {
              return empreendimento ? FormatarNumeroItemCronograma(f.asString())
                                    : FormatarNumeroItem(f.asString());
          };
    if (!empreendimento) {
        // An existing filter expression is kept. FiltroOrcamento is set only when there was none,
        // and then filtering is turned on.
        if (ds.filter().isEmpty())
            ds.setFilter(QLatin1String(FiltroOrcamento));
        ds.setFiltered(true);
    }
    ds.first();
}

namespace {

// These are the non-period columns that turn bold when the row's style asks for bold fixed
// columns. The list is built once and kept in a static.
const QStringList &CamposFixos()
{
    static const QStringList campos {tb_empreendimento_obra_orca::orca_nr_item,
        tb_empreendimento_obra_orca::orca_tx_descricao,
        tb_empreendimento_obra_orca::orca_sg_unidade,
        tb_empreendimento_obra_orca::orca_vl_total_venda,
        tb_empreendimento_obra_orca::orca_pr_item};
    return campos;
}

QColor cor(const CorCronograma &c)
{
    return QColor(c.vermelho, c.verde, c.azul);
}

// The colours of a cell from the row the grid's fields read.
void colorirCelula(
    const ClientDataSet &ds, const Field *campo, bool selecionada, widgets::EstiloCelula &estilo)
{
    if (!campo)
        return;
    // Only the parts that EstiloCronograma is given here are rebuilt, from the dataset's current
    // record: the budget code (left unset when null), the first character of the kind (a null
    // QChar when it is empty) and the level.
    LinhaCronograma linha;
    if (const Field *codigo = ds.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo);
        !codigo->isNull())
        linha.orcamento = int(codigo->asInteger());
    const QString tipo = ds.fieldByName(tb_empreendimento_obra_orca::orca_in_item)->asString();
    linha.tipo = tipo.isEmpty() ? QChar() : tipo.front();
    linha.nivel = int(ds.fieldByName(QStringLiteral("Nivel"))->asInteger());
    const EstiloLinhaCronograma e = EstiloCronograma(linha);
    const QString nome = campo->fieldName();
    const bool fixa = CamposFixos().contains(nome);
    // A selected cell keeps the grid's selection colours. Neither its background nor its text
    // colour is overridden; only the bold setting is applied.
    if (!selecionada && e.fundo)
        estilo.fundo = cor(*e.fundo);
    if (!selecionada)
        estilo.texto = CampoAzulCronograma(nome) ? QColor(Qt::blue) : QColor(Qt::black);
    // Bold applies in two cases: to any fixed column when the style sets negritoFixas, and to the
    // description column alone when it sets negritoDescricao.
    estilo.negrito = (e.negritoFixas && fixa)
        || (e.negritoDescricao && nome == tb_empreendimento_obra_orca::orca_tx_descricao);
}

} // namespace

void VestirGradeCronograma(widgets::DBGrid &grade, GradeCronograma qual, VisaoCronograma visao,
    int periodos, int inicioObra, bool peloMenu, bool editavel)
{
    QList<widgets::ColunaGrade> colunas;
    // A column is editable only when both the grid and the column allow it. A non-empty group
    // title goes on its own line above the column's title.
    for (const ColunaCronograma &c :
        ColunasCronograma(qual, visao, periodos, inicioObra, peloMenu)) {
        widgets::ColunaGrade g;
        g.campo = c.campo;
        g.largura = c.largura;
        g.titulo = c.grupo.isEmpty() ? c.titulo : c.grupo + QLatin1Char('\n') + c.titulo;
        g.formato = c.formato;
        g.somenteLeitura = !(editavel && c.editavel);
        if (c.centralizada)
            g.alinhamento = Qt::AlignCenter;
        colunas.append(g);
    }
    QFont fonte = grade.font();
    fonte.setPointSize(7);
    grade.setFont(fonte);
    // The sizing first: columns keep whatever widths they have when the header leaves stretching,
    // so their own widths are given after it did.
    const bool rolar = RolagemCronograma(periodos, visao);
    // When RolagemCronograma answers true, the sections are interactive and the scroll bar shows
    // as needed. Otherwise the sections stretch to the grid's width and the bar is always hidden.
    grade.horizontalHeader()->setSectionResizeMode(
        rolar ? QHeaderView::Interactive : QHeaderView::Stretch);
    grade.setHorizontalScrollBarPolicy(rolar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    grade.setColunas(colunas);
    grade.setCorTitulo(QColor(190, 205, 194));
    grade.enterProximaColuna = true;
    // The dataset pointer is captured now. The colouring does nothing if the grid had no dataset
    // at this point or if the dataset is closed when a cell is painted.
    ClientDataSet *ds = grade.dataSet();
    grade.OnCalcCellColors = [ds](Field *campo, bool selecionada, widgets::EstiloCelula &estilo) {
        if (ds && ds->active())
            colorirCelula(*ds, campo, selecionada, estilo);
    };
}

// The button belongs to pai. The menu is a child of the button and the action group a child of the
// menu, so all of them are destroyed together.
QToolButton *BotaoVisaoCronograma(
    QWidget *pai, const QString &prefixo, std::function<void(VisaoCronograma)> escolher)
{
    auto *botao = new QToolButton(pai);
    botao->setObjectName(QStringLiteral("btn") + prefixo);
    botao->setText(QStringLiteral("Exibir"));
    botao->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(botao);
    menu->setObjectName(QStringLiteral("pup") + prefixo);
    auto *grupo = new QActionGroup(menu);
    grupo->setExclusive(true);
    const std::pair<const char *, VisaoCronograma> itens[]
        = {{"Percentuais de Execução", VisaoCronograma::Percentuais},
            {"Cronograma Físico-Financeiro", VisaoCronograma::FisicoFinanceiro}};
    int n = 0;
    // The pre-increment numbers the actions 1 and 2, and n == 1 checks only the first action at
    // the start. The exclusive group unchecks the other action when one is chosen.
    for (const auto &[legenda, visao] : itens) {
        QAction *a = menu->addAction(QString::fromUtf8(legenda));
        a->setObjectName(QStringLiteral("mmi") + prefixo + QString::number(++n));
        a->setCheckable(true);
        a->setChecked(n == 1);
        grupo->addAction(a);
        // Each action passes its own view to escolher. The connection is tied to the button, so it
        // ends when the button is destroyed.
        QObject::connect(a, &QAction::triggered, botao, [escolher, v = visao] { escolher(v); });
    }
    botao->setMenu(menu);
    return botao;
}

namespace {

// A small box with a minus, and a plus when `mais`, as a tree draws its expanders.
QPixmap imagemSinal(bool mais)
{
    // Draws an 11-pixel square with a grey border and a black bar across it from x 3 to x 7 at y
    // 5. With mais it also draws a bar from y 3 to y 7 at x 5.
    constexpr int lado = 11;
    QPixmap p(lado, lado);
    p.fill(Qt::white);
    QPainter pintor(&p);
    pintor.setPen(QColor(128, 128, 128));
    pintor.drawRect(0, 0, lado - 1, lado - 1);
    pintor.setPen(Qt::black);
    pintor.drawLine(3, lado / 2, lado - 4, lado / 2);
    if (mais)
        pintor.drawLine(lado / 2, 3, lado / 2, lado - 4);
    return p;
}

} // namespace

QPixmap imgPlus()
{
    return imagemSinal(true);
}

QPixmap imgMinus()
{
    return imagemSinal(false);
}

void MostrarFiltroCronograma(QToolButton &botao, const FiltroCronograma &filtro)
{
    // The picture and the text both follow somenteGrupos. Only the icon is displayed, because of
    // the tool button style set next.
    botao.setIcon(QIcon(filtro.somenteGrupos ? imgPlus() : imgMinus()));
    botao.setText(filtro.somenteGrupos ? QStringLiteral("+") : QStringLiteral("−"));
    botao.setToolButtonStyle(Qt::ToolButtonIconOnly);
    botao.setToolTip(filtro.dica);
}

void AbrirEsperaCronograma()
{
    // The progress is reset only when a wait dialog exists. processEvents then handles pending
    // events, such as repaints, while user input is left waiting.
    if (shell::TDlgEsperaForm *d = shell::DlgEsperaForm())
        d->reiniciarProgresso();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vosk::budget
