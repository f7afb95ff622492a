// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

// Where phones find the live results: each address of the computer as a link and as
// a QR code to scan. Non-modal, so the meet goes on while it is open.
class LiveResultsAddressesDialog : public QDialog
{
    Q_OBJECT

public:
    // urls: the page's addresses on the network; port: for the message when the
    // computer has none.
    LiveResultsAddressesDialog(const QStringList &urls, int port, QWidget *parent = nullptr);
};
