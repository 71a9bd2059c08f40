#include "client/budget/PlanilhaAdminLocal.h"

#include "client/budget/campos/CamposAdminLocal.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"

namespace vosk::budget {

namespace cadm = campos::adminlocal;

namespace {

std::optional<double> opcional(const data::ClientDataSet &ds, const QString &campo)
{
    const data::Field *f = ds.fieldByName(campo);
    return f->isNull() ? std::nullopt : std::optional<double>(f->asFloat());
}

QChar letra(const data::ClientDataSet &ds, const QString &campo)
{
    const QString t = ds.fieldByName(campo)->asString().trimmed();
    return t.isEmpty() ? QChar() : t.at(0);
}

QString texto(const data::ClientDataSet &ds, const QString &campo)
{
    return ds.fieldByName(campo)->asString().trimmed();
}

} // namespace

LinhaAdminLocal LerLinhaAdminLocal(const data::ClientDataSet &ds)
{
    LinhaAdminLocal l;
    l.codigo = int(ds.fieldByName(cadm::Codigo)->asInteger());
    l.numero = ds.fieldByName(cadm::Numero)->asString();
    l.fonte = texto(ds, cadm::Fonte);
    l.insumoServico = letra(ds, cadm::Marca);
    l.codigoInsumoServico = int(ds.fieldByName(cadm::CodigoInsumo)->asInteger());
    l.descricao = ds.fieldByName(cadm::Descricao)->asString();
    l.unidade = texto(ds, cadm::Unidade);
    l.quantidade = opcional(ds, cadm::Quantidade);
    l.prazo = opcional(ds, cadm::Prazo);
    l.valorUnitario = opcional(ds, cadm::Unitario);
    l.total = ds.fieldByName(cadm::Total)->asFloat();
    const QChar tipo = letra(ds, cadm::TipoValor);
    l.tipoValor = tipo.isNull() ? QChar(u'V') : tipo;
    return l;
}

void CopiarModeloAdminLocal(data::ClientDataSet &folha, data::ClientDataSet &modelo,
    const packet::Value &empreendimento, const std::function<void()> &precificar)
{
    const data::ControlesDesligados controles(folha);
    for (int r = 0; r < modelo.recordCount(); ++r) {
        LinhaAdminLocal m;
        modelo.withRecord(r, [&] { m = LerLinhaAdminLocal(modelo); });
        const auto definir = [&folha](const QString &campo, const packet::Value &v) {
            folha.fieldByName(campo)->setValue(v);
        };
        const auto acima = [&definir](const QString &campo, std::optional<double> v) {
            if (v && *v > 0)
                definir(campo, *v);
        };
        folha.append();
        definir(cadm::Empreendimento, empreendimento);
        definir(cadm::Codigo, qint64(m.codigo));
        definir(cadm::Numero, m.numero);
        definir(cadm::TipoValor, QString(m.tipoValor));
        if (m.codigoInsumoServico > 0) {
            definir(cadm::Marca,
                m.insumoServico.isNull() ? packet::Value()
                                         : packet::Value(QString(m.insumoServico)));
            definir(cadm::Fonte, m.fonte);
            definir(cadm::CodigoInsumo, qint64(m.codigoInsumoServico));
            if (precificar)
                precificar();
        }
        definir(cadm::Descricao, m.descricao);
        definir(cadm::Unidade, m.unidade);
        acima(cadm::Quantidade, m.quantidade);
        acima(cadm::Prazo, m.prazo);
        acima(cadm::Unitario, m.valorUnitario);
        // An item's total follows its own figures (its unit cost may come from the price).
        definir(cadm::Total,
            m.unidade.isEmpty() ? m.total : TotalLinhaAdminLocal(LerLinhaAdminLocal(folha)));
        folha.post();
    }
    folha.first();
}

} // namespace vosk::budget
