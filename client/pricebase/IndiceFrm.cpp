/*
 * Builds the indices window on the grid-and-detail base form. The index list gets its labels and
 * locate fields, and a nested values dataset, with one row per price period, is shown in a grid on
 * the detail tab. A separate dataset of all price periods fills a combo box. Choosing an entry
 * there copies its year, month and order into a value row only while that row is being inserted.
 * Adding, removing and choosing are enabled only outside browse mode, which dtsCadastroStateChange
 * keeps in step.
 */
#include "client/pricebase/IndiceFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/Field.h"
#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbIndice.h"
#include "client/tabelas/TbIndicePeriodo.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/widgets/DBEdit.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vosk::pricebase {

namespace {

using data::ClientDataSet;

// Field names of the index, its per-period values and the periods. CampoPeriodo names the
// calculated text column and must stay equal to the "Periodo" column in the values grid layout.
const QString Codigo = tb_indice::indi_nr_codigo;
const QString Descricao = tb_indice::indi_tx_descricao;
const QString Valor = tb_indice_periodo::idpr_vl_indice;
const QString Ano = tb_periodo::peri_nr_ano;
const QString Mes = tb_periodo::peri_nr_mes;
const QString Ordem = tb_periodo::peri_nr_ordem;
const QString CampoPeriodo = QStringLiteral("Periodo");

// Reads the current row's year, month and order as integers, in that order, into a Periodo. The
// dataset must have all three fields.
Periodo PeriodoDe(const ClientDataSet &ds)
{
    const auto n = [&ds](const QString &c) { return int(ds.fieldByName(c)->asInteger()); };
    return {n(Ano), n(Mes), n(Ordem)};
}

} // namespace

TIndiceForm::TIndiceForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBGridDetalheForm(broker, parent)
{
    setObjectName(QStringLiteral("IndiceForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Índice");
    gvFormIntegrator->TableName = QStringLiteral("tb_indice");
    gvFormIntegrator->FieldIndex = Codigo;
    cdsCadastro->setProviderName(QStringLiteral("dspIndice"));
    // Runs after each open of the list. The code is shown with three digits, so code 7 reads
    // "007", and the description is marked required.
    cdsCadastro->AfterOpen = [](ClientDataSet &ds) {
        data::Field *codigo = ds.fieldByName(Codigo);
        codigo->displayLabel = QStringLiteral("Código");
        codigo->displayFormat = QStringLiteral("000");
        data::Field *descricao = ds.fieldByName(Descricao);
        descricao->displayLabel = QStringLiteral("Descrição");
        descricao->required = true;
    };
    gridTodos->setLayoutColunas(QStringLiteral("%1 8 \"Código\"; %2 50 \"Descrição\"")
                                    .arg(tb_indice::indi_nr_codigo, tb_indice::indi_tx_descricao));
    adicionarLocalizar(QStringLiteral("Código"), Codigo);
    adicionarLocalizar(QStringLiteral("Descrição"), Descricao);
    // Index 1 is the second locate entry added, so the list locates by "Descrição" by default.
    dbcFind->setCurrentIndex(1);
    rvpDetalhe->setCampos({Codigo, Descricao});
    CampoInicial = Descricao;
    // Runs last because it places controls on tabDetalhe and nests the values under cdsCadastro.
    criarValores();
}

void TIndiceForm::criarValores()
{
    cdsIndicePeriodo = new ClientDataSet(this);
    cdsIndicePeriodo->setObjectName(QStringLiteral("cdsIndicePeriodo"));
    cdsIndicePeriodo->addField(
        CampoPeriodo, packet::FieldType::String, 40, data::FieldKind::Calculated);
    // The values come from the qryIndicePeriodo field of the current index row, so they follow the
    // index being shown.
    cdsIndicePeriodo->setDataSetField(cdsCadastro, QStringLiteral("qryIndicePeriodo"));
    cdsIndicePeriodo->OnCalcFields = [](ClientDataSet &ds) {
        const Periodo p = PeriodoDe(ds);
        // A month of 0 leaves the cell empty instead of formatting a period text.
        ds.fieldByName(CampoPeriodo)->setValue(p.mes > 0 ? TextoPeriodo(p) : QString());
    };
    cdsIndicePeriodo->AfterOpen = [](ClientDataSet &ds) {
        ds.fieldByName(CampoPeriodo)->displayLabel = QStringLiteral("Período");
        // The three period columns share one label and are marked required, so a value row needs a
        // period chosen in the list.
        for (const QString &c : {Ano, Mes, Ordem}) {
            ds.fieldByName(c)->displayLabel = QStringLiteral("Período");
            ds.fieldByName(c)->required = true;
        }
        data::Field *valor = ds.fieldByName(Valor);
        valor->displayLabel = QStringLiteral("Índice");
        valor->displayFormat = QStringLiteral("##,##0.0000");
        valor->required = true;
    };
    dtsIndicePeriodo = new widgets::DataSource(cdsIndicePeriodo, this);
    dtsIndicePeriodo->setObjectName(QStringLiteral("dtsIndicePeriodo"));
    connect(dtsIndicePeriodo, &widgets::DataSource::erro, this, [](const QString &mensagem) {
        shell::Mensagem(mensagem, shell::TipoMensagem::Aviso, shell::BotaoOk);
    });

    cdsPeriodo = CriarConjunto(QStringLiteral("cdsPeriodo"), QStringLiteral("dspPeriodo"), 99);
    // Made current so that CarregarPeriodos walks the periods in this index's order.
    cdsPeriodo->addIndex(QStringLiteral("MaisRecente"), tb_periodo::Chave, true);
    cdsPeriodo->setIndexName(QStringLiteral("MaisRecente"));

    gridIndicePeriodo = new widgets::DBGrid(dtsIndicePeriodo, tabDetalhe);
    gridIndicePeriodo->setObjectName(QStringLiteral("gridIndicePeriodo"));
    shell::AparenciaGrade(gridIndicePeriodo);
    gridIndicePeriodo->setLayoutColunas(QStringLiteral(
        "Periodo 20 \"Período\" ro; idpr_vl_indice 14 \"Índice\" fmt \"##,##0.0000\""));
    gridIndicePeriodo->setSomenteLeitura(true);
    connect(gridIndicePeriodo, &widgets::DBGrid::erro, this, [](const QString &mensagem) {
        shell::Mensagem(mensagem, shell::TipoMensagem::Aviso, shell::BotaoOk);
    });
    // The grid is placed only when the detail tab uses a vertical layout, at position 1 with
    // stretch 2.
    if (auto *detalhe = qobject_cast<QVBoxLayout *>(tabDetalhe->layout()))
        detalhe->insertWidget(1, gridIndicePeriodo, 2);

    auto *rotulo = new QLabel(QStringLiteral("Período"), tabDetalhe);
    cbxPeriodo = new QComboBox(tabDetalhe);
    cbxPeriodo->setObjectName(QStringLiteral("cbxPeriodo"));
    rotulo->setBuddy(cbxPeriodo);
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), tabDetalhe);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnRemover = new QPushButton(QStringLiteral("Remover"), tabDetalhe);
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    botoesDetalhe()->addWidget(btnAdicionar);
    botoesDetalhe()->addWidget(btnRemover);
    botoesDetalhe()->addWidget(rotulo);
    botoesDetalhe()->addWidget(cbxPeriodo);
    botoesDetalhe()->addStretch();
    connect(btnAdicionar, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnAdicionarClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { btnRemoverClick(); }); });
    // QComboBox::activated fires only on a user's choice, so the setCurrentIndex(-1) calls
    // elsewhere never copy a period.
    connect(cbxPeriodo, &QComboBox::activated, this,
        [this](int i) { shell::Guardar([this, i] { cbxPeriodoCloseUp(i); }); });
}

void TIndiceForm::AposExibir()
{
    TDBGridDetalheForm::AposExibir();
    actAtualizar->setVisible(false);
    shell::Guardar([this] { CarregarPeriodos(); });
    // Called once here so the values grid and buttons match the mode the record is in when the
    // window appears.
    dtsCadastroStateChange();
}

void TIndiceForm::CarregarPeriodos()
{
    if (!cdsPeriodo->active())
        cdsPeriodo->open();
    cbxPeriodo->clear();
    // Each entry's data holds [year, month, order], read back by position in cbxPeriodoCloseUp.
    // The list is cleared first so repeated loads do not duplicate entries.
    for (cdsPeriodo->first(); !cdsPeriodo->eof(); cdsPeriodo->next()) {
        const Periodo p = PeriodoDe(*cdsPeriodo);
        cbxPeriodo->addItem(TextoPeriodo(p), QVariantList {p.ano, p.mes, p.ordem});
    }
    cbxPeriodo->setCurrentIndex(-1);
}

void TIndiceForm::dtsCadastroStateChange()
{
    TDBGridDetalheForm::dtsCadastroStateChange();
    // Returns while criarValores has not yet created the grid, so the controls below are only
    // touched once they exist.
    if (!gridIndicePeriodo)
        return;
    const bool editando = ModoCadastro != Modo::Navegando;
    gridIndicePeriodo->setSomenteLeitura(!editando);
    btnAdicionar->setEnabled(editando);
    btnRemover->setEnabled(editando);
    cbxPeriodo->setEnabled(editando);
    if (auto *codigo = qobject_cast<widgets::DBEdit *>(rvpDetalhe->controle(Codigo)))
        codigo->setSomenteLeitura(true); // the save gives a new index its code
}

void TIndiceForm::btnAdicionarClick()
{
    if (ModoCadastro == Modo::Navegando)
        return;
    // The selection is cleared so the new row gets its period only by a fresh choice in the list.
    cdsIndicePeriodo->append();
    cbxPeriodo->setCurrentIndex(-1);
    cbxPeriodo->setFocus();
}

void TIndiceForm::btnRemoverClick()
{
    // Does nothing while browsing or when there is no value row to delete.
    if (ModoCadastro == Modo::Navegando || !cdsIndicePeriodo->active()
        || cdsIndicePeriodo->isEmpty())
        return;
    if (shell::Mensagem(QStringLiteral("Deseja realmente remover o índice do período selecionado?"),
            shell::TipoMensagem::Confirmacao, shell::BotaoSim | shell::BotaoNao)
        == shell::BotaoSim)
        cdsIndicePeriodo->deleteRecord();
}

void TIndiceForm::cbxPeriodoCloseUp(int indice)
{
    // A negative index, or any state other than Insert, is ignored, so an existing value keeps its
    // period.
    if (indice < 0 || cdsIndicePeriodo->state() != data::DataSetState::Insert)
        return;
    const QVariantList p = cbxPeriodo->itemData(indice).toList();
    cdsIndicePeriodo->fieldByName(Ano)->setValue(qint64(p.at(0).toInt()));
    cdsIndicePeriodo->fieldByName(Mes)->setValue(qint64(p.at(1).toInt()));
    cdsIndicePeriodo->fieldByName(Ordem)->setValue(qint64(p.at(2).toInt()));
    gridIndicePeriodo->setFocus();
    // Moves to the value column so the index can be typed right after its period is chosen.
    gridIndicePeriodo->setCampoAtual(Valor);
}

} // namespace vosk::pricebase
