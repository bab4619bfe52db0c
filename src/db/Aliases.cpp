// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "Aliases.h"

#include "runtime/EDatabaseError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <libpq-fe.h>
#include <sys/stat.h>

namespace velorin::db {

namespace {

// An aliases file is a few lines; anything bigger is not one, and is not read into memory.
constexpr qint64 maxFileSize = 1024 * 1024;

// Needs no QCoreApplication: without one it takes the folder of the binary that the /proc/self/exe
// link points to, so searchPath can still be built before an application object exists.
QString executableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are
// invalid and ignored), else its default below the home folder.
QString xdgFolder(const char* variable, const QString& fallbackBelowHome)
{
    // An unset, empty or relative value gives the default; for example, XDG_DATA_HOME=data gives
    // the home folder + "/.local/share".
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
}

QString dataHome()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString configHome()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QStringList dataDirs()
{
    // An unset or empty variable gives the standard default; empty entries and relative entries
    // are dropped, so "/opt/share:rel::/usr/share" yields /opt/share and /usr/share.
    QString value = qEnvironmentVariable("XDG_DATA_DIRS");
    if (value.isEmpty())
        value = QStringLiteral("/usr/local/share:/usr/share");
    QStringList dirs;
    for (const QString& dir : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dirs << dir;
    }
    return dirs;
}

// Replaces a leading ~, $HOME, $XDG_DATA_HOME or $XDG_CONFIG_HOME (also written ${NAME}), so
// that one shipped aliases file can lead each user to a folder of their own.
QString expandLeadingFolder(const QString& path)
{
    // "~" alone gives the home folder and "~/db" gives home + "/db"; "~user" forms are left as
    // they are.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    const std::pair<QLatin1String, QString> folders[] = {
        {QLatin1String("HOME"), QDir::homePath()},
        {QLatin1String("XDG_DATA_HOME"), dataHome()},
        {QLatin1String("XDG_CONFIG_HOME"), configHome()},
    };
    for (const auto& [name, folder] : folders) {
        // Both $NAME and ${NAME} are tried, and a form matches only when it is the whole path or
        // is followed by '/', so "$HOMEX/db" stays unchanged; "${XDG_DATA_HOME}/clinic" with the
        // variable unset becomes home + "/.local/share/clinic".
        for (const QString& form : {QStringLiteral("$") + name, QStringLiteral("${%1}").arg(name)}) {
            if (path == form || path.startsWith(form + QLatin1Char('/')))
                return folder + path.mid(form.size());
        }
    }
    return path;
}

QString unquoted(const QString& value)
{
    // Only one pair of double quotes around the whole value is removed; a lone '"' stays, and
    // escapes inside are not interpreted.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

QString quotedList(const QStringList& files)
{
    QStringList quoted;
    for (const QString& file : files)
        quoted << QStringLiteral("'%1'").arg(file);
    return quoted.join(QStringLiteral(", "));
}

enum class Presence
{
    Missing,
    Present,
    Unreachable
};

// Whether something is at `path`; a folder on the way that may not be searched makes it
// unreachable, which is reported rather than taken for a missing file.
Presence presenceOf(const QString& path)
{
    struct stat status
    {
    };
    // stat follows symbolic links, so a link to nothing counts as Missing.
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return Presence::Present;
    // Only EACCES is reported as unreachable; any other failure of stat counts as a missing file,
    // and the search moves on.
    return errno == EACCES ? Presence::Unreachable : Presence::Missing;
}

} // namespace

QStringList Aliases::searchPath(const QString& executableDir)
{
    // A non-empty VELORIN_ALIASES is the only candidate, even when nothing is there; read then
    // reports it as missing rather than falling back to the other locations.
    const QString explicitFile = qEnvironmentVariable("VELORIN_ALIASES");
    if (!explicitFile.isEmpty())
        return {explicitFile};
    QStringList files = {configHome() + QStringLiteral("/velorin/aliases.ini"),
                         executableDir + QStringLiteral("/aliases.ini"),
                         dataHome() + QStringLiteral("/velorin/aliases.ini")};
    for (const QString& dir : dataDirs())
        files << dir + QStringLiteral("/velorin/aliases.ini");
    return files;
}

Aliases Aliases::fromEnvironment()
{
    return fromFirstFound(searchPath(executableDir()));
}

Aliases Aliases::fromFirstFound(const QStringList& files)
{
    Aliases aliases;
    for (const QString& file : files) {
        // Every file up to and including the one that ends the search is recorded, for the list
        // that whyUnknown prints.
        aliases.m_lookedAt << file;
        // Unreachable also stops the search, so a permission problem is reported against this file
        // instead of a later file being used silently.
        if (presenceOf(file) != Presence::Missing) {
            aliases.read(file);
            return aliases;
        }
    }
    // Nothing found: m_file stays empty, and whyUnknown reports that no aliases file was found.
    return aliases;
}

Aliases Aliases::fromFile(const QString& iniPath)
{
    Aliases aliases;
    aliases.m_lookedAt << iniPath;
    // m_file is set even when the path is missing, so the problem is reported against this path.
    aliases.read(iniPath);
    return aliases;
}

void Aliases::read(const QString& iniPath)
{
    // Set before any check, so whyUnknown can name the file together with its problem. Each early
    // return below leaves m_targets and m_broken as they were.
    m_file = iniPath;
    switch (presenceOf(iniPath)) {
    case Presence::Missing:
        m_problem = QStringLiteral("it does not exist");
        return;
    case Presence::Unreachable:
        m_problem = QStringLiteral("it cannot be reached: permission denied on a folder on its way");
        return;
    case Presence::Present:
        break;
    }
    const QFileInfo info(iniPath);
    if (info.isDir()) {
        m_problem = QStringLiteral("it is a folder, not a file");
        return;
    }
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly)) {
        // The permission wording is used only for an OpenError on a file that QFileInfo also
        // reports as unreadable; any other failure passes on Qt's own error text.
        m_problem = file.error() == QFileDevice::OpenError && !info.isReadable()
                        ? QStringLiteral("it cannot be read: permission denied")
                        : QStringLiteral("it cannot be read: %1").arg(file.errorString());
        return;
    }
    // Reads one byte past the limit so that size alone decides: a file of exactly 1048576 bytes
    // passes, while one of 1048577 bytes is rejected without being read any further.
    const QByteArray bytes = file.read(maxFileSize + 1);
    if (bytes.size() > maxFileSize) {
        m_problem =
            QStringLiteral("it is larger than %1 bytes, too large for an aliases file").arg(maxFileSize);
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    const auto isControl = [](QChar c) {
        return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
               c != QLatin1Char('\r') && c != QLatin1Char('\f');
    };
    // Invalid UTF-8, or a control character other than tab, LF, CR or FF (a NUL byte, say), marks
    // the file as binary. CR is allowed because lines are split on LF and then trimmed, so CRLF
    // files read correctly.
    if (decoder.hasError() || std::any_of(text.cbegin(), text.cend(), isControl)) {
        m_problem = QStringLiteral("it is not a text file");
        return;
    }

    // The results are built in locals and stored only after the last line, so one malformed line
    // anywhere gives no aliases at all.
    QMap<QString, AliasTarget> targets;
    QMap<QString, QString> broken;
    QSet<QString> withPath;
    QSet<QString> withServer;
    // The folder that relative path= values are resolved against.
    const QDir base = QFileInfo(iniPath).absoluteDir();
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // "[]" is not taken as a section; with no '=' it then fails as a malformed line. "[ ]"
        // trims to an empty section, and the lines under it are ignored.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() > 2) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // -1 (no '=') and 0 (empty key) are both errors; the reported line number counts from 1.
        if (equals <= 0) {
            m_problem =
                QStringLiteral("line %1 is neither a [section], a key=value line nor a comment").arg(i + 1);
            return;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = unquoted(line.mid(equals + 1).trimmed());
        const bool isPath = key.compare(QLatin1String("path"), Qt::CaseInsensitive) == 0;
        const bool isServer = key.compare(QLatin1String("server"), Qt::CaseInsensitive) == 0;
        // Lines before the first section, keys other than path and server (in any case), and empty
        // values are all skipped without complaint.
        if (section.isEmpty() || (!isPath && !isServer) || value.isEmpty())
            continue;
        // Sections are matched case-insensitively, so [Clinic] and [clinic] feed the same alias.
        const QString alias = section.toLower();
        if (isPath) {
            // A later line replaces an earlier target for the same alias. For example, path=data
            // in /etc/velorin/aliases.ini becomes /etc/velorin/data, and path=~/db stays absolute
            // once expanded; cleanPath folds away ".." and doubled slashes.
            targets.insert(alias,
                           AliasTarget{AliasTarget::Kind::Folder,
                                       QDir::cleanPath(base.absoluteFilePath(expandLeadingFolder(value))),
                                       {}});
            withPath.insert(alias);
        } else {
            targets.insert(alias, AliasTarget{AliasTarget::Kind::Server, {}, value});
            withServer.insert(alias);
        }
        // Entries in broken are only ever added while reading, so a later line of the same alias
        // cannot clear a reason. The both-kinds conflict is checked before the server string
        // itself is checked.
        if (withPath.contains(alias) && withServer.contains(alias))
            broken.insert(alias,
                          QStringLiteral("its section [%1] has both a path= and a server= line; an alias "
                                         "leads to a folder or to a server, so keep one of them")
                              .arg(section));
        else if (isServer && !serverProblem(value).isEmpty())
            broken.insert(
                alias,
                QStringLiteral("the server= line of its section [%1] %2").arg(section, serverProblem(value)));
    }
    m_targets = targets;
    m_broken = broken;
}

QString Aliases::serverProblem(const QString& connectionString)
{
    char* error = nullptr;
    // PQconninfoParse takes key=value or URI strings and returns only the options written in the
    // string, so a password kept in a service or password file is not seen here.
    PQconninfoOption* options = PQconninfoParse(connectionString.toUtf8().constData(), &error);
    if (!options) {
        // On failure libpq sets no message when it ran out of memory, hence the fallback text.
        QString reason = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
        PQfreemem(error);
        return QStringLiteral("is not a connection string: %1").arg(reason);
    }
    bool password = false;
    // The option array ends at an entry with a null keyword; a password only counts when its value
    // is non-empty.
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        if (qstrcmp(option->keyword, "password") == 0 && option->val && *option->val)
            password = true;
    }
    PQconninfoFree(options);
    if (password)
        return QStringLiteral("holds a password, which the aliases file must not; keep it in ~/.pgpass (or "
                              "the file PGPASSFILE names)");
    return {};
}

void Aliases::add(const QString& alias, const QString& directory)
{
    // The directory is stored as given, without expansion or resolution; any reason recorded for
    // the alias from the file is dropped, since the new folder target replaces that section.
    m_targets.insert(alias.toLower(), AliasTarget{AliasTarget::Kind::Folder, directory, {}});
    m_broken.remove(alias.toLower());
}

void Aliases::addServer(const QString& alias, const QString& connectionString)
{
    m_targets.insert(alias.toLower(), AliasTarget{AliasTarget::Kind::Server, {}, connectionString});
    // The string is checked again here, so a reason from the file is replaced by the new outcome
    // or cleared.
    const QString problem = serverProblem(connectionString);
    if (problem.isEmpty())
        m_broken.remove(alias.toLower());
    else
        m_broken.insert(alias.toLower(), QStringLiteral("its connection string %1").arg(problem));
}

bool Aliases::contains(const QString& alias) const
{
    return m_targets.contains(alias.toLower());
}

AliasTarget Aliases::target(const QString& alias) const
{
    // Unknown aliases are reported before broken ones; a broken alias has a target, so it gets its
    // own reason rather than whyUnknown.
    const auto it = m_targets.constFind(alias.toLower());
    if (it == m_targets.constEnd())
        throw EDatabaseError(whyUnknown(alias));
    const auto broken = m_broken.constFind(alias.toLower());
    if (broken != m_broken.constEnd())
        throw EDatabaseError(
            QStringLiteral("the database alias '%1' cannot be used: %2%3")
                .arg(alias, broken.value(),
                     m_file.isEmpty() ? QString() : QStringLiteral(" (in '%1')").arg(m_file)));
    return it.value();
}

QString Aliases::directory(const QString& alias) const
{
    // For a server alias this gives an empty folder rather than throwing.
    return target(alias).folder;
}

// The most specific explanation applies: nothing looked at (aliases only added in code), no file
// found, a file found but unusable, or a file read that lacks this section.
QString Aliases::whyUnknown(const QString& alias) const
{
    const QString unknown = QStringLiteral("the database alias '%1' is not configured").arg(alias);
    if (m_lookedAt.isEmpty())
        return unknown;
    const QString lookedAt = QStringLiteral("files looked at, in order: %1").arg(quotedList(m_lookedAt));
    if (m_file.isEmpty())
        return QStringLiteral("%1: no aliases file was found (%2)").arg(unknown, lookedAt);
    if (!m_problem.isEmpty())
        return QStringLiteral("%1: the aliases file '%2' was found, but %3 (%4)")
            .arg(unknown, m_file, m_problem, lookedAt);
    return QStringLiteral("%1: the aliases file '%2' has no section [%3] with a path= or server= line (%4)")
        .arg(unknown, m_file, alias, lookedAt);
}

} // namespace velorin::db
