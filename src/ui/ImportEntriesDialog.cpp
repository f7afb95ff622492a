// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportEntriesDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

namespace {

// The enumerators are the table's column indices in order, so ColumnCount, the last one, is the
// number of columns.
enum Column { Line, Name, Age, Height, Outcome, ColumnCount };

// The flags leave out ItemIsEditable, so every cell can be selected and read but never edited. The
// table's NoEditTriggers adds a second guard.
QTableWidgetItem *item(const QString &text)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

} // namespace

ImportEntriesDialog::ImportEntriesDialog(const EntryImport &import, const QString &fileName,
                                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("importEntriesDialog"));
    setWindowTitle(tr("Import Entries - %1").arg(fileName));

    // These two counts feed the summary wording, the Add button's label and whether that button is
    // enabled.
    const int added = int(import.entries.size());
    const int refused = int(import.refused.size());
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("importSummary"));
    m_summary->setWordWrap(true);
    // A tab separator is named in words and any other separator is shown in quotes. A count of
    // exactly one gets the singular wording.
    m_summary->setText(tr("%1 (%2, separated by %3): %4 to add, %5 refused. Nothing is added "
                          "until you choose Add.")
                           .arg(fileName, import.encoding,
                                import.separator == QLatin1Char('\t')
                                    ? tr("tabs")
                                    : QStringLiteral("\"%1\"").arg(import.separator),
                                added == 1 ? tr("1 vaulter") : tr("%1 vaulters").arg(added),
                                refused == 1 ? tr("1 line") : tr("%1 lines").arg(refused)));

    // Every line in file order, the refused ones in red with their reason.
    std::map<int, std::pair<const ImportedEntry *, const RefusedEntry *>> lines;
    // The map is keyed by line number, so rows come out in file order with accepted and refused
    // lines interleaved. Entries sharing a line number merge into one row, and if a line is both
    // accepted and refused, the accepted entry is the one shown.
    for (const ImportedEntry &entry : import.entries)
        lines[entry.line].first = &entry;
    for (const RefusedEntry &line : import.refused)
        lines[line.line].second = &line;

    // There is one row per distinct line number, which is the map's size rather than the sum of
    // the two lists.
    m_table = new QTableWidget(int(lines.size()), ColumnCount, this);
    m_table->setObjectName(QStringLiteral("importPreview"));
    m_table->setHorizontalHeaderLabels(
        {tr("Line"), tr("Name"), tr("Age code"), tr("Height"), tr("Outcome")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    int row = 0;
    for (const auto &[number, line] : lines) {
        m_table->setItem(row, Line, item(QString::number(number)));
        if (const ImportedEntry *entry = line.first) {
            m_table->setItem(row, Name, item(entry->name));
            m_table->setItem(row, Age, item(entry->age));
            m_table->setItem(row, Height, item(entry->height));
            // Nothing is added until the official chooses Add.
            m_table->setItem(row, Outcome, item(tr("Will be added")));
        } else if (const RefusedEntry *refusal = line.second) {
            m_table->setItem(row, Name, item(refusal->text));
            // A refused line has no parsed fields, so its raw text spans the Name, Age code and
            // Height columns.
            m_table->setSpan(row, Name, 1, 3);
            QTableWidgetItem *why = item(tr("Refused: %1").arg(refusal->reason));
            why->setForeground(QColor(0xaa, 0, 0));
            m_table->setItem(row, Outcome, why);
        }
        ++row;
    }
    m_table->resizeColumnsToContents();

    auto *buttons = new QDialogButtonBox(this);
    // The label counts the vaulters to be added. The button is disabled when none were accepted,
    // so an all-refused file can only be cancelled.
    m_add =
        buttons->addButton(added == 1 ? tr("&Add 1 Vaulter") : tr("&Add %1 Vaulters").arg(added),
                           QDialogButtonBox::AcceptRole);
    m_add->setObjectName(QStringLiteral("importAdd"));
    m_add->setEnabled(added > 0);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("importCancel"));
    cancel->setDefault(true); // Enter alone adds nothing
    // The dialog only reports accept or reject; adding the vaulters is left to whoever runs it.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    // Stretch factor 1 gives the table all the extra height, while the summary and the buttons
    // keep their natural size.
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    resize(760, 480);
}
