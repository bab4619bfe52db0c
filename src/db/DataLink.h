// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

namespace velorin::db {

class DataSource;
class Table;

// What a data-aware control registers with its DataSource. The table calls bindFields
// while it opens (after the records are loaded, before it reports itself active): a
// control that names a missing field throws EDatabaseError "<control>: Field '<name>'
// not found" there, and the opening fails and the table stays closed.
//
// The link keeps its source's registration itself: it leaves the source when it moves to
// another one or is destroyed, and forgets a source that is destroyed first.
class DataLink
{
public:
    DataLink() = default;
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;
    virtual ~DataLink();

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    // The source's table, or nullptr.
    Table* dataSet() const;

    virtual void bindFields() {}
    // Called after the table closed (and after a failed opening) so controls drop their fields.
    virtual void unbindFields() {}
    // Called by the table before it stores its pending record (post, and the automatic
    // settling): a control whose text was changed writes it into its field now. A text the
    // field cannot take throws, and the record stays pending.
    virtual void updateRecord() {}

protected:
    // The link is about to leave `previous` (another source, none, or destruction).
    virtual void leavingSource(DataSource* previous) { (void)previous; }
    // The link has moved from `previous` to dataSource(); also called with a null source
    // when the source was destroyed while the link was on it.
    virtual void sourceChanged(DataSource* previous) { (void)previous; }

private:
    friend class DataSource;
    void sourceDestroyed();

    DataSource* m_source = nullptr;
};

} // namespace velorin::db
