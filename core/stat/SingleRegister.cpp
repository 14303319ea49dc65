/*
 * Keeps the fields in one process-wide map and holds the mutex for the whole of each read or
 * write. Two calls in a row are not one step: another thread may write between them.
 */
#include "core/stat/SingleRegister.h"

#include <QMutexLocker>

namespace TarvoInstaller {
namespace Core {
namespace Stat {

SingleRegister* SingleRegister::Get()
{
    static SingleRegister instance;
    return &instance;
}

void SingleRegister::RegField(const QString& name, const QString& value)
{
    QMutexLocker lock(&mutex);
    fields.insert(name, value);
}

void SingleRegister::RegArrayElement(const QString& name, const QString& value)
{
    QMutexLocker lock(&mutex);
    // operator[] inserts an empty text for an unknown name, so the first element is stored without
    // a separator: "a" and then "b" give "a;b".
    QString& current = fields[name];
    if (current.isEmpty())
        current = value;
    else
        current += QLatin1Char(';') + value;
}

QMap<QString, QString> SingleRegister::Fields() const
{
    QMutexLocker lock(&mutex);
    return fields;
}

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller
