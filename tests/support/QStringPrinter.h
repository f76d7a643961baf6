#pragma once
// A QString in a failed expectation, shown as its text: without this, gtest prints the object's
// bytes. In QString's own (global) namespace, where gtest looks for it.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& S, std::ostream* Os) {
    *Os << '"' << S.toStdString() << '"';
}
