// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// The one source of a folder's precompiled-header library: a library needs a source to be built.
