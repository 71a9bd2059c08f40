/*
 * Adds a group filter to the shared price-table report for inputs: a text field with a picker
 * button narrows the list to one group and its subgroups. GrupoEscolhido holds the committed
 * group. Typed text is checked when the field is left and again before printing, while the button
 * commits through the picker. The source and the group list are passed as list arguments, and the
 * total counts only input rows.
 */
#include "client/reports/RptTabelaPrecosInsumoFrm.h"

#include "client/pricebase/DlgGrupoInsumoFrm.h"
#include "client/shell/Guarda.h"
#include "client/shell/Mensagem.h"
#include "client/tabelas/TbGrupoInsumo.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbInsumoPreco.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

namespace vosk::reports {

TRptTabelaPrecosInsumoForm::TRptTabelaPrecosInsumoForm(
    data::ConnectionBroker &broker, QWidget *parent)
    : TRptTabelaPrecosForm(
        {QStringLiteral("Tabela de Preços dos Insumos"),
            QStringLiteral("TABELA DE PREÇO DE INSUMOS"), QStringLiteral("insu"),
            QStringLiteral("gpin"), QStringLiteral("tb_insumo"), QStringLiteral("dspGrupoInsumo"),
            QStringLiteral("spb_tabela_precos_insumo"), QStringLiteral("spb_relacao_precos_insumo"),
            tb_insumo_preco::inpr_vl_adotado, QStringLiteral("CUSTO UNIT."),
            QStringLiteral("TOTAL GERAL DE INSUMOS ====>>"),
            QStringLiteral("RptTabelaPrecosInsumo"), false, true},
        broker, parent)
{
    cbxGrupoInsumo = new QLineEdit(this);
    cbxGrupoInsumo->setObjectName(QStringLiteral("cbxGrupoInsumo"));
    cbxGrupoInsumo->setClearButtonEnabled(true);
    btnGrupoInsumo = new QToolButton(this);
    btnGrupoInsumo->setObjectName(QStringLiteral("btnGrupoInsumo"));
    btnGrupoInsumo->setText(QStringLiteral("..."));
    auto *linha = new QHBoxLayout;
    linha->addWidget(cbxGrupoInsumo, 1);
    linha->addWidget(btnGrupoInsumo);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Grupo de Insumo"), linha);
    painelParametros()->addLayout(form);
    connect(btnGrupoInsumo, &QToolButton::clicked, this,
        [this] { shell::Guardar([this] { cbxGrupoInsumoButtonClick(); }); });
    connect(cbxGrupoInsumo, &QLineEdit::editingFinished, this,
        [this] { shell::Guardar([this] { cbxGrupoInsumoExit(); }); });
}

// The path of a group as the picker shows it; empty for none.
QString TRptTabelaPrecosInsumoForm::CaminhoDoGrupo(qint64 grupo)
{
    // Zero or a negative code means no group, so no lookup is made.
    if (grupo <= 0)
        return QString();
    return packet::toText(cdsGrupos.lookup(
        tb_grupo_insumo::gpin_nr_codigo, {grupo}, tb_grupo_insumo::gpin_tx_descricao_tree));
}

bool TRptTabelaPrecosInsumoForm::cbxGrupoInsumoExit()
{
    const QString texto = cbxGrupoInsumo->text().trimmed();
    if (texto.isEmpty()) {
        GrupoEscolhido = 0;
        return true;
    }
    // Opened lazily, on first use by either the field or the picker.
    if (!cdsGrupos.active())
        cdsGrupos.open();
    // Text that still equals the committed group's path keeps that group without scanning.
    if (texto == CaminhoDoGrupo(GrupoEscolhido))
        return true;
    const data::Field *codigo = cdsGrupos.fieldByName(tb_grupo_insumo::gpin_nr_codigo);
    const data::Field *caminho = cdsGrupos.fieldByName(tb_grupo_insumo::gpin_tx_descricao_tree);
    // A linear scan over every group. The comparison ignores case and surrounding blanks, the
    // first match wins if two paths coincide, and the field is rewritten with the stored spelling.
    for (int i = 0; i < cdsGrupos.recordCount(); ++i) {
        const QString c = packet::toText(cdsGrupos.valueAt(i, caminho)).trimmed();
        if (c.compare(texto, Qt::CaseInsensitive) == 0) {
            GrupoEscolhido = packet::toText(cdsGrupos.valueAt(i, codigo)).toLongLong();
            cbxGrupoInsumo->setText(c);
            return true;
        }
    }
    // For unknown text, the field goes back to the previous group's path (empty when none), and
    // the committed group stays as it was.
    cbxGrupoInsumo->setText(CaminhoDoGrupo(GrupoEscolhido));
    shell::Mensagem(QStringLiteral("O grupo de insumo informado não existe; escolha o grupo pelo "
                                   "botão ao lado do campo."),
        shell::TipoMensagem::Aviso, shell::BotaoOk);
    return false;
}

void TRptTabelaPrecosInsumoForm::GerarRelatorio()
{
    // Validated here as well, so text typed but not yet validated is checked; a refusal stops the
    // print.
    if (cbxGrupoInsumoExit())
        TRptTabelaPrecosForm::GerarRelatorio();
}

void TRptTabelaPrecosInsumoForm::cbxGrupoInsumoButtonClick()
{
    if (!cdsGrupos.active())
        cdsGrupos.open();
    pricebase::TDlgGrupoInsumoForm dialogo(&cdsGrupos, GrupoEscolhido, this);
    dialogo.DefinirQualquerGrupo(true);
    // A cancelled dialog leaves both the group and the field untouched.
    if (dialogo.exec() != QDialog::Accepted)
        return;
    GrupoEscolhido = dialogo.GrupoEscolhido();
    if (cdsGrupos.locate(tb_grupo_insumo::gpin_nr_codigo, {GrupoEscolhido}))
        cbxGrupoInsumo->setText(
            cdsGrupos.fieldByName(tb_grupo_insumo::gpin_tx_descricao_tree)->asString());
}

QString TRptTabelaPrecosInsumoForm::ListaGrupos()
{
    if (cbxGrupoInsumo->text().isEmpty() || GrupoEscolhido <= 0)
        return QString();
    QStringList codigos;
    // Example: group 5 with subgroups 7 and 9 could give "5,7,9", in the order GrupoESubgrupos
    // yields them.
    for (qint64 g : GrupoESubgrupos(ArvoreGrupos(), GrupoEscolhido))
        codigos.append(QString::number(g));
    return codigos.join(QLatin1Char(','));
}

QList<packet::Value> TRptTabelaPrecosInsumoForm::ArgumentosLista()
{
    // The source comes first, then the group list, which is an empty string when no group is
    // chosen.
    return {Fonte(), ListaGrupos()};
}

// The inputs listed: a group's own row is no input.
qint64 TRptTabelaPrecosInsumoForm::TotalGeral()
{
    const data::Field *codigo = cdsTabela.fieldByName(tb_insumo::insu_nr_codigo);
    qint64 total = 0;
    // Example: 3 rows with a null input code and 10 rows with one give 10.
    for (int i = 0; i < cdsTabela.recordCount(); ++i)
        total += packet::isNull(cdsTabela.valueAt(i, codigo)) ? 0 : 1;
    return total;
}

} // namespace vosk::reports
