#pragma once

// The IDE integration block of a component or product manifest: one record per IDE, each
// empty when the manifest does not mention that IDE.

#include "datamodel/IDEClient.h"

namespace TarvoInstaller {
namespace DataModel {

class IDEIntegration
{
public:
    IDEIntegration() = default;

    // Each replaces the whole stored record by a copy; nothing is merged.
    void SetEclipseIDE(Eclipse const& value) { eclipse = value; }
    void SetVSIDE(VisualStudio const& value) { visualStudio = value; }
    void SetXcodeIDE(Xcode const& value) { xcode = value; }

    Eclipse GetEclipseIDE() const { return eclipse; }
    VisualStudio GetVSIDE() const { return visualStudio; }
    Xcode GetXcodeIDE() const { return xcode; }

private:
    Eclipse eclipse;
    VisualStudio visualStudio;
    Xcode xcode;
};

} // namespace DataModel
} // namespace TarvoInstaller
