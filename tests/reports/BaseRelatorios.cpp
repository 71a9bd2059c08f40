/*
 * Builds what the price-base report tests run against. It starts a test server on the small price
 * base, writes extra rows with gravar(), creates a login and logs the broker in, then runs the
 * services batch over VOSK for one period. Any failure up to the batch's result is kept in m_erro,
 * which pronto() reads. Unless the server never started, it then sets up the scratch program
 * folder, its ini, the pictures folder with one picture and the dialogs' output paths. The dialogs
 * stay registered with the report engine until the destructor clears them.
 */
#include "tests/reports/BaseRelatorios.h"

#include "client/pricebase/ReorganizacaoServicos.h"
#include "client/reports/engine/Devices.h"
#include "client/shell/Rotinas.h"
#include "tests/fixtures/BasePrecosPequena.h"
#include "tests/shell/ClienteDeTeste.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace vosk;

// The login the constructor creates with the role ro_admin; the broker logs in with it and the
// batch runs under this name.
const QString BaseRelatorios::Usuario = QStringLiteral("relator");
const QString BaseRelatorios::Senha = QStringLiteral("imprimir");

namespace {

// The complementary description of VOSK 11, as the services window's editor stores it.
const QByteArray DescricaoAlvenaria
    = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Alvenaria de tijolos "
      "\\b cer\\'e2micos\\b0  assentados com argamassa 1:4.\\par Inclui o andaime e a limpeza.}";

} // namespace

BaseRelatorios::BaseRelatorios()
{
    // A throw anywhere in this block is kept in m_erro, and the folder and dialog setup after it
    // still runs.
    try {
        m_srv = std::make_unique<ServidorDeTeste>(fixtures::BancoModeloBasePequena());
        // A server that did not start leaves the constructor here: no folder, ini, picture or
        // dialogs are set up, and pronto() is false.
        if (!m_srv->pronto()) {
            m_erro = m_srv->erro();
            return;
        }
        m_srv->criarUsuario(Usuario, Senha, QStringLiteral("ro_admin"));
        // The rows are written before the login and the batch, so the batch runs over a database
        // that already holds them.
        gravar();
        entrarComSessao(m_broker, m_srv->porta(), Usuario, Senha);
        pricebase::ReorganizacaoServicos lote(m_broker);
        lote.DefinirUsuario(Usuario, QStringLiteral("ESTACAO-01"));
        // One period is asked for, so a clean run returns exactly one result with no warnings;
        // anything else marks the base as not ready.
        const QList<pricebase::ResultadoPeriodo> r
            = lote.Executar(QStringLiteral("VOSK"), {fixtures::Fevereiro2024});
        if (r.size() != 1 || !r.first().avisos.isEmpty())
            m_erro = QStringLiteral("o cálculo de fevereiro não terminou limpo");
    } catch (const std::exception &e) {
        m_erro = QString::fromUtf8(e.what());
    }
    // The program folder is set before ArquivoIniCliente is asked for the ini's path; if the ini
    // cannot be opened, nothing is written and no error is recorded.
    shell::DefinirPastaPrograma(m_pasta.path());
    QDir(m_pasta.path()).mkpath(QStringLiteral("img"));
    QFile ini(shell::ArquivoIniCliente());
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[VOSK]\nIMAGENS=" + pastaImagens().toUtf8() + "\n");
    QImage foto(120, 90, QImage::Format_RGB32);
    foto.fill(QColor(200, 120, 60));
    // The picture carries VOSK 11's code, the service that gravar gives the rich-text description.
    foto.save(QDir(pastaImagens()).filePath(QStringLiteral("SV-VOSK-000011-01.jpg")), "JPG");
    dialogos.arquivo = QDir(m_pasta.path()).filePath(QStringLiteral("relatorio.pdf"));
    dialogos.impressao = QDir(m_pasta.path()).filePath(QStringLiteral("impressora.pdf"));
    // Every report device dialog is answered by this object until the destructor unregisters it.
    vosk::reports::setReportDialogs(&dialogos);
}

BaseRelatorios::~BaseRelatorios()
{
    vosk::reports::setReportDialogs(nullptr);
}

QString BaseRelatorios::pastaImagens() const
{
    return QDir(m_pasta.path()).filePath(QStringLiteral("img"));
}

void BaseRelatorios::gravar()
{
    ServidorDeTeste &s = *m_srv;
    s.executar(QStringLiteral("UPDATE tb_config SET conf_nr_empresa_padrao = 1"));
    // Company 1 is the default set just above. The logo is the small BMP from apoio::logotipo,
    // bound as a parameter because it is binary.
    s.executar(QStringLiteral("INSERT INTO tb_empresa VALUES (1, 'Secretaria de Obras', "
                              "'Rua A, 10', NULL, 'Centro', 'Cidade', 'SP', '12345678000195', "
                              "'123.456', 'J', :logo, 'S')"),
        {{QStringLiteral("logo"), apoio::logotipo()}});
    // The rich text is bound as a parameter, so its braces and backslashes reach the column
    // unchanged.
    s.executar(QStringLiteral("UPDATE tb_servico SET serv_tx_descricao_complementar = :d "
                              "WHERE font_sg_fonte = 'VOSK' AND serv_nr_codigo = 11"),
        {{QStringLiteral("d"), DescricaoAlvenaria}});
    // A disabled input: listed, not counted in its group's heading.
    s.executar(QStringLiteral(
        "INSERT INTO tb_insumo (font_sg_fonte, insu_nr_codigo, insu_tx_descricao, "
        "insu_tx_descricao_coleta, insu_sg_unidade, insu_sg_unidade_coleta, gpin_nr_codigo, "
        "insu_in_desativado, insu_in_cesta_basica) VALUES ('VOSK', 9, 'Locação de betoneira', "
        "'Locação de betoneira', 'mês', 'mês', 41, 'S', 'N')"));
    s.executar(QStringLiteral("UPDATE tb_insumo SET insu_in_cesta_basica = 'S' WHERE "
                              "font_sg_fonte = 'VOSK' AND insu_nr_codigo IN (1, 2)"));

    // The BDI model: three cost groups, one sale group; a row of kind 'N' with a group and a
    // row of group 0 that count for nothing.
    const char *const bdi[][6] = {
        {"1", "01000000000", "DESPESAS INDIRETAS", "", "N", "0"},
        {"2", "01001000000", "Administração central", "%", "C", "1|4.0000"},
        {"3", "01002000000", "Seguros e garantias", "%", "C", "1|0.8000"},
        {"4", "01003000000", "Riscos", "%", "C", "1|1.2700"},
        {"5", "02000000000", "DESPESAS FINANCEIRAS", "", "N", "0"},
        {"6", "02001000000", "Despesas financeiras", "%", "C", "2|1.2300"},
        {"7", "03000000000", "LUCRO", "", "N", "0"},
        {"8", "03001000000", "Lucro", "%", "C", "3|7.4000"},
        {"9", "04000000000", "IMPOSTOS", "", "N", "0"},
        {"10", "04001000000", "PIS", "%", "F", "4|0.6500"},
        {"11", "04002000000", "COFINS", "%", "F", "4|3.0000"},
        {"12", "04003000000", "ISS sobre o faturamento da obra, retido na fonte", "%", "F",
            "4|2.0000"},
        {"13", "05000000000", "Observação sem incidência", "%", "N", "5|1.0000"},
        {"14", "05001000000", "Taxa fora dos grupos", "%", "C", "0|9.0000"},
    };
    // Each row's last field is 'group|percentage': "1|4.0000" gives incidence group 1 at 4.0000 %.
    // "0" has no second part, so value(1, "0") makes its percentage 0. An empty unit becomes a
    // null value. Description and unit are bound as parameters for their accents; the other fields
    // are ASCII and spliced into the text.
    for (const auto &l : bdi) {
        const QStringList grupo = QString::fromLatin1(l[5]).split(u'|');
        s.executar(QStringLiteral("INSERT INTO tb_bdi (bdii_nr_codigo, bdii_nr_item, "
                                  "bdii_tx_descricao, bdii_sg_unidade, bdii_in_tipo, "
                                  "bdii_vl_incidencia, bdii_pr_incidencia) VALUES (%1, '%2', :d, "
                                  ":u, '%3', %4, %5)")
                       .arg(QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[4]),
                           grupo.value(0), grupo.value(1, QStringLiteral("0"))),
            {{QStringLiteral("d"), QString::fromUtf8(l[2])},
                {QStringLiteral("u"),
                    *l[3] ? packet::Value(QString::fromUtf8(l[3])) : packet::Value()}});
    }

    // February's social charges, hourly and monthly.
    for (const char *tabela : {"tb_encargo_social", "tb_encargo_social_2"}) {
        // Each group's value is its items' sum: A is 20.0000 + 0.8000 = 20.8000, and B is its one
        // item, 17.9000. Empty formulas and signs go in as nulls, and both tables get the same
        // five rows.
        const char *const linhas[][6] = {
            {"01", "GRUPO A", "%", "A1+A2", "20.8000", ""},
            {"01.01", "INSS", "%", "", "20.0000", "+"},
            {"01.02", "SESI", "%", "", "0.8000", "+"},
            {"02", "GRUPO B", "%", "B1", "17.9000", ""},
            {"02.01", "Repouso semanal remunerado e feriados, com a incidência do grupo A", "%", "",
                "17.9000", "+"},
        };
        for (const auto &l : linhas)
            s.executar(QStringLiteral("INSERT INTO %1 (peri_nr_ano, peri_nr_mes, peri_nr_ordem, "
                                      "enci_nr_item, enci_tx_descricao, enci_sg_unidade, "
                                      "enci_tx_formula, enci_vl_item, enci_in_sinal) VALUES "
                                      "(2024, 2, 1, '%2', :d, '%3', :f, %4, :s)")
                           .arg(QLatin1String(tabela), QLatin1String(l[0]), QLatin1String(l[2]),
                               QLatin1String(l[4])),
                {{QStringLiteral("d"), QString::fromUtf8(l[1])},
                    {QStringLiteral("f"),
                        *l[3] ? packet::Value(QString::fromUtf8(l[3])) : packet::Value()},
                    {QStringLiteral("s"),
                        *l[5] ? packet::Value(QString::fromUtf8(l[5])) : packet::Value()}});
    }

    // The managing team's sheet and the support equipment's.
    const QString adm = QStringLiteral(
        "INSERT INTO tb_admin_local_0%1 (adlc_nr_codigo, adlc_nr_item, adlc_in_item, "
        "font_sg_fonte, adlc_nr_cod_insu_serv, adlc_tx_descricao, adlc_sg_unidade, "
        "adlc_qn_quantidade, adlc_vl_unitario) VALUES ");
    // The first character of each entry is the sheet's number and the rest its VALUES tuple:
    // "1(...)" goes to tb_admin_local_01 and "3(...)" to tb_admin_local_03. Only one character is
    // read, so a sheet number must be a single digit.
    for (const char *linha :
        {"1(1, '01000000000', 'G', NULL, NULL, 'EQUIPE DIRIGENTE', NULL, 1, NULL)",
            "1(2, '01001000000', 'I', 'VOSK', 4, 'Engenheiro residente', 'mês', 1, 12500.00)",
            "1(3, '01002000000', 'I', NULL, 0, 'Encarregado geral', 'mês', 1, 4800.50)",
            "3(1, '01000000000', 'G', NULL, NULL, 'EQUIPAMENTOS', NULL, 1, NULL)",
            "3(2, '01001000000', 'I', 'VOSK', 6, 'Retroescavadeira sobre rodas', 'h', 1, "
            "150.00)"}) {
        const QString l = QString::fromUtf8(linha);
        s.executar(adm.arg(l.left(1)) + l.mid(1));
    }
}
