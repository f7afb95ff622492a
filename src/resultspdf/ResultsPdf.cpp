// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsPdf.h"

#include "files/AtomicFile.h"
#include "resultspdf/ResultsPdfPages.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The same margin on all four sides of every page, in millimetres.
constexpr qreal MarginMillimetres = 15;

} // namespace

namespace ResultsPdf {

QPageSize defaultPageSize()
{
    // Only QLocale::ImperialUSSystem picks Letter; the UK imperial system gets A4.
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                         ? QPageSize::Letter
                         : QPageSize::A4);
}

QByteArray render(const ResultsDocument &document, const QPageSize &pageSize)
{
    // Fonts need the graphical application object.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QByteArray();

    // The PDF is built in memory, so a failure here leaves no file behind.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(
            pageSize, QPageLayout::Portrait,
            QMarginsF(MarginMillimetres, MarginMillimetres, MarginMillimetres, MarginMillimetres),
            QPageLayout::Millimeter));
        writer.setTitle(ResultsPdfPages::documentTitle(document));
        writer.setCreator(QStringLiteral("Vaultrix"));
        // painter.end() finishes the PDF; a failed begin or end gives empty bytes, which write()
        // reports as a failure.
        QPainter painter;
        if (!painter.begin(&writer))
            return QByteArray();
        ResultsPdfPages::draw(document, writer, painter);
        if (!painter.end())
            return QByteArray();
    }
    return buffer.data();
}

// Unlike render(), the device's own page layout is kept. False without a QGuiApplication, or when
// the painter cannot begin or end.
bool paint(const ResultsDocument &document, QPagedPaintDevice &device, int firstPage, int lastPage)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    ResultsPdfPages::draw(document, device, painter, firstPage, lastPage);
    return painter.end();
}

FileResult write(const ResultsDocument &document, const QString &path, const QPageSize &pageSize)
{
    const QByteArray pdf = render(document, pageSize);
    // Empty bytes mean nothing could be drawn; no file is touched then.
    if (pdf.isEmpty())
        return FileResult::failure(QStringLiteral("Could not export %1: the PDF could not be drawn")
                                       .arg(QDir::toNativeSeparators(path)));
    return writeFileAtomically(path, pdf);
}

} // namespace ResultsPdf
