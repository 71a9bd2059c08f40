#pragma once

#include "client/shell/DBFrm.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace vosk::widgets {
class DBGrid;
class DBRecordView;
} // namespace vosk::widgets

namespace vosk::shell {

// A data window of two pages: the list ("&1 - Todos", a read-only grid under a locate panel)
// and the record ("&2 - Detalhe": the record view rvpDetalhe, a caption and a control per field,
// with the heir's buttons under it). Inserting and editing show the record; saving and undoing
// go back to the list. CampoInicial names the field whose control takes the focus then (when
// the metadata's StartControl is not set).
class TDBGridDetalheForm : public TDBForm
{
    Q_OBJECT
public:
    explicit TDBGridDetalheForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    // A field the locate panel offers.
    void adicionarLocalizar(const QString &titulo, const QString &campo);

    void actInserirExecute() override;
    void actAlterarExecute() override;
    void actSalvarExecute() override;
    void actDesfazerExecute() override;
    virtual void gridTodosDblClick();
    virtual void cdsCadastroBeforeScroll();
    virtual void dbeFindChange();

protected:
    // What heirs build on; tests find these by their object names.
    QTabWidget *pgcDefault = nullptr;
    QWidget *tabTodos = nullptr;
    QWidget *tabDetalhe = nullptr;
    QWidget *pnlTopTodos = nullptr;
    QLabel *lblLocalizar = nullptr;
    QComboBox *dbcFind = nullptr; // caption, with the field name as the item's data
    QLineEdit *dbeFind = nullptr;
    widgets::DBGrid *gridTodos = nullptr;
    widgets::DBRecordView *rvpDetalhe = nullptr;
    QString CampoInicial;

    void FormCreate() override;
    QWidget *controleInicial() const override;
    // The heir's buttons under the record view.
    QHBoxLayout *botoesDetalhe() const { return m_botoesDetalhe; }

private:
    QHBoxLayout *m_botoesDetalhe = nullptr;
};

} // namespace vosk::shell
