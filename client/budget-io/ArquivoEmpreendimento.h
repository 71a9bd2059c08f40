#pragma once

#include "packet/Packet.h"
#include "remote/Quadros.h"

#include <QByteArray>
#include <QString>

namespace vosk::data {
class ConnectionBroker;
}

// The undertaking exchange file ("EMP00042.VSK"): the packet of `dspEmpreendimento` for one
// undertaking (its record and its sixteen nested tables) in the packet file form, with its
// digest (docs/formats-troca.md). Written by the export, read by the import window.
namespace vosk::budgetio {

// "EMP" + the code with at least five digits + ".VSK": 42 gives "EMP00042.VSK".
QString NomeArquivoEmpreendimento(qint64 codigo);
// The file of that undertaking in the folder (one separator between them).
QString CaminhoArquivoEmpreendimento(const QString &pasta, qint64 codigo);

// The undertaking as stored, through `dspEmpreendimento`: no row when it is not stored.
packet::Dataset LerEmpreendimento(data::ConnectionBroker &broker, qint64 codigo);
// The columns of the undertaking packet, nested ones included, as the server gives them.
QList<packet::FieldDef> CamposEmpreendimento(data::ConnectionBroker &broker);
// The columns an exchange file is read against: the undertaking's and, nested in the header as
// the file carries it, its company's (CampoEmpresa, EmpresaTroca.h).
QList<packet::FieldDef> CamposArquivoEmpreendimento(data::ConnectionBroker &broker);

// Writes the packet atomically: a file already there is replaced only by a complete one.
// Throws vosk::Erro (core's MensagemDestinoEspecial for a FIFO, a device or a name in /proc,
// /sys or /dev: nothing written there).
void SalvarArquivoEmpreendimento(const QString &caminho, const packet::Dataset &empreendimento);

// The undertaking read again from the server and written to `caminho`: false, and nothing
// written, when it is not stored. Throws vosk::Erro (and the connection's errors).
bool ExportarEmpreendimento(data::ConnectionBroker &broker, qint64 codigo, const QString &caminho);

// Bounds on what reading trusts: the file's size, and the cells of all its tables (a row counts
// as its columns and two more) before they become values; and the bytes of the request that
// stores what it holds (ForaDaRequisicao), which the server takes up to its MaxRequisicao (told at
// the login, ConnectionBroker::limiteRequisicao; remote::LimitePadraoRequisicao by default).
struct LimitesArquivoEmpreendimento
{
    qint64 arquivo = qint64(128) * 1024 * 1024;
    qint64 celulas = qint64(16) * 1024 * 1024;
    qint64 requisicao = remote::LimitePadraoRequisicao;
};

// Reads an exchange file and checks it whole before anything is done with it: the packet file
// form and its digest, the bounds, one undertaking row, every header column one of the
// undertaking's (`campos`, CamposArquivoEmpreendimento), every column the undertaking knows of
// its kind, every value of its column's type, texts within their columns, numbers their columns
// hold, the reference period, the works, the budget rows, the notes and the schedule within what
// a budget holds, no figure below 0 that no budget holds below 0 (a work's multiplier), no share
// past what its row holds, no budget row of a total row's code, every schedule row of a budget
// row of its work (LimitesOrcamento.h); the company's values too when `campos` carries
// its columns; and, before any value is made, the request that would store it within
// `limites.requisicao`. Throws vosk::Erro with the reason for the user ("O arquivo ... não pode
// ser importado: ...").
packet::Dataset LerArquivoEmpreendimento(const QByteArray &bytes,
    const QList<packet::FieldDef> &campos, const LimitesArquivoEmpreendimento &limites = {});
packet::Dataset LerArquivoEmpreendimento(const QString &caminho,
    const QList<packet::FieldDef> &campos, const LimitesArquivoEmpreendimento &limites = {});
// The file read as the import window reads it: against the columns the server gives
// (CamposArquivoEmpreendimento) and the request the server takes (its MaxRequisicao,
// ConnectionBroker::limiteRequisicao), the other bounds at their defaults.
packet::Dataset LerArquivoEmpreendimento(data::ConnectionBroker &broker, const QString &caminho);

} // namespace vosk::budgetio
