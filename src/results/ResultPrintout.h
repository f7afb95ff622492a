// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QDate>

class MeetSheet;
class PrinterOps;

// Prints the result sheet: today's meet file name as the title, a rule, the column
// header, a rule, then one line per vaulter in the sheet's current order. When a
// pass fails, the data directory is created and the whole printout is started once
// more from the title; a second failure is returned.
FileResult printResultSheet(const MeetSheet &sheet, const QDate &today, PrinterOps &printer);
