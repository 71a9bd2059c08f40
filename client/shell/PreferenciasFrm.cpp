/*
 * Builds the "Preferências" window, which edits two stores at once: the installation's settings
 * row, read through cdsCadastro from provider dspConfig, and the client INI file, read by
 * LerPreferenciasLocais and written by GravarPreferenciasLocais. The constructor creates the
 * lookup datasets, adds one calculated description field for each configured input, and builds
 * five tabs. FormCreate loads the INI-backed controls and disables their tabs. Alterar enables
 * those tabs, Salvar saves the row through the base form and then writes the file, and Desfazer
 * cancels and rereads the file. The calculated fields look up each input's description for the
 * last closed period through cdsInsumo, keeping the answers in m_descricoes.
 */
#include "client/shell/PreferenciasFrm.h"

#include "client/data/ClientDataSet.h"
#include "client/data/SilentAbort.h"
#include "client/shell/Mensagem.h"
#include "client/shell/Rotinas.h"
#include "client/shell/Sessao.h"
#include "client/shell/gvFormIntegrator.h"
#include "client/tabelas/TbConfig.h"
#include "client/tabelas/TbEmpresa.h"
#include "client/tabelas/TbFonte.h"
#include "client/tabelas/TbInsumo.h"
#include "client/tabelas/TbPeriodo.h"
#include "client/widgets/DBEdit.h"
#include "client/widgets/DBLookupCombo.h"
#include "client/widgets/DBNumberEdit.h"
#include "core/EncryptIt.h"
#include "core/Erro.h"
#include "core/IniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vosk::shell {

namespace {

// INI section names, as used by the read and write functions: UPDATE holds the version-check
// settings, VOSK the folders and the GRV password, and MARGEM the eight margins.
const QString Update = QStringLiteral("UPDATE");
const QString Vosk = QStringLiteral("VOSK");
const QString Margem = QStringLiteral("MARGEM");
// The contractors' budget files' password (read by the import of those files).
const QString SenhaGrv = QStringLiteral("SenhaArquivoGRV");

// The eight inputs the complementary charges read: source, code, description field, caption.
struct InsumoConfigurado
{
    QLatin1String fonte;
    QLatin1String codigo;
    // descricao names the calculated field added to cdsCadastro and bound to the read-only edit.
    // rotulo serves both as that field's display label and as the row's caption on the charges
    // tab.
    const char *descricao;
    const char *rotulo;
};

// The array order sets both the row order on the "Encargos Complementares" tab and the order in
// which cdsCadastroCalcFields fills the descriptions.
const InsumoConfigurado Insumos[] = {
    {tb_config::conf_sg_fonte_transporte, tb_config::conf_nr_codigo_transporte,
        "InsumoValeTransporte", "Insumo de Vale-Transporte"},
    {tb_config::conf_sg_fonte_refeicao, tb_config::conf_nr_codigo_refeicao, "InsumoValeAlimentacao",
        "Insumo de Vale-Alimentacao"},
    {tb_config::conf_sg_fonte_sal_servente, tb_config::conf_nr_codigo_sal_servente,
        "InsumoServente", "Insumo do Salário do Servente"},
    {tb_config::conf_sg_fonte_sal_profissional, tb_config::conf_nr_codigo_sal_profissional,
        "InsumoProfissional", "Insumo do Salário do Profissional"},
    {tb_config::conf_sg_fonte_seguro, tb_config::conf_nr_codigo_seguro, "InsumoSeguro",
        "Insumo do Seguro de Vida"},
    {tb_config::conf_sg_fonte_admissionais, tb_config::conf_nr_codigo_admissionais,
        "InsumoExameAdmissionais", "Insumo dos Exames Admissionais"},
    {tb_config::conf_sg_fonte_epi, tb_config::conf_nr_codigo_epi, "InsumoEpi", "Insumo do Epi"},
    {tb_config::conf_sg_fonte_cesta, tb_config::conf_nr_codigo_cesta, "InsumoCesta",
        "Insumo da Cesta Básica"},
};

// The margin keys in the order of the boxes.
const char *const ChavesMargem[] = {"Retrato_Topo", "Retrato_Esquerda", "Retrato_Direita",
    "Retrato_Base", "Paisagem_Topo", "Paisagem_Esquerda", "Paisagem_Direita", "Paisagem_Base"};

// Returns top, left, right and bottom for portrait, then the same four for landscape. This is the
// order of ChavesMargem and spnMargem, so index i pairs one key, one spin box and one value.
QList<double> valoresMargem(const PreferenciasLocais &p)
{
    return {p.retrato.top(), p.retrato.left(), p.retrato.right(), p.retrato.bottom(),
        p.paisagem.top(), p.paisagem.left(), p.paisagem.right(), p.paisagem.bottom()};
}

// The sources "Fonte Padrão" offers: none of the system's own, "DUVAK", "NUVA" and "VOSK", but
// the installation's own default, which is "VOSK" on the central installation.
QString FiltroFontes(const QString &fontePadrao)
{
    // Builds the base filter that leaves the three reserved sources out of the "Fonte Padrão"
    // list.
    const QString reservadas
        = QStringLiteral("(%1 <> 'DUVAK') AND (%1 <> 'NUVA') AND (%1 <> 'VOSK')")
              .arg(tb_fonte::font_sg_fonte);
    // An empty default is what the constructor passes, before any row is known; only the reserved
    // sources are then excluded. With "VOSK" the result is "(...) OR (font_sg_fonte = 'VOSK')", so
    // the current default stays listed.
    if (fontePadrao.isEmpty())
        return reservadas;
    return QStringLiteral("(%1) OR (%2 = %3)")
        .arg(reservadas, tb_fonte::font_sg_fonte, QuotedStr(fontePadrao));
}

// Creates a line edit owned by dono and gives it an object name, so callers only keep the pointer.
QLineEdit *linha(QWidget *dono, const char *nome)
{
    auto *e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

} // namespace

// Builds a PreferenciasLocais from the INI, reading the version-check section, the VOSK folders
// and password, and the MARGEM section.
PreferenciasLocais LerPreferenciasLocais(const IniFile &ini)
{
    PreferenciasLocais p;
    // The UPDATE section, including the proxy password, is read by LerConfigAtualizacao rather
    // than here.
    p.atualizacao = LerConfigAtualizacao(ini);
    p.DirDic = ini.lerTexto(Vosk, QStringLiteral("DirDic"));
    p.Especificacao = ini.lerTexto(Vosk, QStringLiteral("Especificacao"));
    p.Imagens = ini.lerTexto(Vosk, QStringLiteral("IMAGENS"));
    const QByteArray senhaGrv = ini.lerCifrado(Vosk, SenhaGrv);
    // An empty stored value gives an empty password without calling DecifrarSenha. This mirrors
    // the write side, which stores empty bytes for an empty password.
    p.SenhaArquivoGRV = senhaGrv.isEmpty() ? QString() : DecifrarSenha(senhaGrv);
    double m[8];
    for (int i = 0; i < 8; ++i)
        m[i] = ini.lerReal(Margem, QString::fromLatin1(ChavesMargem[i]), 6.35);
    // QMarginsF takes left, top, right, bottom, while the array holds top first. Hence m[1]
    // (Retrato_Esquerda) comes first and m[0] (Retrato_Topo) second.
    p.retrato = QMarginsF(m[1], m[0], m[2], m[3]);
    p.paisagem = QMarginsF(m[5], m[4], m[6], m[7]);
    return p;
}

// Writes every local preference back, leaving it to the caller to save the file to disk.
void GravarPreferenciasLocais(IniFile &ini, const PreferenciasLocais &p)
{
    const ConfigAtualizacao &a = p.atualizacao;
    ini.gravarLogico(Update, QStringLiteral("AutoUpdate"), a.AutoUpdate);
    // Any UpdateType other than exactly "Local" is written as "Internet", so the file only ever
    // holds one of these two values.
    ini.gravarTexto(Update, QStringLiteral("UpdateType"),
        a.UpdateType == QLatin1String("Local") ? QStringLiteral("Local")
                                               : QStringLiteral("Internet"));
    ini.gravarTexto(Update, QStringLiteral("FileInf"), a.FileInf);
    ini.gravarTexto(Update, QStringLiteral("LocalDir"), a.LocalDir);
    ini.gravarTexto(Update, QStringLiteral("url"), a.Url);
    ini.gravarTexto(Update, QStringLiteral("ProxyServer"), a.ProxyServer);
    ini.gravarInteiro(Update, QStringLiteral("ProxyPort"), a.ProxyPort);
    ini.gravarTexto(Update, QStringLiteral("ProxyUsername"), a.ProxyUsername);
    // The proxy password is enciphered by CifrarSenhaProxy, while the GRV password uses
    // CifrarSenha. An empty password is written as empty bytes, not as a cipher of nothing.
    ini.gravarCifrado(Update, QStringLiteral("ProxyPassword"),
        a.ProxyPassword.isEmpty() ? QByteArray() : CifrarSenhaProxy(a.ProxyPassword));
    ini.gravarTexto(Vosk, QStringLiteral("DirDic"), p.DirDic);
    ini.gravarTexto(Vosk, QStringLiteral("Especificacao"), p.Especificacao);
    ini.gravarTexto(Vosk, QStringLiteral("IMAGENS"), p.Imagens);
    ini.gravarCifrado(Vosk, SenhaGrv,
        p.SenhaArquivoGRV.isEmpty() ? QByteArray() : CifrarSenha(p.SenhaArquivoGRV));
    // Uses the same order as ChavesMargem, so m.at(i) lands under key i.
    const QList<double> m = valoresMargem(p);
    for (int i = 0; i < 8; ++i)
        ini.gravarReal(Margem, QString::fromLatin1(ChavesMargem[i]), m.at(i));
}

TPreferenciasForm::TPreferenciasForm(data::ConnectionBroker &broker, QWidget *parent)
    : TDBForm(broker, parent)
{
    setObjectName(QStringLiteral("PreferenciasForm"));
    gvFormIntegrator->Titulo = QStringLiteral("Preferências");
    // The form's main dataset is the installation's single settings row from dspConfig.
    cdsCadastro->setProviderName(QStringLiteral("dspConfig"));
    cdsFonte = CriarConjunto(QStringLiteral("cdsFonte"), QStringLiteral("dspFonte"));
    // This filter is provisional: AfterOpen replaces it once the current default source is known.
    cdsFonte->setFilter(FiltroFontes(QString()));
    cdsFonte->setFiltered(true);
    cdsFonte->setIndexFieldNames(tb_fonte::font_sg_fonte);
    // Uses the same provider as cdsFonte but without a filter, so the charges tab can pick any
    // source, reserved ones included.
    cdsFonteComplemento
        = CriarConjunto(QStringLiteral("cdsFonteComplemento"), QStringLiteral("dspFonte"));
    cdsEmpreendedor
        = CriarConjunto(QStringLiteral("cdsEmpreendedor"), QStringLiteral("dspEmpresa"));
    // read by the descriptions of the configured inputs, never saved
    cdsInsumo = CriarConjunto(QStringLiteral("cdsInsumo"), QStringLiteral("dspGetInsumo"), 99);
    // Adds a 250-character calculated string field for each input. cdsCadastroCalcFields fills it,
    // and the read-only DBEdit in montarEncargos binds to it by the same name.
    for (const InsumoConfigurado &i : Insumos) {
        cdsCadastro
            ->addField(QString::fromLatin1(i.descricao), packet::FieldType::String, 250,
                data::FieldKind::Calculated)
            ->displayLabel
            = QString::fromUtf8(i.rotulo);
    }
    cdsCadastro->OnCalcFields = [this](data::ClientDataSet &ds) { cdsCadastroCalcFields(ds); };
    // Runs on every open of the settings row. It hooks the validator to the field as the open
    // produced it and refreshes the source filter.
    cdsCadastro->AfterOpen = [this](data::ClientDataSet &ds) {
        data::Field *fontePadrao = ds.fieldByName(tb_config::conf_sg_fonte_padrao);
        fontePadrao->OnValidate
            = [this](data::Field &f) { cdsCadastroconf_sg_fonte_padraoValidate(f); };
        // The value is trimmed so padding spaces do not end up inside the quoted literal of the
        // filter.
        cdsFonte->setFilter(FiltroFontes(fontePadrao->asString().trimmed()));
        // The captions of the settings the window carries without controls of their own.
        const std::pair<QLatin1String, const char *> rotulos[] = {
            {tb_config::conf_sg_indice_1, "Índice 1"},
            {tb_config::conf_sg_indice_2, "Índice 2"},
            {tb_config::conf_pr_subitem_maior, "SubItem maior que (%)"},
            {tb_config::conf_pr_subitem_menor, "SubItem menor que (%)"},
        };
        // findField rather than fieldByName: a row without one of these columns is skipped instead
        // of raising an error.
        for (const auto &[campo, rotulo] : rotulos) {
            if (data::Field *f = ds.findField(campo))
                f->displayLabel = QString::fromUtf8(rotulo);
        }
    };

    // The order of the montar* calls below is the tab order.
    pgcPreferencias = new QTabWidget(this);
    pgcPreferencias->setObjectName(QStringLiteral("pgcPreferencias"));
    montarGeral();
    montarAtualizacoes();
    montarPastas();
    montarImpressora();
    montarEncargos();
    Corpo()->addWidget(pgcPreferencias);
}

void TPreferenciasForm::montarGeral()
{
    tabGeral = new QWidget;
    tabGeral->setObjectName(QStringLiteral("tabGeral"));
    auto *f = new QFormLayout(tabGeral);
    // Stores and shows font_sg_fonte; setCamposLista adds the description column to the drop-down
    // list.
    auto *fonte = new widgets::DBLookupCombo(dtsCadastro, tb_config::conf_sg_fonte_padrao, cdsFonte,
        tb_fonte::font_sg_fonte, tb_fonte::font_sg_fonte, tabGeral);
    fonte->setObjectName(QStringLiteral("dblFontePadrao"));
    fonte->setCamposLista({tb_fonte::font_tx_descricao});
    auto *empresa = new widgets::DBLookupCombo(dtsCadastro, tb_config::conf_nr_empresa_padrao,
        cdsEmpreendedor, tb_empresa::empr_nr_codigo, tb_empresa::empr_tx_nome, tabGeral);
    empresa->setObjectName(QStringLiteral("dblEmpresaPadrao"));
    auto *tributacao
        = new widgets::DBNumberEdit(dtsCadastro, tb_config::conf_pr_tributacao, tabGeral);
    tributacao->setObjectName(QStringLiteral("dbeTributacao"));
    f->addRow(QStringLiteral("Fonte Padrão"), fonte);
    f->addRow(QStringLiteral("Empreendedor Padrão"), empresa);
    f->addRow(QStringLiteral("% Tributação NF"), tributacao);
    pgcPreferencias->addTab(tabGeral, QStringLiteral("Geral"));
    // The default-source combo is the control the integrator focuses first.
    gvFormIntegrator->StartControl = fonte;
}

void TPreferenciasForm::montarAtualizacoes()
{
    tabAtualizacoes = new QWidget;
    tabAtualizacoes->setObjectName(QStringLiteral("tabAtualizacoes"));
    chkAutoUpdate = new QCheckBox(QStringLiteral("Atualização automática"), tabAtualizacoes);
    chkAutoUpdate->setObjectName(QStringLiteral("chkAutoUpdate"));
    grpAtualizacao = new QGroupBox(tabAtualizacoes);
    grpAtualizacao->setObjectName(QStringLiteral("grpAtualizacao"));
    cboCaminho = new QComboBox(grpAtualizacao);
    cboCaminho->setObjectName(QStringLiteral("cboCaminho"));
    cboCaminho->addItem(QStringLiteral("Internet"), QStringLiteral("Internet"));
    // The item data ("Internet", "Local") is what locais() saves and lerLocais matches; "Rede
    // Local" is only the caption.
    cboCaminho->addItem(QStringLiteral("Rede Local"), QStringLiteral("Local"));
    edtPastaOrigem = linha(grpAtualizacao, "edtPastaOrigem");
    edtArquivoInf = linha(grpAtualizacao, "edtArquivoInf");
    edtUrl = linha(grpAtualizacao, "edtUrl");
    edtProxy = linha(grpAtualizacao, "edtProxy");
    spnPorta = new QSpinBox(grpAtualizacao);
    spnPorta->setObjectName(QStringLiteral("spnPorta"));
    // Limits the port to the TCP port range; ProxyPort is written with gravarInteiro.
    spnPorta->setRange(0, 65535);
    edtUsuarioProxy = linha(grpAtualizacao, "edtUsuarioProxy");
    edtSenhaProxy = linha(grpAtualizacao, "edtSenhaProxy");
    edtSenhaProxy->setEchoMode(QLineEdit::Password);
    auto *f = new QFormLayout(grpAtualizacao);
    f->addRow(QStringLiteral("Caminho"), cboCaminho);
    f->addRow(QStringLiteral("Pasta de Origem (Caso o caminho seja Rede Local)"), edtPastaOrigem);
    f->addRow(QStringLiteral("Arquivo de Informações"), edtArquivoInf);
    f->addRow(QStringLiteral("URL (Caso o caminho seja Internet)"), edtUrl);
    f->addRow(QStringLiteral("Proxy"), edtProxy);
    f->addRow(QStringLiteral("Porta"), spnPorta);
    f->addRow(QStringLiteral("Usuário"), edtUsuarioProxy);
    f->addRow(QStringLiteral("Senha"), edtSenhaProxy);
    auto *l = new QVBoxLayout(tabAtualizacoes);
    l->addWidget(chkAutoUpdate);
    l->addWidget(grpAtualizacao);
    l->addStretch();
    // Each toggle enables or disables the whole proxy and path group through chkAutoUpdateClick.
    connect(chkAutoUpdate, &QCheckBox::toggled, this, [this] { chkAutoUpdateClick(); });
    pgcPreferencias->addTab(tabAtualizacoes, QStringLiteral("Atualizações"));
}

void TPreferenciasForm::montarPastas()
{
    tabPastas = new QWidget;
    tabPastas->setObjectName(QStringLiteral("tabPastas"));
    edtDirDic = linha(tabPastas, "edtDirDic");
    edtEspecificacao = linha(tabPastas, "edtEspecificacao");
    edtImagens = linha(tabPastas, "edtImagens");
    edtSenhaArquivoGRV = linha(tabPastas, "edtSenhaArquivoGRV");
    edtSenhaArquivoGRV->setEchoMode(QLineEdit::Password);
    auto *f = new QFormLayout(tabPastas);
    f->addRow(QStringLiteral("Pasta dos arquivos do Dicionário"), edtDirDic);
    f->addRow(QStringLiteral("Pasta das Especificações"), edtEspecificacao);
    f->addRow(QStringLiteral("Pasta das Imagens"), edtImagens);
    f->addRow(QStringLiteral("Senha dos arquivos de orçamento de contratadas (.GRV)"),
        edtSenhaArquivoGRV);
    pgcPreferencias->addTab(tabPastas, QStringLiteral("Pastas de Trabalho"));
}

void TPreferenciasForm::montarImpressora()
{
    tabImpressora = new QWidget;
    tabImpressora->setObjectName(QStringLiteral("tabImpressora"));
    auto *l = new QHBoxLayout(tabImpressora);
    const char *const rotulos[] = {"Topo:", "Esquerda:", "Direita:", "Base:"};
    // Group 0 is portrait and group 1 landscape. Box g*4+i takes ChavesMargem[g*4+i]; for example
    // g=1, i=2 gives index 6, "Paisagem_Direita".
    for (int g = 0; g < 2; ++g) {
        auto *grupo = new QGroupBox(g == 0 ? QStringLiteral(" Mergens para Retrato ")
                                           : QStringLiteral(" Margens para Paisagem "),
            tabImpressora);
        auto *f = new QFormLayout(grupo);
        for (int i = 0; i < 4; ++i) {
            // A reference into the member array, so the new box is stored in its slot as it is
            // created.
            QDoubleSpinBox *&s = spnMargem[g * 4 + i];
            s = new QDoubleSpinBox(grupo);
            s->setObjectName(QString::fromLatin1(ChavesMargem[g * 4 + i]));
            // Two decimals with a 0.1 step inside 0–100 mm.
            s->setRange(0, 100);
            s->setDecimals(2);
            s->setSingleStep(0.1);
            s->setSuffix(QStringLiteral(" mm"));
            s->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); // "6,35 mm"
            f->addRow(QString::fromLatin1(rotulos[i]), s);
        }
        l->addWidget(grupo);
    }
    pgcPreferencias->addTab(tabImpressora, QStringLiteral("Configuração de Impressora "));
}

void TPreferenciasForm::montarEncargos()
{
    tabEncargos = new QWidget;
    tabEncargos->setObjectName(QStringLiteral("tabEncargos"));
    auto *g = new QGridLayout(tabEncargos);
    int linhaGrade = 0;
    for (const InsumoConfigurado &i : Insumos) {
        // Every row binds four widgets to the same cdsCadastro row: a source combo over the
        // unfiltered cdsFonteComplemento, the code, and the read-only calculated description.
        auto *fonte = new widgets::DBLookupCombo(dtsCadastro, i.fonte, cdsFonteComplemento,
            tb_fonte::font_sg_fonte, tb_fonte::font_sg_fonte, tabEncargos);
        auto *codigo = new widgets::DBNumberEdit(dtsCadastro, i.codigo, tabEncargos);
        auto *descricao
            = new widgets::DBEdit(dtsCadastro, QString::fromLatin1(i.descricao), tabEncargos);
        descricao->setSomenteLeitura(true);
        g->addWidget(new QLabel(QString::fromUtf8(i.rotulo), tabEncargos), linhaGrade, 0);
        g->addWidget(fonte, linhaGrade, 1);
        g->addWidget(codigo, linhaGrade, 2);
        g->addWidget(descricao, linhaGrade, 3);
        ++linhaGrade;
    }
    // The description column absorbs the extra width, and an empty stretching row below the last
    // input keeps the rows packed at the top.
    g->setColumnStretch(3, 1);
    g->setRowStretch(linhaGrade, 1);
    pgcPreferencias->addTab(tabEncargos, QStringLiteral("Encargos Complementares"));
}

void TPreferenciasForm::FormCreate()
{
    TDBForm::FormCreate();
    // The window edits the one settings row only, so search, insert and delete are hidden.
    for (QAction *a : {actLocalizar, actInserir, actExcluir, sepLocalizar})
        a->setVisible(false);
    // The INI values are loaded once here; the local tabs stay disabled until Alterar.
    lerLocais();
    paginasLocais(false);
}

// Copies the INI into the controls, discarding anything typed in them.
void TPreferenciasForm::lerLocais()
{
    const PreferenciasLocais p = LerPreferenciasLocais(IniFile(ArquivoIniCliente()));
    const ConfigAtualizacao &a = p.atualizacao;
    chkAutoUpdate->setChecked(a.AutoUpdate);
    // Called directly because setChecked emits toggled only when the state changes. A stored false
    // on an already unchecked box would otherwise leave the group enabled.
    chkAutoUpdateClick();
    // Index 1 is "Rede Local"; any other stored value selects Internet.
    cboCaminho->setCurrentIndex(a.UpdateType == QLatin1String("Local") ? 1 : 0);
    edtPastaOrigem->setText(a.LocalDir);
    edtArquivoInf->setText(a.FileInf);
    edtUrl->setText(a.Url);
    edtProxy->setText(a.ProxyServer);
    spnPorta->setValue(a.ProxyPort);
    edtUsuarioProxy->setText(a.ProxyUsername);
    edtSenhaProxy->setText(a.ProxyPassword);
    edtDirDic->setText(p.DirDic);
    edtEspecificacao->setText(p.Especificacao);
    edtImagens->setText(p.Imagens);
    edtSenhaArquivoGRV->setText(p.SenhaArquivoGRV);
    const QList<double> m = valoresMargem(p);
    for (int i = 0; i < 8; ++i)
        spnMargem[i]->setValue(m.at(i));
}

// Reads the controls back into a PreferenciasLocais, the inverse of lerLocais.
PreferenciasLocais TPreferenciasForm::locais() const
{
    PreferenciasLocais p;
    ConfigAtualizacao &a = p.atualizacao;
    a.AutoUpdate = chkAutoUpdate->isChecked();
    // The item data, either "Internet" or "Local", not the caption.
    a.UpdateType = cboCaminho->currentData().toString();
    a.LocalDir = edtPastaOrigem->text();
    a.FileInf = edtArquivoInf->text();
    a.Url = edtUrl->text();
    a.ProxyServer = edtProxy->text();
    a.ProxyPort = spnPorta->value();
    a.ProxyUsername = edtUsuarioProxy->text();
    a.ProxyPassword = edtSenhaProxy->text();
    p.DirDic = edtDirDic->text();
    p.Especificacao = edtEspecificacao->text();
    p.Imagens = edtImagens->text();
    p.SenhaArquivoGRV = edtSenhaArquivoGRV->text();
    // QMarginsF order is left, top, right, bottom, so box 1 (Esquerda) comes before box 0 (Topo),
    // matching LerPreferenciasLocais.
    p.retrato = QMarginsF(
        spnMargem[1]->value(), spnMargem[0]->value(), spnMargem[2]->value(), spnMargem[3]->value());
    p.paisagem = QMarginsF(
        spnMargem[5]->value(), spnMargem[4]->value(), spnMargem[6]->value(), spnMargem[7]->value());
    return p;
}

// Only the Atualizações and Pastas de Trabalho tabs are switched; the margins tab is not touched
// here.
void TPreferenciasForm::paginasLocais(bool habilitadas)
{
    tabAtualizacoes->setEnabled(habilitadas);
    tabPastas->setEnabled(habilitadas);
}

void TPreferenciasForm::dtsCadastroStateChange()
{
    // The base method sets the actions first. This override then disables Alterar for every
    // profile except ro_admin, ro_servico and ro_coleta, and it repeats on each state change.
    TDBForm::dtsCadastroStateChange();
    const QString &perfil = Sessao().UsuarioPerfil;
    if (perfil != QLatin1String("ro_admin") && perfil != QLatin1String("ro_servico")
        && perfil != QLatin1String("ro_coleta"))
        actAlterar->setEnabled(false);
}

void TPreferenciasForm::actAlterarExecute()
{
    TDBForm::actAlterarExecute();
    // Entering edit mode also unlocks the INI-backed tabs, so both stores are edited together.
    paginasLocais(true);
}

// The settings row in its transaction; only then the file.
void TPreferenciasForm::actSalvarExecute()
{
    // If the base save throws, the INI is not written and the tabs stay unlocked.
    TDBForm::actSalvarExecute();
    IniFile ini(ArquivoIniCliente());
    GravarPreferenciasLocais(ini, locais());
    QString erro;
    // By this point the settings row is already saved. A failed write throws with the file path
    // and message, skipping the relock below.
    if (!ini.salvar(&erro))
        throw Erro(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(ini.caminho(), erro));
    paginasLocais(false);
}

void TPreferenciasForm::actDesfazerExecute()
{
    TDBForm::actDesfazerExecute();
    // Rereading the INI undoes local edits the same way the base cancel undoes the row.
    lerLocais();
    paginasLocais(false);
}

void TPreferenciasForm::chkAutoUpdateClick()
{
    // The whole group, including path, URL and proxy fields, follows the check box.
    grpAtualizacao->setEnabled(chkAutoUpdate->isChecked());
}

void TPreferenciasForm::cdsCadastroconf_sg_fonte_padraoValidate(data::Field &campo)
{
    const QString fonte = campo.asString();
    // Only DUVAK and NUVA are refused here; VOSK passes this check.
    if (fonte == QLatin1String("DUVAK") || fonte == QLatin1String("NUVA")) {
        Mensagem(QStringLiteral("Não é possível mudar a fonte padrão para DUVAK ou NUVA!"),
            TipoMensagem::Erro, BotaoOk);
        // The message has already been shown, so the change is stopped through
        // data::silentAbort().
        data::silentAbort();
    }
}

// Each configured input's description in the last closed period.
void TPreferenciasForm::cdsCadastroCalcFields(data::ClientDataSet &ds)
{
    // The closed period is read once per row and used for all eight inputs.
    const packet::Value ano = ds.fieldByName(tb_config::conf_nr_ano_fechado)->value();
    const packet::Value mes = ds.fieldByName(tb_config::conf_nr_mes_fechado)->value();
    const packet::Value ordem = ds.fieldByName(tb_config::conf_nr_ordem_fechado)->value();
    for (const InsumoConfigurado &i : Insumos) {
        const QString fonte = ds.fieldByName(i.fonte)->asString();
        const qint64 codigo = ds.fieldByName(i.codigo)->asInteger();
        QString descricao;
        // A blank source or a code of zero or below leaves the description empty without querying
        // the server.
        if (!fonte.isEmpty() && codigo > 0)
            descricao = descricaoInsumo(fonte, codigo, ano, mes, ordem);
        // Writes to every calculated field, so an input cleared in edit mode also clears its
        // description.
        ds.fieldByName(QLatin1String(i.descricao))->setAsString(descricao);
    }
}

// Answers from the cache when it can, otherwise queries cdsInsumo by source, code and period.
QString TPreferenciasForm::descricaoInsumo(const QString &fonte, qint64 codigo,
    const packet::Value &ano, const packet::Value &mes, const packet::Value &ordem)
{
    // The cache key joins all five values; for example source "ABC", code 1234, year 2024, month
    // 3, order 1 gives "ABC|1234|2024|3|1".
    const QString chave = QStringLiteral("%1|%2|%3|%4|%5")
                              .arg(fonte, QString::number(codigo), packet::toText(ano),
                                  packet::toText(mes), packet::toText(ordem));
    const auto i = m_descricoes.find(chave);
    if (i != m_descricoes.end())
        return i->second;
    QString descricao;
    try {
        // The dataset is closed before its parameters are set, so open() runs the query again with
        // the new values.
        cdsInsumo->close();
        cdsInsumo->setParam(tb_fonte::font_sg_fonte, fonte);
        cdsInsumo->setParam(tb_insumo::insu_nr_codigo, codigo);
        cdsInsumo->setParam(tb_periodo::peri_nr_ano, ano);
        cdsInsumo->setParam(tb_periodo::peri_nr_mes, mes);
        cdsInsumo->setParam(tb_periodo::peri_nr_ordem, ordem);
        cdsInsumo->open();
        // No matching input in that period gives an empty description.
        if (!cdsInsumo->isEmpty())
            descricao = cdsInsumo->fieldByName(tb_insumo::insu_tx_descricao)->asString();
    } catch (const Erro &) {
        // an input the server can't read shows no description
    }
    // Empty results, including those after an Erro, are cached too, so that combination is not
    // queried again while the form lives.
    m_descricoes[chave] = descricao;
    return descricao;
}

} // namespace vosk::shell
