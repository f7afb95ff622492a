// SPDX-License-Identifier: GPL-3.0-or-later
// Every number whole and every control within reach, at the scale the test runs at:
// CTest runs this program once as it is and once with QT_SCALE_FACTOR=2. The texts
// are measured with the font metrics of the control that shows them.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "grading/GradeFactors.h"
#include "support/FileBytes.h"
#include "support/TemporaryHome.h"
#include "text/TextConventions.h"
#include "ui/FittingLabel.h"
#include "ui/GroupNamesLabel.h"
#include "ui/SheetColumnView.h"
#include "ui/TextBox.h"

#include <QDir>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QtMath>

#include <memory>

namespace {

const QDate MeetDay(2010, 12, 5);

// Where a box shows its text, found through the cursor rectangle the box reports
// for input methods: that is where it draws the text, scrolled or not.
struct ShownText
{
    QRectF ink;   // the pixels the characters after any leading blanks cover
    QRect inside; // the part of the box inside its frame that is not covered
};

// bottom: the first row below the room the text has, the frame or the next box.
ShownText shownText(QLineEdit *box, int bottom)
{
    box->grab(); // lays the text out as a paint does
    const QString text = box->text();
    box->setCursorPosition(0);
    const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The cursor rectangle starts 5 pixels before the cursor and at the line's top.
    const qreal origin = cursor.x() + 5;
    const QFontMetricsF metrics(box->font());
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks) == QLatin1Char(' '))
        ++blanks;
    const QString digits = text.mid(blanks);
    const qreal start =
        origin + metrics.horizontalAdvance(text) - metrics.horizontalAdvance(digits);
    const qreal baseline = cursor.y() + metrics.ascent();
    QRectF ink = metrics.tightBoundingRect(digits).translated(start, baseline);
    // The advance counts as well as the ink: a box scrolls by advances.
    ink.setRight(qMax(ink.right(), start + metrics.horizontalAdvance(digits)));
    const int frame = TextBox::FrameWidth;
    return {ink, QRect(frame, frame, box->width() - 2 * frame, bottom - frame)};
}

QString describe(const QString &what, const QRectF &ink, const QRect &inside)
{
    return QStringLiteral("%1: ink %2..%3 x %4..%5, room %6..%7 x %8..%9")
        .arg(what)
        .arg(ink.left())
        .arg(ink.right())
        .arg(ink.top())
        .arg(ink.bottom())
        .arg(inside.left())
        .arg(inside.right() + 1)
        .arg(inside.top())
        .arg(inside.bottom() + 1);
}

// Glyphs stand at fractional positions, and their outlines are smoothed over the
// pixel they end in: half a pixel is what smoothing may spill.
constexpr qreal Smoothing = 0.5;

bool fits(const QRectF &ink, const QRect &inside)
{
    return ink.left() >= inside.left() - Smoothing &&
           ink.right() <= inside.right() + 1 + Smoothing && ink.top() >= inside.top() &&
           ink.bottom() <= inside.bottom() + 1;
}

// The columns, in logical pixels, in which the box as painted shows dark text
// between its frame lines and above what covers it.
QPair<qreal, qreal> paintedColumns(QLineEdit *box, int bottom)
{
    const QImage image = box->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const int frame = qCeil(TextBox::FrameWidth * ratio);
    int first = image.width();
    int last = -1;
    for (int x = frame; x < image.width() - frame; ++x) {
        for (int y = frame; y < int(bottom * ratio); ++y) {
            if (qGray(image.pixel(x, y)) < 160) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
        }
    }
    return {first / ratio, (last + 1) / ratio};
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void factorBoxesShowWholeNumbers_data();
    void factorBoxesShowWholeNumbers();
    void entryFieldsShowWholeText_data();
    void entryFieldsShowWholeText();
    void labelsShowWholeText_data();
    void labelsShowWholeText();
    void groupNamesShowWhole();
    void sheetCellsShowWholeText();
    void boxesKeepTheirPlaces();
    void everyControlCanBeReached();
    void columnHeadingsCoverNoOther();

private:
    std::unique_ptr<VaultrixWindow> openWindow();
    std::unique_ptr<TemporaryHome> m_home;
};

void TestWindowFit::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
}

std::unique_ptr<VaultrixWindow> TestWindowFit::openWindow()
{
    auto window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    window->show();
    return window;
}

void TestWindowFit::factorBoxesShowWholeNumbers_data()
{
    QTest::addColumn<bool>("factorFile");
    // The defaults are shown as 2.0938; the factor file's numbers come back with a
    // blank in front, as 2.0938 after a blank.
    QTest::newRow("defaults") << false;
    QTest::newRow("read from the factor file") << true;
}

void TestWindowFit::factorBoxesShowWholeNumbers()
{
    QFETCH(bool, factorFile);
    if (factorFile) {
        QByteArray lines;
        for (double factor : GradeFactors::defaultFactors())
            lines += Text::numberToFileText(factor).toLatin1() + "\r\n";
        lines += " 0 \r\n";
        QVERIFY(writeBytes(DataLocation::gradeFactorsPath(), lines));
    }
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->factorBox(10)->text(),
             factorFile ? QStringLiteral(" 2.0938") : QStringLiteral("1.9199"));
    for (int i = 0; i < GradeFactors::GroupCount; ++i) {
        QLineEdit *box = window->factorBox(i);
        // The box below, or New Meet below the last, covers the lower part.
        QWidget *below = i + 1 < GradeFactors::GroupCount
                             ? static_cast<QWidget *>(window->factorBox(i + 1))
                             : window->findChild<QWidget *>("cmdNew");
        const int visible = below->y() - box->y();
        QVERIFY(visible > 0 && visible < box->height());
        const ShownText shown = shownText(box, visible);
        QVERIFY2(
            fits(shown.ink, shown.inside),
            qPrintable(describe(box->objectName() + " " + box->text(), shown.ink, shown.inside)));
        // As painted: every digit there, none scrolled away or under a frame line.
        const auto [first, last] = paintedColumns(box, visible);
        const qreal digits = QFontMetricsF(box->font()).horizontalAdvance(box->text().trimmed());
        QVERIFY2(last - first >= digits - 3, qPrintable(QStringLiteral("%1: painted %2..%3 of %4")
                                                            .arg(box->text())
                                                            .arg(first)
                                                            .arg(last)
                                                            .arg(digits)));
    }
}

void TestWindowFit::entryFieldsShowWholeText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("age M37") << "txtAge"
                             << "M37";
    QTest::newRow("age W45") << "txtAge"
                             << "W45";
    QTest::newRow("age M100") << "txtAge"
                              << "M100";
    QTest::newRow("height 12-10") << "txtHeight"
                                  << "12-10";
    QTest::newRow("height 14-11") << "txtHeight"
                                  << "14-11";
    QTest::newRow("metric 454.66") << "txtMeters"
                                   << "454.66";
    QTest::newRow("metric 391.16") << "txtMeters"
                                   << "391.16";
    QTest::newRow("editor 12-10") << "txtChangeHeight"
                                  << "12-10";
}

void TestWindowFit::entryFieldsShowWholeText()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *box = window->findChild<QLineEdit *>(name);
    QVERIFY(box);
    box->setText(text);
    const ShownText shown = shownText(box, box->height() - TextBox::FrameWidth);
    QVERIFY2(fits(shown.ink, shown.inside), qPrintable(describe(text, shown.ink, shown.inside)));
}

void TestWindowFit::labelsShowWholeText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fullSize");
    // The preview labels at their widest: two-digit feet and inches with decimals.
    QTest::newRow("graded feet, short") << "lblHeight"
                                        << " 13-0.25" << true;
    QTest::newRow("graded feet, widest") << "lblHeight"
                                         << " 13-11.69" << false;
    QTest::newRow("graded feet, 19-11.98") << "lblHeight"
                                           << " 19-11.98" << false;
    QTest::newRow("graded cm") << "lblAgeMeters"
                               << "397" << true;
    QTest::newRow("graded cm, four digits") << "lblAgeMeters"
                                            << "1234" << true;
    // The legends, as they stand.
    QTest::newRow("Make") << "Label4"
                          << "" << true;
    QTest::newRow("Miss  X") << "Label5"
                             << "" << false;
    QTest::newRow("Undo") << "Label6"
                          << "" << true;
}

void TestWindowFit::labelsShowWholeText()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, fullSize);
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *label = window->findChild<FittingLabel *>(name);
    QVERIFY(label);
    const QRect before = label->geometry();
    if (!text.isEmpty())
        label->setText(text);
    const QFontMetricsF metrics(label->fittedFont());
    const QRectF ink = metrics.tightBoundingRect(label->text());
    const qreal width = qMax(metrics.horizontalAdvance(label->text()), ink.right());
    const QRect room = label->contentsRect();
    QVERIFY2(
        width <= room.width(),
        qPrintable(
            QStringLiteral("%1: %2 wide in %3").arg(label->text()).arg(width).arg(room.width())));
    QVERIFY(metrics.height() <= room.height());
    // Made smaller only where it must be, and never out of reading.
    QCOMPARE(label->fittedFont().pointSizeF() == label->font().pointSizeF(), fullSize);
    QVERIFY(label->fittedFont().pointSizeF() >= FittingLabel::SmallestPointSize);
    QCOMPARE(label->geometry(), before);
}

void TestWindowFit::groupNamesShowWhole()
{
    auto window = openWindow();
    auto *names = window->findChild<GroupNamesLabel *>("Label2");
    QVERIFY(names);
    const QFontMetricsF metrics(names->font());
    const QStringList all = names->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(all.size(), 40);
    for (const QString &name : all) {
        const qreal width =
            qMax(metrics.horizontalAdvance(name), metrics.tightBoundingRect(name).right());
        QVERIFY2(width <= names->width(), qPrintable(name));
    }
}

void TestWindowFit::sheetCellsShowWholeText()
{
    // The widest texts each column holds in a real meet.
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay),
                       "Ann Lee>M100>14-11>454.66> 19-11.98>609>14-11XXO (455) XO\r\n"
                       "Bo>W45>12-10>391.16> 13-11.69>425>12-10\r\n"));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    QCOMPARE(sheet.vaulterCount(), 2);
    for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
        // The record and the name run as long as they are typed.
        if (c == MeetSheet::RecordColumn || c == MeetSheet::NameColumn)
            continue;
        SheetColumnView *view = window->columnView(MeetSheet::Column(c));
        const QFontMetricsF metrics(view->font());
        for (const QString &text : sheet.items(MeetSheet::Column(c))) {
            // A cell is cut at its edge: its ink must stay inside.
            const qreal right = SheetColumnView::TextLeft + metrics.tightBoundingRect(text).right();
            QVERIFY2(right <= view->width(), qPrintable(QStringLiteral("%1 %2: to %3 of %4")
                                                            .arg(view->objectName(), text)
                                                            .arg(right)
                                                            .arg(view->width())));
            QVERIFY(metrics.height() <= view->rowRect(0).height());
        }
    }
    // Row numbers up to three digits.
    SheetColumnView *numbers = window->columnView(MeetSheet::NumberColumn);
    QVERIFY(SheetColumnView::TextLeft +
                QFontMetricsF(numbers->font()).tightBoundingRect(" 162").right() <=
            numbers->width());
}

void TestWindowFit::boxesKeepTheirPlaces()
{
    auto window = openWindow();
    const struct
    {
        const char *name;
        QRect twips;
    } places[] = {
        {"txtAgeValue_0", {720, 1440, 615, 285}}, {"txtAgeValue_39", {720, 9045, 615, 285}},
        {"txtAge", {4080, 480, 495, 375}},        {"txtHeight", {4680, 480, 615, 375}},
        {"lblHeight", {6120, 480, 1215, 375}},    {"Label5", {8400, 360, 495, 255}},
    };
    for (const auto &place : places) {
        auto *widget = window->findChild<QWidget *>(place.name);
        QVERIFY2(widget, place.name);
        const QRect expected(place.twips.x() / 15, place.twips.y() / 15, place.twips.width() / 15,
                             place.twips.height() / 15);
        const QRect actual(widget->mapTo(window->clientArea(), QPoint(0, 0)), widget->size());
        QCOMPARE(actual.topLeft(), expected.topLeft());
        QVERIFY2(qAbs(actual.width() - expected.width()) <= 1, place.name);
        QVERIFY2(qAbs(actual.height() - expected.height()) <= 1, place.name);
    }
}

void TestWindowFit::everyControlCanBeReached()
{
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect screen = window->screen()->availableGeometry();
    // The offscreen screen is smaller than the client area at either scale.
    QVERIFY(screen.width() < window->clientArea()->width() ||
            screen.height() < window->clientArea()->height());
    QVERIFY2(window->frameGeometry().width() <= screen.width() &&
                 window->frameGeometry().height() <= screen.height(),
             qPrintable(QStringLiteral("window %1x%2 on a screen of %3x%4")
                            .arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height())
                            .arg(screen.width())
                            .arg(screen.height())));
    QScrollArea *scroll = window->clientScroll();
    QVERIFY(scroll->horizontalScrollBar()->maximum() > 0 ||
            scroll->verticalScrollBar()->maximum() > 0);

    for (const char *name : {"cmdNew", "CmdSave", "cmdPrint", "file", "cmdAdd", "txtAgeValue_39",
                             "txtName", "lblAgeMeters"}) {
        auto *control = window->findChild<QWidget *>(name);
        QVERIFY2(control, name);
        scroll->ensureWidgetVisible(control, 0, 0);
        const QPoint centre = control->mapTo(window.get(), control->rect().center());
        QVERIFY2(window->rect().contains(centre), name);
        // What is at that spot of the window is the control itself.
        QWidget *there = window->childAt(centre);
        QVERIFY2(there == control || control->isAncestorOf(there),
                 qPrintable(QStringLiteral("%1: %2").arg(name, there ? there->objectName()
                                                                     : QStringLiteral("nothing"))));
    }
}

// Each column's heading shows its whole text, and nothing covers it nor does it
// cover anything: one label behind the sort buttons once showed "g", "et" and
// "Centi...ded Feet Cen".
void TestWindowFit::columnHeadingsCoverNoOther()
{
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWidget *client = window->clientArea();
    const char *headings[] = {"cmdName",          "cmdAge",   "cmdFeet",
                              "lblMetricHeading", "cmdGFeet", "lblGMetricHeading"};
    for (const char *name : headings) {
        auto *heading = client->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(heading && heading->isVisible(), name);
        const QString text = heading->property("text").toString();
        const QFontMetricsF metrics(heading->font());
        QVERIFY2(metrics.horizontalAdvance(text) <= heading->contentsRect().width(),
                 qPrintable(text));
        QVERIFY2(metrics.height() <= heading->contentsRect().height(), qPrintable(text));
        for (QWidget *other : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other == heading || !other->isVisible())
                continue;
            // The band of the sort buttons touches the entry row by a pixel, as
            // designed; more is covering.
            const QRect both = heading->geometry() & other->geometry();
            QVERIFY2(both.isEmpty() || both.height() <= 1,
                     qPrintable(QStringLiteral("%1 meets %2").arg(name, other->objectName())));
        }
    }
}

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
