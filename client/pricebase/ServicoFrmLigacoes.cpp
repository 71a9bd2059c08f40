// The services window wired: the events of its datasets and of its widgets, each handed to
// its handler.

#include "client/pricebase/ServicoFrm.h"

#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/pricebase/CamposPeriodo.h"
#include "client/pricebase/ImagensCatalogo.h"
#include "client/pricebase/calc/RegrasCatalogo.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbComposicao.h"
#include "client/tabelas/TbComposicaoResumo.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbGrupoServico.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/tabelas/TbServico.h"
#include "client/tabelas/TbServicoConversao.h"
#include "client/tabelas/TbServicoPreco.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRichEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace vosk::pricebase {

using data::ClientDataSet;
using data::Field;

namespace {

// Returns the first character of the field's text after trimming and upper-casing, or a null QChar
// when the text is blank; for example " s " gives 'S', so callers can test isNull() to tell a
// missing type apart.
QChar Caractere(const Field *f)
{
    const QString t = f->asString().trimmed().toUpper();
    return t.isEmpty() ? QChar() : t.at(0);
}

void FormatoQuantidades(ClientDataSet &ds, std::initializer_list<QLatin1String> campos)
{
    for (QLatin1String c : campos)
        ds.fieldByName(c)->displayFormat = QStringLiteral("##,##0.0000");
}

// A refusal of a field's rule: the message, and the value stays as it was.
void Recusar(const QString &mensagem)
{
    // An empty message means the rule found nothing to refuse, so validation returns normally and
    // the new value is kept.
    if (mensagem.isEmpty())
        return;
    shell::Mensagem(mensagem, shell::TipoMensagem::Aviso, shell::BotaoOk);
    data::silentAbort();
}

} // namespace

// Wires the datasets first, then the composition, then the grids, and last the widget signals. The
// tab change runs pgcComposicaoChange inside shell::Guardar, as the other user-driven handlers
// here do.
void TServicoForm::Ligar()
{
    LigarConjuntos();
    LigarComposicao();
    LigarGrades();
    connect(pgcPaginas, &QTabWidget::currentChanged, this,
        [this] { shell::Guardar([this] { pgcComposicaoChange(); }); });
    // Keeps the line/column label in step with the caret of the complementary-description editor.
    connect(m_paginas.redDescricao, &QTextEdit::cursorPositionChanged, this,
        [this] { m_paginas.lblLinhaColuna->setText(m_paginas.redDescricao->textoPosicao()); });
}

void TServicoForm::LigarConjuntos()
{
    // Runs each time the service dataset opens: it sets the formats and labels, then loads the
    // conversion row that OnCalcFields reads for the old code.
    cdsCadastro->AfterOpen = [this](ClientDataSet &ds) {
        ds.fieldByName(tb_servico::serv_nr_codigo)->displayFormat = QStringLiteral("000000");
        ds.fieldByName(tb_servico::serv_dt_criacao)->displayFormat
            = QStringLiteral("dd/mm/yyyy hh:nn:ss");
        // Pairs each field name with its label. The labels are UTF-8 literals, so accented text
        // such as "Descrição" survives.
        const std::pair<QLatin1String, const char *> rotulos[] = {
            {tb_fonte::font_sg_fonte, "Fonte"}, {tb_servico::serv_nr_codigo, "Código"},
            {tb_servico::serv_tx_descricao, "Descrição"}, {tb_servico::serv_sg_unidade, "Unidade"},
            {tb_grupo_servico::gpsv_nr_codigo, "Grupo"},
            {tb_servico::serv_dt_criacao, "Data de Criação"},
            {tb_servico::serv_in_desativado, "Situação"}};
        for (const auto &[campo, rotulo] : rotulos)
            ds.fieldByName(campo)->displayLabel = QString::fromUtf8(rotulo);
        shell::Guardar([this] { CarregarConversao(); });
    };
    cdsCadastro->OnCalcFields = [this](ClientDataSet &ds) {
        // The group's tree description comes from cdsGrupo only while that dataset is open.
        // Otherwise the lookup is skipped and the text written is built from an empty value.
        const packet::Value grupo = cdsGrupo->active()
            ? cdsGrupo->lookup(tb_grupo_servico::gpsv_nr_codigo,
                {ds.fieldByName(tb_grupo_servico::gpsv_nr_codigo)->value()},
                tb_grupo_servico::gpsv_tx_descricao_tree)
            : packet::Value();
        ds.fieldByName(QStringLiteral("Grupo"))->setValue(packet::toText(grupo));
        // the old code: "composition/source" of the service's conversion row
        QString antigo;
        // Filled only when a conversion row exists. A composition " 123" with source "AB " gives
        // "123/AB"; with no row the field stays empty.
        if (cdsServicoConversao->active() && !cdsServicoConversao->isEmpty())
            antigo = cdsServicoConversao->fieldByName(tb_servico_conversao::comp_cd_composicao_ant)
                         ->asString()
                         .trimmed()
                + u'/'
                + cdsServicoConversao->fieldByName(tb_insumo::font_sg_fonte_ant)
                      ->asString()
                      .trimmed();
        ds.fieldByName(QStringLiteral("ServicoAntigo"))->setValue(antigo);
    };
    cdsPrecos->OnCalcFields = [this](ClientDataSet &ds) {
        // Only 'D' is the DNER standard. Any other value, including an empty one, is shown as unit
        // cost.
        ds.fieldByName(QStringLiteral("Padrao"))
            ->setValue(
                ds.fieldByName(tb_servico_preco::svpr_in_padrao)->asString() == QLatin1String("D")
                    ? QStringLiteral("Padrão DNER")
                    : QStringLiteral("Custo Unitário"));
        // The social charge is that of the row's own period in the engine's base. It is 0 when the
        // base has no data for that period.
        const DadosPeriodo *d = m_composicao.precos().base().dadosPeriodo(PeriodoDe(ds));
        ds.fieldByName(QStringLiteral("EncargoSocial"))->setValue(d ? d->encargoSocial : 0.0);
        // Total labour is labour plus social charge, stored rounded through GravarArredondado; for
        // example 10.5 + 3.25 gives 13.75 before rounding.
        data::GravarArredondado(*ds.fieldByName(QStringLiteral("TotalMaodeobra")),
            ds.fieldByName(tb_servico_preco::svpr_vl_maodeobra)->asFloat()
                + ds.fieldByName(tb_servico_preco::svpr_vl_encargosocial)->asFloat());
    };
    cdsPrecos->AfterOpen = [this](ClientDataSet &ds) {
        // The year, month and order fields share one label, the same validation and a title
        // refresh. The refresh is skipped while m_calculando is set, so cost writes during a
        // composition post do not redraw the title.
        for (QLatin1String c :
            {tb_periodo::peri_nr_ano, tb_periodo::peri_nr_mes, tb_periodo::peri_nr_ordem}) {
            Field *f = ds.fieldByName(c);
            f->displayLabel = QStringLiteral("Período");
            f->OnValidate = [this](Field &campo) { PeriodoValidate(campo); };
            f->OnChange = [this](Field &) {
                if (!m_calculando)
                    AtualizarTitulo();
            };
        }
    };
    cdsPrecos->OnNewRecord = [this](ClientDataSet &) { cdsServicoPrecoNewRecord(); };
    cdsPrecos->BeforeEdit = [this](ClientDataSet &) { cdsServicoPrecoBeforeEdit(); };
    // Moving to another price row changes the period shown, so the title and the totals follow it.
    cdsPrecos->AfterScroll = [this](ClientDataSet &) {
        AtualizarTitulo();
        AtualizarTotais();
    };
}

void TServicoForm::LigarComposicao()
{
    ClientDataSet *ds = cdsComposicao;
    // Each row's calculated fields are priced for the period of the price row currently shown, not
    // the row's own data alone.
    ds->OnCalcFields
        = [this](ClientDataSet &d) { m_composicao.CalcularLinha(d, PeriodoMostrado()); };
    ds->OnNewRecord = [this](ClientDataSet &) { cdsComposicaoNewRecord(); };
    // Reprices first, then writes the row's costs with m_calculando raised. This stops the
    // OnChange handlers below from repricing again and stops the source check from firing. The
    // rollback restores the flag even if the write throws.
    ds->BeforePost = [this](ClientDataSet &d) {
        Recalcular();
        QScopedValueRollback calculando(m_calculando, true);
        m_composicao.GravarCustosLinha(d);
    };
    // The analytic page is rebuilt from the synthetic rows after each post and each delete, so it
    // never shows a removed line.
    ds->AfterPost = [this](ClientDataSet &) { MontarComposicaoAnalitica(); };
    ds->AfterDelete = [this](ClientDataSet &) { MontarComposicaoAnalitica(); };
    ds->AfterOpen = [this](ClientDataSet &d) {
        d.fieldByName(tb_composicao::comp_in_tipo)->OnValidate
            = [](Field &f) { Recusar(RecusaTipoComposicao(f.asString())); };
        // The source is not checked while costs are being written back.
        d.fieldByName(tb_composicao::comp_sg_fonte)->OnValidate = [this](Field &f) {
            if (!m_calculando)
                Recusar(RecusaFonteComposicao(f));
        };
        // Builds the item key from the row's source, trimmed and upper-cased, plus the new code.
        // The type goes through Caractere, so a blank type arrives as a null character.
        d.fieldByName(tb_composicao::comp_nr_codigo)->OnValidate = [this](Field &f) {
            const ClientDataSet &c = *f.dataSet();
            const ChaveItem item {
                c.fieldByName(tb_composicao::comp_sg_fonte)->asString().trimmed().toUpper(),
                int(f.asInteger())};
            Recusar(m_composicao.RecusaCodigo(
                Caractere(c.fieldByName(tb_composicao::comp_in_tipo)), item, PeriodoMostrado()));
        };
        d.fieldByName(tb_composicao::comp_qn_quantidade)->required = true;
        // Any change to the type, source, code, quantity, productivity or unproductivity reprices
        // the composition, except during the cost write of a post.
        for (QLatin1String c : {tb_composicao::comp_in_tipo, tb_composicao::comp_sg_fonte,
                 tb_composicao::comp_nr_codigo, tb_composicao::comp_qn_quantidade,
                 tb_composicao::comp_vl_produtividade, tb_composicao::comp_vl_improdutividade}) {
            d.fieldByName(c)->OnChange = [this](Field &) {
                if (!m_calculando)
                    Recalcular();
            };
        }
        FormatoQuantidades(d,
            {tb_composicao::comp_qn_quantidade, tb_composicao::comp_vl_produtividade,
                tb_composicao::comp_vl_improdutividade});
    };
    cdsComposicaoResumo->OnCalcFields
        = [this](ClientDataSet &d) { m_composicao.CalcularResumo(d); };
    cdsComposicaoResumo->AfterOpen = [](ClientDataSet &d) {
        FormatoQuantidades(d,
            {tb_composicao_resumo::insu_qn_quantidade, tb_composicao_resumo::insu_qn_produtiva,
                tb_composicao_resumo::insu_qn_improdutiva});
    };
}

void TServicoForm::LigarGrades()
{
    widgets::DBGrid *sintetica = m_paginas.gridSintetica;
    // Returns true when the grid must not handle the key itself.
    sintetica->OnKeyDown = [this, sintetica](QKeyEvent *e) {
        // Only a plain Insert counts, with the keypad modifier masked out so numpad Insert
        // qualifies. The grid must allow key insertion and be editable. The new line is made by
        // NovaLinhaComposicao instead of the grid.
        if (e->key() == Qt::Key_Insert && sintetica->insercaoPorTecla
            && !sintetica->somenteLeitura()
            && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            shell::Guardar([this] { NovaLinhaComposicao(); });
            return true;
        }
        // F4 and F5 act only on the code column. Every other key or column returns false and is
        // left to the grid.
        if ((e->key() != Qt::Key_F4 && e->key() != Qt::Key_F5)
            || sintetica->campoAtual().compare(tb_composicao::comp_nr_codigo, Qt::CaseInsensitive)
                != 0)
            return false;
        const QChar tipo = e->key() == Qt::Key_F4 ? QChar(u'I') : QChar(u'S');
        shell::Guardar([this, tipo] { dbxInsumoServicoCustomDlg(tipo); });
        return true;
    };
    const auto vermelho = [this](widgets::EstiloCelula &e) {
        // Text turns red only when a price row is shown and its period is not closed.
        if (cdsPrecos->active() && !cdsPrecos->isEmpty() && !PeriodoFechado(PeriodoMostrado()))
            e.texto = Qt::red;
    };
    sintetica->OnCalcCellColors = [this, vermelho](Field *campo, bool, widgets::EstiloCelula &e) {
        vermelho(e);
        // compare() is non-zero for any other column name, so only the Imagem column, with a
        // non-null field, goes on past the colour.
        if (!campo || campo->fieldName().compare(QLatin1String("Imagem"), Qt::CaseInsensitive))
            return;
        const int codigo
            = int(cdsComposicao->fieldByName(tb_composicao::comp_nr_codigo)->asInteger());
        const QString fonte = cdsComposicao->fieldByName(tb_composicao::comp_sg_fonte)->asString();
        const QChar tipo = Caractere(cdsComposicao->fieldByName(tb_composicao::comp_in_tipo));
        // A thumbnail needs a positive code, a type and a source. The text of the Imagem column is
        // hidden even when no picture is found.
        if (codigo > 0 && !tipo.isNull() && !fonte.isEmpty())
            e.imagem = m_miniaturas.Miniatura(tipo, fonte, codigo, pagImagens->pastaAtual());
        e.ocultarTexto = true;
    };
    // Only inputs that are also direct items of the synthetic composition have a picture.
    m_paginas.gridAnalitica->OnCalcCellColors = [this, vermelho](
                                                    Field *campo, bool, widgets::EstiloCelula &e) {
        vermelho(e);
        if (!campo || campo->fieldName().compare(QLatin1String("Imagem"), Qt::CaseInsensitive))
            return;
        // Reads the current summary row. A picture appears only when m_composicao reports that
        // input as a direct item.
        const ClientDataSet &r = *cdsComposicaoResumo;
        const QString fonte = r.fieldByName(tb_composicao_resumo::font_sg_fonte_insu)->asString();
        const int codigo = int(r.fieldByName(tb_insumo::insu_nr_codigo)->asInteger());
        if (m_composicao.ItemDireto(u'I', fonte, codigo))
            e.imagem = m_miniaturas.Miniatura(u'I', fonte, codigo, pagImagens->pastaAtual());
        e.ocultarTexto = true;
    };
    // The cell button opens the search with the type read from the current row, not a fixed 'I' or
    // 'S'.
    connect(sintetica, &widgets::DBGrid::botaoClicado, this, [this](const QString &) {
        shell::Guardar([this] {
            dbxInsumoServicoCustomDlg(
                Caractere(cdsComposicao->fieldByName(tb_composicao::comp_in_tipo)));
        });
    });
    connect(sintetica, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        shell::Guardar([this, i] {
            // Column index 7 opens the item's photo. A double-click on any other column opens the
            // auxiliary item.
            if (i.column() == 7)
                AbrirFotoItem();
            else
                AbrirItemAuxiliar();
        });
    });
    // Errors raised by the grid are shown as warnings with a single OK button.
    connect(sintetica, &widgets::DBGrid::erro, this,
        [](const QString &m) { shell::Mensagem(m, shell::TipoMensagem::Aviso, shell::BotaoOk); });
    // Double-clicking a price row jumps to the synthetic composition page for that row.
    connect(gridPrecos, &QAbstractItemView::doubleClicked, this, [this] {
        shell::Guardar([this] { pgcPaginas->setCurrentWidget(m_paginas.tabSintetica); });
    });
}

} // namespace vosk::pricebase
