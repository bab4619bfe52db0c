// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>
#include <Qt>

class QKeyEvent;
class QWidget;

namespace velorin::db {
class DataSource;
class Field;
} // namespace velorin::db

namespace velorin::widgets {

class TFieldDataLink;

// What the bound edit, memo and date edit share: the field binding and the rule by which
// their input reaches the field. A change of the control's text, made by anyone, marks the
// link modified while the table is in edit or insert state; the text is written when the
// control loses the focus and when the table stores the record. A text the field cannot
// take raises the engine's error then: the control keeps its text and gets the focus back,
// scrolled into view with its text selected, so the user sees what to mend.
// Esc gives back the field's value.
class TDBControl
{
public:
    TDBControl(const TDBControl&) = delete;
    TDBControl& operator=(const TDBControl&) = delete;
    virtual ~TDBControl();

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const;
    void setDataField(const QString& name);
    const QString& dataField() const;
    // The bound field of an open table; nullptr otherwise.
    db::Field* field() const;
    bool modified() const;

    void setDataReadOnly(bool readOnly);
    bool dataReadOnly() const { return m_readOnly; }

    // A field's value as a control shows it: dates in the locale's short date format.
    static QString fieldText(const db::Field& field);
    // A stored date-time text (ISO 8601) as the controls show it; other text as it is.
    static QString dateTimeText(const QString& stored);

protected:
    explicit TDBControl(QWidget* control);

    // Shows the field's value (nullptr: nothing) without marking the link modified.
    virtual void showValue(const db::Field* field) = 0;
    // Writes the control's value into the field; throws when the field cannot take it.
    virtual void writeValue(db::Field& field) = 0;
    virtual void setInputReadOnly(bool readOnly) = 0;
    // Selects the whole text, so that what is typed next replaces it.
    virtual void selectText() = 0;

    // Whether the control takes input now: bound, not read-only, its table editing.
    bool takesInput() const;
    // For the control's change notification; ignored while the control shows the field.
    void valueChanged();
    // For the control's focusOutEvent, after the base class has handled it. A failing write
    // is reported through the application's error handler.
    void focusLeft(Qt::FocusReason reason);
    // For the control's keyPressEvent: true when the key was Esc and gave back the field.
    bool escapePressed(QKeyEvent* event);
    void showField();

private:
    void updateInput();
    void write();
    void showError();

    QWidget* m_control;
    TFieldDataLink* m_link; // a child of the control
    bool m_readOnly = false;
    bool m_showing = false;
};

} // namespace velorin::widgets
