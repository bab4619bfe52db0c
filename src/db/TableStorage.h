#pragma once

#include "Aliases.h"
#include "FieldType.h"
#include "SqliteConnection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velorin::db {

class RecordStore;

// One field as the table file declares it.
struct FieldDefinition
{
    QString name;
    FieldType type;
    int size;
};

// The file behind an open table: every SQLite call of the engine is made here, from
// recognising and opening the file through loading its records to writing them back.
class TableStorage
{
public:
    struct Failure
    {
        int code;
        QString message;
    };

    // Text that names the table in every error message.
    void setContext(const QString& context) { m_context = context; }
    const QString& context() const { return m_context; }
    [[noreturn]] void fail(const QString& reason) const;

    // Finds the table's file through the alias and opens it; EDatabaseError on any failure.
    void open(const Aliases& aliases, const QString& alias, const QString& tableName);
    void close();
    const QString& filePath() const { return m_filePath; }

    std::vector<FieldDefinition> readFields();
    // The fields of the named index, in its order.
    std::vector<int> readIndex(const QString& indexName, int fieldCount);
    // Every record, in the order of the index fields and then of the row id.
    void load(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
              RecordStore& store);

    // Writing. Each runs in one transaction committed before return; the failure, if any,
    // comes back after rolling back. A new record's row id is set into rowid.
    std::optional<Failure> insertRecord(const std::vector<FieldDefinition>& fields,
                                        const std::vector<std::optional<QString>>& values,
                                        const std::vector<std::size_t>& written, std::int64_t& rowid);
    std::optional<Failure> updateRecord(const std::vector<FieldDefinition>& fields,
                                        const std::vector<std::optional<QString>>& values,
                                        const std::vector<std::size_t>& written, std::int64_t rowid);
    std::optional<Failure> deleteRecord(std::int64_t rowid);
    // EDatabaseError for a failed write, its reason put in the user's words.
    [[noreturn]] void raise(const QString& action, const Failure& failure, bool recordPending) const;

    // Every field of one record as the file holds it now; nullopt when the file does not
    // give the record back.
    std::optional<std::vector<std::optional<QString>>> readRecord(const std::vector<FieldDefinition>& fields,
                                                                  std::int64_t rowid);

private:
    void ensureWritable();
    std::optional<Failure> transact(const std::function<bool()>& body);

    QString m_context;
    QString m_filePath;
    QString m_sqlName;
    SqliteConnection m_db;
    bool m_journalChecked = false;
    // The file or its folder cannot be written by this process: opened for reading only.
    bool m_readOnly = false;
};

} // namespace velorin::db
