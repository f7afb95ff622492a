// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AboutDialog.h"

#include "files/DataLocation.h"
#include "support/TemporaryHome.h"
#include "ui/ApplicationInfo.h"
#include "ui/VaultrixWindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {

// A fixed day, given to each window through a lambda, so the tests do not depend on the clock.
const QDate MeetDay(2010, 12, 5);

// The links of the dialog's text, in order.
QStringList linksOf(const QString &html)
{
    QStringList links;
    // Captures the quoted value of each href; it is static so it is compiled only once.
    static const QRegularExpression href(QStringLiteral("<a href=\"([^\"]*)\""));
    for (const QRegularExpressionMatch &match : href.globalMatch(html))
        links << match.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return links;
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void helpMenuShowsAbout();
    void menuBarLeavesTheClientArea();
    void links_data();
    void links();

private:
    // Replaced in init before every test function and data row; assigning a new one destroys the
    // previous temporary home.
    std::unique_ptr<TemporaryHome> m_home;
};

void TestAbout::init()
{
    // A folder name that needs escaping both in a URL and in HTML.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // Ampersand, apostrophe, hash and space all need escaping in HTML or in a URL, so the dialog's
    // text and links are checked against awkward input.
    const QString home = m_home->filePath(QStringLiteral("Ann & Bob's #1 home"));
    QVERIFY(QDir().mkpath(home));
    useAsHome(home);
}

void TestAbout::helpMenuShowsAbout()
{
    VaultrixWindow window([] { return MeetDay; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *help = window.menuBar()->findChild<QMenu *>(QStringLiteral("menuHelp"));
    QVERIFY(help);
    // The ampersand marks the menu's mnemonic letter.
    QCOMPARE(help->menuAction()->text(), QStringLiteral("&Help"));
    auto *about = help->findChild<QAction *>(QStringLiteral("actionAbout"));
    QVERIFY(about);
    QVERIFY(help->actions().contains(about));
    about->trigger();

    auto *dialog = window.findChild<AboutDialog *>(QStringLiteral("aboutDialog"));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("About Vaultrix"));
    const QString text = dialog->text();
    QVERIFY2(text.contains(QStringLiteral("Vaultrix %1").arg(ApplicationInfo::Version)),
             qPrintable(text));
    // The version must be three dot-separated numbers, for example 1.4.0.
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^\d+\.\d+\.\d+$)"))
                 .match(QString::fromLatin1(ApplicationInfo::Version))
                 .hasMatch(),
             ApplicationInfo::Version);
    QVERIFY(text.contains(QStringLiteral("GPL-3.0-or-later")));
    QVERIFY(text.contains(QStringLiteral("GNU General Public License</a>, version 3 or")));
    // The folder as the official reads it, and the same folder as the link.
    const QString directory = DataLocation::dataDirectory();
    // The folder is shown with native separators and HTML-escaped, so the & in its name appears as
    // &amp; in the text.
    QVERIFY2(text.contains(QDir::toNativeSeparators(directory).toHtmlEscaped()), qPrintable(text));
    // There are exactly two links, the licence and then the data folder, both fully encoded, so
    // the space and the # in the folder name are percent-escaped.
    QCOMPARE(linksOf(text),
             QStringList({AboutDialog::licenceUrl().toString(QUrl::FullyEncoded),
                          QUrl::fromLocalFile(directory).toString(QUrl::FullyEncoded)}));

    dialog->reject();
    // QTRY_VERIFY keeps polling, so the dialog is allowed to be deleted some time after the
    // rejection.
    QTRY_VERIFY(!window.findChild<AboutDialog *>(QStringLiteral("aboutDialog")));
}

// The bar takes its own room: the client area keeps its size and lies below it.
void TestAbout::menuBarLeavesTheClientArea()
{
    VaultrixWindow window([] { return MeetDay; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.clientArea()->size(), QSize(1016, 734));
    const int barBottom = window.menuBar()->geometry().bottom();
    QVERIFY(window.menuBar()->height() > 0);
    // The client area's top-left corner, mapped into window coordinates, lies below the bottom
    // edge of the menu bar.
    QVERIFY(window.clientArea()->mapTo(&window, QPoint(0, 0)).y() > barBottom);
    QVERIFY(window.height() >=
            window.menuBar()->height() + 734 + window.statusBar()->sizeHint().height());
}

void TestAbout::links_data()
{
    // The link is an index into linksOf: 0 is the licence and 1 is the data folder. The problem is
    // a prefix, and an empty one accepts any text.
    QTest::addColumn<int>("link");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("problem");

    QTest::newRow("licence") << 0 << true << QString();
    QTest::newRow("data directory, made first") << 1 << true << QString();
    QTest::newRow("licence, nothing to open it")
        << 0 << false << "Nothing on this computer could open";
    QTest::newRow("data directory, nothing to open it")
        << 1 << false << "Nothing on this computer could open";
}

void TestAbout::links()
{
    QFETCH(int, link);
    QFETCH(bool, opens);
    QFETCH(QString, problem);

    const QString directory = DataLocation::dataDirectory();
    // The fresh home from init has no data folder yet, so the test can tell whether opening a link
    // created it.
    QVERIFY(!QFileInfo::exists(directory));
    AboutDialog dialog;
    QList<QUrl> opened;
    // Records each URL instead of launching anything and reports success or failure as the row
    // says.
    dialog.setUrlOpener([&](const QUrl &url) {
        opened << url;
        return opens;
    });

    const QString href = linksOf(dialog.text()).value(link);
    QVERIFY(!href.isEmpty());
    dialog.openLink(href);

    QCOMPARE(opened.size(), 1);
    if (link == 0) {
        QCOMPARE(opened.first(), AboutDialog::licenceUrl());
        QVERIFY(!QFileInfo::exists(directory));
    } else {
        QVERIFY(opened.first().isLocalFile());
        QCOMPARE(opened.first().toLocalFile(), directory);
        // Opening the folder link creates the folder first, so it exists even when nothing could
        // open it.
        QVERIFY(QFileInfo(directory).isDir());
    }
    QVERIFY2(dialog.problem().startsWith(problem), qPrintable(dialog.problem()));
    if (!opens) {
        // The message must name what failed to open: the URL text for the licence, or the native
        // path for the folder.
        const QString shown = link == 0 && !opened.first().isLocalFile()
                                  ? opened.first().toString()
                                  : QDir::toNativeSeparators(opened.first().toLocalFile());
        QVERIFY2(dialog.problem().contains(shown), qPrintable(dialog.problem()));
    }
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
