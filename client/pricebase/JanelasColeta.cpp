#include "client/pricebase/JanelasColeta.h"

#include "client/pricebase/AberturaColetaFrm.h"
#include "client/pricebase/AlocInsumoFornecedorFrm.h"
#include "client/pricebase/ColetaPrecoFornecedorFrm.h"
#include "client/pricebase/FornecedorFrm.h"
#include "client/pricebase/InsumoFrm.h"
#include "client/pricebase/RelFornInsuFrm.h"
#include "client/shell/MainFrm.h"

#include <QEventLoop>

namespace vosk::pricebase {

namespace {

template<class Janela>
void registrar(shell::TMainForm &principal, const char *acao, const char *nome)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QLatin1String(acao),
        {QLatin1String(nome), [p]() -> QWidget * { return new Janela(p->ConnectionBroker()); }});
}

// "&Alterar Insumo": the inputs window on its own, modal, in change mode; it closes itself after
// Salvar or Desfazer.
bool AlterarInsumo(data::ConnectionBroker &broker, const ChaveItem &insumo)
{
    auto *edicao = new TInsumoForm(broker);
    edicao->setAttribute(Qt::WA_DeleteOnClose);
    edicao->setWindowModality(Qt::ApplicationModal);
    edicao->AbrirParaAlterar = true;
    edicao->AbrirInsumo(insumo.fonte, insumo.codigo);
    QEventLoop laco;
    QObject::connect(edicao, &QObject::destroyed, &laco, &QEventLoop::quit);
    edicao->show();
    laco.exec();
    return true;
}

void registrarRelacao(shell::TMainForm &principal)
{
    shell::TMainForm *p = &principal;
    principal.registrarJanela(QStringLiteral("actRelacaoFornecedorInsumo"),
        {QStringLiteral("RelFornInsuForm"), [p]() -> QWidget * {
             auto *janela = new TRelFornInsuForm(p->ConnectionBroker());
             janela->alterarInsumo = [p](const ChaveItem &insumo) {
                 return AlterarInsumo(p->ConnectionBroker(), insumo);
             };
             // "E&xibir Serviços": the where-used list of the inputs window, on the input.
             janela->exibirServicos = [p](const ChaveItem &insumo) {
                 p->abrirJanela(QStringLiteral("actInsumo"));
                 if (auto *insumos
                     = qobject_cast<TInsumoForm *>(p->formulario(QStringLiteral("InsumoForm")))) {
                     insumos->AbrirInsumo(insumo.fonte, insumo.codigo);
                     insumos->actExibirServicosExecute();
                 }
             };
             return janela;
         }});
}

} // namespace

void RegistrarJanelasColeta(shell::TMainForm &principal)
{
    registrar<TFornecedorForm>(principal, "actFornecedor", "FornecedorForm");
    registrarRelacao(principal);
    registrar<TAlocInsumoFornecedorForm>(
        principal, "actAlocInsumoFornecedor", "AlocInsumoFornecedorForm");
    registrar<TColetaPrecoFornecedorForm>(
        principal, "actColetarPrecoFornecedor", "ColetaPrecoFornecedorForm");
    registrar<TAberturaColetaForm>(principal, "actAberturaColeta", "AberturaColetaForm");
}

} // namespace vosk::pricebase
