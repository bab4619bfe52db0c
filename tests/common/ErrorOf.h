// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "runtime/Exception.h"

#include <QString>

#include <functional>

namespace velorin::tests {

// The message of the error of kind E an action raises, or an empty text when it raises none.
// An error of another kind goes on to the caller, so errorOf<EConvertError> also checks the kind.
template <class E = velorin::Exception> QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.message();
    }
    return {};
}

} // namespace velorin::tests
