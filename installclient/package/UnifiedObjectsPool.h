#pragma once

// Owns the graph nodes of one package, keyed by component id, version and language and
// iterated in that order, each ascending. Node is constructed from the integrity data,
// the package's variables and the manifest size.

#include "core/Log.h"
#include "core/VersionRange.h"
#include "datamodel/Manifest.h"
#include "installclient/package/Index.h"
#include "installclient/package/ManifestIntegrityData.h"
#include "installclient/package/PackageTexts.h"
#include "installclient/package/SignedFileSize.h"

#include <functional>
#include <map>
#include <memory>

namespace TarvoInstaller {
namespace MetaVariables {
class MetaVariablesManager;
}
namespace InstallClient {

template <class Node> class UnifiedObjectsPool
{
public:
    using Languages = std::map<QString, std::unique_ptr<Node>>;
    using Versions = std::map<Core::Version, Languages>;

    UnifiedObjectsPool() = default;
    UnifiedObjectsPool(const UnifiedObjectsPool&) = delete;
    UnifiedObjectsPool& operator=(const UnifiedObjectsPool&) = delete;

    Node* NewIndexed(const Index& index, const ManifestIntegrityData& integrity,
        const std::shared_ptr<MetaVariables::MetaVariablesManager>& variables,
        const SignedFileSize& size)
    {
        std::unique_ptr<Node>& slot = objects[index.id][index.version][index.language];
        if (!slot)
        {
            Core::Log::LogMessage(QString::fromLatin1(Texts::poolAddingObject)
                                      .arg(DataModel::Manifest::GenerateObjectId(index.id,
                                          index.version.ToString(), index.language)));
            slot = std::make_unique<Node>(integrity, variables, size);
        }
        return slot.get();
    }

    Node* FindObject(const QString& id, const Core::Version& version, const QString& language) const
    {
        Core::Log::LogMessage(
            QString::fromLatin1(Texts::poolSearchObject).arg(id, version.ToString(), language));
        Core::Log::LogMessage(QString::fromLatin1(Texts::poolSearchId).arg(id));
        const auto byId = objects.find(id);
        if (byId == objects.end())
            return nullptr;
        Core::Log::LogMessage(
            QString::fromLatin1(Texts::poolSearchVersion).arg(version.ToString()));
        const auto byVersion = byId->second.find(version);
        if (byVersion == byId->second.end())
            return nullptr;
        Core::Log::LogMessage(QString::fromLatin1(Texts::poolSearchLanguage).arg(language));
        const auto byLanguage = byVersion->second.find(language);
        if (byLanguage == byVersion->second.end())
            return nullptr;
        Core::Log::LogMessage(QString::fromLatin1(Texts::poolObjectFound));
        return byLanguage->second.get();
    }

    Node* FindObject(const Index& index) const
    {
        return FindObject(index.id, index.version, index.language);
    }

    // The node of the highest matching version, first language in order.
    Node* FindObject(const QString& id, const Core::VersionRange& range) const
    {
        Core::Log::LogMessage(
            QString::fromLatin1(Texts::poolLatestByRange).arg(id, range.ToString()));
        const auto byId = objects.find(id);
        if (byId == objects.end())
        {
            Core::Log::LogMessage(QString::fromLatin1(Texts::poolNoId).arg(id));
            return nullptr;
        }
        Core::Log::LogMessage(QString::fromLatin1(Texts::poolSearchLatest).arg(id));
        for (auto it = byId->second.rbegin(); it != byId->second.rend(); ++it)
        {
            Core::Log::LogMessage(
                QString::fromLatin1(Texts::poolFoundVersion).arg(it->first.ToString()));
            if (!range.MatchRange(it->first) || it->second.empty())
                continue;
            Core::Log::LogMessage(QString::fromLatin1(Texts::poolLatestFound)
                                      .arg(id, it->first.ToString(), range.ToString()));
            return it->second.begin()->second.get();
        }
        Core::Log::LogMessage(
            QString::fromLatin1(Texts::poolNoIdInRange).arg(id, range.ToString()));
        return nullptr;
    }

    void Traverse(const QString& id, const Core::VersionRange& range,
        const std::function<void(Node*)>& visit) const
    {
        const auto byId = objects.find(id);
        if (byId == objects.end())
            return;
        for (const auto& version : byId->second)
        {
            if (!range.MatchRange(version.first))
                continue;
            for (const auto& language : version.second)
                visit(language.second.get());
        }
    }

    void Traverse(const std::function<void(Node*)>& visit) const
    {
        for (const auto& id : objects)
            for (const auto& version : id.second)
                for (const auto& language : version.second)
                    visit(language.second.get());
    }

private:
    std::map<QString, Versions> objects;
};

} // namespace InstallClient
} // namespace TarvoInstaller
