#include "datamodel/MediaResource.h"

#include "core/CoreException.h"
#include "datamodel/DisplayTexts.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QMutex>
#include <QMutexLocker>

namespace TarvoInstaller {
namespace DataModel {

QVector<QString> MediaResource::ValidMimeTypes()
{
    // Function-local, so no static initialiser of another file can find them unbuilt.
    static QMutex validMimeTypesLock;
    static QVector<QString> validMimeTypes;
    QMutexLocker const locker(&validMimeTypesLock);
    if (validMimeTypes.isEmpty())
    {
        QMimeDatabase const database;
        for (QMimeType const& type : database.allMimeTypes())
        {
            validMimeTypes.push_back(type.name().toLower());
            // Aliases are kept as spelled: one written with capitals never matches the
            // lower-cased value.
            for (QString const& alias : type.aliases())
                validMimeTypes.push_back(alias);
        }
    }
    // A copy (implicitly shared) that later fills cannot disturb.
    return validMimeTypes;
}

void MediaResource::SetMimeType(QString const& value)
{
    QString const lowered = value.toLower();
    if (!ValidMimeTypes().contains(lowered))
        throw Core::LogicErrorException(QString::fromUtf8(Texts::incorrectMimeType) + value);
    mimeType = lowered;
}

bool MediaResource::operator==(MediaResource const& other) const
{
    return fileName == other.fileName && url == other.url && mimeType == other.mimeType
        && base64 == other.base64;
}

} // namespace DataModel
} // namespace TarvoInstaller
