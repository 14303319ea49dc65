#include "datamodel/Manifest.h"

#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

void Manifest::SetId(QString const& value)
{
    CheckIdFormat(value);
    id = value;
}

void Manifest::SetLanguage(QString const& value)
{
    language = DataModel::GetLanguage(value);
}

void Manifest::SetVersion(QString const& value)
{
    version = Core::Version(value);
}

void Manifest::SetType(ManifestType const& value)
{
    type = value;
}

QString Manifest::GetObjectId() const
{
    return GenerateObjectId(id, version.ToString(), language);
}

QString Manifest::GenerateObjectId(QString const& id, QString const& version,
    QString const& language)
{
    // One pass, so a "%2" inside the id is not taken for the version's place.
    QString objectId = QStringLiteral("%1,v=%2").arg(id, version);
    if (!language.isEmpty())
        objectId += QStringLiteral(",l=") + language;
    return objectId;
}

} // namespace DataModel
} // namespace TarvoInstaller
