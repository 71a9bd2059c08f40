#pragma once

// The search dialog's parts as a user reaches them, found by their object names.

#include "client/data/ClientDataSet.h"
#include "tests/shell/Partes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pesquisa {

// The list of fields to search by, and a field chosen there as the user picks it.
inline QComboBox *campos(const QWidget *dialogo)
{
    return parte<QComboBox>(dialogo, "cboCampo");
}

inline void escolherCampo(const QWidget *dialogo, const QString &campo)
{
    QComboBox *lista = campos(dialogo);
    const int i = lista->findData(campo, Qt::UserRole, Qt::MatchFixedString);
    lista->setCurrentIndex(i);
    emit lista->activated(i);
}

// The operators the chosen field offers: those of texts, or those of numbers and dates.
inline QComboBox *operadores(const QWidget *dialogo)
{
    auto *texto = parte<QComboBox>(dialogo, "cboOperString");
    return texto->isVisibleTo(dialogo) ? texto : parte<QComboBox>(dialogo, "cboOperNumerico");
}

inline QLineEdit *argumento(const QWidget *dialogo)
{
    return parte<QLineEdit>(dialogo, "edtArgumento");
}

// A button by its name: btnAdicionar, btnLocalizar, btnOK, btnCancela, btnSalvar...
inline QPushButton *botao(const QWidget *dialogo, const char *nome)
{
    return parte<QPushButton>(dialogo, nome);
}

// "Total de registros: n" under the result.
inline QLabel *total(const QWidget *dialogo)
{
    return parte<QLabel>(dialogo, "lblTotReg");
}

// The rows found.
inline vosk::data::ClientDataSet *achados(const QWidget *dialogo)
{
    return parte<vosk::data::ClientDataSet>(dialogo, "cdsFind");
}

// The stacked criteria, one row each (field, operator, argument).
inline vosk::data::ClientDataSet *criterios(const QWidget *dialogo)
{
    return parte<vosk::data::ClientDataSet>(dialogo, "cdsCriterio");
}

} // namespace pesquisa
