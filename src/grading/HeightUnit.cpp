// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeightUnit.h"

// Every unit other than Metres is written as "ft", so both keys read back through
// heightUnitFromKey.
QString heightUnitKey(HeightUnit unit)
{
    return unit == HeightUnit::Metres ? QStringLiteral("m") : QStringLiteral("ft");
}

// Keys compare exactly, case included; "M" or "feet" give no unit.
std::optional<HeightUnit> heightUnitFromKey(QStringView key)
{
    if (key == u"m")
        return HeightUnit::Metres;
    if (key == u"ft")
        return HeightUnit::FeetInches;
    return std::nullopt;
}
