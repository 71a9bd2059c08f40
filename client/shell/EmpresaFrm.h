#pragma once

#include "client/shell/DBGridDetalheFrm.h"

class QPushButton;

namespace vosk::widgets {
class DBImage;
}

namespace vosk::shell {

// "Empreendedor": the companies, each with its code (the next one when saved), its CNPJ or CPF
// as the person kind asks, its address and its logo.
class TEmpresaForm : public TDBGridDetalheForm
{
    Q_OBJECT
public:
    explicit TEmpresaForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    void dtsCadastroStateChange() override;
    void EdicaoIniciada() override;
    void btnAbrirImagemClick();
    void LimparImagemClick();
    void cdsCadastroempr_in_tipoChange();

private:
    widgets::DBImage *dbiLogotipo = nullptr;
    QPushButton *btnAbrirImagem = nullptr;
    QPushButton *btnLimparImagem = nullptr;
};

// The CNPJ/CPF field's mask for a person kind: "F" a CPF, anything else a CNPJ.
QString MascaraCnpjCpf(const QString &tipo);

} // namespace vosk::shell
