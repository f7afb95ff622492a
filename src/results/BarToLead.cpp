// SPDX-License-Identifier: GPL-3.0-or-later
#include "BarToLead.h"

#include "text/TextConventions.h"

#include <cmath>
#include <limits>

namespace {

// What a make writes into GradedCentimetresColumn for a bar: CentimetresColumn read as a number, times
// the factor, rounded half to even. A whole number of centimetres reads back as
// itself, so the bar goes in directly.
double graded(double bar, double factor)
{
    return Text::roundHalfEven(bar * factor);
}

constexpr double HighestBar = std::numeric_limits<int>::max();

} // namespace

std::optional<int> barToLead(double factor, double leaderCentimetres)
{
    if (!(factor > 0) || !std::isfinite(factor) || !std::isfinite(leaderCentimetres))
        return std::nullopt;
    // Graded heights are whole: strictly above the leader means at least this.
    const double target = std::floor(leaderCentimetres) + 1;
    if (graded(0, factor) >= target)
        return 0;

    // For a positive factor the graded height never falls as the bar rises, so the
    // answer is the one place where it first reaches the target. The straight
    // division lands on it or next to it; a bisection around it makes that exact.
    const double estimate = std::ceil((target - 0.5) / factor);
    if (!(estimate <= HighestBar + 2))
        return std::nullopt;
    double low = std::max(0.0, estimate - 2);         // a bar known to fall short, or 0
    double high = std::min(HighestBar, estimate + 2); // a bar known to reach
    if (graded(low, factor) >= target)
        low = 0;
    if (graded(high, factor) < target) {
        if (high >= HighestBar)
            return std::nullopt;
        high = HighestBar;
        if (graded(high, factor) < target)
            return std::nullopt;
    }
    // graded(low) < target (low = 0 was checked above) and graded(high) >= target.
    while (high - low > 1) {
        const double middle = std::floor((low + high) / 2);
        if (graded(middle, factor) >= target)
            high = middle;
        else
            low = middle;
    }
    return int(high);
}
