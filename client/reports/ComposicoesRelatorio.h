#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// What the composition report computes and asks for, as plain functions: the kinds of items
// and their captions, the lines of the services chosen and the codes they hold, the SQL texts.
namespace vosk::reports {

// The group of an item by its input kind (the first character of comp_in_insumo): '1'
// equipment, '2' labour, '3' material, '4' subcontracted services, '5' auxiliary services, '6'
// anything else (also none). The groups print in this order.
QChar TipoComposicao(const QString &insumo);

// The caption of a group; labour shows the period's social charges ("##,##0.00##").
QString TituloTipoComposicao(QChar tipo, const QString &encargoSocial);

// A line of "Serviços Selecionados": the code in five digits at least, " - ", the description.
QString LinhaServico(qint64 codigo, const QString &descricao);

// The codes a filter holds: the code field's (when it holds one) and each line's, read whole
// (every digit before " - "). A line without a code is skipped.
QList<qint64> CodigosDoFiltro(const QString &codigo, const QStringList &linhas);

// The services of the source priced in the period, with their price rows ("SELECT A.*, B.*"),
// only `codigos` when some are given, by code. The source goes through QuotedStr; the numbers
// are written by the program.
QString SqlServicosComposicao(
    const QString &fonte, int ano, int mes, int ordem, const QList<qint64> &codigos, bool firebird);

// The direct composition rows of one service in a period, with the item's description and
// unit (an input's or an auxiliary service's), by kind, item source and code.
QString SqlComposicaoServico(const QString &fonte, qint64 servico, int ano, int mes, int ordem);
// The same rows of the source's services `codigos` in the period (every service of the source
// when none is given), by service, then each service's as above: the report reads them once.
QString SqlComposicoesServicos(
    const QString &fonte, int ano, int mes, int ordem, const QList<qint64> &codigos);
// The analytic composition rows of the same services (what spb_relacao_comp_fonte_resumo gives
// for one service: its summary's inputs with their description and unit and the period's social
// charges), by service, then each service's in the procedure's order (by kind, input source and
// code).
QString SqlResumosServicos(
    const QString &fonte, int ano, int mes, int ordem, const QList<qint64> &codigos);

// The services of a source in one service group (parameters :fonte and :grupo): the grid
// under the group tree.
QString SqlServicosDoGrupo();
// The service search's statement: the services with their source, code, description and unit.
QStringList SqlPesquisaServicos();

} // namespace vosk::reports
