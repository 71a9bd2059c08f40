#include "client/budget/calc/FormulasPlanilha.h"

#include "client/budget/calc/Formulas.h"

#include <QDebug>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace vosk::budget {

namespace {

// Upper-cased item number -> row; of repeated numbers the first row is the one named.
QHash<QString, int> indicePorItem(const QList<LinhaFormula> &linhas)
{
    QHash<QString, int> indice;
    for (int i = linhas.size() - 1; i >= 0; --i)
        indice.insert(linhas[i].item.toUpper(), i);
    return indice;
}

// The names each formula reads (operands that begin with a letter), distinct, in formula order.
QList<QStringList> nomesLidos(const QList<LinhaFormula> &linhas)
{
    QList<QStringList> nomes;
    nomes.reserve(linhas.size());
    for (const LinhaFormula &linha : linhas) {
        QStringList lidos;
        if (!linha.formula.trimmed().isEmpty()) {
            for (const QString &operando : OperandosFormula(linha.formula)) {
                if (EhReferenciaFormula(operando) && !lidos.contains(operando))
                    lidos.append(operando);
            }
        }
        nomes.append(lidos);
    }
    return nomes;
}

// Every name some formula of the sheet reads.
QSet<QString> nomesLidosNaPlanilha(const QList<LinhaFormula> &linhas)
{
    QSet<QString> lidos;
    for (const QStringList &nomes : nomesLidos(linhas))
        lidos.unite(QSet<QString>(nomes.begin(), nomes.end()));
    return lidos;
}

// Strongly connected components of the rows to compute, each emitted after the components it
// reads from: the order of computation. Iterative, so long chains cannot exhaust the stack.
class Componentes
{
public:
    explicit Componentes(const QList<QList<int>> &entradas)
        : m_entradas(entradas)
        , m_ordem(entradas.size(), -1)
        , m_baixo(entradas.size(), 0)
        , m_naPilha(entradas.size(), false)
    { }

    QList<QList<int>> calcular(const QList<int> &raizes)
    {
        for (int raiz : raizes) {
            if (m_ordem[raiz] < 0)
                visitar(raiz);
        }
        return m_componentes;
    }

private:
    void abrir(int no)
    {
        m_ordem[no] = m_baixo[no] = m_contador++;
        m_pilha.append(no);
        m_naPilha[no] = true;
        m_caminho.append({no, 0});
    }

    void visitar(int raiz)
    {
        abrir(raiz);
        while (!m_caminho.isEmpty()) {
            const int no = m_caminho.last().first;
            const int proxima = m_caminho.last().second++;
            if (proxima < m_entradas[no].size()) {
                const int entrada = m_entradas[no][proxima];
                if (m_ordem[entrada] < 0)
                    abrir(entrada);
                else if (m_naPilha[entrada])
                    m_baixo[no] = std::min(m_baixo[no], m_ordem[entrada]);
                continue;
            }
            m_caminho.removeLast();
            if (!m_caminho.isEmpty()) {
                const int pai = m_caminho.last().first;
                m_baixo[pai] = std::min(m_baixo[pai], m_baixo[no]);
            }
            if (m_baixo[no] == m_ordem[no])
                fecharComponente(no);
        }
    }

    void fecharComponente(int no)
    {
        QList<int> componente;
        int membro = -1;
        while (membro != no) {
            membro = m_pilha.takeLast();
            m_naPilha[membro] = false;
            componente.append(membro);
        }
        std::sort(componente.begin(), componente.end());
        m_componentes.append(componente);
    }

    const QList<QList<int>> &m_entradas;
    QList<int> m_ordem;
    QList<int> m_baixo;
    QList<bool> m_naPilha;
    QList<int> m_pilha;
    QList<QPair<int, int>> m_caminho;
    QList<QList<int>> m_componentes;
    int m_contador = 0;
};

// Upper-cased item number -> value, the first of repeated numbers winning.
QHash<QString, double> indicePorValor(const QList<LinhaFormula> &linhas)
{
    QHash<QString, double> valores;
    for (int i = linhas.size() - 1; i >= 0; --i)
        valores.insert(linhas[i].item.toUpper(), linhas[i].valor);
    return valores;
}

QString avisoCiclo(const QStringList &itens)
{
    return QStringLiteral("Referência circular entre as fórmulas dos itens %1: seus valores "
                          "foram calculados na ordem da planilha e podem não estar corretos, "
                          "favor corrigir as fórmulas.")
        .arg(itens.join(QStringLiteral(", ")));
}

// The rows the marked rows read among themselves, and their order of computation: the
// strongly connected components, each after the components it reads from.
struct GrafoFormulas
{
    QList<QList<int>> componentes;
    QList<int> emCiclo; // rows of components that read themselves, in sheet order
};

GrafoFormulas montarGrafo(const QList<LinhaFormula> &linhas, const QList<bool> &marcadas)
{
    const QHash<QString, int> indice = indicePorItem(linhas);
    const QList<QStringList> nomes = nomesLidos(linhas);
    QList<QList<int>> entradas(linhas.size());
    QList<int> raizes;
    for (int i = 0; i < linhas.size(); ++i) {
        if (!marcadas[i])
            continue;
        raizes.append(i);
        for (const QString &nome : nomes[i]) {
            const int entrada = indice.value(nome, -1);
            if (entrada >= 0 && marcadas[entrada])
                entradas[i].append(entrada);
        }
    }
    GrafoFormulas grafo {Componentes(entradas).calcular(raizes), {}};
    for (const QList<int> &componente : std::as_const(grafo.componentes)) {
        if (componente.size() > 1 || entradas[componente.first()].contains(componente.first()))
            grafo.emCiclo.append(componente);
    }
    std::sort(grafo.emCiclo.begin(), grafo.emCiclo.end());
    return grafo;
}

// A computation over the sheet: the rows' values by item, updated as rows are computed.
class Calculo
{
public:
    explicit Calculo(const QList<LinhaFormula> &linhas)
        : m_resultado {linhas, {}, {}, {}, {}}
        , m_valores(indicePorValor(linhas))
        , m_indice(indicePorItem(linhas))
    { }

    void calcular(int i)
    {
        LinhaFormula &linha = m_resultado.linhas[i];
        linha.valor = AvaliarFormula(linha.formula, m_valores, &m_resultado.erros); // 4 decimals
        definir(i, linha.valor);
        m_resultado.recalculados.append(linha.item);
    }

    void definir(int i, double valor)
    {
        m_resultado.linhas[i].valor = valor;
        m_valores.insert(m_resultado.linhas[i].item.toUpper(), valor);
    }

    // The dependents of `item` walked as the sheet's dependency table is consumed: the rows
    // whose formulas name the current name are appended in the table's order (an origin is
    // also put right after the current name when that is already listed), the pairs used are
    // gone, and the walk moves on to the next listed name. A cycle therefore ends, a row may be
    // computed more than once, and later computations read the newer values. Then every listed
    // row is computed in the list's order.
    void percorrerDependentes(const QString &item)
    {
        const QMap<QString, QStringList> leitores = leitoresPorNome();
        QSet<QString> consumidos;
        QStringList lista;
        QString atual = item.toUpper();
        for (int i = 0;; ++i) {
            if (!consumidos.contains(atual)) {
                consumidos.insert(atual);
                for (const QString &origem : leitores.value(atual)) {
                    const int posicao = lista.indexOf(atual);
                    if (posicao >= 0)
                        lista.insert(posicao + 1, origem);
                    lista.append(origem);
                }
            }
            if (i >= lista.size())
                break;
            atual = lista[i];
        }
        for (const QString &nome : std::as_const(lista)) {
            const int linha = m_indice.value(nome, -1);
            if (linha >= 0)
                calcular(linha);
        }
    }

    ResultadoRecalculo &resultado() { return m_resultado; }

private:
    // Name -> the items whose formulas read it, in the order of the dependency table (origin,
    // then operand: the items sorted).
    QMap<QString, QStringList> leitoresPorNome() const
    {
        QMap<QString, QStringList> leitores;
        for (const Dependencia &par : MontarDependencias(m_resultado.linhas))
            leitores[par.destino].append(par.origem);
        for (QStringList &origens : leitores) {
            std::sort(origens.begin(), origens.end());
            origens.erase(std::unique(origens.begin(), origens.end()), origens.end());
        }
        return leitores;
    }

    ResultadoRecalculo m_resultado;
    QHash<QString, double> m_valores;
    QHash<QString, int> m_indice;
};

void informarCiclo(
    ResultadoRecalculo &resultado, const QList<LinhaFormula> &linhas, const QList<int> &emCiclo)
{
    for (int i : emCiclo)
        resultado.ciclo.append(linhas[i].item);
    if (!resultado.ciclo.isEmpty())
        resultado.aviso = avisoCiclo(resultado.ciclo);
}

// Computes the marked rows, each after the rows it reads. Rows that read each other in a cycle
// have no such order: then the whole recalculation is the walk of the dependents of `item`.
ResultadoRecalculo recalcular(
    const QList<LinhaFormula> &linhas, const QList<bool> &marcadas, const QString &item)
{
    const GrafoFormulas grafo = montarGrafo(linhas, marcadas);
    Calculo calculo(linhas);
    if (grafo.emCiclo.isEmpty()) {
        for (const QList<int> &componente : grafo.componentes)
            calculo.calcular(componente.first());
    } else {
        calculo.percorrerDependentes(item);
    }
    informarCiclo(calculo.resultado(), linhas, grafo.emCiclo);
    return calculo.resultado();
}

bool ehSeparador(const QString &texto, int posicao)
{
    if (posicao < 0 || posicao >= texto.size())
        return true;
    return QStringLiteral(" ()*+-/").contains(texto.at(posicao));
}

// Replaces every whole-operand occurrence of `antigo` in the upper-cased formula.
QString renomear(const QString &formula, const QString &antigo, const QString &novo)
{
    QString resultado;
    int inicio = 0;
    for (int p = formula.indexOf(antigo); p >= 0; p = formula.indexOf(antigo, p + 1)) {
        if (!ehSeparador(formula, p - 1) || !ehSeparador(formula, p + antigo.size()))
            continue;
        resultado += formula.mid(inicio, p - inicio) + novo;
        inicio = p + antigo.size();
    }
    return resultado + formula.mid(inicio);
}

} // namespace

QDebug operator<<(QDebug debug, const LinhaFormula &linha)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "LinhaFormula(" << linha.item << " = " << linha.formula << " : "
                    << linha.valor << ')';
    return debug;
}

QList<Dependencia> MontarDependencias(const QList<LinhaFormula> &linhas)
{
    QList<Dependencia> pares;
    QSet<QPair<QString, QString>> vistos;
    for (const LinhaFormula &linha : linhas) {
        if (linha.formula.trimmed().isEmpty())
            continue;
        const QString origem = linha.item.toUpper();
        for (const QString &operando : OperandosFormula(linha.formula)) {
            if (operando.isEmpty() || vistos.contains({origem, operando}))
                continue;
            vistos.insert({origem, operando});
            pares.append({origem, operando});
        }
    }
    return pares;
}

ResultadoRecalculo RecalcularDependentes(const QList<LinhaFormula> &linhas, const QString &item)
{
    const QList<QStringList> nomes = nomesLidos(linhas);
    QHash<QString, QList<int>> leitores; // name -> rows whose formulas read it
    for (int i = 0; i < linhas.size(); ++i) {
        for (const QString &nome : nomes[i])
            leitores[nome].append(i);
    }
    QList<bool> marcadas(linhas.size(), false);
    QStringList fila {item.toUpper()};
    for (int k = 0; k < fila.size(); ++k) {
        for (int i : leitores.value(fila[k])) {
            if (marcadas[i])
                continue;
            marcadas[i] = true;
            fila.append(linhas[i].item.toUpper());
        }
    }
    return recalcular(linhas, marcadas, item);
}

ResultadoRecalculo RecalcularFormulas(
    const QList<LinhaFormula> &linhas, const QHash<int, double> &valoresNaVez)
{
    QList<bool> marcadas(linhas.size(), false);
    for (int i = 0; i < linhas.size(); ++i)
        marcadas[i] = !valoresNaVez.contains(i) && !linhas[i].formula.trimmed().isEmpty();
    const GrafoFormulas grafo = montarGrafo(linhas, marcadas);
    Calculo calculo(linhas);
    if (grafo.emCiclo.isEmpty()) {
        for (auto it = valoresNaVez.begin(); it != valoresNaVez.end(); ++it)
            calculo.definir(it.key(), it.value());
        for (const QList<int> &componente : grafo.componentes)
            calculo.calcular(componente.first());
    } else {
        // Row by row in the sheet's order, each followed by the walk of its dependents.
        const QSet<QString> lidos = nomesLidosNaPlanilha(linhas);
        for (int i = 0; i < linhas.size(); ++i) {
            if (valoresNaVez.contains(i))
                calculo.definir(i, valoresNaVez.value(i));
            else if (marcadas[i])
                calculo.calcular(i);
            if (lidos.contains(linhas[i].item.toUpper()))
                calculo.percorrerDependentes(linhas[i].item);
        }
    }
    informarCiclo(calculo.resultado(), linhas, grafo.emCiclo);
    return calculo.resultado();
}

QList<LinhaFormula> RenomearReferencias(
    const QList<LinhaFormula> &linhas, const QString &antigo, const QString &novo)
{
    QList<LinhaFormula> resultado = linhas;
    const QString velho = antigo.toUpper();
    if (velho.isEmpty())
        return resultado;
    for (LinhaFormula &linha : resultado) {
        if (linha.formula.trimmed().isEmpty())
            continue;
        const QString formula = linha.formula.toUpper();
        const QString renomeada = renomear(formula, velho, novo.toUpper());
        if (renomeada != formula)
            linha.formula = renomeada;
    }
    return resultado;
}

ResultadoRecalculo AposGravarLinhaFormula(
    QList<LinhaFormula> linhas, int indice, const LinhaFormula &antes)
{
    ResultadoRecalculo resultado {linhas, {}, {}, {}, {}};
    if (indice < 0 || indice >= linhas.size())
        return resultado;
    const QString item = linhas[indice].item;
    if (!antes.item.isEmpty() && antes.item.compare(item, Qt::CaseInsensitive) != 0)
        linhas = RenomearReferencias(linhas, antes.item, item);
    QStringList erros;
    LinhaFormula &linha = linhas[indice];
    if (linha.formula != antes.formula && !linha.formula.trimmed().isEmpty()) {
        linha.valor = AvaliarFormula(linha.formula, indicePorValor(linhas), &erros);
    }
    if (linha.valor == antes.valor) {
        resultado.linhas = linhas;
        resultado.erros = erros;
        return resultado;
    }
    resultado = RecalcularDependentes(linhas, item);
    resultado.erros = erros + resultado.erros;
    return resultado;
}

} // namespace vosk::budget
