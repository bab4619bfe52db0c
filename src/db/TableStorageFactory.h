// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "TableStorage.h"

#include <memory>

namespace velorin::db {

class Aliases;

// Opens a table's storage from what its alias leads to.
class TableStorageFactory
{
public:
    // EDatabaseError "Cannot open <context>: <reason>" when the request names no alias or
    // table, the alias is unknown or the storage cannot open the table.
    static std::unique_ptr<TableStorage> open(const Aliases& aliases, const StorageRequest& request);
};

} // namespace velorin::db
