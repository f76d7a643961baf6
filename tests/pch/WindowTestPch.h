// Headers of the window tests, compiled once: the core set plus Qt Widgets. QTest stays out:
// it is built with each test program's own folder in a macro.
#pragma once
#include "CoreTestPch.h"

#include <QApplication>
#include <QtWidgets>
