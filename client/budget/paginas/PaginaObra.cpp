// The work's page: its record, the works' insert and moves, its commands.

#include "client/budget/paginas/PaginaObra.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

// Any negative step goes back one work, and zero or any positive step goes forward one; it never
// moves more than one row.
void MudarDeObra(AmbienteEmpreendimento &ambiente, int passo)
{
    data::ClientDataSet &obras = *ambiente.Documento().Conjuntos().cdsObra;
    // Takes the works out of edit or insert before the cursor moves, so a half-typed work is
    // settled first.
    obras.checkBrowseMode();
    if (passo < 0)
        obras.prior();
    else
        obras.next();
    // The current page is shown again, whichever page called this, so it rebuilds for the newly
    // current work.
    ambiente.MostrarPagina(ambiente.PaginaAtual());
}

PaginaObra::PaginaObra(AmbienteEmpreendimento &ambiente)
    : Pagina(IdPagina::Obra, "pagObra", ambiente)
{
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    // This button is kept as a member so AtualizarAcoes can disable it for the consultation role;
    // the other buttons are plain command buttons.
    btnInserirObra2 = Botao("btnInserirObra2", "Inserir Obra", "Insere uma Obra");
    QToolButton *anterior = Botao("btnPrevObra1", "<", "Muda para a Obra Anterior");
    QToolButton *proxima = Botao("btnNextObra1", ">", "Muda para a Obra Posterior");
    barra->addWidget(btnInserirObra2);
    barra->addWidget(BotaoDeComando(comando::DuplicarObra, "btnDuplicarObra2", "Duplicar Obra",
        "Duplica a obra atual com sua planilha, serviços, insumos e cronograma"));
    barra->addWidget(BotaoDeComando(comando::ExcluirObra, "btnExcluirObra2", "Excluir Obra",
        "Exclui a obra atual com sua planilha, serviços, insumos e cronograma"));
    barra->addWidget(BotaoDeComando(
        comando::ImportarObra, "btnImportObra2", "Importar Obra", "Importa uma Obra"));
    barra->addWidget(anterior);
    barra->addWidget(proxima);
    barra->addStretch();
    barra->addWidget(
        BotaoDeComando(comando::Analisar, "btnAnalise2", "Análise", "Analisar a Proposta da Obra"));
    layout->addLayout(barra);
    dtsObra = new widgets::DataSource(Documento().Conjuntos().cdsObra, this);
    dtsObra->setObjectName(QStringLiteral("dtsObraPagina"));
    rvpObra = new widgets::DBRecordView(dtsObra, this);
    rvpObra->setObjectName(QStringLiteral("rvpObra"));
    // Controls are kept and sized to their content so the notes field and the rest stay reachable
    // through controle() for focus and key handling.
    rvpObra->setManterControles(true);
    rvpObra->setAlturaDoConteudo(true);
    rvpObra->setMemoCampo(tb_empreendimento_obra::obra_tx_observacao); // notes kept as bytes
    rvpObra->setCampos({tb_empreendimento_obra::obra_nr_codigo,
        tb_empreendimento_obra::obra_tx_descricao, tb_empreendimento_obra::obra_tx_endereco,
        tb_empreendimento_obra::obra_tx_bairro, tb_empreendimento_obra::obra_tx_municipio,
        tb_empreendimento_obra::obra_sg_estado, tb_empreendimento_obra::obra_nr_fator_multiplicador,
        tb_empreendimento_obra::obra_vl_area_construida,
        tb_empreendimento_obra::obra_nr_periodo_inicio,
        tb_empreendimento_obra::obra_nr_periodo_cronograma,
        tb_empreendimento_obra::obra_tx_observacao});
    layout->addWidget(rvpObra, 1);
    // Adds the calculation and reimport bar shared by the pages, with this page's own object
    // names.
    BarraDeCalculo(layout, "btnCalcularEmpreendimento2", "btnReimportServico4",
        "Efetua a Reimportação de Serviços e Insumos do Empreendimento", "btnIndice5");
    // Every click handler on this page runs inside shell::Guardar.
    connect(btnInserirObra2, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnInserirObra2Click(); }); });
    connect(anterior, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { MudarDeObra(Ambiente(), -1); }); });
    connect(proxima, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { MudarDeObra(Ambiente(), 1); }); });
}

// A new work: the next code, the last work's address copied; the cursor in its description,
// what the user types next.
void PaginaObra::btnInserirObra2Click()
{
    Documento().InserirObra();
    Ambiente().ObrasMudaram();
    FocarDescricao();
}

// Turned to without a work: the first one inserted (not for the consultation role).
bool PaginaObra::Entrar()
{
    // ObraAtual() returning 0 means no work is current. Inserting one here lets the sheet page,
    // which sends the user here when there is no work, find one on return.
    if (Documento().ObraAtual() == 0 && !SomenteConsulta())
        btnInserirObra2Click();
    return true;
}

void PaginaObra::AtualizarAcoes()
{
    // Auto-edit is turned off for consultation, so typing in the record view does not start an
    // edit.
    dtsObra->setAutoEdit(!SomenteConsulta());
    // For consultation the insert button is disabled; otherwise its enabled state is left as it
    // is.
    if (SomenteConsulta())
        btnInserirObra2->setEnabled(false);
}

void PaginaObra::FocarDescricao()
{
    // controle() can return null when the field has no control, and then nothing is focused.
    if (QWidget *w = rvpObra->controle(tb_empreendimento_obra::obra_tx_descricao))
        w->setFocus();
}

// Enter in the work's notes goes on to its sheet; with Shift or Ctrl it breaks the line.
bool PaginaObra::Tecla(QWidget *controle, QKeyEvent *tecla)
{
    // Returning false leaves the key to the control: any other control, any other key, or a Shift
    // or Ctrl modifier.
    if (controle != rvpObra->controle(tb_empreendimento_obra::obra_tx_observacao)
        || (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        || (tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return false;
    // The move to the sheet runs under Guardar, and true tells the caller the key was used.
    shell::Guardar([this] { Ambiente().MostrarPagina(IdPagina::Planilha); });
    return true;
}

} // namespace vosk::budget
