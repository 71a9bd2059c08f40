#include "client/budget/calc/NumeracaoItens.h"

#include "client/budget/calc/NumeroItem.h"

#include <QDebug>

#include <algorithm>
#include <vector>

namespace vosk::budget {

namespace {

const QString avisoNivelUm = QStringLiteral(
    "O grupo selecionado já esta no nível 1, portanto não pode mais subir de nível.");
const QString avisoQuatroNiveis
    = QStringLiteral("A planilha orçamentária suporta apenas 4 níveis de identação.");
const QString avisoTroca = QStringLiteral(
    "Este recurso está apenas disponível para troca de item por item ou grupo por grupo, favor "
    "utilizar o recurso de mover item para outro grupo.");

QString avisoSemGrupoAcima(int nivel)
{
    return QStringLiteral("Não existe um grupo acima de nível <<%1>>, portanto não é possível "
                          "descer mais um nível.")
        .arg(nivel);
}

int indiceDe(const Planilha &linhas, int id)
{
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].id == id)
            return i;
    }
    return -1;
}

// One past the last row of the block that starts at `i` (the row and its sub-items).
int fimDoBloco(const Planilha &linhas, int i)
{
    const QString prefixo = PrefixoItem(linhas[i].numero);
    int fim = i + 1;
    while (fim < linhas.size() && linhas[fim].numero.startsWith(prefixo))
        ++fim;
    return fim;
}

QList<int> niveisDe(const Planilha &linhas)
{
    QList<int> niveis;
    niveis.reserve(linhas.size());
    for (const LinhaPlanilha &linha : linhas)
        niveis.append(NivelItem(linha.numero));
    return niveis;
}

// The refusal of a counter that would pass its largest value, naming the group whose sub-items
// it counts (the number the counters give it).
QString avisoContador(const ContadoresItem &contadores, int nivel)
{
    if (nivel == 1) {
        return QStringLiteral("A planilha já possui %1 itens de primeiro nível, o máximo "
                              "permitido; a operação não foi efetuada.")
            .arg(MaximoContadorItem(1));
    }
    ContadoresItem grupo {};
    std::copy(contadores.begin(), contadores.begin() + nivel - 1, grupo.begin());
    return QStringLiteral("O grupo %1 já possui %2 subitens, o máximo permitido; a operação não "
                          "foi efetuada.")
        .arg(FormatarNumeroItem(NumeroItemDe(grupo)), QString::number(MaximoContadorItem(nivel)));
}

// Raises the counter of `nivel` and clears the deeper ones; false (nothing changed) when the
// counter is already at its largest value.
bool avancarContador(ContadoresItem &contadores, int nivel)
{
    if (contadores[nivel - 1] >= MaximoContadorItem(nivel))
        return false;
    ++contadores[nivel - 1];
    std::fill(contadores.begin() + nivel, contadores.end(), 0);
    return true;
}

// Numbers the rows in list order from the given levels. Empty text when done; the warning, with
// `linhas` untouched, when a counter would pass its largest value. Only the numbers that change
// are written: a sheet numbered already is not copied.
QString numerarComNiveis(Planilha &linhas, const QList<int> &niveis)
{
    std::vector<ContadoresItem> numeros;
    numeros.reserve(size_t(linhas.size()));
    ContadoresItem contadores {};
    int anterior = 0;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const int nivel = qBound(1, niveis[i], anterior + 1);
        if (!avancarContador(contadores, nivel))
            return avisoContador(contadores, nivel);
        numeros.push_back(contadores);
        anterior = nivel;
    }
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QString numero = NumeroItemDe(numeros[size_t(i)]);
        if (std::as_const(linhas)[i].numero != numero)
            linhas[i].numero = std::move(numero);
    }
    return QString();
}

// The command's result: the rows numbered from the levels with the cursor on `id`, or the sheet
// as it came with the warning.
ResultadoPlanilha numerado(
    Planilha linhas, const QList<int> &niveis, int id, const Planilha &original)
{
    const QString aviso = numerarComNiveis(linhas, niveis);
    if (!aviso.isEmpty())
        return {OrdenarPlanilha(original), aviso, id};
    return {std::move(linhas), QString(), id};
}

ResultadoPlanilha semMudanca(const Planilha &linhas, int id, const QString &aviso = QString())
{
    return {linhas, aviso, id};
}

// Positions of the rows the user sees, the row `atual` always among them.
QList<int> visiveis(const Planilha &linhas, int atual)
{
    QList<int> indices;
    for (int i = 0; i < linhas.size(); ++i) {
        if (!linhas[i].oculta || i == atual)
            indices.append(i);
    }
    return indices;
}

// The row whose place the current one takes, or -1 when nothing moves; sets `aviso` when the
// move is refused.
int alvoDaTroca(const Planilha &linhas, int atual, int passo, QString *aviso)
{
    const QList<int> vistos = visiveis(linhas, atual);
    const int nivel = NivelItem(linhas[atual].numero);
    int k = vistos.indexOf(atual) + passo;
    if (!linhas[atual].grupo) {
        if (k < 0 || k >= vistos.size())
            return -1;
        const LinhaPlanilha &vizinha = linhas[vistos[k]];
        if (vizinha.grupo || NivelItem(vizinha.numero) != nivel) {
            *aviso = avisoTroca;
            return -1;
        }
        return vistos[k];
    }
    for (; k >= 0 && k < vistos.size(); k += passo) {
        if (NivelItem(linhas[vistos[k]].numero) == nivel)
            return vistos[k];
    }
    return -1;
}

ResultadoPlanilha trocarBlocos(const Planilha &entrada, int id, int passo)
{
    const Planilha linhas = OrdenarPlanilha(entrada);
    const int atual = indiceDe(linhas, id);
    if (atual < 0)
        return semMudanca(linhas, id);
    QString aviso;
    const int alvo = alvoDaTroca(linhas, atual, passo, &aviso);
    if (alvo < 0)
        return semMudanca(linhas, id, aviso);
    const QString a = PrefixoItem(linhas[atual].numero);
    const QString b = PrefixoItem(linhas[alvo].numero);
    Planilha trocada = linhas;
    for (LinhaPlanilha &linha : trocada) {
        if (linha.numero.startsWith(a))
            linha.numero = b + linha.numero.mid(a.size());
        else if (linha.numero.startsWith(b))
            linha.numero = a + linha.numero.mid(b.size());
    }
    return {OrdenarPlanilha(trocada), QString(), id};
}

} // namespace

QDebug operator<<(QDebug debug, const LinhaPlanilha &linha)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "LinhaPlanilha(" << linha.numero << (linha.grupo ? " G" : " I")
                    << (linha.oculta ? " oculta" : "") << " #" << linha.id << ')';
    return debug;
}

Planilha OrdenarPlanilha(Planilha linhas)
{
    const auto antes
        = [](const LinhaPlanilha &a, const LinhaPlanilha &b) { return a.numero < b.numero; };
    // Rows already in order come back as they are, sharing the caller's list.
    if (!std::is_sorted(linhas.cbegin(), linhas.cend(), antes))
        std::stable_sort(linhas.begin(), linhas.end(), antes);
    return linhas;
}

QSet<int> LinhasDescartadas(const Planilha &linhas, const QSet<int> &semTexto)
{
    QSet<int> descartadas;
    // From the last row up: a row's block is the rows right after it that start with its prefix,
    // so it holds a kept row when the nearest kept row after it does.
    const QString *proximaMantida = nullptr;
    for (auto l = linhas.crbegin(); l != linhas.crend(); ++l) {
        const bool temMantidaAbaixo = proximaMantida && !l->numero.isEmpty()
            && proximaMantida->startsWith(PrefixoItem(l->numero));
        if (semTexto.contains(l->id) && !temMantidaAbaixo)
            descartadas.insert(l->id);
        else
            proximaMantida = &l->numero;
    }
    return descartadas;
}

ResultadoPlanilha RenumerarPlanilha(const Planilha &linhas)
{
    Planilha ordenadas = OrdenarPlanilha(linhas);
    const QList<int> niveis = niveisDe(ordenadas);
    return numerado(std::move(ordenadas), niveis, -1, linhas);
}

bool ConferenciaNumeracao::seguir(const QString &numero)
{
    if (numero.size() != TamanhoNumeroItem)
        return false;
    // The counters written in the number, digit by digit (no text made).
    ContadoresItem escritos {};
    const QChar *digito = numero.constData();
    for (int nivel = 1; nivel <= MaximoNiveisItem; ++nivel) {
        for (int k = nivel == 1 ? 2 : 3; k > 0; --k, ++digito) {
            const char16_t d = digito->unicode();
            if (d < u'0' || d > u'9')
                return false;
            escritos[nivel - 1] = escritos[nivel - 1] * 10 + (d - u'0');
        }
    }
    // Its level as NivelItem reads it: the first counter below level 1 that is 0 ends it.
    int nivel = 1;
    while (nivel < MaximoNiveisItem && escritos[nivel] != 0)
        ++nivel;
    nivel = qBound(1, nivel, m_anterior + 1);
    if (!avancarContador(m_contadores, nivel))
        return false;
    m_anterior = nivel;
    return escritos == m_contadores;
}

ResultadoPlanilha RenumerarGrupos(const Planilha &linhas, const QSet<int> &grupos)
{
    const Planilha ordenadas = OrdenarPlanilha(linhas);
    if (ordenadas.isEmpty() || ordenadas.front().numero.trimmed().isEmpty()
        || NivelItem(ordenadas.front().numero) != 1)
        return RenumerarPlanilha(linhas); // rows without number sort first
    Planilha resultado;
    resultado.reserve(ordenadas.size());
    for (int i = 0; i < ordenadas.size();) {
        const int grupo = ContadoresItemDe(ordenadas[i].numero)[0];
        int fim = i + 1;
        for (; fim < ordenadas.size() && NivelItem(ordenadas[fim].numero) != 1; ++fim) {
            // A row whose level-1 row is gone (a group dropped for having no text) belongs to
            // no block: the groups before it move, and the sheet is numbered whole.
            if (ContadoresItemDe(ordenadas[fim].numero)[0] != grupo)
                return RenumerarPlanilha(linhas);
        }
        if (!grupos.contains(grupo)) {
            resultado.append(ordenadas.mid(i, fim - i));
            i = fim;
            continue;
        }
        ResultadoPlanilha bloco = RenumerarPlanilha(ordenadas.mid(i, fim - i));
        if (!bloco.aviso.isEmpty())
            return {ordenadas, bloco.aviso, -1};
        for (LinhaPlanilha &linha : bloco.linhas) {
            ContadoresItem contadores = ContadoresItemDe(linha.numero);
            contadores[0] = grupo;
            linha.numero = NumeroItemDe(contadores);
        }
        resultado.append(bloco.linhas);
        i = fim;
    }
    return {resultado, QString(), -1};
}

ResultadoPlanilha DeslocarItens(const Planilha &entrada, const QString &numero)
{
    const Planilha ordenadas = OrdenarPlanilha(entrada);
    Planilha linhas = ordenadas;
    const int nivel = NivelItem(numero);
    const QString pai = PrefixoPaiItem(numero);
    int i = 0;
    while (i < linhas.size() && linhas[i].numero != numero)
        ++i;
    for (; i < linhas.size() && linhas[i].numero.startsWith(pai); ++i) {
        ContadoresItem contadores = ContadoresItemDe(linhas[i].numero);
        if (contadores[nivel - 1] >= MaximoContadorItem(nivel))
            return {ordenadas, avisoContador(contadores, nivel), -1};
        ++contadores[nivel - 1];
        linhas[i].numero = NumeroItemDe(contadores);
    }
    return {linhas, QString(), -1};
}

ResultadoPlanilha InserirItem(const Planilha &entrada, int idAtual, LinhaPlanilha nova)
{
    Planilha linhas = OrdenarPlanilha(entrada);
    const bool vazia
        = linhas.isEmpty() || (linhas.size() == 1 && linhas[0].numero.trimmed().isEmpty());
    const int atual = indiceDe(linhas, idAtual);
    if (vazia) {
        nova.numero = PrimeiroNumeroItem();
    } else if (atual < 0) {
        return semMudanca(linhas, idAtual);
    } else {
        const QString numero = linhas[atual].numero;
        const QList<int> vistos = visiveis(linhas, atual);
        const bool ultima = vistos.last() == atual;
        nova.numero = NivelItem(numero) == 1 || ultima ? ProximoNumeroItem(numero) : numero;
        if (nova.numero.isEmpty()) {
            const int nivel = NivelItem(numero);
            return semMudanca(linhas, idAtual, avisoContador(ContadoresItemDe(numero), nivel));
        }
    }
    // The number taken moves its holder and the followers on, so no two rows share a number.
    for (const LinhaPlanilha &linha : std::as_const(linhas)) {
        if (linha.numero == nova.numero) {
            const ResultadoPlanilha deslocada = DeslocarItens(linhas, nova.numero);
            if (!deslocada.aviso.isEmpty())
                return semMudanca(linhas, idAtual, deslocada.aviso);
            linhas = deslocada.linhas;
            break;
        }
    }
    linhas.append(nova);
    return {OrdenarPlanilha(linhas), QString(), nova.id};
}

ResultadoPlanilha ExcluirItem(const Planilha &entrada, int id)
{
    Planilha linhas = OrdenarPlanilha(entrada);
    const int i = indiceDe(linhas, id);
    if (i < 0)
        return semMudanca(linhas, id);
    const int fim = linhas[i].grupo ? fimDoBloco(linhas, i) : i + 1;
    linhas.remove(i, fim - i);
    int proxima = -1;
    if (i < linhas.size())
        proxima = linhas[i].id;
    else if (!linhas.isEmpty())
        proxima = linhas.last().id;
    return numerado(linhas, niveisDe(linhas), proxima, entrada);
}

ResultadoPlanilha VoltarNivel(const Planilha &entrada, int id)
{
    const Planilha linhas = OrdenarPlanilha(entrada);
    const int atual = indiceDe(linhas, id);
    if (atual < 0)
        return semMudanca(linhas, id);
    const QString numero = linhas[atual].numero;
    if (NivelItem(numero) == 1)
        return semMudanca(linhas, id, avisoNivelUm);
    const QString prefixo = PrefixoItem(numero);
    ContadoresItem contadores = ContadoresItemDe(numero);
    Planilha resultado = linhas;
    for (int i = atual; i < resultado.size(); ++i) {
        int nivel = NivelItem(resultado[i].numero);
        if (resultado[i].numero.startsWith(prefixo))
            --nivel;
        if (!avancarContador(contadores, nivel))
            return semMudanca(linhas, id, avisoContador(contadores, nivel));
        resultado[i].numero = NumeroItemDe(contadores);
    }
    return {resultado, QString(), id};
}

ResultadoPlanilha AvancarNivel(const Planilha &entrada, int id)
{
    const Planilha linhas = OrdenarPlanilha(entrada);
    const int atual = indiceDe(linhas, id);
    if (atual < 0 || linhas[atual].numero == PrimeiroNumeroItem())
        return semMudanca(linhas, id);
    QList<int> niveis = niveisDe(linhas);
    const int nivel = niveis[atual];
    if (nivel == MaximoNiveisItem)
        return semMudanca(linhas, id, avisoQuatroNiveis);
    // The group must be the sibling just above: deeper rows are its sub-items.
    int acima = atual - 1;
    while (acima >= 0 && niveis[acima] > nivel)
        --acima;
    if (acima < 0 || niveis[acima] != nivel || !linhas[acima].grupo)
        return semMudanca(linhas, id, avisoSemGrupoAcima(nivel));
    const int fim = fimDoBloco(linhas, atual);
    for (int i = atual; i < fim; ++i) {
        if (niveis[i] == MaximoNiveisItem)
            return semMudanca(linhas, id, avisoQuatroNiveis);
        ++niveis[i];
    }
    return numerado(linhas, niveis, id, linhas);
}

ResultadoPlanilha SubirItem(const Planilha &linhas, int id)
{
    return trocarBlocos(linhas, id, -1);
}

ResultadoPlanilha BaixarItem(const Planilha &linhas, int id)
{
    return trocarBlocos(linhas, id, +1);
}

QString NumeroMovidoParaGrupo(const QString &numeroGrupo)
{
    const QString numero = PrefixoItem(numeroGrupo) + QStringLiteral("99");
    return CompletarComZeros(numero, TamanhoNumeroItem - numero.size());
}

ResultadoPlanilha MoverParaGrupo(const Planilha &entrada, int id, int idGrupo, bool grupoRecolhido)
{
    Planilha linhas = OrdenarPlanilha(entrada);
    const int atual = indiceDe(linhas, id);
    if (atual < 0 || linhas[atual].grupo || indiceDe(linhas, idGrupo) < 0)
        return semMudanca(linhas, id);
    LinhaPlanilha movida = linhas.takeAt(atual);
    const int grupo = indiceDe(linhas, idGrupo);
    const int nivelGrupo = NivelItem(linhas[grupo].numero);
    if (nivelGrupo >= MaximoNiveisItem)
        return semMudanca(OrdenarPlanilha(entrada), id, avisoQuatroNiveis);
    movida.numero = NumeroMovidoParaGrupo(linhas[grupo].numero);
    movida.oculta = grupoRecolhido;
    // Placed by position after the group's block, so a group with 990 sub-items or more
    // still receives it last.
    const int destino = fimDoBloco(linhas, grupo);
    linhas.insert(destino, movida);
    QList<int> niveis = niveisDe(linhas);
    niveis[destino] = nivelGrupo + 1;
    return numerado(linhas, niveis, id, entrada);
}

ResultadoPlanilha LiberarPrimeiroGrupo(const Planilha &entrada)
{
    Planilha linhas = OrdenarPlanilha(entrada);
    for (LinhaPlanilha &linha : linhas) {
        ContadoresItem contadores = ContadoresItemDe(linha.numero);
        if (contadores[0] >= MaximoContadorItem(1))
            return semMudanca(OrdenarPlanilha(entrada), -1, avisoContador(contadores, 1));
        ++contadores[0];
        linha.numero = NumeroItemDe(contadores);
    }
    return {linhas, QString(), -1};
}

} // namespace vosk::budget
