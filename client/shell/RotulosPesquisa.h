/*
 * Builds the caption lists that the input and service search pickers pass on as "field=caption"
 * text. Each entry joins a column-name constant from the table headers with a visible caption, so
 * renaming a column there changes the key here without an edit. Both lists are built once, at
 * static initialisation, and are shared read-only by every user.
 */
#pragma once

#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/tabelas/TbServico.h"
#include "client/tabelas/TbServicoPreco.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace vosk::shell {

// Captions of the price base's search dialogs, as "field=caption" lines (the views they read
// carry none): every picker of inputs or services shows these.

inline QString RotuloCampo(QLatin1String campo, const QString &rotulo)
{
    // Nothing is escaped: for a column named "abc" and caption "Código" the line is "abc=Código",
    // so the first '=' is what separates key from caption.
    return QString(campo) + QLatin1Char('=') + rotulo;
}

// An inline variable, so every translation unit sees one list. Entries are in display order; the
// price, publication and responsible-person columns come from the price table rather than the
// input table.
inline const QStringList RotulosPesquisaInsumo
    = {RotuloCampo(tb_fonte::font_sg_fonte, QStringLiteral("Fonte")),
        RotuloCampo(tb_insumo::insu_nr_codigo, QStringLiteral("Código")),
        RotuloCampo(tb_insumo::insu_tx_descricao, QStringLiteral("Descrição")),
        RotuloCampo(tb_insumo::insu_sg_unidade, QStringLiteral("Unidade")),
        RotuloCampo(tb_insumo_preco::inpr_vl_adotado, QStringLiteral("Preço")),
        RotuloCampo(tb_insumo::insu_dt_ult_revisao, QStringLiteral("Revisão")),
        RotuloCampo(tb_insumo::insu_dt_cadastro, QStringLiteral("Cadastro")),
        RotuloCampo(tb_insumo_preco::inpr_dt_publicacao, QStringLiteral("Publicação")),
        RotuloCampo(tb_insumo_preco::inpr_nm_responsavel, QStringLiteral("Responsável"))};

// Same shape as the input list, but revision here comes from the price table and creation from the
// service table. Responsible and publication are listed in the opposite order to the input list.
inline const QStringList RotulosPesquisaServico
    = {RotuloCampo(tb_fonte::font_sg_fonte, QStringLiteral("Fonte")),
        RotuloCampo(tb_servico::serv_nr_codigo, QStringLiteral("Código")),
        RotuloCampo(tb_servico::serv_tx_descricao, QStringLiteral("Descrição")),
        RotuloCampo(tb_servico::serv_sg_unidade, QStringLiteral("Unidade")),
        RotuloCampo(tb_servico_preco::svpr_vl_unitario, QStringLiteral("Preço")),
        RotuloCampo(tb_servico::serv_dt_criacao, QStringLiteral("Criação")),
        RotuloCampo(tb_servico_preco::svpr_dt_revisao, QStringLiteral("Revisão")),
        RotuloCampo(tb_servico_preco::svpr_nm_responsavel, QStringLiteral("Responsável")),
        RotuloCampo(tb_servico_preco::svpr_dt_publicacao, QStringLiteral("Publicação"))};

} // namespace vosk::shell
