#pragma once

#include "client/pricebase/tabelas/TbFonte.h"
#include "client/pricebase/tabelas/TbInsumo.h"
#include "client/pricebase/tabelas/TbInsumoPreco.h"
#include "client/pricebase/tabelas/TbServico.h"
#include "client/pricebase/tabelas/TbServicoPreco.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace vosk::shell {

// Captions of the price base's search dialogs, as "field=caption" lines (the views they read
// carry none): every picker of inputs or services shows these.

inline QString RotuloCampo(QLatin1String campo, const QString &rotulo)
{
    return QString(campo) + QLatin1Char('=') + rotulo;
}

inline const QStringList RotulosPesquisaInsumo = {
    RotuloCampo(pricebase::tb_fonte::font_sg_fonte, QStringLiteral("Fonte")),
    RotuloCampo(pricebase::tb_insumo::insu_nr_codigo, QStringLiteral("Código")),
    RotuloCampo(pricebase::tb_insumo::insu_tx_descricao, QStringLiteral("Descrição")),
    RotuloCampo(pricebase::tb_insumo::insu_sg_unidade, QStringLiteral("Unidade")),
    RotuloCampo(pricebase::tb_insumo_preco::inpr_vl_adotado, QStringLiteral("Preço")),
    RotuloCampo(pricebase::tb_insumo::insu_dt_ult_revisao, QStringLiteral("Revisão")),
    RotuloCampo(pricebase::tb_insumo::insu_dt_cadastro, QStringLiteral("Cadastro")),
    RotuloCampo(pricebase::tb_insumo_preco::inpr_dt_publicacao, QStringLiteral("Publicação")),
    RotuloCampo(pricebase::tb_insumo_preco::inpr_nm_responsavel, QStringLiteral("Responsável"))};

inline const QStringList RotulosPesquisaServico = {
    RotuloCampo(pricebase::tb_fonte::font_sg_fonte, QStringLiteral("Fonte")),
    RotuloCampo(pricebase::tb_servico::serv_nr_codigo, QStringLiteral("Código")),
    RotuloCampo(pricebase::tb_servico::serv_tx_descricao, QStringLiteral("Descrição")),
    RotuloCampo(pricebase::tb_servico::serv_sg_unidade, QStringLiteral("Unidade")),
    RotuloCampo(pricebase::tb_servico_preco::svpr_vl_unitario, QStringLiteral("Preço")),
    RotuloCampo(pricebase::tb_servico::serv_dt_criacao, QStringLiteral("Criação")),
    RotuloCampo(pricebase::tb_servico_preco::svpr_dt_revisao, QStringLiteral("Revisão")),
    RotuloCampo(pricebase::tb_servico_preco::svpr_nm_responsavel, QStringLiteral("Responsável")),
    RotuloCampo(pricebase::tb_servico_preco::svpr_dt_publicacao, QStringLiteral("Publicação"))};

} // namespace vosk::shell
