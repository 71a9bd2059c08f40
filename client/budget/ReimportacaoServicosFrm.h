#pragma once

#include "client/budget/calc/ReimportacaoServicos.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace vosk::budget {

// "Reimportação de Serviços": the chooser of the services to copy again from the price base,
// with the two options on their inputs. Only the mark column changes.
class TReimportacaoServicosForm : public QDialog
{
    Q_OBJECT
public:
    explicit TReimportacaoServicosForm(QWidget *parent = nullptr);

    void Preencher(const QList<ItemReimportacao> &itens);
    // The marked services, in the list's order, and the two options.
    OpcoesReimportacao Opcoes() const;

private:
    void chkSelecionarTodosClick();

    QTableWidget *cdsServicos = nullptr; // "*", Fonte, Serviço, Descrição, Unid., Custo Unitário
    QCheckBox *chkSelecionarTodos = nullptr; // "Selecionar todos"
    QCheckBox *chkInsumosRelacionados = nullptr; // "Reimportar os insumos relacionados"
    QCheckBox *chkInsumosPlanilha = nullptr; // "Reimportar os insumos da planilha"
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
    QList<ItemReimportacao> m_itens;
};

} // namespace vosk::budget
