// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "Pages.h"

#include "clinic/TabsFrame.h"
#include "dictionary/ComboBoxesFrame.h"
#include "dictionary/CustomFramingFrame.h"
#include "dictionary/EditsFrame.h"
#include "finance/ReservationFrame.h"
#include "samples/ButtonsFrame.h"
#include "samples/CommonControlsFrame.h"
#include "samples/DisplayFrame.h"
#include "samples/LauncherFrame.h"
#include "samples/ListBoxesFrame.h"
#include "samples/SendMessageFrame.h"
#include "samples/ShellFrame.h"
#include "samples/WidgetForm.h"

#include <memory>

namespace velorin::app {

// Every entry pairs a page name with a lambda, so no page object is built here. A page is
// constructed only when the registry calls its factory, and each call makes a new one. Both the
// QStringLiteral names and the plain string literals are accepted by addPage.
void registerPages(shell::PageRegistry& registry)
{
    registry.addPage(QStringLiteral("TFmeReservations"),
                     [] { return std::make_unique<finance::TFmeReservations>(); });
    registry.addPage(QStringLiteral("TFmeCustomFraming"),
                     [] { return std::make_unique<dictionary::TFmeCustomFraming>(); });
    registry.addPage(QStringLiteral("TFmeEdits"), [] { return std::make_unique<dictionary::TFmeEdits>(); });
    registry.addPage(QStringLiteral("TFmeComboBoxes"),
                     [] { return std::make_unique<dictionary::TFmeComboBoxes>(); });
    registry.addPage(QStringLiteral("TFmeTabs"), [] { return std::make_unique<clinic::TFmeTabs>(); });
    // Sample pages and the widgets window.
    registry.addPage("TFmeCommonControls", [] { return std::make_unique<samples::TFmeCommonControls>(); });
    // These sample pages follow the same pattern: one name and one factory lambda each.
    registry.addPage("TFmeListBoxes", [] { return std::make_unique<samples::TFmeListBoxes>(); });
    registry.addPage("TFmeButtons", [] { return std::make_unique<samples::TFmeButtons>(); });
    registry.addPage("TFmeShell", [] { return std::make_unique<samples::TFmeShell>(); });
    registry.addPage("TFmeLauncher", [] { return std::make_unique<samples::TFmeLauncher>(); });
    registry.addPage("TFmeDisplay", [] { return std::make_unique<samples::TFmeDisplay>(); });
    registry.addPage("TFmeSendMessages", [] { return std::make_unique<samples::TFmeSendMessages>(); });
    // The widgets window is registered separately from the pages. Its factory receives the host by
    // reference and passes it to the new TFrmWidgets.
    registry.setWidgetFormFactory(
        [](widgets::WidgetFormHost& host) { return std::make_unique<samples::TFrmWidgets>(host); });
}

} // namespace velorin::app
