/*
 * Supplies the building blocks every report layout uses: colours and fonts, period and
 * document-number text, and the company dataset with its calculated address. It also supplies band
 * pieces: shading, bars, captions, the company header, the footer and the count summary.
 * MontarLista assembles most of these into a list: it sets the paper, lays the company header and
 * puts the caption bar at the header's base. It then shades the detail and adds the footer,
 * leaving the detail's fields to the caller.
 */
#include "client/reports/RelatorioPadrao.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/tabelas/TbEmpresa.h"
#include "core/Formatos.h"

namespace vosk::reports {

QColor CorBGR(quint32 bgr)
{
    // The low byte is red, the next green and the third blue, so 0x0000FF gives pure red and
    // 0xFF0000 pure blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QColor CorSombreado()
{
    return CorBGR(15725294);
}

QColor CorBarra()
{
    return CorBGR(12766654);
}

QFont FonteCabecalho(bool negrito, double pontos)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

QFont FonteDetalhe(bool negrito, double pontos)
{
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

QString TextoPeriodo(int ano, int mes, int ordem)
{
    // Day one and midnight only make the date valid; just the month and year are printed.
    return formatarDataHora(QDateTime(QDate(ano, mes, 1), QTime(0, 0)), QStringLiteral("mmmm/yyyy"))
        + QLatin1Char('-') + QString::number(ordem);
}

QString FormatarCnpj(const QString &n)
{
    if (n.trimmed().isEmpty())
        return QString(); // a company without a number prints none, not the mask's punctuation
    // For example, "12345678000190" gives "12.345.678/0001-90". Only the emptiness test trims; the
    // cut itself uses the untrimmed text.
    return n.mid(0, 2) + QLatin1Char('.') + n.mid(2, 3) + QLatin1Char('.') + n.mid(5, 3)
        + QLatin1Char('/') + n.mid(8, 4) + QLatin1Char('-') + n.mid(12, 2);
}

QString FormatarCpf(const QString &n)
{
    if (n.trimmed().isEmpty())
        return QString();
    // For example, "12345678901" gives "123.456.789-01".
    return n.mid(0, 3) + QLatin1Char('.') + n.mid(3, 3) + QLatin1Char('.') + n.mid(6, 3)
        + QLatin1Char('-') + n.mid(9, 2);
}

QString EnderecoEmpresa(const data::ClientDataSet &empresa, NumeroEmpresa numero)
{
    // A column missing from the dataset reads as empty, so the separators around it still print.
    const auto campo = [&](QLatin1String nome) {
        const data::Field *f = empresa.findField(nome);
        return f ? f->displayText() : QString();
    };
    // An empty complement leaves two blanks between the street and the district.
    QString texto = campo(tb_empresa::empr_tx_endereco) + QLatin1Char(' ')
        + campo(tb_empresa::empr_tx_complemento) + QLatin1Char(' ')
        + campo(tb_empresa::empr_tx_bairro) + QLatin1Char(' ') + campo(tb_empresa::empr_tx_cidade)
        + QLatin1Char('-') + campo(tb_empresa::empr_sg_estado);
    // SemNumero fails both tests and adds nothing.
    if (numero == NumeroEmpresa::Formatado)
        texto += QStringLiteral(" CNPJ : ") + FormatarCnpj(campo(tb_empresa::empr_nr_cnpj_cpf));
    else if (numero == NumeroEmpresa::Simples)
        texto += QStringLiteral(" CNPJ : ") + campo(tb_empresa::empr_nr_cnpj_cpf);
    return texto;
}

void PrepararLista(data::ClientDataSet &cds, data::ConnectionBroker &broker, const QString &sql)
{
    // This only configures the dataset; opening it is left to the caller.
    cds.setRemoteServer(&broker);
    cds.setProviderName(QStringLiteral("dspSQL"));
    cds.setCommandText(sql);
}

void PrepararEmpresa(
    data::ClientDataSet &cds, data::ConnectionBroker &broker, NumeroEmpresa numero, bool vistas)
{
    // Joins the configuration row to the company whose code it names as the default.
    PrepararLista(cds, broker,
        vistas ? QStringLiteral("SELECT B.* FROM VW_CONFIG A, VW_EMPRESA B WHERE "
                                "A.CONF_NR_EMPRESA_PADRAO = B.EMPR_NR_CODIGO")
               : QStringLiteral("SELECT B.* FROM TB_CONFIG A, TB_EMPRESA B WHERE "
                                "A.CONF_NR_EMPRESA_PADRAO = B.EMPR_NR_CODIGO"));
    CalcularEndereco(cds, numero);
}

QString SqlEmpresas()
{
    return QStringLiteral("SELECT * FROM TB_EMPRESA order by empr_tx_nome ");
}

QString SqlEmpresa(qint64 codigo)
{
    return QStringLiteral("SELECT * FROM tb_empresa WHERE empr_nr_codigo = ")
        + QString::number(codigo);
}

void CalcularEndereco(data::ClientDataSet &cds, NumeroEmpresa numero)
{
    // Adding the field only when it is absent lets this run twice on one dataset without a
    // duplicate column. Assigning the handler replaces any earlier OnCalcFields.
    if (!cds.findField(QStringLiteral("Endereco_Empresa")))
        cds.addField(QStringLiteral("Endereco_Empresa"), packet::FieldType::String, 255,
            data::FieldKind::Calculated);
    cds.OnCalcFields = [numero](data::ClientDataSet &ds) {
        ds.fieldByName(QStringLiteral("Endereco_Empresa"))
            ->setAsString(EnderecoEmpresa(ds, numero));
    };
}

Shape *SombrearLinha(Band &band, double largura, bool &linhaBranca)
{
    // The shape starts at the band's height, and stretchWithBand makes it follow the band when a
    // memo grows it.
    Shape *s = band.addShape(0, 0, largura, band.height, Qt::white, Qt::white);
    s->stretchWithBand = true;
    // The flag is held by reference, so it must outlive the report. Starting it true makes the
    // first row printed white.
    s->beforePrint = [&linhaBranca](Item &item) {
        auto &shape = static_cast<Shape &>(item);
        shape.brush = shape.pen = linhaBranca ? QColor(Qt::white) : CorSombreado();
        linhaBranca = !linhaBranca;
    };
    return s;
}

Shape *Barra(Band &band, double topo, double largura, double altura)
{
    return band.addShape(0, topo, largura, altura, CorBarra(), CorBarra());
}

Text *Rotulo(Band &band, double esquerda, double topo, double largura, const QString &texto,
    Align alinhamento)
{
    Text *t = band.addText(esquerda, topo, largura, 4, texto);
    t->font = FonteCabecalho(true);
    t->align = alinhamento;
    return t;
}

Cabecalho CabecalhoEmpresa(
    Band &band, double largura, DataSource &empresa, const QString &titulo, OpcoesCabecalho opcoes)
{
    Cabecalho c;
    c.logo = band.addImage(0, 0, 34.6, 10.6);
    c.logo->field = tb_empresa::empr_im_logotipo;
    c.logo->source = &empresa;
    // The name and address start right of the 34.6 mm logo. The address wraps within 8 mm and
    // stops 45 mm before the right edge, clear of the date column.
    c.nome = band.addField(36, 0, largura / 2, 4.5, tb_empresa::empr_tx_nome);
    c.nome->source = &empresa;
    c.nome->font = FonteCabecalho(true);
    c.endereco = band.addField(36, 4.5, largura - 36 - 45, 4, QStringLiteral("Endereco_Empresa"));
    c.endereco->source = &empresa;
    c.endereco->font = FonteCabecalho(false, 7);
    c.endereco->wordWrap = true;
    c.endereco->height = 8;
    // The date, "Ref :" and "Moeda" stack 44 mm from the right edge, 4 mm apart, from y = 5.
    const double direita = largura - 44;
    c.titulo = band.addText(largura - 120, 0, 120, 5, titulo.toUpper());
    c.titulo->font = FonteCabecalho(true, 9);
    c.titulo->align = Align::Right;
    double y = 5;
    c.dataHora = band.addVariable(direita, y, 44, 4, SystemVariable::Kind::PrintDateTime);
    c.dataHora->font = FonteCabecalho();
    c.dataHora->align = Align::Right;
    y += 4;
    if (opcoes.referencia) {
        c.referencia = band.addText(direita, y, 44, 4, QStringLiteral("Ref : "));
        c.referencia->font = FonteCabecalho();
        c.referencia->align = Align::Right;
        y += 4;
    }
    if (opcoes.moeda) {
        c.moeda = band.addText(direita, y, 44, 4, QStringLiteral("Moeda : R$"));
        c.moeda->font = FonteCabecalho();
        c.moeda->align = Align::Right;
        y += 4;
    }
    // With no options y ends at 9, so base is 13; with one option it is 13.5, and with both 17 +
    // 0.5 = 17.5. The band's height only grows, so a band already taller keeps its room.
    c.base = std::max(y, 12.5) + 0.5;
    band.height = std::max(band.height, c.base);
    return c;
}

void RodapePadrao(Report &relatorio, const QString &produto, const QString &identificador)
{
    // The footer splits the usable width into thirds for the product, the page number and the
    // identifier; the last third ends 1 mm short.
    const double largura = LarguraUtil(relatorio);
    Band &b = relatorio.pageFooter;
    b.height = 5;
    Barra(b, 0.5, largura, 4.5);
    Text *esquerda = b.addText(1, 1, largura / 3, 3.5, produto);
    esquerda->name = QStringLiteral("Produto");
    esquerda->font = FonteDetalhe(false, 7);
    SystemVariable *pagina
        = b.addVariable(largura / 3, 1, largura / 3, 3.5, SystemVariable::Kind::PageNoDesc);
    pagina->font = FonteDetalhe(false, 7);
    pagina->align = Align::Center;
    Text *direita = b.addText(largura * 2 / 3, 1, largura / 3 - 1, 3.5, identificador);
    direita->name = QStringLiteral("Identificador");
    direita->font = FonteDetalhe(false, 7);
    direita->align = Align::Right;
}

double MontarLista(Report &r, QPageLayout::Orientation orientacao, DataSource &dados,
    DataSource &empresa, const QString &titulo, const std::vector<Coluna> &colunas,
    double alturaDetalhe, bool &linhaBranca, const QString &identificador,
    const OpcoesLista &opcoes, Cabecalho *cabecalho)
{
    // The paper comes first because LarguraUtil reads the page just set.
    r.setPaper(QPageSize::A4, orientacao);
    r.dataSource = &dados;
    const double w = LarguraUtil(r);
    const Cabecalho c = CabecalhoEmpresa(r.pageHeader, w, empresa, titulo, opcoes.cabecalho);
    if (cabecalho)
        *cabecalho = c;
    Barra(r.pageHeader, c.base, w, 5);
    for (const Coluna &col : colunas)
        Rotulo(r.pageHeader, col.esquerda, c.base + 0.5, col.largura, col.titulo, col.alinhamento);
    // The header ends 1 mm below the 5 mm caption bar.
    r.pageHeader.height = c.base + 6;
    r.detail.height = alturaDetalhe;
    SombrearLinha(r.detail, w, linhaBranca);
    RodapePadrao(r, opcoes.produto, identificador);
    return w;
}

Calc *TotalDeLinhas(Report &r, const QString &rotulo, const QString &campo)
{
    r.summary.height = 6;
    Barra(r.summary, 0.5, LarguraUtil(r), 5);
    // The caption box grows 2 mm per character plus 2: "Total" (5 characters) gives 12 mm, so the
    // count starts at 14 mm.
    const double largura = rotulo.size() * 2.0 + 2;
    Rotulo(r.summary, 1, 1, largura, rotulo);
    Calc *total = r.summary.addCalc(largura + 2, 1, 30, 4, Calc::Kind::Count, campo);
    total->font = FonteCabecalho(true);
    return total;
}

double LarguraUtil(const Report &relatorio)
{
    // A copy of the page layout is converted to millimetres, so the report's own units stay as
    // they are. A4 portrait is 210 mm wide before the margins.
    QPageLayout l = relatorio.page;
    l.setUnits(QPageLayout::Millimeter);
    return l.fullRect().width() - l.margins().left() - l.margins().right();
}

} // namespace vosk::reports
