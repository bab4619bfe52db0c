// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "Exception.h"

namespace velorin {

// Raised for a text that is no valid number or date.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

} // namespace velorin
