// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// After every kind of move on the examination page, the grid's highlighted row, its current
// record mark, the bound boxes and the record that "Muayene Sil" deletes are one record.
#include "ExaminationSession.h"
#include "TestMain.h"
#include "db/Table.h"
#include "widgets/data/TDBEdit.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TDBMemo.h"
#include "widgets/data/TDBNavigator.h"
#include "widgets/data/TcxLookupComboBox.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <map>
#include <set>
#include <tuple>

using namespace velorin;
using Nav = velorin::widgets::TDBNavigator;

namespace {

// Every examination has a complaint of its own, so the complaint names the record.
void fill(const ClinicFolder& clinic)
{
    // Doğan (PNO 101) gets three examinations, Ayşe (102) one and Mehmet (103) none. Each move
    // below clicks among Doğan's three complaints.
    clinic.addPatient(1, 101, QStringLiteral("Doğan"), QStringLiteral("Gök"));
    clinic.addPatient(2, 102, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
    clinic.addPatient(3, 103, QStringLiteral("Mehmet"), QStringLiteral("Öztürk"));
    // Unlike addExamination, this also sets SIKAYETI. NO is not given, so storedRecords reads back
    // whatever number the file assigned.
    const auto add = [&clinic](int pno, const char* name, const char* surname, const char* date,
                               const char* complaint) {
        clinic.run(QStringLiteral("YAPGEREK.DB"),
                   QStringLiteral("INSERT INTO YAPGEREK (PNO, ADI, SOYADI, TARIH, SIKAYETI) "
                                  "VALUES (%1, '%2', '%3', '%4', '%5');")
                       .arg(pno)
                       .arg(QString::fromUtf8(name), QString::fromUtf8(surname), QLatin1String(date),
                            QString::fromUtf8(complaint)));
    };
    add(101, "Doğan", "Gök", "2024-02-09", "Sırt ağrısı");
    add(101, "Doğan", "Gök", "2024-02-23", "Baş ağrısı");
    add(101, "Doğan", "Gök", "2024-03-08", "Mide bulantısı");
    add(102, "Ayşe", "Yılmaz", "2024-01-22", "Öksürük");
}

using Record = std::tuple<qint64, QString, QString>; // NO, SIKAYETI, TARIH

// Every examination in the file, read with SQLite itself.
std::set<Record> storedRecords(const ClinicFolder& clinic)
{
    std::set<Record> records;
    sqlite3* db = nullptr;
    sqlite3_open_v2(clinic.dataPath(QStringLiteral("YAPGEREK.DB")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // Every row is read. The std::set orders the tuples by NO first, and the sorted order is what
    // set_difference in the test relies on.
    sqlite3_prepare_v2(db, "SELECT NO, SIKAYETI, TARIH FROM YAPGEREK", -1, &stmt, nullptr);
    const auto text = [stmt](int column) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        // A NULL column becomes an empty string, so each tuple field is text.
        return value ? QString::fromUtf8(value) : QString();
    };
    while (sqlite3_step(stmt) == SQLITE_ROW)
        records.emplace(sqlite3_column_int64(stmt, 0), text(1), text(2));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return records;
}

widgets::TDBGrid* grid(const Session& s)
{
    return s.control<widgets::TDBGrid>("cxGrid1");
}

// The position of SIKAYETI among the examination table's fields, which is the column argument that
// valueAt expects.
int complaintField(const Session& s)
{
    return s.page->examinations()->fieldByName(QStringLiteral("SIKAYETI"))->index();
}

// The grid row of the examination with that complaint; -1 when there is none.
int rowOf(const Session& s, const QString& complaint)
{
    // Walks the table's records, not the grid model, and takes a record's index as its grid row.
    // The first record with that complaint wins.
    const db::Table* t = s.page->examinations();
    for (int row = 0; row < t->recordCount(); ++row) {
        if (t->valueAt(row, complaintField(s)) == complaint)
            return row;
    }
    return -1;
}

void clickRow(const Session& s, const QString& complaint)
{
    const int row = rowOf(s, complaint);
    // On failure, QVERIFY2 returns only from this helper. The test notices the failure afterwards
    // through QTest::currentTestFailed.
    QVERIFY2(row >= 0, qPrintable(complaint));
    widgets::TDBGrid* g = grid(s);
    // The grid scrolls first, so that visualRect gives a rectangle inside its viewport for the
    // row.
    g->scrollTo(g->model()->index(row, 0));
    // Clicks the middle of column 1 through clickAt, which also scrolls the page's record area and
    // checks that no other widget covers the point.
    s.clickAt(g->viewport(), g->visualRect(g->model()->index(row, 1)).center());
}

void pressInGrid(const Session& s, std::initializer_list<Qt::Key> keys)
{
    widgets::TDBGrid* g = grid(s);
    // Focus is given directly, without a click, so no row is chosen by the act of focusing. The
    // comparison proves that the grid really took the focus.
    g->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
    for (const Qt::Key key : keys)
        QTest::keyClick(g, key);
}

// Opens the finder's list with a click and clicks the patient's row.
void chooseInFinder(const Session& s, const QString& name)
{
    auto* finder = s.control<widgets::TcxLookupComboBox>("cxLookupComboBox2");
    // A click in the middle of the box opens its list. QTRY_VERIFY then waits for the list to
    // show.
    QTest::mouseClick(finder, Qt::LeftButton, {}, finder->rect().center());
    QTableView* list = finder->listView();
    QTRY_VERIFY(list->isVisible());
    // The list ignores a release this soon after it opened: it would be the opening click's.
    QTest::qWait(QApplication::doubleClickInterval());
    // Compares the name exactly with column 0 of each list row.
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data().toString() == name) {
            list->scrollTo(index);
            const QPoint at = list->visualRect(index).center();
            QTest::mouseMove(list->viewport(), at);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            // The list closing shows that the click chose the row.
            QTRY_VERIFY(!list->isVisible());
            return;
        }
    }
    // Reached only when no row holds the name.
    QFAIL(qPrintable(QStringLiteral("no %1 in the finder").arg(name)));
}

void startWith(const Session& s, const QString& complaint)
{
    s.startWithComplaint(complaint);
}

using Move = std::function<void(const Session&)>;

// Built once, on the first call. The std::map sorts the names, so data rows run in alphabetical
// order. Each name is also the key that the test uses to look up its move.
const std::map<QString, Move>& moves()
{
    static const std::map<QString, Move> all = {
        {QStringLiteral("click on a row"),
         [](const Session& s) { clickRow(s, QStringLiteral("Baş ağrısı")); }},
        {QStringLiteral("click on a row while a record is pending"),
         [](const Session& s) {
             // The new record, with complaint yeni, is still pending when another row is clicked.
             startWith(s, QStringLiteral("yeni"));
             clickRow(s, QStringLiteral("Mide bulantısı"));
         }},
        {QStringLiteral("click on the first row while a record is pending"),
         [](const Session& s) {
             // Goes to Mide bulantısı first, so the pending record begins away from Sırt ağrısı,
             // the row the final click jumps to.
             clickRow(s, QStringLiteral("Mide bulantısı"));
             startWith(s, QStringLiteral("yeni"));
             clickRow(s, QStringLiteral("Sırt ağrısı"));
         }},
        {QStringLiteral("keys"),
         [](const Session& s) {
             // Down moves one row, End goes to the last row and Up steps back one, all with the
             // grid focused.
             pressInGrid(s, {Qt::Key_Down, Qt::Key_End, Qt::Key_Up});
         }},
        {QStringLiteral("keys while a record is pending"),
         [](const Session& s) {
             startWith(s, QStringLiteral("yeni"));
             // Two Down presses while the inserted record is pending.
             pressInGrid(s, {Qt::Key_Down, Qt::Key_Down});
         }},
        {QStringLiteral("page keys while a record is pending"),
         [](const Session& s) {
             clickRow(s, QStringLiteral("Baş ağrısı"));
             startWith(s, QStringLiteral("yeni"));
             // PageDown from Baş ağrısı while a record is pending.
             pressInGrid(s, {Qt::Key_PageDown});
         }},
        {QStringLiteral("new record started"),
         [](const Session& s) {
             clickRow(s, QStringLiteral("Baş ağrısı"));
             // Button1 with nothing typed, so the current record is a fresh, empty one.
             s.clickButton("Button1");
         }},
        {QStringLiteral("pending record settled by the next start"),
         [](const Session& s) {
             clickRow(s, QStringLiteral("Mide bulantısı"));
             startWith(s, QStringLiteral("yeni"));
             // A second Button1 while the first new record is still pending.
             s.clickButton("Button1");
         }},
        {QStringLiteral("saved with a date"),
         [](const Session& s) {
             startWith(s, QStringLiteral("yeni"));
             s.typeInto("DBEdit3", QStringLiteral("2024-02-15"));
             // Per the move's name, RzBitBtn1 saves the new record after a date has been typed
             // into DBEdit3.
             s.clickButton("RzBitBtn1");
         }},
        {QStringLiteral("patient changed and back with the navigator"),
         [](const Session& s) {
             clickRow(s, QStringLiteral("Baş ağrısı"));
             startWith(s, QStringLiteral("yeni"));
             // The DBNavigator buttons are clicked straight through QTest, which skips the
             // scrolling and the covered-widget check that click does.
             QTest::mouseClick(s.control<Nav>("DBNavigator")->button(Nav::nbNext), Qt::LeftButton);
             QTest::mouseClick(s.control<Nav>("DBNavigator")->button(Nav::nbPrior), Qt::LeftButton);
         }},
        {QStringLiteral("patient chosen in the finder"),
         [](const Session& s) {
             clickRow(s, QStringLiteral("Baş ağrısı"));
             startWith(s, QStringLiteral("yeni"));
             // Changes the patient through the finder while the new record is pending.
             chooseInFinder(s, QStringLiteral("Ayşe"));
         }},
        {QStringLiteral("delete"),
         [](const Session& s) {
             clickRow(s, QStringLiteral("Baş ağrısı"));
             // RzBitBtn2 deletes Baş ağrısı here. The test then presses the same button once more
             // on whatever record is current.
             s.clickButton("RzBitBtn2");
         }},
        {QStringLiteral("cancel"),
         [](const Session& s) {
             clickRow(s, QStringLiteral("Mide bulantısı"));
             startWith(s, QStringLiteral("yeni"));
             // RzBitBtn4 is pressed while the new record from Mide bulantısı is pending.
             s.clickButton("RzBitBtn4");
         }},
        {QStringLiteral("cancel of an edit on the record navigator"),
         [](const Session& s) {
             clickRow(s, QStringLiteral("Baş ağrısı"));
             s.clickNavigator("DBNavigator1", Nav::nbEdit);
             s.typeInto("DBMemo1", QStringLiteral(" ve ateş"));
             // Edit, a typed change to the memo, then Cancel, all through the examinations' own
             // navigator.
             s.clickNavigator("DBNavigator1", Nav::nbCancel);
         }},
        {QStringLiteral("record navigator moves while a record is pending"),
         [](const Session& s) {
             clickRow(s, QStringLiteral("Baş ağrısı"));
             startWith(s, QStringLiteral("yeni"));
             s.clickNavigator("DBNavigator1", Nav::nbNext);
         }},
        {QStringLiteral("record navigator edit"),
         [](const Session& s) {
             clickRow(s, QStringLiteral("Mide bulantısı"));
             // Leaves the record in edit state, not insert state, so the final delete must remove
             // a stored record.
             s.clickNavigator("DBNavigator1", Nav::nbEdit);
         }},
    };
    return all;
}

} // namespace

class TestCurrentExamination : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One data row per move, with the move's name as both its tag and its value.
    void highlightMarkBoxesAndDeleteActOnOneRecord_data()
    {
        QTest::addColumn<QString>("move");
        for (const auto& [name, move] : moves())
            QTest::newRow(qPrintable(name)) << name;
    }
    void highlightMarkBoxesAndDeleteActOnOneRecord()
    {
        QFETCH(QString, move);
        // Each row gets a fresh clinic folder and window, so no move sees the records another move
        // changed.
        Session s(fill);
        moves().at(move)(s);
        // A failed check inside a helper returns only from that helper, so the move may have
        // stopped partway. The remaining checks are skipped.
        if (QTest::currentTestFailed())
            return;

        db::Table* t = s.page->examinations();
        widgets::TDBGrid* g = grid(s);
        const QAbstractItemModel* model = g->model();
        // The table's current record is the reference that every later check compares with.
        const int current = t->currentRow();
        QVERIFY(current >= 0);

        // The highlight and the grid's own current cell.
        const QModelIndexList selected = g->selectionModel()->selectedRows();
        // Exactly one row is selected, and it is the current one.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), current);
        QCOMPARE(g->currentIndex().row(), current);
        // The current record mark, on that row alone.
        QList<int> marked;
        // A row counts as marked when its vertical header text is non-empty, and only the current
        // row may be.
        for (int row = 0; row < model->rowCount(); ++row) {
            if (!model->headerData(row, Qt::Vertical).toString().isEmpty())
                marked << row;
        }
        QCOMPARE(marked, QList<int>{current});
        // The row shows in the grid.
        QVERIFY(g->viewport()->rect().intersects(g->visualRect(model->index(current, 0))));
        // The bound boxes show that row's record.
        const QString complaint = t->valueAt(current, complaintField(s)).toString();
        QCOMPARE(s.control<widgets::TDBMemo>("DBMemo1")->toPlainText(), complaint);
        // DBEdit3 must show the same text as the grid's column 2 for that row.
        QCOMPARE(s.control<widgets::TDBEdit>("DBEdit3")->text(), model->index(current, 2).data().toString());

        // "Muayene Sil" deletes that record, or drops it when it is a new one.
        const bool isNew = t->state() == db::DataSetState::Insert;
        const std::set<Record> before = storedRecords(s.clinic);
        s.clickButton("RzBitBtn2");
        const std::set<Record> after = storedRecords(s.clinic);
        std::vector<Record> gone;
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                            std::back_inserter(gone));
        // This holds only if no record appeared. For example, with 4 records before and 1 gone,
        // exactly 3 may remain.
        QCOMPARE(after.size() + gone.size(), before.size());
        if (isNew) {
            // A record that was only pending has nothing stored, so deleting it must leave the
            // file unchanged.
            QVERIFY(gone.empty());
        } else {
            QCOMPARE(gone.size(), std::size_t(1));
            // The one stored record removed must carry the complaint that the boxes showed.
            QCOMPARE(std::get<1>(gone.front()), complaint);
        }
    }
};

VELORIN_TEST_MAIN(TestCurrentExamination)

#include "test_CurrentExamination.moc"
