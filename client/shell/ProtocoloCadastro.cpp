#include "client/shell/ProtocoloCadastro.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/shell/Rotinas.h"
#include "core/Erro.h"

#include <QSet>

#include <vector>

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

// The names, in capitals, of the key fields of the master and of every dataset given: the fields
// whose values a save copies from a master row into its details.
QSet<QString> nomesChave(
    const data::ClientDataSet &mestre, const QList<data::ClientDataSet *> &conjuntos)
{
    QSet<QString> nomes;
    const auto juntar = [&nomes](const data::ClientDataSet &ds) {
        for (int i = 0; i < ds.fieldCount(); ++i) {
            if (ds.field(i)->key)
                nomes.insert(ds.field(i)->fieldName().toUpper());
        }
    };
    juntar(mestre);
    for (const data::ClientDataSet *ds : conjuntos)
        juntar(*ds);
    return nomes;
}

// Whether a row of the store, at any depth, may hold keys other than its masters': a row
// inserted, or one whose key cells no longer hold what was read. Every other row holds the keys
// the server read it with, which are its masters'.
bool chavesPodemFaltar(const data::RowStore &store, const QSet<QString> &chaves)
{
    std::vector<char> chave(size_t(store.fields.size()));
    for (qsizetype k = 0; k < store.fields.size(); ++k)
        chave[size_t(k)] = chaves.contains(store.fields.at(k).name.toUpper());
    for (data::RowId id = 0; id < data::RowId(store.states.size()); ++id) {
        const data::RowState *s = store.states[id].get();
        if (!s || s->deleted)
            continue;
        if (s->inserted || s->draft)
            return true;
        for (size_t k = 0; s->values && k < s->written.size() && k < chave.size(); ++k) {
            if (s->written[k] && chave[k] && !((*s->values)[k] == store.table.value(id, int(k))))
                return true;
        }
        for (const auto &d : s->details) {
            if (d && chavesPodemFaltar(*d, chaves))
                return true;
        }
    }
    return false;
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
    // A save of figures alone (no row inserted, no key changed) has nothing to copy: its
    // details, thousands of rows under every work, are not walked.
    if (mestre.rowStore() && !chavesPodemFaltar(*mestre.rowStore(), nomesChave(mestre, conjuntos)))
        return;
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
