#pragma once

// Readable failure output for Qt values in these tests.

#include <QString>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QVariant& value, std::ostream* out)
{
    *out << value.typeName() << '('
         << (value.isNull() ? std::string("null") : value.toString().toStdString()) << ')';
}
