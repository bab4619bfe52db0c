// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

namespace velorin::db {

class Column;
class DataSource;

// A detail table's link to its master: the master's data source, the master field whose
// value selects the detail records, and the detail field it is compared with.
class MasterLink
{
public:
    DataSource* source() const { return m_source; }
    void setSource(DataSource* source) { m_source = source; }
    const QString& masterFields() const { return m_masterFields; }
    void setMasterFields(const QString& fieldName) { m_masterFields = fieldName; }

    // The detail's field compared with the master's value; -1 when the table is no detail.
    int linkField() const { return m_linkField; }
    void setLinkField(int field) { m_linkField = field; }

    // The master's current key. linked is false when no link is in force (no link field,
    // no master, or a closed master); the key is empty when the master has no record or
    // its key field is empty, and then no detail record matches.
    std::optional<QString> key(bool* linked) const;
    // Whether a detail record's link value equals the key.
    static bool matches(const Column& column, std::uint32_t record, const QString& key);

private:
    QPointer<DataSource> m_source;
    QString m_masterFields;
    int m_linkField = -1;
};

} // namespace velorin::db
