/*
 * Moves the sizes of a manifest's "installSize" object into the UnifiedPackageManifest that the
 * caller owns, leaving that manifest alone when the key is absent.
 */
#include "manifestloader/InstallSizeReader_p.h"

namespace TarvoInstaller {
namespace ManifestLoader {
namespace Detail {

using Core::Json::JsonObject;

void ReadInstallSize(JsonObject const& json, DataModel::UnifiedPackageManifest* manifest)
{
    QString const key = QStringLiteral("installSize");
    if (!json.HasMember(key))
        return;
    JsonObject const installSize = json.At(key).GetJsonObject();
    QString const installDir = QStringLiteral("installDir");
    // The two inner keys are independent. With {"installDir": 1000, "additionalDirs": {"cache":
    // 20}} the setter gets 1000 and one InstallationSize("cache", 20) is pushed; without
    // "installDir" the setter is not called.
    if (installSize.HasMember(installDir))
        manifest->SetInstallationDirectorySize(installSize.At(installDir).GetInt64());
    QString const additionalDirs = QStringLiteral("additionalDirs");
    if (!installSize.HasMember(additionalDirs))
        return;
    JsonObject const directories = installSize.At(additionalDirs).GetJsonObject();
    for (auto it = directories.Begin(); it != directories.End(); ++it)
        manifest->PushBackAdditionalDirectorySize(
            DataModel::InstallationSize(it->Name(), it->Value().GetInt64()));
}

} // namespace Detail
} // namespace ManifestLoader
} // namespace TarvoInstaller
