// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/EntryCsv.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// File > Import Entries...: every line read from the list of entries, the vaulters
// it adds and the lines refused with why, before anything is added. Accepting adds
// the vaulters; nothing else changes the sheet.
class ImportEntriesDialog : public QDialog
{
    Q_OBJECT

public:
    ImportEntriesDialog(const EntryImport &import, const QString &fileName,
                        QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    QPushButton *addButton() const { return m_add; }
    QLabel *summary() const { return m_summary; }

private:
    QTableWidget *m_table = nullptr;
    QPushButton *m_add = nullptr;
    QLabel *m_summary = nullptr;
};
