// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// A height as a results list shows it: the text an official reads ("12-6", "13-0.3")
// and its centimetres. The centimetres are missing only for a starting height that
// was typed in none of the recognised forms.
struct ResultHeight
{
    QString text;
    std::optional<double> centimetres;

    bool operator==(const ResultHeight &) const = default;
};
