#pragma once

#include <QString>

namespace vosk::fb {
class Transaction;
}

namespace vosk::server {

// True when the statement, prepared in `transacao`, is a query (a SELECT, also of a selectable
// procedure). Nothing runs. Throws fb::Erro with the database's message when it does not
// prepare.
bool ehConsulta(fb::Transaction &transacao, const QString &sql);

} // namespace vosk::server
