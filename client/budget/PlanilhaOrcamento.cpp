#include "client/budget/PlanilhaOrcamento.h"

#include "client/budget/calc/NumeroItem.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/data/Formato.h"
#include "client/data/RowStore.h"
#include "client/data/Valores.h"
#include "client/tabelas/TbEmpreendimentoObra.h"
#include "client/tabelas/TbEmpreendimentoObraOrca.h"

#include <QHash>

#include <optional>

namespace vosk::budget {

using data::ClientDataSet;
using data::Field;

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
        : codigo(ds.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo))
        , numero(ds.fieldByName(tb_empreendimento_obra_orca::orca_nr_item))
        , item(ds.fieldByName(tb_empreendimento_obra_orca::orca_in_item))
        , identacao(ds.fieldByName(tb_empreendimento_obra_orca::orca_in_identacao))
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

// A column of the store's rows by its name; -1 when absent.
int colunaDe(const data::RowStore &s, const QString &nome)
{
    for (int i = 0; i < s.fields.size(); ++i) {
        if (s.fields[i].name.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A cell's text as its field reads it (Field::asString).
QString textoDe(const packet::Value &v)
{
    if (const auto *t = std::get_if<QString>(&v))
        return *t;
    return data::textoSimples(v);
}

// A row of the work read off the store, as the cursor would show it.
struct LinhaGuardada
{
    LinhaPlanilha linha;
    QString marca; // ORCA_IN_IDENTACAO
    bool semNumero = false; // the number is null (not merely empty)
};

// Calls `f` with every row of the work (deleted ones left out) in record order, read where it
// lies: no cursor moves and no view is rebuilt; `f` returns false to stop. False, without a
// call, when the dataset has no rows store or lacks one of the columns.
template<class F> bool ParaCadaLinhaGuardada(const ClientDataSet &orc, F &&f)
{
    const data::RowStore *s = orc.rowStore();
    if (!s)
        return false;
    const int codigo = colunaDe(*s, tb_empreendimento_obra_orca::orca_nr_codigo);
    const int numero = colunaDe(*s, tb_empreendimento_obra_orca::orca_nr_item);
    const int item = colunaDe(*s, tb_empreendimento_obra_orca::orca_in_item);
    const int identacao = colunaDe(*s, tb_empreendimento_obra_orca::orca_in_identacao);
    if (codigo < 0 || numero < 0 || item < 0 || identacao < 0)
        return false;
    LinhaGuardada l;
    for (const data::RowId id : s->order) {
        if (s->deleted(id))
            continue;
        const packet::Value n = s->value(id, numero);
        l.semNumero = std::holds_alternative<std::monostate>(n);
        l.linha.numero = textoDe(n);
        l.linha.grupo = textoDe(s->value(id, item)) == QLatin1String("G");
        l.marca = textoDe(s->value(id, identacao));
        l.linha.oculta = l.marca == Oculto;
        l.linha.id = int(data::paraInteiro(s->value(id, codigo)));
        if (!f(std::as_const(l)))
            break;
    }
    return true;
}

// Whether the rows the cursor shows without its filter are the rows of the store in the order
// of their numbers, ties in record order: the cursor is filtered (taking the filter off rebuilds
// its rows in that order) and ordered by the number alone, ascending (set by field name, or the
// sheet's index of that name, which the undertaking's datasets declare ascending).
bool PorNumeroSemFiltro(const ClientDataSet &orc)
{
    const QStringList campos = orc.indexFields();
    return orc.filtered() && campos.size() == 1
        && campos.front().compare(tb_empreendimento_obra_orca::orca_nr_item, Qt::CaseInsensitive)
        == 0
        && (orc.indexName().isEmpty()
            || orc.indexName() == tb_empreendimento_obra_orca::orca_nr_item);
}

// The row's new mark: hidden ('E') as the result says, a row shown again as a group '-' and
// as an item without mark, any other mark kept.
QString NovaMarca(const QString &marca, bool grupo, const LinhaPlanilha &nova)
{
    if (nova.oculta)
        return Oculto;
    if (marca == Oculto)
        return grupo ? Expandido : QString();
    return marca;
}

// Whether writing the result would change nothing: no row deleted, no number or mark written
// (false when the rows cannot be read off the store).
bool NadaMuda(const ClientDataSet &orc, const QHash<int, const LinhaPlanilha *> &novas)
{
    bool nada = true;
    const bool lidas = ParaCadaLinhaGuardada(orc, [&](const LinhaGuardada &l) {
        const LinhaPlanilha *nova = novas.value(l.linha.id);
        nada = nova && l.linha.numero == nova->numero
            && NovaMarca(l.marca, l.linha.grupo, *nova) == l.marca;
        return nada;
    });
    return lidas && nada;
}

// The positions of the columns that make a row's place in the sheet: number, kind, indent,
// text and unit.
std::vector<int> ColunasEstrutura(const data::RowStore &s)
{
    std::vector<int> colunas;
    for (QLatin1String nome :
        {tb_empreendimento_obra_orca::orca_nr_item, tb_empreendimento_obra_orca::orca_in_item,
            tb_empreendimento_obra_orca::orca_in_identacao,
            tb_empreendimento_obra_orca::orca_tx_descricao,
            tb_empreendimento_obra_orca::orca_sg_unidade}) {
        if (const int i = colunaDe(s, nome); i >= 0)
            colunas.push_back(i);
    }
    return colunas;
}

} // namespace

Planilha LerPlanilha(ClientDataSet &orc)
{
    Planilha linhas;
    if (!orc.active())
        return linhas;
    // Rows without number first, as the index puts a null before an empty text; the sort by
    // number keeps the record order of the rest.
    Planilha numeradas;
    if (orc.state() == data::DataSetState::Browse && PorNumeroSemFiltro(orc)
        && ParaCadaLinhaGuardada(orc, [&](const LinhaGuardada &l) {
               (l.semNumero ? linhas : numeradas).append(l.linha);
               return true;
           })) {
        linhas.append(std::move(numeradas));
        // The walk below ends with a locate, which clears the cursor's first and last marks.
        if ((orc.bof() || orc.eof()) && !orc.isEmpty())
            orc.locate(tb_empreendimento_obra_orca::orca_nr_codigo,
                {orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)->asInteger()});
        return OrdenarPlanilha(linhas);
    }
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
                orc.locate(tb_empreendimento_obra_orca::orca_nr_codigo, {atual});
        }
    }
    return OrdenarPlanilha(linhas);
}

void AplicarPlanilha(ClientDataSet &orc, const ResultadoPlanilha &resultado)
{
    QHash<int, const LinhaPlanilha *> novas;
    novas.reserve(resultado.linhas.size());
    for (const LinhaPlanilha &l : resultado.linhas)
        novas.insert(l.id, &l);
    if (orc.state() == data::DataSetState::Browse && NadaMuda(orc, novas)) {
        // Nothing to write: the cursor ends where the writing would leave it (a filtered
        // cursor on its first row before going to the result's row).
        if (orc.filtered())
            orc.first();
        if (resultado.idAtual >= 0)
            IrParaLinha(orc, resultado.idAtual);
        return;
    }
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
            const QString novaMarca = NovaMarca(marca, grupo, *nova);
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
    if (const data::RowStore *s = orc.rowStore()) {
        const int codigo = colunaDe(*s, tb_empreendimento_obra_orca::orca_nr_codigo);
        for (const data::RowId id : s->order) {
            if (codigo >= 0 && s->deleted(id))
                maior = std::max(maior, int(data::paraInteiro(s->value(id, codigo))));
        }
    }
    return maior;
}

void AlternarGrupo(ClientDataSet &orc, int codigo, bool recolher)
{
    const Campos c(orc);
    {
        TodasLinhas todas(orc);
        orc.setIndexFieldNames(tb_empreendimento_obra_orca::orca_nr_item);
        if (!orc.locate(tb_empreendimento_obra_orca::orca_nr_codigo, {qint64(codigo)}))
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
    if (const data::RowStore *s = orc.rowStore(); s && orc.state() == data::DataSetState::Browse) {
        const int codigo = colunaDe(*s, tb_empreendimento_obra_orca::orca_nr_codigo);
        const int descricao = colunaDe(*s, tb_empreendimento_obra_orca::orca_tx_descricao);
        const int unidade = colunaDe(*s, tb_empreendimento_obra_orca::orca_sg_unidade);
        if (codigo >= 0 && descricao >= 0 && unidade >= 0) {
            for (const data::RowId id : s->order) {
                if (!s->deleted(id)
                    && QStringView(textoDe(s->value(id, descricao))).trimmed().isEmpty()
                    && QStringView(textoDe(s->value(id, unidade))).trimmed().isEmpty())
                    vazias.insert(int(data::paraInteiro(s->value(id, codigo))));
            }
            return vazias;
        }
    }
    const Campos c(orc);
    const Field *descricao = orc.fieldByName(tb_empreendimento_obra_orca::orca_tx_descricao);
    const Field *unidade = orc.fieldByName(tb_empreendimento_obra_orca::orca_sg_unidade);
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
    return s && EstruturaAlterada(*s);
}

bool EstruturaAlterada(const data::RowStore &s)
{
    const std::vector<int> colunas = ColunasEstrutura(s);
    for (const data::RowId id : s.order) {
        const data::RowState *r = s.state(id);
        if (!r || !r->pending())
            continue;
        if (r->inserted || r->deleted)
            return true;
        for (const int k : colunas) {
            if (!(s.value(id, k) == s.table.value(id, k)))
                return true;
        }
    }
    return false;
}

QHash<int, const data::RowStore *> PlanilhasDasObras(
    const ClientDataSet &obras, const ClientDataSet &orc)
{
    QHash<int, const data::RowStore *> planilhas;
    const data::RowStore *s = obras.rowStore();
    const data::RowStore *atual = orc.rowStore();
    const int codigo = s ? colunaDe(*s, tb_empreendimento_obra::obra_nr_codigo) : -1;
    if (!atual || codigo < 0)
        return planilhas;
    // A work's nested stores are made together, one per dataset field: the budget rows' place
    // among them is where the current work's are.
    std::optional<size_t> posicao;
    for (const data::RowId id : s->order) {
        const data::RowState *r = s->state(id);
        for (size_t k = 0; r && !posicao && k < r->details.size(); ++k) {
            if (r->details[k].get() == atual)
                posicao = k;
        }
        if (posicao)
            break;
    }
    if (!posicao)
        return planilhas;
    for (const data::RowId id : s->order) {
        const data::RowState *r = s->state(id);
        if (r && !r->deleted && *posicao < r->details.size() && r->details[*posicao])
            planilhas.insert(
                int(data::paraInteiro(s->value(id, codigo))), r->details[*posicao].get());
    }
    return planilhas;
}

std::optional<QSet<int>> GruposAlterados(const ClientDataSet &orc)
{
    QSet<int> grupos;
    const data::RowStore *s = orc.rowStore();
    if (!s)
        return grupos;
    const std::vector<int> colunas = ColunasEstrutura(*s);
    const int numero = colunaDe(*s, tb_empreendimento_obra_orca::orca_nr_item);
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
    if (!orc.isEmpty()
        && orc.fieldByName(tb_empreendimento_obra_orca::orca_nr_codigo)->asInteger() == codigo) {
        return true;
    }
    return orc.locate(tb_empreendimento_obra_orca::orca_nr_codigo, {qint64(codigo)});
}

} // namespace vosk::budget
