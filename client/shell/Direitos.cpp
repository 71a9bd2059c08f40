#include "client/shell/Direitos.h"

namespace vosk::shell {

namespace {

// Enabled for every role once logged in.
const QStringList &acoesDeTodos()
{
    static const QStringList nomes = {
        QStringLiteral("actInsumoDuvakNuva"),
        QStringLiteral("actInsumo"),
        QStringLiteral("actServicoDuvakNuva"),
        QStringLiteral("actServico"),
        QStringLiteral("actEmpreendedor"),
        QStringLiteral("actFonte"),
        QStringLiteral("actIndice"),
        QStringLiteral("actGrupoInsumo"),
        QStringLiteral("actGrupoServico"),
        QStringLiteral("actEspecificacao"),
        QStringLiteral("actModeloBDI"),
        QStringLiteral("actAdminLocal01"),
        QStringLiteral("actAdminLocal02"),
        QStringLiteral("actAdminLocal03"),
        QStringLiteral("actFrete"),
        QStringLiteral("actModeloEncargoSocial"),
        QStringLiteral("actModeloEncargoSocial2"),
        QStringLiteral("actAlterarSenha"),
        QStringLiteral("actMonitorConexao"),
        QStringLiteral("actEmpreendimento"),
        QStringLiteral("actExportacaoBaseDados"),
        QStringLiteral("actRptTabelaPrecosInsumo"),
        QStringLiteral("actRptTabelaPrecosServicos"),
        QStringLiteral("actRptRelacaoComposicoesFonte"),
        QStringLiteral("actRptRelacaoEmpreendedores"),
        QStringLiteral("actRptRelatorioFontes"),
        QStringLiteral("actRptRelacaoGrupoInsumos"),
        QStringLiteral("actRptRelacaoGrupoServicos"),
    };
    return nomes;
}

const QStringList &acoesDoAdministrador()
{
    static const QStringList nomes = {QStringLiteral("actUsuario"),
        QStringLiteral("actPreferencias"), QStringLiteral("actAtualizacaoBaseDados")};
    return nomes;
}

const QString CalculoComposicoes = QStringLiteral("actReorganizacaoServico");

// Enabled exactly when the collection rights hold.
const QStringList &acoesDaColeta()
{
    static const QStringList nomes = {QStringLiteral("actReabilitacaoInsumo"),
        QStringLiteral("actReabilitacaoServico"), QStringLiteral("actAlocInsumoGrupo")};
    return nomes;
}

// Shown exactly when the collection rights hold.
QStringList visiveisDaColeta()
{
    return {QString::fromLatin1(MenuColeta), QString::fromLatin1(MenuRelatoriosColeta),
        QString::fromLatin1(BotaoPreferencias), QStringLiteral("actPublicaInternet")};
}

bool perfilDaColeta(const QString &perfil)
{
    return perfil == QLatin1String("ro_admin") || perfil == QLatin1String("ro_servico")
        || perfil == QLatin1String("ro_coleta");
}

// Every entry in its design state: shown and enabled, but the hidden tool-bar report.
Direitos estadoDeProjeto()
{
    Direitos d;
    for (const QString &nome : NomesAcoes())
        d[nome] = EstadoEntrada {};
    for (const QString &nome : visiveisDaColeta())
        d[nome] = EstadoEntrada {};
    d[QStringLiteral("actRptAnaliseLicitacao")] = EstadoEntrada {false, false};
    return d;
}

void aplicarColeta(Direitos &d, bool coleta)
{
    for (const QString &nome : visiveisDaColeta())
        d[nome].visivel = coleta;
    for (const QString &nome : acoesDaColeta())
        d[nome].habilitado = coleta;
}

} // namespace

bool InstalacaoCentral(const QString &fontePadrao, const QString &indice1)
{
    return fontePadrao == QLatin1String("VOSK") && indice1 == QLatin1String("DUVAK");
}

Direitos DireitosDoPerfil(const QString &perfil, const QString &tipoBanco, bool central)
{
    Direitos d = estadoDeProjeto();
    const bool admin = perfil == QLatin1String("ro_admin");
    for (const QString &nome : acoesDoAdministrador())
        d[nome].habilitado = admin;
    d[CalculoComposicoes].habilitado = admin || perfil == QLatin1String("ro_servico");
    const bool coleta = central && tipoBanco == QLatin1String("MSSQL") && perfilDaColeta(perfil);
    aplicarColeta(d, coleta);
    return d;
}

Direitos DireitosSemLogin()
{
    Direitos d = estadoDeProjeto();
    for (const QString &nome : acoesDeTodos())
        d[nome].habilitado = false;
    for (const QString &nome : acoesDoAdministrador())
        d[nome].habilitado = false;
    d[CalculoComposicoes].habilitado = false;
    aplicarColeta(d, false);
    return d;
}

const QStringList &NomesAcoes()
{
    static const QStringList nomes = {
        QStringLiteral("actLogout"),
        QStringLiteral("actSair"),
        QStringLiteral("actInsumoDuvakNuva"),
        QStringLiteral("actInsumo"),
        QStringLiteral("actServicoDuvakNuva"),
        QStringLiteral("actServico"),
        QStringLiteral("actEmpreendedor"),
        QStringLiteral("actFonte"),
        QStringLiteral("actIndice"),
        QStringLiteral("actGrupoInsumo"),
        QStringLiteral("actGrupoServico"),
        QStringLiteral("actEspecificacao"),
        QStringLiteral("actUsuario"),
        QStringLiteral("actModeloBDI"),
        QStringLiteral("actAdminLocal01"),
        QStringLiteral("actAdminLocal02"),
        QStringLiteral("actAdminLocal03"),
        QStringLiteral("actModeloEncargoSocial"),
        QStringLiteral("actModeloEncargoSocial2"),
        QStringLiteral("actFrete"),
        QStringLiteral("actFornecedor"),
        QStringLiteral("actRelacaoFornecedorInsumo"),
        QStringLiteral("actAlocInsumoFornecedor"),
        QStringLiteral("actColetarPrecoFornecedor"),
        QStringLiteral("actAberturaColeta"),
        QStringLiteral("actFechamentoColeta"),
        QStringLiteral("actEmpreendimento"),
        QStringLiteral("actRptTabelaPrecosInsumo"),
        QStringLiteral("actRptTabelaPrecosServicos"),
        QStringLiteral("actRptRelacaoComposicoesFonte"),
        QStringLiteral("actRptRelacaoEmpreendedores"),
        QStringLiteral("actRptRelatorioFontes"),
        QStringLiteral("actRptRelacaoGrupoInsumos"),
        QStringLiteral("actRptRelacaoGrupoServicos"),
        QStringLiteral("actRptPlanilhaBaseBDI"),
        QStringLiteral("actRptPlanilhaBaseEncargoSocial"),
        QStringLiteral("actRptPlanilhaBaseEncargoSocialMensalista"),
        QStringLiteral("actRptPlanilhaAdmLocal"),
        QStringLiteral("actRptFolhetoColeta"),
        QStringLiteral("actRptInsumosNaoColetadosEletronicamente"),
        QStringLiteral("actRptInsumosNaoColetados"),
        QStringLiteral("actRelatorioEmpreendimento"),
        QStringLiteral("actRptAnaliseLicitacao"),
        QStringLiteral("actPreferencias"),
        QStringLiteral("actReorganizacaoServico"),
        QStringLiteral("actAutoUpdate"),
        QStringLiteral("actAtualizacaoBaseDados"),
        QStringLiteral("actExportacaoBaseDados"),
        QStringLiteral("actPublicaInternet"),
        QStringLiteral("actAlocInsumoGrupo"),
        QStringLiteral("actReabilitacaoInsumo"),
        QStringLiteral("actReabilitacaoServico"),
        QStringLiteral("actMonitorConexao"),
        QStringLiteral("actAlterarSenha"),
        QStringLiteral("actManualOnLine"),
        QStringLiteral("actCreditos"),
    };
    return nomes;
}

} // namespace vosk::shell
