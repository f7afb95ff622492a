// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The unit a meet sets its bar in. Every height of the meet is typed and shown in
// it; the centimetres behind the texts are the same either way.
enum class HeightUnit {
    FeetInches, // 12-6
    Metres,     // 3.20
};

// The word a meet file keeps the unit by: "ft" or "m".
QString heightUnitKey(HeightUnit unit);
std::optional<HeightUnit> heightUnitFromKey(QStringView key);
