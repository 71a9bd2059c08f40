#pragma once

#include "client/shell/DBGridFrm.h"

namespace vosk::pricebase {

// "Fontes de referência": the price sources, edited in place in one grid ("Sigla",
// "Descrição"). A new source is the installation's own (font_in_referencia 'N'). Any role but
// "ro_admin" may only add sources ("ro_servico", "ro_coleta") or only look at them. An acronym
// that can't name the pictures' files is refused as it is typed; the acronym of a stored
// source can't be changed, and a source that still has inputs or services can't be deleted.
class TFonteForm : public shell::TDBGridForm
{
    Q_OBJECT
public:
    explicit TFonteForm(data::ConnectionBroker &broker, QWidget *parent = nullptr);

    void actInserirExecute() override;
    void actAlterarExecute() override;
    void actExcluirExecute() override;
    void dtsCadastroStateChange() override;

private:
    void cdsCadastroAfterOpen();
};

} // namespace vosk::pricebase
