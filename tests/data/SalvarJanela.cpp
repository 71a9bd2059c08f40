/*
 * Saves several client datasets in one broker transaction. It first hooks each dataset's reconcile
 * errors to roll back, record the server message and abort silently. It then applies every dataset
 * with pending changes and commits, or returns false when the abort ends the save.
 */
#include "tests/data/SalvarJanela.h"

#include "client/data/ClientDataSet.h"
#include "client/data/ConnectionBroker.h"
#include "client/data/SilentAbort.h"

using namespace vosk::data;

bool salvarComoJanela(
    ConnectionBroker &broker, const std::vector<ClientDataSet *> &conjuntos, QStringList *mensagens)
{
    for (ClientDataSet *ds : conjuntos) {
        ds->OnReconcileError = [&broker, mensagens](ClientDataSet &, const ReconcileError &e) {
            broker.chamar(QStringLiteral("RollBack"));
            if (mensagens)
                *mensagens << e.message;
            // This leaves through the SilentAbort catch below, so Commit is never reached.
            silentAbort();
            return ReconcileAction::Abort;
        };
    }
    try {
        broker.StartTransaction();
        for (ClientDataSet *ds : conjuntos) {
            // Any record still in edit or insert is posted before its changes are counted.
            ds->checkBrowseMode();
            if (ds->changeCount() > 0)
                ds->applyUpdates(-1);
        }
        broker.Commit();
        return true;
    } catch (const SilentAbort &) {
        return false;
    }
}
