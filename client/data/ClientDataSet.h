#pragma once

#include "client/data/DataSetCursor.h"
#include "client/data/Event.h"
#include "client/data/Field.h"
#include "client/data/RowStore.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace vosk::data {

class ConnectionBroker;
class FilterExpression;

enum class DataSetState : quint8 { Inactive, Browse, Insert, Edit, CalcFields };

enum class ReconcileAction : quint8 {
    Skip, // the row stays pending; go on with the next error
    Abort, // stop here; every row stays pending
    Cancel, // undo the row's change in the dataset
};

struct ReconcileError
{
    QString message; // the server's text
    int errorCode = 0;
    packet::Change updateKind = packet::Change::Modify;
    // The kind of rule the row broke, as the server names it ("chave", "verificacao", "versao":
    // changed by another user since it was read...); empty for other refusals.
    QString kind;
};

enum class FileFormat : quint8 { Packet, Xml };

// The client dataset: rows in memory with a cursor, fields, a change log with the original
// values, nested detail datasets, indexes, filters and ranges, and the events windows bind.
// It reads from and applies to a provider of the server through a ConnectionBroker, or holds
// rows defined in memory, read from a packet or from a file.
//
// Operations refused by an event (SilentAbort) or by a rule (vosk::Erro with the text for the
// user) leave the dataset as it was before the call.
class ClientDataSet : public QObject
{
    Q_OBJECT
public:
    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    int Tag = 0;

    // --- source
    void setRemoteServer(ConnectionBroker *broker);
    ConnectionBroker *remoteServer() const;
    void setProviderName(const QString &name) { m_provider = name; }
    const QString &providerName() const { return m_provider; }
    void setCommandText(const QString &sql) { m_commandText = sql; }
    const QString &commandText() const { return m_commandText; }
    packet::Params &params() { return m_params; }
    void setParam(const QString &name, const packet::Value &value);
    packet::Value param(const QString &name) const;
    void fetchParams(); // the provider's parameters, asked of the server

    // --- structure
    // Declares a field before opening: a calculated or lookup field, or a data field of a
    // dataset created in memory. Declared fields (and settings made on any field) survive
    // closing and reopening.
    Field *addField(const QString &name, packet::FieldType type, int size = 0,
        FieldKind kind = FieldKind::Data, int scale = 0);
    // The detail of a master's dataset field: opens, moves and closes with its master.
    void setDataSetField(ClientDataSet *master, const QString &fieldName);
    ClientDataSet *masterDataSet() const { return m_master; }
    bool isNested() const { return !m_master.isNull(); }

    // --- open and close
    void open(); // from the provider, or from the declared fields for an in-memory dataset
    void createDataSet(); // empty, with the declared data fields
    void setData(packet::Dataset data); // opens on these rows, with an empty change log
    void setData(packet::Table data); // the same from the row store (a decoded packet)
    packet::Dataset data() const; // the current rows (what a file holds)
    void close();
    bool active() const { return m_state != DataSetState::Inactive; }
    void setActive(bool value) { value ? open() : close(); }
    void refresh(); // reads again from the provider, back on the same key (or row number)
    void emptyDataSet(); // every row gone, change log included

    // --- fields
    int fieldCount() const { return int(m_campos.size()); }
    Field *field(int i) const { return m_campos.at(size_t(i)).get(); }
    Field *findField(const QString &name) const;
    Field *fieldByName(const QString &name) const; // throws vosk::Erro when absent

    // --- state and editing
    DataSetState state() const { return m_state; }
    bool isEmpty() const { return m_cursor.empty(); }
    int recordCount() const { return m_cursor.count(); }
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode(); // posts a pending insert or edit
    bool modified() const { return m_modificado; } // a field was set since edit/insert

    // --- typed values not yet written
    // A control being typed in, or a grid's open cell editor, writes what the user typed before
    // the row is posted: post() and checkBrowseMode() run these handlers first, and an
    // exception of one refuses the post. A handler goes with its owner (removed, or destroyed).
    void addUpdateRecordHandler(QObject *owner, std::function<void()> handler);
    void removeUpdateRecordHandler(QObject *owner);
    void updateRecord(); // runs the handlers (nothing while browsing)

    // --- navigation (in the order of the active index, through filter and range)
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const { return m_cursor.eof; }
    bool bof() const { return m_cursor.bof; }
    int recNo() const { return m_cursor.current() + 1; } // 1-based; 0 when empty
    void setRecNo(int recNo);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b); // throws vosk::Erro when the row is not visible

    // Fields separated by ';', one value per field.
    bool locate(const QString &fields, const std::vector<packet::Value> &values,
        LocateOptions options = {});
    packet::Value lookup(const QString &keyFields, const std::vector<packet::Value> &values,
        const QString &resultField);
    // On the active index's fields (the first values.size() of them).
    bool findKey(const std::vector<packet::Value> &values);
    void findNearest(const std::vector<packet::Value> &values);
    void setRange(const std::vector<packet::Value> &start, const std::vector<packet::Value> &end);
    void cancelRange();

    // --- indexes
    void addIndex(const IndexDef &index);
    void addIndex(const QString &name, const QString &fields, bool descending = false,
        bool caseInsensitive = false);
    void deleteIndex(const QString &name);
    bool hasIndex(const QString &name) const;
    void setIndexName(const QString &name); // "" for the record order
    const QString &indexName() const { return m_cursor.indexName(); }
    void setIndexFieldNames(const QString &fields); // ascending on these fields
    const QString &indexFieldNames() const { return m_cursor.indexFieldNames(); }
    QStringList indexFields() const; // of the active index

    // --- filters
    void setFilter(const QString &expression); // throws vosk::Erro on a bad expression
    const QString &filter() const { return m_cursor.filter(); }
    void setFiltered(bool on);
    bool filtered() const { return m_cursor.filtered(); }
    void setFilterOptions(bool caseInsensitive, bool noPartialCompare);
    void refilter(); // after a change that OnFilterRecord depends on
    // After a change that OnCalcFields depends on (another dataset's row): the calculated
    // values are computed again on their next read, and the views show them.
    void invalidarCalculados();

    // --- attached views
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_desativados > 0; }

    // --- change log
    int changeCount() const;
    void mergeChangeLog();
    void cancelUpdates();
    void revertRecord();
    // The rows `escolhe` picks, deleted ones included: `escolhe` reads each through the fields
    // and is given its status. revertRecords undoes their pending changes as revertRecord does
    // the current row's (a deleted row comes back, an inserted one goes); dropRecords takes them
    // out as rows the server has removed by itself (a trigger deleting them with the row they
    // belong to): no change of theirs is logged or sent, and an undo does not bring them back.
    // The cursor stays on its row when it still shows. Both return the number of rows picked.
    int revertRecords(const std::function<bool(UpdateStatus)> &escolhe);
    int dropRecords(const std::function<bool(UpdateStatus)> &escolhe);
    UpdateStatus updateStatus() const;
    bool logChanges = true; // false: posts and deletes are merged at once (working copies)

    // --- apply
    // Sends the pending changes (nested ones inside their master's) to the provider. Refused
    // rows reach OnReconcileError. Returns the number of refused rows. Inside the broker's
    // transaction the change log is kept until its Commit succeeds.
    int applyUpdates(int maxErrors);
    packet::Delta delta() const;

    // --- files
    void saveToFile(const QString &path, FileFormat format = FileFormat::Packet) const;
    void loadFromFile(const QString &path); // the format is recognised

    // --- events
    // `ds.AfterPost = handler` sets the window's one handler (set over another, it throws
    // EventConflict; an empty handler clears it); `ds.AfterPost.add(owner, handler)` adds the
    // handler of one more owner, which goes with it. They run in that order (Event.h).
    using Evento = std::function<void(ClientDataSet &)>;
    using EventoConjunto = Event<ClientDataSet &>;
    EventoConjunto OnNewRecord {"OnNewRecord", this}, BeforeInsert {"BeforeInsert", this},
        AfterInsert {"AfterInsert", this}, BeforeEdit {"BeforeEdit", this},
        AfterEdit {"AfterEdit", this}, BeforePost {"BeforePost", this},
        AfterPost {"AfterPost", this}, BeforeCancel {"BeforeCancel", this},
        AfterCancel {"AfterCancel", this}, BeforeDelete {"BeforeDelete", this},
        AfterDelete {"AfterDelete", this}, BeforeScroll {"BeforeScroll", this},
        AfterScroll {"AfterScroll", this}, BeforeOpen {"BeforeOpen", this},
        AfterOpen {"AfterOpen", this}, BeforeClose {"BeforeClose", this},
        AfterClose {"AfterClose", this}, OnCalcFields {"OnCalcFields", this};
    // Handlers that answer (whether a row passes, what becomes of a refused row): one each,
    // set by the window that filters or applies.
    std::function<bool(ClientDataSet &)> OnFilterRecord;
    std::function<ReconcileAction(ClientDataSet &, const ReconcileError &)> OnReconcileError;

    // --- for views and fields
    // The store row of a visible row (what tree models keep), and back.
    RowId recordAt(int row) const { return m_cursor.at(row); }
    // A field's value on a visible row, without moving the cursor (calculated fields are
    // computed for that row).
    packet::Value valueAt(int row, const Field *field);
    QString displayTextAt(int row, const Field *field);
    int rowOf(RowId record) const { return m_cursor.position(record); }
    // Runs `f` with the fields reading the visible row `row`; the cursor stays.
    void withRecord(int row, const std::function<void()> &f);
    RowId activeRecord() const { return m_ativo; }
    const RowStore *rowStore() const { return m_store; }

signals:
    void dataSetChanged(); // anything may have changed: open, close, order, filter, enable
    void recordChanged(int row);
    // Around a row entering or leaving the visible rows (views update between the two).
    void recordAboutToBeInserted(int row);
    void recordInserted(int row);
    void recordAboutToBeRemoved(int row);
    void recordRemoved(int row);
    void currentChanged(int row);
    void stateChanged();
    // The dataset opened and its AfterOpen ran: the fields have the captions, formats and
    // marks the window gave them.
    void opened();

private:
    friend class Field;
    friend class ConnectionBroker;
    friend class DataSetCursor;
    struct Aplicacao;
    using Recusadas = std::set<std::pair<const RowStore *, RowId>>;

    // opening
    void abrirStore(std::unique_ptr<RowStore> store);
    void vincularCampos(const QList<packet::FieldDef> &defs);
    void vincularStore(RowStore *store); // nested: the master's current row's details
    void fecharInterno();
    void sincronizarDetalhes();
    // Every detail, at any depth, lets go of its rows before a change of this dataset's store
    // that may free the nested stores they show (an undo, a refresh, a row that goes): until
    // sincronizarDetalhes binds them again they are empty, never reading freed rows.
    void soltarDetalhes();
    RowStore *storeDoDetalhe(const ClientDataSet *detalhe) const;
    const ClientDataSet *conjuntoDoNivel(const QStringList &caminho) const;
    void abrirDetalhe();

    // fields
    packet::Value lerValor(const Field *f) const;
    void gravarValor(Field *f, const packet::Value &v);
    void calcular(RowId r);
    template<class F> void comAtivo(RowId r, F &&f);
    packet::Value valorDe(RowId r, int campo); // `campo`: the field's position in the dataset
    std::vector<int> resolverCampos(const QString &lista) const;

    // the cursor
    void irPara(int posicao, bool eventos = true);
    void aoMover();
    void notificar(void (ClientDataSet::*sinal)(int), int row);
    void notificarTudo();
    void exigirAtivo() const;
    void exigirEdicao() const;
    void prepararRolagem(); // checkBrowseMode, BeforeScroll
    void rolarPara(int alvo, bool bof, bool eof);
    void primeiroDaNovaVista();
    void reposicionar(); // after a post: the row to its place, or out of the filter
    void reconstruir(); // the view again, the cursor on its row when it still shows
    RowId atual() const { return m_cursor.currentRow(); }

    // editing
    void entrarEdicaoDoMestre();
    void marcarMestre();
    void registrarAlteracao(RowId r);
    int mudarEscolhidas(const std::function<bool(UpdateStatus)> &escolhe, bool descartar);
    void mudarLinhas(const std::function<void()> &mudar);
    void inserirRegistro(bool noFim);

    // apply
    void aplicarResultado(const Aplicacao &apl, const Recusadas &recusadas, bool guardarValores);
    void mesclarAplicados(); // called by the broker at commit
    void esquecerAplicados(); // called by the broker at rollback
    // After the change log moved: the views told, and built again unless `vistas` is false
    // (the same rows, in the same order).
    void ressincronizar(bool vistas = true);

    QPointer<ConnectionBroker> m_broker;
    QString m_provider;
    QString m_commandText;
    packet::Params m_params;

    std::vector<std::unique_ptr<Field>> m_campos;
    // The field definitions the dataset was opened with: a detail's own come from here even
    // while its master has no current row (and so no row store).
    QList<packet::FieldDef> m_definicoes;
    packet::Row m_calc; // calculated values of the active row
    RowId m_calcDe = NoRow;
    quint64 m_calcVersao = 0;

    std::unique_ptr<RowStore> m_proprio; // top-level datasets own their rows
    RowStore *m_store = nullptr; // the rows shown (own, or a master row's details)
    QPointer<ClientDataSet> m_master;
    QString m_campoMestre;
    std::vector<QPointer<ClientDataSet>> m_detalhes;

    DataSetCursor m_cursor;
    RowId m_ativo = NoRow; // the row fields read: the current one, or one an event works on
    DataSetState m_state = DataSetState::Inactive;
    packet::Row m_copiaEdicao; // values before edit, for cancel
    bool m_modificado = false;
    quint64 m_versaoDados = 1;

    int m_desativados = 0;

    Event<> m_atualizadores {"updateRecord", this};
    bool m_atualizando = false;
};

// Runs `f` with the fields reading row `r` (the state as it was restored after it).
template<class F> void ClientDataSet::comAtivo(RowId r, F &&f)
{
    const RowId anterior = m_ativo;
    const DataSetState estado = m_state;
    m_ativo = r;
    try {
        f();
    } catch (...) {
        m_ativo = anterior;
        m_state = estado;
        throw;
    }
    m_ativo = anterior;
    m_state = estado;
}

} // namespace vosk::data
