// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TApplication.h"

#include "ErrorBox.h"
#include "runtime/Exception.h"

#include <QFont>
#include <QFontDatabase>
#include <exception>
#include <new>

namespace velorin::widgets {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    installFontSubstitutes();
    m_errorHandler = [this](const QString& message) {
        ErrorBox box(m_title, message);
        box.exec();
    };
}

QStringList TApplication::fontSubstitutes(const QString& family)
{
    // Verdana, Tahoma and MS Sans Serif are not installed on Linux, and fontconfig's usual
    // stand-in for all three, DejaVu Sans, is wider than each, so captions drawn in their
    // designed boxes would be cut. DejaVu Sans Condensed keeps Verdana's and Tahoma's look at
    // about Tahoma's width; MS Sans Serif is closest to Arial's metrics, Liberation Sans.
    const auto is = [&family](const char* name) {
        return family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("Verdana") || is("Tahoma"))
        return {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans")};
    if (is("MS Sans Serif"))
        return {QStringLiteral("Liberation Sans")};
    return {};
}

void TApplication::installFontSubstitutes()
{
    for (const char* name : {"Verdana", "Tahoma", "MS Sans Serif"}) {
        const QString family = QLatin1String(name);
        if (!QFontDatabase::hasFamily(family))
            QFont::insertSubstitutions(family, fontSubstitutes(family));
    }
}

TApplication* TApplication::instance()
{
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

void TApplication::setErrorHandler(ErrorHandler handler)
{
    m_errorHandler = std::move(handler);
}

void TApplication::showError(const QString& message) const
{
    if (m_errorHandler)
        m_errorHandler(message);
}

void TApplication::guarded(const std::function<void()>& fn) const
{
    try {
        fn();
    } catch (const velorin::Exception& e) {
        showError(e.message());
    } catch (const std::bad_alloc&) {
        showError(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showError(QStringLiteral("An unknown error occurred"));
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    guarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

} // namespace velorin::widgets
