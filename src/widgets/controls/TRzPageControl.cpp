// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzPageControl.h"

#include <QMenu>
#include <QTabBar>
#include <QToolButton>

namespace velorin::widgets {

TRzPageControl::TRzPageControl(QWidget* parent) : QTabWidget(parent), m_menuButton(new QToolButton(this))
{
    m_menuButton->setAccessibleName(QStringLiteral("Sekmeler"));
    m_menuButton->setArrowType(Qt::DownArrow);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_menuButton);
    // The menu is rebuilt every time it opens, so it lists the tabs as they are now and checks the
    // current one. Each action selects its own tab index.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Clearing drops the actions from the previous opening before the new ones are added.
        menu->clear();
        for (int i = 0; i < count(); ++i) {
            QAction* action = menu->addAction(tabText(i));
            action->setCheckable(true);
            action->setChecked(i == currentIndex());
            connect(action, &QAction::triggered, this, [this, i] { setCurrentIndex(i); });
        }
    });
    m_menuButton->setMenu(menu);
    // The button stays hidden until setShowMenuButton(true) puts it in the top-right corner.
    m_menuButton->hide();
}

void TRzPageControl::setTabHeight(int pixels)
{
    // This replaces any style sheet set on the tab bar before, with 8 pixels of side padding on
    // each tab.
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; padding: 0 8px; }").arg(pixels));
}

void TRzPageControl::setShowMenuButton(bool on)
{
    setCornerWidget(on ? m_menuButton : nullptr, Qt::TopRightCorner);
    m_menuButton->setVisible(on);
    // Reparenting keeps the button a child of this control after it leaves the corner, so a later
    // setShowMenuButton(true) can use it again.
    if (!on)
        m_menuButton->setParent(this);
}

} // namespace velorin::widgets
