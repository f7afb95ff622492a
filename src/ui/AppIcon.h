#pragma once

#include <QIcon>

// The program's icon: a black check mark, drawn at 16 and 32 pixels.
QIcon makeAppIcon();
