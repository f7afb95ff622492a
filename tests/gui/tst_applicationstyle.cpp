// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ApplicationStyle.h"

#include "ui/AppIcon.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

// The program's style draws exactly what the desktop's style draws; only the icon of
// the menu bar's extension button waits until it is first drawn, as the program's
// own icon does.
class TestApplicationStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void extensionIconMatchesTheDesktopStyle_data();
    void extensionIconMatchesTheDesktopStyle();
    void otherIconsComeStraightFromTheDesktopStyle();
    void extensionButtonOfANarrowMenuBarShowsItsIcon();
    void appIconIsTheCheckMarkWhenAskedFor_data();
    void appIconIsTheCheckMarkWhenAskedFor();
};

// initTestCase runs once, before every other test function, so each later test finds the program's
// style already installed; the qobject_cast gives null and the check fails if install() left any
// other style in place.
void TestApplicationStyle::initTestCase()
{
    ApplicationStyle::install();
    QVERIFY(qobject_cast<ApplicationStyle *>(QApplication::style()));
}

void TestApplicationStyle::extensionIconMatchesTheDesktopStyle_data()
{
    // Each row gives an icon side in pixels, a QIcon mode and a device pixel ratio, so one test
    // body covers small, large, disabled and high-density requests.
    QTest::addColumn<int>("side");
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::addColumn<qreal>("scale");

    QTest::newRow("16 normal") << 16 << QIcon::Normal << 1.0;
    QTest::newRow("8 normal") << 8 << QIcon::Normal << 1.0;
    QTest::newRow("32 normal") << 32 << QIcon::Normal << 1.0;
    QTest::newRow("16 disabled") << 16 << QIcon::Disabled << 1.0;
    // A scale of 2.0 asks for a pixmap at twice the device pixel ratio, so the deferred icon must
    // pass the ratio through to the desktop icon, not only the logical size.
    QTest::newRow("16 active at twice the scale") << 16 << QIcon::Active << 2.0;
}

void TestApplicationStyle::extensionIconMatchesTheDesktopStyle()
{
    QFETCH(int, side);
    QFETCH(QIcon::Mode, mode);
    QFETCH(qreal, scale);
    const auto *style = qobject_cast<ApplicationStyle *>(QApplication::style());
    QVERIFY(style);
    // Both icons are asked for the same standard pixmap: one through the program's style, the
    // other straight from the base style it wraps.
    const QIcon deferred = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon direct =
        style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QVERIFY(!direct.isNull());
    QVERIFY(!deferred.isNull());
    const QSize size(side, side);
    // Sizes are asked for before any pixmap is drawn from the deferred icon, so they are checked
    // as it answers them before its first drawing.
    QCOMPARE(deferred.availableSizes(mode), direct.availableSizes(mode));
    QCOMPARE(deferred.actualSize(size, mode), direct.actualSize(size, mode));
    // QImage equality compares size, format and every pixel, so any difference in drawing, however
    // small, fails the row.
    QCOMPARE(deferred.pixmap(size, scale, mode).toImage(),
             direct.pixmap(size, scale, mode).toImage());
}

void TestApplicationStyle::otherIconsComeStraightFromTheDesktopStyle()
{
    const auto *style = qobject_cast<ApplicationStyle *>(QApplication::style());
    QVERIFY(style);
    // The vertical extension button and the close button are only passed through, so their pixmaps
    // must match the base style's at 16 pixels.
    for (QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_TitleBarCloseButton}) {
        const QIcon icon = style->standardIcon(which);
        QCOMPARE(icon.pixmap(16).toImage(),
                 style->baseStyle()->standardIcon(which).pixmap(16).toImage());
    }
}

// A menu bar too narrow for its menus shows the extension button, drawn with the
// icon the desktop's style has for it.
void TestApplicationStyle::extensionButtonOfANarrowMenuBarShowsItsIcon()
{
    QMainWindow window;
    // Eight menus with long titles need far more than 120 pixels of width, so the menu bar hides
    // some of them behind its extension button.
    for (int i = 0; i < 8; ++i)
        window.menuBar()->addMenu(QStringLiteral("Menu number %1").arg(i))->addAction("Entry");
    window.setCentralWidget(new QWidget);
    window.resize(120, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The extension button is found by the object name QMenuBar gives its own tool button, so the
    // test follows that name.
    auto *extension =
        window.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(extension);
    // The menu bar lays out its items in later events after show, so the check is retried until
    // the button turns up or the timeout runs out.
    QTRY_VERIFY(extension->isVisible());
    const auto *style = qobject_cast<ApplicationStyle *>(QApplication::style());
    const QIcon direct =
        style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // The comparison uses the button's own icon size, the size at which it actually draws the
    // icon.
    const QSize side = extension->iconSize();
    QCOMPARE(extension->icon().pixmap(side).toImage(), direct.pixmap(side).toImage());
}

void TestApplicationStyle::appIconIsTheCheckMarkWhenAskedFor_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QIcon::Mode>("mode");

    QTest::newRow("16") << 16 << QIcon::Normal;
    QTest::newRow("32") << 32 << QIcon::Normal;
    // With pixmaps only at 16 and 32, sides 24 and 48 check that the app icon picks or scales the
    // nearest pixmap as a plain two-size QIcon does.
    QTest::newRow("24, between the two") << 24 << QIcon::Normal;
    QTest::newRow("48, above both") << 48 << QIcon::Normal;
    QTest::newRow("16 disabled") << 16 << QIcon::Disabled;
}

// Drawn only when asked for, and then the same check mark at 16 and 32 pixels.
void TestApplicationStyle::appIconIsTheCheckMarkWhenAskedFor()
{
    QFETCH(int, side);
    QFETCH(QIcon::Mode, mode);
    QIcon direct;
    // The expected icon is a plain QIcon holding the check mark at 16 and 32 pixels, drawn up
    // front.
    direct.addPixmap(QPixmap::fromImage(checkMarkImage(16)));
    direct.addPixmap(QPixmap::fromImage(checkMarkImage(32)));
    const QIcon icon = makeAppIcon();
    QVERIFY(!icon.isNull());
    const QIcon copy = icon; // a copy answers alike, before and after the first drawing
    QCOMPARE(icon.availableSizes(mode), direct.availableSizes(mode));
    QCOMPARE(icon.pixmap(side, mode).toImage(), direct.pixmap(side, mode).toImage());
    // The copy is drawn only after the original has drawn, so it must answer from the state the
    // first drawing left behind.
    QCOMPARE(copy.pixmap(side, mode).toImage(), direct.pixmap(side, mode).toImage());
}

// QTEST_MAIN builds a QApplication, which QApplication::style() and the widgets in these tests
// need.
QTEST_MAIN(TestApplicationStyle)
#include "tst_applicationstyle.moc"
