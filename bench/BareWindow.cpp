// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt Widgets program spends before its window is on screen: an empty
// window of the program's size, started and measured as the program is. With
// --text the window shows one line of text, so that the fonts are set up too.
#include "FirstShow.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1016, 734);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        new QLabel(QStringLiteral("Vaultrix"), &window);
    FirstShow firstShow;
    window.show();
    return app.exec();
}
