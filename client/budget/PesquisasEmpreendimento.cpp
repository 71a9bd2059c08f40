/*
 * Builds the undertaking window's two search dialogs and turns a confirmed search into a source
 * and a code. The constructor sets up both dialogs through preparar, then gives the service dialog
 * its field labels and an "Abrir Serviço" button. EscolherServico and EscolherInsumo build the
 * period's SQL and pass it to escolher, which runs the dialog and reads the chosen row. The
 * button's path reads the row the service dialog shows, cancels the dialog and hands that row to
 * AbrirServico.
 */
#include "client/budget/PesquisasEmpreendimento.h"

#include "client/budget/ModelosCustoJanela.h"
#include "client/budget/PesquisaEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/FindInsumoFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/RotulosPesquisa.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/tabelas/TbServico.h"
#include "client/tabelas/TbServicoPreco.h"

#include <QPushButton>

namespace vosk::budget {

namespace {

// Setup shared by both dialogs: five column widths, full row height, the text field the search
// starts on, and the result fields kept hidden. The configuration is read, changed and written
// back, so the dialog's other settings are kept.
shell::TDBFindForm *preparar(shell::TDBFindForm *f, const char *nome, const char *titulo,
    QLatin1String campo, const QStringList &ocultos)
{
    f->setObjectName(QLatin1String(nome));
    shell::ConfiguracaoPesquisa config = f->configuracao();
    config.campoInicial = campo;
    config.largurasColunas = {QStringLiteral("70"), QStringLiteral("60"), QStringLiteral("380"),
        QStringLiteral("65"), QStringLiteral("65")};
    config.alturaLinhaPercentual = 100;
    config.camposInvisiveis = ocultos;
    f->configurar(config);
    f->definirTitulo(QString::fromUtf8(titulo));
    return f;
}

} // namespace

PesquisasEmpreendimento::PesquisasEmpreendimento(data::ConnectionBroker &broker, QObject *dono)
    : QObject(dono)
{
    m_servico = preparar(new shell::TDBFindForm(broker), "FindServico", "Localização de Serviço",
        tb_servico::serv_tx_descricao,
        {tb_servico::serv_dt_criacao, tb_servico_preco::svpr_dt_revisao,
            tb_servico_preco::svpr_nm_responsavel, tb_servico_preco::svpr_dt_publicacao});
    // The service dialog is configured a second time in the same read-modify-write way, to add the
    // service field labels; the input dialog does not get them.
    shell::ConfiguracaoPesquisa servico = m_servico->configuracao();
    servico.rotulosCampos = shell::RotulosPesquisaServico;
    m_servico->configurar(servico);
    // A TFindInsumoForm stands behind the base pointer, so the input picker is that form while
    // sharing the common setup.
    m_insumo = preparar(new shell::TFindInsumoForm(broker), "FindInsumo", "Localização de Insumo",
        tb_insumo::insu_tx_descricao,
        {tb_insumo::insu_dt_ult_revisao, tb_insumo::insu_dt_cadastro,
            tb_insumo_preco::inpr_dt_publicacao, tb_insumo_preco::inpr_nm_responsavel});
    // Parented to the service dialog, so Qt deletes it with that dialog.
    auto *abrir = new QPushButton(QStringLiteral("Abrir Serviço"), m_servico);
    abrir->setObjectName(QStringLiteral("btnAbrirServico"));
    abrir->setToolTip(
        QStringLiteral("Abre a tela de serviços com o serviço atualmente selecionado."));
    abrir->setMinimumWidth(100);
    m_servico->acrescentarBotao(abrir);
    connect(abrir, &QPushButton::clicked, this,
        [this] { shell::Guardar([this] { abrirServicoLocalizado(); }); });
}

PesquisasEmpreendimento::~PesquisasEmpreendimento()
{
    // Both dialogs are made in the constructor and deleted here, each once.
    delete m_servico;
    delete m_insumo;
}

std::optional<PesquisasEmpreendimento::Escolha> PesquisasEmpreendimento::EscolherServico(
    const PeriodoModelo &p, bool firebird)
{
    return escolher(*m_servico, SqlLocalizarServico(firebird, p.ano, p.mes, p.ordem),
        tb_servico::serv_nr_codigo);
}

std::optional<PesquisasEmpreendimento::Escolha> PesquisasEmpreendimento::EscolherInsumo(
    const PeriodoModelo &p, bool firebird)
{
    return escolher(
        *m_insumo, SqlPesquisaInsumo(firebird, p.ano, p.mes, p.ordem), tb_insumo::insu_nr_codigo);
}

std::optional<PesquisasEmpreendimento::Escolha> PesquisasEmpreendimento::escolher(
    shell::TDBFindForm &pesquisa, const QStringList &sql, QLatin1String campoCodigo)
{
    // A search that ExecutarPesquisa reports as not confirmed gives no choice. Otherwise the
    // source and the code come from the result's current row, and the code is read from the field
    // the caller names (service or input code).
    if (!ExecutarPesquisa(pesquisa, sql))
        return std::nullopt;
    const data::ClientDataSet &achado = pesquisa.resultado();
    return Escolha {achado.fieldByName(tb_fonte::font_sg_fonte)->asString(),
        int(achado.fieldByName(campoCodigo)->asInteger())};
}

// The service the search dialog shows, opened in the services window; the search closes.
void PesquisasEmpreendimento::abrirServicoLocalizado()
{
    const data::ClientDataSet &achado = m_servico->resultado();
    // An inactive or empty result means no service is shown, so the button does nothing and the
    // dialog stays open.
    if (!achado.active() || achado.isEmpty())
        return;
    const QString fonte = achado.fieldByName(tb_fonte::font_sg_fonte)->asString();
    const int codigo = int(achado.fieldByName(tb_servico::serv_nr_codigo)->asInteger());
    // Source and code are copied before the dialog is cancelled. The search closes even when no
    // AbrirServico handler is set.
    m_servico->BtnCancelaClick();
    if (AbrirServico)
        AbrirServico(fonte, codigo);
}

} // namespace vosk::budget
