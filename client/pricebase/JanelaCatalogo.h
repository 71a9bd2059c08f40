#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace vosk::data {
class ClientDataSet;
class ConnectionBroker;
} // namespace vosk::data

// What the services and inputs windows share: their rights, the search text of a source mode,
// the static sources, the responsible text of a revision and the counts of the checks.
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
};

// The rights of a catalogue window while browsing, for the roles that keep its items:
// "Alterar" for an own source, or for the source "VOSK" on the central installation (default
// source "VOSK", first index "DUVAK"); never for a static source after a search; "Inserir",
// "Alterar" and "Duplicar" for `papeis` only; pictures added for an own source or the
// installation's default source; nothing of it in the legacy sources' mode.
DireitosCatalogo CalcularDireitosCatalogo(const SituacaoDireitos &s, const QStringList &papeis);

// The search text of a source mode: the legacy sources (1) or every other one (0).
QStringList SqlBuscaDoModo(const QString &sql, int modo);

// conf_tx_bases_estaticas of the open configuration row, split at ';', upper-cased.
QStringList LerFontesEstaticas(data::ClientDataSet &config);

// A reference source ('S'), or an unknown one; false only for an own source ('N').
bool FonteDeReferencia(data::ClientDataSet &fontes, const QString &fonte);

// "Usuário: (login) na Máquina: (computer)", at most 50 characters.
QString TextoResponsavel();

// Whether an active service's composition uses the item (kind 'I' or 'S') in the last closed
// period and, when `linhaAberta` (the shown price row is of the open period), in the open one
// too: such an item can't be disabled. The source goes through the quoting routine.
bool UsadoNoPeriodoAtual(data::ConnectionBroker &broker, QChar tipo, const QString &fonte,
    qint64 codigo, bool linhaAberta);

// The record dataset opened on no row when it is closed (a window that has shown no item yet),
// so a new item can be inserted: its key parameters null match nothing.
void AbrirSemRegistro(data::ClientDataSet &cadastro, const QStringList &chaves);

// Sets a flag for the life of the guard; an error never leaves it set.
struct Bandeira
{
    explicit Bandeira(bool &b)
        : valor(b)
        , antes(b)
    {
        valor = true;
    }
    ~Bandeira() { valor = antes; }
    Bandeira(const Bandeira &) = delete;
    Bandeira &operator=(const Bandeira &) = delete;
    bool &valor;
    bool antes;
};

} // namespace vosk::pricebase
