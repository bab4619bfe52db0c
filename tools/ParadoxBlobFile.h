// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "SourceFile.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace velorin::tools {

// The `.MB` file beside a Paradox table, which holds the memo and blob values too long for
// their record. A value is found by the ten-byte pointer at the end of its field.
class ParadoxBlobFile
{
public:
    // Opens `path`; a missing file is not an error until a value is read from it.
    explicit ParadoxBlobFile(const QString& path);

    // The open file, or null when there is none.
    const SourceFile* file() const { return m_file.get(); }

    // The value a field of `fieldSize` bytes holds: from the record when it fits there,
    // else from this file. Null when the pointer says the field is empty.
    // ToolError naming this file for a pointer that leads nowhere valid.
    QByteArray value(const char* field, int fieldSize);

private:
    [[noreturn]] void fail(const QString& what) const;
    QByteArray read(qint64 offset, qint64 size);

    QString m_path;
    std::unique_ptr<SourceFile> m_file;
};

} // namespace velorin::tools
