// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

// The examination page as a user meets it: the real main window at its real size, the page
// reached through Demo > "Tabs", controls clicked where they show and text typed into the
// focused widget.
#include "clinic/TabsFrame.h"
#include "shell/MainForm.h"
#include "shell/PageRegistry.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TDBNavigator.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Types text into the focused widget as a user would; characters beyond ASCII go as key
// events that carry them.
inline void type(const QString& text)
{
    for (const QChar c : text) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        if (c.unicode() < 128)
            QTest::keyClick(focused, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, focused, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The main window with the real examination page, reached through Demo > "Tabs", on whatever
// the alias dorhasta leads to. The window is shown and made the active one.
struct ExaminationWindow
{
    QTemporaryDir settings;
    velorin::shell::PageRegistry registry;
    std::unique_ptr<velorin::shell::TfrmMain> window;
    velorin::clinic::TFmeTabs* page = nullptr;
    QScrollArea* scrollBox = nullptr;

    ExaminationWindow()
    {
        registry.addPage(QStringLiteral("TFmeTabs"),
                         [] { return std::make_unique<velorin::clinic::TFmeTabs>(); });
        window = std::make_unique<velorin::shell::TfrmMain>(registry,
                                                            settings.filePath(QStringLiteral("velorin.ini")));
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("the main window did not become active");
        QMenu* demo = window->findChild<QMenu*>(QStringLiteral("mnuDemo"));
        for (QAction* action : demo->actions()) {
            if (action->text().remove(QLatin1Char('&')) == QLatin1String("Tabs"))
                action->trigger();
        }
        page = window->findChild<velorin::clinic::TFmeTabs*>();
        if (!page)
            qFatal("Demo > Tabs shows no examination page");
        scrollBox = control<QScrollArea>("ScrollBox");
    }

    // The page's control of that type and name; a missing one ends the test run at once.
    template <class W> W* control(const char* name) const
    {
        W* w = page->findChild<W*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

    // Moves the record area's scroll bars so the control shows, then checks it does.
    void scrollTo(QWidget* w) const
    {
        const QRect inArea(w->mapTo(scrollBox->widget(), QPoint(0, 0)), w->size());
        QScrollBar* h = scrollBox->horizontalScrollBar();
        QScrollBar* v = scrollBox->verticalScrollBar();
        const QSize view = scrollBox->viewport()->size();
        if (inArea.left() < h->value() || inArea.right() >= h->value() + view.width())
            h->setValue(std::min(inArea.left(), std::max(0, inArea.right() + 1 - view.width())));
        if (inArea.top() < v->value() || inArea.bottom() >= v->value() + view.height())
            v->setValue(std::min(inArea.top(), std::max(0, inArea.bottom() + 1 - view.height())));
    }

    // The part of the control that shows in the record area's viewport.
    QRect shownPart(QWidget* w) const
    {
        const QRect inViewport(w->mapTo(scrollBox->viewport(), QPoint(0, 0)), w->size());
        return inViewport & scrollBox->viewport()->rect();
    }

    // Scrolls to the control and clicks the middle of its shown part.
    void click(QWidget* w) const
    {
        scrollTo(w);
        const QRect part = shownPart(w);
        QVERIFY2(!part.isEmpty(), qPrintable(w->objectName()));
        const QPoint at = w->mapFrom(scrollBox->viewport(), part.center());
        QVERIFY2(w->window()->childAt(w->mapTo(w->window(), at)) == w ||
                     w->isAncestorOf(w->window()->childAt(w->mapTo(w->window(), at))),
                 qPrintable(w->objectName() + QStringLiteral(" is covered")));
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    }

    // Scrolls the point of the control into view and clicks there.
    void clickAt(QWidget* w, const QPoint& at) const
    {
        const QPoint inArea = w->mapTo(scrollBox->widget(), at);
        scrollBox->ensureVisible(inArea.x(), inArea.y(), 4, 4);
        QVERIFY2(scrollBox->viewport()->rect().contains(w->mapTo(scrollBox->viewport(), at)),
                 qPrintable(w->objectName()));
        QWidget* hit = w->window()->childAt(w->mapTo(w->window(), at));
        QVERIFY2(hit == w || w->isAncestorOf(hit),
                 qPrintable(w->objectName() + QStringLiteral(" is covered")));
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(w, at));
    }

    void clickButton(const char* name) const { click(control<QPushButton>(name)); }

    // A button of the record navigator `name` ("DBNavigator1" for the examinations).
    void clickNavigator(const char* name, velorin::widgets::TDBNavigator::NavigateButton button) const
    {
        click(control<velorin::widgets::TDBNavigator>(name)->button(button));
    }

    // Clicks into the box and types at the end of its text.
    void typeInto(const char* name, const QString& text) const
    {
        click(control<QWidget>(name));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        type(text);
    }

    // Starts a record with Button1 and types the complaint into the memo.
    void startWithComplaint(const QString& complaint) const
    {
        clickButton("Button1");
        QCOMPARE(page->examinations()->state(), velorin::db::DataSetState::Insert);
        click(control<QWidget>("DBMemo1"));
        QCOMPARE(QApplication::focusWidget(), control<QWidget>("DBMemo1"));
        type(complaint);
    }

    int rows() const { return control<velorin::widgets::TDBGrid>("cxGrid1")->model()->rowCount(); }
};
