// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "VelorinDbTool.h"

#include "ClinicGenerator.h"
#include "DictdImporter.h"
#include "DictionaryGenerator.h"
#include "ParadoxImporter.h"
#include "StarDictImporter.h"
#include "TableCopier.h"
#include "ToolError.h"

#include <QDir>
#include <QMultiMap>
#include <QTemporaryDir>
#include <algorithm>
#include <exception>
#include <new>

namespace velorin::tools {

namespace {

// Kept apart from ToolError so that run() can tell a wrong command line from a failure while
// working. A wrong command line is answered with the usage text and exit code 2, a working failure
// with exit code 1. Because it derives from ToolError, it has to be caught before ToolError.
class UsageError : public ToolError
{
public:
    using ToolError::ToolError;
};

// Splits positional arguments from `--name value` options; an option may be repeated.
struct Arguments
{
    QStringList positional;
    // Keyed by the option name without its two leading dashes; a repeated option keeps every value
    // it was given.
    QMultiMap<QString, QString> options;

    // Any argument beginning with two dashes is an option and takes the next argument verbatim as
    // its value, even when that one also begins with dashes. For example, `--headword
    // --translation x` gives headword the value `--translation` and leaves x positional. Names not
    // in `known` are refused, so a command passing an empty list accepts no options at all; a bare
    // `--` has the empty name and is refused the same way.
    static Arguments parse(const QStringList& list, const QStringList& known)
    {
        Arguments result;
        for (int i = 0; i < list.size(); ++i) {
            const QString& argument = list[i];
            if (!argument.startsWith(QLatin1String("--"))) {
                result.positional << argument;
                continue;
            }
            const QString name = argument.mid(2);
            if (!known.contains(name))
                throw UsageError(QStringLiteral("unknown option %1").arg(argument));
            // An option as the last argument has nothing left to take as its value.
            if (i + 1 >= list.size())
                throw UsageError(QStringLiteral("the option %1 needs a value").arg(argument));
            // The pre-increment consumes the value, so the loop does not read it again as a
            // positional argument.
            result.options.insert(name, list[++i]);
        }
        return result;
    }

    // Every value of a repeated option, in the order given on the command line.
    QStringList all(const QString& name) const
    {
        QStringList values = options.values(name);
        // QMultiMap::values lists the most recently inserted value first, so reversing restores
        // command-line order: `--index a --index b` yields a, b.
        std::reverse(values.begin(), values.end());
        return values;
    }

    QString required(const QString& name) const
    {
        // For a repeated option QMultiMap::value returns the most recently inserted value, so the
        // last occurrence wins; an option given as an empty string counts as missing.
        const QString value = options.value(name);
        if (value.isEmpty())
            throw UsageError(QStringLiteral("the option --%1 is required").arg(name));
        return value;
    }
};

// Parses a count such as N or --patients. Text that is not a whole number ("12x" or an empty
// string), a negative number such as -1, or anything above 50000000 is a usage error. The upper
// bound also keeps the later conversion to int in create-clinic within range.
long long count(const QString& text, const QString& what)
{
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    if (!ok || value < 0 || value > 50'000'000)
        throw UsageError(
            QStringLiteral("%1 must be a whole number from 0 to 50000000, not '%2'").arg(what, text));
    return value;
}

} // namespace

// Written to the standard output for the help command and to the error stream after every usage
// error.
QString VelorinDbTool::usage()
{
    return QStringLiteral(
        "Usage: velorin-db COMMAND ...\n"
        "\n"
        "  import-dictd INDEX DICT_DZ TABLE --headword FIELD --translation FIELD [--encoding CODEPAGE]\n"
        "      Reads a dictd dictionary (.index and .dict.dz) into the table file TABLE,\n"
        "      in dictionary order, without its 00database entries. Text that is not UTF-8\n"
        "      stops it, unless CODEPAGE names the code page to read such text in (ISO-8859-1,\n"
        "      1252, ...).\n"
        "  import-paradox SOURCE.DB TABLE [--encoding CODEPAGE] [--index NAME:FIELD[,FIELD...]]...\n"
        "                [--dictionary-order FIELD]\n"
        "      Reads a Paradox table (and its .MB memo file) into the table file TABLE: its fields,\n"
        "      records and primary key, text decoded from the code page its header names or from\n"
        "      CODEPAGE (1252, 1254, CP850, ISO-8859-9, ...). Each --index adds a secondary index.\n"
        "      --dictionary-order writes the records in dictionary order of the text field FIELD.\n"
        "  import-stardict IFO TABLE --headword FIELD --translation FIELD [--encoding CODEPAGE]\n"
        "      Reads a StarDict dictionary (.ifo, .idx or .idx.gz, .dict or .dict.dz, .syn) into the\n"
        "      table file TABLE in dictionary order; synonyms become further records. Text that is\n"
        "      not UTF-8 stops it, unless CODEPAGE names the code page to read such text in.\n"
        "  generate-dictionary N TABLE [--headword FIELD --translation FIELD]\n"
        "      Writes N synthetic headwords with translations (fields Esp and Eng by default),\n"
        "      in dictionary order.\n"
        "  create-clinic DIR [--patients N]\n"
        "  create-clinic --server CONNINFO [--patients N]\n"
        "      Creates HASTA.DB and YAPGEREK.DB (index pn1) in DIR, or the tables HASTA and YAPGEREK\n"
        "      in the PostgreSQL database CONNINFO leads to (a libpq connection string such as\n"
        "      'host=clinic.local dbname=clinic user=reception', or 'service=clinic'), with N\n"
        "      generated patients. Existing tables are never replaced.\n"
        "  copy-table SOURCE TARGET\n"
        "      Copies a table with its fields, keys, indexes and records. SOURCE and TARGET are a\n"
        "      table file or server:CONNINFO:TABLE; TARGET must not exist yet.\n"
        "  help\n"
        "      Shows this text.\n"
        "\n"
        "Every table file is written to a temporary file first and takes its name only when complete;\n"
        "tables on a server are made in one transaction. Passwords are never given on the command\n"
        "line: libpq reads them from ~/.pgpass (or the file PGPASSFILE names).\n"
        "Sources are only read; a TABLE that is one of them, through any link, is refused.\n"
        "Dictionary order: headwords compared upper-cased, character by character, each accented\n"
        "letter right after its base letter (A Á À Â Ä Ã Å B C Ç ... N Ñ O ...), other characters\n"
        "in code-point order.\n");
}

// Dispatches on the first argument. Each command checks its positional count and options before
// calling the importer, generator or copier, prints one summary line and returns 0. Every failure
// leaves as an exception caught at the bottom, which turns it into a message and an exit code.
int VelorinDbTool::run(const QStringList& arguments)
{
    try {
        if (arguments.isEmpty())
            throw UsageError(QStringLiteral("no command given"));
        const QString command = arguments.front();
        const QStringList rest = arguments.mid(1);
        // These words are recognised only as the command itself; after a command, `-h` becomes a
        // positional argument and `--help` an unknown option.
        if (command == QLatin1String("help") || command == QLatin1String("--help") ||
            command == QLatin1String("-h")) {
            m_out << usage();
            return 0;
        }
        if (command == QLatin1String("import-dictd")) {
            const auto args =
                Arguments::parse(rest, {QStringLiteral("headword"), QStringLiteral("translation"),
                                        QStringLiteral("encoding")});
            if (args.positional.size() != 3)
                throw UsageError(QStringLiteral("import-dictd needs INDEX, DICT_DZ and TABLE"));
            const QString headword = args.required(QStringLiteral("headword"));
            const QString translation = args.required(QStringLiteral("translation"));
            // Without --encoding the importer receives an empty QString for the code page.
            const auto written =
                DictdImporter::import(args.positional[0], args.positional[1], args.positional[2], headword,
                                      translation, args.options.value(QStringLiteral("encoding")));
            m_out << QStringLiteral("%1: %2 entries\n").arg(args.positional[2]).arg(written);
            return 0;
        }
        if (command == QLatin1String("import-paradox")) {
            const auto args = Arguments::parse(rest, {QStringLiteral("encoding"), QStringLiteral("index"),
                                                      QStringLiteral("dictionary-order")});
            if (args.positional.size() != 2)
                throw UsageError(QStringLiteral("import-paradox needs SOURCE.DB and TABLE"));
            std::vector<ParadoxImporter::Index> indexes;
            // Indexes keep the order in which they were given. A malformed spec is raised again as
            // a usage error, so the usage text is printed with the message.
            for (const QString& index : args.all(QStringLiteral("index"))) {
                try {
                    indexes.push_back(ParadoxImporter::parseIndex(index));
                } catch (const ToolError& e) {
                    throw UsageError(e.message());
                }
            }
            // Without --dictionary-order the importer receives an empty field name.
            const auto report = ParadoxImporter::import(
                args.positional[0], args.positional[1], args.options.value(QStringLiteral("encoding")),
                indexes, args.options.value(QStringLiteral("dictionary-order")));
            m_out << QStringLiteral("%1: %2 records, %3 fields, text from %4\n")
                         .arg(args.positional[1])
                         .arg(report.records)
                         .arg(report.fields)
                         .arg(report.codePage);
            return 0;
        }
        if (command == QLatin1String("import-stardict")) {
            const auto args =
                Arguments::parse(rest, {QStringLiteral("headword"), QStringLiteral("translation"),
                                        QStringLiteral("encoding")});
            if (args.positional.size() != 2)
                throw UsageError(QStringLiteral("import-stardict needs IFO and TABLE"));
            const QString headword = args.required(QStringLiteral("headword"));
            const QString translation = args.required(QStringLiteral("translation"));
            const auto report =
                StarDictImporter::import(args.positional[0], args.positional[1], headword, translation,
                                         args.options.value(QStringLiteral("encoding")));
            m_out << StarDictImporter::describe(args.positional[1], report);
            return 0;
        }
        if (command == QLatin1String("generate-dictionary")) {
            const auto args =
                Arguments::parse(rest, {QStringLiteral("headword"), QStringLiteral("translation")});
            if (args.positional.size() != 2)
                throw UsageError(QStringLiteral("generate-dictionary needs N and TABLE"));
            // N is validated before anything is generated, so a bad N writes no file. The summary
            // below reports the N asked for, not a count returned by the writer.
            const auto n = count(args.positional[0], QStringLiteral("N"));
            const auto entries = DictionaryGenerator::generate(std::size_t(n));
            // The defaults apply only when the option is absent.
            DictdImporter::write(entries, args.positional[1],
                                 args.options.value(QStringLiteral("headword"), "Esp"),
                                 args.options.value(QStringLiteral("translation"), "Eng"));
            m_out << QStringLiteral("%1: %2 entries\n").arg(args.positional[1]).arg(n);
            return 0;
        }
        if (command == QLatin1String("create-clinic")) {
            const auto args = Arguments::parse(rest, {QStringLiteral("patients"), QStringLiteral("server")});
            const QString server = args.options.value(QStringLiteral("server"));
            // Exactly one DIR without --server and none with it; giving both, or neither, is a
            // usage error.
            if (args.positional.size() != (server.isEmpty() ? 1 : 0))
                throw UsageError(QStringLiteral("create-clinic needs DIR or --server CONNINFO"));
            // Without --patients, zero patients are generated. int(n) below cannot overflow
            // because count() caps n at 50000000.
            const QString patients = args.options.value(QStringLiteral("patients"), QStringLiteral("0"));
            const auto n = count(patients, QStringLiteral("the number of patients"));
            if (server.isEmpty()) {
                ClinicGenerator::create(args.positional[0], int(n));
                m_out << QStringLiteral("%1: HASTA.DB with %2 patients, YAPGEREK.DB\n")
                             .arg(args.positional[0])
                             .arg(n);
                return 0;
            }
            // The same tables as in a folder, made there first and then copied whole.
            QTemporaryDir folder;
            // A folder that cannot be made is a working failure with exit code 1, not a usage
            // error.
            if (!folder.isValid())
                throw ToolError(
                    QStringLiteral("cannot create a temporary folder: %1").arg(folder.errorString()));
            ClinicGenerator::create(folder.path(), int(n));
            const QDir dir(folder.path());
            // The folder lives until this block ends, and QTemporaryDir removes it with the
            // generated files only then, after the copy has read them. The reports follow the
            // order of the file list, so reports[0] belongs to HASTA and reports[1] to YAPGEREK.
            const auto reports = TableCopier::copyFilesToServer(
                {dir.filePath(QStringLiteral("HASTA.DB")), dir.filePath(QStringLiteral("YAPGEREK.DB"))},
                server);
            m_out << QStringLiteral("server: HASTA with %1 patients, YAPGEREK with %2 examinations\n")
                         .arg(reports[0].records)
                         .arg(reports[1].records);
            return 0;
        }
        if (command == QLatin1String("copy-table")) {
            const auto args = Arguments::parse(rest, {});
            if (args.positional.size() != 2)
                throw UsageError(QStringLiteral("copy-table needs SOURCE and TARGET"));
            // Both places are parsed before anything is copied, and only a malformed place becomes
            // a usage error; a failure during the copy stays a ToolError with exit code 1.
            TableCopier::Place source;
            TableCopier::Place target;
            try {
                source = TableCopier::Place::parse(args.positional[0]);
                target = TableCopier::Place::parse(args.positional[1]);
            } catch (const ToolError& e) {
                throw UsageError(e.message());
            }
            const auto report = TableCopier::copy(source, target);
            m_out << QStringLiteral("%1: %2 records, %3 indexes, from %4\n")
                         .arg(target.describe())
                         .arg(report.records)
                         .arg(report.indexes)
                         .arg(source.describe());
            return 0;
        }
        throw UsageError(QStringLiteral("unknown command '%1'").arg(command));
    } catch (const UsageError& e) {
        // Usage errors add a blank line and then the full usage text on the error stream.
        m_err << QStringLiteral("velorin-db: %1\n\n").arg(e.message()) << usage();
        return 2;
    } catch (const ToolError& e) {
        // ToolError derives from std::runtime_error, so this handler has to come before the
        // std::exception one below, just as UsageError's comes before it.
        m_err << QStringLiteral("velorin-db: %1\n").arg(e.message());
        return 1;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is also a std::exception and so must be caught first; it gets a fixed
        // message instead of its what() text.
        m_err << QStringLiteral("velorin-db: out of memory\n");
        return 1;
    } catch (const std::exception& e) {
        // what() is decoded from the local 8-bit encoding.
        m_err << QStringLiteral("velorin-db: %1\n").arg(QString::fromLocal8Bit(e.what()));
        return 1;
    } catch (...) {
        // Exceptions not derived from std::exception still end in exit code 1 instead of escaping
        // run().
        m_err << QStringLiteral("velorin-db: failed for an unknown reason\n");
        return 1;
    }
}

} // namespace velorin::tools
