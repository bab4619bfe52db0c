// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "PgTableStorage.h"

#include "PgListener.h"
#include "PgReconnector.h"
#include "PgValues.h"
#include "RecordStore.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace velorin::db {

namespace {

// Records are fetched in batches, so a large table never sits whole in a result besides the store.
constexpr int kBatch = 20000;

// Told to the user when a write finds the row no longer at the version read here; kDeleted when
// the row no longer exists.
const QString kChanged = QStringLiteral("The record was changed by another user since it was read");
const QString kDeleted = QStringLiteral("The record was deleted by another user since it was read");

// Text and Memo fields are ordered with collation "C" in load().
bool isText(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo;
}

// One key part: a byte that is 1 for null and 0 otherwise, the length as four bytes in machine
// order, then the text bytes; "42" becomes 0, the length 2, '4', '2'. keyValues() reads this
// layout back and integerKey() and takeNotification() build it, so all four must agree.
void appendKeyPart(QByteArray& key, const PgResult& result, int row, int column)
{
    const bool null = result.isNull(row, column);
    const auto length = quint32(null ? 0 : result.length(row, column));
    key.append(char(null ? 1 : 0));
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
    key.append(result.data(row, column), int(length));
}

} // namespace

PgTableStorage::PgTableStorage(const QString& connectionString, const QString& tableName,
                               const QString& context)
    : TableStorage(context), m_connectionString(connectionString)
{
    // A server that cannot be reached is reported through failOpen with libpq's reason.
    if (!m_connection.open(connectionString))
        failOpen(
            context,
            QStringLiteral("the database server cannot be reached: %1").arg(m_connection.errorMessage()));
    // YAPGEREK.DB is the table YAPGEREK, as it is the file's stem in a folder.
    const QString name =
        tableName.contains(QLatin1Char('.')) ? QFileInfo(tableName).completeBaseName() : tableName;
    // Catalog reads throw bare reasons, which get the open-failure wording here; errors that
    // already carry it are passed on unchanged, so the context is not added twice.
    try {
        const auto table = PgCatalog::findTable(m_connection, name);
        if (!table)
            failOpen(context, QStringLiteral("the database server has no table '%1'").arg(name));
        m_table = *table;
        m_fields = PgCatalog::fields(m_connection, m_table);
        m_key = PgCatalog::primaryKey(m_connection, m_table);
        // With a single whole-number key the record id is the key's value itself, so records are
        // found by number without a lookup; any other key gets ids counted by this storage.
        m_integerKey =
            m_key.size() == 1 && (m_fields[std::size_t(m_key[0])].type == FieldType::Integer ||
                                  m_fields[std::size_t(m_key[0])].type == FieldType::AutoIncrement);
        if (m_integerKey && m_fields[std::size_t(m_key[0])].type == FieldType::AutoIncrement) {
            // The sequence behind the key, which insertRecord() draws the number from before
            // inserting; the table name goes in quoted, the field name is taken literally.
            // m_sequence stays empty when the server names none.
            const PgResult sequence =
                m_connection.exec(QStringLiteral("SELECT pg_get_serial_sequence($1, $2)"),
                                  {m_table.sql(), m_fields[std::size_t(m_key[0])].name});
            if (sequence.ok() && sequence.rows() == 1 && !sequence.isNull(0, 0))
                m_sequence = sequence.text(0, 0);
        }
    } catch (const EDatabaseError& e) {
        if (e.message().startsWith(QLatin1String("Cannot open ")))
            throw;
        failOpen(context, e.message());
    }
    // The listener, the reconnector and the LISTEN below exist only in this storage; a loader has
    // none of them.
    m_listener = std::make_unique<PgListener>(m_connection);
    // Queued: notifications taken in with a statement's answer are handed on inside that call.
    QObject::connect(
        m_listener.get(), &PgListener::notified, m_listener.get(),
        [this](const QString&, const QString& payload, int sender) {
            // Each write here already updates what this storage knows, so announcements from its
            // own server process are skipped.
            if (sender != m_connection.backendPid())
                takeNotification(payload);
        },
        Qt::QueuedConnection);
    m_reconnector = std::make_unique<PgReconnector>(connectionString);
    // A connection lost while idle starts the background probe; when the server answers again,
    // reconnectWhenIdle() connects anew.
    QObject::connect(m_listener.get(), &PgListener::connectionLost, m_reconnector.get(),
                     [this] { m_reconnector->start(); });
    QObject::connect(m_reconnector.get(), &PgReconnector::reachable, m_listener.get(),
                     [this] { reconnectWhenIdle(); });
    // A refused LISTEN makes the construction fail like a failed read.
    startListening();
}

// A second storage for the same table that reads in the background: it copies the table's
// description and counter, has no listener or reconnector, and opens its own connection on first
// use in ensureConnected().
PgTableStorage::PgTableStorage(LoaderOf loaderOf)
    : TableStorage(loaderOf.main.context()), m_connectionString(loaderOf.main.m_connectionString),
      m_table(loaderOf.main.m_table), m_fields(loaderOf.main.m_fields), m_key(loaderOf.main.m_key),
      m_integerKey(loaderOf.main.m_integerKey), m_nextId(loaderOf.main.m_nextId), m_loader(true)
{
}

std::unique_ptr<TableStorage> PgTableStorage::openLoader() const
{
    // Other keys are numbered by this storage as it meets them: a second one would number
    // them otherwise.
    if (!m_key.empty() && !m_integerKey)
        return nullptr;
    // Keyless tables qualify: their records get fresh ids in every load anyway.
    return std::unique_ptr<TableStorage>(new PgTableStorage(LoaderOf{*this}));
}

void PgTableStorage::adoptLoad(TableStorage& loader)
{
    // The loader is one that openLoader() made, so it is a PgTableStorage.
    auto& loaded = static_cast<PgTableStorage&>(loader);
    // The loader's versions replace these wholesale; keys recorded as moved belonged to the
    // replaced versions, so they are dropped.
    m_versions = std::move(loaded.m_versions);
    m_movedKeys.clear();
    m_located = std::move(loaded.m_located);
    // The larger counter, so an id either storage has handed out is not handed out again.
    m_nextId = std::max(m_nextId, loaded.m_nextId);
}

void PgTableStorage::interrupt()
{
    // load() checks the flag between batches; the cancel ends the statement the server is running,
    // which then fails.
    m_interrupted = true;
    m_connection.cancel();
}

QString PgTableStorage::payloadOf(QChar kind, const QString& source) const
{
    // Without a key a change cannot name its record; the empty payload makes the listeners reload
    // everything.
    if (m_key.empty())
        return QStringLiteral("''");
    QStringList parts;
    for (int k : m_key)
        parts
            << QStringLiteral("%1.%2::text").arg(source, PgConnection::quoted(m_fields[std::size_t(k)].name));
    // For a key field with value 42 and kind 'I' this yields I["42"]: the kind letter, then a JSON
    // array of the key fields' text forms in key order.
    const QString payload = QStringLiteral("('%1' || json_build_array(%2)::text)")
                                .arg(kind)
                                .arg(parts.join(QStringLiteral(", ")));
    // The server refuses a payload of 8000 bytes or more, and the write with it: such a key
    // goes without, and the tables listening reload.
    return QStringLiteral("CASE WHEN octet_length(%1) < 8000 THEN %1 ELSE '' END").arg(payload);
}

void PgTableStorage::takeNotification(const QString& payload)
{
    const auto everything = [this] { notifyChanged(); };
    // A payload shorter than three characters cannot hold a letter and an array, so it means
    // "reload"; so does any letter other than I, U and D.
    if (m_key.empty() || payload.size() < 3)
        return everything();
    Change::Kind kind = Change::Kind::Updated;
    switch (payload[0].unicode()) {
    case 'I':
        kind = Change::Kind::Inserted;
        break;
    case 'U':
        break;
    case 'D':
        kind = Change::Kind::Deleted;
        break;
    default:
        return everything();
    }
    QJsonParseError error{};
    // mid(1) drops the kind letter before parsing.
    const QJsonDocument document = QJsonDocument::fromJson(payload.mid(1).toUtf8(), &error);
    const QJsonArray parts = document.array();
    // An array whose length differs from the key's field count names no record here.
    if (error.error != QJsonParseError::NoError || !document.isArray() ||
        parts.size() != qsizetype(m_key.size()))
        return everything();
    QByteArray key;
    // Each part is rebuilt in appendKeyPart()'s layout with the null byte 0, so the key equals one
    // read from a row; a JSON null from a null key field is not a string and leads to a full
    // reload.
    for (const QJsonValue& part : parts) {
        if (!part.isString())
            return everything();
        const QByteArray text = part.toString().toUtf8();
        const auto length = quint32(text.size());
        key.append(char(0));
        key.append(reinterpret_cast<const char*>(&length), sizeof length);
        key.append(text);
    }
    RecordId id = 0;
    if (m_integerKey) {
        bool ok = false;
        // With a whole-number key the text is the id: "42" gives record 42, whether or not it was
        // ever read here.
        id = parts[0].toString().toLongLong(&ok);
        if (!ok)
            return everything();
    } else {
        // A record never read here that is gone already: nothing to do.
        if (kind == Change::Kind::Deleted && !m_idOfKey.contains(key))
            return;
        // An unseen key gets the next id from m_nextId; its placeholder version 0 is replaced once
        // read() fetches the row.
        id = idOf(key);
        if (m_located.find(id) == m_located.end())
            m_located[id] = Located{key, 0};
    }
    notifyChanged({Change{id, kind}});
}

void PgTableStorage::reconnectWhenIdle()
{
    // A user's action may have reconnected already before the reconnector answered; then nothing
    // is left to do.
    if (!m_connection.isBroken())
        return;
    try {
        // Reconnects, listens again and asks for a reload; as a read, a failure throws
        // EDatabaseError, caught below.
        ensureConnected(Action::Read);
    } catch (const EDatabaseError&) {
        // Gone again: keep waiting. A user's action meanwhile reports it.
        m_reconnector->start();
    }
}

PgTableStorage::~PgTableStorage() = default;

void PgTableStorage::fail(Action action, const QString& reason) const
{
    switch (action) {
    case Action::Read:
        // Reads carry the "Cannot read" wording with this storage's context; stores and deletes
        // use the base class's wording.
        throw EDatabaseError(QStringLiteral("Cannot read %1: %2").arg(context(), reason));
    case Action::Store:
        failStore(reason);
    case Action::Delete:
        failDelete(reason);
    }
    failStore(reason);
}

void PgTableStorage::startListening() const
{
    if (!m_listener)
        return;
    // After a reconnection the socket is new and the old session's LISTEN is gone, so both are
    // renewed.
    m_listener->rearm();
    // With an empty result, failure() reports the lost connection when it is broken and "no answer
    // from the server" otherwise.
    if (!m_listener->listen(channel()))
        fail(Action::Read, failure(PgResult()));
}

void PgTableStorage::postChanged(const std::vector<Change>& changed) const
{
    // A loader has no listener and posts nothing.
    if (!m_listener)
        return;
    // From the event loop: the table must not reload inside the call that found the change.
    QMetaObject::invokeMethod(
        m_listener.get(), [this, changed] { notifyChanged(changed); }, Qt::QueuedConnection);
}

void PgTableStorage::ensureConnected(Action action) const
{
    // A loader keeps no reconnector: it opens its connection on first use and is not checked for
    // breakage here.
    if (m_loader && !m_connection.isOpen()) {
        if (!m_connection.open(m_connectionString))
            fail(
                action,
                QStringLiteral("the database server cannot be reached: %1").arg(m_connection.errorMessage()));
        return;
    }
    if (!m_connection.isBroken())
        return;
    // The background probe is stopped so it cannot race this reconnection; it starts again if this
    // one fails.
    if (m_reconnector)
        m_reconnector->stop();
    if (!m_connection.reconnect()) {
        if (m_reconnector)
            m_reconnector->start();
        fail(action, QStringLiteral("the database server cannot be reached (%1); the next action tries again")
                         .arg(m_connection.errorMessage()));
    }
    startListening();
    // What others wrote while the connection was down was not announced here.
    postChanged();
}

QString PgTableStorage::failure(const PgResult& result) const
{
    // Checked first: on a lost connection libpq's message says more than the result, which may be
    // missing.
    if (m_connection.isBroken())
        return QStringLiteral(
                   "the connection to the database server was lost (%1); the next action connects again")
            .arg(m_connection.errorMessage());
    // 23505 is PostgreSQL's unique-violation state, a duplicate key.
    if (result.sqlState() == QLatin1String("23505"))
        return QStringLiteral("key violation (%1)").arg(result.errorMessage());
    return result.errorMessage();
}

std::vector<FieldDefinition> PgTableStorage::fields()
{
    return m_fields;
}

std::vector<int> PgTableStorage::indexFields(const QString& indexName, int /*fieldCount*/)
{
    // Catalog errors are wrapped as in the constructor.
    ensureConnected(Action::Read);
    try {
        const auto fields = PgCatalog::indexFields(m_connection, m_table, indexName);
        if (!fields)
            failOpen(context(), QStringLiteral("the table has no index '%1'").arg(indexName));
        return *fields;
    } catch (const EDatabaseError& e) {
        if (e.message().startsWith(QLatin1String("Cannot open ")))
            throw;
        failOpen(context(), e.message());
    }
}

QString PgTableStorage::readOnlyReason() const
{
    // Writes find their row by primary key, so a table without one stays read-only.
    if (m_key.empty())
        return QStringLiteral(
                   "the server table '%1' has no primary key, by which a record is found for writing")
            .arg(m_table.name);
    return {};
}

QString PgTableStorage::selectList() const
{
    // Column 0 is the row's version, xmin, the transaction that last wrote it; field f is column f
    // + 1 in every result built on this list.
    QStringList columns{QStringLiteral("xmin::text")};
    for (const FieldDefinition& field : m_fields)
        columns << PgConnection::quoted(field.name);
    return columns.join(QStringLiteral(", "));
}

QString PgTableStorage::keyCondition(int firstParameter) const
{
    // For key fields a and b from parameter 1: "a" = $1 AND "b" = $2; every statement using it
    // passes the key values first.
    QStringList conditions;
    for (std::size_t k = 0; k < m_key.size(); ++k)
        conditions << QStringLiteral("%1 = $%2")
                          .arg(PgConnection::quoted(m_fields[std::size_t(m_key[k])].name))
                          .arg(firstParameter + int(k));
    return conditions.join(QStringLiteral(" AND "));
}

PgTableStorage::Located PgTableStorage::rowLocation(const PgResult& result, int row) const
{
    Located located;
    // xmin reads as a 32-bit unsigned transaction number; writes compare it again as $n::xid.
    located.version = QByteArray::fromRawData(result.data(row, 0), result.length(row, 0)).toUInt();
    for (int k : m_key)
        appendKeyPart(located.key, result, row, k + 1);
    return located;
}

PgConnection::Values PgTableStorage::keyValues(const Located& located) const
{
    PgConnection::Values values;
    // Walks the layout appendKeyPart() wrote; the key is taken to hold one part per key field, in
    // key order.
    const char* p = located.key.constData();
    for (std::size_t k = 0; k < m_key.size(); ++k) {
        const bool null = *p++ != 0;
        quint32 length = 0;
        std::memcpy(&length, p, sizeof length);
        p += sizeof length;
        if (null)
            values.emplace_back(std::nullopt);
        else
            values.emplace_back(QString::fromUtf8(p, int(length)));
        p += length;
    }
    return values;
}

RecordValues PgTableStorage::rowValues(const PgResult& result, int row) const
{
    // Fields the server sent as null are left unset.
    RecordValues values(m_fields.size());
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        const int column = int(f) + 1;
        if (!result.isNull(row, column))
            values[f] =
                PgValues::toEngine(m_fields[f].type, result.data(row, column), result.length(row, column));
    }
    return values;
}

// The key bytes the server's text of a whole-number key gives: 42 becomes a zero byte, the length
// 2 and "42", so it compares equal to a key read by rowLocation().
QByteArray PgTableStorage::integerKey(RecordId number)
{
    QByteArray key;
    const QByteArray digits = QByteArray::number(qlonglong(number));
    const auto length = quint32(digits.size());
    key.append(char(0));
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
    key.append(digits);
    return key;
}

RecordId PgTableStorage::idOf(const QByteArray& key)
{
    if (m_integerKey) {
        quint32 length = 0;
        std::memcpy(&length, key.constData() + 1, sizeof length);
        // Skips the null byte and the length and parses the digits. If the number belongs to a
        // record whose key moved here, the row now holding it gets a new id from m_nextSynthetic,
        // counting down, so it cannot take the moved record's id.
        const RecordId number =
            QByteArray::fromRawData(key.constData() + 1 + sizeof length, int(length)).toLongLong();
        // A record whose key was changed here keeps its old number as id until the next load.
        return m_versions.contains(number) && m_movedKeys.contains(number) ? m_nextSynthetic-- : number;
    }
    // Other keys are numbered in the order first met; the same bytes give the same id from then
    // on.
    const auto it = m_idOfKey.constFind(key);
    if (it != m_idOfKey.constEnd())
        return it.value();
    const RecordId id = m_nextId++;
    m_idOfKey.insert(key, id);
    return id;
}

PgTableStorage::Located PgTableStorage::located(RecordId id) const
{
    // A whole-number key is found only when its version is known; its key is the moved one if one
    // is recorded, else the one the id itself gives.
    if (m_integerKey) {
        const auto version = m_versions.constFind(id);
        if (version != m_versions.constEnd())
            return {m_movedKeys.value(id, integerKey(id)), version.value()};
    } else {
        const auto it = m_located.find(id);
        if (it != m_located.end())
            return it->second;
    }
    // A record not read, loaded or written here has no version to check a write against.
    throw EDatabaseError(
        QStringLiteral("Cannot find the record in %1: it is not one this table read").arg(context()));
}

void PgTableStorage::remember(RecordId id, Located location)
{
    if (!m_integerKey) {
        m_idOfKey.insert(location.key, id);
        m_located[id] = std::move(location);
        return;
    }
    // Record 42 updated so that its key becomes 43: the new key differs from integerKey(42), so
    // the id stays 42 and key 43 goes into m_movedKeys; writing 42 back removes the entry.
    m_versions.insert(id, location.version);
    if (location.key == integerKey(id))
        m_movedKeys.remove(id);
    else
        m_movedKeys.insert(id, location.key);
}

void PgTableStorage::forget(RecordId id)
{
    if (m_integerKey) {
        m_versions.remove(id);
        m_movedKeys.remove(id);
        return;
    }
    // Both maps change together, so m_idOfKey and m_located stay in step; an unknown id is
    // ignored.
    const auto it = m_located.find(id);
    if (it != m_located.end()) {
        m_idOfKey.remove(it->second.key);
        m_located.erase(it);
    }
}

void PgTableStorage::load(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                          RecordStore& store, const std::vector<bool>& /*wanted*/)
{
    ensureConnected(Action::Read);
    // The table order the engine keeps: index fields with nulls first, text by code units
    // (collation "C" compares UTF-8 bytes, which order as code points), then the key.
    QStringList order;
    // Index field Name (Text) with key Id gives ORDER BY "Name" COLLATE "C" NULLS FIRST, "Id".
    for (int index : indexFields) {
        const FieldDefinition& field = fields[std::size_t(index)];
        order << PgConnection::quoted(field.name) +
                     (isText(field.type) ? QStringLiteral(" COLLATE \"C\"") : QString()) +
                     QStringLiteral(" NULLS FIRST");
    }
    for (int k : m_key)
        order << PgConnection::quoted(fields[std::size_t(k)].name);
    // With neither index nor key, ctid, the rows' physical position, at least fixes the order
    // within the snapshot.
    if (order.isEmpty())
        order << QStringLiteral("ctid");
    const QString select = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                               .arg(selectList(), m_table.sql(), order.join(QStringLiteral(", ")));

    // One snapshot for the whole table, read through a cursor in batches.
    const auto check = [this](PgResult result) {
        // The transaction is rolled back before throwing so the connection takes statements again;
        // a broken one has nothing to roll back.
        if (!result.ok()) {
            const QString reason = failure(result);
            if (!m_connection.isBroken())
                m_connection.exec(QStringLiteral("ROLLBACK"));
            fail(Action::Read, reason);
        }
        return result;
    };
    const auto run = [&](const QString& sql) { return check(m_connection.exec(sql)); };
    // A cursor without HOLD exists only inside its transaction, which the COMMIT below ends.
    run(QStringLiteral("BEGIN READ ONLY"));
    run(QStringLiteral("DECLARE velorin_load NO SCROLL CURSOR FOR ") + select);
    // The store is emptied now; the version maps are replaced only at the end.
    store.reset(fields.size());
    // Kept aside until everything is read: a load that fails leaves the table with the
    // records it had, and those must stay writable.
    std::unordered_map<RecordId, Located> located;
    QHash<RecordId, quint32> versions;
    const bool keyed = !m_key.empty();
    // Decides how appendEngineUtf8 may write number text for the engine.
    const bool pointIsDot = QLocale().decimalPoint() == QStringLiteral(".");
    QByteArray value;
    // With a whole-number key the id is read straight from the key field's column, k + 1 as for
    // every field.
    const int keyColumn = m_integerKey ? m_key[0] + 1 : -1;
    // The next batch is asked for before this one is taken in, so that the server reads it
    // meanwhile.
    const QString fetch = QStringLiteral("FETCH %1 FROM velorin_load").arg(kBatch);
    PgResult next = run(fetch);
    for (;;) {
        const PgResult batch = std::move(next);
        const int rows = batch.rows();
        // A full batch may be followed by more; a short one is the last. With 40000 rows: 20000,
        // 20000, then an empty fetch ends the loop.
        const bool more = rows == kBatch;
        // A failed send becomes the usual read failure through check() with an empty result.
        if (more && !m_connection.send(fetch))
            check(PgResult());
        versions.reserve(versions.size() + rows);
        for (int r = 0; r < rows; ++r) {
            RecordId id = 0;
            if (m_integerKey) {
                id = QByteArray::fromRawData(batch.data(r, keyColumn), batch.length(r, keyColumn))
                         .toLongLong();
                // The version from column 0 is kept for the later write checks.
                versions.insert(id, QByteArray::fromRawData(batch.data(r, 0), batch.length(r, 0)).toUInt());
            } else if (keyed) {
                Located location = rowLocation(batch, r);
                id = idOf(location.key);
                located.emplace(id, std::move(location));
            } else {
                // Keyless rows get new ids in every load; such tables are read-only anyway.
                id = m_nextId++;
            }
            store.appendRowid(id);
            for (std::size_t f = 0; f < fields.size(); ++f) {
                const int column = int(f) + 1;
                Column& target = store.column(f);
                if (batch.isNull(r, column)) {
                    target.appendNull();
                    continue;
                }
                const char* data = batch.data(r, column);
                const int length = batch.length(r, column);
                value.clear();
                // The fast path writes the engine's UTF-8 text straight into the column; values it
                // does not take go through toEngine().
                if (PgValues::appendEngineUtf8(fields[f].type, data, length, pointIsDot, value))
                    target.appendUtf8(value.constData(), std::size_t(value.size()));
                else
                    target.append(PgValues::toEngine(fields[f].type, data, length));
            }
        }
        if (!more)
            break;
        // The answer to the FETCH sent above; the interruption is checked only after it arrives,
        // so no answer is left pending on the connection.
        next = check(m_connection.receive());
        if (m_interrupted)
            fail(Action::Read, QStringLiteral("the reading was stopped"));
    }
    run(QStringLiteral("COMMIT"));
    // Only a complete load replaces what writes are checked against.
    m_located = std::move(located);
    m_versions = std::move(versions);
    m_movedKeys.clear();
    store.resetOrder();
    // Notifications that arrived with the batches' answers are handed on now; the listener's
    // socket will not signal them again.
    if (m_listener)
        m_listener->deliverQueued();
}

std::optional<RecordValues> PgTableStorage::read(const std::vector<FieldDefinition>& /*fields*/, RecordId id)
{
    ensureConnected(Action::Read);
    // A whole-number key is the id itself: also a record another workstation added.
    const Located where = m_integerKey ? Located{m_movedKeys.value(id, integerKey(id)), 0} : located(id);
    const PgResult result = m_connection.execPrepared(
        QStringLiteral("read"),
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selectList(), m_table.sql(), keyCondition(1)),
        keyValues(where));
    if (!result.ok())
        fail(Action::Read, failure(result));
    if (result.rows() == 0) {
        // The record is gone on the server, so it is dropped here too and the caller gets nullopt.
        forget(id);
        return std::nullopt;
    }
    // The next write of it is checked against this version, which the table now holds.
    remember(id, rowLocation(result, 0));
    return rowValues(result, 0);
}

QString PgTableStorage::conflict(RecordId id, const Located& where) const
{
    // Looks for the key alone, version aside, to tell a deleted row from a changed one.
    const PgResult result = m_connection.execPrepared(
        QStringLiteral("exists"),
        QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(m_table.sql(), keyCondition(1)), keyValues(where));
    // Read again once the user has settled the record: Cancel then shows what is stored now.
    postChanged({Change{id, Change::Kind::Updated}});
    // When the check itself fails, the record is reported as changed.
    return result.ok() && result.rows() == 0 ? kDeleted : kChanged;
}

TableStorage::Inserted PgTableStorage::insertRecord(const std::vector<FieldDefinition>& fields,
                                                    const RecordValues& values,
                                                    const std::vector<std::size_t>& written)
{
    ensureConnected(Action::Store);
    QStringList shape;
    PgConnection::Values sent;
    // shape lists the written field positions, such as "0,2,3"; it is part of the statement's name
    // because each shape needs its own SQL.
    for (std::size_t f : written) {
        sent.push_back(values[f] ? std::optional<QString>(PgValues::toServer(fields[f].type, *values[f]))
                                 : std::nullopt);
        shape << QString::number(f);
    }
    // The same record again after an insert that lost its answer: the server may hold it, or
    // still be storing it. It is inserted again under the number it took then; the server waits
    // for the earlier insert, and when that one stored it, the record found is the one stored.
    std::optional<QString> number;
    // The earlier number is reused only for the very same fields and values; either way the
    // remembered insert is cleared.
    if (m_uncertain) {
        if (m_uncertain->shape == shape && m_uncertain->values == sent)
            number = m_uncertain->number;
        m_uncertain.reset();
    }
    const bool retry = number.has_value();
    QStringList names;
    QStringList marks;
    PgConnection::Values parameters;
    // The server's number is taken first, so that a lost answer leaves the record findable.
    if (!number && !m_sequence.isEmpty()) {
        // Taken only when a sequence was found for the key; otherwise the key comes from the
        // written values or the table's own default.
        const PgResult next = m_connection.execPrepared(
            QStringLiteral("next number"), QStringLiteral("SELECT nextval($1::regclass)"), {m_sequence});
        if (!next.ok() || next.rows() != 1)
            failStore(failure(next));
        number = next.text(0, 0);
    }
    const QString keyName =
        m_key.empty() ? QString() : PgConnection::quoted(fields[std::size_t(m_key[0])].name);
    // The number goes in as $1 under the key field's name; a number exists only with a
    // whole-number key, so keyName is set.
    if (number) {
        names << keyName;
        parameters.push_back(number);
        marks << QStringLiteral("$1");
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        names << PgConnection::quoted(fields[written[i]].name);
        parameters.push_back(sent[i]);
        // Parameters are numbered in the order pushed: with a number and two fields, the marks are
        // $1, $2 and $3.
        marks << QStringLiteral("$%1").arg(parameters.size());
    }
    // The channel is always the last parameter, the first argument of pg_notify.
    parameters.push_back(channel());
    // OVERRIDING SYSTEM VALUE lets the number taken from the sequence go into an identity column
    // declared GENERATED ALWAYS.
    QString target =
        names.isEmpty() ? QStringLiteral("%1 DEFAULT VALUES").arg(m_table.sql())
                        : QStringLiteral("%1 (%2) OVERRIDING SYSTEM VALUE VALUES (%3)")
                              .arg(m_table.sql(), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // On a retry a row already under the number is left alone and the insert returns no rows. Each
    // statement text has its own name: "insert again …", "insert numbered …" or "insert …".
    if (retry)
        target += QStringLiteral(" ON CONFLICT (%1) DO NOTHING").arg(keyName);
    // One statement is one transaction: the record and its announcement are committed together,
    // and the answer comes only after the commit.
    const PgResult result = m_connection.execPrepared(
        QStringLiteral("insert %1%2")
            .arg(retry    ? QStringLiteral("again ")
                 : number ? QStringLiteral("numbered ")
                          : QString(),
                 shape.join(QLatin1Char(','))),
        QStringLiteral(
            "WITH written AS (INSERT INTO %1 RETURNING %2) SELECT written.*, pg_notify($%3, %4) FROM written")
            .arg(target, selectList())
            .arg(parameters.size())
            .arg(payloadOf(QLatin1Char('I'), QStringLiteral("written"))),
        parameters);
    // Only a numbered insert on a broken connection is remembered for a retry; an answered failure
    // means nothing was stored.
    if (!result.ok()) {
        // Without an answer, whether the server stored the record is unknown.
        if (number && m_connection.isBroken())
            m_uncertain = UncertainInsert{*number, shape, sent};
        failStore(failure(result));
    }
    // The earlier insert stored the record, so it is read back by its number instead.
    if (retry && result.rows() == 0) {
        const PgResult stored = m_connection.exec(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = $1").arg(selectList(), m_table.sql(), keyName),
            {number});
        if (!stored.ok() && m_connection.isBroken())
            m_uncertain = UncertainInsert{*number, shape, sent};
        if (!stored.ok())
            failStore(failure(stored));
        // No row under the number: it was stored, then deleted by someone else.
        if (stored.rows() != 1)
            failStore(kDeleted);
        return inserted(stored);
    }
    return inserted(result);
}

TableStorage::Inserted PgTableStorage::inserted(const PgResult& result)
{
    // Key and version come from the inserted row; with a whole-number key the id is the number it
    // was stored under.
    Located location = rowLocation(result, 0);
    const RecordId id = idOf(location.key);
    remember(id, std::move(location));
    // Notifications taken in with the answer are handed on; this storage's own is skipped by its
    // sender.
    if (m_listener)
        m_listener->deliverQueued();
    return {id, rowValues(result, 0)};
}

RecordValues PgTableStorage::updateRecord(const std::vector<FieldDefinition>& fields, RecordId id,
                                          const RecordValues& /*original*/, const RecordValues& values,
                                          const std::vector<std::size_t>& written)
{
    ensureConnected(Action::Store);
    const Located where = located(id);
    // Key values first, then the version read here, then the written values, then the channel:
    // with one key field and two written fields that is $1 key, $2 version, $3 and $4 values, $5
    // channel.
    PgConnection::Values parameters = keyValues(where);
    parameters.push_back(QString::number(where.version));
    QStringList sets;
    QStringList shape;
    for (std::size_t f : written) {
        parameters.push_back(values[f]
                                 ? std::optional<QString>(PgValues::toServer(fields[f].type, *values[f]))
                                 : std::nullopt);
        sets << QStringLiteral("%1 = $%2").arg(PgConnection::quoted(fields[f].name)).arg(parameters.size());
        shape << QString::number(f);
    }
    // Nothing to write: the stored record is read again and returned, or the store fails when it
    // is gone.
    if (sets.isEmpty()) {
        const auto stored = read(fields, id);
        if (!stored)
            failStore(kDeleted);
        return *stored;
    }
    parameters.push_back(channel());
    // The version parameter follows the key values.
    const int versionParameter = int(m_key.size()) + 1;
    // A changed key is announced without one: the others reload.
    const bool keyWritten = std::any_of(written.begin(), written.end(), [this](std::size_t f) {
        return std::find(m_key.begin(), m_key.end(), int(f)) != m_key.end();
    });
    // Written only while the row is the version read here: nobody's change is overwritten.
    const PgResult result = m_connection.execPrepared(
        QStringLiteral("update ") + shape.join(QLatin1Char(',')),
        QStringLiteral("WITH written AS (UPDATE %1 SET %2 WHERE %3 AND xmin = $%4::xid RETURNING %5) "
                       "SELECT written.*, pg_notify($%6, %7) FROM written")
            .arg(m_table.sql(), sets.join(QStringLiteral(", ")), keyCondition(1))
            .arg(versionParameter)
            .arg(selectList())
            .arg(parameters.size())
            .arg(keyWritten ? QStringLiteral("''") : payloadOf(QLatin1Char('U'), QStringLiteral("written"))),
        parameters);
    if (!result.ok())
        failStore(failure(result));
    // No row matched key and version: the record was changed or deleted since it was read, and
    // conflict() tells which.
    if (result.rows() == 0)
        failStore(conflict(id, where));
    // Forgotten first, so a changed key leaves no old entry in m_idOfKey before the new location
    // is stored.
    forget(id);
    remember(id, rowLocation(result, 0));
    // As in inserted(), notifications taken in with the answer are handed on.
    m_listener->deliverQueued();
    return rowValues(result, 0);
}

void PgTableStorage::removeRecord(const std::vector<FieldDefinition>& /*fields*/, RecordId id,
                                  const RecordValues& /*original*/)
{
    ensureConnected(Action::Delete);
    const Located where = located(id);
    PgConnection::Values parameters = keyValues(where);
    // Same order as for updates without written values: key values, the version at $k+1, the
    // channel at $k+2.
    parameters.push_back(QString::number(where.version));
    parameters.push_back(channel());
    const int versionParameter = int(m_key.size()) + 1;
    // One row back means one record deleted and announced, since pg_notify runs once for each
    // deleted row.
    const PgResult result = m_connection.execPrepared(
        QStringLiteral("delete"),
        QStringLiteral("WITH gone AS (DELETE FROM %1 WHERE %2 AND xmin = $%3::xid RETURNING %4) "
                       "SELECT pg_notify($%5, %6) FROM gone")
            .arg(m_table.sql(), keyCondition(1))
            .arg(versionParameter)
            .arg(selectList())
            .arg(versionParameter + 1)
            .arg(payloadOf(QLatin1Char('D'), QStringLiteral("gone"))),
        parameters);
    if (!result.ok())
        failDelete(failure(result));
    // No row: changed or deleted since it was read, as in updateRecord().
    if (result.rows() == 0)
        failDelete(conflict(id, where));
    m_listener->deliverQueued();
    // Forgotten only after a successful delete; a failure keeps the record writable.
    forget(id);
}

} // namespace velorin::db
