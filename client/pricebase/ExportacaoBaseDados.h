#pragma once

#include "client/pricebase/FormatosExportacao.h"
#include "client/pricebase/calc/BasePrecos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vosk::data {
class ConnectionBroker;
}

// The export of one period of the price base for chosen sources: the checked tables of the
// export's list read through the server and written as a package or as one file per table. No
// widgets: the window shows the progress (label and gauge) it reports.
namespace vosk::pricebase {

struct OpcoesExportacao
{
    Periodo periodo;
    QStringList fontes;
    QString pasta; // the destination folder
    QList<int> tabelas; // the checked entries of the list (TabelasExportacao), 1 to 16
    FormatoExportacao formato = FormatoExportacao::Nativo;
    QString nomeArquivo; // "Nome do Arquivo de Saída"; a package is named by its period
};

struct ProgressoExportacao
{
    QString texto; // "Exportando: <<TB_INSUMO>>..."
    int percentual = 0; // the gauge
};

class ExportacaoBaseDados
{
public:
    explicit ExportacaoBaseDados(
        data::ConnectionBroker &broker, const QString &tipoBanco = QStringLiteral("FIREBIRD"));

    std::function<void(const ProgressoExportacao &)> AoProgredir;

    // Writes the files and gives their paths. Throws vosk::Erro (MensagemSemPasta without a
    // folder; core's MensagemDestinoEspecial, before anything is read or written, when one of
    // its files would be a FIFO, a device or a name in /proc, /sys or /dev; the server's or the
    // file's message otherwise). The export only reads.
    QStringList Exportar(const OpcoesExportacao &opcoes);

    static const QString MensagemSemPasta; // "Favor informar o caminho de destino ..."
    static const QString MensagemSucesso; // "Exportação efetuada com sucesso!"

private:
    void Progredir(const QString &texto, int percentual);

    data::ConnectionBroker &m_broker;
    QString m_tipoBanco;
    int m_percentual = 0;
};

// The folder with its separator at the end.
QString PastaComBarra(const QString &pasta);

} // namespace vosk::pricebase
