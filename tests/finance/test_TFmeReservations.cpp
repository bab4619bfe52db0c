// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ExpectedErrors.h"
#include "TestMain.h"
#include "finance/ReservationFrame.h"
#include "widgets/core/THeaderPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

using velorin::finance::TFmeReservations;
using velorin::testing::ExpectedErrors;

namespace {

// Written into each result box before a calculation, so a box that the calculation leaves alone
// still reads "keep". This is what error rows expect.
const QString keep = QStringLiteral("keep");

// Result boxes in the order the instalment calculation writes them.
const QStringList instalmentResults = {"Edit6", "Edit7", "Edit10", "Edit11", "Edit8", "Edit9"};
// The boxes for amount, term, down payment, monthly rate and VAT rate, in the order the page reads
// them; the first one that fails is the one reported.
const QStringList instalmentInputs = {"Edit4", "Edit1", "Edit2", "Edit3", "Edit5"};
// The boxes for the interest difference and the total.
const QStringList interestResults = {"Edit15", "Edit22"};
// The boxes for cash, term and rate.
const QStringList interestInputs = {"Edit20", "Edit19", "Edit17"};

} // namespace

// Drives the reservation page only through its widgets, found by object name. It types into boxes,
// clicks buttons or presses accelerators, and reads the formatted results and the reported errors.
class TestTFmeReservations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test function and each data row gets a fresh page, built with its own locale by
    // makePage.
    void cleanup() { m_page.reset(); }

    void instalment_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("inputs");  // amount, term, down payment, rate, VAT rate
        QTest::addColumn<QStringList>("results"); // Edit6, Edit7, Edit10, Edit11, Edit8, Edit9
        QTest::addColumn<QString>("error");
        const QStringList worked = {"1200", "10", "200", "1", "18"};
        const QStringList unchanged = {keep, keep, keep, keep, keep, keep};
        const QString notFloat = QStringLiteral("'%1' is not a valid floating point value");
        const QString notInt = QStringLiteral("'%1' is not a valid integer value");

        // Results are formatted in the page's locale with group separators and without trailing
        // zeros. Edit6…Edit9 hold the sum, total with VAT, VAT, total before VAT, monthly and
        // maturity difference.
        QTest::newRow("worked example, decimal point")
            << "en_US" << worked << QStringList{"1,055", "1,480.9", "225.9", "1,255", "128.09", "55"} << "";
        QTest::newRow("worked example, decimal comma")
            << "de_DE" << worked << QStringList{"1.055", "1.480,9", "225,9", "1.255", "128,09", "55"} << "";
        // With a rate of 0,5, month i is 100 + 0.5·i, so the sum is 1027.5. 20% VAT of 1227.5
        // gives 245.5, and monthly is (1473 − 200) / 10 = 127.3.
        QTest::newRow("decimal comma input")
            << "tr_TR" << QStringList{"1200", "10", "200", "0,5", "20"}
            << QStringList{"1.027,5", "1.473", "245,5", "1.227,5", "127,3", "27,5"} << "";
        QTest::newRow("term 0 taken as 1")
            << "en_US" << QStringList{"1200", "0", "200", "1", "18"}
            << QStringList{"1,010", "1,427.8", "217.8", "1,210", "1,227.8", "10"} << "";
        // A zero result is shown as an empty box, not as "0": here the sum is 0, and so is the VAT
        // in the "term 100" and "VAT 0" rows.
        QTest::newRow("negative term gives no instalments")
            << "en_US" << QStringList{"1200", "-2", "200", "1", "18"}
            << QStringList{"", "236", "36", "200", "-18", "-1,000"} << "";
        QTest::newRow("term 100") << "en_US" << QStringList{"1000", "100", "0", "1", "0"}
                                  << QStringList{"1,505", "1,505", "", "1,505", "15.05", "505"} << "";
        // A range error leaves every result box untouched.
        QTest::newRow("term 101") << "en_US" << QStringList{"1000", "101", "0", "1", "0"} << unchanged
                                  << "Range check error";
        QTest::newRow("VAT 0") << "en_US" << QStringList{"1200", "10", "200", "1", "0"}
                               << QStringList{"1,055", "1,255", "", "1,255", "105.5", "55"} << "";
        QTest::newRow("amount equal to down payment") << "en_US" << QStringList{"200", "10", "200", "1", "18"}
                                                      << QStringList{"", "236", "36", "200", "3.6", ""} << "";
        // "$A" is read as the integer 10, so the results match the worked example.
        QTest::newRow("hexadecimal term")
            << "en_US" << QStringList{"1200", "$A", "200", "1", "18"}
            << QStringList{"1,055", "1,480.9", "225.9", "1,255", "128.09", "55"} << "";
        // Blanks around a decimal number are accepted, but a term with a trailing blank is refused
        // (see "term with trailing blank"); integer reading is stricter.
        QTest::newRow("blanks around decimal numbers")
            << "en_US" << QStringList{"1200", "10", " 200 ", "  1", "18 "}
            << QStringList{"1,055", "1,480.9", "225.9", "1,255", "128.09", "55"} << "";

        // When every box is empty, only the amount is reported, because reading stops at the first
        // failure.
        QTest::newRow("empty amount")
            << "en_US" << QStringList{"", "", "", "", ""} << unchanged << notFloat.arg("");
        QTest::newRow("blank inside a number")
            << "en_US" << QStringList{"1200", "10", "2 00", "1", "18"} << unchanged << notFloat.arg("2 00");
        // Input must not contain group separators, even though the results are written with them.
        QTest::newRow("thousands separator")
            << "en_US" << QStringList{"1,200", "10", "200", "1", "18"} << unchanged << notFloat.arg("1,200");
        QTest::newRow("decimal point under a comma locale")
            << "de_DE" << QStringList{"1200", "10", "200", "1.5", "18"} << unchanged << notFloat.arg("1.5");
        // The term fails before the down payment "x" is read, so only one message is reported.
        QTest::newRow("term not whole")
            << "en_US" << QStringList{"1200", "10.5", "x", "1", "18"} << unchanged << notInt.arg("10.5");
        QTest::newRow("term with trailing blank")
            << "en_US" << QStringList{"1200", "10 ", "200", "1", "18"} << unchanged << notInt.arg("10 ");
        QTest::newRow("first failing box in reading order")
            << "en_US" << QStringList{"1200", "10", "a", "b", "c"} << unchanged << notFloat.arg("a");
        QTest::newRow("last box fails")
            << "en_US" << QStringList{"1200", "10", "200", "1", "18%"} << unchanged << notFloat.arg("18%");
    }
    // BitBtn1 starts the instalment calculation.
    void instalment() { calculate(instalmentInputs, "BitBtn1", instalmentResults); }

    void interest_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("inputs");  // cash, term, rate
        QTest::addColumn<QStringList>("results"); // Edit15, Edit22
        QTest::addColumn<QString>("error");
        const QStringList unchanged = {keep, keep};
        const QString notFloat = QStringLiteral("'%1' is not a valid floating point value");
        const QString notInt = QStringLiteral("'%1' is not a valid integer value");
        QTest::newRow("worked example")
            << "en_US" << QStringList{"1000", "12", "5"} << QStringList{"50", "1,050"} << "";
        // 2,5% of 1000 gives 25 whatever the term.
        QTest::newRow("decimal comma")
            << "de_DE" << QStringList{"1000", "12", "2,5"} << QStringList{"25", "1.025"} << "";
        // A zero difference is shown as an empty box.
        QTest::newRow("rate 0") << "en_US" << QStringList{"1000", "1", "0"} << QStringList{"", "1,000"} << "";
        QTest::newRow("empty cash") << "en_US" << QStringList{"", "", ""} << unchanged << notFloat.arg("");
        QTest::newRow("empty term") << "en_US" << QStringList{"1000", "", "5"} << unchanged << notInt.arg("");
        // "1,5" is not an integer in any locale, so the term fails before the bad rate is reached.
        QTest::newRow("term read before rate")
            << "en_US" << QStringList{"1000", "1,5", "x"} << unchanged << notInt.arg("1,5");
        QTest::newRow("cash read before term")
            << "en_US" << QStringList{"abc", "x", "5"} << unchanged << notFloat.arg("abc");
        QTest::newRow("bad rate") << "en_US" << QStringList{"1000", "12", "5 %"} << unchanged
                                  << notFloat.arg("5 %");
    }
    void interest() { calculate(interestInputs, "BitBtn2", interestResults); }

    // The accelerator letters come from the button captions, Alt+H for the instalment and Alt+E
    // for interest. They work from whichever box has focus, once the window is active.
    void accelerators()
    {
        makePage(QLocale(QStringLiteral("en_US")));
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));

        // A fresh page: the empty amount is reported and nothing is written.
        {
            ExpectedErrors errors;
            QTest::keyClick(box("Edit2"), Qt::Key_H, Qt::AltModifier);
            // The report may arrive only after keyClick returns, so the check polls until a
            // message is pending.
            QTRY_VERIFY(!errors.pending().isEmpty());
            QCOMPARE(errors.take(), QStringList("'' is not a valid floating point value"));
        }
        // A fresh page starts with empty result boxes, and a failed calculation writes nothing to
        // them.
        QCOMPARE(texts(instalmentResults), QStringList(instalmentResults.size(), QString()));

        fill(instalmentInputs, {"1200", "10", "200", "1", "18"});
        QTest::keyClick(box("Edit5"), Qt::Key_H, Qt::AltModifier);
        QTRY_COMPARE(texts(instalmentResults),
                     QStringList({"1,055", "1,480.9", "225.9", "1,255", "128.09", "55"}));

        fill(interestInputs, {"1000", "12", "5"});
        QTest::keyClick(box("Edit17"), Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(texts(interestResults), QStringList({"50", "1,050"}));
    }

    // No locale is passed, so the page uses the process's regional settings, which main set to
    // German.
    void systemLocaleByDefault()
    {
        // main() set the regional settings to German before the application started.
        m_page = std::make_unique<TFmeReservations>();
        m_page->show();
        fill(instalmentInputs, {"1200", "10", "200", "1", "18"});
        QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
        QCOMPARE(texts(instalmentResults),
                 QStringList({"1.055", "1.480,9", "225,9", "1.255", "128,09", "55"}));
    }

    // The amount box alone replaces its text with "0" whenever a typed edit leaves it empty or
    // adds a blank or an underscore. Digits such as "1200" stay as typed.
    void amountGuard()
    {
        makePage(QLocale(QStringLiteral("en_US")));
        QLineEdit* amount = box("Edit4");
        QTest::keyClicks(amount, QStringLiteral("1200"));
        QCOMPARE(amount->text(), QStringLiteral("1200"));
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QCOMPARE(amount->text(), QStringLiteral("0"));

        // Select all first, so the typed "1" replaces the "0" instead of being appended to it.
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("1"));
        QCOMPARE(amount->text(), QStringLiteral("1"));
        QTest::keyClick(amount, Qt::Key_Space);
        QCOMPARE(amount->text(), QStringLiteral("0"));
        QTest::keyClicks(amount, QStringLiteral("12_"));
        QCOMPARE(amount->text(), QStringLiteral("0"));

        // No other box has the guard.
        QLineEdit* downPayment = box("Edit2");
        // The down payment takes any characters and may be left empty; bad text is caught only
        // when a calculation runs.
        QTest::keyClicks(downPayment, QStringLiteral("1 0_"));
        QCOMPARE(downPayment->text(), QStringLiteral("1 0_"));
        QTest::keyClick(downPayment, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(downPayment, Qt::Key_Backspace);
        QCOMPARE(downPayment->text(), QString());
    }

    void tabOrder()
    {
        makePage(QLocale(QStringLiteral("en_US")));
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        // The tab order does not follow screen position: after BitBtn1 it walks the instalment
        // boxes roughly backwards, then the interest panel.
        const QStringList expected = {"BitBtn1", "Edit8",  "Edit7",  "Edit6",  "Edit9",  "Edit5",
                                      "Edit3",   "Edit2",  "Edit1",  "Edit4",  "Edit10", "Edit11",
                                      "BitBtn2", "Edit15", "Edit17", "Edit19", "Edit20", "Edit22"};
        // Start from a known widget. The loop then presses Tab once for each entry after the first
        // and records where focus lands.
        button("BitBtn1")->setFocus();
        QStringList reached{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, expected);
    }

    void components()
    {
        makePage(QLocale(QStringLiteral("en_US")));
        auto* header = m_page->findChild<velorin::widgets::THeaderPanel*>(QStringLiteral("pnlHeader"));
        QVERIFY(header);
        QCOMPARE(header->text(), QStringLiteral("Araçlar"));

        auto* tabs = m_page->findChild<QTabWidget*>(QStringLiteral("RzPageControl1"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Finansal Araçlar"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("TabSheet2"));
        // The first tab is current on a new page, and the second tab is empty.
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
        QVERIFY(tabs->font().bold());
        tabs->setCurrentIndex(1);
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TabSheet2"));
        QVERIFY(tabs->currentWidget()->children().isEmpty());

        QCOMPARE(label("Panel3")->text(), QStringLiteral("Vadeli Ödeme Hesapları"));
        QCOMPARE(label("Panel4")->text(), QStringLiteral("Faiz Hesapları"));
        // The two panels sit side by side with equal sizes.
        QCOMPARE(m_page->findChild<QWidget*>(QStringLiteral("Panel1"))->geometry(), QRect(1, 36, 273, 305));
        QCOMPARE(m_page->findChild<QWidget*>(QStringLiteral("Panel2"))->geometry(), QRect(281, 36, 273, 305));

        // Each box is named by the label beside it.
        const QList<QPair<QString, QString>> captions = {{"Edit4", "Hesaplanacak Tutar"},
                                                         {"Edit1", "Vade (Ay)"},
                                                         {"Edit2", "Peşinat"},
                                                         {"Edit3", "Aylık Faiz Oranı"},
                                                         {"Edit5", "K. D. V. Oranı"},
                                                         {"Edit9", "Vade Farkı"},
                                                         {"Edit6", "Taksit Tutarı"},
                                                         {"Edit11", "Toplam"},
                                                         {"Edit10", "K. D. V."},
                                                         {"Edit8", "Aylık Taksit"},
                                                         {"Edit7", "K.D.V. li Toplam"},
                                                         {"Edit20", "Peşin Tutar"},
                                                         {"Edit19", "Vade"},
                                                         {"Edit17", "Faiz Oranı"},
                                                         {"Edit15", "Vade Farkı"},
                                                         {"Edit22", "Toplam"}};
        // Each box must have a label whose buddy is that box, on the same row. Every box starts
        // empty.
        for (const auto& [edit, caption] : captions) {
            const QList<QLabel*> labels = box(edit)->parentWidget()->findChildren<QLabel*>();
            const auto it = std::find_if(labels.begin(), labels.end(),
                                         [&, e = edit](QLabel* l) { return l->buddy() == box(e); });
            QVERIFY2(it != labels.end(), qPrintable(edit));
            QCOMPARE((*it)->text(), caption);
            QCOMPARE((*it)->y(), box(edit)->y());
            QVERIFY(box(edit)->text().isEmpty());
        }
        QCOMPARE(box("Edit4")->size(), QSize(134, 21));
        QCOMPARE(box("Edit6")->size(), QSize(135, 23));
        // Edit6 shows red text and stays editable even though it holds a result.
        QCOMPARE(box("Edit6")->palette().color(QPalette::Text), QColor(Qt::red));
        QVERIFY(!box("Edit6")->isReadOnly());

        for (const char* name : {"BitBtn1", "BitBtn2"}) {
            QPushButton* b = button(name);
            QCOMPARE(b->size(), QSize(244, 25));
            // Each button glyph must be opaque in the centre, transparent in the corner and
            // different in its disabled form.
            const QImage glyph = b->icon().pixmap(16, 16).toImage();
            const QImage disabled = b->icon().pixmap(16, 16, QIcon::Disabled).toImage();
            QVERIFY(!glyph.isNull());
            QVERIFY(glyph.pixelColor(8, 8).alpha() > 0);
            QVERIFY(glyph.pixelColor(0, 0).alpha() == 0);
            QVERIFY(glyph != disabled);
        }
        // The & marks the accelerator letter that accelerators() presses.
        QCOMPARE(button("BitBtn1")->text(), QStringLiteral("&Hesapla"));
        QCOMPARE(button("BitBtn2")->text(), QStringLiteral("H&esapla"));
    }

private:
    // One row of a calculation's table: types the inputs, marks the result boxes, clicks the
    // calculation's button and compares the results and the error reported.
    void calculate(const QStringList& inputNames, const char* buttonName, const QStringList& resultNames)
    {
        // The columns come from the current row of whichever _data function belongs to the running
        // test.
        QFETCH(QString, locale);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, results);
        QFETCH(QString, error);
        makePage(QLocale(locale));
        // Created before the click so that it collects what the calculation reports. take() must
        // return exactly the row's single message, or nothing.
        ExpectedErrors errors;
        // Filling the result boxes with "keep" lets a box the calculation never wrote be told
        // apart from one written as empty.
        fill(resultNames, QStringList(resultNames.size(), keep));
        fill(inputNames, inputs);
        // The click runs the calculation before returning, so results and errors are compared at
        // once, without polling.
        QTest::mouseClick(button(buttonName), Qt::LeftButton);
        QCOMPARE(texts(resultNames), results);
        QCOMPARE(errors.take(), error.isEmpty() ? QStringList() : QStringList(error));
    }
    void makePage(const QLocale& locale)
    {
        // No parent is given; the page is owned by m_page and destroyed in cleanup.
        m_page = std::make_unique<TFmeReservations>(nullptr, locale);
        m_page->show();
    }
    QLineEdit* box(const QString& name) const
    {
        auto* b = m_page->findChild<QLineEdit*>(name);
        // The assertion only fires in debug builds; otherwise an unknown name returns null.
        Q_ASSERT(b);
        return b;
    }
    QPushButton* button(const char* name) const
    {
        auto* b = m_page->findChild<QPushButton*>(QLatin1String(name));
        Q_ASSERT(b);
        return b;
    }
    QLabel* label(const char* name) const
    {
        auto* l = m_page->findChild<QLabel*>(QLatin1String(name));
        Q_ASSERT(l);
        return l;
    }
    // Types each text into its empty box, key by key.
    void fill(const QStringList& names, const QStringList& values) const
    {
        // values must have at least as many entries as names.
        for (qsizetype i = 0; i < names.size(); ++i) {
            QLineEdit* b = box(names[i]);
            // Clearing in code leaves the amount box empty (the "empty amount" row relies on
            // this). Typing key by key then passes each key through the box's own handling, as a
            // user's would.
            b->clear();
            QTest::keyClicks(b, values[i]);
        }
    }
    QStringList texts(const QStringList& names) const
    {
        QStringList out;
        // The texts are returned in the order of names, matching the expected lists.
        for (const QString& name : names)
            out << box(name)->text();
        return out;
    }

    // Replaced by makePage in each test and reset after it.
    std::unique_ptr<TFmeReservations> m_page;
};

int main(int argc, char** argv)
{
    // The page's default regional settings are the user's; make them German here.
    qputenv("LC_ALL", "de_DE.UTF-8");
    return velorin::testing::runWidgetTests(argc, argv, &velorin::testing::makeTest<TestTFmeReservations>);
}

#include "test_TFmeReservations.moc"
