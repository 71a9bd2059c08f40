/*
 * Supplier register on the grid-and-detail base form. The constructor names the provider and the
 * view, lays out the grid columns, the detail fields and the search entries. Once the dataset
 * opens, it gives each field its label, required flag, display format and edit mask. Before a row
 * is posted, the C.N.P.J. and the CEP are checked against their digit counts through
 * ValidarMascarado, and the first bad value throws vosk::Erro.
 */
#include "client/pricebase/FornecedorFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/MascaraEdicao.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbFornecedor.h"
#include "client/widgets/DBGrid.h"
#include "client/widgets/DBRecordView.h"
#include "client/widgets/DataSource.h"
#include "core/Erro.h"

#include <QLineEdit>

#include <tuple>

namespace vosk::pricebase {

namespace {

const QString Cnpj = tb_fornecedor::forn_nr_cnpj_cpf;
const QString Cep = tb_fornecedor::forn_nr_cep;
// The digit positions of each mask match the counts checked before posting: 2+3+3+4+2 = 14 for the
// C.N.P.J. and 2+3+3 = 8 for the CEP.
const QString MascaraCnpj = QStringLiteral("00\\.000\\.000/0000-00;0;_");
const QString MascaraCep = QStringLiteral("00\\.000-000;0;_");

// One row of the field table: the dataset field name, a UTF-8 label and whether the form makes the
// field required.
struct Campo
{
    QLatin1String nome;
    const char *rotulo;
    bool obrigatorio;
};

// The record's fields, in the page's order.
const Campo Campos[] = {
    {tb_fornecedor::forn_nr_codigo, "Código", false},
    {tb_fornecedor::forn_tx_nome, "Razão Social*", true},
    {tb_fornecedor::forn_tx_fantasia, "Nome de Fantasia*", false},
    {tb_fornecedor::forn_nr_cnpj_cpf, "C.N.P.J.", false},
    {tb_fornecedor::forn_nr_insest_ident, "Insc. Estadual*", false},
    {tb_fornecedor::forn_tx_logradouro, "Logradouro (Rua, Av, Trav., Etc.)*", false},
    {tb_fornecedor::forn_nr_numero, "Número*", false},
    {tb_fornecedor::forn_tx_complemento, "Complemento", false},
    {tb_fornecedor::forn_nr_cep, "CEP*", true},
    {tb_fornecedor::forn_tx_bairro, "Bairro*", true},
    {tb_fornecedor::forn_tx_cidade, "Cidade*", true},
    {tb_fornecedor::forn_sg_estado, "Estado*", true},
    {tb_fornecedor::forn_tx_pais, "País*", true},
    {tb_fornecedor::forn_nr_telefone, "Telefone", false},
    {tb_fornecedor::forn_nr_fax, "Fax", false},
    {tb_fornecedor::forn_tx_homepage, "HomePage", false},
    {tb_fornecedor::forn_tx_email, "E-Mail", false},
    {tb_fornecedor::forn_nm_contato, "Nome do Contato", false},
    {tb_fornecedor::forn_nr_tel_contato, "Tel. Contato", false},
    {tb_fornecedor::forn_tx_email_contato, "E-Mail do Contato", false},
    {tb_fornecedor::forn_tx_senha, "Senha", false},
};

} // namespace

// Accepts the value when, trimmed, it is empty and optional, or it holds exactly `tamanho`
// characters that are all digits. Anything else gets the message. For example, "01310-100" for the
// CEP has 9 characters and a '-', so it is refused. A required empty value also reaches the
// message, so the caller skips that case.
QString ValidarMascarado(const QString &digitos, int tamanho, bool obrigatorio,
    const QString &mascara, const QString &rotulo)
{
    const QString valor = digitos.trimmed();
    if (valor.isEmpty() && !obrigatorio)
        return {};
    bool soDigitos = true;
    for (const QChar c : valor)
        soDigitos = soDigitos && c.isDigit();
    if (valor.size() == tamanho && soDigitos)
        return {};
    // the value as the mask shows it, up to its last typed character
    QString mostrado = data::aplicarMascara(valor, mascara);
    // Cuts the mask's trailing separators and placeholders, so the message ends at the last letter
    // or digit shown.
    while (!mostrado.isEmpty() && !mostrado.back().isLetterOrNumber())
        mostrado.chop(1);
    return QStringLiteral("'%1' não é um valor válido para o campo '%2'.").arg(mostrado, rotulo);
}

TFornecedorForm::TFornecedorForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBGridDetalheForm(broker, parent)
{
    setObjectName(QStringLiteral("FornecedorForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Fornecedor");
    gvFormIntegrator->TableName = QStringLiteral("vw_fornecedor");
    gvFormIntegrator->FieldIndex = tb_fornecedor::forn_nr_codigo;
    cdsCadastro->setProviderName(QStringLiteral("dspFornecedor"));
    // Every name in Campos must exist in the opened dataset, since each field found is
    // dereferenced without a check.
    cdsCadastro->AfterOpen = [](data::ClientDataSet &ds) {
        for (const Campo &c : Campos) {
            data::Field *f = ds.fieldByName(c.nome);
            f->displayLabel = QString::fromUtf8(c.rotulo);
            // The table can only add a required flag; a field the provider already marks required
            // stays required.
            f->required = f->required || c.obrigatorio;
        }
        ds.fieldByName(tb_fornecedor::forn_nr_codigo)->displayFormat = QStringLiteral("0000");
        ds.fieldByName(Cnpj)->editMask = MascaraCnpj;
        ds.fieldByName(Cep)->editMask = MascaraCep;
    };
    cdsCadastro->BeforePost = [this](data::ClientDataSet &) { cdsCadastroBeforePost(); };
    gridTodos->setLayoutColunas(
        QStringLiteral("%1 8 \"Código\" fmt \"0000\"; %2 40 \"Nome\"; %3 20 \"C.N.P.J.\"")
            .arg(tb_fornecedor::forn_nr_codigo, tb_fornecedor::forn_tx_fantasia,
                tb_fornecedor::forn_nr_cnpj_cpf));

    // The detail page shows the same fields, in the order of Campos.
    QStringList campos;
    for (const Campo &c : Campos)
        campos << QString(c.nome);
    rvpDetalhe->setCampos(campos);
    CampoInicial = tb_fornecedor::forn_tx_nome;
    adicionarLocalizar(QStringLiteral("Nome do Fornecedor"), tb_fornecedor::forn_tx_fantasia);
    adicionarLocalizar(QStringLiteral("Código"), tb_fornecedor::forn_nr_codigo);
    adicionarLocalizar(QStringLiteral("C.N.P.J."), Cnpj);
    // the password is typed behind '#'
    connect(dtsCadastro, &widgets::DataSource::dataChanged, this, [this] {
        if (auto *senha
            = qobject_cast<QLineEdit *>(rvpDetalhe->controle(tb_fornecedor::forn_tx_senha))) {
            senha->setEchoMode(QLineEdit::Password);
            senha->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));
        }
    });
}

// The C.N.P.J. is checked before the CEP, and the first refused value throws. An empty C.N.P.J.
// passes because it is optional. An empty CEP is skipped so the required-field check reports it
// instead.
void TFornecedorForm::cdsCadastroBeforePost()
{
    for (const auto &[campo, tamanho, obrigatorio, mascara, rotulo] :
        {std::tuple {Cnpj, 14, false, MascaraCnpj, QStringLiteral("C.N.P.J.")},
            std::tuple {Cep, 8, true, MascaraCep, QStringLiteral("CEP")}}) {
        const QString texto = cdsCadastro->fieldByName(campo)->asString();
        if (texto.trimmed().isEmpty() && obrigatorio)
            continue; // the required field's own message
        const QString erro = ValidarMascarado(texto, tamanho, obrigatorio, mascara, rotulo);
        if (!erro.isEmpty())
            throw Erro(erro);
    }
}

} // namespace vosk::pricebase
