// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// Loaded into the installed program with LD_PRELOAD, so the program itself stays as shipped.
// Once the main window is up it works the real controls and reports on standard output:
//   VELORIN_PROBE=lookup : the window's identity, a word looked up on each dictionary page,
//                          then the examination page opened, which is expected to fail
//   VELORIN_PROBE=clinic : the examination page opened, expected to work
// then it closes the main window as the user would (which saves the settings).
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

void say(const QString& line)
{
    QString flat = line;
    flat.replace(QLatin1Char('\n'), QLatin1String(" / "));
    std::fputs(qPrintable(flat + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name)
            return w;
    }
    return nullptr;
}

QMessageBox* visibleMessageBox()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Steps run one after the other; each polls until its condition holds.
class Probe : public QObject
{
public:
    explicit Probe(QObject* parent) : QObject(parent)
    {
        const QByteArray mode = qgetenv("VELORIN_PROBE");
        m_steps.push_back([this] { return mainWindowShown(); });
        if (mode == "lookup") {
            m_steps.push_back([this] { return lookUp("actCustomFraming", "FmeCustomFraming", "casa"); });
            m_steps.push_back([this] { return lookUp("actEdits", "FmeEdits", "house"); });
        }
        m_steps.push_back([this] { return openExaminations(); });
        m_steps.push_back([this] { return closeMainWindow(); });
        connect(&m_timer, &QTimer::timeout, this, &Probe::tick);
        m_timer.start(50);
        // The whole run is bounded, so a program that hangs fails the test rather than stalling it.
        QTimer::singleShot(60000, this, [this] {
            const QWidget* focus = QApplication::focusWidget();
            say(QStringLiteral("timeout|step %1|active=%2|focus=%3")
                    .arg(m_step)
                    .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                      : QString())
                    .arg(focus ? focus->objectName() : QString()));
            ::_exit(3);
        });
    }

private:
    void tick()
    {
        if (m_step < m_steps.size() && m_steps[m_step]())
            ++m_step;
    }

    // From its own event, so that the polling timer keeps running while an error's message
    // box waits in a nested event loop (Qt never re-enters a timer's own handler).
    void trigger(QAction* action) { QTimer::singleShot(0, action, &QAction::trigger); }

    bool mainWindowShown()
    {
        QWidget* main = topLevel(QStringLiteral("frmMain"));
        if (!main || !main->isVisible())
            return false;
        // The pages learn of the user's focus only in an active window, as after a click on it.
        main->activateWindow();
        if (QApplication::activeWindow() != main)
            return false;
        say(QStringLiteral("identity|%1|app icon=%2|window icon=%3")
                .arg(QGuiApplication::desktopFileName())
                .arg(QGuiApplication::windowIcon().availableSizes().isEmpty() ? 0 : 1)
                .arg(main->windowIcon().isNull() ? 0 : 1));
        return true;
    }

    bool lookUp(const char* action, const char* page, const QString& word)
    {
        QWidget* main = topLevel(QStringLiteral("frmMain"));
        QWidget* frame = main->findChild<QWidget*>(QLatin1String(page));
        if (!frame) {
            if (QMessageBox* box = visibleMessageBox()) {
                say(QStringLiteral("error|%1").arg(box->text()));
                box->accept();
                return true;
            }
            if (!m_triggered) {
                m_triggered = true;
                trigger(main->findChild<QAction*>(QLatin1String(action)));
            }
            return false;
        }
        auto* edit = frame->findChild<QLineEdit*>(QStringLiteral("yulFindEdit1"));
        if (!m_typed) {
            m_typed = true;
            edit->setFocus();
            for (const QChar c : word) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(edit, &press);
                QApplication::sendEvent(edit, &release);
            }
            return false;
        }
        auto* grid = frame->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"));
        const QAbstractItemModel* model = grid->model();
        const int rows = model->rowCount();
        if (rows == 0)
            return false;
        for (int row = 0; row < rows; ++row) {
            if (!model->index(row, 0).data().toString().startsWith(word, Qt::CaseInsensitive))
                return false;
        }
        QString translation;
        for (const QPlainTextEdit* memo : frame->findChildren<QPlainTextEdit*>()) {
            if (memo->isVisible() && !memo->toPlainText().isEmpty())
                translation = memo->toPlainText();
        }
        if (translation.isEmpty())
            return false;
        say(QStringLiteral("lookup|%1|%2|rows=%3|first=%4|translation=%5")
                .arg(QLatin1String(action), edit->text())
                .arg(rows)
                .arg(model->index(0, 0).data().toString(), translation.left(80)));
        m_triggered = m_typed = false;
        return true;
    }

    bool openExaminations()
    {
        QWidget* main = topLevel(QStringLiteral("frmMain"));
        if (QMessageBox* box = visibleMessageBox()) {
            say(QStringLiteral("error|%1").arg(box->text()));
            box->accept();
            return true;
        }
        if (main->findChild<QWidget*>(QStringLiteral("FmeTabs"))) {
            say(QStringLiteral("tabs|opened"));
            return true;
        }
        if (!m_triggered) {
            m_triggered = true;
            trigger(main->findChild<QAction*>(QStringLiteral("actTabs")));
        }
        return false;
    }

    bool closeMainWindow()
    {
        say(QStringLiteral("closing"));
        topLevel(QStringLiteral("frmMain"))->close();
        return true;
    }

    std::vector<std::function<bool()>> m_steps;
    std::size_t m_step = 0;
    bool m_triggered = false;
    bool m_typed = false;
    QTimer m_timer;
};

void startProbe()
{
    QTimer::singleShot(0, qApp, [] { new Probe(qApp); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
