#pragma once

#include <QString>
#include <QStringList>

// The rights on the item the services or the inputs window shows.
namespace vosk::pricebase {

// What decides the rights on the shown service or input.
struct SituacaoDireitos
{
    QString perfil; // the user's role ("ro_admin", ...)
    QString fonte; // the item's source
    bool fonteReferencia = true; // font_in_referencia 'S'
    QString fontePadrao; // conf_sg_fonte_padrao
    QString indice1; // conf_sg_indice_1
    bool fonteEstatica = false; // among conf_tx_bases_estaticas
    bool regraEstaticas = false; // after a search only
    int modoFontes = 0;
    bool comRegistro = true;
    bool comCodigo = true; // code > 0
};

struct DireitosCatalogo
{
    bool inserir = false;
    bool alterar = false; // "Excluir" and "Excluir imagem" follow it
    bool duplicar = false;
    bool adicionarImagem = false;
    bool periodoSomenteLeitura = true; // the period chooser of the price rows
};

// The rights of a catalogue window while browsing, for the roles that keep its items:
// "Alterar" for an own source, or for the source "VOSK" on the central installation (default
// source "VOSK", first index "DUVAK"); never for a static source after a search; "Inserir",
// "Alterar" and "Duplicar" for `papeis` only; pictures added for an own source or the
// installation's default source; nothing of it in the legacy sources' mode. The period of a
// price row is chosen for an own source only.
DireitosCatalogo CalcularDireitosCatalogo(const SituacaoDireitos &s, const QStringList &papeis);

// The roles that keep the services ("ro_admin", "ro_servico") and the inputs (those and
// "ro_coleta").
QStringList PapeisServico();
QStringList PapeisInsumo();

// The rights of the services window ("Inserir", "Alterar", "Duplicar Serviço", "Adicionar
// imagem") and of the inputs window ("&Inserir", "&Alterar", "Duplicar Insumo...").
DireitosCatalogo CalcularDireitosServico(const SituacaoDireitos &s);
DireitosCatalogo CalcularDireitosInsumo(const SituacaoDireitos &s);

} // namespace vosk::pricebase
