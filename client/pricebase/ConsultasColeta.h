#pragma once

#include "client/pricebase/calc/BasePrecos.h"

#include <QString>
#include <QStringList>

// The SQL of the collection windows. A source goes through the quoting routine; codes and
// periods are numbers the program writes.
namespace vosk::pricebase {

// The active inputs of the installation's default source in an input group.
QString SqlInsumosAtivosDoGrupo(int grupo);

// The supplier lists (vw_fornecedor): code, trade name and C.N.P.J.; with the company name too.
QString SqlListaFornecedores();
QString SqlListaFornecedoresComNome();

// The disabled inputs and services of the installation's default source.
QString SqlInsumosDesativados();
QString SqlServicosDesativados();

// The input groups with their full paths, by path.
QString SqlGruposInsumoPorCaminho();
// The default source and the open period of tb_config.
QString SqlConfigFechamento();
// Every supplier's quote of an input in a period, by trade name.
QString SqlCotacoesDoInsumo(const QString &fonte, qint64 codigo, const Periodo &periodo);

// The search of the inputs of a source a supplier may be given (active ones), in lines.
QStringList SqlBuscaInsumosColeta(const QString &fonte);
// The search of a supplier's own items of an electronic collection, in lines.
QStringList SqlBuscaItensFornecedor(qint64 fornecedor);

} // namespace vosk::pricebase
