#pragma once

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/paginas/Pagina.h"
#include "tests/budget/Condutor.h"

#include <QStringList>

namespace vosk::budget {
class TEmpreendimentoForm;
struct Empreendimento;
} // namespace vosk::budget
namespace vosk::data {
class ConnectionBroker;
}

// The undertaking window driven as a user drives it: its pages chosen by their names, its
// controls found by theirs, its searches answered; the document that holds the undertaking
// found by its name, to read what the window computed.
class JanelaEmpreendimento : public Condutor
{
public:
    // A new window over the connection, shown at 1200 x 800; it goes with the driver.
    explicit JanelaEmpreendimento(vosk::data::ConnectionBroker &broker);
    // A window made elsewhere (by the main window).
    explicit JanelaEmpreendimento(QWidget *janela);

    vosk::budget::DocumentoEmpreendimento &documento() const;

    // A page, the page showing, and a page chosen in the navigation menu.
    vosk::budget::Pagina *pagina(vosk::budget::IdPagina id) const;
    vosk::budget::IdPagina paginaAtual() const;
    void escolherPagina(vosk::budget::IdPagina id) const;
    // A page chosen by its shortcut (Ctrl+1 ... Ctrl+9).
    void navegar(Qt::Key k) const;

    // The undertaking of that description found by the window's search.
    void localizar(const QString &descricao) const;
    // The next show of the service or input search answered with the first row found.
    void escolherServico(const QString &argumento) const;
    void escolherInsumo(const QString &argumento) const;

    // The proposal analysis window shown for this window's work; null when none is open.
    QWidget *analiseAberta() const;

    // The current work's code; 0 without one.
    int obraAtual() const;
    // Changes not saved yet (closing would ask).
    bool pendente() const;
};

// A folder chosen in a dialog's folder tree (tvPastas), as a click on it chooses it.
void escolherPasta(QWidget *dialogo, const QString &pasta);
// A file of the import window's list (lvArquivos) clicked.
void clicarArquivo(QWidget *dialogo, const QString &nome);
// A button of a dialog clicked (it must be enabled).
void pressionar(QWidget *dialogo, const char *botao);
// The import window opened from the undertaking window `j` ("Importar Empreendimento..."), the
// file `nome` of `pasta` chosen and confirmed.
void importarNaJanela(JanelaEmpreendimento &j, const QString &pasta, const QString &nome);
// The contractor files' password of this computer (none for an empty one).
void definirSenhaGaruv(const QString &senha);

// The sheet as "number kind description code qty cost | unit cost total" lines, every row, in
// number order.
QStringList planilha(vosk::data::ClientDataSet &orc);

// The sheet's current row priced by hand: its description, unit, quantity and unit cost typed,
// each in its cell.
void digitarLinhaAMao(vosk::widgets::DBGrid *g, const QString &descricao, const QString &unidade,
    const QString &quantidade, const QString &custo);

// The undertaking the window holds as its calculation reads it (a row being typed posted first).
vosk::budget::Empreendimento empreendimentoLido(const JanelaEmpreendimento &janela);
