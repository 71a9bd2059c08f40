#pragma once

#include <QString>

class ServidorOrcamento;
class ServidorDeTeste;

// Undertaking 7, two works, a row in each of its sixteen tables (texts with accents and quotes,
// decimals of both scales, dates, nulls), written straight to the database.
void CriarEmpreendimentoCompleto(ServidorOrcamento &s);

// What a refused import may not change, as text: the server's own fingerprint, every company
// (code, name, CNPJ/CPF) and the rows of every table an undertaking fills.
QString RetratoTroca(ServidorDeTeste &s);
