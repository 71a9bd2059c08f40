/*
 * Sets up the company register on the grid-and-detail base form. Each time the dataset opens, the
 * text fields get their captions, the code its format and two fields their required flag. The
 * CNPJ/CPF mask is derived again from the person kind on every open, every kind change and every
 * scroll. A logo image with open and clear buttons is added to the detail page. Edit rights are
 * narrowed by the session's profile after the base form sets its actions, and the code control
 * turns read-only when editing starts.
 */
#include "client/shell/EmpresaFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/shell/Guarda.h"
#include "client/shell/Sessao.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbEmpresa.h"
#include "client/widgets/ArquivosSemLeitura.h"
#include "client/widgets/DBEdit.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBImage.h"
#include "client/widgets/DBRecordView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vosk::shell {

namespace {

// A field name paired with its caption; the caption is UTF-8 text, converted with fromUtf8 because
// several captions carry accents.
struct Campo
{
    QLatin1String nome;
    const char *rotulo;
};

// The record's text fields, in the page's order.
const Campo CamposTexto[] = {
    {tb_empresa::empr_nr_codigo, "Código"},
    {tb_empresa::empr_tx_nome, "Nome da Empresa"},
    {tb_empresa::empr_in_tipo, "Tipo"},
    {tb_empresa::empr_nr_cnpj_cpf, "CNPJ/CPF"},
    {tb_empresa::empr_nr_insest_ident, "Ins. Est./RG"},
    {tb_empresa::empr_tx_endereco, "Endereço"},
    {tb_empresa::empr_tx_complemento, "Complemento"},
    {tb_empresa::empr_tx_bairro, "Bairro"},
    {tb_empresa::empr_tx_cidade, "Cidade"},
    {tb_empresa::empr_sg_estado, "Estado"},
};

} // namespace

QString MascaraCnpjCpf(const QString &tipo)
{
    // Only the exact "F" picks the 11-digit CPF layout (000.000.000-00). "J", an empty kind or any
    // other text gets the 14-digit CNPJ layout (00.000.000/0000-00).
    return tipo == QLatin1String("F") ? QStringLiteral("000\\.000\\.000-00;0;_")
                                      : QStringLiteral("00\\.000\\.000/0000-00;0;_");
}

TEmpresaForm::TEmpresaForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBGridDetalheForm(broker, parent)
{
    setObjectName(QStringLiteral("EmpresaForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Empreendedor");
    gvFormIntegrator->TableName = tb_empresa::Tabela;
    gvFormIntegrator->FieldIndex = tb_empresa::empr_nr_codigo;
    cdsCadastro->setProviderName(QStringLiteral("dspEmpresa"));
    // Runs on every open, so the captions, format, required flags and the kind's change hook are
    // set on the fields of each opening.
    cdsCadastro->AfterOpen = [this](data::ClientDataSet &ds) {
        for (const Campo &c : CamposTexto)
            ds.fieldByName(c.nome)->displayLabel = QString::fromUtf8(c.rotulo);
        // Pads the code to five digits, e.g. 42 shows as 00042.
        ds.fieldByName(tb_empresa::empr_nr_codigo)->displayFormat = QStringLiteral("00000");
        for (QLatin1String obrigatorio : {tb_empresa::empr_tx_nome, tb_empresa::empr_in_tipo})
            ds.fieldByName(obrigatorio)->required = true;
        // Later kind changes re-derive the mask; the direct call after it sets the mask for the
        // first row shown.
        ds.fieldByName(tb_empresa::empr_in_tipo)->OnChange
            = [this](data::Field &) { cdsCadastroempr_in_tipoChange(); };
        cdsCadastroempr_in_tipoChange();
    };
    // the mask follows the row shown
    cdsCadastro->AfterScroll = [this](data::ClientDataSet &) { cdsCadastroempr_in_tipoChange(); };
    // The grid lists only the code and the name.
    gridTodos->setLayoutColunas(
        QStringLiteral("%1 10; %2 54").arg(tb_empresa::empr_nr_codigo, tb_empresa::empr_tx_nome));

    QStringList campos;
    for (const Campo &c : CamposTexto)
        campos << c.nome;
    // The detail page shows the same ten fields in CamposTexto's order. The kind is picked from
    // two captions stored as "F" or "J".
    rvpDetalhe->setCampos(campos);
    rvpDetalhe->setItensCampo(tb_empresa::empr_in_tipo,
        {{QStringLiteral("Pessoa Física"), QStringLiteral("F")},
            {QStringLiteral("Pessoa Jurídica"), QStringLiteral("J")}});
    CampoInicial = tb_empresa::empr_tx_nome;

    // The logo is bound to empr_im_logotipo through dtsCadastro and stretched into a fixed 130x40
    // box that matches its caption.
    dbiLogotipo = new widgets::DBImage(dtsCadastro, tb_empresa::empr_im_logotipo, tabDetalhe);
    dbiLogotipo->setObjectName(QStringLiteral("dbiLogotipo"));
    dbiLogotipo->setEsticar(true);
    dbiLogotipo->setFixedSize(130, 40);
    btnAbrirImagem = new QPushButton(QStringLiteral("Abrir Imagem"), tabDetalhe);
    btnAbrirImagem->setObjectName(QStringLiteral("btnAbrirImagem"));
    btnLimparImagem = new QPushButton(QStringLiteral("Limpar Imagem"), tabDetalhe);
    btnLimparImagem->setObjectName(QStringLiteral("btnLimparImagem"));
    botoesDetalhe()->addWidget(new QLabel(QStringLiteral("Logotipo (130x40 pixels)"), tabDetalhe));
    botoesDetalhe()->addWidget(dbiLogotipo);
    botoesDetalhe()->addWidget(btnAbrirImagem);
    botoesDetalhe()->addWidget(btnLimparImagem);
    botoesDetalhe()->addStretch();
    adicionarLocalizar(QStringLiteral("Nome da Empresa"), tb_empresa::empr_tx_nome);
    adicionarLocalizar(QStringLiteral("Código"), tb_empresa::empr_nr_codigo);

    // Both clicks go through Guardar, so an error becomes a message instead of leaving the
    // handler.
    connect(btnAbrirImagem, &QPushButton::clicked, this,
        [this] { Guardar([this] { btnAbrirImagemClick(); }); });
    connect(btnLimparImagem, &QPushButton::clicked, this,
        [this] { Guardar([this] { LimparImagemClick(); }); });
}

void TEmpresaForm::dtsCadastroStateChange()
{
    // The base sets the actions for the state first; the profile can then only turn them off.
    // "ro_admin" keeps all three, "ro_servico" keeps insert only, and any other profile loses
    // insert, change and delete.
    TDBGridDetalheForm::dtsCadastroStateChange();
    const QString &perfil = Sessao().UsuarioPerfil;
    const bool admin = perfil == QLatin1String("ro_admin");
    if (!admin && perfil != QLatin1String("ro_servico"))
        actInserir->setEnabled(false);
    if (!admin) {
        actAlterar->setEnabled(false);
        actExcluir->setEnabled(false);
    }
}

// The code is the save's to give.
void TEmpresaForm::EdicaoIniciada()
{
    TDBGridDetalheForm::EdicaoIniciada();
    // If the control is not a ControleDados, the cast gives null and the code stays editable.
    if (auto *codigo
        = dynamic_cast<widgets::ControleDados *>(rvpDetalhe->controle(tb_empresa::empr_nr_codigo)))
        codigo->setSomenteLeitura(true);
}

void TEmpresaForm::cdsCadastroempr_in_tipoChange()
{
    // Without an open dataset or a row there is no kind to read, e.g. AfterOpen on an empty table.
    if (!cdsCadastro->active() || cdsCadastro->isEmpty())
        return;
    data::Field *tipo = cdsCadastro->fieldByName(tb_empresa::empr_in_tipo);
    // The mask is set on the field, then the edit's binding is reloaded so the control shows the
    // new mask at once.
    cdsCadastro->fieldByName(tb_empresa::empr_nr_cnpj_cpf)->editMask
        = MascaraCnpjCpf(tipo->asString());
    if (auto *cnpj
        = qobject_cast<widgets::DBEdit *>(rvpDetalhe->controle(tb_empresa::empr_nr_cnpj_cpf)))
        cnpj->vinculo()->recarregar();
}

void TEmpresaForm::btnAbrirImagemClick()
{
    // Only while inserting or editing; browsing never changes the logo.
    if (ModoCadastro == Modo::Navegando)
        return;
    const QString arquivo
        = widgets::EscolherArquivoParaAbrir(this, QStringLiteral("Abrir Logotipo"),
            QStringLiteral("Imagens (%1)").arg(widgets::DBImage::filtroFormatos()));
    // An empty result loads nothing.
    if (!arquivo.isEmpty())
        dbiLogotipo->carregarArquivo(arquivo);
}

void TEmpresaForm::LimparImagemClick()
{
    // Same mode rule as opening an image.
    if (ModoCadastro != Modo::Navegando)
        dbiLogotipo->limpar();
}

} // namespace vosk::shell
