#include "client/budget/calc/FormulasPlanilha.h"

#include "client/budget/calc/Formulas.h"

#include <QDebug>
#include <QHash>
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
    return QStringLiteral("Referência circular entre as fórmulas dos itens %1: seus valores não "
                          "foram recalculados.")
        .arg(itens.join(QStringLiteral(", ")));
}

// Computes the marked rows in dependency order.
ResultadoRecalculo recalcular(const QList<LinhaFormula> &linhas, const QList<bool> &marcadas)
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
    ResultadoRecalculo resultado {linhas, {}, {}, {}, {}};
    QHash<QString, double> valores = indicePorValor(linhas);
    QList<int> emCiclo;
    for (const QList<int> &componente : Componentes(entradas).calcular(raizes)) {
        const int i = componente.first();
        if (componente.size() > 1 || entradas[i].contains(i)) {
            emCiclo.append(componente);
            continue;
        }
        LinhaFormula &linha = resultado.linhas[i];
        linha.valor = AvaliarFormula(linha.formula, valores, &resultado.erros); // 4 decimals
        valores.insert(linha.item.toUpper(), linha.valor);
        resultado.recalculados.append(linha.item);
    }
    std::sort(emCiclo.begin(), emCiclo.end());
    for (int i : emCiclo)
        resultado.ciclo.append(linhas[i].item);
    if (!resultado.ciclo.isEmpty())
        resultado.aviso = avisoCiclo(resultado.ciclo);
    return resultado;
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
    return recalcular(linhas, marcadas);
}

ResultadoRecalculo RecalcularFormulas(const QList<LinhaFormula> &linhas)
{
    QList<bool> marcadas(linhas.size(), false);
    for (int i = 0; i < linhas.size(); ++i)
        marcadas[i] = !linhas[i].formula.trimmed().isEmpty();
    return recalcular(linhas, marcadas);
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
