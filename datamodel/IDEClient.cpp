/*
 * Holds the out-of-line members of the IDE records: their destructors and the parsing of a build
 * tools version.
 */
#include "datamodel/IDEClient.h"

namespace TarvoInstaller {
namespace DataModel {

Eclipse::~Eclipse() = default;
VisualStudio::~VisualStudio() = default;
Xcode::~Xcode() = default;

void VisualStudio::PushBackSupportedBuildToolsVersion(QString const& text)
{
    supportedBuildToolsVersions.push_back(Core::Version(text));
}

} // namespace DataModel
} // namespace TarvoInstaller
