// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ExaminationSession.h"
#include "clinic/TabsFrame.h"
#include "db/Table.h"
#include "runtime/StrToDate.h"
#include "shell/MainForm.h"
#include "shell/PageRegistry.h"
#include "widgets/core/TApplication.h"
#include "widgets/data/TDBEdit.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TDBMemo.h"
#include "widgets/data/TDBNavigator.h"
#include "widgets/data/TRzDBDateTimeEdit.h"
#include "widgets/data/TcxLookupComboBox.h"

#include "TestMain.h"
#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QWheelEvent>

#include <QTest>
#include <QToolButton>
#include <memory>

using namespace velorin;
using velorin::clinic::TFmeTabs;
using velorin::shell::PageRegistry;
using velorin::shell::TfrmMain;
using velorin::widgets::TApplication;

// Tests of the examination entry page as hosted in the main window. They cover its size,
// scrolling, the finder popup, and how typed, set or impossible dates and complaint text reach
// YAPGEREK.DB. Each test builds its own Session, and m_errors gathers every message sent to the
// application's error handler.
class TestExaminationEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function, so m_errors holds only the messages raised during the
    // current test and each comparison of the whole list stays exact.
    void init()
    {
        m_errors.clear();
        TApplication::instance()->setErrorHandler([this](const QString& m) { m_errors << m; });
    }
    // Runs after every test, because typedDateIsStored changes the default locale per row. Without
    // this reset, a German or Turkish default would carry into later tests that type month-first
    // dates such as "13/45/2026".
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The page takes exactly the size of the work-area sheet holding it. That sheet is smaller
    // than the 813x761 design in both directions, so the page must scroll to show all of its
    // design.
    void pageFillsTheHostedSheet()
    {
        Session s;
        const QSize sheet = s.window->pgcWorkArea()->currentWidget()->size();
        QCOMPARE(s.page->size(), sheet);
        QVERIFY(sheet.width() < 813 && sheet.height() < 761);
    }

    // Each row is named after the control's object name, so a failing row says directly which
    // control cannot be brought into view.
    void everySeenOrUsedControlCanBeScrolledIntoView_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Label2",
                                 "Label3",
                                 "Label4",
                                 "Label6",
                                 "Label7",
                                 "Label16",
                                 "RzURLLabel1",
                                 "Label15",
                                 "RzLEDDisplay1",
                                 "Label5",
                                 "Label8",
                                 "Label9",
                                 "Label10",
                                 "Label11",
                                 "Label12",
                                 "RzClockStatus1",
                                 "cxGrid1",
                                 "EditPno",
                                 "EditHastaAd",
                                 "EditHastaSoyad",
                                 "EditKaytTarihi",
                                 "DBMemo1",
                                 "DBMemo4",
                                 "BitBtn3",
                                 "DBNavigator1",
                                 "DBEdit2",
                                 "DBEdit3",
                                 "Button1",
                                 "RzButton1",
                                 "DBEdit4",
                                 "DBEdit5",
                                 "RzBitBtn1",
                                 "RzBitBtn2",
                                 "RzBitBtn3",
                                 "RzBitBtn4",
                                 "RzBitBtn5",
                                 "RzDBDateTimeEdit1",
                                 "DBMemo2"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // The visible part of the control is compared against the viewport on each axis. Example: a
    // 250x284 grid in a 600x200 viewport must show 250x200, while a control smaller than the view
    // must show whole.
    void everySeenOrUsedControlCanBeScrolledIntoView()
    {
        QFETCH(QString, name);
        Session s;
        auto* w = s.control<QWidget>(name.toLatin1().constData());
        s.scrollTo(w);
        const QSize view = s.scrollBox->viewport()->size();
        const QRect part = s.shownPart(w);
        // Whole when it fits the view, otherwise as much of it as the view holds.
        QCOMPARE(part.width(), std::min(w->width(), view.width()));
        QCOMPARE(part.height(), std::min(w->height(), view.height()));
    }

    // The finder row is a QScrollArea of its own (Panel1's grandparent), separate from the record
    // area's scrollBox. Each of its six controls must come wholly into that row's viewport with
    // zero margins.
    void finderRowButtonsCanBeScrolledIntoView()
    {
        Session s;
        // qobject_cast gives null when the grandparent is not a QScrollArea, and QVERIFY then
        // fails the test instead of letting the loop dereference null.
        auto* row = qobject_cast<QScrollArea*>(s.control<QWidget>("Panel1")->parentWidget()->parentWidget());
        QVERIFY(row);
        for (const char* name :
             {"DBNavigator", "cxLookupComboBox2", "RzBitBtn6", "RzBitBtn7", "RzBitBtn8", "RzBitBtn9"}) {
            auto* w = s.control<QWidget>(name);
            row->ensureWidgetVisible(w, 0, 0);
            // The control's rectangle, mapped into viewport coordinates and intersected with the
            // viewport, is what shows. An equal size means nothing is clipped.
            const QRect shown =
                QRect(w->mapTo(row->viewport(), QPoint(0, 0)), w->size()) & row->viewport()->rect();
            QCOMPARE(shown.size(), w->size());
        }
    }

    // Clicking DBMemo1 puts the focus inside the record area while Button1 is still entirely out
    // of view, as the empty check confirms.
    void tabScrollsTheFocusedControlIntoView()
    {
        Session s;
        auto* button1 = s.control<QWidget>("Button1");
        s.click(s.control<QWidget>("DBMemo1"));
        QVERIFY(s.shownPart(button1).isEmpty());
        // Tab through the area until Button1 has the focus; it must then show.
        for (int i = 0; i < 40 && QApplication::focusWidget() != button1; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The loop gives up after 40 Tabs, so a focus chain that never reaches Button1 fails here
        // rather than looping forever.
        QCOMPARE(QApplication::focusWidget(), button1);
        QCOMPARE(s.shownPart(button1).size(), button1->size());
    }

    // Grabs the screen strip above the record area before scrolling, while scrolled down with the
    // grid clipped, and after scrolling back. Any pixel the grid paints outside its shown part
    // makes the grabs differ.
    void gridDrawsNothingOutsideItsShownPart()
    {
        Session s;
        QWidget* finder = s.control<QWidget>("Panel1")->parentWidget()->parentWidget();
        // What the screen shows of the window above the record area: the tabs and the finder row.
        const QRect above(s.window->mapToGlobal(QPoint(0, 0)).x(), finder->mapToGlobal(QPoint(0, 0)).y() - 24,
                          s.window->width(), finder->height() + 24);
        // processEvents lets pending paints finish first. Grabbing window 0 reads the screen
        // itself, so the grab catches drawing that spills outside any widget.
        const auto screenAbove = [&] {
            QCoreApplication::processEvents();
            return s.window->screen()
                ->grabWindow(0, above.x(), above.y(), above.width(), above.height())
                .toImage();
        };
        // One step is 120 units of angle delta, one wheel notch. A negative count scrolls the
        // content down. The event goes straight to the viewport, 4 pixels from its left edge and
        // halfway down.
        const auto wheel = [&](int steps) {
            QWidget* viewport = s.scrollBox->viewport();
            const QPoint at(4, viewport->height() / 2);
            QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
        };
        const QImage before = screenAbove();
        auto* button1 = s.control<QPushButton>("Button1");
        // Scrolls down one notch at a time, at most 30, until Button1's full height is in view.
        for (int i = 0; i < 30 && s.shownPart(button1).height() < button1->height(); ++i)
            wheel(-1);
        QCOMPARE(s.shownPart(button1).size(), button1->size());
        // The click point is the centre of the shown part, mapped from the viewport into Button1's
        // own coordinates, so it lands on a visible pixel.
        QTest::mouseClick(button1, Qt::LeftButton, {},
                          button1->mapFrom(s.scrollBox->viewport(), s.shownPart(button1).center()));
        QCOMPARE(s.page->examinations()->state(), db::DataSetState::Insert);
        auto* grid = s.control<QWidget>("cxGrid1");
        // Starting the insert leaves the grid partly scrolled off. This is the state in which it
        // could paint over the strip above.
        QVERIFY(s.shownPart(grid).height() < grid->height());
        const QImage scrolledDown = screenAbove();
        // Scrolls back up until the vertical bar reaches 0, again capped at 30 notches.
        for (int i = 0; i < 30 && s.scrollBox->verticalScrollBar()->value() > 0; ++i)
            wheel(1);
        QCOMPARE(scrolledDown, before);
        QCOMPARE(screenAbove(), before);
    }

    // With the box near the top, the list is expected below it. Near the bottom, where 60 pixels
    // remain under the box, it is expected above. Half past the right edge, it is expected below
    // and shifted left.
    void finderListOpensAtItsBoxOnTheCurrentPatient_data()
    {
        QTest::addColumn<QString>("boxAt");
        QTest::addColumn<bool>("below");
        QTest::newRow("near the top of the screen") << QStringLiteral("top") << true;
        QTest::newRow("near the bottom of the screen") << QStringLiteral("bottom") << false;
        QTest::newRow("past the right edge of the screen") << QStringLiteral("right") << true;
    }
    // Forty patients make a list long enough that the 23rd patient, the current one, must be
    // scrolled into the popup's view.
    void finderListOpensAtItsBoxOnTheCurrentPatient()
    {
        QFETCH(QString, boxAt);
        QFETCH(bool, below);
        Session s([](const ClinicFolder& clinic) {
            const QStringList names = {QStringLiteral("Ayşe"),  QStringLiteral("Çağla"),
                                       QStringLiteral("Doğan"), QStringLiteral("Gökhan"),
                                       QStringLiteral("İpek"),  QStringLiteral("Ömer"),
                                       QStringLiteral("Şükrü"), QStringLiteral("Ümit")};
            // Example for i = 22: NO 23, PNO 1023, name names.at(22 % 8 = 6), which is "Şükrü",
            // and surname "Soyad23", zero-padded to two digits.
            for (int i = 0; i < 40; ++i)
                clinic.addPatient(i + 1, 1001 + i, names.at(i % names.size()),
                                  QStringLiteral("Soyad%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        });
        auto* finder = s.control<widgets::TcxLookupComboBox>("cxLookupComboBox2");
        // availableGeometry leaves out panels and task bars, so the placements and the containment
        // check use only the usable screen area.
        const QRect screen = s.window->screen()->availableGeometry();
        // Place the window so that the box lies where the case wants it.
        QPoint boxTopLeft(screen.left() + 40, screen.top() + 40);
        // For "right", the box's left edge is half its width before the screen's right edge, so
        // half of the box lies off screen.
        if (boxAt == QLatin1String("bottom"))
            boxTopLeft.setY(screen.bottom() - finder->height() - 60);
        else if (boxAt == QLatin1String("right"))
            boxTopLeft.setX(screen.right() - finder->width() / 2);
        // Moves the window by the gap between where the box is and where it should be. The wait
        // that follows allows for the frame offset.
        s.window->move(s.window->pos() + boxTopLeft - finder->mapToGlobal(QPoint(0, 0)));
        // Within the window frame's width.
        QTRY_VERIFY((finder->mapToGlobal(QPoint(0, 0)) - boxTopLeft).manhattanLength() <= 8);

        // The 23rd patient is the current one.
        auto* navigator = s.control<widgets::TDBNavigator>("DBNavigator");
        // Starting from the first patient, 22 Next clicks reach the 23rd, whose PNO is 1001 + 22 =
        // 1023.
        for (int i = 0; i < 22; ++i)
            QTest::mouseClick(navigator->button(widgets::TDBNavigator::nbNext), Qt::LeftButton);
        QCOMPARE(field(s.page->patients(), "PNO"), QStringLiteral("1023"));

        // Clicking the box's centre opens the list. The list's top-level window is the popup whose
        // geometry is checked.
        QTest::mouseClick(finder, Qt::LeftButton, {}, finder->rect().center());
        QTableView* list = finder->listView();
        QTRY_VERIFY(list->isVisible());
        const QRect popup = list->window()->geometry();
        const QRect box(finder->mapToGlobal(QPoint(0, 0)), finder->size());
        QVERIFY2(screen.contains(popup), qPrintable(QStringLiteral("list at %1,%2 %3x%4")
                                                        .arg(popup.x())
                                                        .arg(popup.y())
                                                        .arg(popup.width())
                                                        .arg(popup.height())));
        // QRect::bottom() is inclusive, hence +1. Below means the popup starts on the first row
        // under the box, and above means it ends on the row just over it.
        if (below)
            QCOMPARE(popup.top(), box.bottom() + 1);
        else
            QCOMPARE(popup.bottom(), box.top() - 1);
        QVERIFY(popup.width() >= box.width());
        // The popup lines up left with the box unless that would cross the screen's right edge.
        // Example: with screen.right() 1919 and a 300-wide popup, a box at x 1800 gives min(1800,
        // 1620) = 1620.
        QCOMPARE(popup.left(), std::min(box.left(), screen.right() + 1 - popup.width()));
        // The current patient is the list's current row, in view.
        const QModelIndex current = list->currentIndex();
        // keyAt turns the list row back into the patient key, and the current row must be the
        // navigator's patient 1023.
        QCOMPARE(finder->keyAt(current.row()), QStringLiteral("1023"));
        QVERIFY(list->viewport()->rect().contains(list->visualRect(current)));
        // Closes the popup so it is gone before the test ends.
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
    }

    // Every row means 11 December 2026: month first for en_US, day first with dots for German and
    // Turkish, plus an ISO form typed under en_US.
    void typedDateIsStored_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        QTest::newRow("en_US four-digit year") << us << QStringLiteral("12/11/2026");
        QTest::newRow("en_US short format") << us << QStringLiteral("12/11/26");
        QTest::newRow("de_DE four-digit year") << de << QStringLiteral("11.12.2026");
        QTest::newRow("de_DE short format") << de << QStringLiteral("11.12.26");
        QTest::newRow("tr_TR short format") << tr << QStringLiteral("11.12.2026");
        QTest::newRow("ISO") << us << QStringLiteral("2026-12-11");
    }
    // Typing alone writes nothing. The file holds its one starting row until the save adds the
    // second, and the stored date and complaint are then read back from the file.
    void typedDateIsStored()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QLocale::setDefault(locale);
        Session s;
        const QString complaint = QStringLiteral("Baş ağrısı, öksürük; İĞNE ışık çÇ ÜüŞ");
        startWithDate(s, complaint, typed);
        // Each key only marks the box: no message, nothing written yet.
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
        QCOMPARE(s.control<widgets::TDBEdit>("DBEdit3")->text(), typed);
        QCOMPARE(s.clinic.count(QStringLiteral("YAPGEREK.DB")), 1);
        s.clickButton("RzBitBtn1");
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
        QCOMPARE(s.page->examinations()->state(), db::DataSetState::Browse);
        QCOMPARE(s.clinic.count(QStringLiteral("YAPGEREK.DB")), 2);
        QCOMPARE(s.rows(), 2);
        // Only the first ten characters of TARIH are compared, the yyyy-MM-dd part, so a time part
        // stored after them does not matter.
        QCOMPARE(stored(s.clinic, "TARIH", QStringLiteral("PNO = 101 AND SIKAYETI IS NOT NULL")).left(10),
                 QStringLiteral("2026-12-11"));
        QCOMPARE(stored(s.clinic, "SIKAYETI", QStringLiteral("PNO = 101 AND TARIH LIKE '2026-12-11%'")),
                 complaint);
        // The stored date shows in the locale's short date format, with a four-digit year.
        QCOMPARE(s.control<widgets::TDBEdit>("DBEdit3")->text(),
                 locale.toString(QDate(2026, 12, 11), shortDatePicture(locale)));
        // The grid shows it the same way.
        auto* grid = s.control<widgets::TDBGrid>("cxGrid1");
        // selectedRows(2) returns a column-2 index for each fully selected row. Exactly one is
        // expected, and its text must match the date edit's.
        const QModelIndexList selected = grid->selectionModel()->selectedRows(2);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data().toString(), s.control<widgets::TDBEdit>("DBEdit3")->text());
    }

    // Typing an impossible date raises nothing. Saving raises exactly one message and keeps the
    // record in Insert with the typed text, and the file still holds one row.
    void impossibleDateKeepsTheRecordPendingAndTheText()
    {
        Session s;
        auto* dateBox = startWithDate(s, QStringLiteral("ateş"), QStringLiteral("13/45/2026"));
        QVERIFY(m_errors.isEmpty());
        s.clickButton("RzBitBtn1");
        QCOMPARE(m_errors, QStringList{QStringLiteral("'13/45/2026' is not a valid date and time")});
        QCOMPARE(s.page->examinations()->state(), db::DataSetState::Insert);
        QCOMPARE(dateBox->text(), QStringLiteral("13/45/2026"));
        // The focus comes back to the date box after pending events, hence the retrying compare.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dateBox));
        QCOMPARE(s.clinic.count(QStringLiteral("YAPGEREK.DB")), 1);

        // Posting through the record navigator asks the box again: the same error, still pending.
        m_errors.clear();
        // The navigator's Post goes through the same date check as the save button.
        s.clickNavigator("DBNavigator1", widgets::TDBNavigator::nbPost);
        QCOMPARE(m_errors, QStringList{QStringLiteral("'13/45/2026' is not a valid date and time")});
        QCOMPARE(s.page->examinations()->state(), db::DataSetState::Insert);
        QCOMPARE(dateBox->text(), QStringLiteral("13/45/2026"));
        QCOMPARE(s.clinic.count(QStringLiteral("YAPGEREK.DB")), 1);

        // A good date mends it.
        dateBox->setFocus();
        // Selecting all makes the typed date replace the bad one rather than append to it.
        dateBox->selectAll();
        type(QStringLiteral("12/11/2026"));
        // Cleared after typing so verifyStored sees only messages from the save.
        m_errors.clear();
        s.clickButton("RzBitBtn1");
        verifyStored(s, QStringLiteral("2026-12-11"), QStringLiteral("ateş"));
    }

    // Here the date is checked on leaving the box by Tab, not on save. February has no 30th, so
    // the message comes at once.
    void impossibleDateLeftWithTabComesBackIntoViewSelected()
    {
        Session s;
        auto* dateBox = startWithDate(s, QStringLiteral("baş dönmesi"), QStringLiteral("2/30/2025"));
        QTest::keyClick(dateBox, Qt::Key_Tab);
        QCOMPARE(m_errors, QStringList{QStringLiteral("'2/30/2025' is not a valid date and time")});
        // The box in error is in view with the focus and its text selected.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dateBox));
        QTRY_COMPARE(s.shownPart(dateBox).size(), dateBox->size());
        // The whole bad text is selected, so the next keystrokes replace it.
        QCOMPARE(dateBox->selectedText(), QStringLiteral("2/30/2025"));
        // So the user types over it and saves.
        m_errors.clear();
        type(QStringLiteral("3/2/2025"));
        s.clickButton("RzBitBtn1");
        // "3/2/2025" is read month first under the en_US default, giving 2 March 2025.
        verifyStored(s, QStringLiteral("2025-03-02"), QStringLiteral("baş dönmesi"));
    }

    // Escape in the date box goes back to the field's value. That value is null for the new
    // record, so the text empties, the box is no longer modified, and TARIH stays null once the
    // focus leaves.
    void escGivesBackTheFieldsValue()
    {
        Session s;
        auto* dateBox = startWithDate(s, QStringLiteral("x"), QStringLiteral("12/11/2026"));
        QTest::keyClick(dateBox, Qt::Key_Escape);
        QCOMPARE(dateBox->text(), QString());
        QVERIFY(!dateBox->modified());
        auto* memo = s.control<widgets::TDBMemo>("DBMemo1");
        s.click(memo);
        QVERIFY(s.page->examinations()->fieldByName(QStringLiteral("TARIH"))->isNull());
        // The memo's own change was written when it lost the focus; Esc after that keeps it.
        QCOMPARE(s.page->examinations()->fieldByName(QStringLiteral("SIKAYETI"))->asString(),
                 QStringLiteral("x"));
        // Typed into the memo, which has the focus after the click. Escape returns it to "x", the
        // value already written.
        type(QStringLiteral("yz"));
        QTest::keyClick(memo, Qt::Key_Escape);
        QCOMPARE(memo->toPlainText(), QStringLiteral("x"));
    }

    // The complaint arrives through the accessibility text interface and the date through setText,
    // with no key presses. Posting from the navigator must still store both.
    void textSetWithoutTypingIsWrittenOnPost()
    {
        Session s;
        s.clickButton("Button1");
        auto* memo = s.control<widgets::TDBMemo>("DBMemo1");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(memo);
        QVERIFY(accessible && accessible->editableTextInterface());
        accessible->editableTextInterface()->insertText(0, QStringLiteral("göğüs ağrısı"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("göğüs ağrısı"));
        s.control<widgets::TDBEdit>("DBEdit3")->setText(QStringLiteral("2026-12-11"));
        s.clickNavigator("DBNavigator1", widgets::TDBNavigator::nbPost);
        verifyStored(s, QStringLiteral("2026-12-11"), QStringLiteral("göğüs ağrısı"));
        QCOMPARE(s.page->examinations()->state(), db::DataSetState::Browse);
    }

    // The date is set in code and the save pressed through its accessible action, so the date box
    // never loses the focus.
    void dateSetWithoutLeavingTheBoxCountsOnSave()
    {
        // A screen reader sets the date and presses "Muayene Kayıt" without moving the focus.
        Session s;
        s.startWithComplaint(QStringLiteral("odak"));
        s.control<widgets::TDBEdit>("DBEdit3")->setText(QStringLiteral("2026-12-10"));
        auto* save = s.control<QPushButton>("RzBitBtn1");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(save);
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The accessible press animates the click, which lands a moment later.
        QTRY_COMPARE(s.page->examinations()->state(), db::DataSetState::Browse);
        verifyStored(s, QStringLiteral("2026-12-10"), QStringLiteral("odak"));
    }

    // The calendar edit has the focus when its date is set in code, and saving must still store
    // that date.
    void calendarDateIsWrittenOnSave()
    {
        Session s;
        s.startWithComplaint(QStringLiteral("takvim"));
        auto* dateEdit = s.control<widgets::TRzDBDateTimeEdit>("RzDBDateTimeEdit1");
        s.click(dateEdit);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dateEdit));
        dateEdit->setDate(QDate(2026, 12, 11));
        s.clickButton("RzBitBtn1");
        verifyStored(s, QStringLiteral("2026-12-11"), QStringLiteral("takvim"));
    }

    // No date is typed, so the first record is found by TARIH IS NULL.
    void pendingTextIsStoredWhenAnotherRecordStarts()
    {
        Session s;
        s.startWithComplaint(QStringLiteral("ilk"));
        // Button1 takes the focus from the memo and starts the next record, settling the first.
        s.clickButton("Button1");
        QCOMPARE(stored(s.clinic, "SIKAYETI", QStringLiteral("PNO = 101 AND TARIH IS NULL")),
                 QStringLiteral("ilk"));
    }

private:
    // Starts a record with its complaint, then clicks into the date box and types `date`.
    static widgets::TDBEdit* startWithDate(const Session& s, const QString& complaint, const QString& date)
    {
        // The complaint is entered first, so the date is typed into a record that is already
        // pending.
        s.startWithComplaint(complaint);
        s.typeInto("DBEdit3", date);
        return s.control<widgets::TDBEdit>("DBEdit3");
    }

    // The record was stored without a message: the file holds `complaint` under `date`
    // (yyyy-MM-dd).
    void verifyStored(const Session& s, const QString& date, const QString& complaint) const
    {
        // Checked first so that a refused save fails with its own message rather than only a
        // missing value.
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
        // LIKE with a trailing % matches the date whatever follows it, for example "2026-12-11
        // 00:00:00".
        QCOMPARE(stored(s.clinic, "SIKAYETI", QStringLiteral("TARIH LIKE '%1%'").arg(date)), complaint);
    }

    // Messages from the error handler set in init, in the order they arrive. Tests compare the
    // whole list, so any extra message fails them.
    QStringList m_errors;
};

int main(int argc, char** argv)
{
    // Set before any test runs so that typed dates are read month first; cleanup puts the same
    // locale back after each test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return velorin::testing::runWidgetTests(argc, argv, &velorin::testing::makeTest<TestExaminationEntry>);
}

#include "test_ExaminationEntry.moc"
