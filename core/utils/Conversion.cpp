/*
 * Turns a byte count into short text in two steps: the magnitude picks a unit and a rounded
 * number, then the unit's "%1" template, passed through Qt's translation, takes the number. The
 * sign is set aside first and put back at the end, so negative sizes follow the same thresholds.
 */
#include "core/utils/Conversion.h"

#include <QCoreApplication>
#include <QMap>

#include <cmath>

namespace TarvoInstaller {
namespace Core {
namespace Utils {
namespace Conversion {

namespace {

QString Translate(const QString& text)
{
    return QCoreApplication::translate("QObject", text.toUtf8().constData());
}

const QMap<Measure, QString> StandartMeasureString = {
    { Bytes, Translate(QStringLiteral("%1 Bytes")) },
    { KB, Translate(QStringLiteral("%1 KB")) },
    { MB, Translate(QStringLiteral("%1 MB")) },
    { GB, Translate(QStringLiteral("%1 GB")) },
};

constexpr double kibibyte = 1024.0;
constexpr double mebibyte = 1048576.0;
constexpr double gibibyte = 1073741824.0;

// Tenths of the unit, rounded half away from zero, back in whole units.
double InUnit(double bytes, double unit)
{
    return std::round(bytes * (10.0 / unit)) / 10.0;
}

} // namespace

QString SizeToString(const double& bytes)
{
    const double absolute = std::fabs(bytes);
    Measure measure = Bytes;
    double shown = 0.0;
    if (absolute < kibibyte)
    {
        shown = std::round(absolute);
    }
    else if (absolute < mebibyte)
    {
        // The unit is chosen before rounding, so 1048575 bytes stay in KB and show as "1024 KB".
        measure = KB;
        shown = InUnit(absolute, kibibyte);
    }
    else if (absolute < gibibyte)
    {
        measure = MB;
        shown = InUnit(absolute, mebibyte);
    }
    else
    {
        measure = GB;
        shown = InUnit(absolute, gibibyte);
    }

    // Six significant digits without trailing zeros: 1536 bytes give 1.5, and 2048 give 2, not
    // 2.0.
    QString number = QString::number(shown, 'g', 6);
    if (std::signbit(bytes))
        number.prepend(QLatin1Char('-'));
    return Translate(StandartMeasureString.value(measure)).arg(number);
}

} // namespace Conversion
} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
