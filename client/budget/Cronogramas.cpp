// The physical-financial schedules, a part of the undertaking's document: the current work's
// schedule
// and the undertaking's over every work, built from the works' budget rows (the copy of the
// budget) and their stored schedule rows, which are brought in line so the save writes them; a
// percentage typed in the work grid.

#include "client/budget/Cronogramas.h"

#include "client/budget/DocumentoEmpreendimento.h"

#include "client/budget/EspelhoCronograma.h"
#include "client/budget/PlanilhaOrcamento.h"
#include "client/budget/calc/PeriodosCronograma.h"
#include "client/data/ClientDataSet.h"
#include "client/data/ControlesDesligados.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "client/tabelas/TbEmpreendimentoObra.h"

namespace vosk::budget {

namespace {

const char TextoCalculando[] = "Calculando o Cronograma...";

int inteiroDe(const data::ClientDataSet &ds, const QString &campo, int vazio)
{
    const data::Field *f = ds.fieldByName(campo);
    return f->isNull() ? vazio : int(f->asInteger());
}

// The grid row of a budget row, -1 when it has none.
qsizetype indiceLinha(const CronogramaObra &cronograma, qint64 linha)
{
    for (qsizetype i = 0; i < cronograma.linhas.size(); ++i) {
        if (cronograma.linhas.at(i).orcamento == linha)
            return i;
    }
    return -1;
}

int inteiroOuZero(const packet::Value &v)
{
    return packet::isNull(v) ? 0 : packet::toText(v).toInt();
}

} // namespace

Cronogramas::Cronogramas(DocumentoEmpreendimento &documento)
    : QObject(&documento)
    , doc(documento)
    , c(documento.Conjuntos())
{
    ligar();
}

// The time line's fields kept sound as they are typed: a work starts and ends within the
// undertaking's periods, and the undertaking's count covers every work (empty reads as 0).
void Cronogramas::ligar()
{
    const auto validar = [this](const QString &recusa) {
        if (!doc.EmSilencio() && !recusa.isEmpty())
            doc.recusar(recusa);
    };
    c.cdsObra->AfterOpen.add(this, [this, validar](data::ClientDataSet &o) {
        o.fieldByName(tb_empreendimento_obra::obra_nr_periodo_inicio)->OnValidate =
            [this, validar](data::Field &f) {
                validar(ValidarInicioObra(int(f.asInteger()),
                    inteiroDe(*c.cdsCadastro, tb_empreendimento::empr_nr_periodo_cronograma, 0),
                    inteiroDe(*c.cdsObra, tb_empreendimento_obra::obra_nr_periodo_cronograma, 0)));
            };
        o.fieldByName(tb_empreendimento_obra::obra_nr_periodo_cronograma)->OnValidate
            = [this, validar](data::Field &f) {
                  validar(ValidarPeriodosObra(int(f.asInteger()),
                      inteiroDe(*c.cdsCadastro, tb_empreendimento::empr_nr_periodo_cronograma, 0),
                      inteiroDe(*c.cdsObra, tb_empreendimento_obra::obra_nr_periodo_inicio, 0)));
              };
    });
    c.cdsCadastro->AfterOpen.add(this, [this, validar](data::ClientDataSet &e) {
        e.fieldByName(tb_empreendimento::empr_nr_periodo_cronograma)->OnValidate
            = [this, validar](data::Field &f) {
                  validar(ValidarPeriodosEmpreendimento(int(f.asInteger()), periodosDasObras()));
              };
    });
}

// Every work's start and count, the current work's as it is being edited.
QList<PeriodoObra> Cronogramas::periodosDasObras()
{
    data::ClientDataSet &o = *c.cdsObra;
    QList<PeriodoObra> obras;
    if (!o.active())
        return obras;
    const data::Field *inicio = o.fieldByName(tb_empreendimento_obra::obra_nr_periodo_inicio);
    const data::Field *periodos = o.fieldByName(tb_empreendimento_obra::obra_nr_periodo_cronograma);
    for (int r = 0; r < o.recordCount(); ++r) {
        if (r == o.recNo() - 1) {
            obras.append({inteiroDe(o, tb_empreendimento_obra::obra_nr_periodo_inicio, 0),
                inteiroDe(o, tb_empreendimento_obra::obra_nr_periodo_cronograma, 0)});
        } else {
            obras.append(
                {inteiroOuZero(o.valueAt(r, inicio)), inteiroOuZero(o.valueAt(r, periodos))});
        }
    }
    return obras;
}

int Cronogramas::PeriodosCronograma() const
{
    return std::max(1, inteiroDe(*c.cdsCadastro, tb_empreendimento::empr_nr_periodo_cronograma, 1));
}

void Cronogramas::progredir(const QString &legenda, int posicao, int maximo) const
{
    if (doc.Progresso)
        doc.Progresso(legenda, posicao, maximo);
}

// The current work's schedule: its stored rows completed and brought in line (the consultation
// role sees the schedule and stores nothing).
std::shared_ptr<EdicaoCronograma> Cronogramas::MontarCronogramaObra()
{
    if (doc.ObraAtual() == 0)
        return nullptr;
    // A row still being typed is posted as leaving it would, so the schedule reads its figures
    // (and its totals follow it) before the build goes quiet.
    doc.GravarLinhasAbertas();
    const ObraCronograma obra = LerObraCronograma(c, doc.Espelho());
    progredir(QLatin1String(TextoCalculando), 0, int(obra.linhas.size()));
    const QChar unidade = UnidadeTempoCronograma(*c.cdsCadastro);
    const CronogramaObra r = budget::MontarCronogramaObra(obra, unidade);
    if (!doc.SomenteConsulta()) {
        const auto silencio = doc.silenciar();
        EscreverCronogramaGravado(
            *c.cdsEmpreendimentoObraCronograma, r.gravados, doc.Codigo(), obra.codigo);
    }
    progredir(QLatin1String(TextoCalculando), int(obra.linhas.size()), int(obra.linhas.size()));
    return std::make_shared<EdicaoCronograma>(EdicaoCronograma {
        r, obra.codigo, obra.periodos, obra.valor, unidade, obra.descricao, obra.inicio});
}

QString Cronogramas::AlterarCronograma(
    EdicaoCronograma &edicao, qint64 linha, int periodo, const std::optional<double> &percentual)
{
    const qsizetype indice = indiceLinha(edicao.cronograma, linha);
    CronogramaObra novo = edicao.cronograma;
    const QString recusa = AlterarPercentualCronograma(
        novo, indice, periodo, percentual, edicao.valorObra, edicao.unidade);
    if (recusa.isEmpty())
        edicao.cronograma = std::move(novo);
    return recusa;
}

void Cronogramas::AlterarInicioDuracao(EdicaoCronograma &edicao, qint64 linha, int periodo,
    std::optional<int> inicio, std::optional<int> duracao)
{
    AlterarInicioDuracaoCronograma(
        edicao.cronograma, indiceLinha(edicao.cronograma, linha), periodo, inicio, duracao);
}

void Cronogramas::GravarCronograma(const EdicaoCronograma &edicao)
{
    const auto silencio = doc.silenciar();
    EscreverCronogramaGravado(
        *c.cdsEmpreendimentoObraCronograma, edicao.cronograma.gravados, doc.Codigo(), edicao.obra);
}

CronogramaEmpreendimento Cronogramas::MontarCronogramaEmpreendimento()
{
    // A row still being typed is posted as leaving it would: the walk over the works below is
    // quiet, and moving off its work would post it without its totals.
    doc.GravarLinhasAbertas();
    return montarCronogramaEmpreendimento(doc.Espelho());
}

// Every work in code order, read, then the grid.
CronogramaEmpreendimento Cronogramas::montarCronogramaEmpreendimento(const Orcamento &orcamento)
{
    QList<ObraCronograma> obras;
    data::ClientDataSet &o = *c.cdsObra;
    const int obraAtual = doc.ObraAtual();
    const int linhaAtual = doc.LinhaAtual();
    {
        const auto silencio = doc.silenciar();
        const data::ControlesDesligados quieto(o);
        for (int i = 1; i <= o.recordCount(); ++i) {
            o.setRecNo(i);
            obras.append(LerObraCronograma(c, orcamento));
        }
        doc.VoltarPara(obraAtual, linhaAtual);
    }
    return montarCronogramaEmpreendimento(obras);
}

// The grid of the works as read (every work, in code order); the stored rows of the works whose
// schedule changed written (not for the consultation role), the current work (and its budget
// row) current again after.
CronogramaEmpreendimento Cronogramas::montarCronogramaEmpreendimento(
    const QList<ObraCronograma> &obras)
{
    const data::ClientDataSet &e = *c.cdsCadastro;
    const CronogramaEmpreendimento r = budget::MontarCronogramaEmpreendimento(obras,
        PeriodosCronograma(), e.fieldByName(tb_empreendimento::empr_vl_faturamento)->asFloat(),
        UnidadeTempoCronograma(e));
    bool escrever = false;
    for (qsizetype i = 0; i < obras.size() && !doc.SomenteConsulta(); ++i)
        escrever = escrever || r.gravados.at(i) != obras.at(i).gravados;
    if (escrever) {
        data::ClientDataSet &o = *c.cdsObra;
        const int obraAtual = doc.ObraAtual();
        const int linhaAtual = doc.LinhaAtual();
        const auto silencio = doc.silenciar();
        const data::ControlesDesligados quieto(o);
        for (int i = 1; i <= o.recordCount() && i <= obras.size(); ++i) {
            if (r.gravados.at(i - 1) == obras.at(i - 1).gravados)
                continue;
            o.setRecNo(i);
            EscreverCronogramaGravado(*c.cdsEmpreendimentoObraCronograma, r.gravados.at(i - 1),
                doc.Codigo(), obras.at(i - 1).codigo);
        }
        doc.VoltarPara(obraAtual, linhaAtual);
    }
    emit cronogramaEmpreendimentoMontado(r);
    return r;
}

// The calculation's schedule step: every work to calculate built in turn (its stored rows made
// complete and current) from the run's budget, then the undertaking's grid from the works as
// that walk left them.
void Cronogramas::CalcularCronogramas(const Orcamento &calculado, const QList<int> &obras)
{
    QList<ObraCronograma> lidas;
    {
        const auto silencio = doc.silenciar();
        CalcularCronogramasObras(c, calculado, obras, &lidas);
    }
    progredir(QLatin1String(TextoCalculando), 0, 0);
    montarCronogramaEmpreendimento(lidas);
}

} // namespace vosk::budget
