// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutDialog.h"

#include "files/DataLocation.h"
#include "ui/AppIcon.h"
#include "ui/ApplicationInfo.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Both the URL and the caption are HTML-escaped, so an ampersand or angle bracket in a path or a
// translated caption cannot break the rich text. The URL is fully percent-encoded first, so a
// space in the data directory's path becomes %20 in the href.
QString link(const QUrl &url, const QString &text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped());
}

} // namespace

// m_openUrl starts as the desktop's opener. setUrlOpener may replace it, and openLink calls
// whichever is set.
AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent), m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(tr("About Vaultrix"));

    auto *icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(checkMarkImage(64)));
    icon->setAlignment(Qt::AlignTop);

    // Native separators are for the reader only. The link's target comes from dataDirectoryUrl,
    // and openLink compares a click against that URL, not against this text.
    const QString directory = QDir::toNativeSeparators(DataLocation::dataDirectory());
    const QString html =
        QStringLiteral("<h3>%1 %2</h3>")
            .arg(QString::fromLatin1(ApplicationInfo::Name),
                 QString::fromLatin1(ApplicationInfo::Version)) +
        tr("<p>Runs a pole-vault meet in which vaulters of all ages and both sexes compete on "
           "one list by age grading.</p>") +
        QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(ApplicationInfo::Copyright)) +
        tr("<p>Vaultrix is free software: you can redistribute it and/or modify it under the "
           "terms of the %1, version 3 or (at your option) any later version (%2). It comes "
           "with ABSOLUTELY NO WARRANTY.</p>")
            .arg(link(licenceUrl(), tr("GNU General Public License")),
                 QString::fromLatin1(ApplicationInfo::Licence)) +
        tr("<p>Data directory, with the grade factors and the meet files:<br>%1</p>")
            .arg(link(dataDirectoryUrl(), directory));

    m_text = new QLabel(html, this);
    m_text->setObjectName(QStringLiteral("aboutText"));
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(420);
    m_text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label does not hand clicks to the desktop itself. They go through openLink, which can
    // create the data directory first and report a failure in m_problem.
    m_text->setOpenExternalLinks(false);
    connect(m_text, &QLabel::linkActivated, this, &AboutDialog::openLink);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("aboutProblem"));
    // Plain text, so a path with < or & shows exactly as written.
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    // Hidden until a link fails; problem() treats a hidden label as no problem.
    m_problem->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button reports rejected, so closing the dialog is a reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *textColumn = new QVBoxLayout;
    textColumn->addWidget(m_text);
    textColumn->addWidget(m_problem);
    auto *row = new QHBoxLayout;
    row->addWidget(icon);
    // A stretch of 1 gives the spare width to the text column, and the icon keeps its pixmap's
    // width.
    row->addLayout(textColumn, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

QUrl AboutDialog::licenceUrl()
{
    // Checked on every call, so a system copy installed later is used from then on.
    const QString systemCopy = QStringLiteral("/usr/share/common-licenses/GPL-3");
    if (QFileInfo::exists(systemCopy))
        return QUrl::fromLocalFile(systemCopy);
    return QUrl(QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html"));
}

QUrl AboutDialog::dataDirectoryUrl()
{
    return QUrl::fromLocalFile(DataLocation::dataDirectory());
}

QString AboutDialog::text() const
{
    return m_text->text();
}

QString AboutDialog::problem() const
{
    // After a successful click the label is only hidden and its old text stays, so hiddenness, not
    // emptiness, decides the answer.
    return m_problem->isHidden() ? QString() : m_problem->text();
}

void AboutDialog::openLink(const QString &link)
{
    // Hidden first, so a problem from an earlier click does not linger once this click succeeds.
    m_problem->hide();
    const QUrl url(link);
    // Only the data directory link is created before opening; the licence link goes straight to
    // the opener. The clicked href is compared with a URL built afresh from the same directory.
    if (url == dataDirectoryUrl()) {
        // Before the first save the folder may not be there yet; a file manager
        // cannot show a folder that does not exist.
        const QString directory = DataLocation::dataDirectory();
        // mkpath also succeeds when the folder already exists. On failure the opener is never
        // called.
        if (!QDir().mkpath(directory)) {
            showProblem(tr("Could not create the data directory %1.")
                            .arg(QDir::toNativeSeparators(directory)));
            return;
        }
    }
    // A missing opener counts as a failure, just as one that returns false does. Local files are
    // named by their native path and other links by their URL.
    if (!m_openUrl || !m_openUrl(url)) {
        showProblem(tr("Nothing on this computer could open %1.")
                        .arg(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile())
                                               : url.toString()));
    }
}

void AboutDialog::showProblem(const QString &text)
{
    // Each problem replaces the one before.
    m_problem->setText(text);
    m_problem->show();
}
