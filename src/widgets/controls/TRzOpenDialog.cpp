// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzOpenDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace velorin::widgets {

// The parent is both the QObject owner and the dialog's parent window. The filter starts as all
// files.
TRzOpenDialog::TRzOpenDialog(QWidget* parent)
    : QObject(parent), m_owner(parent), m_filter(QStringLiteral("All Files (*)"))
{
}

bool TRzOpenDialog::Execute()
{
    // A chooser set with setChooser replaces the real dialog. An empty result counts as a cancel.
    const QString chosen = m_chooser ? m_chooser(*this) : runFileDialog();
    if (chosen.isEmpty())
        return false;
    const QFileInfo info(chosen);
    // The file must exist, as must its folder.
    if (!info.exists() || !info.isFile())
        return false;
    // m_fileName changes only on success, so after a cancel it keeps the last choice, which
    // runFileDialog preselects next time.
    m_fileName = info.absoluteFilePath();
    return true;
}

QString TRzOpenDialog::runFileDialog() const
{
    QFileDialog dialog(m_owner);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(m_filter);
    // Hidden and system entries are listed as well; the dot entries are not.
    dialog.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!m_fileName.isEmpty())
        dialog.selectFile(m_fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace velorin::widgets
