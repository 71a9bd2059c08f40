#pragma once

#include "client/widgets/ItemFixo.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QSet>

class QGridLayout;
class QLabel;

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::widgets {

class DataSource;

// A record view: a caption and a control per field of a data source's dataset, one under the
// other: every visible field, or the fields given, in order. The control follows the field's
// kind: a number edit, a date edit, a memo for memo fields, a picture box for blobs, a line
// edit otherwise; fields given fixed values, two check values or a lookup get a drop-down list,
// a check box or a lookup list. Captions are the fields' display labels; those of required
// fields are bold. Built when the dataset opens (again when its fields change).
class DBRecordView : public QScrollArea
{
    Q_OBJECT
public:
    explicit DBRecordView(QWidget *parent = nullptr);
    explicit DBRecordView(DataSource *dataSource, QWidget *parent = nullptr);

    void setDataSource(DataSource *dataSource);
    DataSource *dataSource() const;
    void setCampos(const QStringList &campos); // empty: every visible field

    // Kinds of control for fields (set before the view is built, or it is built again).
    void setItensCampo(const QString &campo, const QList<ItemFixo> &itens);
    void setCheckCampo(const QString &campo, const QString &marcado = QStringLiteral("S"),
        const QString &desmarcado = QStringLiteral("N"));
    void setLookupCampo(const QString &campo, data::ClientDataSet *lista, const QString &campoChave,
        const QString &campoExibicao);
    // A blob field that holds text: shown in a memo, not a picture box.
    void setMemoCampo(const QString &campo);

    QWidget *controle(const QString &campo) const; // null when the field isn't shown
    QLabel *rotulo(const QString &campo) const;
    QStringList camposMostrados() const { return m_mostrados; }
    // Closed and reopened with the same fields (names, captions, kinds, widths), the view keeps
    // its controls, which show the new row themselves, instead of making them again. For windows
    // that change nothing on the controls the view made.
    void setManterControles(bool manter) { m_manterControles = manter; }
    // The view asks its layout for the height of all its fields, so a window with room shows
    // them without a scroll bar; it still scrolls when the window is too small for them.
    void setAlturaDoConteudo(bool pedir);
    QSize sizeHint() const override;

    // Builds the view for the dataset's fields now.
    void montar();

private:
    struct Lookup
    {
        QPointer<data::ClientDataSet> lista;
        QString chave, exibicao;
    };
    struct Check
    {
        QString marcado, desmarcado;
    };
    QWidget *criarControle(const QString &campo, QWidget *pai);
    void aoMudarDados();
    QStringList camposDesejados() const;
    QStringList assinatura(const QStringList &campos) const;
    void aoAbrir();

    QPointer<DataSource> m_dataSource;
    QStringList m_campos;
    QStringList m_mostrados;
    QStringList m_assinatura; // of the fields the controls were made for
    bool m_manterControles = false;
    bool m_alturaDoConteudo = false;
    QHash<QString, QList<ItemFixo>> m_itens; // by the field's name in lower case
    QHash<QString, Check> m_checks;
    QHash<QString, Lookup> m_lookups;
    QSet<QString> m_memos; // by the field's name in lower case
    QHash<QString, QWidget *> m_controles;
    QHash<QString, QLabel *> m_rotulos;
    QList<QMetaObject::Connection> m_conexoes;
};

} // namespace vosk::widgets
