#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Test notation of item numbers: the display form "01.002.005" written out as the stored
// 11 characters, independently of the code under test.
QString NumeroDe(const QString &pontuado);

// A table column of an optional value: an empty QVariant is an empty value.
std::optional<double> Opcional(const QVariant &valor);
