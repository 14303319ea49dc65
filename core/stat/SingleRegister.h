#pragma once

#include <QMap>
#include <QMutex>
#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Stat {

// The process-wide register of usage-statistics fields, ordered by name. It is written from
// the main thread and from the payload collector's thread, so every access takes its lock
// and readers get a copy of the fields, never a reference into them.
class SingleRegister
{
public:
    // Made on the first call (thread-safe); lives until the process ends.
    static SingleRegister* Get();

    // Sets the field, inserting it when absent.
    void RegField(const QString& name, const QString& value);
    // Appends ";" and the value to a non-empty field; otherwise sets it to the value.
    void RegArrayElement(const QString& name, const QString& value);

    // A copy of every field as it stands now.
    QMap<QString, QString> Fields() const;

    SingleRegister(const SingleRegister&) = delete;
    SingleRegister& operator=(const SingleRegister&) = delete;

private:
    SingleRegister() = default;

    mutable QMutex mutex;
    QMap<QString, QString> fields;
};

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller
