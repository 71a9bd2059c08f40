#pragma once

#include <QString>

// Test notation of item numbers: the display form "01.002.005" written out as the stored
// 11 characters, independently of the code under test.
QString NumeroDe(const QString &pontuado);
