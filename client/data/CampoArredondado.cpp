/*
 * Writes a computed double into a field, going through Decimal at the field's scale only for
 * numeric fields, and throwing Erro when the value does not fit.
 */
#include "client/data/CampoArredondado.h"

#include "client/data/Field.h"
#include "core/Decimal.h"
#include "core/Erro.h"

namespace vosk::data {

void GravarArredondado(Field &campo, double valor)
{
    if (campo.dataType() != packet::FieldType::Numeric) {
        campo.setAsFloat(valor);
        return;
    }
    Decimal d;
    if (!Decimal::fromDouble(valor, campo.scale(), &d))
        throw Erro(MensagemNaoCabe(valor, campo.rotulo()));
    campo.setAsDecimal(d);
}

} // namespace vosk::data
