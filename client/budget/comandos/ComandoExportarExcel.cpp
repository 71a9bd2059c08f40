#include "client/budget/comandos/ComandoExportarExcel.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/PlanilhaExcel.h"
#include "client/budget/calc/CopiaPlanilha.h"
#include "client/budget/campos/CamposEmpreendimento.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Mensagem.h"
#include "client/shell/tabelas/TbEmpresa.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>

namespace vosk::budget {

namespace cemp = campos::empreendimento;
namespace tb_empresa = shell::tb_empresa;

namespace {

// The least time between two repaints of the wait dialog while the rows are written (ms).
constexpr int IntervaloRepintura = 50;

AbridorPlanilha &abridor()
{
    static AbridorPlanilha a;
    return a;
}

bool abrirPlanilha(const QString &arquivo)
{
    if (abridor())
        return abridor()(arquivo);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

// The company the undertaking's "Empreendedor" shows (cdsEmpresa); empty when none.
EmpresaCopiaPlanilha empresaDe(const data::ClientDataSet &registro, data::ClientDataSet *empresas)
{
    EmpresaCopiaPlanilha e;
    const packet::Value codigo = registro.fieldByName(cemp::CodigoEmpresa)->value();
    if (!empresas || !empresas->active() || packet::isNull(codigo))
        return e;
    for (int r = 0; r < empresas->recordCount(); ++r) {
        if (!(empresas->valueAt(r, empresas->fieldByName(tb_empresa::empr_nr_codigo)) == codigo))
            continue;
        empresas->withRecord(r, [&] {
            const auto texto = [empresas](QLatin1String campo) {
                return empresas->fieldByName(campo)->asString();
            };
            e = {texto(tb_empresa::empr_tx_nome), texto(tb_empresa::empr_tx_endereco),
                texto(tb_empresa::empr_tx_complemento), texto(tb_empresa::empr_tx_bairro),
                texto(tb_empresa::empr_tx_cidade), texto(tb_empresa::empr_sg_estado),
                empresas->fieldByName(tb_empresa::empr_nr_cnpj_cpf)->displayText()};
        });
        break;
    }
    return e;
}

} // namespace

void DefinirAbridorPlanilha(AbridorPlanilha abrir)
{
    abridor() = std::move(abrir);
}

ComandoExportarExcel::ComandoExportarExcel(AmbienteEmpreendimento &ambiente)
    : ComandoEmpreendimento(ambiente)
{ }

ComandoExportarExcel::~ComandoExportarExcel() = default;

bool ComandoExportarExcel::Habilitado() const
{
    return Documento().Aberto() && Documento().ObraAtual() > 0;
}

void ComandoExportarExcel::Executar()
{
    DocumentoEmpreendimento &d = Documento();
    if (!Habilitado())
        return;
    data::ClientDataSet &orcamento = *d.Conjuntos().cdsOrcamento;
    if (orcamento.active())
        orcamento.checkBrowseMode(); // the row being typed goes with the copy
    if (!m_pasta || !m_pasta->isValid())
        m_pasta
            = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vosk-XXXXXX"));
    const data::ClientDataSet &e = d.Cadastro();
    const CopiaPlanilha copia = MontarCopiaPlanilha(empresaDe(e, d.Apoio().empresa),
        e.fieldByName(cemp::Codigo)->asInteger(), e.fieldByName(cemp::Descricao)->asString(),
        d.Espelho());
    const QString arquivo = ArquivoCopiaPlanilha(m_pasta->path(), d.Codigo());
    QString erro;
    {
        shell::EsperaAberta espera;
        shell::TDlgEsperaForm *w = shell::DlgEsperaForm();
        if (w)
            w->iniciarProgresso(orcamento.active() ? orcamento.recordCount() : 0, QString());
        // The bar moves with every row; the dialog repaints a few times a second.
        QElapsedTimer relogio;
        relogio.start();
        erro = GravarPlanilhaExcel(copia, arquivo, [w, &relogio](int) {
            if (w)
                w->avancar();
            if (relogio.elapsed() >= IntervaloRepintura) {
                relogio.start();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        });
        if (w)
            w->encerrarProgresso();
    }
    if (!erro.isEmpty()) {
        shell::Mensagem(erro, shell::TipoMensagem::Erro, shell::BotaoOk);
        return;
    }
    if (!abrirPlanilha(arquivo)) {
        shell::Mensagem(QStringLiteral("Nenhum programa abriu a planilha. O arquivo foi gravado em "
                                       "\"%1\".")
                            .arg(QDir::toNativeSeparators(arquivo)),
            shell::TipoMensagem::Informacao, shell::BotaoOk);
    }
}

} // namespace vosk::budget
