// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

// Whether a window manager runs on $DISPLAY: an EWMH manager such as openbox names its check
// window on the root window once it manages the screen. A window mapped before that may never
// be framed.
bool windowManagerRuns();
