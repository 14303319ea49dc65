/*
 * Copies a component's display texts once at construction and turns byte counts into readable
 * sizes each time they are asked for. Sizes stay 0 until UpdateSize runs, and dependencies arrive
 * one at a time through AddDependency. Both adding and reading go through ListOf, the single place
 * that ties a dependency type to its list.
 */
#include "installclient/ComponentUIModel.h"

#include "core/Log.h"
#include "core/utils/Conversion.h"
#include "datamodel/Manifest.h"
#include "installclient/ViewModelTexts.h"

#include <QQmlEngine>

namespace TarvoInstaller {
namespace InstallClient {

QString ObjectIdOf(Index const& index)
{
    return DataModel::Manifest::GenerateObjectId(index.id, index.version.ToString(),
        index.language);
}

ComponentUIModel::ComponentUIModel(QObject* parent)
    : QObject(parent)
{
    // QML must never delete a model it is handed: shared pointers own them.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

ComponentUIModel::ComponentUIModel(Index const& index, DataModel::Display const& display,
    QObject* parent)
    : QObject(parent)
    , index(index)
{
    const DataModel::LocalizedResource texts = display.GetCurrentLocalizedResource();
    name = texts.GetTitle();
    version = texts.GetVersion();
    description = texts.GetDescription();
    // This constructor does not delegate to the other one, so it must claim C++ ownership itself.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

QString ComponentUIModel::GetInclusiveInstalledSize() const
{
    return Core::Utils::Conversion::SizeToString(static_cast<double>(inclusiveInstalledSize));
}

QString ComponentUIModel::GetInclusiveDownloadedSize() const
{
    return Core::Utils::Conversion::SizeToString(static_cast<double>(inclusiveDownloadedSize));
}

QString ComponentUIModel::StringIndex() const
{
    return ObjectIdOf(index);
}

// Download size comes first; both are int64_t, so swapped arguments would compile unnoticed.
void ComponentUIModel::UpdateSize(int64_t downloadedSize, int64_t installedSize)
{
    inclusiveDownloadedSize = downloadedSize;
    inclusiveInstalledSize = installedSize;
}

QList<ComponentUIModel::Ptr>* ComponentUIModel::ListOf(DataModel::DependencyType type)
{
    switch (type)
    {
    case DataModel::DependencyType::Required:
        return &requiredDependencies;
    case DataModel::DependencyType::Recommended:
        return &recommendedDependencies;
    case DataModel::DependencyType::Optional:
        return &optionalDependencies;
    }
    // Reached only by a value outside the three cases; both callers test for the null.
    return nullptr;
}

void ComponentUIModel::AddDependency(Ptr const& model, DataModel::DependencyType type)
{
    QList<Ptr>* list = ListOf(type);
    if (!list)
    {
        Core::Log::LogError(
            QString::fromLatin1(Texts::unknownDependencyType).arg(static_cast<qint32>(type)));
        return;
    }
    list->append(model);
}

QList<ComponentUIModel::Ptr> ComponentUIModel::GetDependencyList(
    DataModel::DependencyType type) const
{
    // ListOf only picks an address and nothing is written through it here. The caller gets a copy
    // of the list, though its shared pointers still lead to the same models.
    QList<Ptr>* list = const_cast<ComponentUIModel*>(this)->ListOf(type);
    return list ? *list : QList<Ptr>();
}

} // namespace InstallClient
} // namespace TarvoInstaller
