// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveResultsAddressesDialog.h"

#include "ui/QrCodeImage.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

LiveResultsAddressesDialog::LiveResultsAddressesDialog(const QStringList &urls, int port,
                                                       QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("liveResultsAddresses"));
    setWindowTitle(tr("Live Results"));

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(this);
    intro->setObjectName(QStringLiteral("liveResultsIntro"));
    intro->setWordWrap(true);
    // With no addresses the intro names the port, and the grid below stays empty.
    if (urls.isEmpty()) {
        intro->setText(tr("Live results are shared on port %1, but this computer has no network "
                          "address yet. Connect it to the meet's network (Wi-Fi or cable) and "
                          "open this window again from View > Live Results Addresses.")
                           .arg(port));
    } else {
        intro->setText(tr("Phones and computers on the same network as this one can follow the "
                          "standings: scan a code or type its address into a browser."));
    }
    layout->addWidget(intro);

    auto *grid = new QGridLayout;
    int row = 0;
    for (const QString &url : urls) {
        auto *code = new QLabel(this);
        // Each code and its link get names suffixed with the same row index, so the pair for one
        // address can be found together.
        code->setObjectName(QStringLiteral("liveResultsCode_%1").arg(row));
        // The image is null when the sharing module cannot be loaded or the address does not fit a
        // code, and the label then shows no picture. The tooltip still carries the address.
        code->setPixmap(QPixmap::fromImage(QrCodeImage::make(url, 5)));
        code->setToolTip(url);
        auto *link = new QLabel(this);
        link->setObjectName(QStringLiteral("liveResultsLink_%1").arg(row));
        link->setTextFormat(Qt::RichText);
        // The escaped address is used both as the link target and as the visible text.
        link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
        link->setOpenExternalLinks(true);
        // TextBrowserInteraction makes the link clickable and reachable by keyboard, and
        // setOpenExternalLinks hands it to the desktop's browser.
        link->setTextInteractionFlags(Qt::TextBrowserInteraction);
        QFont big = link->font();
        big.setPointSize(big.pointSize() + 6);
        link->setFont(big);
        grid->addWidget(code, row, 0);
        grid->addWidget(link, row, 1);
        ++row;
    }
    // The holder has no parent here; it is owned by the scroll area or by the dialog's layout once
    // added.
    auto *holder = new QWidget;
    holder->setLayout(grid);
    // With more than two addresses the grid scrolls inside an area at least 420 pixels high,
    // instead of making the dialog grow with the list.
    if (urls.size() > 2) {
        auto *scroll = new QScrollArea(this);
        scroll->setWidget(holder);
        scroll->setWidgetResizable(true);
        scroll->setMinimumHeight(420);
        layout->addWidget(scroll);
    } else {
        layout->addWidget(holder);
    }

    // Close carries the reject role, so it ends the dialog through reject().
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
