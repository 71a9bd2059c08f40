#pragma once

#include "client/pricebase/calc/BasePrecos.h"

#include <QString>

// The rules of the services window's composition entry and price rows, as plain functions over
// the price-base snapshot.
namespace vosk::pricebase {

// The source an item takes by the period it is priced in: "DUVAK" before July 2008, "VOSK"
// from July 2008 on (a new composition row's item; an undertaking's rows by its period).
QString FonteDoPeriodo(const Periodo &periodo);

// Why a composition row's kind is refused: anything but "I" (input) or "S" (auxiliary
// service). Empty when it is accepted.
QString RecusaTipoComposicao(const QString &tipo);

// "O insumo informado não existe ou não tem preço para o período de <...>, favor corrigir." (the
// auxiliary service's message for kind 'S').
QString MensagemItemSemPreco(QChar tipo, const Periodo &periodo);

// Why a code typed on a composition row of period P is refused: the input (kind 'I') or the
// auxiliary service (kind 'S') has no price by the window's rules (the input in P or the last
// closed period; the auxiliary service in the period it lends from, or the last closed one).
// Empty when it is accepted, and for a code of 0 or less (nothing typed yet). The base must
// already hold the item's rows.
QString RecusaCodigoComposicao(
    const BasePrecos &base, QChar tipo, const ChaveItem &item, const Periodo &periodo);

// The period whose prices the item search's price column shows for a composition of P: the
// last closed period while P is open, P otherwise.
Periodo PeriodoDaColunaPreco(const BasePrecos &base, const Periodo &mostrado);

// Why a price row may not move from one period to another: it already has composition items.
// Empty when it may (the same period, or no items).
QString RecusaTrocaPeriodo(const Periodo &antes, const Periodo &escolhido, int itens);

} // namespace vosk::pricebase
