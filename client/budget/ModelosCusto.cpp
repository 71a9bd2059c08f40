#include "client/budget/ModelosCusto.h"

#include "client/budget/PesquisaEmpreendimento.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/SilentAbort.h"
#include "client/pricebase/calc/BasePrecos.h"
#include "client/shell/DBFrm.h"
#include "client/shell/FindInsumoFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Sessao.h"
#include "client/widgets/DBGrid.h"

#include <QAction>
#include <QHash>
#include <QKeyEvent>
#include <QToolBar>

#include <cmath>

namespace vosk::budget {

namespace {

QString texto(const data::ClientDataSet &ds, const char *campo)
{
    const data::Field *f = ds.findField(QLatin1String(campo));
    return f ? f->asString().trimmed() : QString();
}

int inteiro(const data::ClientDataSet &ds, const char *campo)
{
    const data::Field *f = ds.findField(QLatin1String(campo));
    return f ? int(f->asInteger()) : 0;
}

} // namespace

QString TextoPeriodoModelo(const PeriodoModelo &periodo)
{
    return pricebase::TextoPeriodo({periodo.ano, periodo.mes, periodo.ordem});
}

QString ComandoCopiaEncargos(const QString &procedimento, bool firebird,
    const PeriodoModelo &origem, const PeriodoModelo &destino)
{
    const QString numeros = QStringLiteral("%1, %2, %3, %4, %5, %6")
                                .arg(origem.ano)
                                .arg(origem.mes)
                                .arg(origem.ordem)
                                .arg(destino.ano)
                                .arg(destino.mes)
                                .arg(destino.ordem);
    if (firebird)
        return QStringLiteral("EXECUTE PROCEDURE %1(%2)").arg(procedimento, numeros);
    return QStringLiteral("EXEC %1 %2").arg(procedimento, numeros);
}

bool PodeAlterarModelo(const QString &indice1, const QString &fontePadrao, const QString &perfil,
    bool exigirFontePadrao)
{
    if (indice1.trimmed() != QLatin1String("DUVAK"))
        return false;
    if (exigirFontePadrao && fontePadrao.trimmed() != QLatin1String("VOSK"))
        return false;
    return perfil.trimmed().toLower() == QLatin1String("ro_admin");
}

ConfigModelo LerConfigModelo(data::ConnectionBroker &broker)
{
    data::ClientDataSet ds;
    ds.setData(broker.GetRecords(QStringLiteral("dspConfig"), {}));
    ConfigModelo c;
    if (ds.isEmpty())
        return c;
    c.indice1 = texto(ds, "conf_sg_indice_1");
    c.fontePadrao = texto(ds, "conf_sg_fonte_padrao");
    c.fechado = {inteiro(ds, "conf_nr_ano_fechado"), inteiro(ds, "conf_nr_mes_fechado"),
        inteiro(ds, "conf_nr_ordem_fechado")};
    c.fonteTransporte = texto(ds, "conf_sg_fonte_transporte");
    c.codigoTransporte = inteiro(ds, "conf_nr_codigo_transporte");
    c.fonteRefeicao = texto(ds, "conf_sg_fonte_refeicao");
    c.codigoRefeicao = inteiro(ds, "conf_nr_codigo_refeicao");
    return c;
}

bool PodeAlterarModelo(const ConfigModelo &config, bool exigirFontePadrao)
{
    return PodeAlterarModelo(
        config.indice1, config.fontePadrao, shell::Sessao().UsuarioPerfil, exigirFontePadrao);
}

std::optional<InsumoModelo> LerInsumoModelo(
    data::ConnectionBroker &broker, const QString &fonte, int codigo, const PeriodoModelo &periodo)
{
    if (fonte.trimmed().isEmpty() || codigo <= 0)
        return std::nullopt;
    data::ClientDataSet ds;
    ds.setData(broker.GetRecords(QStringLiteral("dspGetInsumo"),
        {{QStringLiteral("FONT_SG_FONTE"), fonte.trimmed()},
            {QStringLiteral("INSU_NR_CODIGO"), qint64(codigo)},
            {QStringLiteral("PERI_NR_ANO"), qint64(periodo.ano)},
            {QStringLiteral("PERI_NR_MES"), qint64(periodo.mes)},
            {QStringLiteral("PERI_NR_ORDEM"), qint64(periodo.ordem)}}));
    if (ds.isEmpty())
        return std::nullopt;
    InsumoModelo insumo;
    insumo.descricao = texto(ds, "insu_tx_descricao");
    insumo.unidade = texto(ds, "insu_sg_unidade");
    insumo.preco = ds.fieldByName(QStringLiteral("inpr_vl_adotado"))->asFloat();
    data::ClientDataSet grupo;
    grupo.setData(broker.GetRecords(QStringLiteral("dspGrupoInsumo"), {}));
    if (grupo.locate(QStringLiteral("gpin_nr_codigo"),
            {packet::Value(qint64(inteiro(ds, "gpin_nr_codigo")))})) {
        const QString tipo = texto(grupo, "gpin_in_tipo");
        insumo.tipoGrupo = tipo.isEmpty() ? QChar(u' ') : tipo.at(0);
    }
    return insumo;
}

QString AvisoSemPreco(
    const QString &tipo, const QString &fonte, int codigo, const PeriodoModelo &periodo)
{
    if (fonte.trimmed().isEmpty())
        return QStringLiteral("Informe a fonte do %1 %2.").arg(tipo, QString::number(codigo));
    return QStringLiteral("O %1 %2 %3 não tem preço em %4.")
        .arg(tipo, fonte.trimmed(), QString::number(codigo), TextoPeriodoModelo(periodo));
}

InsumoModelo InsumoComPreco(
    data::ConnectionBroker &broker, const QString &fonte, int codigo, const PeriodoModelo &periodo)
{
    std::optional<InsumoModelo> insumo = LerInsumoModelo(broker, fonte, codigo, periodo);
    if (!insumo) {
        shell::Mensagem(AvisoSemPreco(QStringLiteral("insumo"), fonte, codigo, periodo),
            shell::TipoMensagem::Aviso, shell::BotaoOk);
        data::silentAbort();
    }
    return *insumo;
}

std::optional<InsumoModelo> LerServicoModelo(
    data::ConnectionBroker &broker, const QString &fonte, int codigo, const PeriodoModelo &periodo)
{
    if (fonte.trimmed().isEmpty() || codigo <= 0)
        return std::nullopt;
    data::ClientDataSet ds;
    ds.setData(broker.GetRecords(QStringLiteral("dspGetServico"),
        {{QStringLiteral("FONT_SG_FONTE"), fonte.trimmed()},
            {QStringLiteral("SERV_NR_CODIGO"), qint64(codigo)},
            {QStringLiteral("PERI_NR_ANO"), qint64(periodo.ano)},
            {QStringLiteral("PERI_NR_MES"), qint64(periodo.mes)},
            {QStringLiteral("PERI_NR_ORDEM"), qint64(periodo.ordem)}}));
    if (ds.isEmpty())
        return std::nullopt;
    return InsumoModelo {texto(ds, "serv_tx_descricao"), texto(ds, "serv_sg_unidade"),
        ds.fieldByName(QStringLiteral("svpr_vl_unitario"))->asFloat(), std::nullopt};
}

void CoresLinhaModelo(widgets::EstiloCelula &estilo, bool grupo, int nivel)
{
    if (!grupo) {
        estilo.fundo = Qt::white;
        return;
    }
    switch (nivel) {
    case 1:
        estilo.fundo = widgets::corBGR(15132364);
        estilo.negrito = true;
        break;
    case 2:
        estilo.fundo = widgets::corBGR(15856098);
        break;
    case 3:
        estilo.fundo = widgets::corBGR(16382450);
        break;
    default:
        break;
    }
}

} // namespace vosk::budget

namespace vosk::budget {

shell::TDBFindForm *CriarPesquisaInsumoModelo(data::ConnectionBroker &broker)
{
    auto *f = new shell::TFindInsumoForm(broker);
    f->setObjectName(QStringLiteral("FindInsumo"));
    f->FieldSearch = QStringLiteral("insu_tx_descricao");
    f->FieldsTitleWidth = {QStringLiteral("70"), QStringLiteral("60"), QStringLiteral("380"),
        QStringLiteral("65"), QStringLiteral("65")};
    f->RowHeightPercent = 100;
    f->InvisibleFields = {QStringLiteral("insu_dt_ult_revisao"), QStringLiteral("insu_dt_cadastro"),
        QStringLiteral("inpr_dt_publicacao"), QStringLiteral("inpr_nm_responsavel")};
    f->definirTitulo(QStringLiteral("Localização de Insumo"));
    return f;
}

std::optional<InsumoEscolhido> EscolherInsumoModelo(
    shell::TDBFindForm &pesquisa, const PeriodoModelo &periodo)
{
    const QStringList sql
        = SqlPesquisaInsumo(shell::DialetoFirebird(), periodo.ano, periodo.mes, periodo.ordem);
    if (pesquisa.SQLFind != sql) {
        pesquisa.SQLFind = sql;
        pesquisa.Preparar = true;
    }
    if (!pesquisa.Executar())
        return std::nullopt;
    return InsumoEscolhido {
        texto(*pesquisa.cdsFind, "font_sg_fonte"), inteiro(*pesquisa.cdsFind, "insu_nr_codigo")};
}

} // namespace vosk::budget

namespace vosk::budget {

bool ConfirmarExclusaoLinha()
{
    return shell::Mensagem(QStringLiteral("Excluir o registro?"), shell::TipoMensagem::Confirmacao,
               shell::BotaoSim | shell::BotaoNao)
        == shell::BotaoSim;
}

void GravarColunaModelo(
    data::ClientDataSet &ds, const QString &campo, const QList<std::optional<double>> &valores)
{
    const int atual = ds.recNo();
    ds.disableControls();
    try {
        for (int r = 0; r < ds.recordCount() && r < valores.size(); ++r) {
            const std::optional<double> &v = valores.at(r);
            if (!v)
                continue;
            ds.setRecNo(r + 1);
            data::Field *f = ds.fieldByName(campo);
            const double tolerancia = f->scale() > 0 ? 0.5 * std::pow(10.0, -f->scale()) : 5e-5;
            if (!f->isNull() && std::abs(f->asFloat() - *v) < tolerancia)
                continue;
            ds.edit();
            f->setAsFloat(*v);
            ds.post();
        }
        if (atual > 0)
            ds.setRecNo(std::min(atual, ds.recordCount()));
    } catch (...) {
        ds.enableControls();
        throw;
    }
    ds.enableControls();
}

} // namespace vosk::budget
