/*
 * Imports a whole undertaking through the import window in mode 'E', or, while the budget sheet is
 * on view, hands both enablement and execution to the command registered as
 * comando::ImportarItens. Before the window opens it stops when the open undertaking is being
 * edited or has pending changes. The code read from the source decides between replacing the
 * stored undertaking, taking a free code, or cancelling. The import runs under the wait dialog,
 * which a scope guard closes on every exit, and the imported undertaking is then opened.
 */
#include "client/budget/comandos/ComandoImportarEmpreendimento.h"

#include "client/budget-io/ConferenciaPacote.h"
#include "client/budget-io/ImportacaoEmpreendimento.h"
#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/ImportacaoEmpreendimentoFrm.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/budget/paginas/Pagina.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "packet/PacketVariant.h"

#include <QScopeGuard>

namespace vosk::budget {

// While the budget sheet is on view the menu's import brings items into the current work.
ComandoEmpreendimento *ComandoImportarEmpreendimento::importacaoDeItens() const
{
    return Ambiente().PaginaAtual() == IdPagina::Planilha
        ? Ambiente().Comando(QLatin1String(comando::ImportarItens))
        : nullptr;
}

bool ComandoImportarEmpreendimento::Habilitado() const
{
    // On the sheet the items command decides alone, so the consultation-role check below does not
    // apply there.
    if (ComandoEmpreendimento *itens = importacaoDeItens())
        return itens->Habilitado();
    return !Ambiente().SomenteConsulta();
}

void ComandoImportarEmpreendimento::Executar()
{
    if (ComandoEmpreendimento *itens = importacaoDeItens()) {
        itens->Executar();
        return;
    }
    if (!Habilitado())
        return;
    AmbienteEmpreendimento &a = Ambiente();
    // Open and either not browsing (a record in editing) or with pending changes: opening the
    // imported undertaking would drop that work.
    if (Documento().Aberto() && (!a.Navegando() || a.HaAlteracoesPendentes())) {
        shell::Mensagem(QStringLiteral("O empreendimento aberto tem alterações que não foram "
                                       "salvas. Salve-o (ou desfaça as alterações) antes de "
                                       "importar outro empreendimento."),
            shell::TipoMensagem::Informacao, shell::BotaoOk);
        return;
    }
    TImportacaoEmpreendimentoForm janela(a.Broker(), a.Janela());
    janela.definirModo('E');
    if (janela.exec() != QDialog::Accepted)
        return;
    const packet::Dataset fonte = janela.Fonte();
    // Without a code column the code is 0, and a free code is taken below; otherwise it comes from
    // the source's first row.
    const int coluna = fonte.indexOf(tb_empreendimento::empr_nr_codigo);
    qint64 codigo
        = coluna < 0 ? 0 : packet::toVariant(fonte.rows.front()[size_t(coluna)]).toLongLong();
    data::ConnectionBroker &broker = a.Broker();
    bool substituir = false;
    // The database is only asked for a positive code.
    const bool guardado = codigo > 0 && budgetio::EmpreendimentoGuardado(broker, codigo);
    if (guardado) {
        // The code is padded to five digits: 42 shows as "00042".
        const int resposta = shell::Mensagem(
            QStringLiteral("Já existe um empreendimento cadastrado com o número %1, deseja "
                           "substituí-lo?")
                .arg(codigo, 5, 10, QLatin1Char('0')),
            shell::TipoMensagem::Confirmacao,
            shell::BotaoSim | shell::BotaoNao | shell::BotaoCancelar);
        // Cancel, or any answer other than Yes or No, leaves before anything is written.
        if (resposta != shell::BotaoSim && resposta != shell::BotaoNao)
            return;
        substituir = resposta == shell::BotaoSim;
    }
    // Cases: code 0 gets a free code; stored and No gets a free code; stored and Yes keeps the
    // code and replaces; not stored keeps its own code.
    if (codigo <= 0 || (guardado && !substituir))
        codigo = budgetio::CodigoLivreEmpreendimento(broker);
    QString aviso;
    {
        shell::MostrarEspera();
        // The guard closes the wait dialog on every way out of the block, the rethrows below
        // included.
        const auto espera = qScopeGuard([] { shell::FecharEspera(); });
        try {
            aviso = budgetio::ImportarEmpreendimento(broker, fonte, codigo, substituir);
        } catch (const budgetio::RecusaImportacao &e) {
            // A file's refusal names the file, as its reading does.
            const QString arquivo = janela.ArquivoDaFonte();
            // Without a file behind the source the refusal goes on unchanged.
            if (arquivo.isEmpty())
                throw;
            throw budgetio::ErroImportacao(budgetio::NomeArquivoImportado(arquivo), e.motivo());
        }
        // Opened inside the block, so the wait dialog also covers the opening.
        a.AbrirEmpreendimento(int(codigo));
    }
    // The import's warning is shown only after the wait dialog has closed.
    if (!aviso.isEmpty())
        shell::Mensagem(aviso, shell::TipoMensagem::Informacao, shell::BotaoOk);
}

} // namespace vosk::budget
