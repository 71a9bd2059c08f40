#pragma once

#include <QString>

class QAbstractButton;
class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace vosk::data {
class ConnectionBroker;
}

namespace vosk::budget {

// The names the window's commands are registered by.
namespace comando {
inline constexpr char Calcular[] = "calcular"; // "Calcular": the options, then the calculation
inline constexpr char Reimportar[] = "reimportar"; // "Reimportar"
inline constexpr char DuplicarObra[] = "duplicarObra"; // "Duplicar Obra"
inline constexpr char ExcluirObra[] = "excluirObra"; // "Excluir Obra"
inline constexpr char SubirObra[] = "subirObra"; // the work exchanges its place with the one above
inline constexpr char DescerObra[] = "descerObra"; // ... with the one below
inline constexpr char Reestruturar[] = "reestruturar"; // an imported undertaking restructured
inline constexpr char Analisar[] = "analisar"; // "Analisar a Proposta da Obra"
inline constexpr char DuplicarEmpreendimento[] = "duplicarEmpreendimento";
inline constexpr char ExportarEmpreendimento[] = "exportarEmpreendimento"; // to an exchange file
inline constexpr char ImportarEmpreendimento[] = "importarEmpreendimento"; // a whole undertaking
inline constexpr char ImportarObra[] = "importarObra"; // one work of another undertaking
inline constexpr char ImportarItens[] = "importarItens"; // chosen rows of another undertaking
inline constexpr char ImprimirPagina[] = "imprimirPagina"; // "&Imprimir": the page on view
inline constexpr char Relatorios[] = "relatorios"; // "&Imprimir...": the report chooser
inline constexpr char AtualizacaoMonetaria[] = "atualizacaoMonetaria"; // "Atualização Monetária"
inline constexpr char ExportarExcel[] = "exportarExcel"; // the budget copied into a spreadsheet
} // namespace comando

class ComandoEmpreendimento;
class DocumentoEmpreendimento;
class Pagina;
class PesquisasEmpreendimento;
enum class IdPagina;

// What the undertaking window offers its pages and commands: the document, the rights, the
// notebook, the record's save, the searches and the commands registered by name. The window
// implements it; a page or a command sees the window only through it.
class AmbienteEmpreendimento
{
public:
    virtual ~AmbienteEmpreendimento() = default;

    virtual DocumentoEmpreendimento &Documento() const = 0;
    virtual data::ConnectionBroker &Broker() const = 0;
    // The window: the parent of dialogs.
    virtual QWidget *Janela() = 0;
    virtual bool SomenteConsulta() const = 0;

    // The notebook: a page shown (its Entrar runs, also when it is already showing), the page
    // showing, a page by its name.
    virtual void MostrarPagina(IdPagina pagina) = 0;
    virtual IdPagina PaginaAtual() const = 0;
    virtual Pagina *PaginaDe(IdPagina pagina) const = 0;
    // The navigation menu's entry of a page, and the window's Edit menu and tool bar.
    virtual QAction *AcaoNavegacao(IdPagina pagina) const = 0;
    virtual QMenu *MenuEditar() const = 0;
    virtual QToolBar *BarraEditar() const = 0;

    // A new undertaking is saved before a page but the first is used: false when it was not.
    virtual bool ExigirSalvarNovo() = 0;
    // The window's save, and the save of the commands that change works (it does not offer the
    // calculation).
    virtual void Salvar() = 0;
    virtual void SalvarSemCalculo() = 0;
    virtual bool HaAlteracoesPendentes() const = 0;
    // The record is browsed (neither inserted nor edited).
    virtual bool Navegando() const = 0;
    // Another undertaking opened in the window, prepared as the search prepares it.
    virtual void AbrirEmpreendimento(int codigo) = 0;
    // The record put into editing (the window's "Alterar").
    virtual void Alterar() = 0;
    // The record's commands follow its state; every control's state follows the record, the
    // rights and the current rows; the pages follow a change of the undertaking or its works.
    virtual void EstadoAlterado() = 0;
    virtual void AtualizarAcoes() = 0;
    virtual void ObrasMudaram() = 0;

    // The window's service and input searches.
    virtual PesquisasEmpreendimento &Pesquisas() const = 0;
    // A command registered with the window (null when none has that name), and a button or an
    // action wired to it: clicked, it runs the command; enabled, by the command's rule.
    virtual ComandoEmpreendimento *Comando(const QString &nome) const = 0;
    virtual void LigarComando(QAbstractButton *botao, const QString &comando) = 0;
    virtual void LigarComando(QAction *acao, const QString &comando) = 0;
};

} // namespace vosk::budget
