/*
 * Specialises the generic grid editor for the price sources. The constructor points cdsCadastro at
 * dspFonte and makes each new row an own source ('N'), and AfterOpen sets labels, required flags
 * and the acronym check on the fields. Inserting unlocks the acronym column while altering locks
 * it, and deleting first counts the source's inputs and services on the server.
 * dtsCadastroStateChange runs the base class's version first and then narrows the actions by the
 * rights of the session's role.
 */
#include "client/pricebase/FonteFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/Field.h"
#include "client/pricebase/ConsultasReferencia.h"
#include "client/pricebase/DireitosReferencia.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/pricebase/SiglaFonte.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbServico.h"
#include "client/widgets/DBGrid.h"
#include "core/Erro.h"

#include <QAction>

namespace vosk::pricebase {

namespace {

const QString Sigla = tb_fonte::font_sg_fonte;
const QString Descricao = tb_fonte::font_tx_descricao;
const QString Referencia = tb_fonte::font_in_referencia;

} // namespace

TFonteForm::TFonteForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBGridForm(broker, parent)
{
    setObjectName(QStringLiteral("FonteForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Fontes de referência");
    cdsCadastro->setProviderName(QStringLiteral("dspFonte"));
    // The fields come with the opened dataset, so labels, required flags and validation are
    // applied each time it opens.
    cdsCadastro->AfterOpen = [this](data::ClientDataSet &) { cdsCadastroAfterOpen(); };
    cdsCadastro->OnNewRecord = [](data::ClientDataSet &ds) {
        ds.fieldByName(Referencia)->setAsString(QStringLiteral("N"));
    };
    gridTodos->setLayoutColunas(QStringLiteral("%1 8 \"Sigla\"; %2 50 \"Descrição\"")
                                    .arg(tb_fonte::font_sg_fonte, tb_fonte::font_tx_descricao));
}

void TFonteForm::cdsCadastroAfterOpen()
{
    data::Field *sigla = cdsCadastro->fieldByName(Sigla);
    sigla->displayLabel = QStringLiteral("Sigla");
    sigla->required = true;
    // ProblemaSiglaFonte returns an empty text for an acceptable acronym; any other text is thrown
    // as the error that refuses the typed value.
    sigla->OnValidate = [](data::Field &f) {
        const QString problema = ProblemaSiglaFonte(f.asString());
        if (!problema.isEmpty())
            throw Erro(problema);
    };
    data::Field *descricao = cdsCadastro->fieldByName(Descricao);
    descricao->displayLabel = QStringLiteral("Descrição");
    descricao->required = true;
    // Hidden from the grid; it keeps the 'N' set for new rows.
    cdsCadastro->fieldByName(Referencia)->visible = false;
}

void TFonteForm::actInserirExecute()
{
    // Cleared here because a previous "alterar" left the acronym read-only.
    cdsCadastro->fieldByName(Sigla)->readOnly = false;
    TDBGridForm::actInserirExecute();
    gridTodos->setFocus();
    gridTodos->setCampoAtual(Sigla);
}

// The acronym names the source's inputs, services and pictures: only the description changes.
void TFonteForm::actAlterarExecute()
{
    cdsCadastro->fieldByName(Sigla)->readOnly = true;
    TDBGridForm::actAlterarExecute();
    gridTodos->setFocus();
    gridTodos->setCampoAtual(Descricao);
}

// A source whose inputs or services remain would leave them out of every window.
void TFonteForm::actExcluirExecute()
{
    const QString fonte = cdsCadastro->fieldByName(Sigla)->asString();
    // Inputs and services are counted separately and summed; any total above zero blocks the
    // deletion.
    const qint64 itens = ContarSql(broker(), SqlContarItensDaFonte(tb_insumo::Tabela, fonte))
        + ContarSql(broker(), SqlContarItensDaFonte(tb_servico::Tabela, fonte));
    if (itens > 0) {
        shell::Mensagem(QStringLiteral("Esta fonte possui insumos ou serviços cadastrados, "
                                       "portanto não pode ser excluída."),
            shell::TipoMensagem::Aviso, shell::BotaoOk);
        return;
    }
    TDBGridForm::actExcluirExecute();
}

void TFonteForm::dtsCadastroStateChange()
{
    TDBGridForm::dtsCadastroStateChange();
    // The rights are recalculated from the session role on each state change.
    const DireitosFonte d = CalcularDireitosFonte(shell::Sessao().UsuarioPerfil);
    const bool navegando = ModoCadastro == Modo::Navegando;
    // Inserting is offered only while browsing and only when the role allows it.
    actInserir->setEnabled(navegando && d.inserir);
    // Without the right both actions are forced off; with it their state is left as the base class
    // set it.
    if (!d.alterarExcluir) {
        actAlterar->setEnabled(false);
        actExcluir->setEnabled(false);
    }
    // The grid can be typed into only while a row is being inserted or altered.
    gridTodos->setSomenteLeitura(navegando);
}

} // namespace vosk::pricebase
