// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The live results' threads give way to the window: on a laptop with two cores, a
// stand full of phones must not make the official's clicks wait for the processor.
namespace ThreadPriority {

// The niceness the server's and the encoder's threads run at.
inline constexpr int Background = 10;

// Makes the calling thread a background one: a lower priority, and on Linux the
// batch policy, whose threads never interrupt the window when they wake (a woken
// thread of normal policy may, whatever its niceness). Quietly does nothing where
// the system does not allow it.
void lowerCurrentThread(int niceness = Background);

} // namespace ThreadPriority
