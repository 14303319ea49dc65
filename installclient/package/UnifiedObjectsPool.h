#pragma once

// The sole owner of long-lived model objects (packages, products, package states, graph
// nodes), filed by id, then version, then language, each ascending. An object once stored
// is never replaced or removed, so pointers handed out stay valid as long as the pool.

#include "core/Log.h"
#include "core/VersionRange.h"
#include "datamodel/Manifest.h"
#include "installclient/package/Index.h"
#include "installclient/package/PackageTexts.h"

#include <QList>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace TarvoInstaller {
namespace InstallClient {

template <class T> class UnifiedObjectsPool
{
public:
    using Languages = std::map<QString, std::unique_ptr<T>>;
    using Versions = std::map<Core::Version, Languages>;

    UnifiedObjectsPool() = default;
    UnifiedObjectsPool(const UnifiedObjectsPool&) = delete;
    UnifiedObjectsPool& operator=(const UnifiedObjectsPool&) = delete;

    // Files a new object under its own GetIndex(); an object already filed there wins and
    // the new one is destroyed.
    template <class... Args> T* NewObject(Args&&... args)
    {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        const Index index = object->GetIndex();
        if (T* existing = Existing(index))
            return existing;
        return Store(index, std::move(object));
    }

    // Constructs an object under index unless the slot is taken. A throwing constructor
    // leaves the pool as it was.
    template <class... Args> T* NewIndexed(const Index& index, Args&&... args)
    {
        if (T* existing = Existing(index))
            return existing;
        return Store(index, std::make_unique<T>(std::forward<Args>(args)...));
    }

    T* FindObject(const QString& id, const Core::Version& version, const QString& language) const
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

    T* FindObject(const Index& index) const
    {
        return FindObject(index.id, index.version, index.language);
    }

    // The object of the newest version in range, of the first language of that version.
    // The search starts from "no match yet", so a matching zero version is found too.
    T* FindObject(const QString& id, const Core::VersionRange& range) const
    {
        Core::Log::LogMessage(
            QString::fromLatin1(Texts::poolLatestByRange).arg(id, range.ToString()));
        const auto byId = objects.find(id);
        if (byId == objects.end())
        {
            Core::Log::LogMessage(QString::fromLatin1(Texts::poolNoId).arg(id));
            return nullptr;
        }
        Core::Log::LogMessage(QString::fromLatin1(Texts::poolSearchLatest).arg(range.ToString()));
        const typename Versions::value_type* best = nullptr;
        for (const auto& version : byId->second)
        {
            Core::Log::LogMessage(
                QString::fromLatin1(Texts::poolFoundVersion).arg(version.first.ToString()));
            if (!version.second.empty() && range.MatchRange(version.first)
                && (!best || best->first < version.first))
                best = &version;
        }
        if (!best)
        {
            Core::Log::LogMessage(
                QString::fromLatin1(Texts::poolNoIdInRange).arg(id, range.ToString()));
            return nullptr;
        }
        Core::Log::LogMessage(QString::fromLatin1(Texts::poolLatestFound)
                                  .arg(id, best->first.ToString(), range.ToString()));
        return best->second.begin()->second.get();
    }

    void Traverse(const std::function<void(T*)>& visit) const
    {
        // Walks repeat after every graph operation: they run over a flat copy of the order,
        // made again once an object was added (also by a visit, which then ends the walk).
        if (ordered.empty())
            for (const auto& id : objects)
                for (const auto& version : id.second)
                    for (const auto& language : version.second)
                        ordered.push_back(language.second.get());
        for (std::size_t i = 0; i < ordered.size(); ++i)
            visit(ordered[i]);
    }

    void Traverse(const QString& id, const std::function<void(T*)>& visit) const
    {
        const auto byId = objects.find(id);
        if (byId != objects.end())
            for (const auto& version : byId->second)
                VisitLanguages(version.second, visit);
    }

    void Traverse(const QString& id, const Core::Version& version,
        const std::function<void(T*)>& visit) const
    {
        const auto byId = objects.find(id);
        if (byId == objects.end())
            return;
        const auto byVersion = byId->second.find(version);
        if (byVersion != byId->second.end())
            VisitLanguages(byVersion->second, visit);
    }

    void Traverse(const QString& id, const Core::VersionRange& range,
        const std::function<void(T*)>& visit) const
    {
        const auto byId = objects.find(id);
        if (byId == objects.end())
            return;
        for (const auto& version : byId->second)
            if (range.MatchRange(version.first))
                VisitLanguages(version.second, visit);
    }

    QList<Index> GetIndexes() const
    {
        QList<Index> indexes;
        for (const auto& id : objects)
            for (const auto& version : id.second)
                for (const auto& language : version.second)
                    indexes.push_back(Index{ id.first, version.first, language.first });
        return indexes;
    }

    qint64 GetCount() const { return count; }

private:
    T* Existing(const Index& index) const
    {
        const auto byId = objects.find(index.id);
        if (byId == objects.end())
            return nullptr;
        const auto byVersion = byId->second.find(index.version);
        if (byVersion == byId->second.end())
            return nullptr;
        const auto byLanguage = byVersion->second.find(index.language);
        return byLanguage == byVersion->second.end() ? nullptr : byLanguage->second.get();
    }

    T* Store(const Index& index, std::unique_ptr<T> object)
    {
        Core::Log::LogMessage(QString::fromLatin1(Texts::poolAddingObject)
                                  .arg(DataModel::Manifest::GenerateObjectId(index.id,
                                      index.version.ToString(), index.language)));
        T* stored = object.get();
        objects[index.id][index.version][index.language] = std::move(object);
        ordered.clear();
        ++count;
        return stored;
    }

    static void VisitLanguages(const Languages& languages, const std::function<void(T*)>& visit)
    {
        for (const auto& language : languages)
            visit(language.second.get());
    }

    std::map<QString, Versions> objects;
    mutable std::vector<T*> ordered;
    qint64 count = 0;
};

} // namespace InstallClient
} // namespace TarvoInstaller
