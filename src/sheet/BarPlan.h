// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/HeightUnit.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The bars a meet sets, as officials plan them: an opening bar, then raises, each
// up to a bar (2.00 m, then 10 cm to 3.00 m, then 5 cm). Bars and raises are held
// in the meet's steps, whole centimetres or whole inches, so that a bar reached by
// raises is exactly the bar typed.
class BarPlan
{
public:
    struct Raise
    {
        int by = 0;   // in steps, above 0
        int upTo = 0; // the last bar of this raise in steps; 0: no end

        bool operator==(const Raise &) const = default;
    };

    BarPlan() = default;
    BarPlan(HeightUnit unit, int opening, QList<Raise> raises);

    bool isEmpty() const { return m_opening <= 0; }
    HeightUnit unit() const { return m_unit; }
    int opening() const { return m_opening; }
    const QList<Raise> &raises() const { return m_raises; }

    // A bar in steps, in centimetres and as the meet types it ("3.20", "10-6").
    double centimetres(int bar) const;
    QString barText(int bar) const;
    // As a sentence shows it: "3.20 m", "10-6".
    QString barCaption(int bar) const;
    // A typed bar in steps, or none when it is no height in the meet's unit or,
    // in feet and inches, not a whole inch.
    std::optional<int> stepsOf(const QString &text) const;

    // The bars of the plan in order, at most `most` of them.
    QList<int> bars(int most = MostBars) const;
    // The bar of the plan at these centimetres (compared in whole centimetres), and
    // the first bar of the plan above them.
    std::optional<int> barAt(double centimetres) const;
    std::optional<int> nextBarAbove(double centimetres) const;

    // What breaks the usual rules of the sport, for the official to confirm: a
    // raise below 5 cm, a raise larger than the one before it.
    QStringList warnings() const;
    // "2.00 m, then 10 cm to 3.00 m, then 5 cm".
    QString description() const;

    // The plan as a meet file keeps it: "2.00 +10 3.00 +5", "6-0 +6 10-0 +3".
    QString toText() const;
    static std::optional<BarPlan> fromText(QStringView text, HeightUnit unit);

    bool operator==(const BarPlan &) const = default;

    // More bars than any meet sets; a plan without an end stops there.
    static constexpr int MostBars = 400;

private:
    QString stepCaption(int steps) const;

    HeightUnit m_unit = HeightUnit::FeetInches;
    int m_opening = 0;
    QList<Raise> m_raises;
};
