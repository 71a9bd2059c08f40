#pragma once

#include <QList>

namespace vosk::budget {

class AmbienteEmpreendimento;
class Pagina;
enum class IdPagina;

// A page of the undertaking window's notebook: its tab, its entry in the navigation menu and how
// it is made.
struct DefinicaoPagina
{
    IdPagina id;
    const char *titulo; // the tab
    const char *menu; // the navigation menu's caption
    Pagina *(*criar)(AmbienteEmpreendimento &ambiente);
    const char *suspenso = nullptr; // the "Navegar" drop-down's caption, when not the menu's
};

// The notebook's pages in their order (the order of IdPagina): a new page joins this list.
const QList<DefinicaoPagina> &PaginasEmpreendimento();

} // namespace vosk::budget
