#pragma once

#include "packet/Packet.h"

namespace vosk::data {

// Plain operations on packet values shared by fields, indexes, filters and searches.

// Orders two values: null first; numbers across their kinds; texts by their letters with
// accents folded (so "Água" sorts beside "Agulha"), ties broken by the exact text.
int compararValores(const packet::Value &a, const packet::Value &b, bool semCaixa = false);

// Texts compared letter by letter with accents folded; exact text breaks ties unless
// `semCaixa`, which ignores case too.
int compararTextos(const QString &a, const QString &b, bool semCaixa);

// `texto` starts with `prefixo`, letters compared as compararTextos does.
bool comecaCom(const QString &texto, const QString &prefixo, bool semCaixa);

bool ehNumero(const packet::Value &v);
double paraDouble(const packet::Value &v);
// The double a decimal's text reads as (Decimal::toDouble), computed without the text.
double decimalParaDouble(const Decimal &d);
qint64 paraInteiro(const packet::Value &v);
Decimal paraDecimal(const packet::Value &v, int escala);
// The same, false where the value does not fit at that scale.
bool paraDecimal(const packet::Value &v, int escala, Decimal *resultado);
bool paraLogico(const packet::Value &v);
QDateTime paraDataHora(const packet::Value &v);

// The value in the kind a field of `tipo` stores; throws vosk::Erro with a message for the
// user when it can't be converted. Texts are read in the Brazilian form ("1.234,56",
// "31/12/2024"); ISO forms are accepted too.
packet::Value converterPara(
    packet::FieldType tipo, int escala, const packet::Value &valor, const QString &campo);

// A typed text as a value of the field's kind: an empty text is null (for a text field, the
// empty text); numbers and dates in the Brazilian form. Throws vosk::Erro when it can't be read.
packet::Value textoParaValor(
    packet::FieldType tipo, int escala, const QString &texto, const QString &campo);

} // namespace vosk::data
