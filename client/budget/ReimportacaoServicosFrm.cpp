#include "client/budget/ReimportacaoServicosFrm.h"

#include "core/Dinheiro.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vosk::budget {

TReimportacaoServicosForm::TReimportacaoServicosForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReimportacaoServicosForm"));
    setWindowTitle(QStringLiteral("Reimportação de Serviços"));
    resize(760, 480);
    auto *layout = new QVBoxLayout(this);
    // The table starts with no rows; Preencher sets the row count. The six columns match the six
    // header labels below.
    cdsServicos = new QTableWidget(0, 6, this);
    cdsServicos->setObjectName(QStringLiteral("cdsServicos"));
    cdsServicos->setHorizontalHeaderLabels({QStringLiteral("*"), QStringLiteral("Fonte"),
        QStringLiteral("Serviço"), QStringLiteral("Descrição"), QStringLiteral("Unid."),
        QStringLiteral("Custo Unitário")});
    // Only the Description column stretches, so it takes whatever width the other five columns
    // leave.
    cdsServicos->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // No cell text can be edited. The mark in column 0 still toggles on click because its item is
    // user-checkable.
    cdsServicos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(cdsServicos, 1);
    auto *grupos = new QHBoxLayout;
    auto *servicos = new QGroupBox(QStringLiteral("Serviços"), this);
    auto *ls = new QVBoxLayout(servicos);
    chkSelecionarTodos = new QCheckBox(QStringLiteral("Selecionar todos"), servicos);
    chkSelecionarTodos->setObjectName(QStringLiteral("chkSelecionarTodos"));
    chkInsumosRelacionados
        = new QCheckBox(QStringLiteral("Reimportar os insumos relacionados"), servicos);
    chkInsumosRelacionados->setObjectName(QStringLiteral("chkInsumosRelacionados"));
    ls->addWidget(chkSelecionarTodos);
    ls->addWidget(chkInsumosRelacionados);
    auto *insumos = new QGroupBox(QStringLiteral("Insumos"), this);
    auto *li = new QVBoxLayout(insumos);
    chkInsumosPlanilha
        = new QCheckBox(QStringLiteral("Reimportar os insumos da planilha"), insumos);
    chkInsumosPlanilha->setObjectName(QStringLiteral("chkInsumosPlanilha"));
    li->addWidget(chkInsumosPlanilha);
    grupos->addWidget(servicos);
    grupos->addWidget(insumos);
    grupos->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    grupos->addWidget(btnOK);
    grupos->addWidget(btnCancelar);
    layout->addLayout(grupos);
    // OK and Cancel only close the dialog with an accepted or rejected result. The caller decides
    // whether to read Opcoes.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // QCheckBox::clicked fires on a user click but not on setChecked, so changing the box from
    // code does not re-mark the rows.
    connect(chkSelecionarTodos, &QCheckBox::clicked, this,
        &TReimportacaoServicosForm::chkSelecionarTodosClick);
}

void TReimportacaoServicosForm::Preencher(const QList<ItemReimportacao> &itens)
{
    // The copy lets Opcoes turn a marked row back into its key. Row indexes and m_itens indexes
    // must stay aligned.
    m_itens = itens;
    cdsServicos->setRowCount(int(itens.size()));
    for (int r = 0; r < itens.size(); ++r) {
        const ItemReimportacao &i = itens.at(r);
        auto *marca = new QTableWidgetItem;
        // These flags leave out ItemIsEditable, so the mark can be toggled but the cell cannot be
        // typed into.
        marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        marca->setCheckState(i.marcado ? Qt::Checked : Qt::Unchecked);
        cdsServicos->setItem(r, 0, marca);
        // The five texts fill columns 1 to 5 in header order. The cost is formatted as money.
        const QString textos[] = {i.chave.fonte, QString::number(i.chave.codigo), i.descricao,
            i.unidade, formatarDinheiro(i.custoUnitario)};
        // Column indexes are offset by one because column 0 holds the mark.
        for (int c = 0; c < 5; ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            cdsServicos->setItem(r, c + 1, item);
        }
    }
}

OpcoesReimportacao TReimportacaoServicosForm::Opcoes() const
{
    OpcoesReimportacao o;
    // The loop walks m_itens in order, so the keys come back in list order. For example, with
    // three rows where rows 0 and 2 are marked, the result holds two keys: row 0's, then row 2's.
    for (int r = 0; r < m_itens.size(); ++r) {
        if (cdsServicos->item(r, 0)->checkState() == Qt::Checked)
            o.servicos.append(m_itens.at(r).chave);
    }
    // Both input options are read whether or not any service is marked.
    o.insumosRelacionados = chkInsumosRelacionados->isChecked();
    o.insumosPlanilha = chkInsumosPlanilha->isChecked();
    return o;
}

void TReimportacaoServicosForm::chkSelecionarTodosClick()
{
    const Qt::CheckState estado = chkSelecionarTodos->isChecked() ? Qt::Checked : Qt::Unchecked;
    // Updates are switched off so the table repaints once, not once for each row.
    cdsServicos->setUpdatesEnabled(false);
    for (int r = 0; r < cdsServicos->rowCount(); ++r)
        cdsServicos->item(r, 0)->setCheckState(estado);
    cdsServicos->setUpdatesEnabled(true);
    // This guard keeps an empty table from being given a current cell.
    if (cdsServicos->rowCount() > 0)
        cdsServicos->setCurrentCell(0, 0);
}

} // namespace vosk::budget
