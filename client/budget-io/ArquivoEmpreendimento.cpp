#include "client/budget-io/ArquivoEmpreendimento.h"

#include "client/budget-io/ConferenciaPacote.h"
#include "client/budget-io/EmpresaTroca.h"
#include "client/budget-io/calc/LimitesOrcamento.h"
#include "client/data/ConnectionBroker.h"
#include "client/tabelas/TbEmpreendimento.h"
#include "core/Erro.h"
#include "packet/PacketFile.h"
#include "packet/PacketVariant.h"
#include "packet/Table.h"

#include <QDir>

namespace vosk::budgetio {

namespace {

const QString Provedor = QStringLiteral("dspEmpreendimento");

packet::Params Parametro(qint64 codigo)
{
    return {{tb_empreendimento::empr_nr_codigo, codigo}};
}

[[noreturn]] void Recusar(const QString &motivo)
{
    throw Erro(motivo);
}

packet::Dataset Ler(const QByteArray &bytes, const QList<packet::FieldDef> &campos,
    const LimitesArquivoEmpreendimento &limites)
{
    ConferirTamanho(bytes.size(), limites.arquivo);
    ConferirArquivoPacote(bytes);
    packet::Table tabela;
    QString erro;
    if (!packet::decodeFile(bytes, &tabela, &erro))
        Recusar(erro);
    const qint64 celulas = Celulas(tabela, limites.celulas);
    if (celulas > limites.celulas)
        Recusar(QStringLiteral("suas tabelas somam mais de %1 células, acima do que um "
                               "empreendimento pode trazer.")
                    .arg(QString::number(limites.celulas)));
    if (tabela.rowCount() != 1)
        Recusar(QStringLiteral("ele deveria trazer um empreendimento e traz %1.")
                    .arg(QString::number(tabela.rowCount())));
    packet::Dataset d = tabela.toDataset();
    tabela = packet::Table();
    // The company travels beside the undertaking's columns (EmpresaTroca.h).
    const std::optional<packet::Dataset> empresa = SepararEmpresa(d);
    // The header's columns are copied by name into the undertaking's: an unknown one is
    // refused. The nested tables are read by name: columns the undertaking lacks are left out.
    ConferirPacote(d, campos, QStringLiteral("tb_empreendimento"), {false, true}, {false, false});
    const int codigo = d.indexOf(tb_empreendimento::empr_nr_codigo);
    // A code written as a real or a decimal (902.0) is that whole number.
    const std::optional<qint64> valor
        = codigo < 0 ? std::nullopt : NumeroInteiro(packet::toVariant(d.rows[0][size_t(codigo)]));
    if (!valor)
        Recusar(QStringLiteral("ele não traz o código do empreendimento."));
    // A code of 0 or less is no undertaking's: stored, it would mislead the gap query of new
    // codes.
    if (!CodigoEmpreendimentoValido(*valor))
        Recusar(MotivoCodigoInvalido(QStringLiteral("do empreendimento do arquivo"), *valor));
    RecolocarEmpresa(d, empresa);
    return d;
}

} // namespace

QString NomeArquivoEmpreendimento(qint64 codigo)
{
    return QStringLiteral("EMP%1.VSK").arg(codigo, 5, 10, QLatin1Char('0'));
}

QString CaminhoArquivoEmpreendimento(const QString &pasta, qint64 codigo)
{
    QString p = pasta;
    if (!p.isEmpty() && !p.endsWith(u'/') && !p.endsWith(QDir::separator()))
        p += u'/';
    return p + NomeArquivoEmpreendimento(codigo);
}

packet::Dataset LerEmpreendimento(data::ConnectionBroker &broker, qint64 codigo)
{
    return broker.GetRecords(Provedor, Parametro(codigo));
}

QList<packet::FieldDef> CamposEmpreendimento(data::ConnectionBroker &broker)
{
    return LerEmpreendimento(broker, -1).fields;
}

void SalvarArquivoEmpreendimento(const QString &caminho, const packet::Dataset &empreendimento)
{
    QString erro;
    if (!packet::saveFile(caminho, empreendimento, &erro))
        throw Erro(erro);
}

bool ExportarEmpreendimento(data::ConnectionBroker &broker, qint64 codigo, const QString &caminho)
{
    packet::Dataset d = LerEmpreendimento(broker, codigo);
    if (d.rows.empty())
        return false;
    AnexarEmpresa(broker, d);
    SalvarArquivoEmpreendimento(caminho, d);
    return true;
}

packet::Dataset LerArquivoEmpreendimento(const QByteArray &bytes,
    const QList<packet::FieldDef> &campos, const LimitesArquivoEmpreendimento &limites)
{
    try {
        return Ler(bytes, campos, limites);
    } catch (const Erro &e) {
        throw ErroImportacao(QString(), e.mensagem());
    }
}

packet::Dataset LerArquivoEmpreendimento(const QString &caminho,
    const QList<packet::FieldDef> &campos, const LimitesArquivoEmpreendimento &limites)
{
    return ImportarArquivo(caminho, limites.arquivo,
        [&](const QByteArray &bytes) { return Ler(bytes, campos, limites); });
}

} // namespace vosk::budgetio
