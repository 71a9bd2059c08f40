/*
 * Adds items to a Report's bands in the shared header and detail fonts. MontarCabecalho stacks the
 * optional lines of the undertaking header under the company block, 4.5 mm apart, and returns the
 * height where MontarColunas draws the caption bar. Texts bound to a DataSource read their field
 * when printed, and the onGetText and beforePrint lambdas rewrite the text row by row. The lambdas
 * hold sources by pointer or reference, so those sources must outlive the report.
 */
#include "client/reports/LayoutEmpreendimento.h"

#include "client/reports/engine/Formatting.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "core/Extenso.h"

namespace vosk::reports::layout {

double MontarCabecalho(Report &r, const FontesCabecalho &f, const CabecalhoEmpreendimento &c)
{
    const double w = LarguraUtil(r);
    Band &h = r.pageHeader;
    const reports::Cabecalho base
        = CabecalhoEmpresa(h, w, f.empresa, c.titulo, {c.referencia, c.moeda});
    // Present only when the header asks for a reference. It shows the undertaking's "Referencia"
    // field with the label put in front, e.g. "Ref : " followed by the value.
    if (base.referencia) {
        base.referencia->field = QStringLiteral("Referencia");
        base.referencia->source = &f.empreendimento;
        const QString rotulo = c.rotuloReferencia;
        // The label is copied into the lambda, so the header settings `c` need not outlive the
        // report.
        base.referencia->onGetText = [rotulo](QString &t) { t.prepend(rotulo); };
    }
    double y = base.base;
    // With codigoDaObra set, the code line reads the work's totals row instead of the undertaking.
    DataSource *codigoDe = c.codigoDaObra ? &f.obra : &f.empreendimento;
    // Centred texts span the width less 60 mm at each side. The code line uses the left 60 mm.
    const double larguraCentro = w - 2 * 60;
    if (!c.rotuloCodigo.isEmpty()) {
        Legenda(h, 0, y, 40, c.rotuloCodigo, true);
        Text *codigo = Campo(h, 40, y, 20, tb_empreendimento::empr_nr_codigo,
            QStringLiteral("00000"), Align::Left, codigoDe);
        codigo->font = FonteCabecalho();
    }
    // ComCodigo puts code and description on one line: code 12 with description "Ponte" prints
    // "00012 - Ponte". Centrada uses a memo in the middle span, and Direita a right-aligned memo
    // over the last 150 mm.
    if (c.descricao == CabecalhoEmpreendimento::Descricao::ComCodigo) {
        Legenda(h, 0, y, 30, QStringLiteral("Empreendimento:"), true);
        Text *d = Campo(h, 30, y, w - 30, tb_empreendimento::empr_tx_descricao, {}, Align::Left,
            &f.empreendimento);
        d->font = FonteCabecalho();
        DataSource *empreendimento = &f.empreendimento;
        d->onGetText = [empreendimento](QString &t) {
            t = formatValue(empreendimento->value(tb_empreendimento::empr_nr_codigo),
                    QStringLiteral("00000"))
                + QStringLiteral(" - ") + t;
        };
    } else if (c.descricao != CabecalhoEmpreendimento::Descricao::Nenhuma) {
        const bool centro = c.descricao == CabecalhoEmpreendimento::Descricao::Centrada;
        Text *d = h.addMemo(centro ? 60 : w - 150, y, centro ? larguraCentro : 150, 4,
            tb_empreendimento::empr_tx_descricao);
        d->source = &f.empreendimento;
        d->font = FonteCabecalho(true);
        d->align = centro ? Align::Center : Align::Right;
    }
    // The first line always takes 4.5 mm, even with no code line and Descricao::Nenhuma.
    y += 4.5;
    if (c.obra) {
        Legenda(h, 0, y, 40, c.rotuloObra, true);
        Text *codigo = Campo(h, 40, y, 20, tb_empreendimento_obra::obra_nr_codigo,
            QStringLiteral("00"), Align::Left, &f.obra);
        codigo->font = FonteCabecalho();
        Text *d = h.addMemo(60, y, larguraCentro, 4, tb_empreendimento_obra::obra_tx_descricao);
        d->source = &f.obra;
        d->font = FonteCabecalho(true);
        d->align = Align::Center;
        y += 4.5;
    }
    if (c.enderecoObra) {
        Text *e = h.addMemo(60, y, larguraCentro, 4, QStringLiteral("Endereco_Obra"));
        e->source = &f.obra;
        e->font = FonteCabecalho();
        e->align = Align::Center;
        y += 4.5;
    }
    if (c.proposta) {
        Text *p = Campo(h, w - 100, y, 100, QStringLiteral("Data_Proposta"), {}, Align::Right,
            &f.empreendimento);
        p->font = FonteCabecalho(true);
        y += 4.5;
    }
    // Half a millimetre before the bar: a header with only its first line, starting at base b,
    // returns b + 5.
    return y + 0.5;
}

void MontarColunas(Report &r, double topo, const std::vector<ColunaRotulo> &colunas)
{
    Band &h = r.pageHeader;
    // The bar is 5 mm high. The captions sit 0.5 mm inside it, and the band's height is set to end
    // 0.5 mm below it, replacing any earlier height.
    Barra(h, topo, LarguraUtil(r), 5);
    for (const ColunaRotulo &c : colunas)
        Rotulo(h, c.esquerda, topo + 0.5, c.largura, c.titulo, c.alinhamento);
    h.height = topo + 5.5;
}

Text *MontarRodape(Report &r, const QString &identificador)
{
    RodapePadrao(r, QString::fromUtf8(ProdutoOrcamento), identificador);
    // Looks the product text up by the item name "Produto" in the footer that RodapePadrao has
    // just built.
    return static_cast<Text *>(r.pageFooter.item(QStringLiteral("Produto")));
}

Text *Campo(Band &b, double esquerda, double topo, double largura, const QString &campo,
    const QString &formato, Align alinhamento, DataSource *fonte)
{
    // Every field is 4 mm high.
    Text *t = b.addField(esquerda, topo, largura, 4, campo, formato);
    t->font = FonteDetalhe();
    t->align = alinhamento;
    t->source = fonte;
    return t;
}

Text *Legenda(Band &b, double esquerda, double topo, double largura, const QString &texto,
    bool negrito, Align alinhamento)
{
    Text *t = b.addText(esquerda, topo, largura, 4, texto);
    t->font = FonteCabecalho(negrito);
    t->align = alinhamento;
    return t;
}

Text *ValorPorExtensoMemo(
    Band &b, double esquerda, double topo, double largura, DataSource &fonte, const QString &campo)
{
    Text *t = b.addMemo(esquerda, topo, largura, 4, QString());
    t->font = FonteCabecalho();
    // The amount is read each time the memo prints. A Decimal keeps its exact value, and any other
    // value goes through double. `fonte` is held by reference, so it must outlive the report.
    t->beforePrint = [&fonte, campo](Item &item) {
        const QVariant v = fonte.value(campo);
        QString extenso;
        if (v.metaType() == QMetaType::fromType<Decimal>())
            extenso = ValorPorExtenso(v.value<Decimal>());
        else
            extenso = ValorPorExtenso(toDouble(v));
        static_cast<Text &>(item).text = QLatin1Char('(') + extenso.toLower() + QLatin1Char(')');
    };
    return t;
}

void Negrito(std::initializer_list<Text *> textos, bool negrito)
{
    for (Text *t : textos)
        t->font.setBold(negrito);
}

} // namespace vosk::reports::layout
