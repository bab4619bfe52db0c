// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The address sanitizer reserves terabytes of address space as a program starts, so a program
// built with it cannot start under a memory limit: a test whose outcome depends on the limit
// skips itself there; where the limit is only a safety net, it is left off.
namespace velorin::testing {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
} // namespace velorin::testing

#if defined(__SANITIZE_ADDRESS__)
#define VELORIN_SKIP_UNDER_ADDRESS_SANITIZER()                                                               \
    QSKIP("built with the address sanitizer, which cannot start a program under a memory limit")
#else
#define VELORIN_SKIP_UNDER_ADDRESS_SANITIZER()                                                               \
    do {                                                                                                     \
    } while (false)
#endif

namespace velorin::testing {

// While it lives, what is allocated is not reported as leaked. For a test that lets an
// exception unwind through Qt's own frames on purpose (to show that the application object
// still catches it): that skips Qt's clean-up, and what it leaks is the test's doing.
class IgnoredLeaks
{
public:
#if defined(__SANITIZE_ADDRESS__)
    IgnoredLeaks()
    {
        __lsan_disable();
    }
    ~IgnoredLeaks()
    {
        __lsan_enable();
    }
#else
    // Not defaulted, so that a declared one is not an unused variable.
    IgnoredLeaks() {}
    ~IgnoredLeaks() {}
#endif
    IgnoredLeaks(const IgnoredLeaks&) = delete;
    IgnoredLeaks& operator=(const IgnoredLeaks&) = delete;
};

} // namespace velorin::testing
