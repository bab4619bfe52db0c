// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "Field.h"

#include "NumberText.h"
#include "TablePrivate.h"
#include "runtime/EConvertError.h"
#include "runtime/EDatabaseError.h"
#include "runtime/StrToDate.h"

#include <QLocale>

namespace velorin::db {

namespace {

// A value at midnight is stored as the date alone (yyyy-MM-dd). Any other time keeps whole seconds
// and drops fractions and any zone.
QString isoText(const QDateTime& value)
{
    if (value.time() == QTime(0, 0))
        return value.date().toString(Qt::ISODate);
    return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Tries the forms from strictest to loosest and takes the first valid one: ISO date-time, ISO date
// alone at midnight, the space-separated form, the locale's short date-time, then strToDate with
// the locale. An invalid result means none matched.
QDateTime parseDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDateTime value = QDateTime::fromString(trimmed, Qt::ISODate);
    if (value.isValid())
        return value;
    const QDate isoDate = QDate::fromString(trimmed, Qt::ISODate);
    if (isoDate.isValid())
        return QDateTime(isoDate, QTime(0, 0));
    value = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.isValid())
        return value;
    const QLocale locale;
    value = locale.toDateTime(trimmed, QLocale::ShortFormat);
    if (value.isValid())
        return value;
    const QDate date = strToDate(trimmed, locale);
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    return {};
}

// The text an engine column holds for a typed value.
QString normalised(const Field& field, const QString& text)
{
    switch (field.dataType()) {
    case FieldType::Text:
        // Cuts by QString characters, and only when a width is declared. A size of 0 keeps the
        // whole text.
        return field.size() > 0 ? text.left(field.size()) : text;
    case FieldType::Memo:
        return text;
    case FieldType::Integer:
    case FieldType::AutoIncrement: {
        bool ok = false;
        // Whitespace around the digits is allowed. The stored text is the number printed again, so
        // " 007" becomes "7".
        const qlonglong value = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return QString::number(value);
    }
    case FieldType::Number: {
        bool ok = false;
        const QLocale locale;
        // Reads with the locale first, then in C form with a point, so "12,5" and "12.5" both read
        // where the separator is a comma. The stored form comes from NumberText.
        double value = locale.toDouble(text.trimmed(), &ok);
        if (!ok)
            value = text.trimmed().toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return NumberText::fromDouble(value);
    }
    case FieldType::DateTime: {
        const QDateTime value = parseDateTime(text);
        if (!value.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        return isoText(value);
    }
    }
    return text;
}

} // namespace

// m_inPass points at the table's pass flag, so asStringView can tell during a filter pass whether
// to answer the held pass value instead of reading the record.
Field::Field(Table& table, int index, QString name, FieldType type, int size)
    : m_table(table), m_inPass(table.d->passFlag()), m_index(index), m_name(std::move(name)), m_type(type),
      m_size(size)
{
}

QString Field::asString() const
{
    return asStringView().toString();
}

QStringView Field::currentView() const
{
    return m_table.d->currentValue(m_index);
}

bool Field::isNull() const
{
    return m_table.d->currentIsNull(m_index);
}

void Field::setAsString(const QString& value)
{
    const DataSetState state = m_table.state();
    // The state check comes first, so a write outside edit or insert reports the state error even
    // for an autoincrement field.
    if (state != DataSetState::Edit && state != DataSetState::Insert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    if (m_type == FieldType::AutoIncrement)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(m_name));
    // An empty text stores null rather than an empty string. It skips normalised, so it never
    // raises EConvertError.
    if (value.isEmpty()) {
        m_table.d->writeField(m_index, std::nullopt);
        return;
    }
    m_table.d->writeField(m_index, normalised(*this, value));
}

QString Field::valueFor(const QString& value) const
{
    return normalised(*this, value);
}

void Field::clear()
{
    // Clearing an autoincrement field is refused in every state but Browse. In Browse it goes on
    // to writeField.
    if (m_type == FieldType::AutoIncrement && m_table.state() != DataSetState::Browse)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(m_name));
    m_table.d->writeField(m_index, std::nullopt);
}

QDateTime Field::asDateTime() const
{
    if (isNull())
        return {};
    // Parses the stored text with the same forms a write accepts. A stored value none of them
    // reads gives an invalid QDateTime, not an error.
    return parseDateTime(asString());
}

void Field::setAsDateTime(const QDateTime& value)
{
    // An invalid value clears the field under clear()'s rule. A valid one goes through
    // setAsString, so the state and autoincrement checks and the stored form still apply.
    if (!value.isValid()) {
        clear();
        return;
    }
    setAsString(isoText(value));
}

} // namespace velorin::db
