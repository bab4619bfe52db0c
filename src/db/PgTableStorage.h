// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "PgCatalog.h"
#include "PgConnection.h"
#include "TableStorage.h"

#include <QHash>
#include <atomic>
#include <memory>
#include <unordered_map>

namespace velorin::db {

class PgListener;
class PgReconnector;

// A table on a PostgreSQL server, shared by several workstations. The alias's connection
// string leads to the database; the table name's stem names the table (YAPGEREK.DB is
// "YAPGEREK"). Records are found by the primary key; a table without one is read-only.
//
// Writes never overwrite what another workstation stored meanwhile: each record is written
// or deleted only while its row version (the server's xmin) is the one this table read,
// else the write is refused. Each write is one statement, so one transaction, that also
// sends a notification on a channel named after the table, naming the record and what
// happened to it ("I", "U" or "D" and the key as a JSON array of texts: U["42"]); every table
// open on it listens there and has its table read those records again when another connection
// changed them (reload all of it for a notification without such a payload). A lost connection
// is reported by the write that finds it; the next action connects again. One lost while idle
// is made again as soon as the server can be reached, without blocking, and the table reloads.
class PgTableStorage : public TableStorage
{
public:
    // Connects and reads the table's structure; EDatabaseError "Cannot open <context>: <reason>".
    PgTableStorage(const QString& connectionString, const QString& tableName, const QString& context);
    ~PgTableStorage() override;

    std::vector<FieldDefinition> fields() override;
    std::vector<int> indexFields(const QString& indexName, int fieldCount) override;
    QString readOnlyReason() const override;

    void load(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
              RecordStore& store, const std::vector<bool>& wanted = {}) override;
    std::optional<RecordValues> read(const std::vector<FieldDefinition>& fields, RecordId id) override;
    // A table with a key of one whole number, or none, loads on a thread of its own.
    std::unique_ptr<TableStorage> openLoader() const override;
    void adoptLoad(TableStorage& loader) override;
    void interrupt() override;

    // The channel the table's changes are announced on.
    QString channel() const { return m_table.name; }

protected:
    Inserted insertRecord(const std::vector<FieldDefinition>& fields, const RecordValues& values,
                          const std::vector<std::size_t>& written) override;
    RecordValues updateRecord(const std::vector<FieldDefinition>& fields, RecordId id,
                              const RecordValues& original, const RecordValues& values,
                              const std::vector<std::size_t>& written) override;
    void removeRecord(const std::vector<FieldDefinition>& fields, RecordId id,
                      const RecordValues& original) override;

private:
    // Where a record is on the server: its key as the server writes it, and its row version.
    struct Located
    {
        // Each key field: a null flag byte, a 4-byte length and the server's text.
        QByteArray key;
        quint32 version = 0;
    };
    enum class Action
    {
        Read,
        Store,
        Delete
    };

    // A loader for `main`'s table: it connects when it first loads, and does not listen.
    struct LoaderOf
    {
        const PgTableStorage& main;
    };
    explicit PgTableStorage(LoaderOf loaderOf);

    [[noreturn]] void fail(Action action, const QString& reason) const;
    // What a notification from another connection says changed.
    void takeNotification(const QString& payload);
    // The notification sent with a write of the record `source` names (a row of a statement's
    // WITH part): kind I, U or D and its key, or nothing where the key does not fit.
    QString payloadOf(QChar kind, const QString& source) const;
    // Connects again when the connection was lost; a server that cannot be reached fails `action`.
    void ensureConnected(Action action) const;
    void startListening() const;
    // The connection was lost while idle and the server can be reached again.
    void reconnectWhenIdle();
    // Has the table read those records again, or reload (none given), at its next idle moment.
    void postChanged(const std::vector<Change>& changed = {}) const;
    // Why a statement failed, in the user's words.
    QString failure(const PgResult& result) const;
    // Why a write that matched no row did not: the record changed or is gone.
    QString conflict(RecordId id, const Located& located) const;
    // The id of the record with this key, the same for as long as the table is open.
    RecordId idOf(const QByteArray& key);
    // Where the record `id` is; EDatabaseError when this table did not read it.
    Located located(RecordId id) const;
    void remember(RecordId id, Located location);
    void forget(RecordId id);
    static QByteArray integerKey(RecordId number);
    // The record a successful insert returned, remembered.
    Inserted inserted(const PgResult& result);
    // The columns every read returns: the row version, then every field.
    QString selectList() const;
    // "k1" = $n AND ... for the key fields, parameters from `firstParameter` on.
    QString keyCondition(int firstParameter) const;
    PgConnection::Values keyValues(const Located& located) const;
    // A row of a result of selectList() in the engine's form, and where it is.
    RecordValues rowValues(const PgResult& result, int row) const;
    Located rowLocation(const PgResult& result, int row) const;

    QString m_connectionString;
    mutable PgConnection m_connection;
    std::unique_ptr<PgListener> m_listener;
    std::unique_ptr<PgReconnector> m_reconnector;
    PgCatalog::TableName m_table;
    std::vector<FieldDefinition> m_fields;
    std::vector<int> m_key;
    // A key of one whole-number field is the record's id itself (the usual NO): no table of
    // keys, only each record's row version, and the key of a record whose key was changed.
    bool m_integerKey = false;
    QHash<RecordId, quint32> m_versions;
    QHash<RecordId, QByteArray> m_movedKeys;
    RecordId m_nextSynthetic = -1;
    // Other keys are numbered here.
    // The sequence that numbers an autoincrement key, and the number of a new record whose
    // insert lost its answer.
    QString m_sequence;
    struct UncertainInsert
    {
        QString number;
        QStringList shape;
        PgConnection::Values values;
    };
    std::optional<UncertainInsert> m_uncertain;
    std::unordered_map<RecordId, Located> m_located;
    QHash<QByteArray, RecordId> m_idOfKey;
    RecordId m_nextId = 1;
    // A loader's load ends early once interrupted.
    bool m_loader = false;
    std::atomic<bool> m_interrupted{false};
};

} // namespace velorin::db
