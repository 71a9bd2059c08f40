#pragma once

#include "client/budget/comandos/ComandoEmpreendimento.h"

class QString;

namespace vosk::budget {

// The commands on the undertaking's works. They save the undertaking before and after (the
// saves do not offer the calculation), so none of them can be undone; never for the consultation
// role.
class ComandoDeObra : public ComandoEmpreendimento
{
public:
    using ComandoEmpreendimento::ComandoEmpreendimento;

    // A work there (two for the order), not the consultation role.
    bool Habilitado() const override;

protected:
    int Obras() const; // the undertaking's works
    // Whether the command may run and the user answered Yes to its question.
    bool Confirmar(const QString &pergunta) const;
};

// "Duplicar Obra": the undertaking saved, the current work copied into a new work "Cópia de
// (...)" with its rows, inputs, services and schedule rows (the undertaking's inputs grown by
// the copy), the totals, saved again.
class ComandoDuplicarObra : public ComandoDeObra
{
public:
    using ComandoDeObra::ComandoDeObra;
    void Executar() override;
};

// "Excluir Obra": asked, the current work deleted with everything under it and the undertaking
// saved; the works after it take consecutive codes (one transaction, read again), then the
// totals and a second save. A refused save keeps the deletion pending.
class ComandoExcluirObra : public ComandoDeObra
{
public:
    using ComandoDeObra::ComandoDeObra;
    void Executar() override;

private:
    void RenumerarObras(int de, int para);
};

// The arrows beside "Inserir Obra": the current work exchanges its place with the one above
// (`subir`) or below; with changes pending the undertaking is saved first (asked); the codes are
// exchanged in one transaction and the undertaking read again, the moved work current.
class ComandoTrocarObras : public ComandoDeObra
{
public:
    ComandoTrocarObras(AmbienteEmpreendimento &ambiente, bool subir)
        : ComandoDeObra(ambiente)
        , m_subir(subir)
    { }
    bool Habilitado() const override;
    void Executar() override;

private:
    bool m_subir;
};

} // namespace vosk::budget
