/*
 * Works out what the services and inputs windows allow from a SituacaoDireitos snapshot. The two
 * entry points differ only in the role list they pass.
 */
#include "client/pricebase/DireitosCatalogo.h"

#include "client/shell/Direitos.h"

namespace vosk::pricebase {

DireitosCatalogo CalcularDireitosCatalogo(const SituacaoDireitos &s, const QStringList &papeis)
{
    const bool papel = papeis.contains(s.perfil);
    // An own source is editable whenever a record is shown. A reference source is editable only
    // when it is "VOSK", is also the default source, and shell::InstalacaoCentral accepts the
    // installation. A static source after a search is then forced back to not editable.
    bool editavel = s.comRegistro
        && (!s.fonteReferencia
            || (s.fonte == QLatin1String("VOSK") && s.fonte == s.fontePadrao
                && shell::InstalacaoCentral(s.fontePadrao, s.indice1)));
    if (s.regraEstaticas && s.fonteEstatica)
        editavel = false;
    const bool legado = s.modoFontes == 1;
    DireitosCatalogo d;
    d.inserir = papel && !legado;
    d.alterar = editavel && papel && !legado;
    // Duplicating ignores both editability and the legacy mode; it needs only the role, a shown
    // record and a positive code.
    d.duplicar = papel && s.comRegistro && s.comCodigo;
    d.adicionarImagem
        = s.comRegistro && !legado && (!s.fonteReferencia || s.fonte == s.fontePadrao);
    d.periodoSomenteLeitura = s.fonteReferencia;
    return d;
}

QStringList PapeisServico()
{
    return {QStringLiteral("ro_admin"), QStringLiteral("ro_servico")};
}

QStringList PapeisInsumo()
{
    // Inputs accept "ro_coleta" as well as the two service roles.
    return PapeisServico() << QStringLiteral("ro_coleta");
}

DireitosCatalogo CalcularDireitosServico(const SituacaoDireitos &s)
{
    return CalcularDireitosCatalogo(s, PapeisServico());
}

DireitosCatalogo CalcularDireitosInsumo(const SituacaoDireitos &s)
{
    return CalcularDireitosCatalogo(s, PapeisInsumo());
}

} // namespace vosk::pricebase
