#pragma once

#include <QList>
#include <QTabBar>
#include <QTabWidget>

namespace vosk::widgets {

// The widest a tab may be so that tabs of these widths fit `disponivel` pixels side by side,
// each one as wide as it wants up to that width: tabs narrower than it keep their width, the
// wider ones share what is left. -1 when they all fit whole.
int LarguraMaximaAbas(QList<int> larguras, int disponivel);

// A tab bar for many tabs on one row: when the titles do not all fit, room is taken from the
// longest titles first (cut with "…" at their end, all of them to one width), so a short title
// stays whole as long as the longer ones can give way.
class BarraAbas : public QTabBar
{
    Q_OBJECT
public:
    explicit BarraAbas(QWidget *parent = nullptr);

    // What the tabs want with their whole titles: the notebook gives the bar all the room it
    // has up to that, whatever width the tabs were given before.
    QSize sizeHint() const override;

protected:
    QSize tabSizeHint(int index) const override;

private:
    QList<int> largurasInteiras() const;
};

// A notebook whose tabs stay on one row without scroll buttons, over a BarraAbas: every tab in
// view, titles cut only where the row lacks room.
class CadernoAbas : public QTabWidget
{
    Q_OBJECT
public:
    explicit CadernoAbas(QWidget *parent = nullptr);
};

} // namespace vosk::widgets
