// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIconEngine>

#include <functional>

// An icon made only when something first asks for one of its pictures, sizes or
// pixmaps, and then answered exactly as the icon made would answer. Setting it on a
// widget or window costs nothing until it is drawn.
class DeferredIcon : public QIconEngine
{
public:
    using Maker = std::function<QIcon()>;

    static QIcon make(Maker maker);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;

private:
    explicit DeferredIcon(Maker maker);
    const QIcon &icon();

    Maker m_maker;
    QIcon m_icon;
    bool m_made = false;
};
