// Precompiled for the test programs and their support: Qt Widgets, QTest and GoogleTest.
#pragma once
#include "Qt_Widgets.h"
#include <QTest>
#include <gtest/gtest.h>
