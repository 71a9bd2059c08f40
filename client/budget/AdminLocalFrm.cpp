/*
 * Implements the window shared by the local-administration sheet models. It holds a client dataset
 * fed by the provider a subclass names, a grid, and the outline commands of m_estrutura. Edits
 * travel through the dataset events: field changes and BeforePost recompute a row's total,
 * AfterPost, AfterDelete and every structural change re-total the groups, and a typed code prices
 * the row from its input or service. The Ocupado flag is shared by these events. While it is true,
 * bulk work (dropping empty rows, writing group totals) skips the per-row total and the
 * re-totalling that its own posts and deletes would trigger. FormCreate sets it false after the
 * base form is created.
 */
#include "client/budget/AdminLocalFrm.h"

#include "client/budget/PlanilhaAdminLocal.h"
#include "client/budget/calc/NumeroItem.h"
#include "client/data/CampoArredondado.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/SilentAbort.h"
#include "client/pricebase/CamposPeriodo.h"
#include "client/shell/DBFindFrm.h"
#include "client/shell/DBGridFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbAdminLocal.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DataSource.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace vosk::budget {

using shell::BotaoNao;
using shell::BotaoOk;
using shell::BotaoSim;
using shell::Mensagem;
using shell::TipoMensagem;

TAdminLocalForm::TAdminLocalForm(data::ConnectionBroker &broker, const QString &provedor,
    const QString &titulo, const QString &nome, QWidget *parent)
    : TModeloForm(broker, titulo, nome, true, parent)
    , m_estrutura({tb_admin_local::adlc_nr_item, tb_admin_local::adlc_nr_codigo,
                      tb_admin_local::adlc_sg_unidade},
          Ocupado, cdsCadastro)
{
    // The subclass's provider decides which of the three sheet tables is loaded.
    cdsCadastro->setProviderName(provedor);
    // Calculated field; OnCalcFields fills it from the item number on every calculation, so it is
    // never stored.
    cdsCadastro->addField(
        QStringLiteral("Nivel"), packet::FieldType::Integer, 0, data::FieldKind::Calculated);
    cdsCadastro->OnCalcFields = [](data::ClientDataSet &d) {
        d.fieldByName(QStringLiteral("Nivel"))
            ->setValue(qint64(NivelItem(d.fieldByName(tb_admin_local::adlc_nr_item)->asString())));
    };
    // Record positions follow the item numbers. LerLinhas and GravarColunaModelo both work by
    // position, so they see the rows in outline order.
    cdsCadastro->setIndexFieldNames(tb_admin_local::adlc_nr_item);
    // Fields exist only once the dataset is open, so their labels and handlers are attached here,
    // on every open.
    cdsCadastro->AfterOpen = [this](data::ClientDataSet &ds) {
        // The rows' captions, as the messages and the search name the fields.
        const std::pair<QString, const char *> rotulos[] = {{tb_admin_local::adlc_nr_item, "Item"},
            {tb_fonte::font_sg_fonte, "Fonte"}, {tb_admin_local::adlc_in_item, "I/S"},
            {tb_admin_local::adlc_nr_cod_insu_serv, "Cod I/S"},
            {tb_admin_local::adlc_tx_descricao, "Descricao do Item"},
            {tb_admin_local::adlc_sg_unidade, "Unid"},
            {tb_admin_local::adlc_qn_quantidade, "Quant"},
            {tb_admin_local::adlc_vl_unitario, "Custo Unit."},
            {tb_admin_local::adlc_nr_prazo, "Prazo"},
            {tb_admin_local::adlc_vl_total, "Valor Total"}};
        for (const auto &[campo, rotulo] : rotulos) {
            if (data::Field *f = ds.findField(campo))
                f->displayLabel = QString::fromUtf8(rotulo);
        }
        // A new row is posted before it is described; the save drops the rows left empty.
        ds.fieldByName(tb_admin_local::adlc_tx_descricao)->required = false;
        // The item number is stored raw and shown through FormatarNumeroItem.
        ds.fieldByName(tb_admin_local::adlc_nr_item)->OnGetText
            = [](const data::Field &f, bool) { return FormatarNumeroItem(f.asString()); };
        ds.fieldByName(tb_admin_local::adlc_in_item)->OnValidate
            = [this](data::Field &f) { cdsCadastroadlc_in_itemValidate(f); };
        ds.fieldByName(tb_admin_local::adlc_nr_cod_insu_serv)->OnValidate
            = [this](data::Field &f) { cdsCadastroadlc_nr_cod_insu_servValidate(f); };
        // The row's total follows what is typed, before the row is posted.
        for (QLatin1String campo : {tb_admin_local::adlc_qn_quantidade,
                 tb_admin_local::adlc_vl_unitario, tb_admin_local::adlc_nr_prazo})
            ds.fieldByName(campo)->OnChange = [this](data::Field &) { cdsCadastroBeforePost(); };
    };
    // Recomputes the total at post as well, for rows whose fields were set without OnChange
    // firing.
    cdsCadastro->BeforePost = [this](data::ClientDataSet &) { cdsCadastroBeforePost(); };
    // Skipped while Ocupado: TotalizarGrupos posts rows itself, and re-totalling from each of
    // those posts would recurse.
    cdsCadastro->AfterPost = [this](data::ClientDataSet &) {
        if (!Ocupado)
            TotalizarGrupos();
    };
    // Skipped while Ocupado, so a save deleting several empty rows re-totals once at the end
    // instead of after each row.
    cdsCadastro->AfterDelete = [this](data::ClientDataSet &) {
        if (!Ocupado)
            TotalizarGrupos();
    };

    // The "Insumo" column carries "botao"; its clicks arrive through botaoClicado, connected
    // below.
    gridPlanilha->setLayoutColunas(
        QStringLiteral("%1 10 \"Item\" ro; %2 7 \"Fonte\"; %3 4 \"I/S\"; %4 8 \"Insumo\" botao; "
                       "%5 50 \"Descricao do Item\"; %6 6 \"Unid\"; "
                       "%7 9 \"Quant\" fmt \"##,##0.00##\"; "
                       "%8 12 \"Custo Unit.\" fmt \"##,##0.00\"; "
                       "%9 7 \"Prazo\" fmt \"##,##0.00\"; "
                       "%10 13 \"Valor Total\" fmt \"##,##0.00\" ro")
            .arg(tb_admin_local::adlc_nr_item, tb_fonte::font_sg_fonte,
                tb_admin_local::adlc_in_item, tb_admin_local::adlc_nr_cod_insu_serv,
                tb_admin_local::adlc_tx_descricao, tb_admin_local::adlc_sg_unidade,
                tb_admin_local::adlc_qn_quantidade, tb_admin_local::adlc_vl_unitario,
                tb_admin_local::adlc_nr_prazo, tb_admin_local::adlc_vl_total));
    gridPlanilha->enterProximaColuna = true;
    // Colours by row: a row with no unit is a group, shaded by its level. An item row whose kind
    // is neither empty nor "V" (such as the "E" row of "Enc. Compl.") gets dark-green text.
    gridPlanilha->OnCalcCellColors = [this](data::Field *, bool, widgets::EstiloCelula &e) {
        const bool grupo = cdsCadastro->fieldByName(tb_admin_local::adlc_sg_unidade)
                               ->asString()
                               .trimmed()
                               .isEmpty();
        CoresLinhaModelo(e, grupo,
            NivelItem(cdsCadastro->fieldByName(tb_admin_local::adlc_nr_item)->asString()));
        const QString tipo
            = cdsCadastro->fieldByName(tb_admin_local::adlc_in_tipo_valor)->asString().trimmed();
        if (!grupo && !tipo.isEmpty() && tipo != QLatin1String("V"))
            e.texto = Qt::darkGreen;
    };
    connect(gridPlanilha, &widgets::DBGrid::botaoClicado, this, [this](const QString &campo) {
        // Field names are compared without case, since the grid may report them in another case.
        if (campo.compare(tb_admin_local::adlc_nr_cod_insu_serv, Qt::CaseInsensitive) == 0)
            shell::Guardar([this] { dbxInsumoBDICustomDlg(); });
    });

    // Every outline change (level, order, insert, delete) moves rows between blocks, so the groups
    // are re-totalled.
    m_estrutura.AposMudar = [this] { TotalizarGrupos(); };
    const QList<QAction *> acoes = LigarEstrutura(m_estrutura, [this] { InserirItem(); });
    // The indexes assume LigarEstrutura returns its actions in this order: back a level, forward a
    // level, up, down.
    actVoltarNivel = acoes.at(0);
    actAvancarNivel = acoes.at(1);
    actSubirItem = acoes.at(2);
    actBaixarItem = acoes.at(3);
    // F4 in the "Insumo" column: an input row, its picker.
    gridPlanilha->OnKeyDown = [this, comandos = gridPlanilha->OnKeyDown](QKeyEvent *ev) {
        if (comandos(ev))
            return true;
        // F4 works only in an editable grid and only on the code column. It marks the row as an
        // input ("I") before opening the picker.
        if (ev->key() == Qt::Key_F4 && !gridPlanilha->somenteLeitura()
            && gridPlanilha->campoAtual().compare(
                   tb_admin_local::adlc_nr_cod_insu_serv, Qt::CaseInsensitive)
                == 0) {
            shell::Guardar([this] {
                if (cdsCadastro->state() == data::DataSetState::Browse)
                    cdsCadastro->edit();
                cdsCadastro->fieldByName(tb_admin_local::adlc_in_item)
                    ->setAsString(QStringLiteral("I"));
                dbxInsumoBDICustomDlg();
            });
            return true;
        }
        return false;
    };
}

void TAdminLocalForm::FormCreate()
{
    TModeloForm::FormCreate();
    // Cleared only after the base creation, so the events of the initial load do not total or
    // price rows.
    Ocupado = false;
}

void TAdminLocalForm::AposExibir()
{
    TModeloForm::AposExibir();
    // All periods are read and the one matching Config().fechado is located. If none matches,
    // EncargoSocialMensal keeps its previous value (0 at first).
    data::ClientDataSet periodo;
    periodo.setData(broker().GetRecords(QStringLiteral("dspPeriodo"), {}));
    if (periodo.locate(pricebase::ChavePeriodo,
            {qint64(Config().fechado.ano), qint64(Config().fechado.mes),
                qint64(Config().fechado.ordem)}))
        EncargoSocialMensal = periodo.fieldByName(tb_periodo::peri_pr_encargo_social_2)->asFloat();
}

// Rows left without description and unit are dropped, then the sheet is saved in one
// transaction.
void TAdminLocalForm::actSalvarExecute()
{
    data::ClientDataSet &ds = *cdsCadastro;
    // Posts any pending edit first, so that row is judged too.
    ds.checkBrowseMode();
    {
        // Set true for the deletes only; the rollback restores it when the block ends, before
        // TotalizarGrupos runs.
        QScopedValueRollback ocupado(Ocupado, true);
        // Runs backwards because setRecNo is 1-based and a delete shifts the rows after it. For
        // example, with rows 3 and 4 empty, row 4 goes first and row 3 is still at 3.
        for (int r = ds.recordCount(); r >= 1; --r) {
            ds.setRecNo(r);
            if (ds.fieldByName(tb_admin_local::adlc_tx_descricao)->asString().trimmed().isEmpty()
                && ds.fieldByName(tb_admin_local::adlc_sg_unidade)->asString().trimmed().isEmpty())
                ds.deleteRecord();
        }
    }
    // A single re-total after all deletions.
    TotalizarGrupos();
    TModeloForm::actSalvarExecute();
}

void TAdminLocalForm::InserirItem()
{
    if (ModoCadastro == Modo::Navegando)
        return;
    cdsCadastro->checkBrowseMode(); // the row's own post rules first
    // The callback gives the new row kind "V", the kind of a typed value.
    m_estrutura.Inserir([this](const QString &) {
        cdsCadastro->fieldByName(tb_admin_local::adlc_in_tipo_valor)
            ->setAsString(QStringLiteral("V"));
    });
    // The cursor lands on the description, where the new row is filled in.
    gridPlanilha->setCampoAtual(tb_admin_local::adlc_tx_descricao);
}

void TAdminLocalForm::ExcluirItem()
{
    m_estrutura.ExcluirLinha();
}

void TAdminLocalForm::Movimentar(ComandoNumeracao comando)
{
    m_estrutura.Mover(comando);
}

QList<LinhaAdminLocal> TAdminLocalForm::LerLinhas() const
{
    QList<LinhaAdminLocal> linhas;
    // Rows are read in record order, which the index on the item number makes the outline order.
    for (int r = 0; r < cdsCadastro->recordCount(); ++r)
        cdsCadastro->withRecord(r, [&] { linhas.append(LerLinhaAdminLocal(*cdsCadastro)); });
    return linhas;
}

// Each group row of levels 1 to 3 carries the total of its block's rows.
void TAdminLocalForm::TotalizarGrupos()
{
    data::ClientDataSet &ds = *cdsCadastro;
    // A closed dataset has nothing to total, as when the window is not open yet.
    if (!ds.active())
        return;
    // Posts any pending edit so its values enter the totals.
    ds.checkBrowseMode();
    // Keeps AfterPost from calling back in here while GravarColunaModelo posts the totals.
    QScopedValueRollback ocupado(Ocupado, true);
    QList<std::optional<double>> grupos;
    for (const LinhaAdminLocal &l : TotalizarGruposAdminLocal(LerLinhas()).linhas)
        grupos.append(l.unidade.isEmpty() ? std::optional<double>(l.total) : std::nullopt);
    GravarColunaModelo(ds, tb_admin_local::adlc_vl_total, grupos);
}

// A row's total: quantity x unit cost x term when all three are above 0, else 0.
void TAdminLocalForm::cdsCadastroBeforePost()
{
    // Skipped during bulk deletes and group totalling, which set the totals themselves.
    if (Ocupado)
        return;
    const LinhaAdminLocal l = LerLinhaAdminLocal(*cdsCadastro);
    // Group rows (no unit) are left alone; their totals come from TotalizarGrupos. Example for an
    // item row: quantity 2 x unit cost 150.00 x term 3 gives 900.00.
    if (!l.unidade.isEmpty())
        data::GravarArredondado(*cdsCadastro->fieldByName(tb_admin_local::adlc_vl_total),
            TotalLinhaModeloAdminLocal(l));
}

void TAdminLocalForm::cdsCadastroadlc_in_itemValidate(data::Field &campo)
{
    ValidarMarcaAdminLocal(campo);
}

// A typed code prices the row at the last closed period: a service row from its service, any
// other from its input (labour only in hours or months; labour costs carry the monthly social
// charges).
void TAdminLocalForm::cdsCadastroadlc_nr_cod_insu_servValidate(data::Field &campo)
{
    // A zero, negative or cleared code prices nothing and leaves the row as typed.
    if (Ocupado || campo.asInteger() <= 0)
        return;
    LinhaAdminLocal l = LerLinhaAdminLocal(*cdsCadastro);
    // The code comes from campo, the value being validated, rather than from the row read above.
    l.codigoInsumoServico = int(campo.asInteger());
    // Only "S" prices from a service; any other mark, empty included, prices from an input.
    const bool servico = l.insumoServico == QChar(u'S');
    const std::optional<InsumoModelo> item = servico
        ? LerServicoModelo(broker(), l.fonte, l.codigoInsumoServico, Config().fechado)
        : LerInsumoModelo(broker(), l.fonte, l.codigoInsumoServico, Config().fechado);
    if (!item) {
        Mensagem(AvisoSemPreco(servico ? QStringLiteral("serviço") : QStringLiteral("insumo"),
                     l.fonte, l.codigoInsumoServico, Config().fechado),
            TipoMensagem::Aviso, BotaoOk);
        // Ends the validation with no further message; the steps below rely on item being present.
        data::silentAbort();
    }
    // Services skip this check; only an input's group and unit are checked against the labour
    // rule.
    if (!servico && !AceitaInsumoAdminLocal(item->tipoGrupo, item->unidade)) {
        Mensagem(QStringLiteral("Não é permitido inserir mão-de-obra que não seja do tipo horista "
                                "ou mensalista nesta planilha"),
            TipoMensagem::Aviso, BotaoOk);
        data::silentAbort();
    }
    // The monthly social charges of the closed period go into the pricing, as labour costs carry
    // them.
    const LinhaAdminLocal p = PrecificarLinhaAdminLocal(l,
        ItemBaseAdminLocal {item->descricao, item->unidade, item->preco, item->tipoGrupo},
        EncargoSocialMensal);
    cdsCadastro->fieldByName(tb_admin_local::adlc_tx_descricao)->setAsString(p.descricao);
    cdsCadastro->fieldByName(tb_admin_local::adlc_sg_unidade)->setAsString(p.unidade);
    // Without a unit value the cost is cleared, so a price from an earlier code does not remain.
    if (p.valorUnitario)
        data::GravarArredondado(
            *cdsCadastro->fieldByName(tb_admin_local::adlc_vl_unitario), *p.valorUnitario);
    else
        cdsCadastro->fieldByName(tb_admin_local::adlc_vl_unitario)->clear();
}

void TAdminLocalForm::dbxInsumoBDICustomDlg()
{
    // If the picker is cancelled, nothing is written and only the focus moves below.
    const std::optional<InsumoEscolhido> escolhido
        = EscolherInsumoModelo(*FindInsumo, Config().fechado);
    if (escolhido) {
        const std::optional<InsumoModelo> insumo
            = LerInsumoModelo(broker(), escolhido->fonte, escolhido->codigo, Config().fechado);
        if (insumo && !AceitaInsumoAdminLocal(insumo->tipoGrupo, insumo->unidade)) {
            Mensagem(QStringLiteral("Não é permitido inserir mão-de-obra do tipo que não seja "
                                    "horista ou mensalista nesta planilha"),
                TipoMensagem::Aviso, BotaoOk);
        } else {
            if (cdsCadastro->state() == data::DataSetState::Browse)
                cdsCadastro->edit();
            // The source is written before the code, because the code's validation reads the row's
            // source (l.fonte) to look the item up.
            cdsCadastro->fieldByName(tb_fonte::font_sg_fonte)->setAsString(escolhido->fonte);
            cdsCadastro->fieldByName(tb_admin_local::adlc_nr_cod_insu_serv)
                ->setValue(qint64(escolhido->codigo));
        }
    }
    // The focus returns to the code column whether or not an input was picked or accepted.
    gridPlanilha->setCampoAtual(tb_admin_local::adlc_nr_cod_insu_serv);
    gridPlanilha->setFocus();
}

} // namespace vosk::budget
