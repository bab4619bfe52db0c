// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

namespace velorin::widgets {

// Base of every page hosted in a sheet of the main window. The host creates the page,
// parents it to its sheet, makes it fill the sheet and then calls Init once.
class TFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TFrame(QWidget* parent = nullptr);

    // The page paints its own background from here on instead of showing its parent's.
    virtual void Init();

    // The size the page was laid out at; anchored children keep their distances from it.
    QSize designSize() const { return m_designSize; }

    // The control the host gives the focus each time the user asks for the page, so that
    // typing reaches it at once; none leaves the focus where it is.
    QWidget* focusOnRequest() const { return m_focusOnRequest; }

protected:
    void setDesignSize(int width, int height);
    void setFocusOnRequest(QWidget* control) { m_focusOnRequest = control; }

private:
    QSize m_designSize;
    QPointer<QWidget> m_focusOnRequest;
};

} // namespace velorin::widgets
