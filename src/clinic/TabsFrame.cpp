// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TabsFrame.h"

#include "db/Aliases.h"
#include "db/DataSource.h"
#include "db/Table.h"
#include "runtime/EDatabaseError.h"
#include "widgets/controls/TRzBitBtn.h"
#include "widgets/controls/TRzLEDDisplay.h"
#include "widgets/controls/TRzLabel.h"
#include "widgets/controls/TRzPageControl.h"
#include "widgets/controls/TRzSeparator.h"
#include "widgets/controls/TRzURLLabel.h"
#include "widgets/core/GuardedHandler.h"
#include "widgets/core/ScrollIntoView.h"
#include "widgets/core/TApplication.h"
#include "widgets/core/TColor.h"
#include "widgets/core/TFont.h"
#include "widgets/core/THeaderPanel.h"
#include "widgets/data/TDBEdit.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TDBMemo.h"
#include "widgets/data/TDBNavigator.h"
#include "widgets/data/TRzDBDateTimeEdit.h"
#include "widgets/data/TcxLookupComboBox.h"
#include "widgets/status/TRzClockStatus.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velorin::clinic {

namespace {

// The caption colour shared by the maroon labels, the icon buttons, the clock and the LED
// display's third segment colour.
const QColor maroon(128, 0, 0);
// Room kept between the record area's controls and the edges of its scrolled view.
constexpr int scrollMargin = 6;
// Height of Panel1 and of the finder row while it needs no scroll bar; eventFilter adds the scroll
// bar's height when the panel is wider than the row.
constexpr int finderRowHeight = 40;

// Returns the text unchanged when it is non-empty and every character is in the plain set.
// Otherwise it wraps the text in single quotes and writes each inner quote as '\'' (close, escaped
// quote, reopen). Examples: /data/clinic stays as it is; /data/my clinic becomes '/data/my
// clinic'; it's becomes 'it'\''s'; an empty string becomes '', so it still counts as one argument.
QString shellQuoted(const QString& text)
{
    static const QString plain =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@%");
    if (!text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return plain.contains(c); }))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The data tool as the user can start it: by name when it is on the search path, else the
// one beside this program (a build tree).
QString dataTool()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/velorin-db");
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("velorin-db"));
    // The quoted full path is used only when the tool is not on the search path and the file
    // beside the program is executable. In every other case the bare name is returned, even when
    // neither copy exists.
    if (onPath.isEmpty() && QFileInfo(beside).isExecutable())
        return shellQuoted(beside);
    return QStringLiteral("velorin-db");
}

// When the clinic alias leads to a folder without the clinic tables (a new user of the
// installed program), the command that creates them.
QString missingTablesHint()
{
    // An empty hint when the alias is not defined, so the caller's error message then goes through
    // unchanged.
    const db::Aliases aliases = db::Aliases::fromEnvironment();
    if (!aliases.contains(QStringLiteral("dorhasta")))
        return {};
    const QDir folder(aliases.directory(QStringLiteral("dorhasta")));
    // The absence of either table is enough. When both files are present there is no hint, even if
    // the open failed for some other reason.
    const bool missing =
        !folder.exists(QStringLiteral("HASTA.DB")) || !folder.exists(QStringLiteral("YAPGEREK.DB"));
    if (!missing)
        return {};
    // Example: with the tool on the path and the alias folder /data/my clinic, the command line
    // reads velorin-db create-clinic '/data/my clinic' --patients 40.
    return QStringLiteral("\n\nTo create the sample clinic tables, run:\n%1 create-clinic %2 --patients 40")
        .arg(dataTool(), shellQuoted(folder.path()));
}

QFont verdana(int pixelHeight, bool bold = false)
{
    return widgets::designFont(QStringLiteral("Verdana"), pixelHeight, bold);
}

// Copies the widget's palette, changes one role and sets the copy back, so every other role keeps
// the value the widget already had.
void setColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette p = widget->palette();
    p.setColor(role, color);
    widget->setPalette(p);
}

// Sets the object name and returns the same pointer, so creating, naming and storing a control fit
// in one expression.
template <class Widget> Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Positioned only. adjustSize then fits the label to its caption, so none of these labels has a
// fixed width; callers ignore the returned pointer.
QLabel* maroonLabel(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* label = named(new QLabel(caption, parent), name);
    label->setFont(verdana(11, true));
    setColor(label, QPalette::WindowText, maroon);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The icon buttons of both rows: maroon bold, hot tracking, hand cursor.
widgets::TRzBitBtn* iconButton(QWidget* parent, const char* name, const QString& caption,
                               const QRect& geometry, QStyle::StandardPixmap icon, int iconSize)
{
    auto* button = named(new widgets::TRzBitBtn(caption, parent), name);
    button->setFont(verdana(11, true));
    setColor(button, QPalette::ButtonText, maroon);
    button->setHotTrack(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setGeometry(geometry);
    return button;
}

// An empty field leaves the edit tied to the source with no field set, as DBEdit4 and DBEdit5 are.
widgets::TDBEdit* boundEdit(QWidget* parent, const char* name, db::DataSource* source, const QString& field,
                            const QRect& geometry)
{
    auto* edit = named(new widgets::TDBEdit(parent), name);
    edit->setDataSource(source);
    if (!field.isEmpty())
        edit->setDataField(field);
    edit->setGeometry(geometry);
    return edit;
}

// Same as boundEdit; DBMemo2 is built with a null source and no field.
widgets::TDBMemo* boundMemo(QWidget* parent, const char* name, db::DataSource* source, const QString& field,
                            const QRect& geometry)
{
    auto* memo = named(new widgets::TDBMemo(parent), name);
    memo->setDataSource(source);
    if (!field.isEmpty())
        memo->setDataField(field);
    memo->setGeometry(geometry);
    return memo;
}

// Reads the named field of the table's current record as a string. The field must exist, because
// the result of fieldByName is used without a check.
QString text(db::Table* table, const char* field)
{
    return table->fieldByName(QLatin1String(field))->asString();
}

} // namespace

// Creates the tables and data sources first, so that every widget built afterwards can bind to
// them. The tables are opened only at the very end, once all bound controls exist.
TFmeTabs::TFmeTabs(QWidget* parent) : TFrame(parent)
{
    setObjectName(QStringLiteral("FmeTabs"));
    setFont(verdana(11));
    setDesignSize(813, 761);
    setAttribute(Qt::WA_AlwaysShowToolTips);

    Table1 = named(new db::Table(this), "Table1");
    Table1->setDatabaseName(QStringLiteral("dorhasta"));
    Table1->setTableName(QStringLiteral("HASTA.DB"));
    DataSource1 = named(new db::DataSource(this), "DataSource1");
    DataSource1->setDataSet(Table1);
    Table2 = named(new db::Table(this), "Table2");
    Table2->setDatabaseName(QStringLiteral("dorhasta"));
    Table2->setTableName(QStringLiteral("YAPGEREK.DB"));
    Table2->setIndexName(QStringLiteral("pn1"));
    // Table2 follows Table1: through index pn1 and master field PNO it holds only the examinations
    // whose PNO matches the current patient, and it changes as Table1 moves.
    Table2->setMasterSource(DataSource1);
    Table2->setMasterFields(QStringLiteral("PNO"));
    DataSource2 = named(new db::DataSource(this), "DataSource2");
    DataSource2->setDataSet(Table2);
    // A written examination that cannot be stored when the page goes away is lost: say so.
    const auto report = [](const QString& message) {
        if (const auto* app = widgets::TApplication::instance())
            app->showError(message);
    };
    // Both tables send their errors to the application's error handler; with no application object
    // the message is dropped.
    Table1->setErrorReporter(report);
    Table2->setErrorReporter(report);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    RzSeparator1 = named(new widgets::TRzSeparator(this), "RzSeparator1");
    RzSeparator1->setHighlightColor(widgets::vclColor(7879740));
    RzSeparator1->setGradient(true);
    layout->addWidget(RzSeparator1);

    RzPanel1 = named(new QFrame(this), "RzPanel1");
    RzPanel1->setFrameShape(QFrame::NoFrame);
    // Stretch 1: the panel takes all the height that the header and the separator leave.
    layout->addWidget(RzPanel1, 1);
    auto* panelLayout = new QVBoxLayout(RzPanel1);
    panelLayout->setContentsMargins(8, 8, 8, 8);

    // Shows only in the panel's border, under the second tab control.
    RzPageControl1 = named(new QTabWidget(RzPanel1), "RzPageControl1");
    // Left out of panelLayout, so it keeps this fixed size while the layout places RzPageControl2
    // over it.
    RzPageControl1->setGeometry(0, 0, 809, 556);

    RzPageControl2 = named(new widgets::TRzPageControl(RzPanel1), "RzPageControl2");
    RzPageControl2->setFont(verdana(11));
    RzPageControl2->setTabHeight(19);
    RzPageControl2->setShowMenuButton(true);
    panelLayout->addWidget(RzPageControl2);

    // Created without a parent; addTab hands it to the tab control, which then owns it.
    TabSheet1 = named(new QWidget, "TabSheet1");
    RzPageControl2->addTab(TabSheet1, QStringLiteral("Muayene Kayıt"));
    auto* sheetLayout = new QVBoxLayout(TabSheet1);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);

    // The finder row scrolls sideways in a sheet narrower than its buttons.
    finderRow = new QScrollArea(TabSheet1);
    finderRow->setFrameShape(QFrame::NoFrame);
    finderRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel stretches to the row's width and scrolls only once the row is narrower than the
    // panel's minimum width, which is set after the buttons exist.
    finderRow->setWidgetResizable(true);
    Panel1 = named(new QFrame, "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(finderRowHeight);
    finderRow->setWidget(Panel1);
    finderRow->setFixedHeight(finderRowHeight);
    // Lets eventFilter see the row's resizes, so it can add room for the horizontal scroll bar.
    finderRow->installEventFilter(this);
    sheetLayout->addWidget(finderRow);
    buildFinderRow(Panel1);
    int finderWidth = 0;
    for (QWidget* control : Panel1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!control->isHidden())
            finderWidth = std::max(finderWidth, control->geometry().right() + 1 + scrollMargin);
    }
    Panel1->setMinimumWidth(finderWidth);

    Panel2 = named(new QFrame(TabSheet1), "Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Stretch 1: the record panel takes the height below the fixed finder row.
    sheetLayout->addWidget(Panel2, 1);
    auto* recordLayout = new QVBoxLayout(Panel2);
    recordLayout->setContentsMargins(4, 4, 4, 4);

    ScrollBox = named(new QScrollArea(Panel2), "ScrollBox");
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(true);
    // No parent here; setWidget makes the scroll area its owner.
    auto* area = new QWidget;
    ScrollBox->setWidget(area);
    ScrollBox->viewport()->installEventFilter(this);
    // Mouse presses on the viewport or the area reach eventFilter, which refreshes the LED
    // display's patient name.
    area->installEventFilter(this);
    recordLayout->addWidget(ScrollBox);
    buildRecordArea(area);
    // The ranges reach every control of the record area, with a margin of 6; fixed ranges
    // of 404 x 361 would leave the buttons on the right and the bottom row out of reach.
    QRect reach;
    for (QWidget* control : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        reach |= control->geometry();
        // Moving the focus with Tab brings the control into view.
        if (control->focusPolicy() & Qt::TabFocus)
            control->installEventFilter(this);
    }
    // reach starts empty, so the first union simply takes that control's rectangle. Example: if
    // RzButton1 (top 608, height 25) is the lowest control, bottom() is 632 and the minimum height
    // is 632 + 1 + 6 = 639.
    area->setMinimumSize(reach.right() + 1 + scrollMargin, reach.bottom() + 1 + scrollMargin);

    TabSheet2 = named(new QWidget, "TabSheet2");
    RzPageControl2->addTab(TabSheet2, QStringLiteral("Labarutuvar"));
    TabSheet3 = named(new QWidget, "TabSheet3");
    RzPageControl2->addTab(TabSheet3, QStringLiteral("İlaç Adları"));
    TabSheet4 = named(new QWidget, "TabSheet4");
    RzPageControl2->addTab(TabSheet4, QStringLiteral("Reçete Kayıt"));
    RzPageControl2->setCurrentIndex(0);
    // The first sheet's tab is bold.
    RzPageControl2->tabBar()->setStyleSheet(RzPageControl2->tabBar()->styleSheet() +
                                            QStringLiteral(" QTabBar::tab:first { font-weight: bold; }"));

    pnlHeader = new widgets::THeaderPanel(QStringLiteral("Muayene İşlemleri"), this);
    // Inserted at index 0 after the rest is built, so the header sits above the separator.
    layout->insertWidget(0, pnlHeader);

    Table1->setFiltered(true);
    try {
        Table1->open();
        Table2->open();
    } catch (const EDatabaseError& e) {
        // The error is rethrown with the hint appended, so construction still fails. If Table1
        // fails to open, Table2 is never opened.
        throw EDatabaseError(e.message() + missingTablesHint());
    }
}

TFmeTabs::~TFmeTabs()
{
    // The detail goes first, settling its pending record while its master is there. A record
    // it cannot store is reported by the table itself, once, as lost: the page cannot keep it.
    delete Table2;
    // Cleared so the member never points at the deleted table while the rest of the frame is torn
    // down.
    Table2 = nullptr;
}

// Every control is placed at fixed coordinates inside the panel. The constructor measures their
// right edges only after this returns, so a control added here is counted automatically unless it
// is hidden.
void TFmeTabs::buildFinderRow(QWidget* panel)
{
    RzLabel1 = named(new widgets::TRzLabel(QStringLiteral("HASTA BUL :"), panel), "RzLabel1");
    RzLabel1->setFont(verdana(11, true));
    setColor(RzLabel1, QPalette::WindowText, maroon);
    RzLabel1->setRaised(true);
    RzLabel1->move(183, 6);
    RzLabel1->adjustSize();

    using Nav = widgets::TDBNavigator;
    DBNavigator = named(new Nav(panel), "DBNavigator");
    DBNavigator->setDataSource(DataSource1);
    // Only the four moving buttons are shown, and the hints are given in that same order.
    DBNavigator->setVisibleButtons({Nav::nbFirst, Nav::nbPrior, Nav::nbNext, Nav::nbLast});
    // Each moving button with its own hint.
    DBNavigator->setHints({QStringLiteral("ILK KAYIT"), QStringLiteral("ONCEKI KAYIT"),
                           QStringLiteral("SONRAKI KAYIT"), QStringLiteral("SON KAYIT")});
    DBNavigator->setCursor(Qt::PointingHandCursor);
    DBNavigator->setGeometry(4, 3, 168, 36);
    // Any click on the navigator refreshes the LED display from Table1's current record.
    connect(DBNavigator, &Nav::clicked, this, widgets::guarded(this, &TFmeTabs::DBNavigatorClick));

    Edit3 = named(new QLineEdit(panel), "Edit3");
    // Hidden, and therefore left out of the finder row's width.
    Edit3->hide();

    cxLookupComboBox2 = named(new widgets::TcxLookupComboBox(panel), "cxLookupComboBox2");
    cxLookupComboBox2->setFont(verdana(13, true));
    cxLookupComboBox2->setKeyFieldName(QStringLiteral("PNO"));
    cxLookupComboBox2->setListFieldNames({QStringLiteral("ADI"), QStringLiteral("SOYADI")});
    // Lists patients from DataSource1 by first and last name, keyed by PNO.
    cxLookupComboBox2->setListSource(DataSource1);
    cxLookupComboBox2->setGeometry(264, 8, 185, 22);
    // Each propertiesChange starts a new examination record for the current patient; a click only
    // refreshes the LED display.
    connect(cxLookupComboBox2, &widgets::TcxLookupComboBox::propertiesChange, this,
            widgets::guarded(this, &TFmeTabs::cxLookupComboBox2PropertiesChange));
    connect(cxLookupComboBox2, &widgets::TcxLookupComboBox::clicked, this,
            widgets::guarded(this, &TFmeTabs::RzLEDDisplay1Click));

    // All four share top 8 and height 25, placed left to right with 5-pixel gaps: 456 + 91 = 547,
    // so the next starts at 552; 552 + 75 = 627, so the next starts at 632; then 712.
    RzBitBtn6 = iconButton(panel, "RzBitBtn6", QStringLiteral("Tahliller"), QRect(456, 8, 91, 25),
                           QStyle::SP_FileDialogDetailedView, 16);
    RzBitBtn7 = iconButton(panel, "RzBitBtn7", QStringLiteral("Reçete"), QRect(552, 8, 75, 25),
                           QStyle::SP_FileIcon, 16);
    RzBitBtn8 = iconButton(panel, "RzBitBtn8", QStringLiteral("RzBitBtn8"), QRect(632, 8, 75, 25),
                           QStyle::SP_FileDialogInfoView, 16);
    RzBitBtn9 = iconButton(panel, "RzBitBtn9", QStringLiteral("Reçete"), QRect(712, 8, 75, 25),
                           QStyle::SP_FileDialogContentsView, 16);
}

// Everything is placed at absolute coordinates in area. The constructor later unites the direct
// children's rectangles to size the area and attaches focus filters, so only direct children of
// area are measured and scrolled into view.
void TFmeTabs::buildRecordArea(QWidget* area)
{
    maroonLabel(area, "Label2", QStringLiteral("PNO :"), 4, 2);
    maroonLabel(area, "Label3", QStringLiteral("ADI :"), 106, 2);
    maroonLabel(area, "Label4", QStringLiteral("SOYADI :"), 279, 2);
    maroonLabel(area, "Label6", QStringLiteral("KAYIT TARİHİ :"), 513, 2);
    maroonLabel(area, "Label7", QStringLiteral("ŞİKAYETİ"), 2, 29);
    maroonLabel(area, "Label16", QStringLiteral("DİKKAT EDİLECEKLER"), 354, 29);

    // A line of 152 dots at top 16, between the header fields at top 2 and the captions at top 29.
    auto* Label1 = named(new QLabel(QString(152, QLatin1Char('.')), area), "Label1");
    Label1->setFont(widgets::designFont(QStringLiteral("Arial"), 9, true));
    Label1->setGeometry(3, 16, 760, 14);
    Label1->setAccessibleName(QStringLiteral(" "));

    RzURLLabel1 = named(new widgets::TRzURLLabel(QStringLiteral("RONTGENİ GÖSTER"), area), "RzURLLabel1");
    RzURLLabel1->setFont(widgets::designFont(QStringLiteral("MS Sans Serif"), 11, true));
    RzURLLabel1->move(264, 400);
    RzURLLabel1->adjustSize();
    // The page's handler runs before the label opens its link.
    RzURLLabel1->installEventFilter(this);

    Label15 = named(new QLabel(QStringLiteral("Label15"), area), "Label15");
    Label15->move(8, 592);
    Label15->adjustSize();

    RzLEDDisplay1 = named(new widgets::TRzLEDDisplay(area), "RzLEDDisplay1");
    const QColor face = palette().color(QPalette::Button);
    // The face colour is taken from this frame's palette when the page is built and used for the
    // first two segment colours. A later palette change does not reach the display.
    RzLEDDisplay1->setSegmentColors(face, face, maroon);
    RzLEDDisplay1->setGeometry(392, 395, 387, 25);
    RzLEDDisplay1->setScrolling(true);

    maroonLabel(area, "Label5", QStringLiteral("ÖNERİLER :"), 310, 154);
    maroonLabel(area, "Label8", QStringLiteral("MUAYENE TARİHİ :"), 263, 136);
    maroonLabel(area, "Label9", QStringLiteral("VARSA RONTGEN NO:"), 252, 172);
    maroonLabel(area, "Label10", QStringLiteral("TANI :"), 340, 192);
    maroonLabel(area, "Label11", QStringLiteral("MUAYENE SONRASI"), 257, 210);
    maroonLabel(area, "Label12", QStringLiteral("DÜŞÜNCELER"), 294, 225);

    RzClockStatus1 =
        named(new widgets::TRzClockStatus(QStringLiteral("    hh:nn:ss"), area), "RzClockStatus1");
    RzClockStatus1->setFont(verdana(13, true));
    setColor(RzClockStatus1, QPalette::WindowText, maroon);
    RzClockStatus1->setGeometry(666, 312, 103, 20);

    cxGrid1 = named(new widgets::TDBGrid(area), "cxGrid1");
    cxGrid1->setFont(verdana(11, true));
    cxGrid1->setColumns(
        {{QStringLiteral("ADI"), {}}, {QStringLiteral("SOYADI"), {}}, {QStringLiteral("TARIH"), {}}});
    cxGrid1->setDataSource(DataSource2);
    cxGrid1->setDataReadOnly(true);
    // Its top edge lies below DBMemo1 (top 96 would put the title row and the first records
    // under the memo); the bottom edge stays where it was.
    cxGrid1->setGeometry(3, 136, 250, 284);
    // Only the first two columns get widths; TARIH keeps its default.
    cxGrid1->setColumnWidth(0, 82);
    cxGrid1->setColumnWidth(1, 87);

    EditPno = boundEdit(area, "EditPno", DataSource1, QStringLiteral("PNO"), QRect(38, 2, 61, 21));
    EditPno->setEnabled(false);
    EditHastaAd = boundEdit(area, "EditHastaAd", DataSource1, QStringLiteral("ADI"), QRect(139, 2, 137, 21));
    EditHastaSoyad =
        boundEdit(area, "EditHastaSoyad", DataSource1, QStringLiteral("SOYADI"), QRect(339, 2, 163, 21));
    EditKaytTarihi =
        boundEdit(area, "EditKaytTarihi", DataSource1, QStringLiteral("TARIHI"), QRect(613, 2, 115, 21));
    // EditPno is excluded from this loop: it is disabled instead of read-only and keeps the
    // frame's regular-weight font. None of the four patient fields can be typed in.
    for (widgets::TDBEdit* edit : {EditHastaAd, EditHastaSoyad, EditKaytTarihi}) {
        edit->setFont(verdana(11, true));
        edit->setDataReadOnly(true);
    }

    // Unlike the patient fields, the two memos write to the current examination record.
    DBMemo1 = boundMemo(area, "DBMemo1", DataSource2, QStringLiteral("SIKAYETI"), QRect(2, 44, 347, 88));
    DBMemo4 =
        boundMemo(area, "DBMemo4", DataSource2, QStringLiteral("DIKKATEDILECEKLER"), QRect(354, 44, 417, 87));
    DBMemo1->setFont(verdana(11, true));
    DBMemo4->setFont(verdana(11, true));

    BitBtn3 =
        named(new QPushButton(QStringLiteral("Bu Hasta İçin Yapılması Gereken İşlemleri"), area), "BitBtn3");
    BitBtn3->setFont(widgets::designFont(QStringLiteral("Arial"), 12));
    setColor(BitBtn3, QPalette::ButtonText, QColor(0, 0, 255));
    BitBtn3->setCursor(Qt::PointingHandCursor);
    BitBtn3->setGeometry(78, 605, 27, 22);

    DBNavigator1 = named(new widgets::TDBNavigator(area), "DBNavigator1");
    DBNavigator1->setDataSource(DataSource2);
    DBNavigator1->setGeometry(112, 600, 240, 25);

    DBEdit2 =
        boundEdit(area, "DBEdit2", DataSource2, QStringLiteral("UYGULANACAKLAR"), QRect(382, 154, 267, 21));
    DBEdit3 = boundEdit(area, "DBEdit3", DataSource2, QStringLiteral("TARIH"), QRect(382, 136, 144, 21));

    Button1 = named(new QPushButton(QStringLiteral("Button1"), area), "Button1");
    Button1->setGeometry(0, 568, 75, 25);
    // Starts a new examination record for the current patient, the same as a combo change.
    connect(Button1, &QPushButton::clicked, this, widgets::guarded(this, &TFmeTabs::Button1Click));

    RzButton1 = named(new QPushButton(QStringLiteral("Rn1"), area), "RzButton1");
    RzButton1->setGeometry(0, 608, 75, 25);
    // Runs the same handler as clicking RzURLLabel1 or pressing Return, Enter or Space on it.
    connect(RzButton1, &QPushButton::clicked, this, widgets::guarded(this, &TFmeTabs::RzButton1Click));

    DBEdit4 = boundEdit(area, "DBEdit4", DataSource2, QString(), QRect(382, 172, 267, 21));
    DBEdit5 = boundEdit(area, "DBEdit5", DataSource2, QString(), QRect(382, 190, 267, 21));

    RzBitBtn1 = iconButton(area, "RzBitBtn1", QStringLiteral("Muayene Kayıt"), QRect(663, 136, 111, 33),
                           QStyle::SP_DialogSaveButton, 32);
    // Saves the current examination, or drops it when it has no date.
    connect(RzBitBtn1, &QPushButton::clicked, this, widgets::guarded(this, &TFmeTabs::RzBitBtn1Click));
    RzBitBtn2 = iconButton(area, "RzBitBtn2", QStringLiteral("Muayene Sil"), QRect(663, 170, 110, 33),
                           QStyle::SP_TrashIcon, 32);
    connect(RzBitBtn2, &QPushButton::clicked, this, widgets::guarded(this, &TFmeTabs::RzBitBtn2Click));
    RzBitBtn3 = iconButton(area, "RzBitBtn3", QStringLiteral("Muayene Güncelle"), QRect(666, 204, 107, 33),
                           QStyle::SP_BrowserReload, 32);
    RzBitBtn4 = iconButton(area, "RzBitBtn4", QStringLiteral("Vazgeç"), QRect(666, 270, 107, 33),
                           QStyle::SP_DialogCancelButton, 32);
    // Drops any unposted change to Table2.
    connect(RzBitBtn4, &QPushButton::clicked, this, widgets::guarded(this, &TFmeTabs::RzBitBtn4Click));
    RzBitBtn5 = iconButton(area, "RzBitBtn5", QStringLiteral("RzBitBtn5"), QRect(666, 237, 107, 33),
                           QStyle::SP_FileDialogListView, 32);

    // Bound to the same TARIH field as DBEdit3 beside it. RzBitBtn1Click reads this field to
    // choose between posting and cancelling.
    RzDBDateTimeEdit1 = named(new widgets::TRzDBDateTimeEdit(area), "RzDBDateTimeEdit1");
    RzDBDateTimeEdit1->setDataSource(DataSource2);
    RzDBDateTimeEdit1->setDataField(QStringLiteral("TARIH"));
    RzDBDateTimeEdit1->setCursor(Qt::PointingHandCursor);
    RzDBDateTimeEdit1->setGeometry(524, 136, 125, 21);

    // No data source and no field.
    DBMemo2 = boundMemo(area, "DBMemo2", nullptr, QString(), QRect(382, 208, 267, 172));
}

// No branch consumes an event: each one ends in TFrame::eventFilter.
bool TFmeTabs::eventFilter(QObject* watched, QEvent* event)
{
    // ScrollBox is null until the record area is built, and finderRow is filtered before that
    // happens.
    if (event->type() == QEvent::FocusIn && ScrollBox && watched->isWidgetType() &&
        watched->parent() == ScrollBox->widget()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only Tab and Shift+Tab scroll the view. Focus set by a click or by code leaves the view
        // where it is.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            widgets::scrollIntoView(static_cast<QWidget*>(watched), scrollMargin);
    }
    if (watched == finderRow && event->type() == QEvent::Resize) {
        // Room for the scroll bar only while the row needs it.
        const bool narrow = Panel1->minimumWidth() > finderRow->width();
        // Example: with a minimum width of 793 and a row 700 wide, the height becomes 40 plus the
        // scroll bar's hinted height; at 800 wide it goes back to 40.
        finderRow->setFixedHeight(finderRowHeight +
                                  (narrow ? finderRow->horizontalScrollBar()->sizeHint().height() : 0));
    }
    if (watched == RzURLLabel1) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The release must land inside the label, so a press dragged off the label before
            // release does nothing.
            if (mouse->button() == Qt::LeftButton &&
                RzURLLabel1->rect().contains(mouse->position().toPoint()))
                RzButton1Click();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
                RzButton1Click();
        }
    } else if (event->type() == QEvent::MouseButtonPress && ScrollBox &&
               (watched == ScrollBox->viewport() || watched == ScrollBox->widget())) {
        // Any mouse press that reaches the area or its viewport refreshes the LED display.
        RzLEDDisplay1Click();
    }
    return TFrame::eventFilter(watched, event);
}

// Puts Table2 into edit, then insert, giving a new examination under the current patient, and
// writes the patient's ADI and SOYADI into it. The second pass calls edit() on the new row and
// writes both names again. Nothing here posts the record; RzBitBtn1Click posts or cancels it.
void TFmeTabs::startExamination()
{
    Table2->edit();
    Table2->insert();
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            Table2->edit();
        Table2->fieldByName(QStringLiteral("ADI"))->setAsString(text(Table1, "ADI"));
        Table2->fieldByName(QStringLiteral("SOYADI"))->setAsString(text(Table1, "SOYADI"));
    }
}

void TFmeTabs::Button1Click()
{
    startExamination();
}

void TFmeTabs::cxLookupComboBox2PropertiesChange()
{
    startExamination();
}

void TFmeTabs::RzBitBtn1Click()
{
    // A date typed or set while the focus stayed in its box must count before it is tested.
    if (Table2->state() == db::DataSetState::Edit || Table2->state() == db::DataSetState::Insert)
        Table2->updateRecord();
    // An examination with no date is cancelled rather than stored, so a new record with an empty
    // TARIH is dropped.
    if (Table2->fieldByName(QStringLiteral("TARIH"))->isNull())
        Table2->cancel();
    else
        Table2->post();
}

void TFmeTabs::RzBitBtn2Click()
{
    // Puts Table2 into edit, then deletes the current examination of the current patient.
    Table2->edit();
    Table2->deleteRecord();
}

void TFmeTabs::RzBitBtn4Click()
{
    Table2->cancel();
}

void TFmeTabs::showPatientName()
{
    // Surname, two spaces, then first name from Table1's current record. Example: ADI A and SOYADI
    // B show as "B  A".
    RzLEDDisplay1->setCaption(text(Table1, "SOYADI") + QStringLiteral("  ") + text(Table1, "ADI"));
}

void TFmeTabs::DBNavigatorClick()
{
    showPatientName();
}

void TFmeTabs::RzLEDDisplay1Click()
{
    showPatientName();
}

void TFmeTabs::RzButton1Click()
{
    Label15->setText(text(Table2, "SOYADI"));
    RzURLLabel1->setURL(QStringLiteral("www.") + Label15->text());
    Table2->cancel();
}

} // namespace velorin::clinic
