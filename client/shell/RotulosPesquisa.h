#pragma once

#include <QString>
#include <QStringList>

namespace vosk::shell {

// Captions of the price base's search dialogs, as "field=caption" lines (the views they read
// carry none): every picker of inputs or services shows these.

inline const QStringList RotulosPesquisaInsumo = {QStringLiteral("font_sg_fonte=Fonte"),
    QStringLiteral("insu_nr_codigo=Código"), QStringLiteral("insu_tx_descricao=Descrição"),
    QStringLiteral("insu_sg_unidade=Unidade"), QStringLiteral("inpr_vl_adotado=Preço"),
    QStringLiteral("insu_dt_ult_revisao=Revisão"), QStringLiteral("insu_dt_cadastro=Cadastro"),
    QStringLiteral("inpr_dt_publicacao=Publicação"),
    QStringLiteral("inpr_nm_responsavel=Responsável")};

inline const QStringList RotulosPesquisaServico = {QStringLiteral("font_sg_fonte=Fonte"),
    QStringLiteral("serv_nr_codigo=Código"), QStringLiteral("serv_tx_descricao=Descrição"),
    QStringLiteral("serv_sg_unidade=Unidade"), QStringLiteral("svpr_vl_unitario=Preço"),
    QStringLiteral("serv_dt_criacao=Criação"), QStringLiteral("svpr_dt_revisao=Revisão"),
    QStringLiteral("svpr_nm_responsavel=Responsável"),
    QStringLiteral("svpr_dt_publicacao=Publicação")};

} // namespace vosk::shell
