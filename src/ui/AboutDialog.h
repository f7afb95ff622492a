// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;

// "About Vaultrix": the version, the licence with a link to its text, and the data
// directory as a link that opens it in the file manager.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    // Opens a link outside the program; false when nothing could open it.
    using UrlOpener = std::function<bool(const QUrl &url)>;

    explicit AboutDialog(QWidget *parent = nullptr);

    // Tests stand in for the desktop here.
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    // The licence's text: the system's copy where it has one, else the publisher's.
    static QUrl licenceUrl();
    static QUrl dataDirectoryUrl();

    QString text() const;
    // Why the last link could not be opened; empty when it was.
    QString problem() const;

    // What a click on a link does.
    void openLink(const QString &link);

private:
    void showProblem(const QString &text);

    QLabel *m_text = nullptr;
    QLabel *m_problem = nullptr;
    UrlOpener m_openUrl;
};
