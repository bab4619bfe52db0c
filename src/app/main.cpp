// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "Startup.h"
#include "StartupServices.h"

int main(int argc, char** argv)
{
    velorin::app::StartupServices services;
    return velorin::app::Startup::run(argc, argv, services);
}
