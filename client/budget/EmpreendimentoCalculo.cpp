// The undertaking's calculation in the window: the calculate buttons, the options dialog, the
// run over the datasets (read into the calculation's data, calculated, written back in one
// pass), the substitution of the legacy sources, the re-import of services, the question before
// a save and the inconsistency check.

#include "client/budget/EmpreendimentoFrm.h"

#include "client/budget/DlgConfCalculoFrm.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/ReimportacaoServicosFrm.h"
#include "client/budget/calc/CalculoEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

namespace {

QToolButton *botao(QWidget *pai, const char *nome, const char *texto, const char *dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(QString::fromUtf8(texto));
    b->setToolTip(QString::fromUtf8(dica));
    return b;
}

} // namespace

void TEmpreendimentoForm::montarCalculo()
{
    DlgConfCalculo = new TDlgConfCalculoForm(this);
    const std::tuple<int, QToolButton **, const char *, QToolButton **, const char *, const char *>
        paginasComBotoes[] = {
            {0, &btnCalcularEmpreendimento1, "btnCalcularEmpreendimento1", &btnReimportServico1,
                "btnReimportServico1",
                "Efetua a Reimportação de serviços/insumos do Empreendimento"},
            {4, &btnCalcularEmpreendimento2, "btnCalcularEmpreendimento2", &btnReimportServico4,
                "btnReimportServico4",
                "Efetua a Reimportação de Serviços e Insumos do Empreendimento"},
            {5, &btnCalcularEmpreendimento3, "btnCalcularEmpreendimento3", &btnReimportServico5,
                "btnReimportServico5",
                "Efetua a Reimportação de Serviços e Insumos do Empreendimento"},
        };
    for (const auto &[indice, calcular, nomeCalcular, reimportar, nomeReimportar, dica] :
        paginasComBotoes) {
        QWidget *pagina = paginas.at(indice);
        auto *barra = new QHBoxLayout;
        *calcular = botao(pagina, nomeCalcular, "Calcular", "Calcula o Empreendimento");
        *reimportar = botao(pagina, nomeReimportar, "Reimportar", dica);
        barra->addWidget(*calcular);
        barra->addWidget(*reimportar);
        barra->addStretch();
        if (auto *layout = qobject_cast<QVBoxLayout *>(pagina->layout()))
            layout->insertLayout(0, barra);
        connect(*reimportar, &QToolButton::clicked, this,
            [this] { shell::Guardar([this] { ReimportarServicos(); }); });
    }
    connect(btnCalcularEmpreendimento1, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnCalcularEmpreendimento1Click(); }); });
    connect(btnCalcularEmpreendimento2, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnCalcularEmpreendimento2Click(); }); });
    connect(btnCalcularEmpreendimento3, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { btnCalcularEmpreendimento3Click(); }); });
}

void TEmpreendimentoForm::AtualizarBotoesCalculo()
{
    const bool pode = !SomenteConsulta() && cdsCadastro->active() && !cdsCadastro->isEmpty();
    for (QToolButton *b :
        {btnCalcularEmpreendimento1, btnCalcularEmpreendimento2, btnCalcularEmpreendimento3,
            btnReimportServico1, btnReimportServico4, btnReimportServico5}) {
        if (b)
            b->setEnabled(pode);
    }
}

void TEmpreendimentoForm::btnCalcularEmpreendimento1Click()
{
    MostrarOpcoesCalculo = true;
    CalcularEmpreendimento();
}

void TEmpreendimentoForm::btnCalcularEmpreendimento2Click()
{
    MostrarOpcoesCalculo = true;
    CalcularEmpreendimento();
}

void TEmpreendimentoForm::btnCalcularEmpreendimento3Click()
{
    MostrarOpcoesCalculo = true;
    CalcularEmpreendimento();
}

void TEmpreendimentoForm::CalcularEmpreendimento()
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty() || SomenteConsulta())
        return;
    const int obraAtual = m_doc->ObraAtual();
    const int linhaAtual = m_doc->LinhaAtual();

    OpcoesCalculo opcoes;
    bool substituir = false;
    bool cronograma = true; // "Cálculo do Cronograma"; always without the dialog
    if (MostrarOpcoesCalculo) {
        // The row being typed is posted before the options show.
        if (c.cdsOrcamento->active())
            c.cdsOrcamento->checkBrowseMode();
        QStringList itens;
        m_doc->EmLote([&] {
            data::ClientDataSet &obras = *c.cdsObra;
            obras.disableControls();
            for (int i = 1; i <= obras.recordCount(); ++i) {
                obras.setRecNo(i);
                itens << ItemObraOpcoes(
                    int(obras.fieldByName(QStringLiteral("obra_nr_codigo"))->asInteger()),
                    obras.fieldByName(QStringLiteral("obra_tx_descricao"))->asString());
            }
            obras.enableControls();
            m_doc->VoltarPara(obraAtual, linhaAtual);
        });
        const PeriodoModelo p = m_doc->Periodo();
        DlgConfCalculo->PreencherObras(itens);
        DlgConfCalculo->chkSubstFontes->setChecked(false);
        DlgConfCalculo->chkSubstFontes->setEnabled(
            SubstituicaoFontesPermitida({p.ano, p.mes, p.ordem}));
        if (DlgConfCalculo->exec() != QDialog::Accepted)
            return;
        if (DlgConfCalculo->chkSubstFontes->isChecked()
            && Mensagem(
                   PerguntaSubstituicaoFontes(), TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
                != BotaoSim) {
            return;
        }
        opcoes.curvaABC = DlgConfCalculo->chkCurvaABC->isChecked();
        opcoes.obrasSelecionadas = ObrasDosItens(DlgConfCalculo->ObrasMarcadas());
        substituir = DlgConfCalculo->chkSubstFontes->isChecked();
        cronograma = DlgConfCalculo->chkCronograma->isChecked();
    }
    MostrarOpcoesCalculo = false;
    if (substituir) {
        substituirFontes();
        return;
    }

    opcoes.obraAtual = obraAtual;
    opcoes.usuario = shell::Sessao().UsuarioLogin;
    opcoes.agora = QDateTime::currentDateTime();
    QList<AvisoCalculo> avisos;
    // Sheets of kind "Calculado" still empty take their models first, so the run computes the
    // percentages the prices use from the sheets the pages show.
    m_doc->PrepararEncargosSociais(1);
    m_doc->PrepararEncargosSociais(2);
    {
        shell::EsperaAberta espera;
        avisos = m_doc->Calcular(opcoes);
        if (cronograma)
            CalcularCronogramas(opcoes.obrasSelecionadas);
        if (shell::TDlgEsperaForm *d = shell::DlgEsperaForm())
            d->encerrarProgresso();
    }
    for (const AvisoCalculo &a : std::as_const(avisos))
        Mensagem(a.texto, a.erro ? TipoMensagem::Erro : TipoMensagem::Aviso, BotaoOk);
    m_doc->ConcluirCalculo(obraAtual, linhaAtual);
    dtsCadastroStateChange();
    AtualizarAcoes();
}

// Rows of the legacy sources take their successors of source "VOSK"; the undertaking is saved,
// its services re-imported (two calculations) and saved again.
void TEmpreendimentoForm::substituirFontes()
{
    {
        shell::EsperaAberta espera;
        if (m_doc->Progresso)
            m_doc->Progresso(LegendaSubstituicaoFontes(), 0, 0);
        m_doc->SubstituirFontes();
    }
    const auto salvar = [this] {
        const bool pendente = m_doc->CalculoPendente();
        m_doc->DefinirCalculoPendente(false);
        actSalvarExecute();
        m_doc->DefinirCalculoPendente(pendente);
    };
    salvar();
    ReimportarServicos();
    salvar();
}

void TEmpreendimentoForm::ReimportarServicos()
{
    if (!cdsCadastro->active() || cdsCadastro->isEmpty() || SomenteConsulta())
        return;
    MostrarOpcoesCalculo = false;
    TReimportacaoServicosForm escolha(this);
    escolha.Preencher(m_doc->ItensReimportacao());
    if (escolha.exec() != QDialog::Accepted)
        return;
    {
        shell::EsperaAberta espera;
        m_doc->Reimportar(escolha.Opcoes());
    }
    CalcularEmpreendimento();
    CalcularEmpreendimento();
}

void TEmpreendimentoForm::PerguntarCalculoAoSalvar()
{
    if (!m_doc->CalculoPendente() || SomenteConsulta())
        return;
    bool temLinhas = false;
    for (const ObraOrcamento &obra : m_doc->Espelho().obras)
        temLinhas = temLinhas || !obra.linhas.isEmpty();
    if (c.cdsOrcamento->active() && !c.cdsOrcamento->isEmpty())
        temLinhas = true;
    if (!temLinhas)
        return;
    if (Mensagem(QStringLiteral("Antes de salvar o empreendimento é recomendável calculá-lo, "
                                "deseja efetuar o calculo agora?"),
            TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        == BotaoSim) {
        CalcularEmpreendimento();
    }
}

void TEmpreendimentoForm::VerificarInconsistencias()
{
    const QList<QPair<int, int>> linhas = m_doc->Inconsistencias();
    if (linhas.isEmpty())
        return;
    if (Mensagem(PerguntaInconsistencias(), TipoMensagem::Confirmacao, BotaoSim | BotaoNao)
        != BotaoSim) {
        return;
    }
    {
        shell::EsperaAberta espera;
        m_doc->CorrigirInconsistencias(linhas);
    }
    Mensagem(AvisoInconsistenciasCorrigidas(), TipoMensagem::Aviso, BotaoOk);
    dtsCadastroStateChange();
}

} // namespace vosk::budget
