// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TDBControl.h"

#include "TFieldDataLink.h"
#include "db/Field.h"
#include "runtime/StrToDate.h"
#include "widgets/core/GuardedHandler.h"
#include "widgets/core/ScrollIntoView.h"
#include "widgets/core/TApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace velorin::widgets {

namespace {

// After a write failed on a mouse click elsewhere, the click must not act: the press that
// moved the focus is eaten, so its release finds no pressed button.
class PressSwallower : public QObject
{
public:
    explicit PressSwallower(QWidget* control) : QObject(control), m_control(control)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            if (watched == m_control)
                return false;
            deleteLater();
            qApp->removeEventFilter(this);
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            deleteLater();
            qApp->removeEventFilter(this);
        }
        return false;
    }

private:
    QWidget* m_control;
};

} // namespace

TDBControl::TDBControl(QWidget* control) : m_control(control), m_link(new TFieldDataLink(control))
{
    m_link->setUpdateData([this] { write(); });
    QObject::connect(m_link, &TFieldDataLink::dataChanged, control, guarded([this] { showField(); }));
    QObject::connect(m_link, &TFieldDataLink::stateChanged, control, guarded([this] { showField(); }));
}

TDBControl::~TDBControl()
{
    // The link outlives this part of the control; it must neither call back nor stay registered.
    m_link->setUpdateData({});
    QObject::disconnect(m_link, nullptr, m_control, nullptr);
    m_link->setDataSource(nullptr);
}

void TDBControl::setDataSource(db::DataSource* source)
{
    m_link->setDataSource(source);
}

db::DataSource* TDBControl::dataSource() const
{
    return m_link->dataSource();
}

void TDBControl::setDataField(const QString& name)
{
    m_link->setFieldName(name);
}

const QString& TDBControl::dataField() const
{
    return m_link->fieldName();
}

db::Field* TDBControl::field() const
{
    return m_link->active() ? m_link->field() : nullptr;
}

bool TDBControl::modified() const
{
    return m_link->modified();
}

void TDBControl::setDataReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateInput();
}

namespace {

QString shownDateTime(const QDateTime& value)
{
    const QLocale locale;
    QString text = locale.toString(value.date(), shortDatePicture(locale));
    if (value.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(value.time(), QLocale::ShortFormat);
    return text;
}

} // namespace

QString TDBControl::fieldText(const db::Field& field)
{
    if (!field.isDateTime() || field.isNull())
        return field.asString();
    const QDateTime value = field.asDateTime();
    return value.isValid() ? shownDateTime(value) : field.asString();
}

QString TDBControl::dateTimeText(const QString& stored)
{
    QDateTime value = QDateTime::fromString(stored, Qt::ISODate);
    if (!value.isValid()) {
        const QDate date = QDate::fromString(stored, Qt::ISODate);
        if (date.isValid())
            value = QDateTime(date, QTime(0, 0));
    }
    return value.isValid() ? shownDateTime(value) : stored;
}

void TDBControl::showField()
{
    if (m_link->modified() && m_link->editing())
        return;
    {
        const QScopedValueRollback<bool> showing(m_showing, true);
        try {
            showValue(field());
        } catch (...) {
            // A value that cannot be read shows as nothing, never as the record shown before.
            showValue(nullptr);
            updateInput();
            throw;
        }
    }
    updateInput();
}

bool TDBControl::takesInput() const
{
    return !m_readOnly && field() && m_link->editing();
}

void TDBControl::updateInput()
{
    setInputReadOnly(!takesInput());
}

void TDBControl::valueChanged()
{
    if (!m_showing && !m_readOnly)
        m_link->setModified();
}

void TDBControl::write()
{
    db::Field* f = field();
    if (!f)
        return;
    writeValue(*f);
}

void TDBControl::focusLeft(Qt::FocusReason reason)
{
    // Switching windows or opening a popup is no leaving of the control.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (!m_link->modified())
        return;
    bool failed = false;
    const auto attempt = [this, &failed] {
        try {
            m_link->updateRecord();
        } catch (...) {
            failed = true;
            throw;
        }
    };
    // Reported here, so the error never unwinds through Qt's focus handling.
    if (const TApplication* app = TApplication::instance())
        app->guarded(attempt);
    else
        attempt();
    if (!failed) {
        showField();
        return;
    }
    // After the focus change under way has ended (it may have scrolled its new widget into view).
    QTimer::singleShot(0, m_control, [this] { showError(); });
    if (reason == Qt::MouseFocusReason)
        new PressSwallower(m_control);
}

void TDBControl::showError()
{
    m_control->setFocus(Qt::OtherFocusReason);
    scrollIntoView(m_control, 6);
    selectText();
}

bool TDBControl::escapePressed(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || !m_link->modified())
        return false;
    m_link->reset();
    event->accept();
    return true;
}

} // namespace velorin::widgets
