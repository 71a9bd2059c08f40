#pragma once

#include <QWidget>

class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QKeyEvent;
class QToolButton;

namespace vosk::data {
class ClientDataSet;
}

namespace vosk::widgets {
class DBGrid;
}

namespace vosk::budget {

class AmbienteEmpreendimento;
class DocumentoEmpreendimento;

// The pages of the undertaking window's notebook, in its order.
enum class IdPagina {
    Empreendimento, // "Empreendimento": the record and the works
    ServicosEmpreendimento, // "Serviços do Empreendimento"
    InsumosEmpreendimento, // "Insumos do Empreendimento"
    CronogramaEmpreendimento, // "Cronograma do Empreendimento"
    Obra, // "Obra"
    Planilha, // "Planilha da Obra": the budget sheet
    ServicosObra, // "Serviços da Obra"
    InsumosObra, // "Insumos da Obra"
    CronogramaObra, // "Cronograma da Obra"
    BDI, // "B.D.I."
    EncargosHoristas, // "Encargos Sociais Horistas"
    EncargosMensalistas, // "Encargos Sociais Mensalistas"
    AdminLocal, // "Administração Local"
    Frete, // "Frete"
};

// A page of the undertaking window: a widget that builds its controls, wires them to the
// undertaking's document and to the window's commands, and keeps the members only it uses. The
// window calls it when it is turned to or left, when the states of its controls may have changed,
// and when the undertaking or its works changed.
class Pagina : public QWidget
{
    Q_OBJECT
public:
    Pagina(IdPagina id, const char *nome, AmbienteEmpreendimento &ambiente);

    IdPagina Id() const { return m_id; }

    // The page turned to: what showing it does; false when it sent the user elsewhere at once.
    virtual bool Entrar() { return true; }
    // The page left for another one.
    virtual void Sair() { }
    // Its controls' states, after the record, the rights or the current rows changed.
    virtual void AtualizarAcoes() { }
    // The undertaking in the record, or its works, changed (opened, inserted, undone, saved,
    // deleted; a work added, copied or deleted).
    virtual void Atualizar() { }
    // Another undertaking in the record (opened, inserted, deleted): the page shown as it is for
    // a new one. Atualizar follows.
    virtual void Reiniciar() { }
    // A key pressed in one of its controls that the window takes first; true when the page took
    // it.
    virtual bool Tecla(QWidget *controle, QKeyEvent *tecla);
    // The control focused when the record's editing starts; null for none.
    virtual QWidget *ControleInicial() const { return nullptr; }

protected:
    AmbienteEmpreendimento &Ambiente() const { return m_ambiente; }
    DocumentoEmpreendimento &Documento() const;
    bool SomenteConsulta() const;
    // A new button of the page.
    QToolButton *Botao(const char *nome, const char *texto, const char *dica);
    // A button wired to the window's command of that name (its enabling rule follows it).
    QToolButton *BotaoDeComando(
        const char *comando, const char *nome, const char *texto, const char *dica);
    // The page's one grid over `ds` with those columns, filling the page.
    widgets::DBGrid *GradeUnica(data::ClientDataSet *ds, const char *nome, const QString &colunas);
    // A row of the calculation's buttons ("Calcular", "Reimportar", the monetary update), first
    // on the page; returned for the page's own buttons.
    QHBoxLayout *BarraDeCalculo(QBoxLayout *layout, const char *calcular, const char *reimportar,
        const char *dicaReimportar, const char *indice);

private:
    IdPagina m_id;
    AmbienteEmpreendimento &m_ambiente;
};

} // namespace vosk::budget
