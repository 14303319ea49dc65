#include "app/gui/InstallerPage.h"

#include "app/gui/GuiTexts.h"

#include <QMetaEnum>

#include <array>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

namespace {

// Built from the enumerator names, so a new page cannot be left without a name.
std::array<QString, _InstallerPageCount_ + 1> MakeInstallerPageNames()
{
    std::array<QString, _InstallerPageCount_ + 1> names;
    const QMetaEnum meta = QMetaEnum::fromType<InstallerPage>();
    for (int i = 0; i < meta.keyCount(); ++i)
        names[static_cast<size_t>(meta.value(i))] = QString::fromLatin1(meta.key(i));
    names[_InstallerPageCount_] += QLatin1String(GuiTexts::invalidPageSuffix);
    return names;
}

} // namespace

QString GetInstallerPageName(InstallerPage page)
{
    static const std::array<QString, _InstallerPageCount_ + 1> installerPageNames =
        MakeInstallerPageNames();
    const auto value = static_cast<int>(page);
    if (value < 0 || value > _InstallerPageCount_)
        return installerPageNames[_InstallerPageCount_];
    return installerPageNames[static_cast<size_t>(value)];
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
