// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "Exception.h"

namespace velorin {

// Raised for the mail sender's errors.
class EMapiError : public Exception
{
public:
    using Exception::Exception;
};

} // namespace velorin
