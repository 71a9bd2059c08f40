/*
 * Writes the open undertaking's budget copy to an .xlsx file and then opens that file. Executar
 * asks for the file, with a default in the documents folder, and posts the typed budget row. It
 * builds the copy from the register, its company and the document's mirror, and writes it while
 * the wait dialog advances once per row. The file chooser and the opener can be replaced through
 * DefinirEscolhaArquivoPlanilha and DefinirAbridorPlanilha; while a hook is empty, the file dialog
 * or QDesktopServices is used instead.
 */
#include "client/budget/comandos/ComandoExportarExcel.h"

#include "client/budget/DocumentoEmpreendimento.h"
#include "client/budget/PlanilhaExcel.h"
#include "client/budget/calc/CopiaPlanilha.h"
#include "client/budget/paginas/AmbienteEmpreendimento.h"
#include "client/data/ClientDataSet.h"
#include "client/data/MascaraEdicao.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/EmpresaFrm.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpresa.h"
#include "client/widgets/ArquivosSemLeitura.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace vosk::budget {

namespace {

// The least time between two repaints of the wait dialog while the rows are written (ms).
constexpr int IntervaloRepintura = 50;

// Function-local statics hold the hooks and are created on first use; a hook that tests false
// means the default is used.
AbridorPlanilha &abridor()
{
    static AbridorPlanilha a;
    return a;
}

bool abrirPlanilha(const QString &arquivo)
{
    if (abridor())
        return abridor()(arquivo);
    // Returns false when no program opened the file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

EscolhaArquivoPlanilha &escolha()
{
    static EscolhaArquivoPlanilha e;
    return e;
}

// The documents folder, or the home folder when there is none.
QString pastaDocumentos()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation may name a folder that does not exist, and in that case the home folder is
    // used.
    return QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
}

// The file the copy goes into, asked over `janela` with `sugerido` offered; empty: cancelled.
QString escolherArquivo(QWidget *janela, const QString &sugerido)
{
    if (escolha())
        return escolha()(sugerido);
    QFileDialog dialogo(janela, QStringLiteral("Salvar Planilha"));
    widgets::PrepararDialogoArquivos(dialogo);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilter(QStringLiteral("Pasta de Trabalho do Excel (*.xlsx)"));
    dialogo.setDefaultSuffix(QStringLiteral("xlsx"));
    // The directory and the name are set separately, so the suggested file shows preselected in
    // its folder.
    dialogo.setDirectory(QFileInfo(sugerido).absolutePath());
    dialogo.selectFile(QFileInfo(sugerido).fileName());
    // A cancel, or an accept with no file, returns empty text, which Executar treats as a cancel.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

// The company the undertaking's "Empreendedor" shows (cdsEmpresa); empty when none.
EmpresaCopiaPlanilha empresaDe(const data::ClientDataSet &registro, data::ClientDataSet *empresas)
{
    EmpresaCopiaPlanilha e;
    const packet::Value codigo
        = registro.fieldByName(tb_empreendimento::empr_nr_codigo_empresa)->value();
    // No dataset, an inactive one, or a null company code leaves every field empty.
    if (!empresas || !empresas->active() || packet::isNull(codigo))
        return e;
    for (int r = 0; r < empresas->recordCount(); ++r) {
        // Rows are compared by value without moving the cursor, and only the matching row is made
        // current.
        if (!(empresas->valueAt(r, empresas->fieldByName(tb_empresa::empr_nr_codigo)) == codigo))
            continue;
        empresas->withRecord(r, [&] {
            const auto texto = [empresas](QLatin1String campo) {
                return empresas->fieldByName(campo)->asString();
            };
            // The number as the companies window shows it: 12.345.678/0001-95 (a person's
            // CPF as 123.456.789-01).
            const QString numero = data::aplicarMascara(
                empresas->fieldByName(tb_empresa::empr_nr_cnpj_cpf)->asString(),
                shell::MascaraCnpjCpf(texto(tb_empresa::empr_in_tipo)));
            e = {texto(tb_empresa::empr_tx_nome), texto(tb_empresa::empr_tx_endereco),
                texto(tb_empresa::empr_tx_complemento), texto(tb_empresa::empr_tx_bairro),
                texto(tb_empresa::empr_tx_cidade), texto(tb_empresa::empr_sg_estado), numero};
        });
        // The first matching row wins.
        break;
    }
    return e;
}

} // namespace

void DefinirAbridorPlanilha(AbridorPlanilha abrir)
{
    abridor() = std::move(abrir);
}

void DefinirEscolhaArquivoPlanilha(EscolhaArquivoPlanilha escolher)
{
    escolha() = std::move(escolher);
}

ComandoExportarExcel::ComandoExportarExcel(AmbienteEmpreendimento &ambiente)
    : ComandoEmpreendimento(ambiente)
{ }

bool ComandoExportarExcel::Habilitado() const
{
    // There is no SomenteConsulta check here, so the consultation role may also export.
    return Documento().Aberto() && Documento().ObraAtual() > 0;
}

void ComandoExportarExcel::Executar()
{
    DocumentoEmpreendimento &d = Documento();
    if (!Habilitado())
        return;
    const QString arquivo
        = escolherArquivo(Ambiente().Janela(), ArquivoCopiaPlanilha(pastaDocumentos(), d.Codigo()));
    if (arquivo.isEmpty())
        return;
    data::ClientDataSet &orcamento = *d.Conjuntos().cdsOrcamento;
    if (orcamento.active())
        orcamento.checkBrowseMode(); // the row being typed goes with the copy
    const data::ClientDataSet &e = d.Cadastro();
    const CopiaPlanilha copia = MontarCopiaPlanilha(empresaDe(e, d.Apoio().empresa),
        e.fieldByName(tb_empreendimento::empr_nr_codigo)->asInteger(),
        e.fieldByName(tb_empreendimento::empr_tx_descricao)->asString(), d.Espelho());
    QString erro;
    {
        shell::EsperaAberta espera;
        shell::TDlgEsperaForm *w = shell::DlgEsperaForm();
        if (w)
            w->iniciarProgresso(orcamento.active() ? orcamento.recordCount() : 0, QString());
        // The bar moves with every row; the dialog repaints a few times a second.
        QElapsedTimer relogio;
        relogio.start();
        // The callback runs once per written row. For example, with rows taking 10 ms each, events
        // are processed about every fifth row, and user input is excluded so nothing can be
        // clicked during the write.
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
    // An error returns before the file is opened. A file that was written but that no program
    // opens is still reported, with its path.
    if (!abrirPlanilha(arquivo)) {
        shell::Mensagem(QStringLiteral("Nenhum programa abriu a planilha. O arquivo foi gravado em "
                                       "\"%1\".")
                            .arg(QDir::toNativeSeparators(arquivo)),
            shell::TipoMensagem::Informacao, shell::BotaoOk);
    }
}

} // namespace vosk::budget
