// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "liveresults/LiveResource.h"

#include <QByteArray>

struct ResultsDocument;

// The live results page that phones and the projector show: the meet, its day, the
// time of the last change and the standings as one table rendered here, so that it
// reads without scripts. Place, name, age, cleared and graded always fit the width
// of a phone held upright; group, attempts and misses join them where there is
// room, the bar to lead and the record on wide screens. Its style sheet and script
// come from the same server (no inline script or style, nothing from outside): the
// script asks for the page again every second with the tag it holds, swaps in the
// standings when they changed and says so plainly when the program cannot be
// reached. Every text from the sheet is escaped.
namespace LivePage {

// The id of the element the script replaces, and of the message it shows.
inline constexpr char LiveElementId[] = "live";
inline constexpr char UnreachableElementId[] = "unreachable";
// The message shown when the program cannot be reached.
inline constexpr char UnreachableText[] =
    "Vaultrix cannot be reached: these standings may be out of date. Trying again every second.";

QByteArray encode(const ResultsDocument &document);
// "/board": the announcer's screen for a projector, 1920 x 1080: "Up" and "On deck"
// at the top, the standings in large type, paged by the script every few seconds.
QByteArray encodeBoard(const ResultsDocument &document);
// The meet's name, then its day: "Spring Masters PV · 5 December 2010".
QString title(const ResultsDocument &document);

// "/live.css" and "/live.js"; they never change while the program runs.
const LiveResource &styleSheet();
const LiveResource &script();

} // namespace LivePage
