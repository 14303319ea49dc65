#pragma once

// What a loaded package is, as text to compare: its products, then per node reached by a
// graph its object id and its children in edge order, nodes in pool order.

#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/product/PackageContent.h"

#include <string>
#include <vector>

namespace TarvoInstaller {
namespace Test {

inline std::vector<std::string> GraphShape(InstallClient::PackageContent& content)
{
    std::vector<std::string> lines;
    content.GetNodePool()->Traverse([&lines](InstallClient::ComponentNode* node) {
        if (node->data.unlinked)
            return;
        std::string line = node->data.GetManifest()->GetObjectId().toStdString() + ":";
        for (const auto& edge : node->children)
            line += " " + edge.node->data.GetManifest()->GetObjectId().toStdString();
        lines.push_back(line);
    });
    return lines;
}

} // namespace Test
} // namespace TarvoInstaller
