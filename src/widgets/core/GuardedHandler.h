// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "TApplication.h"

#include <type_traits>
#include <utility>

namespace velorin::widgets {

// Wraps one of our handlers where Qt calls it (a slot, a timer's timeout, a lambda given
// to connect): whatever it throws is reported through the application's error handler
// right there, so no exception unwinds through Qt's own frames, whose clean-up would be
// skipped. Without a TApplication (tests of plain classes) the handler runs unguarded.
template <class Handler> class GuardedHandler
{
public:
    explicit GuardedHandler(Handler handler) : m_handler(std::move(handler)) {}

    // Callable with exactly the arguments the handler takes, so that connect() passes the
    // signal's arguments the handler wants and no more.
    template <class... Args>
    auto operator()(Args&&... args) const
        -> decltype(void(std::declval<const Handler&>()(std::forward<Args>(args)...)))
    {
        const TApplication* app = TApplication::instance();
        if (!app) {
            m_handler(std::forward<Args>(args)...);
            return;
        }
        app->guarded([&] { m_handler(std::forward<Args>(args)...); });
    }

private:
    Handler m_handler;
};

template <class Handler> GuardedHandler<std::decay_t<Handler>> guarded(Handler&& handler)
{
    return GuardedHandler<std::decay_t<Handler>>(std::forward<Handler>(handler));
}

// A member function as a guarded handler: connect(button, &QPushButton::clicked, this,
// guarded(this, &TPage::ButtonClick)).
template <class Object, class Class, class... Params>
auto guarded(Object* object, void (Class::*method)(Params...))
{
    static_assert(std::is_base_of_v<Class, Object>, "the method must belong to the object");
    return guarded(
        [object, method](Params... params) { (object->*method)(std::forward<Params>(params)...); });
}

} // namespace velorin::widgets
