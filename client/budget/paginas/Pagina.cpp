/*
 * Implements the shared base of the notebook pages. The constructor sets the widget's object name,
 * and the default key handler declines every key. The protected helpers pass calls on to the
 * window's environment or build the controls that pages share. A button made by BotaoDeComando is
 * handed to the environment's LigarComando, so its click and its enabling follow the named
 * command; BarraDeCalculo builds its three buttons this way.
 */
#include "client/budget/paginas/Pagina.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

// The page holds a reference to the environment, so the environment must outlive the page. nome
// becomes the object name, read as Latin-1.
Pagina::Pagina(IdPagina id, const char *nome, AmbienteEmpreendimento &ambiente)
    : m_id(id)
    , m_ambiente(ambiente)
{
    setObjectName(QLatin1String(nome));
}

bool Pagina::Tecla(QWidget *, QKeyEvent *)
{
    // Returning false leaves the key to the window's own handling.
    return false;
}

DocumentoEmpreendimento &Pagina::Documento() const
{
    return m_ambiente.Documento();
}

bool Pagina::SomenteConsulta() const
{
    return m_ambiente.SomenteConsulta();
}

QToolButton *Pagina::Botao(const char *nome, const char *texto, const char *dica)
{
    // The button is parented to the page, so Qt deletes it with the page. The text and the tip are
    // decoded as UTF-8 because they carry accented letters.
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(nome));
    b->setText(QString::fromUtf8(texto));
    b->setToolTip(QString::fromUtf8(dica));
    return b;
}

QToolButton *Pagina::BotaoDeComando(
    const char *comando, const char *nome, const char *texto, const char *dica)
{
    QToolButton *b = Botao(nome, texto, dica);
    m_ambiente.LigarComando(b, QLatin1String(comando));
    return b;
}

widgets::DBGrid *Pagina::GradeUnica(
    data::ClientDataSet *ds, const char *nome, const QString &colunas)
{
    // Sets the page's one top-level layout. The DataSource is parented to the page, so the page
    // owns it.
    auto *layout = new QVBoxLayout(this);
    auto *g = new widgets::DBGrid(new widgets::DataSource(ds, this), this);
    g->setObjectName(QLatin1String(nome));
    g->setLayoutColunas(colunas);
    layout->addWidget(g);
    return g;
}

QHBoxLayout *Pagina::BarraDeCalculo(QBoxLayout *layout, const char *calcular,
    const char *reimportar, const char *dicaReimportar, const char *indice)
{
    auto *barra = new QHBoxLayout;
    barra->addWidget(BotaoDeComando(
        comando::Calcular, calcular, "Calcular", "Efetua o cálculo do empreendimento"));
    barra->addWidget(BotaoDeComando(comando::Reimportar, reimportar, "Reimportar", dicaReimportar));
    barra->addWidget(BotaoDeComando(comando::AtualizacaoMonetaria, indice, "Atualização",
        "Efetua a Atualização Monetária do Empreendimento"));
    barra->addStretch();
    // Inserting at index 0 puts the bar above anything the layout already holds, so a page can
    // call this after adding its other controls.
    layout->insertLayout(0, barra);
    return barra;
}

} // namespace vosk::budget
