#pragma once

namespace vosk::data {

class Field;

// A computed figure written into a field, the rounding said where it is written: into a decimal
// field rounded half away from zero at the field's scale (Arredondar's rule, through
// Decimal::fromDouble), refused naming the field past what it holds; a field of any other kind
// takes it as setAsFloat does. The figure stored is the one setAsFloat would store.
void GravarArredondado(Field &campo, double valor);

} // namespace vosk::data
