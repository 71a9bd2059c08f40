/*
 * Gathers the helpers the collection windows share. It reads the default source and the open
 * period through the "dspConfig" provider, formats that period, and opens and labels the supplier
 * list through the "dspSQL" provider. It also finds rows by a text prefix or by an input key, and
 * runs a child window modally on a local event loop. The dataset helpers work on a ClientDataSet
 * the caller owns and change it in place. The locators walk rows by index and leave the cursor on
 * the match.
 */
#include "client/pricebase/ComumColeta.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/shell/ChildFrm.h"
#include "client/shell/MainFrm.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbFornecedor.h"
#include "client/tabelas/TbInsumo.h"

#include <QEventLoop>

namespace vosk::pricebase {

ConfigColeta LerConfigColeta(data::ConnectionBroker &broker)
{
    data::ClientDataSet config;
    config.setRemoteServer(&broker);
    config.setProviderName(QStringLiteral("dspConfig"));
    config.open();
    // An empty configuration returns the default-constructed struct: an empty source and whatever
    // Periodo holds by default.
    ConfigColeta c;
    if (config.isEmpty())
        return c;
    const auto numero
        = [&](QLatin1String campo) { return int(config.fieldByName(campo)->asInteger()); };
    c.fontePadrao = config.fieldByName(tb_config::conf_sg_fonte_padrao)->asString();
    c.aberto = {numero(tb_config::conf_nr_ano_aberto), numero(tb_config::conf_nr_mes_aberto),
        numero(tb_config::conf_nr_ordem_aberto)};
    return c;
}

QString TextoPeriodoColeta(const Periodo &periodo)
{
    // A month outside 1..12, such as 0 from an unset configuration, is shown as "-" and never
    // reaches TextoPeriodo.
    if (periodo.mes < 1 || periodo.mes > 12)
        return QStringLiteral("-");
    return TextoPeriodo(periodo);
}

void AbrirListaFornecedores(
    data::ClientDataSet &lista, data::ConnectionBroker &broker, const QString &sql)
{
    // Closing first lets the provider and the command text be changed on a list that is already
    // open; each call reopens it with the new SQL.
    lista.close();
    lista.setRemoteServer(&broker);
    lista.setProviderName(QStringLiteral("dspSQL"));
    lista.setCommandText(sql);
    lista.open();
    // findField is used instead of fieldByName because a custom query may leave these columns out;
    // their labels are then skipped.
    if (data::Field *f = lista.findField(tb_fornecedor::forn_nr_codigo)) {
        f->displayLabel = QStringLiteral("Código");
        f->displayFormat = QStringLiteral("00000");
    }
    if (data::Field *f = lista.findField(tb_fornecedor::forn_tx_fantasia))
        f->displayLabel = QStringLiteral("Nome do Fornecedor");
    if (data::Field *f = lista.findField(tb_fornecedor::forn_nr_cnpj_cpf)) {
        f->displayLabel = QStringLiteral("C.N.P.J.");
        f->editMask = QStringLiteral("00\\.000\\.000/0000-00;0;_");
    }
}

bool LocalizarInicio(data::ClientDataSet &ds, const QString &campo, const QString &texto)
{
    if (texto.isEmpty() || !ds.active() || ds.isEmpty())
        return false;
    // codes are searched as the text they show; calculated fields too
    const data::Field *f = ds.fieldByName(campo);
    for (int i = 0; i < ds.recordCount(); ++i) {
        if (packet::toText(ds.valueAt(i, f)).startsWith(texto, Qt::CaseInsensitive)) {
            // setRecNo counts from 1 while the scan index counts from 0, hence i + 1.
            ds.setRecNo(i + 1);
            return true;
        }
    }
    return false;
}

bool IrParaInsumo(data::ClientDataSet &ds, const ChaveItem &insumo)
{
    if (!ds.active())
        return false;
    const data::Field *fonte = ds.fieldByName(tb_fonte::font_sg_fonte);
    const data::Field *codigo = ds.fieldByName(tb_insumo::insu_nr_codigo);
    // Both key parts are compared as text, the code through its decimal string. For insumo {"X",
    // 42}, a row matches when its source shows "X" and its code shows "42".
    for (int i = 0; i < ds.recordCount(); ++i) {
        if (packet::toText(ds.valueAt(i, fonte)) == insumo.fonte
            && packet::toText(ds.valueAt(i, codigo)) == QString::number(insumo.codigo)) {
            ds.setRecNo(i + 1);
            return true;
        }
    }
    return false;
}

void ExibirModal(shell::TChildForm &janela, QEventLoop *&laco)
{
    janela.Criar();
    janela.setWindowModality(Qt::ApplicationModal);
    shell::CentrarNaJanelaPrincipal(&janela);
    janela.show();
    janela.raise();
    janela.activateWindow();
    // `laco` points at this stack-local loop only while exec runs, so the window can quit it when
    // it hides. It is reset to null afterwards, so the caller's pointer never outlives the loop.
    QEventLoop executando;
    laco = &executando;
    executando.exec();
    laco = nullptr;
}

} // namespace vosk::pricebase
