#include "ui/VaultrixWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    VaultrixWindow window;
    window.show();
    return app.exec();
}
