// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The number column's text for row number n, " 1", " 2" and so on, as the signed
// number form writes a whole positive number. Every load needs the same texts, so
// they are made once, in blocks as far as a load reaches, and kept for the life of
// the program; the strings refer to that storage and never allocate or count.
QString rowNumberText(int number);
