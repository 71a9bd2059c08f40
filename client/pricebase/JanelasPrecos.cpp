#include "client/pricebase/JanelasPrecos.h"

#include "client/pricebase/InsumoFrm.h"
#include "client/pricebase/ServicoFrm.h"
#include "client/shell/MainFrm.h"

#include <QAction>

namespace vosk::pricebase {

namespace {

// Opens a service in the window of "Fonte VOSK e outras".
void abrirServicoNaJanela(shell::TMainForm *p, const QString &fonte, int codigo)
{
    p->abrirJanela(QStringLiteral("actServico"));
    if (auto *s = qobject_cast<TServicoForm *>(p->formulario(QStringLiteral("ServicoForm"))))
        s->AbrirServico(fonte, codigo);
}

// The window's caption followed by " - " and its entry's caption.
void AcrescentarEntrada(shell::TMainForm *p, shell::TChildForm *janela, const char *acao)
{
    janela->Criar();
    if (const QAction *a = p->acao(QLatin1String(acao)))
        janela->setWindowTitle(
            janela->windowTitle() + QStringLiteral(" - ") + QString(a->text()).remove(u'&'));
}

// The services window of a source mode; its where-used list opens services in the window of
// "Fonte VOSK e outras".
void registrarServico(shell::TMainForm &principal, const char *acao, int modo)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QLatin1String(acao),
        {QStringLiteral("ServicoForm"), [p, modo, acao]() -> QWidget * {
             auto *janela = new TServicoForm(p->ConnectionBroker());
             janela->DefinirModoFontes(modo);
             AcrescentarEntrada(p, janela, acao);
             janela->DefinirAberturaServico(
                 [p](const QString &fonte, int codigo) { abrirServicoNaJanela(p, fonte, codigo); });
             return janela;
         }});
}

// The inputs window of a source mode; its where-used list opens services in the services
// window of "Fonte VOSK e outras".
void registrarInsumo(shell::TMainForm &principal, const char *acao, int modo)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QLatin1String(acao),
        {QStringLiteral("InsumoForm"), [p, modo, acao]() -> QWidget * {
             auto *janela = new TInsumoForm(p->ConnectionBroker());
             janela->DefinirModoFontes(modo);
             AcrescentarEntrada(p, janela, acao);
             janela->DefinirAberturaServico(
                 [p](const QString &fonte, int codigo) { abrirServicoNaJanela(p, fonte, codigo); });
             return janela;
         }});
}

} // namespace

void RegistrarJanelasPrecos(shell::TMainForm &principal)
{
    registrarServico(principal, "actServicoDuvakNuva", 1);
    registrarServico(principal, "actServico", 0);
    registrarInsumo(principal, "actInsumoDuvakNuva", 1);
    registrarInsumo(principal, "actInsumo", 0);
}

} // namespace vosk::pricebase
