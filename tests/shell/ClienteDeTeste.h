#pragma once

#include "client/data/ConnectionBroker.h"
#include "tests/server/ServidorDeTeste.h"
#include "tests/shell/Partes.h"

#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace vosk::shell {
class TDBForm;
}

// A real server on a temporary database and the client's connection to it, logged in as an
// administrator, with the session state the windows read.
class ClienteDeTeste
{
public:
    ClienteDeTeste();

    bool pronto() const { return m_srv->pronto(); }
    QString erro() const { return m_srv->erro(); }
    ServidorDeTeste &servidor() { return *m_srv; }
    vosk::data::ConnectionBroker &broker() { return m_broker; }

    // A new connection as this user; fails the test when the login is refused.
    void entrarComo(const QString &usuario, const QString &senha);

    static const QString Usuario;
    static const QString Senha;

private:
    std::unique_ptr<ServidorDeTeste> m_srv;
    vosk::data::ConnectionBroker m_broker;
};

// Connects a broker to a test server as the user, filling the session state the windows read;
// a refused login throws.
void entrarComSessao(vosk::data::ConnectionBroker &broker, quint16 porta, const QString &usuario,
    const QString &senha);

// Types a text into a control key by key, accented letters included.
void digitar(QWidget *controle, const QString &texto);

// The window helpers below fail the running test when their window does not show or close,
// and return false then, so the calling test stops there: QVERIFY(exibir(janela)).

// Shows a window, makes it the active one and lets its first-show step run.
bool exibir(QWidget *janela);

// Shows a window that deletes itself when closed.
bool abrirJanela(QWidget *janela);

// Closes a window, answering "No" to a question about pending changes, and waits until it is
// gone (nothing happens to a window already gone).
bool fecharJanela(QWidget *janela);

// Clicks the button of an edit action (actInserir, actSalvar...) on a base window's toolbar, as
// the user does; fails when the action is disabled or has no button there.
bool clicarAcao(vosk::shell::TDBForm *janela, const char *acao);

// A base window's parts found by their names: its record dataset ("cdsCadastro") and an edit
// action (actInserir, actSalvar...).
vosk::data::ClientDataSet *cadastro(const vosk::shell::TDBForm *janela);
QAction *acao(const vosk::shell::TDBForm *janela, const char *nome);

// The base window's mode as the user sees it: 2 browsing (nothing to save), 0 a new record
// not stored yet, 1 a stored one being changed.
int modoCadastro(const vosk::shell::TDBForm *janela);

// The next modal dialog handed to `f` once it shows: call it just before the click that opens
// one. The dialog is closed afterwards when `f` left it open.
void aoAbrirDialogo(std::function<void(QWidget *dialogo)> f);

// The next file dialog answered with this file.
void escolherArquivo(const QString &caminho);
