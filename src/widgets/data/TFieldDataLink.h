// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "db/DataLink.h"
#include "db/DataSource.h"
#include "db/Table.h"

#include <QObject>
#include <QString>
#include <functional>

namespace velorin::widgets {

// The link of a control that shows one field of a data source's current record. It binds
// to the field whenever the table opens (or at once, when the field name or data source
// is set while the table is open) and tells its control when to redraw. A missing field
// raises EDatabaseError "<control>: Field '<name>' not found".
//
// A control that takes input marks the link modified when its text changes while the table
// is in edit or insert state; the link then has the control write its text when the table
// asks (before it stores the record) and keeps the control's text on redraws of the same
// record until then.
class TFieldDataLink : public QObject, public db::DataLink
{
    Q_OBJECT
public:
    // `control` names the link in error messages and owns it.
    explicit TFieldDataLink(QObject* control);
    ~TFieldDataLink() override;

    using DataLink::setDataSource;
    // The source's table, or nullptr.
    db::Table* table() const { return dataSet(); }
    bool active() const;
    // The table is in edit or insert state.
    bool editing() const;

    // Keeps the name even when binding fails.
    void setFieldName(const QString& name);
    const QString& fieldName() const { return m_fieldName; }
    // The bound field; nullptr when unbound.
    db::Field* field() const { return m_field; }

    // Marks the control's text as changed; ignored unless the table is editing a bound field.
    void setModified();
    bool modified() const { return m_modified; }
    // Forgets a change without writing it (the control shows the field again).
    void reset();
    // How the control writes its text into field(); it throws when the field cannot take it.
    void setUpdateData(std::function<void()> write) { m_updateData = std::move(write); }

    void bindFields() override;
    void unbindFields() override;
    void updateRecord() override;

Q_SIGNALS:
    // Something the control shows may have changed: the table opened or closed, the current
    // record moved or its values changed, the visible records changed, or the binding.
    void dataChanged();
    // The table's record state changed.
    void stateChanged();
    // The link is about to leave its table for another source or none.
    void detaching(db::Table* table);
    // The table closed, or failed to open.
    void tableClosed(db::Table* table);

protected:
    void leavingSource(db::DataSource* previous) override;
    void sourceChanged(db::DataSource* previous) override;

private:
    void bindNow();
    void recordChanged();
    void layoutChanged();

    QObject* m_control;
    QString m_fieldName;
    db::Field* m_field = nullptr;
    bool m_modified = false;
    std::function<void()> m_updateData;
};

} // namespace velorin::widgets
