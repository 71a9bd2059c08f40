#include "client/budget/PlanilhaOrcamento.h"

#include "client/budget/calc/NumeroItem.h"
#include "client/budget/campos/CamposOrcamento.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/data/RowStore.h"

#include <QHash>

namespace vosk::budget {

using data::ClientDataSet;
using data::Field;
namespace corc = campos::orcamento;

namespace {

const QString Recolhido = QStringLiteral("+");
const QString Expandido = QStringLiteral("-");
const QString Oculto = QStringLiteral("E");

// Every row in the record order while it lives, so rewriting numbers moves no row; the order,
// the filter and the views come back at its end.
class TodasLinhas
{
public:
    explicit TodasLinhas(ClientDataSet &ds)
        : m_ds(ds)
        , m_indice(ds.indexName())
        , m_campos(ds.indexFieldNames())
        , m_filtrado(ds.filtered())
        , m_quieto(ds)
    {
        if (m_filtrado)
            m_ds.setFiltered(false);
        m_ds.setIndexName(QString());
    }
    ~TodasLinhas()
    {
        if (!m_indice.isEmpty())
            m_ds.setIndexName(m_indice);
        else if (!m_campos.isEmpty())
            m_ds.setIndexFieldNames(m_campos);
        if (m_filtrado)
            m_ds.setFiltered(true);
    }
    TodasLinhas(const TodasLinhas &) = delete;
    TodasLinhas &operator=(const TodasLinhas &) = delete;

private:
    ClientDataSet &m_ds;
    QString m_indice;
    QString m_campos;
    bool m_filtrado;
    data::ControlesDesligados m_quieto; // the views wake after the order and the filter are back
};

struct Campos
{
    Field *codigo, *numero, *item, *identacao;
    explicit Campos(const ClientDataSet &ds)
        : codigo(ds.fieldByName(corc::Codigo))
        , numero(ds.fieldByName(corc::Item))
        , item(ds.fieldByName(corc::TipoItem))
        , identacao(ds.fieldByName(corc::Identacao))
    { }
    bool grupo() const { return item->asString() == QLatin1String("G"); }
};

void definirMarca(Field *f, const QString &marca)
{
    if (f->asString() == marca)
        return;
    if (marca.isEmpty())
        f->clear();
    else
        f->setAsString(marca);
}

// The positions of the columns that make a row's place in the sheet: number, kind, indent,
// text and unit.
std::vector<int> ColunasEstrutura(const data::RowStore &s)
{
    std::vector<int> colunas;
    for (const QString &nome :
        {corc::Item, corc::TipoItem, corc::Identacao, corc::Descricao, corc::Unidade}) {
        for (int i = 0; i < s.fields.size(); ++i) {
            if (s.fields[i].name.compare(nome, Qt::CaseInsensitive) == 0)
                colunas.push_back(i);
        }
    }
    return colunas;
}

} // namespace

Planilha LerPlanilha(ClientDataSet &orc)
{
    Planilha linhas;
    if (!orc.active())
        return linhas;
    const Campos c(orc);
    const bool filtrado = orc.filtered();
    const qint64 atual = orc.isEmpty() ? -1 : c.codigo->asInteger();
    {
        const data::ControlesDesligados quieto(orc);
        if (filtrado)
            orc.setFiltered(false);
        linhas.reserve(orc.recordCount());
        for (int r = 0; r < orc.recordCount(); ++r) {
            orc.withRecord(r, [&] {
                linhas.append({c.numero->asString(), c.grupo(), c.identacao->asString() == Oculto,
                    int(c.codigo->asInteger())});
            });
        }
        if (filtrado) {
            orc.setFiltered(true);
            if (atual >= 0)
                orc.locate(corc::Codigo, {atual});
        }
    }
    return OrdenarPlanilha(linhas);
}

void AplicarPlanilha(ClientDataSet &orc, const ResultadoPlanilha &resultado)
{
    QHash<int, const LinhaPlanilha *> novas;
    for (const LinhaPlanilha &l : resultado.linhas)
        novas.insert(l.id, &l);
    const Campos c(orc);
    {
        TodasLinhas todas(orc);
        for (int r = orc.recordCount() - 1; r >= 0; --r) {
            int codigo = 0;
            orc.withRecord(r, [&] { codigo = int(c.codigo->asInteger()); });
            if (novas.contains(codigo))
                continue;
            orc.setRecNo(r + 1);
            orc.deleteRecord();
        }
        for (int r = 0; r < orc.recordCount(); ++r) {
            const LinhaPlanilha *nova = nullptr;
            QString numero, marca;
            bool grupo = false;
            orc.withRecord(r, [&] {
                nova = novas.value(int(c.codigo->asInteger()));
                numero = c.numero->asString();
                marca = c.identacao->asString();
                grupo = c.grupo();
            });
            if (!nova)
                continue;
            QString novaMarca = marca;
            if (nova->oculta)
                novaMarca = Oculto;
            else if (marca == Oculto)
                novaMarca = grupo ? Expandido : QString();
            if (numero == nova->numero && novaMarca == marca)
                continue;
            orc.setRecNo(r + 1);
            orc.edit();
            if (numero != nova->numero)
                c.numero->setAsString(nova->numero);
            definirMarca(c.identacao, novaMarca);
            orc.post();
        }
    }
    if (resultado.idAtual >= 0)
        IrParaLinha(orc, resultado.idAtual);
}

int MaiorCodigoLinha(ClientDataSet &orc)
{
    int maior = 0;
    for (const LinhaPlanilha &l : LerPlanilha(orc))
        maior = std::max(maior, l.id);
    return maior;
}

void AlternarGrupo(ClientDataSet &orc, int codigo, bool recolher)
{
    const Campos c(orc);
    {
        TodasLinhas todas(orc);
        orc.setIndexFieldNames(corc::Item);
        if (!orc.locate(corc::Codigo, {qint64(codigo)}))
            return;
        orc.edit();
        definirMarca(c.identacao, recolher ? Recolhido : Expandido);
        orc.post();
        const QString prefixo = PrefixoItem(c.numero->asString());
        for (orc.next(); !orc.eof(); orc.next()) {
            if (!c.numero->asString().startsWith(prefixo))
                break;
            const QString marca = recolher ? Oculto : (c.grupo() ? Expandido : QString());
            if (c.identacao->asString() == marca)
                continue;
            orc.edit();
            definirMarca(c.identacao, marca);
            orc.post();
        }
    }
    IrParaLinha(orc, codigo);
}

QSet<int> LinhasSemTexto(ClientDataSet &orc)
{
    QSet<int> vazias;
    const Campos c(orc);
    const Field *descricao = orc.fieldByName(corc::Descricao);
    const Field *unidade = orc.fieldByName(corc::Unidade);
    TodasLinhas todas(orc);
    for (int r = 0; r < orc.recordCount(); ++r) {
        orc.withRecord(r, [&] {
            if (descricao->asString().trimmed().isEmpty()
                && unidade->asString().trimmed().isEmpty())
                vazias.insert(int(c.codigo->asInteger()));
        });
    }
    return vazias;
}

bool EstruturaAlterada(const ClientDataSet &orc)
{
    const data::RowStore *s = orc.rowStore();
    if (!s)
        return false;
    const std::vector<int> colunas = ColunasEstrutura(*s);
    for (const data::RowId id : s->order) {
        const data::RowState *r = s->state(id);
        if (!r || !r->pending())
            continue;
        if (r->inserted || r->deleted)
            return true;
        for (const int k : colunas) {
            if (!(s->value(id, k) == s->table.value(id, k)))
                return true;
        }
    }
    return false;
}

std::optional<QSet<int>> GruposAlterados(const ClientDataSet &orc)
{
    QSet<int> grupos;
    const data::RowStore *s = orc.rowStore();
    if (!s)
        return grupos;
    const std::vector<int> colunas = ColunasEstrutura(*s);
    int numero = -1;
    for (int i = 0; i < s->fields.size(); ++i) {
        if (s->fields[i].name.compare(corc::Item, Qt::CaseInsensitive) == 0)
            numero = i;
    }
    if (numero < 0)
        return std::nullopt;
    // The group of a number (a level-1 row's own when `nivelUm`); false for a row without
    // number, or a level-1 row that moves the groups after it.
    const auto grupoDe = [&grupos](const packet::Value &valor, bool nivelUm) {
        const QString texto = packet::toText(valor);
        if (texto.trimmed().isEmpty() || (!nivelUm && NivelItem(texto) == 1))
            return false;
        grupos.insert(ContadoresItemDe(texto)[0]);
        return true;
    };
    for (const data::RowId id : s->order) {
        const data::RowState *r = s->state(id);
        if (!r || !r->pending())
            continue;
        if (r->inserted || r->deleted) {
            if (!grupoDe(r->deleted ? s->table.value(id, numero) : s->value(id, numero), false))
                return std::nullopt;
            continue;
        }
        if (std::none_of(colunas.begin(), colunas.end(),
                [&](int k) { return !(s->value(id, k) == s->table.value(id, k)); }))
            continue;
        const bool renumerada = !(s->value(id, numero) == s->table.value(id, numero));
        if (!grupoDe(s->value(id, numero), !renumerada)
            || !grupoDe(s->table.value(id, numero), !renumerada))
            return std::nullopt;
    }
    return grupos;
}

namespace {

// Inserts count from depth `insercoes` on (0: the undertaking itself).
bool excluiOuInsere(const data::RowStore &s, int profundidade, int insercoes)
{
    for (const auto &estado : s.states) {
        if (!estado || estado->draft)
            continue;
        if (estado->deleted || (estado->inserted && profundidade >= insercoes))
            return true;
        for (const auto &detalhe : estado->details) {
            if (detalhe && excluiOuInsere(*detalhe, profundidade + 1, insercoes))
                return true;
        }
    }
    return false;
}

} // namespace

bool ExcluiOuInsereAbaixoDasObras(const data::RowStore &empreendimento)
{
    return excluiOuInsere(empreendimento, 0, 2);
}

bool ExcluiOuInsere(const data::RowStore &empreendimento)
{
    return excluiOuInsere(empreendimento, 0, 0);
}

bool IrParaLinha(ClientDataSet &orc, int codigo)
{
    if (!orc.isEmpty() && orc.fieldByName(corc::Codigo)->asInteger() == codigo) {
        return true;
    }
    return orc.locate(corc::Codigo, {qint64(codigo)});
}

} // namespace vosk::budget
