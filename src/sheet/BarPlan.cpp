// SPDX-License-Identifier: GPL-3.0-or-later
#include "BarPlan.h"

#include "grading/HeightConversion.h"
#include "text/TextConventions.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// A step is a whole centimetre in Metres and a whole inch otherwise, so this factor converts inch
// steps only.
constexpr double CentimetresPerInch = 2.54;
constexpr int InchesPerFoot = 12;
// The raise below which officials think twice.
constexpr double SmallestUsualRaise = 5;

// A free function cannot use QObject::tr, so the texts are translated under the context "BarPlan".
QString tr(const char *text)
{
    return QCoreApplication::translate("BarPlan", text);
}

double wholeCentimetres(double centimetres)
{
    return Text::roundHalfEven(centimetres);
}

} // namespace

BarPlan::BarPlan(HeightUnit unit, int opening, QList<Raise> raises)
    : m_unit(unit), m_opening(opening), m_raises(std::move(raises))
{
}

double BarPlan::centimetres(int bar) const
{
    // In feet and inches, bar 126 gives 126 × 2.54 = 320.04 cm; in metres, bar 320 is 320 cm.
    return m_unit == HeightUnit::Metres ? double(bar) : bar * CentimetresPerInch;
}

QString BarPlan::barText(int bar) const
{
    if (m_unit == HeightUnit::Metres)
        return metresText(bar);
    // Inch steps split into feet and inches: 126 / 12 = 10 and 126 % 12 = 6 give "10-6".
    return QString::number(bar / InchesPerFoot) + QLatin1Char('-') +
           QString::number(bar % InchesPerFoot);
}

QString BarPlan::barCaption(int bar) const
{
    return m_unit == HeightUnit::Metres ? barText(bar) + QStringLiteral(" m") : barText(bar);
}

QString BarPlan::stepCaption(int steps) const
{
    return m_unit == HeightUnit::Metres ? tr("%1 cm").arg(steps)
           : steps == 1                 ? tr("1 inch")
                                        : tr("%1 inches").arg(steps);
}

std::optional<int> BarPlan::stepsOf(const QString &text) const
{
    const std::optional<double> centimetres = heightTextToCentimetres(text, m_unit);
    if (!centimetres || *centimetres <= 0)
        return std::nullopt;
    if (m_unit == HeightUnit::Metres)
        return int(*centimetres);
    const double inches = *centimetres / CentimetresPerInch;
    // The tolerance absorbs the rounding left by dividing by 2.54; a text half an inch off, such
    // as 126.5 inches, is refused.
    if (std::fabs(inches - std::round(inches)) > 1e-6)
        return std::nullopt;
    return int(std::round(inches));
}

QList<int> BarPlan::bars(int most) const
{
    QList<int> bars;
    // An empty plan, or a most of 0 or less, gives no bars at all.
    if (isEmpty() || most <= 0)
        return bars;
    int bar = m_opening;
    bars.append(bar);
    for (const Raise &raise : m_raises) {
        // A raise of 0 or less ends the plan at the bar reached so far.
        if (raise.by <= 0)
            break;
        // A raise stops at the last bar not above its end: opening 200, +15 up to 300 gives 215 …
        // 290, and the next raise starts from 290, not 300.
        while (bars.size() < most && (raise.upTo <= 0 || bar + raise.by <= raise.upTo)) {
            bar += raise.by;
            bars.append(bar);
        }
        // A raise without an end runs until most bars are listed, so any raise after it is never
        // used.
        if (raise.upTo <= 0 || bars.size() >= most)
            break;
    }
    return bars;
}

std::optional<int> BarPlan::barAt(double centimetres) const
{
    const double whole = wholeCentimetres(centimetres);
    for (int bar : bars()) {
        // Bars are compared in whole centimetres, so inch bar 126 (320.04 cm) matches a height of
        // 320 cm.
        if (wholeCentimetres(this->centimetres(bar)) == whole)
            return bar;
    }
    return std::nullopt;
}

std::optional<int> BarPlan::nextBarAbove(double centimetres) const
{
    const double whole = wholeCentimetres(centimetres);
    for (int bar : bars()) {
        if (wholeCentimetres(this->centimetres(bar)) > whole)
            return bar;
    }
    return std::nullopt;
}

QStringList BarPlan::warnings() const
{
    QStringList warnings;
    for (qsizetype i = 0; i < m_raises.size(); ++i) {
        const int by = m_raises.at(i).by;
        // The 5 cm rule is checked in centimetres: a 1-inch raise (2.54 cm) is warned of, a 2-inch
        // raise (5.08 cm) is not.
        if (centimetres(by) < SmallestUsualRaise) {
            warnings << tr("A raise of %1 is below the usual 5 cm.").arg(stepCaption(by));
        }
        // This check compares raises in steps, so it only looks at each raise and the one just
        // before it.
        if (i > 0 && by > m_raises.at(i - 1).by) {
            warnings << tr("A raise of %1 is larger than the one before it (%2).")
                            .arg(stepCaption(by), stepCaption(m_raises.at(i - 1).by));
        }
    }
    return warnings;
}

QString BarPlan::description() const
{
    if (isEmpty())
        return tr("No bar plan");
    QString text = barCaption(m_opening);
    for (const Raise &raise : m_raises) {
        text += raise.upTo > 0
                    ? tr(", then %1 to %2").arg(stepCaption(raise.by), barCaption(raise.upTo))
                    : tr(", then %1").arg(stepCaption(raise.by));
    }
    return text;
}

QString BarPlan::toText() const
{
    if (isEmpty())
        return QString();
    QString text = barText(m_opening);
    for (const Raise &raise : m_raises) {
        // Raises are written in steps after "+", and their ends as bar text, which is the form
        // fromText reads back.
        text += QStringLiteral(" +") + QString::number(raise.by);
        if (raise.upTo > 0)
            text += QLatin1Char(' ') + barText(raise.upTo);
    }
    return text;
}

std::optional<BarPlan> BarPlan::fromText(QStringView text, HeightUnit unit)
{
    const QStringList words = text.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A text of blanks only is a valid empty plan, not a failure.
    if (words.isEmpty())
        return BarPlan(unit, 0, {});
    BarPlan plan(unit, 0, {});
    const std::optional<int> opening = plan.stepsOf(words.front());
    if (!opening)
        return std::nullopt;
    plan.m_opening = *opening;
    // last holds the opening or the previous end, so each end must be strictly higher: "2.00 +10
    // 3.00 +5 2.50" is refused.
    int last = *opening;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (word.startsWith(QLatin1Char('+'))) {
            bool ok = false;
            const int by = word.sliced(1).toInt(&ok);
            // A raise after one without an end could never come.
            if (!ok || by <= 0 || (!plan.m_raises.isEmpty() && plan.m_raises.back().upTo <= 0))
                return std::nullopt;
            plan.m_raises.append({by, 0});
            continue;
        }
        const std::optional<int> upTo = plan.stepsOf(word);
        // A bar word must follow a raise that has no end yet: "2.00 3.00" and "2.00 +10 3.00 3.50"
        // are both refused.
        if (!upTo || *upTo <= last || plan.m_raises.isEmpty() || plan.m_raises.back().upTo > 0)
            return std::nullopt;
        plan.m_raises.back().upTo = *upTo;
        last = *upTo;
    }
    return plan;
}
