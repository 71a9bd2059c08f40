#pragma once

#include "client/shell/DBFindFrm.h"

class QTabWidget;
class QTreeWidgetItem;

namespace vosk::widgets {
class DataSource;
}

namespace vosk::shell {

class TDBTreeView;

// The input picker: the search dialog's criteria page ("P/ Argumento") and a page of the
// input-group tree with the inputs of the group chosen ("P/ Grupo"). Confirmed on the group
// page, the chosen input comes from the group's list.
class TFindInsumoForm : public TDBFindForm
{
    Q_OBJECT
public:
    explicit TFindInsumoForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    void pgcFindInsumoChange();
    void cdsGrupoInsumoAfterScroll();
    int treeGrupoInsumoGetImageIndex(QTreeWidgetItem *no, bool selecionado);
    void gridInsumosDblClick();

protected:
    void FormShow() override;
    bool aceitaArgumentoVazio() const override { return true; }
    void posicionarNoTexto(const QString &texto) override;
    data::ClientDataSet *conjuntoEscolhido() const override;
    bool mostrarEspera() const override { return false; }
    QString formatoPadrao(const QString &campo) const override;

private:
    bool paginaGrupo() const;
    // The input code's one format on both pages: the base dataset's, else "000000".
    QString formatoCodigo() const;

    QTabWidget *pgcFindInsumo = nullptr;
    QWidget *tabArgumento = nullptr;
    QWidget *tabGrupo = nullptr;
    data::ClientDataSet *cdsGrupoInsumo = nullptr;
    data::ClientDataSet *cdsFindInsumoGrupo = nullptr;
    TDBTreeView *treeGrupoInsumo = nullptr;
    widgets::DBGrid *gridInsumos = nullptr;
};

} // namespace vosk::shell
