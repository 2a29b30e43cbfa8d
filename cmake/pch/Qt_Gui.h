// Precompiled for the libraries below the windows: the standard headers and Qt Core and Gui.
#pragma once
#include "Std.h"
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QTimer>
