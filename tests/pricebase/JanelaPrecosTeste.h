#pragma once

#include <QString>

class QAction;

namespace vosk::shell {
class TDBForm;
class TDBFindForm;
} // namespace vosk::shell

// What the price-base window tests share: a tool-bar click, a search answered.

// Clicks the tool button of an action (failing the test when the action is disabled).
void ClicarAcao(vosk::shell::TDBForm *janela, QAction *acao);

// Searches the dialog for a text and confirms its only row, once the dialog is up.
void EscolherNaPesquisa(vosk::shell::TDBFindForm *dialogo, const QString &texto);
