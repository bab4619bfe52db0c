// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TableStorageFactory.h"

#include "Aliases.h"
#include "SqliteTableStorage.h"
#include "TableFile.h"

namespace velorin::db {

std::unique_ptr<TableStorage> TableStorageFactory::open(const Aliases& aliases, const StorageRequest& request)
{
    if (request.alias.isEmpty())
        TableStorage::failOpen(request.context, QStringLiteral("no database alias is set"));
    if (request.tableName.isEmpty())
        TableStorage::failOpen(request.context, QStringLiteral("no table name is set"));
    if (!aliases.contains(request.alias))
        TableStorage::failOpen(request.context, aliases.whyUnknown(request.alias));
    const AliasTarget target = aliases.target(request.alias);
    switch (target.kind) {
    case AliasTarget::Kind::Folder:
        return std::make_unique<SqliteTableStorage>(TableFile::find(target.folder, request), request.context);
    }
    TableStorage::failOpen(request.context,
                           QStringLiteral("the alias leads to no kind of storage known here"));
}

} // namespace velorin::db
