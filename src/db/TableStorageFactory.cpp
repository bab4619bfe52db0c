// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TableStorageFactory.h"

#include "Aliases.h"
#include "PgTableStorage.h"
#include "SqliteTableStorage.h"
#include "TableFile.h"

namespace velorin::db {

std::unique_ptr<TableStorage> TableStorageFactory::open(const Aliases& aliases, const StorageRequest& request)
{
    // The request is checked before the aliases are consulted: a missing alias, then a missing
    // table name, then an alias that is not known, each failing with its own reason.
    if (request.alias.isEmpty())
        TableStorage::failOpen(request.context, QStringLiteral("no database alias is set"));
    if (request.tableName.isEmpty())
        TableStorage::failOpen(request.context, QStringLiteral("no table name is set"));
    if (!aliases.contains(request.alias))
        TableStorage::failOpen(request.context, aliases.whyUnknown(request.alias));
    AliasTarget target;
    // An error while resolving the alias is thrown again through failOpen, so its message gains
    // the "Cannot open <context>" prefix.
    try {
        target = aliases.target(request.alias);
    } catch (const EDatabaseError& e) {
        TableStorage::failOpen(request.context, e.message());
    }
    switch (target.kind) {
    case AliasTarget::Kind::Folder:
        // A folder holds a SQLite file located by TableFile::find; a server table is reached by
        // its connection and table name.
        return std::make_unique<SqliteTableStorage>(TableFile::find(target.folder, request), request.context);
    case AliasTarget::Kind::Server:
        return std::make_unique<PgTableStorage>(target.connection, request.tableName, request.context);
    }
    // Reached only for a kind the switch does not handle; failOpen never returns, so no value is
    // needed.
    TableStorage::failOpen(request.context,
                           QStringLiteral("the alias leads to no kind of storage known here"));
}

} // namespace velorin::db
