#pragma once

#include "client/widgets/VinculoCampo.h"

#include <QCheckBox>

namespace vosk::widgets {

// A check box bound to a field with two values: checked stores `valorMarcado`, unchecked
// `valorDesmarcado` ("S" and "N" unless set; a boolean field stores true and false). Any
// other value, null included, shows unchecked. A click writes the field at once.
class DBCheckBox
    : public QCheckBox
    , public ControleDados
{
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    DBCheckBox(DataSource *dataSource, const QString &campo, const QString &texto = {},
        QWidget *parent = nullptr);

    void setValores(const QString &marcado, const QString &desmarcado);
    const QString &valorMarcado() const { return m_marcado; }
    const QString &valorDesmarcado() const { return m_desmarcado; }

protected:
    void nextCheckState() override;

private:
    void exibir();

    QString m_marcado = QStringLiteral("S");
    QString m_desmarcado = QStringLiteral("N");
};

} // namespace vosk::widgets
