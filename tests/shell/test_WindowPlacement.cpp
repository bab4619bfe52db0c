// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// The main window comes back where it was left, restart after restart. Under a window
// manager that draws a title bar (openbox on a private Xvfb display, when both are installed)
// the frame is known only after the window shows; elsewhere the offscreen platform's own
// window frame stands for it.
#include "TestMain.h"
#include "shell/MainForm.h"
#include "shell/PageRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using velorin::shell::PageRegistry;
using velorin::shell::TfrmMain;

namespace {

constexpr int kRestarts = 5;

// Xvfb on a display it picks itself, with openbox managing its windows.
class XDisplay
{
public:
    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty();
    }

    XDisplay()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // -displayfd: the server finds a free display and writes its number when it is ready.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        if (!m_server.waitForStarted(10000))
            return;
        while (m_display.isEmpty() && m_server.waitForReadyRead(10000))
            m_display = QString::fromLatin1(m_server.readAllStandardOutput()).trimmed();
        if (m_display.isEmpty())
            return;
        m_display.prepend(QLatin1Char(':'));
        m_manager.setProcessEnvironment(environment());
        m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        m_manager.waitForStarted(10000);
    }
    ~XDisplay()
    {
        for (QProcess* p : {&m_manager, &m_server}) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
        }
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ready() const { return !m_display.isEmpty() && managerRuns(); }
    bool managerRuns() const { return m_manager.state() == QProcess::Running; }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        return env;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
};

// Where the frame lay in one run of the probe, with the window manager's frame around it.
// On a loaded machine Qt now and then never learns the frame openbox drew (the window is
// framed, Qt reports none): such a run says nothing about the placement, so the settings it
// saved are put back and the run is made again.
QPoint probeRun(const XDisplay& x, const QString& settings, const QPoint* moveTo)
{
    QFile file(settings);
    const bool existed = file.open(QIODevice::ReadOnly);
    const QByteArray before = existed ? file.readAll() : QByteArray();
    file.close();
    QStringList args{settings};
    if (moveTo)
        args << QString::number(moveTo->x()) << QString::number(moveTo->y());
    for (int attempt = 1; attempt <= 3; ++attempt) {
        QProcess probe;
        probe.setProcessEnvironment(x.environment());
        probe.start(QStringLiteral(PLACEMENT_PROBE), args);
        if (!probe.waitForFinished(90000) || probe.exitCode() != 0) {
            qWarning("probe failed: %s", probe.readAllStandardError().constData());
            return {-1, -1};
        }
        const QString out = QString::fromLatin1(probe.readAllStandardOutput());
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("frame=(-?\\d+),(-?\\d+) framed=1")).match(out);
        if (m.hasMatch())
            return {m.captured(1).toInt(), m.captured(2).toInt()};
        qWarning("probe said: %s%s (window manager %s)", qPrintable(out.trimmed()),
                 probe.readAllStandardError().constData(), x.managerRuns() ? "running" : "gone");
        if (!x.managerRuns())
            break;
        if (existed) {
            if (!file.open(QIODevice::WriteOnly) || file.write(before) != before.size())
                break;
            file.close();
        } else {
            file.remove();
        }
    }
    return {-1, -1};
}

// The same run in this process, on the offscreen platform and its window frame.
QPoint offscreenRun(const QString& settings, const QPoint* moveTo)
{
    PageRegistry registry;
    TfrmMain window(registry, settings);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {-1, -1};
    if (moveTo)
        window.move(*moveTo);
    const QPoint frame = window.frameGeometry().topLeft();
    window.close();
    return frame;
}

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void comesBackWhereItWasLeft_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("left where it opened") << false;
        QTest::newRow("moved to 100, 60") << true;
    }
    void comesBackWhereItWasLeft()
    {
        QFETCH(bool, moved);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("velorin.ini"));
        const QPoint target(100, 60);
        std::unique_ptr<XDisplay> x;
        if (XDisplay::available()) {
            x = std::make_unique<XDisplay>();
            QVERIFY2(x->ready(), "Xvfb and openbox are installed but did not start");
        } else {
            qInfo("No Xvfb and openbox: the offscreen platform's window frame stands for a window manager's");
        }
        const auto run = [&](const QPoint* moveTo) {
            return x ? probeRun(*x, settings, moveTo) : offscreenRun(settings, moveTo);
        };
        const QPoint first = run(moved ? &target : nullptr);
        QCOMPARE(first, moved ? target : QPoint(342, 158));
        for (int restart = 1; restart <= kRestarts; ++restart)
            QCOMPARE(run(nullptr), first);
    }
};

VELORIN_TEST_MAIN(TestWindowPlacement)

#include "test_WindowPlacement.moc"
