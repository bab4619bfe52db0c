// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "shell/PageRegistry.h"

namespace velorin::app {

// The one place that tells the main window which class makes each page.
void registerPages(shell::PageRegistry& registry);

} // namespace velorin::app
