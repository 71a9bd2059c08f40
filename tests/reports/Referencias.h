#pragma once

#include <QString>

// The report tests compare what a report printed with a reference text kept beside them, in
// tests/reports/referencias/<nome>.txt: the PDF laid out as text by `pdftotext -layout`, so a
// column that moves, a figure that changes or a line that goes away fails the test, and
// "0,00" can no longer pass for "10,00". The print date and time are masked the one way
// `MascararDataHora` says, so the references stay put from run to run.
//
// `make referencias` writes every reference again from the reports of the build (the tests
// run with VOSK_ATUALIZAR_REFERENCIAS=1 write instead of comparing); the change is reviewed in
// the diff before it is committed.

struct Conferencia
{
    bool ok = false;
    QString mensagem; // what differs (a unified diff), or why the text could not be read
};

// `pdftotext -layout` of the file, the print moments masked, blanks at the ends of lines
// dropped; the pages apart by a form feed, as pdftotext gives them.
QString TextoLayout(const QString &pdf);

// Every date and time printed as the reports print them (31/12/2024 23:59:59) becomes
// "dd/mm/aaaa hh:mm:ss", of the same width, so the columns around it stay where they were.
QString MascararDataHora(QString texto);

// The text of `pdf` against the reference `nome` (or written as the reference, when asked).
Conferencia ConferirReferencia(const QString &pdf, const QString &nome);

// Fails the calling test at once when the text differs, with the diff.
#define VERIFICAR_REFERENCIA(pdf, nome)                                                            \
    do {                                                                                           \
        const Conferencia conferencia_ = ConferirReferencia((pdf), (nome));                        \
        QVERIFY2(conferencia_.ok, qPrintable(conferencia_.mensagem));                              \
    } while (false)
