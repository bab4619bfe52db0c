// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "runtime/Exception.h"

#include <QString>

#include <functional>

namespace velorin::tests {

// The message of the error an action raises, or an empty text when it raises none.
inline QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const velorin::Exception& e) {
        return e.message();
    }
    return {};
}

} // namespace velorin::tests
