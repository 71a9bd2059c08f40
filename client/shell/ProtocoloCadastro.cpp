#include "client/shell/ProtocoloCadastro.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/shell/Rotinas.h"
#include "core/Erro.h"

namespace vosk::shell {

namespace {

QString literal(const data::Field &f)
{
    const packet::Value v = f.value();
    if (const auto *d = std::get_if<QDate>(&v))
        return QuotedStr(d->toString(QStringLiteral("yyyy-MM-dd")));
    if (const auto *dt = std::get_if<QDateTime>(&v))
        return QuotedStr(dt->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    if (const auto *t = std::get_if<QString>(&v))
        return QuotedStr(*t);
    if (const auto *b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("1") : QStringLiteral("0");
    return packet::toText(v);
}

} // namespace

QString MontarWhere(const data::ClientDataSet &cds, const QStringList &campos)
{
    QStringList partes;
    for (const QString &nome : campos) {
        const data::Field *f = cds.findField(nome.toUpper());
        if (!f)
            continue;
        if (f->isNull())
            throw Erro(QStringLiteral("O campo '%1' deve ter um valor.").arg(f->rotulo()));
        partes << nome + QStringLiteral(" = ") + literal(*f);
    }
    return partes.join(QStringLiteral(" AND "));
}

void CopiarChaves(data::ClientDataSet &mestre, data::ClientDataSet &detalhe, bool somenteDados)
{
    detalhe.checkBrowseMode();
    // the pairs of fields: the detail's field and the master's key field of the same name
    std::vector<std::pair<data::Field *, const data::Field *>> pares;
    for (int i = 0; i < detalhe.fieldCount(); ++i) {
        data::Field *f = detalhe.field(i);
        if (f->isCalculated() || (somenteDados && f->fieldKind() != data::FieldKind::Data))
            continue;
        const data::Field *m = mestre.findField(f->fieldName());
        if (m && m->key && !m->isCalculated())
            pares.emplace_back(f, m);
    }
    if (pares.empty() || detalhe.isEmpty())
        return;
    // The rows are read where they lie first: a detail of thousands of rows, all keyed
    // already (an undertaking saved again), is not walked with its cursor.
    bool faltaChave = false;
    for (int r = 0; r < detalhe.recordCount() && !faltaChave; ++r) {
        detalhe.withRecord(r, [&] {
            for (const auto &[f, m] : pares)
                faltaChave = faltaChave || f->value() != m->value();
        });
    }
    if (!faltaChave)
        return;
    const data::Bookmark posicao = detalhe.bookmark();
    data::ControlesDesligados desligados(detalhe);
    for (int n = 1; n <= detalhe.recordCount(); ++n) {
        detalhe.setRecNo(n);
        for (const auto &[f, m] : pares) {
            const packet::Value valor = m->value();
            if (f->value() == valor)
                continue;
            if (detalhe.state() == data::DataSetState::Browse)
                detalhe.edit();
            f->setValue(valor);
        }
        detalhe.checkBrowseMode();
    }
    if (detalhe.bookmarkValid(posicao))
        detalhe.gotoBookmark(posicao);
}

void CopiarChavesAninhadas(
    data::ClientDataSet &mestre, const QList<data::ClientDataSet *> &conjuntos)
{
    const auto detalhesDe = [&conjuntos](const data::ClientDataSet *m) {
        QList<data::ClientDataSet *> lista;
        for (data::ClientDataSet *ds : conjuntos) {
            if (ds->masterDataSet() == m && ds->active())
                lista << ds;
        }
        return lista;
    };
    for (data::ClientDataSet *detalhe : detalhesDe(&mestre)) {
        CopiarChaves(mestre, *detalhe, false);
        if (detalhesDe(detalhe).isEmpty() || detalhe->isEmpty())
            continue;
        const data::Bookmark posicao = detalhe->bookmark();
        for (int n = 1; n <= detalhe->recordCount(); ++n) {
            detalhe->setRecNo(n);
            CopiarChavesAninhadas(*detalhe, conjuntos);
        }
        if (detalhe->bookmarkValid(posicao))
            detalhe->gotoBookmark(posicao);
    }
}

} // namespace vosk::shell
