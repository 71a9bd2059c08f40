#pragma once

class ServidorOrcamento;

// Undertaking 7, two works, a row in each of its sixteen tables (texts with accents and quotes,
// decimals of both scales, dates, nulls), written straight to the database.
void CriarEmpreendimentoCompleto(ServidorOrcamento &s);
