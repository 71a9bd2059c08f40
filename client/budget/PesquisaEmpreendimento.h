#pragma once

#include <QString>
#include <QStringList>

namespace vosk::budget {

// The SQL texts of the undertaking window, in both database dialects (`firebird` false: the
// SQL Server one). Numbers are written by the program; nothing typed is pasted in.

// The undertaking search (the window's SQLFind): one row per undertaking and distinct address
// and municipality of its works. The works are joined from the left, so an undertaking saved
// without works is found too.
QStringList SqlLocalizarEmpreendimento(bool firebird);

// The result columns of that search the dialog does not show.
QStringList CamposInvisiveisLocalizacao();

// The service search of a budget row: active services with their unit cost of the period.
QStringList SqlLocalizarServico(bool firebird, int ano, int mes, int ordem);

// The input search of a budget row: active inputs with their adopted cost of the period.
QStringList SqlLocalizarInsumo(bool firebird, int ano, int mes, int ordem);

// The input search as the window's search dialog runs it: the joined form in both dialects (the
// dialog reads its select list by commas and cannot take the sub-select of the Firebird text),
// with the dialect's quotes around the column titles.
QStringList SqlPesquisaInsumo(bool firebird, int ano, int mes, int ordem);

// The descriptions of the group rows of every budget (the description editor's list).
QString SqlDescricoesGrupos(bool firebird);

// The smallest code above an existing one (of 0 or more) that is free ("gap query"), within the
// INTEGER column: the largest code, 2,147,483,647, whose successor does not fit, takes no part.
// When none is free above a stored code (the lowest run of codes reaches the largest, or the table
// has none from 0 up), 1, when it is free. Its result is empty only when every code from 1 to
// the largest is taken. It never answers a stored code, nor one below 1 or past the largest.
QString SqlCodigoNovoEmpreendimento();

// The code a new undertaking takes: the gap query's result (1 when it is empty or 0), and never
// one at or below a code the server has just refused in this save (`recusado`, 0 for none),
// so two users saving at once end with different codes; never past the largest code (after a
// refusal of the largest, the query's own answer).
int CodigoNovoEmpreendimento(int resultadoConsulta, int recusado);

// The import window's reads of the stored undertakings: the search over them (its SQLFind),
// all of them by code, the works of one (parameter :codigo) by code, and a work's budget rows
// (parameters :empreendimento and :obra) by item number.
QStringList SqlLocalizarEmpreendimentoImportacao();
QString SqlEmpreendimentosImportacao();
QString SqlObrasImportacao();
QString SqlPlanilhaImportacao();

// The service groups with their parents, by code (the several-services chooser's tree).
QString SqlGruposServico();

// The active services of a service group (the several-services chooser).
QString SqlServicosDoGrupo(int grupo);

} // namespace vosk::budget
