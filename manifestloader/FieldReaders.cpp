/*
 * Backs the field reader templates with the parts that need no template: naming a type, testing a
 * key against the required list, and raising the two schema errors.
 */
#include "manifestloader/FieldReaders.h"

#include "manifestloader/ManifestLoaderTexts.h"

namespace TarvoInstaller {
namespace ManifestLoader {
namespace Detail {

QString CleanTypeName(char const* rawName)
{
    // Drops one leading star at most; a null name skips the test and becomes a null QString.
    if (rawName && *rawName == '*')
        ++rawName;
    return QString::fromLatin1(rawName);
}

bool IsRequired(QStringList const& required, QString const& key)
{
    return required.contains(key, Qt::CaseSensitive);
}

void ThrowFieldNotFound(QString const& typeName, QString const& key)
{
    throw ManifestSchemaException(QString::fromUtf8(Texts::fieldNotFound).arg(typeName).arg(key));
}

void ThrowEnumFieldNotFound(QString const& typeName, QString const& key)
{
    throw ManifestSchemaException(
        QString::fromUtf8(Texts::enumFieldNotFound).arg(typeName).arg(key));
}

} // namespace Detail
} // namespace ManifestLoader
} // namespace TarvoInstaller
