// The inputs window wired: the events of its datasets and of its widgets, each handed to its
// handler.

#include "client/pricebase/InsumoFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/pricebase/InsumoEquipamento.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoConversao.h"
#include "client/tabelas/TbInsumoPreco.h"
#include "client/tabelas/TbInsumoPrecoEquipMao.h"
#include "client/tabelas/TbInsumoPrecoEquipamento.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QTabWidget>

namespace vosk::pricebase {

using data::ClientDataSet;
using data::Field;

namespace {

// Sets the display label of each listed field that the dataset has. A name the dataset lacks is
// skipped without error, so one list can also name calculated fields such as "Grupo" or "Periodo"
// without first checking that they exist.
void Rotular(ClientDataSet &ds, std::initializer_list<std::pair<QLatin1String, const char *>> r)
{
    for (const auto &[campo, rotulo] : r) {
        if (Field *f = ds.findField(campo))
            f->displayLabel = QString::fromUtf8(rotulo);
    }
}

} // namespace

void TInsumoForm::Ligar()
{
    LigarCadastro();
    LigarPrecos();
    LigarEquipamento();
    // The tab handler does nothing while m_trocandoPagina is set, so a page change the window
    // makes itself does not run pgcInsumoChange again. A change made by the user runs it through
    // shell::Guardar.
    connect(pgcPaginas, &QTabWidget::currentChanged, this, [this] {
        if (!m_trocandoPagina)
            shell::Guardar([this] { pgcInsumoChange(); });
    });
}

void TInsumoForm::LigarCadastro()
{
    // Runs on each open of cdsCadastro. Unlike Rotular, fieldByName is used here for the formats
    // and the validator, so those fields must be in the dataset's packet.
    cdsCadastro->AfterOpen = [this](ClientDataSet &ds) {
        // The code is padded to four digits, as in 7 shown as 0007, matching digitosCodigo = 4 in
        // the catalogue item.
        ds.fieldByName(tb_insumo::insu_nr_codigo)->displayFormat = QStringLiteral("0000");
        ds.fieldByName(tb_insumo::insu_dt_cadastro)->displayFormat
            = QStringLiteral("dd/mm/yyyy hh:nn:ss");
        ds.fieldByName(tb_insumo::insu_vl_fator_conversao)->displayFormat
            = QStringLiteral("##,##0.####");
        Rotular(ds,
            {{tb_fonte::font_sg_fonte, "Fonte"}, {tb_insumo::insu_nr_codigo, "Código"},
                {tb_insumo::insu_tx_descricao, "Descrição do Insumo*"},
                {tb_insumo::insu_tx_descricao_coleta, "Descrição  do Insumo p/ Coleta"},
                {tb_insumo::insu_sg_unidade, "Unid Comp*"},
                {tb_insumo::insu_sg_unidade_coleta, "Unid. Coleta"},
                {tb_insumo::insu_vl_fator_conversao, "Conversor (÷)"},
                {QLatin1String("Grupo"), "Grupo"},
                {tb_insumo::insu_in_cesta_basica, "Cesta Básica"},
                {tb_insumo::insu_dt_cadastro, "Data de Cadastro"},
                {tb_insumo::insu_in_desativado, "Status"},
                {QLatin1String("InsumoAnterior"), "Código Antigo"}});
        // Any change to the status field goes through insu_in_desativadoValidate before the
        // dataset accepts it.
        ds.fieldByName(tb_insumo::insu_in_desativado)->OnValidate
            = [this](Field &) { insu_in_desativadoValidate(); };
    };
    cdsCadastro->OnCalcFields = [this](ClientDataSet &ds) {
        // "Grupo" shows the tree description of the record's group, looked up by group code in
        // cdsGrupo. While cdsGrupo is closed, or when the lookup finds nothing, it is set from an
        // empty value.
        const packet::Value grupo = cdsGrupo->active()
            ? cdsGrupo->lookup(tb_grupo_insumo::gpin_nr_codigo,
                {ds.fieldByName(tb_grupo_insumo::gpin_nr_codigo)->value()},
                tb_grupo_insumo::gpin_tx_descricao_tree)
            : packet::Value();
        ds.fieldByName(QStringLiteral("Grupo"))->setValue(packet::toText(grupo));
        // "InsumoAnterior" is built from the current row of the nested conversion dataset as
        // code/source. For example, code "123" and source "X" give "123/X", and a blank source
        // gives "123/". If both are blank, or the nested dataset is closed or empty, the field
        // stays empty.
        QString anterior;
        if (cdsInsumoConversao->active() && !cdsInsumoConversao->isEmpty()) {
            const QString codigo
                = cdsInsumoConversao->fieldByName(tb_insumo_conversao::insu_cd_insumo_ant)
                      ->asString()
                      .trimmed();
            const QString fonte = cdsInsumoConversao->fieldByName(tb_insumo::font_sg_fonte_ant)
                                      ->asString()
                                      .trimmed();
            if (!codigo.isEmpty() || !fonte.isEmpty())
                anterior = codigo + u'/' + fonte;
        }
        ds.fieldByName(QStringLiteral("InsumoAnterior"))->setValue(anterior);
    };
}

void TInsumoForm::LigarPrecos()
{
    // The "Periodo" field and its year, month and order parts share one label. The adopted price
    // is marked required, so a price row cannot be posted without it.
    cdsPrecos->AfterOpen = [](ClientDataSet &ds) {
        Rotular(ds,
            {{tb_insumo_preco::inpr_vl_adotado, "Custo Adotado*"},
                {tb_insumo_preco::inpr_vl_previsto, "Custo Coletado"},
                {tb_insumo_preco::inpr_dt_revisao, "Data de Revisão"},
                {tb_insumo_preco::inpr_nm_responsavel, "Responsável"},
                {QLatin1String("Periodo"), "Periodo*"}, {tb_periodo::peri_nr_ano, "Periodo*"},
                {tb_periodo::peri_nr_mes, "Periodo*"}, {tb_periodo::peri_nr_ordem, "Periodo*"}});
        ds.fieldByName(tb_insumo_preco::inpr_vl_adotado)->required = true;
    };
    // A new price row starts with the collected value, the arithmetic mean and the standard
    // deviation at zero, so only the adopted price needs typing.
    cdsPrecos->OnNewRecord = [](ClientDataSet &ds) {
        for (QLatin1String c :
            {tb_insumo_preco::inpr_vl_previsto, tb_insumo_preco::inpr_vl_media_aritimetica,
                tb_insumo_preco::inpr_vl_desvio_padrao})
            ds.fieldByName(c)->setValue(0.0);
    };
    cdsPrecos->BeforeEdit = [this](ClientDataSet &) { cdsInsumoPrecoBeforeEdit(); };
    cdsPrecos->BeforePost = [this](ClientDataSet &) { cdsInsumoPrecoBeforePost(); };
    // Moving to another price row of an equipment input (group type 'E') reloads the fuel and
    // labour price lists for that row. This is skipped while m_calculando is set, so moves made
    // during a cost computation do not reload the lists.
    cdsPrecos->AfterScroll = [this](ClientDataSet &) {
        if (!m_calculando && TipoGrupo() == u'E')
            shell::Guardar([this] { CarregarListasPreco(); });
    };
}

// Every change of a technical value, of the fuel or of the crew recomputes the costs.
void TInsumoForm::LigarEquipamento()
{
    const auto recalcular = [this] {
        // Recomputing is skipped while a computation is running, which stops the computation's own
        // writes from starting another. It is also skipped while the window is only navigating, so
        // browsing never changes stored costs.
        if (!m_calculando && ModoCadastro != Modo::Navegando)
            CalcularCustoEquipamento();
    };
    cdsEquipamento->AfterOpen = [this](ClientDataSet &ds) {
        Rotular(ds,
            {{tb_insumo_preco_equipamento::ipeq_vl_aquisicao, "Valor de Aquisição"},
                {tb_insumo_preco_equipamento::ineq_vl_potencia, "Potência (HP)*"},
                {tb_insumo_preco_equipamento::ineq_nr_vida_util, "Vida Útil (anos)*"},
                {tb_insumo_preco_equipamento::ineq_nr_horas_trab_ano, "Horas Trab./Ano*"},
                {tb_insumo_preco_equipamento::ineq_vl_coef_manutencao, "Coef. Manutenção (%)*"},
                {tb_insumo_preco_equipamento::ineq_vl_residual, "Valor Residual (%)*"},
                {tb_insumo_preco_equipamento::ineq_pr_uso_material, "Uso de Material (%)*"},
                {tb_insumo_preco_equipamento::font_sg_fonte_comb, "Combustível*"},
                {tb_insumo_preco_equipamento::insu_nr_codigo_comb, "Código"},
                {tb_insumo_preco_equipamento::ipeq_in_imp_seguro, "Incide SI"},
                {tb_insumo_preco_equipamento::ipeq_vl_produtivo, "Custo Produtivo:"},
                {tb_insumo_preco_equipamento::ipeq_vl_improdutivo, "Custo Improdutivo:"}});
        // Each technical field gets an OnChange handler when the dataset opens. This handler
        // checks the equipment dataset's own state rather than the window mode, so it recomputes
        // only while that record is being inserted or edited.
        for (const QString &c : CamposTecnicosEquipamento()) {
            ds.fieldByName(c)->OnChange = [this](Field &) {
                if (!m_calculando && cdsEquipamento->state() != data::DataSetState::Browse)
                    CalcularCustoEquipamento();
            };
        }
    };
    // Moving between equipment rows refreshes the window's state, just as a change of state on the
    // main dataset does.
    cdsEquipamento->AfterScroll = [this](ClientDataSet &) { dtsCadastroStateChange(); };
    cdsEquipe->OnCalcFields = [this](ClientDataSet &ds) {
        // The crew member's description is looked up in the labour list by source and code
        // together. The source is upper-cased first so that a source typed in lower case still
        // matches.
        const packet::Value d = cdsMaoDeObra->active()
            ? cdsMaoDeObra->lookup(QString(tb_insumo_preco_equip_mao::font_sg_fonte_maodeobra)
                    + u';' + tb_insumo_preco_equip_mao::insu_nr_codigo_maodeobra,
                {ds.fieldByName(tb_insumo_preco_equip_mao::font_sg_fonte_maodeobra)
                        ->asString()
                        .toUpper(),
                    ds.fieldByName(tb_insumo_preco_equip_mao::insu_nr_codigo_maodeobra)
                        ->asInteger()},
                tb_insumo::insu_tx_descricao)
            : packet::Value();
        ds.fieldByName(QStringLiteral("DescricaoMaoDeObra"))->setValue(packet::toText(d));
    };
    // Posting or deleting a crew row changes the crew, so both recompute the costs.
    cdsEquipe->AfterPost = [recalcular](ClientDataSet &) { recalcular(); };
    cdsEquipe->AfterDelete = [recalcular](ClientDataSet &) { recalcular(); };
    cdsEquipe->AfterOpen = [recalcular](ClientDataSet &ds) {
        ds.fieldByName(tb_insumo_preco_equip_mao::inem_qn_quantidade)->displayLabel
            = QStringLiteral("Quantidade*");
        // A new labour code in a crew row recomputes at once, before the row is posted.
        ds.fieldByName(tb_insumo_preco_equip_mao::insu_nr_codigo_maodeobra)->OnChange
            = [recalcular](Field &) { recalcular(); };
    };
    // the crew grid red while the price row is of the open period
    gridEquipe->OnCalcCellColors = [this](Field *, bool, widgets::EstiloCelula &e) {
        // The colour depends only on the period of the current price row, not on the cell, so the
        // whole grid turns red together.
        if (!PeriodoFechado(PeriodoAtual()))
            e.texto = Qt::red;
    };
    connect(gridEquipe, &widgets::DBGrid::erro, this,
        [](const QString &m) { shell::Mensagem(m, shell::TipoMensagem::Aviso, shell::BotaoOk); });
    // the costs shown follow the record
    connect(dtsEquipamento, &widgets::DataSource::dataChanged, this, [this] { MostrarCustos(); });
}

} // namespace vosk::pricebase
