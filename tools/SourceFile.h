// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <initializer_list>
#include <sys/types.h>

namespace velorin::tools {

// A file an importer reads: opened for reading only, a regular file, its size taken once
// when it is opened. Every read lies within that size, so a file that grows, or a device
// that never ends, is never read beyond what was there.
class SourceFile
{
public:
    // ToolError naming the file when it is missing, cannot be read, or is not a regular
    // file (a folder, a device, a pipe or a socket).
    explicit SourceFile(const QString& path);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    const QString& path() const { return m_path; }
    qint64 size() const { return m_size; }
    // The open descriptor, for a library that reads through its own calls.
    int descriptor() const { return m_descriptor; }

    // Bytes [offset, offset + length); ToolError when they lie beyond the size or the file
    // holds fewer bytes than it did when it was opened.
    QByteArray read(qint64 offset, qint64 length) const;
    QByteArray readAll() const { return read(0, m_size); }
    // The whole file mapped into memory, valid while this object lives.
    QByteArrayView map();

    // Whether `path` names this same file, through any links.
    bool isSameFile(const QString& path) const;
    // ToolError when writing the table `tablePath` would replace any of `sources`: when the
    // table, or a journal SQLite keeps beside it, is one of them.
    static void refuseAsTarget(const QString& tablePath, std::initializer_list<const SourceFile*> sources);

private:
    [[noreturn]] void fail(const QString& what) const;

    QString m_path;
    int m_descriptor = -1;
    qint64 m_size = 0;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    void* m_mapped = nullptr;
};

} // namespace velorin::tools
