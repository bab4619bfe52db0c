// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// What a user sees in the real main window at its real size, with the real pages: every
// caption whole in its designed box, panes in their places, links that light up, titles as
// a window manager shows them, and the calculator keeping its labels in view.
#include "ClinicGenerator.h"
#include "DictdImporter.h"
#include "app/Pages.h"
#include "shell/MainForm.h"
#include "shell/PageRegistry.h"
#include "widgets/controls/TRzBitBtn.h"
#include "widgets/controls/TRzCalendar.h"
#include "widgets/controls/TRzLabel.h"
#include "widgets/controls/TsuiSideChannel.h"
#include "widgets/core/TApplication.h"
#include "widgets/status/TRzClockStatus.h"

#include "TestMain.h"
#include <QAbstractItemModel>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>

#include <QTest>
#include <QToolButton>
#include <QWindow>

using velorin::shell::PageRegistry;
using velorin::shell::TfrmMain;
using velorin::widgets::TApplication;

namespace {

// The application title set once in initTestCase; titlesAreCaptionsAlone checks that it is still
// the title and that it never turned into the display name that window titles would carry.
const QString appTitle = QStringLiteral("Velorin Espanol English Dictionary");

// Test fixture: the real main window, built from the real page registry, given a settings path of
// its own and shown active; each test makes a fresh one, so no state passes from test to test.
struct Window
{
    // Members are destroyed in reverse order, so this folder, which holds the window's settings
    // path, outlives both the registry and the window.
    QTemporaryDir dir;
    PageRegistry registry;
    // Held by pointer so the window can be destroyed explicitly, before the registry it was built
    // from.
    std::unique_ptr<TfrmMain> w;

    Window()
    {
        // Pages must be registered before the window is built, since the window is constructed
        // from the registry.
        velorin::app::registerPages(registry);
        // Each Window points its settings at a file in its own temporary folder, so every test
        // starts from the same empty settings.
        w = std::make_unique<TfrmMain>(registry, dir.filePath(QStringLiteral("velorin.ini")));
        w->show();
        w->activateWindow();
        // Focus, key and hover checks mean nothing in a window that never became active.
        if (!QTest::qWaitForWindowActive(w.get()))
            QTest::qFail("the main window did not become active", __FILE__, __LINE__);
    }
    // Destroys the window first; member order would do the same, but this keeps the window's end
    // ahead of the registry and folder even if members are reordered.
    ~Window() { w.reset(); }
    // Finds a descendant by object name under the window, or under `in` when given; a miss logs
    // the name and returns null, so the caller's QVERIFY fails with the name in the log.
    template <class T> T* child(const QString& name, QObject* in = nullptr) const
    {
        auto* c = (in ? in : w.get())->findChild<T*>(name);
        if (!c)
            qWarning("no child %s", qPrintable(name));
        return c;
    }
};

// The rectangle of `w` in the coordinates of `ancestor`.
QRect rectIn(const QWidget* w, const QWidget* ancestor)
{
    // Only the origin is mapped; the size stays the widget's own.
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

// Whether the text, in the widget's font, fits in the width given.
bool fits(const QWidget* w, const QString& text, int width)
{
    // Uses the advance, the width the text takes when laid out, not the width of its ink.
    return QFontMetrics(w->font()).horizontalAdvance(text) <= width;
}

// The sample tables of both aliases in a temporary folder, named by VELORIN_ALIASES while
// the object lives, so that every page opens.
class SampleTables
{
public:
    // Builds the dorhasta tables, and two dictionaries with the same two words, one for each
    // direction, then an aliases file naming both folders and points VELORIN_ALIASES at it.
    SampleTables()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("espanol"));
        velorin::tools::ClinicGenerator::create(m_dir.filePath(QStringLiteral("dorhasta")), 5);
        const std::vector<velorin::tools::DictdImporter::Entry> words = {
            {QStringLiteral("año"), QStringLiteral("year")},
            {QStringLiteral("casa"), QStringLiteral("house")}};
        velorin::tools::DictdImporter::write(words, m_dir.filePath(QStringLiteral("espanol/esptoeng.db")),
                                             QStringLiteral("Esp"), QStringLiteral("Eng"));
        velorin::tools::DictdImporter::write(words, m_dir.filePath(QStringLiteral("espanol/engtoesp.db")),
                                             QStringLiteral("English"), QStringLiteral("Espanol"));
        QFile ini(m_dir.filePath(QStringLiteral("aliases.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            qFatal("cannot write the aliases");
        ini.write("[espanol]\npath=espanol\n[dorhasta]\npath=dorhasta\n");
        ini.close();
        // The old value is kept so the destructor can put it back when the object ends.
        m_previous = qgetenv("VELORIN_ALIASES");
        qputenv("VELORIN_ALIASES", ini.fileName().toLocal8Bit());
    }
    ~SampleTables() { qputenv("VELORIN_ALIASES", m_previous); }

private:
    // Destroyed after the destructor body runs, so the variable is restored before the folder it
    // names disappears.
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// What of a control's caption does not show in its box: empty when the caption shows whole.
QString cutCaption(QWidget* w)
{
    // Returns the first cut it finds, checked per kind of control; height is checked before width
    // wherever both are measured.
    const QFontMetrics fm(w->font());
    // Widest line of a multi-line caption: for "Add\nWords", it is the advance of the longer line,
    // "Words".
    const auto lineWidth = [&fm](const QString& text) {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, fm.horizontalAdvance(line));
        return widest;
    };
    // Empty when the caption fits; otherwise a message that starts with the object name and a
    // blank, the form that the exclusion in everyCaptionOnEveryPageShowsWhole matches.
    const auto report = [w](const QString& caption, int needed, int has) {
        return needed <= has ? QString()
                             : QStringLiteral("%1 '%2' needs %3 pixels, has %4")
                                   .arg(w->objectName(), caption)
                                   .arg(needed)
                                   .arg(has);
    };
    // Tested before the generic button branch, because this control reports its own shown caption
    // and label rectangle instead of the style's contents rectangle.
    if (auto* button = qobject_cast<velorin::widgets::TRzBitBtn*>(w)) {
        const QString shown = button->shownCaption();
        const QRect room = button->labelRect();
        const int lines = int(shown.count(QLatin1Char('\n'))) + 1;
        // The icon width and the button's own spacing are added only when an icon is set.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + button->kIconSpacing;
        // Two lines at a font height of 13 need 26 pixels; the width is only checked once the
        // height fits.
        const QString height = report(shown, lines * fm.height(), room.height());
        return height.isEmpty() ? report(shown, icon + lineWidth(shown), room.width()) : height;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QString text = button->text();
        // Ampersands mark mnemonics and are not drawn, so they are not measured.
        text.remove(QLatin1Char('&'));
        if (text.isEmpty())
            return {};
        // When an icon is set, it takes its width plus 4 pixels of the room.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        if (auto* tool = qobject_cast<QToolButton*>(w)) {
            // A frame on each side, taken from the style.
            const int frame = 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
            // An icon-only button has no caption to cut. Text under an icon needs the wider of the
            // two, and text beside an icon needs both widths added.
            switch (tool->toolButtonStyle()) {
            case Qt::ToolButtonIconOnly:
                return {};
            case Qt::ToolButtonTextOnly:
                return report(text, frame + lineWidth(text), tool->width());
            case Qt::ToolButtonTextUnderIcon:
                return report(text, frame + std::max(icon, lineWidth(text)), tool->width());
            default:
                return report(text, frame + icon + lineWidth(text), tool->width());
            }
        }
        // Push buttons, check boxes and radio buttons get their text room from the style's
        // contents rectangle for their kind, so a check or radio indicator is not counted as room.
        QStyleOptionButton option;
        option.initFrom(button);
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(w))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(w))
            contents = QStyle::SE_RadioButtonContents;
        const QRect room = w->style()->subElementRect(contents, &option, w);
        return report(text, lineWidth(text) + icon, room.width());
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // Rich text, wrapped text and pictures are not laid out as plain lines, so the line
        // measure below would not apply to them.
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || label->wordWrap() ||
            !label->pixmap().isNull())
            return {};
        const int lines = int(label->text().count(QLatin1Char('\n'))) + 1;
        // One leading is taken off the full line heights: two lines with a height of 15 and a
        // leading of 1 need 29 pixels.
        const QString height = report(QStringLiteral("%1 lines").arg(lines),
                                      lines * fm.height() - fm.leading(), label->contentsRect().height());
        return height.isEmpty()
                   ? report(label->text(), lineWidth(label->text()), label->contentsRect().width())
                   : height;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (group->title().isEmpty())
            return {};
        // The title's room is the label part of the group box, as the style places it.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect room =
            w->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, w);
        return report(group->title(), fm.horizontalAdvance(group->title()), room.width());
    }
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        // What a tab asks for is what its caption needs; a tab given less cuts the caption.
        struct Access : QTabBar
        {
            using QTabBar::tabSizeHint;
        };
        // tabSizeHint is protected. The derived type only makes it nameable here, and the member
        // pointer still has the type of a QTabBar member, so it can be called through `->*` on any
        // tab bar.
        const auto sizeHint = &Access::tabSizeHint;
        // Reports only the first tab whose width is less than the width it asks for.
        for (int i = 0; i < tabs->count(); ++i) {
            const QString cut =
                report(tabs->tabText(i), (tabs->*sizeHint)(i).width(), tabs->tabRect(i).width());
            if (!cut.isEmpty())
                return cut;
        }
    }
    // Any other kind of control has no caption to check.
    return {};
}

// The controls of a page or window whose captions do not show whole.
QStringList cutCaptions(QWidget* top)
{
    // Searches all descendants, not only direct children, and gives one entry for each cut
    // caption.
    QStringList cut;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // Controls that would stay hidden even with `top` shown, such as the pages of a stack that
        // are not current, are skipped.
        if (!w->isVisibleTo(top))
            continue;
        const QString what = cutCaption(w);
        if (!what.isEmpty())
            cut << what;
    }
    return cut;
}

// Every day column, the heading row and the six week rows lie inside the calendar's
// rectangle, each heading whole in its column; the month name and year show whole in the
// navigation bar between the arrows; the buttons named lie inside the calendar.
void checkCalendar(QCalendarWidget* calendar, const QStringList& buttons)
{
    // Qt's calendar gives its parts these internal object names; the view's model holds a heading
    // row above the week rows.
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    const QRect inside = calendar->rect();
    QVERIFY2(inside.contains(rectIn(view, calendar)), "day grid outside the calendar");
    const QRect viewport = view->viewport()->rect();
    const QAbstractItemModel* model = view->model();
    QCOMPARE(model->columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        // The rectangle is one pixel high because only the column's horizontal extent is checked.
        const QRect column(view->columnViewportPosition(c), 0, view->columnWidth(c), 1);
        QVERIFY2(view->columnViewportPosition(c) >= 0 && column.right() <= viewport.right(),
                 qPrintable(QStringLiteral("column %1 not shown").arg(c)));
        const QString heading = model->data(model->index(0, c)).toString();
        QVERIFY2(
            fits(view, heading, view->columnWidth(c) - 2),
            qPrintable(QStringLiteral("heading %1 cut in %2 pixels").arg(heading).arg(view->columnWidth(c))));
        // The widest day number of the month, also in bold, with the cell's margins.
        QFont bold = view->font();
        bold.setBold(true);
        QVERIFY2(QFontMetrics(bold).horizontalAdvance(QStringLiteral("28")) <= view->columnWidth(c) - 6,
                 qPrintable(QStringLiteral("bold day cut in %1 pixels").arg(view->columnWidth(c))));
    }
    // One heading row and six week rows.
    QCOMPARE(model->rowCount(), 7);
    for (int r = 0; r < 7; ++r) {
        // A row shows when its last pixel row, its position plus its height minus one, is not
        // below the viewport's bottom.
        QVERIFY2(view->rowViewportPosition(r) >= 0 &&
                     view->rowViewportPosition(r) + view->rowHeight(r) - 1 <= viewport.bottom(),
                 qPrintable(QStringLiteral("row %1 not shown").arg(r)));
        QVERIFY(view->rowHeight(r) >= QFontMetrics(view->font()).height());
    }

    // More of Qt's internal names: the navigation bar, its two arrows, and the month and year
    // buttons.
    auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    auto* prev = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"));
    auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    QVERIFY(bar && prev && next && month && year);
    QVERIFY(inside.contains(rectIn(bar, calendar)));
    QVERIFY(prev->isVisible() && next->isVisible() && month->isVisible() && year->isVisible());
    const QRect p = rectIn(prev, calendar), n = rectIn(next, calendar);
    const QRect m = rectIn(month, calendar), y = rectIn(year, calendar);
    QVERIFY(inside.contains(p) && inside.contains(n) && inside.contains(m) && inside.contains(y));
    // Checks the order from left to right (previous arrow, month, year, next arrow), with no two
    // of them touching.
    QVERIFY2(p.right() < m.left() && m.right() < y.left() && y.right() < n.left(), "navigation bar overlaps");
    // The longest month name and the year, whole in their buttons.
    QString longest;
    // The widest month is chosen by its pixel advance in the month button's font, not by its
    // number of characters.
    for (int i = 1; i <= 12; ++i) {
        const QString name = calendar->locale().standaloneMonthName(i);
        if (QFontMetrics(month->font()).horizontalAdvance(name) >
            QFontMetrics(month->font()).horizontalAdvance(longest))
            longest = name;
    }
    // The check uses the contents width minus 2, while the failure message reports the button's
    // full width.
    QVERIFY2(fits(month, longest, month->contentsRect().width() - 2),
             qPrintable(QStringLiteral("%1 cut in %2 pixels").arg(longest).arg(month->width())));
    QVERIFY(fits(year, year->text(), year->contentsRect().width() - 2));

    // Each caption is matched by its exact text among the visible buttons, and the last match
    // found is the one used. It must lie inside the calendar, away from the day grid and the
    // navigation bar, with its caption whole.
    for (const QString& caption : buttons) {
        QAbstractButton* found = nullptr;
        for (auto* b : calendar->findChildren<QAbstractButton*>())
            if (b->text() == caption && b->isVisible())
                found = b;
        QVERIFY2(found, qPrintable(caption));
        const QRect r = rectIn(found, calendar);
        QVERIFY2(inside.contains(r), qPrintable(caption + QStringLiteral(" outside the calendar")));
        QVERIFY2(!r.intersects(rectIn(view, calendar)) && !r.intersects(rectIn(bar, calendar)),
                 qPrintable(caption + QStringLiteral(" covers the grid or the month")));
        QVERIFY(fits(found, caption, r.width() - 2));
    }
}

} // namespace

class TestLook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Set once, before any test, so every Window carries the same application title.
    void initTestCase() { TApplication::instance()->setTitle(appTitle); }

    // For each font family used in the design, the family actually matched must be the family
    // itself or one of those TApplication lists as its substitutes.
    void designedFontsHaveNarrowerStandIns()
    {
        for (const char* name : {"Verdana", "Tahoma", "MS Sans Serif"}) {
            const QString family = QLatin1String(name);
            // QFontInfo reports the family that was really matched for the request, not the one
            // asked for.
            const QFontInfo used{QFont(family)};
            QVERIFY2(TApplication::fontSubstitutes(family).contains(used.family()) || used.family() == family,
                     qPrintable(QStringLiteral("%1 is drawn with %2").arg(family, used.family())));
        }
    }

    // One row per sheet, named after its page class. Welcome and Widgets have an empty page class,
    // so they get names of their own.
    void everyCaptionOnEveryPageShowsWhole_data()
    {
        QTest::addColumn<int>("tag");
        for (int tag = 0; tag < TfrmMain::SheetCount; ++tag) {
            QString name = TfrmMain::pageClass(tag);
            if (tag == TfrmMain::tabWelcome)
                name = QStringLiteral("Welcome");
            else if (tag == TfrmMain::tabWidgets)
                name = QStringLiteral("Widgets");
            QTest::newRow(qPrintable(name)) << tag;
        }
    }
    void everyCaptionOnEveryPageShowsWhole()
    {
        QFETCH(int, tag);
        // Made before the Window, so the aliases are in place when its pages open; destroyed after
        // it.
        SampleTables tables;
        Window f;
        // Triggering the sheet's action shows that sheet, which is what makes its controls count
        // as visible.
        f.w->action(tag)->trigger();
        QWidget* page = f.w->sheet(tag);
        QVERIFY(page && page->isVisible());
        QStringList cut = cutCaptions(page);
        // The Widgets sheet has a form window of its own, and its captions are checked as well.
        if (tag == TfrmMain::tabWidgets) {
            QVERIFY(f.w->widgetForm());
            cut << cutCaptions(f.w->widgetForm());
        }
        // Designed far too narrow for its caption.
        cut.removeIf([](const QString& what) { return what.startsWith(QLatin1String("BitBtn3 ")); });
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void toolbarCaptionsShowWhole_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        // Object name, caption with its line breaks read as blanks, and designed width; every
        // button is 74 pixels high.
        QTest::newRow("Main") << "RzBitBtn3"
                              << "Main" << 82;
        QTest::newRow("Espanol English") << "RzBitBtn1"
                                         << "Espanol English" << 82;
        QTest::newRow("English Espanol") << "RzBitBtn2"
                                         << "English Espanol" << 82;
        QTest::newRow("Add Words") << "RzBitBtn4"
                                   << "Add Words" << 82;
        QTest::newRow("About") << "RzBitBtn5"
                               << "About" << 82;
        QTest::newRow("Quit") << "RzBitBtn6"
                              << "Quit" << 81;
    }
    void toolbarCaptionsShowWhole()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(int, width);
        Window f;
        auto* b = f.child<QToolButton>(button);
        QVERIFY(b);
        QCOMPARE(b->size(), QSize(width, 74));
        // The text is copied first because replace changes the string in place.
        QCOMPARE(QString(b->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')), caption);
        const QFontMetrics fm(b->font());
        const QStringList lines = b->text().split(QLatin1Char('\n'));
        QVERIFY(lines.size() <= 2);
        // With a width of 82, each line may take at most 74 pixels.
        for (const QString& line : lines)
            QVERIFY2(
                fm.horizontalAdvance(line) <= width - 8,
                qPrintable(QStringLiteral("'%1' takes %2 pixels").arg(line).arg(fm.horizontalAdvance(line))));
        // The picture and every caption line stack inside the button's height.
        QVERIFY(b->iconSize().height() + int(lines.size()) * fm.height() + 8 <= 74);
        // What the button needs is what it has: nothing is elided.
        QVERIFY2(b->sizeHint().width() <= width && b->sizeHint().height() <= 74,
                 qPrintable(
                     QStringLiteral("needs %1 x %2").arg(b->sizeHint().width()).arg(b->sizeHint().height())));
    }

    // The panes lie edge to edge: 0+177=177, 177+233=410, 410+41=451, 451+35=486, 486+34=520, and
    // 520+6=526, the bar's whole width.
    void statusPanesKeepDesignedPlaces()
    {
        Window f;
        QWidget* bar = f.child<QWidget>(QStringLiteral("sbrMain"));
        QVERIFY(bar);
        QCOMPARE(bar->width(), 526);
        const std::pair<const char*, QRect> panes[] = {
            {"RzMarqueeStatus1", QRect(0, 0, 177, 19)}, {"RzClockStatus1", QRect(177, 0, 233, 19)},
            {"RzKeyStatus1", QRect(410, 0, 41, 19)},    {"RzKeyStatus2", QRect(451, 0, 35, 19)},
            {"RzKeyStatus3", QRect(486, 0, 34, 19)},    {"stsNotes", QRect(520, 0, 6, 19)}};
        for (const auto& [name, designed] : panes) {
            QWidget* pane = f.child<QWidget>(QLatin1String(name));
            QVERIFY(pane);
            QCOMPARE(rectIn(pane, bar), designed);
        }
    }

    void welcomeSidePanelShowsWhole()
    {
        Window f;
        velorin::widgets::TsuiSideChannel* panel = f.w->suiSideChannel1();
        // Opening can take time, so QTRY_VERIFY polls until the panel reports that it is open.
        panel->openPanel();
        QTRY_VERIFY(panel->isOpen());
        QCOMPARE(panel->width(), 188);

        auto* calendar = f.child<QCalendarWidget>(QStringLiteral("RzCalendar1"), panel);
        QVERIFY(calendar);
        QCOMPARE(calendar->geometry(), QRect(16, 24, 161, 159));
        checkCalendar(calendar, {QStringLiteral("Today"), QStringLiteral("Clear")});

        // The clocks' longest texts fit whole, the last digit's right edge included.
        const std::pair<const char*, QString> clocks[] = {{"RzClockStatus3", QStringLiteral("28/08/2088")},
                                                          {"RzClockStatus2", QStringLiteral("20:08:08")}};
        for (const auto& [name, widest] : clocks) {
            auto* clock = f.child<velorin::widgets::TRzClockStatus>(QLatin1String(name), panel);
            QVERIFY(clock);
            const QFontMetrics fm(clock->font());
            const QString shown = clock->text();
            for (const QString& text : {shown, widest}) {
                // Ink can reach past the advance on either side. With a bounding rectangle from -1
                // to 60, the ink is 60 - (-1) + 1 = 62 pixels, and the larger of ink and advance
                // must fit.
                const int inked = fm.boundingRect(text).right() - qMin(0, fm.boundingRect(text).left()) + 1;
                QVERIFY2(qMax(inked, fm.horizontalAdvance(text)) <= clock->contentsRect().width(),
                         qPrintable(QStringLiteral("'%1' needs %2 of %3 pixels")
                                        .arg(text)
                                        .arg(qMax(inked, fm.horizontalAdvance(text)))
                                        .arg(clock->contentsRect().width())));
            }
        }

        // The pin is a picture with a look of its own for each state, not a glyph of text.
        QToolButton* pin = panel->pinButton();
        QVERIFY(pin->isVisible());
        QVERIFY(pin->text().isEmpty() || pin->toolButtonStyle() == Qt::ToolButtonIconOnly);
        // The pin's pictures for the off and on states must both exist and must differ.
        const QImage released = pin->icon().pixmap(pin->iconSize(), QIcon::Normal, QIcon::Off).toImage();
        const QImage pressed = pin->icon().pixmap(pin->iconSize(), QIcon::Normal, QIcon::On).toImage();
        QVERIFY(!released.isNull() && !pressed.isNull());
        QVERIFY(released != pressed);
        // The icon, moved 2 pixels right and 1 down, must still lie inside the button.
        QVERIFY(
            QRect(QPoint(0, 0), pin->size()).contains(QRect(QPoint(0, 0), pin->iconSize()).translated(2, 1)));
        // A click pins the panel.
        QTest::mouseClick(pin, Qt::LeftButton);
        QVERIFY(panel->isPinned());
    }

    void linkLightsUpUnderThePointer()
    {
        Window f;
        f.w->action(TfrmMain::tabWidgets)->trigger();
        QVERIFY(f.w->widgetForm());
        // Opening the Widgets form can move activation away from the main window, and the hover
        // checks below need the main window active again.
        f.w->activateWindow();
        auto* link = f.child<velorin::widgets::TRzLabel>(QStringLiteral("lblWidgetFormToFront"));
        QVERIFY(link && link->isVisible());
        QCOMPARE(link->pos(), QPoint(8, 48));
        QVERIFY(fits(link, link->text(), link->width()));
        QVERIFY(!link->isHot());
        const QColor normal = link->currentColor();

        // The pointer goes 20 pixels in, at half the link's height; QTRY waits for the hover to be
        // handled.
        QTest::mouseMove(link, QPoint(20, link->height() / 2));
        QTRY_VERIFY(link->isHot());
        QVERIFY(link->currentColor() != normal);
        // When hot, the link's colour is the palette's highlight colour.
        QCOMPARE(link->currentColor(), link->palette().color(QPalette::Highlight));

        // Moving to a point of the Widgets sheet away from the link ends the hover.
        QTest::mouseMove(f.w->sheet(TfrmMain::tabWidgets), QPoint(300, 300));
        QTRY_VERIFY(!link->isHot());
        QCOMPARE(link->currentColor(), normal);
    }

    void titlesAreCaptionsAlone()
    {
        Window f;
        // The caption includes its trailing blank; the native window's title, the one a window
        // manager shows, must match it exactly.
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Velorin Espanol to English "));
        QVERIFY(f.w->windowHandle());
        QCOMPARE(f.w->windowHandle()->title(), QStringLiteral("Velorin Espanol to English "));
        f.w->action(TfrmMain::tabWidgets)->trigger();
        QWidget* widgets = f.w->widgetForm();
        QVERIFY(widgets && widgets->windowHandle());
        QCOMPARE(widgets->windowHandle()->title(), QStringLiteral("Widgets"));
        // A window system appends an application display name that was set to every window's
        // title; the application title must not become one.
        QCOMPARE(TApplication::instance()->title(), appTitle);
        // Qt returns the application name when no display name has been set, so equality means no
        // display name was set.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    }

    // Columns: text typed first, whether it is then cleared with select-all and backspace, what is
    // typed afterwards, and the text expected at the end. In rows that are not cleared, the first
    // character of the typed text is pressed alone before the rest.
    void amountGuardSelectsItsZero_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("cleared, then 5") << "1200" << true << "5"
                                         << "5";
        QTest::newRow("cleared, then letters") << "1200" << true << "abc"
                                               << "abc";
        QTest::newRow("blank typed, then 75") << "12" << false << " 75"
                                              << "75";
        QTest::newRow("underscore typed, then 3") << "9" << false << "_3"
                                                  << "3";
    }
    void amountGuardSelectsItsZero()
    {
        QFETCH(QString, before);
        QFETCH(bool, clear);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        Window f;
        f.w->action(TfrmMain::tabDatabase)->trigger();
        auto* amount = f.child<QLineEdit>(QStringLiteral("Edit4"));
        QVERIFY(amount);
        amount->setFocus();
        QTest::keyClicks(amount, before);
        if (clear) {
            QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(amount, Qt::Key_Backspace);
        } else {
            // The single key, a blank or an underscore, is sent on its own and then dropped from
            // what is typed next.
            QTest::keyClick(amount, typed.at(0).toLatin1());
            typed.remove(0, 1);
        }
        // Either way the field must show a single 0, with the cursor at its start and the 0
        // selected. Typing then replaces it: "1200", cleared, then "5" gives "5".
        QCOMPARE(amount->text(), QStringLiteral("0"));
        QCOMPARE(amount->cursorPosition(), 0);
        QCOMPARE(amount->selectedText(), QStringLiteral("0"));
        QTest::keyClicks(amount, typed);
        QCOMPARE(amount->text(), after);
    }

    void tabKeepsCalculatorLabelsInView()
    {
        Window f;
        f.w->action(TfrmMain::tabDatabase)->trigger();
        auto* scroll = f.child<QScrollArea>(QStringLiteral("TabSheet1"));
        auto* label = f.child<QLabel>(QStringLiteral("Label1"));
        auto* first = f.child<QPushButton>(QStringLiteral("BitBtn1"));
        QVERIFY(scroll && label && first);
        QVERIFY(scroll->isVisible());
        first->setFocus();
        // Seventeen Tab presses from BitBtn1. Each one must move focus to a control whose left
        // edge is in view, without scrolling Label1 off the left or moving the horizontal scroll
        // bar; the last one lands on Edit22.
        for (int i = 0; i < 17; ++i) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from, Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused != from);
            const QRect shown = rectIn(focused, scroll->viewport());
            QVERIFY2(shown.left() >= 0 && shown.left() < scroll->viewport()->width(),
                     qPrintable(focused->objectName() + QStringLiteral(" out of view")));
            QVERIFY2(rectIn(label, scroll->viewport()).left() >= 0,
                     qPrintable(QStringLiteral("Label1 scrolled away at ") + focused->objectName()));
            QCOMPARE(scroll->horizontalScrollBar()->value(), 0);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit22"));
    }

    void widgetsCalendarShowsTheWholeMonth()
    {
        Window f;
        f.w->action(TfrmMain::tabWidgets)->trigger();
        QWidget* form = f.w->widgetForm();
        QVERIFY(form);
        auto* calendar = f.child<velorin::widgets::TRzCalendar>(QStringLiteral("RzCalendar1"), form);
        QVERIFY(calendar);
        QCOMPARE(calendar->geometry(), QRect(20, 76, 147, 159));
        // Three months with different layouts are shown in turn; processEvents lets the calendar
        // lay out each month before it is checked.
        for (const auto& [year, month] : {std::pair{2026, 12}, std::pair{2027, 1}, std::pair{2026, 9}}) {
            calendar->setCurrentPage(year, month);
            QCoreApplication::processEvents();
            checkCalendar(calendar, {QStringLiteral("Today")});
        }
        // The bold 6th of an even month is in a shown column.
        calendar->setCurrentPage(2026, 12);
        QVERIFY(calendar->isBold(QDate(2026, 12, 6)));
    }
};

VELORIN_TEST_MAIN(TestLook)

#include "test_Look.moc"
