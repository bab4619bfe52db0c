// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "MainForm.h"

#include "MainImages.h"
#include "WelcomeImage.h"
#include "widgets/controls/TRzCalendar.h"
#include "widgets/controls/TRzFormState.h"
#include "widgets/controls/TRzLabel.h"
#include "widgets/controls/TRzToolbar.h"
#include "widgets/controls/TsuiSideChannel.h"
#include "widgets/core/GuardedHandler.h"
#include "widgets/core/TApplication.h"
#include "widgets/core/TColor.h"
#include "widgets/core/TFont.h"
#include "widgets/core/THeaderPanel.h"
#include "widgets/core/TRzBalloonHints.h"
#include "widgets/status/TRzClockStatus.h"
#include "widgets/status/TRzKeyStatus.h"
#include "widgets/status/TRzMarqueeStatus.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace velorin::shell {
namespace {

// The settings group that FormCreate reads the toolbar layout from and FormClose writes it to;
// both must use the same name, or a saved layout is never found again.
const QString toolbarSection = QStringLiteral("tbrMain");
// The designed client size; the constructor adds the menu bar's height to clientHeight to get the
// fixed window size.
constexpr int clientWidth = 526;
constexpr int clientHeight = 657;

// Object names of the stacked sheets, indexed by Sheet; createWorkArea adds them in this order, so
// a sheet's index in pgcWorkArea equals its enum value.
const char* const sheetNames[TfrmMain::SheetCount] = {
    "tabWelcome",   "tabCustomFraming",  "tabTabs",     "tabEdits",       "tabComboBoxes",
    "tabListBoxes", "tabCommonControls", "tabButtons",  "tabDisplay",     "tabDatabase",
    "tabWidgets",   "tabShell",          "tabLauncher", "tabSendMessages"};

// One entry per Demo menu action, read by createMenus and pageClass.
struct ActionDef
{
    // The QAction's object name.
    const char* action;
    // Kept on the action as its "menuItem" property.
    const char* menuItem;
    // The action's text, read as UTF-8.
    const char* caption;
    // Index passed to MainImages::imlMain for the menu icon.
    int image;
    // The class the page registry makes for this sheet; nullptr for the sheets whose
    // content belongs to the main window itself.
    const char* pageClass;
};

// In sheet order, so an action's index here is its Tag.
const ActionDef actionDefs[TfrmMain::SheetCount] = {
    {"actWelcome", "mnuWelcome", "Welcome", 44, nullptr},
    {"actCustomFraming", "mnuCustomFraming", "Custom Framing", 14, "TFmeCustomFraming"},
    {"actTabs", "mnuTabs", "Tabs", 0, "TFmeTabs"},
    {"actEdits", "mnuEdits", "Cari Raporlar", 30, "TFmeEdits"},
    {"actComboBoxes", "mnuComboBoxes", "Combo Boxes", 38, "TFmeComboBoxes"},
    {"actListBoxes", "mnuListBoxes", "List Boxes", 34, "TFmeListBoxes"},
    {"actCommonControls", "mnuCommon", "Common", 36, "TFmeCommonControls"},
    {"actButtons", "mnuButtons", "Buttons", 32, "TFmeButtons"},
    {"actDisplay", "mnuDisplay", "Display", 2, "TFmeDisplay"},
    {"actDatabase", "mnuDatabase", "Database", 18, "TFmeReservations"},
    {"actWidgets", "mnuWidgets", "Widgets", 16, nullptr},
    {"actShell", "mnuShell", "Shell", 40, "TFmeShell"},
    {"actLauncher", "mnuLauncher", "Launcher", 28, "TFmeLauncher"},
    {"actSendMessages", "mnuSendMessage", "Send Message", 42, "TFmeSendMessages"},
};

// The order in which SetCurrentAction sets the check marks.
const int checkOrder[TfrmMain::SheetCount] = {
    TfrmMain::tabWelcome,   TfrmMain::tabCustomFraming,  TfrmMain::tabTabs,     TfrmMain::tabComboBoxes,
    TfrmMain::tabListBoxes, TfrmMain::tabCommonControls, TfrmMain::tabEdits,    TfrmMain::tabButtons,
    TfrmMain::tabDisplay,   TfrmMain::tabWidgets,        TfrmMain::tabDatabase, TfrmMain::tabShell,
    TfrmMain::tabLauncher,  TfrmMain::tabSendMessages};

// Errors go to the application's own error display when a TApplication exists, otherwise to
// qWarning, so this also works when no application object has been made.
void reportError(const QString& message)
{
    if (const auto* app = widgets::TApplication::instance())
        app->showError(message);
    else
        qWarning("%s", qPrintable(message));
}

// Called only after a store's status is not NoError: FormatError gets the unreadable-format
// message, and every other status, such as AccessError, gets the cannot-write message.
QString storeError(const QSettings& store)
{
    return store.status() == QSettings::FormatError
               ? QStringLiteral("The settings file %1 is not in a readable format").arg(store.fileName())
               : QStringLiteral("Cannot write to the settings file %1").arg(store.fileName());
}

// A caption that is wider than its button goes onto two lines under the picture, broken at
// the last blank that lets the first line fit.
QString wrappedCaption(const QString& caption, const QFont& font, int width)
{
    // Metrics of the font the button will use, so the measured width matches what is drawn.
    const QFontMetrics fm(font);
    if (fm.horizontalAdvance(caption) <= width)
        return caption;
    // Walks the blanks from the last one backwards; the search for the next one starts just before
    // the current blank, and blank > 0 keeps a leading blank from giving an empty first line.
    // Example: "Espanol English" at width 74 (an 82-pixel button less 8) tries the blank at 7, and
    // if "Espanol" fits the result is "Espanol\nEnglish".
    for (qsizetype blank = caption.lastIndexOf(QLatin1Char(' ')); blank > 0;
         blank = caption.lastIndexOf(QLatin1Char(' '), blank - 1)) {
        if (fm.horizontalAdvance(caption.left(blank)) <= width)
            return caption.left(blank) + QLatin1Char('\n') + caption.mid(blank + 1);
    }
    // No prefix fits, or there is no blank: the caption is returned whole and the button cuts it
    // off, rather than breaking inside a word.
    return caption;
}

// A settings file that cannot be parsed would be reported at every exit and never written
// again: keep it beside as ".bad" for the user to look at, say so once, and start afresh.
void setAsideUnreadableStore(const QString& file)
{
    {
        // Scoped so this read-only store is finished and destroyed before the file is renamed.
        const QSettings store(file, QSettings::IniFormat);
        // Any status other than FormatError, including a file that does not exist yet, leaves the
        // file where it is.
        if (store.status() != QSettings::FormatError)
            return;
    }
    const QString bad = file + QStringLiteral(".bad");
    // A .bad file left from an earlier run is removed first, since QFile::rename does not replace
    // an existing target; only the latest unreadable file is kept.
    QFile::remove(bad);
    // If the rename fails, the unreadable file stays under its own name and only the error is
    // reported.
    if (QFile::rename(file, bad))
        reportError(QStringLiteral("The settings file %1 is not in a readable format; it was kept as %2 "
                                   "and the settings are saved afresh")
                        .arg(file, bad));
    else
        reportError(
            QStringLiteral("The settings file %1 is not in a readable format and cannot be renamed to %2")
                .arg(file, bad));
}

} // namespace

// The registry is held by reference, so it must outlive the window: showPage and ShowWidgetForm
// ask it for pages later on.
TfrmMain::TfrmMain(const PageRegistry& pages, const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent), m_registry(pages),
      m_settingsFile(settingsFile.isEmpty() ? defaultSettingsFile() : settingsFile),
      m_formState(std::make_unique<widgets::TRzFormState>(QStringLiteral("frmMainFormState")))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Velorin Espanol to English "));
    // With CustomizeWindowHint, only the listed hints apply: a title, a system menu and a close
    // button, with no minimize or maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(widgets::designFont(QStringLiteral("Verdana"), 11));

    // A plain central widget with a zero-margin, zero-spacing column, so the three bars touch edge
    // to edge.
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);

    // Created in the designed order; the layout puts the toolbar on top and the bar below.
    createStatusBar(client);
    createToolbar(client);
    createWorkArea(client);
    // The work area gets stretch 1 and takes every pixel the fixed-height toolbar and status bar
    // leave.
    column->addWidget(m_tbrMain);
    column->addWidget(m_pgcWorkArea, 1);
    column->addWidget(m_sbrMain);
    // Fills m_actions, which executePageAction and SetCurrentAction index without checks; this is
    // done before the event loop can deliver any button click.
    createMenus();
    widgets::TRzBalloonHints::install();

    // Comes after createMenus, so the menu bar's size hint covers its menus. Example: a 22-pixel
    // menu bar gives a fixed 526 × 679 window.
    setFixedSize(clientWidth, clientHeight + menuBar()->sizeHint().height());
    // The designed start position; setVisible replaces it with any stored placement on the first
    // show.
    move(342, 158);

    // The placement keeper's creation step: a saved placement keeps the designed position
    // mode, which the window has anyway; the stored position itself is applied on first show.
    setAsideUnreadableStore(m_settingsFile);
    {
        const auto store = openStore();
        m_formState->wasSaved(*store);
    }
    // Restores the saved toolbar layout, so it must run after createToolbar has made m_tbrMain.
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // The widget form is held only by a QPointer, so it is deleted here explicitly; if it has
    // already deleted itself, the pointer is null and the delete does nothing.
    delete m_widgetForm.data();
}

QString TfrmMain::defaultSettingsFile()
{
    // The default name sits beside the executable with ".ini" added, for example "app/velorin"
    // becomes "app/velorin.ini".
    const QString beside = QCoreApplication::applicationFilePath() + QStringLiteral(".ini");
    const QFileInfo folder(QFileInfo(beside).absolutePath());
    // An installed program (its data in ../share/velorin) keeps out of its bin folder even
    // where it could write there, as root can.
    const bool installed =
        QFileInfo::exists(folder.filePath() + QStringLiteral("/../share/velorin/aliases.ini"));
    // Only a program that is not installed and whose folder is writable keeps its settings beside
    // itself.
    if (!installed && folder.isWritable())
        return beside;
    // Otherwise the file goes into a "velorin" folder in the generic configuration location, which
    // mkpath creates if it is absent, under the same file name as before.
    const QString config =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/velorin");
    QDir().mkpath(config);
    return config + QLatin1Char('/') + QFileInfo(beside).fileName();
}

std::unique_ptr<QSettings> TfrmMain::openStore() const
{
    // A new store on each call; callers keep it in a narrow scope, so each use starts from the
    // file as it is at that moment.
    return std::make_unique<QSettings>(m_settingsFile, QSettings::IniFormat);
}

void TfrmMain::createStatusBar(QWidget* parent)
{
    // The gradient's selector names sbrMain, so it paints only the bar and not the panes inside
    // it.
    m_sbrMain = new QFrame(parent);
    m_sbrMain->setObjectName(QStringLiteral("sbrMain"));
    m_sbrMain->setFixedHeight(19);
    m_sbrMain->setStyleSheet(QStringLiteral("#sbrMain { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                            "stop:0 #fbfaf6, stop:1 #dcd8c8); }"));
    auto* row = new QHBoxLayout(m_sbrMain);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QFont paneFont = widgets::designFont(QStringLiteral("Verdana"), 11);

    auto* marquee = new widgets::TRzMarqueeStatus(QStringLiteral("Morvantek 2004-2026"), m_sbrMain);
    marquee->setObjectName(QStringLiteral("RzMarqueeStatus1"));
    marquee->setFont(paneFont);
    marquee->setFixedSize(177, 19);
    row->addWidget(marquee);

    auto* date = new widgets::TRzClockStatus(QStringLiteral("dddddd"), m_sbrMain);
    date->setObjectName(QStringLiteral("RzClockStatus1"));
    date->setFont(paneFont);
    date->setAlignment(Qt::AlignCenter);
    date->setFixedSize(233, 19);
    row->addWidget(date);

    // The name/key pairs and the widths are parallel arrays walked by a loop of three; all three
    // must stay the same length.
    const std::pair<const char*, widgets::TRzKeyStatus::Key> keys[] = {
        {"RzKeyStatus1", widgets::TRzKeyStatus::Key::CapsLock},
        {"RzKeyStatus2", widgets::TRzKeyStatus::Key::NumLock},
        {"RzKeyStatus3", widgets::TRzKeyStatus::Key::ScrollLock}};
    const int widths[] = {41, 35, 34};
    for (int i = 0; i < 3; ++i) {
        auto* pane = new widgets::TRzKeyStatus(keys[i].second, m_sbrMain);
        pane->setObjectName(QLatin1String(keys[i].first));
        pane->setFixedSize(widths[i], 19);
        row->addWidget(pane);
    }

    // Image 46 of imlMain in front of the caption; image 47 while the pane is disabled.
    // The pane gets only what the fixed panes leave; its content is cut rather than pushing
    // them to the left.
    auto* notes = new QWidget(m_sbrMain);
    notes->setObjectName(QStringLiteral("stsNotes"));
    notes->setFixedHeight(19);
    notes->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* notesRow = new QHBoxLayout(notes);
    notesRow->setContentsMargins(2, 0, 0, 0);
    notesRow->setSpacing(2);
    auto* glyph = new QLabel(notes);
    QIcon icon = MainImages::imlMain(46);
    icon.addPixmap(MainImages::imlMain(47).pixmap(16, 16), QIcon::Disabled);
    glyph->setPixmap(icon.pixmap(16, 16));
    auto* caption = new QLabel(QStringLiteral("Aktif "), notes);
    caption->setObjectName(QStringLiteral("stsNotesCaption"));
    caption->setFont(paneFont);
    notesRow->addWidget(glyph);
    // The caption takes the pane's spare width after the glyph.
    notesRow->addWidget(caption, 1);
    row->addWidget(notes, 1);
}

QToolButton* TfrmMain::createToolButton(const QString& name, const QString& caption, int image, int width)
{
    // Parented to m_tbrMain, so createToolbar must have created the toolbar before calling this.
    auto* button = new QToolButton(m_tbrMain);
    button->setObjectName(name);
    const QFont font = widgets::designFont(QStringLiteral("Verdana"), 11, true);
    // The caption's room: the button less its frame and the style's margins.
    button->setText(wrappedCaption(caption, font, width - 8));
    // The unwrapped caption, so the line break is not part of the accessible name.
    button->setAccessibleName(caption);
    button->setIcon(MainImages::imageList3(image));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(width, 74);
    button->setAutoRaise(true);
    button->setFont(font);
    // Controls and spacers keep the order in which they are added.
    m_tbrMain->addControl(button);
    return button;
}

void TfrmMain::createToolbar(QWidget* parent)
{
    m_tbrMain = new widgets::TRzToolbar(parent);
    m_tbrMain->setObjectName(QStringLiteral("tbrMain"));
    m_tbrMain->setAccessibleName(tr("Main toolbar"));
    // The 74-pixel buttons plus the 2-pixel groove on the top edge.
    m_tbrMain->setFixedHeight(74 + 2);
    m_tbrMain->setTextOptions(widgets::TRzToolbar::ttoSelectiveTextOnRight);
    const QColor face = widgets::vclColor(15791348);
    const QColor frame = widgets::vclColor(7617536);
    // %2 colours both the button face and its border, so the border stays invisible until hover
    // gives it %3; %1 ends the bar's gradient.
    m_tbrMain->setStyleSheet(
        QStringLiteral("#tbrMain { border-top: 2px groove #a0a0a0; background: "
                       "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 %1); }"
                       "QToolButton { background: %2; border: 1px solid %2; }"
                       "QToolButton:hover { border: 1px solid %3; }"
                       "QToolButton:disabled { color: #a0a0a0; }")
            .arg(widgets::vclColor(14215660).name(), face.name(), frame.name()));

    m_tbrMain->addSpacer(QStringLiteral("RzSpacer2"));
    auto* main = createToolButton(QStringLiteral("RzBitBtn3"), QStringLiteral("Main"), 6, 82);
    m_tbrMain->addSpacer(QStringLiteral("RzSpacer8"));
    auto* espanol = createToolButton(QStringLiteral("RzBitBtn1"), QStringLiteral("Espanol English"), 13, 82);
    m_tbrMain->addSpacer(QStringLiteral("RzSpacer3"));
    auto* english = createToolButton(QStringLiteral("RzBitBtn2"), QStringLiteral("English Espanol"), 11, 82);
    m_tbrMain->addSpacer(QStringLiteral("RzSpacer5"));
    auto* addWords = createToolButton(QStringLiteral("RzBitBtn4"), QStringLiteral("Add Words"), 0, 82);
    m_tbrMain->addSpacer(QStringLiteral("RzSpacer6"));
    auto* about = createToolButton(QStringLiteral("RzBitBtn5"), QStringLiteral("About"), 4, 82);
    m_tbrMain->addSpacer(QStringLiteral("RzSpacer7"));
    auto* quit = createToolButton(QStringLiteral("RzBitBtn6"), QStringLiteral("Quit"), 9, 81);

    // Add Words is disabled here but is still connected below like the other page buttons.
    addWords->setEnabled(false);
    // Buttons map to sheets as follows: Main to Welcome, "Espanol English" to Custom Framing,
    // "English Espanol" to Edits, Add Words to Combo Boxes, and About to Common Controls.
    const std::pair<QToolButton*, Sheet> pageButtons[] = {{main, tabWelcome},
                                                          {espanol, tabCustomFraming},
                                                          {english, tabEdits},
                                                          {addWords, tabComboBoxes},
                                                          {about, tabCommonControls}};
    // "tag = tag" copies the structured binding into the lambda, because C++17 lambdas cannot
    // capture a binding directly.
    for (const auto& [button, tag] : pageButtons)
        connect(button, &QToolButton::clicked, this,
                widgets::guarded([this, tag = tag] { executePageAction(tag); }));
    // Quit does not go through close(); see RzBitBtn6Click.
    connect(quit, &QToolButton::clicked, this, widgets::guarded(this, &TfrmMain::RzBitBtn6Click));
}

void TfrmMain::createWorkArea(QWidget* parent)
{
    m_pgcWorkArea = new QStackedWidget(parent);
    m_pgcWorkArea->setObjectName(QStringLiteral("pgcWorkArea"));
    // Each sheet is made in enum order and gets an empty, zero-margin column that the sheet
    // builders and showPage add into.
    for (int i = 0; i < SheetCount; ++i) {
        auto* sheet = new QWidget(m_pgcWorkArea);
        sheet->setObjectName(QLatin1String(sheetNames[i]));
        auto* fill = new QVBoxLayout(sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->setSpacing(0);
        m_pgcWorkArea->addWidget(sheet);
    }
    // Only Welcome and Widgets are built up front; every other sheet stays empty until showPage
    // first fills it.
    createWelcomeSheet(sheet(tabWelcome));
    createWidgetsSheet(sheet(tabWidgets));
    m_pgcWorkArea->setCurrentIndex(tabWelcome);
}

void TfrmMain::createWelcomeSheet(QWidget* welcome)
{
    // Without autoFillBackground, the palette's Window colour would not be painted.
    welcome->setAutoFillBackground(true);
    QPalette palette = welcome->palette();
    palette.setColor(QPalette::Window, QColor(192, 220, 192)); // money green
    welcome->setPalette(palette);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // This cast relies on createWorkArea having given every sheet a QVBoxLayout.
    qobject_cast<QVBoxLayout*>(welcome->layout())->addLayout(row);

    row->addWidget(new WelcomeImage(welcome), 1);
    m_sideChannel = new widgets::TsuiSideChannel(welcome);
    m_sideChannel->setFont(widgets::designFont(QStringLiteral("Tahoma"), 11));
    row->addWidget(m_sideChannel);

    // The calendar and both clocks are placed by absolute geometry inside the side channel, not by
    // a layout.
    auto* calendar = new widgets::TRzCalendar(m_sideChannel);
    calendar->setObjectName(QStringLiteral("RzCalendar1"));
    calendar->setGeometry(16, 24, 161, 159);
    calendar->setClearButtonVisible(true);

    const QFont clockFont = widgets::designFont(QStringLiteral("Tahoma"), 27, true);
    auto* date = new widgets::TRzClockStatus(QStringLiteral("dd/mm/yyyy"), m_sideChannel);
    date->setObjectName(QStringLiteral("RzClockStatus3"));
    date->setGeometry(18, 464, 161, 33);
    auto* time = new widgets::TRzClockStatus(QStringLiteral("h:nn:ss"), m_sideChannel);
    time->setObjectName(QStringLiteral("RzClockStatus2"));
    time->setGeometry(32, 504, 129, 36);
    // Both clocks share the bold 27-point font and get an opaque background in the palette's Base
    // colour.
    for (widgets::TRzClockStatus* clock : {time, date}) {
        clock->setFont(clockFont);
        clock->setAlignment(Qt::AlignCenter);
        clock->setAutoFillBackground(true);
        QPalette p = clock->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Base));
        clock->setPalette(p);
    }
    // Children made later stack above earlier ones, so the pin button is raised to stay above the
    // calendar and clocks.
    m_sideChannel->pinButton()->raise();
}

void TfrmMain::createWidgetsSheet(QWidget* widgetsSheet)
{
    auto* header = new widgets::THeaderPanel(QStringLiteral("Widgets"), widgetsSheet);
    header->setObjectName(QStringLiteral("RzPanel2"));
    header->setGradient(widgets::vclColor(14215660), widgets::vclColor(10471888));
    auto* column = qobject_cast<QVBoxLayout*>(widgetsSheet->layout());
    column->addWidget(header);
    // The stretch keeps the header at the top; the link below is placed by coordinates outside the
    // layout.
    column->addStretch(1);

    // A link-style label: highlighted while the pointer is over it; keyboard users reach it
    // with Tab and open it with Enter.
    auto* link = new widgets::TRzLabel(QStringLiteral("Bring shaped form back to front"), widgetsSheet);
    link->setObjectName(QStringLiteral("lblWidgetFormToFront"));
    QFont linkFont = widgets::designFont(QStringLiteral("Verdana"), 11);
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    link->setHotTracking(true);
    // Sized to its text before being placed at (8, 48).
    link->adjustSize();
    link->move(8, 48);
    connect(link, &widgets::TRzLabel::clicked, this,
            widgets::guarded(this, &TfrmMain::lblWidgetFormToFrontClick));
}

void TfrmMain::createMenus()
{
    // The Demo menu gets one checkable action per sheet, in tag order.
    QMenu* demo = menuBar()->addMenu(QStringLiteral("&Demo"));
    demo->setObjectName(QStringLiteral("mnuDemo"));
    for (int tag = 0; tag < SheetCount; ++tag) {
        const ActionDef& def = actionDefs[tag];
        auto* action = new QAction(QString::fromUtf8(def.caption), this);
        action->setObjectName(QLatin1String(def.action));
        // The tag stored as data is read back as the sheet index; this works because a sheet's
        // index equals its tag.
        action->setData(tag);
        action->setIcon(MainImages::imlMain(def.image));
        action->setCheckable(true);
        // Only Welcome starts checked, matching the sheet that createWorkArea shows first.
        action->setChecked(tag == tabWelcome);
        action->setProperty("menuItem", QLatin1String(def.menuItem));
        connect(action, &QAction::triggered, this, widgets::guarded([this, tag] { executePageAction(tag); }));
        m_actions[size_t(tag)] = action;
        demo->addAction(action);
    }
    demo->addSeparator()->setObjectName(QStringLiteral("mnuSep2"));
    auto* exit = demo->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(exit, &QAction::triggered, this, widgets::guarded(this, &TfrmMain::mnuExitClick));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    m_mnuMainToolbar = view->addAction(QStringLiteral("&Main Toolbar"));
    m_mnuMainToolbar->setObjectName(QStringLiteral("mnuMainToolbar"));
    m_mnuStatusBar = view->addAction(QStringLiteral("&Status Bar"));
    m_mnuStatusBar->setObjectName(QStringLiteral("mnuStatusBar"));
    QAction* notes = view->addAction(QStringLiteral("&Notes"));
    notes->setObjectName(QStringLiteral("mnuNotes"));
    for (QAction* item : {m_mnuMainToolbar, m_mnuStatusBar, notes}) {
        item->setCheckable(true);
        item->setChecked(true);
    }
    // "Notes" is shown checked and does nothing: clicking it leaves the mark as it was.
    connect(notes, &QAction::toggled, notes, [notes] { notes->setChecked(true); });
    // Fires after the menu has already flipped the check mark.
    connect(m_mnuMainToolbar, &QAction::triggered, this,
            widgets::guarded(this, &TfrmMain::mnuMainToolbarClick));
    connect(m_mnuStatusBar, &QAction::triggered, this, widgets::guarded(this, &TfrmMain::mnuStatusBarClick));
}

QWidget* TfrmMain::sheet(int index) const
{
    // Returns nullptr for an index outside 0..SheetCount-1.
    return m_pgcWorkArea->widget(index);
}

widgets::TFrame* TfrmMain::page(int index) const
{
    // The index is not range-checked; the QPointer reads null both before the page is created and
    // after it has been deleted.
    return m_pages[size_t(index)];
}

void TfrmMain::SetCurrentAction(QAction* current)
{
    // Checks the one action equal to current and unchecks all the others; a nullptr argument
    // clears every mark.
    for (int tag : checkOrder)
        m_actions[size_t(tag)]->setChecked(m_actions[size_t(tag)] == current);
}

QString TfrmMain::pageClass(int tag)
{
    // tag must lie in 0..SheetCount-1; a null class name becomes an empty string.
    const char* name = actionDefs[size_t(tag)].pageClass;
    return name ? QLatin1String(name) : QString();
}

void TfrmMain::executePageAction(int tag)
{
    // Welcome and Widgets have no page class and are handled here; every other tag goes to
    // showPage.
    switch (tag) {
    case tabWelcome:
        m_pgcWorkArea->setCurrentIndex(tabWelcome);
        break;
    case tabWidgets:
        // The widget form is opened or brought forward, and then the Widgets sheet is shown.
        ShowWidgetForm();
        m_pgcWorkArea->setCurrentIndex(action(tabWidgets)->data().toInt());
        break;
    default:
        // Example: clicking Tabs while Welcome is shown, with TFmeTabs not registered, reports the
        // error and puts the check back on actWelcome.
        if (!showPage(tag)) {
            // The menu has already checked the item; the marks go back to the sheet shown.
            SetCurrentAction(action(m_pgcWorkArea->currentIndex()));
            return;
        }
    }
    SetCurrentAction(action(tag));
}

bool TfrmMain::showPage(int tag)
{
    const QString cls = pageClass(tag);
    if (!m_registry.hasPage(cls)) {
        // A page action without its class would show an empty sheet; say so instead.
        reportError(QStringLiteral("No page class %1 is registered for %2").arg(cls, action(tag)->text()));
        return false;
    }
    // A reference into m_pages, so the assignment below records the page for later requests.
    QPointer<widgets::TFrame>& reference = m_pages[size_t(tag)];
    if (!reference) {
        // A constructor that throws leaves the reference empty; the next request tries again.
        std::unique_ptr<widgets::TFrame> created = m_registry.createPage(cls);
        if (!created)
            return false;
        // Ownership passes from the unique_ptr to the sheet as Qt parent; the sheet's layout then
        // holds the page.
        widgets::TFrame* page = created.release();
        reference = page;
        QWidget* host = sheet(tag);
        page->setParent(host);
        host->layout()->addWidget(page);
        // Init runs after the page is parented and in its layout, and before it is shown.
        page->Init();
        page->show();
    }
    // Both branches select the sheet of this tag, since the action's data equals its sheet index.
    if (tag == tabCustomFraming)
        m_pgcWorkArea->setCurrentWidget(sheet(tabCustomFraming));
    else
        m_pgcWorkArea->setCurrentIndex(action(tag)->data().toInt());
    // Runs on every request, not only the first, so the page's chosen control gets focus each
    // time.
    if (QWidget* control = reference->focusOnRequest())
        control->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmMain::lblWidgetFormToFrontClick()
{
    ShowWidgetForm();
}

void TfrmMain::ShowWidgetForm()
{
    // The form is created only when none exists; once it closes and deletes itself, the QPointer
    // is null and the next call makes a new one.
    if (!m_widgetForm) {
        std::unique_ptr<QWidget> created = m_registry.createWidgetForm(*this);
        if (!created)
            return;
        QWidget* form = created.release(); // deletes itself when it closes
        m_widgetForm = form;
        // Centres the form on the primary screen's free area. Example: an area centred at (960,
        // 520) and a form centred at (200, 150) moves the form to (760, 370).
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            form->move(screen->availableGeometry().center() - form->rect().center());
        form->show();
    }
    // Raised and activated on every call, whether the form is new or already open.
    m_widgetForm->raise();
    m_widgetForm->activateWindow();
}

void TfrmMain::WidgetFormClosed()
{
    // Called by the form through WidgetFormHost, so the next ShowWidgetForm creates a new one.
    m_widgetForm = nullptr;
}

// The View items are checkable actions, so the menu has already inverted the check mark
// when these run; they make the bar follow it.
void TfrmMain::mnuMainToolbarClick()
{
    m_tbrMain->setVisible(m_mnuMainToolbar->isChecked());
}

void TfrmMain::mnuStatusBarClick()
{
    m_sbrMain->setVisible(m_mnuStatusBar->isChecked());
}

void TfrmMain::mnuExitClick()
{
    // Goes through closeEvent, which saves the placement and the toolbar layout.
    close();
}

void TfrmMain::RzBitBtn6Click()
{
    // Ends the event loop without the close handlers: nothing is saved.
    m_terminating = true;
    // m_terminating is set first, so any closeEvent that still arrives skips FormClose.
    QCoreApplication::exit(0);
}

void TfrmMain::FormCreate()
{
    const auto store = openStore();
    // Reads the group that FormClose writes.
    m_tbrMain->restoreLayout(*store, toolbarSection);
}

void TfrmMain::FormClose()
{
    {
        // Each save gets its own store, synced and checked, so a failure is reported for the step
        // that had it, and the toolbar step still runs.
        const auto store = openStore();
        m_formState->save(*store, *this);
        store->sync();
        if (store->status() != QSettings::NoError)
            reportError(storeError(*store));
    }
    {
        // A layout that cannot be written is reported; the window still closes, since a
        // window that cannot be closed would be worse than a layout that is not kept.
        const auto store = openStore();
        m_tbrMain->saveLayout(*store, toolbarSection);
        store->sync();
        if (store->status() != QSettings::NoError)
            reportError(storeError(*store));
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // FormClose is skipped after Quit.
    if (!m_terminating)
        FormClose();
    // The close is always accepted; any save errors have already been reported.
    event->accept();
    // Closes the widget form after accepting, so it does not stay open on its own.
    if (m_widgetForm)
        m_widgetForm->close();
}

void TfrmMain::setVisible(bool visible)
{
    // The stored position is the frame's. Applied before the window system has the window, it
    // is taken as the frame's position too; applied later, while the window manager has not
    // yet drawn the frame, it would place the client area there.
    const bool first = visible && !m_placementApplied;
    // Restores only on the first show; later hide and show cycles keep whatever position the
    // window has at that point.
    if (first) {
        m_placementApplied = true;
        const auto store = openStore();
        m_formState->restore(*store, *this);
    }
    QMainWindow::setVisible(visible);
    // keepReachable runs once, after the base class has shown the window.
    if (first)
        m_formState->keepReachable(*this);
}

} // namespace velorin::shell
