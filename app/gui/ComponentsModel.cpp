/*
 * Presents the components of a product as a flat Qt list. Reset replaces the list; data then
 * answers a role from the component itself or, for states such as selected or installed, through
 * InstallerState from the installer. Since no answer is cached, views learn of a change only when
 * OnSelectionChanged or OnSizesChanged announces it. Shared pointers keep the components alive
 * while they are listed, but the Component role and FindByInstallerIndex hand out plain pointers
 * that own nothing.
 */
#include "app/gui/ComponentsModel.h"

#include "app/gui/ComponentRoles.h"
#include "core/CoreException.h"
#include "core/Log.h"
#include "installclient/ComponentUIModel.h"
#include "installclient/IInstaller.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

namespace {

// Converts to QObject pointers, a list type that QML can read. The pointers don't keep the
// dependencies alive; the caller must rely on their owners for that.
QVariant ObjectList(const QList<std::shared_ptr<ComponentUIModel>>& dependencies)
{
    QList<QObject*> objects;
    for (const auto& dependency : dependencies)
        objects.append(dependency.get());
    return QVariant::fromValue(objects);
}

} // namespace

ComponentsModel::ComponentsModel(const IInstaller* installer, QObject* parent)
    : QAbstractListModel(parent)
    , installer(installer)
{
}

int ComponentsModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children, so a valid parent has zero rows; only the invalid root index has the
    // components below it.
    return parent.isValid() ? 0 : components.size();
}

QVariant ComponentsModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    // An invalid index has row -1 and is caught by the first test. Empty entries are answered like
    // rows out of range.
    if (row < 0 || row >= components.size() || !components[row])
        return {};
    ComponentUIModel* component = components[row].get();
    switch (role)
    {
    case ComponentRoles::Name:
        return component->GetName();
    case ComponentRoles::HtmlDescription:
        return component->GetHtmlDescription();
    case ComponentRoles::RequiredDependencies:
        return ObjectList(component->GetDependencyList(DataModel::DependencyType::Required));
    case ComponentRoles::RecommendedDependencies:
        return ObjectList(component->GetDependencyList(DataModel::DependencyType::Recommended));
    case ComponentRoles::OptionalDependencies:
        return ObjectList(component->GetDependencyList(DataModel::DependencyType::Optional));
    case ComponentRoles::Component:
        return QVariant::fromValue(component);
    case ComponentRoles::ComponentVersion:
        return component->GetVersion();
    case ComponentRoles::InclusiveInstalledSize:
        return component->GetInclusiveInstalledSize();
    case ComponentRoles::InclusiveDownloadedSize:
        return component->GetInclusiveDownloadedSize();
    // These five roles depend on the installer's current state, not on the component alone, so
    // they share one path that also deals with its exceptions.
    case ComponentRoles::IsSelected:
    case ComponentRoles::IsInstalled:
    case ComponentRoles::IsDisabled:
    case ComponentRoles::IsTopLevelVisible:
    case ComponentRoles::IsTopLevelRequired:
        return InstallerState(component, role);
    default:
        return {};
    }
}

// The installer throws when it has no graph for the product or does not know the
// component; the pages then get an invalid value like any failed lookup.
QVariant ComponentsModel::InstallerState(ComponentUIModel* component, int role) const
{
    if (!installer)
        return {};
    try
    {
        switch (role)
        {
        case ComponentRoles::IsSelected:
            return installer->IsComponentSelected(component);
        case ComponentRoles::IsInstalled:
            return installer->IsComponentInstalled(component);
        case ComponentRoles::IsDisabled:
            return installer->IsComponentDisabled(component);
        case ComponentRoles::IsTopLevelVisible:
            // Both top-level roles ask the same question with different dependency types: all
            // three here, only Required for IsTopLevelRequired. A component can therefore get
            // different answers for the two.
            return installer->IsTopLevelVisibleComponent(component,
                { DataModel::DependencyType::Required, DataModel::DependencyType::Recommended,
                    DataModel::DependencyType::Optional });
        case ComponentRoles::IsTopLevelRequired:
            return installer->IsTopLevelVisibleComponent(component,
                { DataModel::DependencyType::Required });
        default:
            return {};
        }
    }
    catch (const Core::InvalidOperationException&)
    {
        return {};
    }
}

bool ComponentsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Core::Log::LogError(QStringLiteral(
                            "Logic error: Data is set through ComponentsModel (role {})"),
        role);
    // The base implementation stores nothing and returns false, which tells the caller of the
    // refusal.
    return QAbstractListModel::setData(index, value, role);
}

QHash<int, QByteArray> ComponentsModel::roleNames() const
{
    // Only the roles named here can be used by name in QML; the others are read by number.
    // ComponentsSelectionFilterModel extends this table with two more.
    return { { ComponentRoles::Name, "Name" },
        { ComponentRoles::HtmlDescription, "HtmlDescription" },
        { ComponentRoles::RequiredDependencies, "RequiredDependencies" },
        { ComponentRoles::RecommendedDependencies, "RecommendedDependencies" },
        { ComponentRoles::OptionalDependencies, "OptionalDependencies" },
        { ComponentRoles::IsSelected, "IsSelected" },
        { ComponentRoles::ComponentVersion, "ComponentVersion" } };
}

std::shared_ptr<ComponentUIModel> ComponentsModel::GetComponent(int row) const
{
    if (row < 0 || row >= components.size())
        return {};
    return components[row];
}

int ComponentsModel::GetComponentIndex(const std::shared_ptr<ComponentUIModel>& component) const
{
    if (!component)
        return -1;
    for (int row = 0; row < components.size(); ++row)
    {
        // Compares the components themselves, not the pointers, so another object that equals a
        // listed one is found. With several equal entries the first row is returned.
        if (components[row] && *components[row] == *component)
            return row;
    }
    return -1;
}

ComponentUIModel* ComponentsModel::FindByInstallerIndex(const Index& key) const
{
    for (int row = 0; row < components.size(); ++row)
    {
        // An empty entry gives an invalid value here, which converts to null. The search logs it
        // and goes on, so one gap doesn't hide the components after it.
        auto* component = data(index(row), ComponentRoles::Component).value<ComponentUIModel*>();
        if (!component)
        {
            Core::Log::LogWarning(
                QStringLiteral("Empty component row=%1 in components model").arg(row));
            continue;
        }
        if (component->GetIndex() == key)
            return component;
    }
    Core::Log::LogWarning(QStringLiteral("Cannot find component '%1,%2,%3' in components model")
                              .arg(key.id, key.version.ToString(), key.language));
    return nullptr;
}

bool ComponentsModel::operator==(const QList<std::shared_ptr<ComponentUIModel>>& other) const
{
    // Unlike GetComponentIndex, this compares shared pointers in order. Equal components held in
    // other objects, or the same objects in another order, count as a different list.
    return components == other;
}

void ComponentsModel::Reset(QList<std::shared_ptr<ComponentUIModel>> newSource)
{
    // The exchange must stay between the two calls: views and filters drop their indexes at the
    // first and read the new rows after the second.
    beginResetModel();
    components = std::move(newSource);
    endResetModel();
}

// An empty list announces nothing: a change needs valid corners.
void ComponentsModel::OnSelectionChanged()
{
    if (components.isEmpty())
        return;
    // Both corners are inclusive: with 5 components the range is rows 0 to 4. The whole list is
    // announced because the signal doesn't tell which component changed.
    emit dataChanged(index(0), index(components.size() - 1), { ComponentRoles::IsSelected });
}

void ComponentsModel::OnSizesChanged()
{
    if (components.isEmpty())
        return;
    emit dataChanged(index(0), index(components.size() - 1),
        { ComponentRoles::InclusiveInstalledSize, ComponentRoles::InclusiveDownloadedSize });
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
