#include "client/pricebase/JanelaCatalogo.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/pricebase/LeituraPeriodo.h"
#include "client/shell/Direitos.h"
#include "client/shell/DlgEsperaFrm.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"

namespace vosk::pricebase {

DireitosCatalogo CalcularDireitosCatalogo(const SituacaoDireitos &s, const QStringList &papeis)
{
    const bool papel = papeis.contains(s.perfil);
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
    d.duplicar = papel && s.comRegistro && s.comCodigo;
    d.adicionarImagem
        = s.comRegistro && !legado && (!s.fonteReferencia || s.fonte == s.fontePadrao);
    return d;
}

QStringList SqlBuscaDoModo(const QString &sql, int modo)
{
    QStringList linhas = sql.split(QLatin1Char('\n'));
    linhas << (modo == 1 ? QStringLiteral(" WHERE (font_sg_fonte IN ('DUVAK', 'NUVA')) ")
                         : QStringLiteral(" WHERE (font_sg_fonte NOT IN ('DUVAK', 'NUVA')) "));
    return linhas;
}

QStringList LerFontesEstaticas(data::ClientDataSet &config)
{
    QStringList fontes;
    const QString estaticas
        = config.fieldByName(QStringLiteral("conf_tx_bases_estaticas"))->asString();
    for (const QString &f : estaticas.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fontes << f.trimmed().toUpper();
    return fontes;
}

bool FonteDeReferencia(data::ClientDataSet &fontes, const QString &fonte)
{
    if (!fontes.active())
        return true;
    const packet::Value v = fontes.lookup(
        QStringLiteral("font_sg_fonte"), {fonte}, QStringLiteral("font_in_referencia"));
    return packet::toText(v) != QLatin1String("N");
}

QString TextoResponsavel()
{
    return QStringLiteral("Usuário: (%1) na Máquina: (%2)")
        .arg(shell::Sessao().UsuarioLogin, shell::NomeComputador())
        .left(50);
}

bool UsadoNoPeriodoAtual(data::ConnectionBroker &broker, QChar tipo, const QString &fonte,
    qint64 codigo, bool linhaAberta)
{
    shell::EsperaAberta espera;
    const QString base
        = QStringLiteral("SELECT COUNT(*) FROM tb_composicao a, tb_servico b, tb_config c WHERE "
                         "a.font_sg_fonte = b.font_sg_fonte AND a.serv_nr_codigo = "
                         "b.serv_nr_codigo AND b.serv_in_desativado = 'N' AND a.comp_in_tipo = "
                         "'%1' AND a.comp_sg_fonte = %2 AND a.comp_nr_codigo = %3")
              .arg(QString(tipo == u'S' ? QLatin1Char('S') : QLatin1Char('I')),
                  shell::QuotedStr(fonte), QString::number(codigo));
    if (ContarSql(broker,
            base
                + QStringLiteral(" AND a.peri_nr_ano = c.conf_nr_ano_fechado AND a.peri_nr_mes = "
                                 "c.conf_nr_mes_fechado AND a.peri_nr_ordem = "
                                 "c.conf_nr_ordem_fechado"))
        <= 0)
        return false;
    if (!linhaAberta)
        return false;
    return ContarSql(broker,
               base
                   + QStringLiteral(" AND a.peri_nr_ano = c.conf_nr_ano_aberto AND a.peri_nr_mes "
                                    "= c.conf_nr_mes_aberto AND a.peri_nr_ordem = "
                                    "c.conf_nr_ordem_aberto"))
        > 0;
}

void AbrirSemRegistro(data::ClientDataSet &cadastro, const QStringList &chaves)
{
    if (cadastro.active())
        return;
    for (const QString &chave : chaves)
        cadastro.setParam(chave, packet::Value());
    cadastro.open();
}

} // namespace vosk::pricebase
