// A product's installed flag, directory and size from the package's state manifest, the
// fallback after the cache database.
#include "installclient/product/PackageContent.h"

#include "core/Core.h"
#include "core/Log.h"
#include "datamodel/Enumerations.h"
#include "installclient/package/Package.h"
#include "installclient/product/Product.h"
#include "installclient/product/ProductTexts.h"

namespace TarvoInstaller {
namespace InstallClient {

// The state must match in id, version and language. Without a match the product is left untouched,
// so a flag or directory set earlier from the cache database survives.
void PackageContent::FillProductStatus(Product* product) const
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::productStateUpdate).arg(product->GetId()));
    const DataModel::PackageState* state = m_package.GetPackageStates().FindObject(product->GetId(),
        product->GetVersion(), product->GetLanguage());
    if (!state)
        return;
    Core::Log::LogMessage(QString::fromLatin1(Texts::productStateFound)
                              .arg(Core::EnumToString(state->GetInstallationState(),
                                  DataModel::InstallationStateMap())));
    // A state that is found overwrites both values, whatever its installation state: one that is
    // not installed clears the flag and still sets its directory.
    product->SetIsInstalled(
        state->GetInstallationState() == DataModel::InstallationState::Installed);
    product->SetInstallDir(state->GetInstallationDirectory());
}

// Relies on the installed flag, so the status has to be filled first. A product that is not
// installed, or has no matching state, keeps the size it had, which is 0 if none was set.
void PackageContent::FillProductInstalledSize(Product* product) const
{
    if (!product->GetIsInstalled())
        return;
    Core::Log::LogMessage(QString::fromLatin1(Texts::productSizeUpdate).arg(product->GetId()));
    if (const DataModel::PackageState* state =
            m_package.GetPackageStates().FindObject(product->GetId(), product->GetVersion(),
                product->GetLanguage()))
        product->SetInstalledSize(state->GetInstallationSize());
}

} // namespace InstallClient
} // namespace TarvoInstaller
