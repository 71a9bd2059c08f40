#pragma once

#include "client/shell/DBGridDetalheFrm.h"

#include <QString>

namespace vosk::pricebase {

// "Fornecedor": the suppliers the central installation collects prices from, each with its
// code (the next one when saved), its C.N.P.J. and CEP through their masks, its address,
// contacts and the password of its electronic collection.
class TFornecedorForm : public shell::TDBGridDetalheForm
{
    Q_OBJECT
public:
    explicit TFornecedorForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    // Before a supplier is posted: a C.N.P.J. or CEP that does not fill its mask is refused.
    void cdsCadastroBeforePost();
};

// The message refusing a masked value that does not fill its mask; empty when the value
// (digits only) fills it, or when an optional value is empty.
QString ValidarMascarado(const QString &digitos, int tamanho, bool obrigatorio,
    const QString &mascara, const QString &rotulo);

} // namespace vosk::pricebase
