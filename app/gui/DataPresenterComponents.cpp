// Component selection and the page sequence of the wizard.

#include "app/gui/ComponentRoles.h"
#include "app/gui/DataPresenter.h"
#include "app/gui/DataPresenterGuard_p.h"
#include "app/gui/GuiTexts.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "installclient/IInstaller.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

using DataModel::PreRequisiteSequence;

// Rows count the entries of topLevelComponents, which is the numbering the pages use. The result
// can be null, so it has to be tested before use.
ComponentUIModel* DataPresenter::TopLevelComponent(int componentIndex) const
{
    return topLevelComponents.GetComponentByIndex(componentIndex);
}

// Translates page rows into installer keys, keeping their order. With rows {0, 7, 2} and no
// component at row 7, the result holds the keys of rows 0 and 2 and one error is logged, so it can
// be shorter than the input. The component serves only to name the culprit in that message and
// must not be null.
QList<Index> DataPresenter::TopLevelIndexes(const QList<int>& rows,
    ComponentUIModel* component) const
{
    QList<Index> indexes;
    for (int row : rows)
    {
        ComponentUIModel* parent = TopLevelComponent(row);
        if (!parent)
        {
            Core::Log::LogError(QStringLiteral("Cannot find parent for component %1 in model")
                                    .arg(component->GetName()));
            continue;
        }
        indexes.append(parent->GetIndex());
    }
    return indexes;
}

void DataPresenter::SelectComponentByIndexInProduct(int componentIndex)
{
    ComponentUIModel* component = TopLevelComponent(componentIndex);
    if (!component)
    {
        Core::Log::LogError(QStringLiteral("Empty component model referred to by index {} in GUI"),
            componentIndex);
        return;
    }
    SelectComponentByData(component, {});
}

void DataPresenter::SelectComponentByData(ComponentUIModel* component,
    QList<int> parentsToAlsoSelect)
{
    // This test has to come before TopLevelIndexes, which dereferences the component when it
    // reports a bad row.
    if (!component)
    {
        Core::Log::LogError(QStringLiteral("Empty component model referred to in GUI"));
        return;
    }
    const QList<Index> parents = TopLevelIndexes(parentsToAlsoSelect, component);
    Guarded("SelectComponent", [&] { installer->SelectComponent(component->GetIndex(), parents); });
}

void DataPresenter::TryDeselectComponentByIndexInProduct(int componentIndex)
{
    ComponentUIModel* component = TopLevelComponent(componentIndex);
    if (!component)
    {
        Core::Log::LogError(QStringLiteral("Empty component model referred to by index {} in GUI"),
            componentIndex);
        return;
    }
    // The empty list means that no parent is to be ignored; TryDeselectComponentByData is the
    // variant that can name some.
    Guarded("TryToDeselectComponent",
        [&] { return installer->TryToDeselectComponent(component->GetIndex(), {}); });
}

void DataPresenter::TryDeselectComponentByData(ComponentUIModel* component,
    QList<int> ignoredParentIndecies)
{
    if (!component)
    {
        Core::Log::LogError(QStringLiteral("Empty component model referred to in GUI"));
        return;
    }
    const QList<Index> ignored = TopLevelIndexes(ignoredParentIndecies, component);
    Guarded("TryToDeselectComponent",
        [&] { installer->TryToDeselectComponent(component->GetIndex(), ignored); });
}

// Each component is guarded separately, so a null entry or a failing call does not stop the ones
// after it.
void DataPresenter::DeselectComponents(const QList<ComponentUIModel*>& componentsToRemove)
{
    for (ComponentUIModel* component : componentsToRemove)
    {
        if (!component)
        {
            Core::Log::LogError(QStringLiteral("Empty component model referred to from GUI"));
            continue;
        }
        Guarded("DeselectComponent",
            [&] { return installer->DeselectComponent(component->GetIndex()); });
    }
}

// Turns the installer's keys into what the dialog needs: names to show and components to remove.
// Keys unknown to componentsModel are left out of the names, so a name list can be shorter than
// its key list.
void DataPresenter::onComponentsDeselectionWarning(const Index& clickedComponent,
    const QList<Index>& requiredParents, const QList<Index>& recommendedAndOptionalParents)
{
    auto names = [this](const QList<Index>& keys) {
        QStringList found;
        for (const Index& key : keys)
        {
            if (ComponentUIModel* component = componentsModel.FindByInstallerIndex(key))
                found.append(component->GetName());
        }
        return found;
    };
    const QStringList requiredDependents = names(requiredParents);
    const QStringList recommendedDependents = names(recommendedAndOptionalParents);
    // Lookups are stored unchecked, so an unknown key leaves a null entry; DeselectComponents
    // skips those. With clicked A, required B and C, and recommended D, the list is {A, B, C}, and
    // D is passed on by name only.
    QList<ComponentUIModel*> toRemove{ componentsModel.FindByInstallerIndex(clickedComponent) };
    for (const Index& key : requiredParents)
        toRemove.append(componentsModel.FindByInstallerIndex(key));
    emit notifyAboutDependencies(toRemove, requiredDependents, recommendedDependents);
}

// The changed range is ignored. A selection change is announced first; sizes are then refreshed
// for every row, but only if one of the two size roles is among the changes. Roles {IsSelected}
// therefore emit one signal, and {IsSelected, InclusiveInstalledSize} emit two.
void DataPresenter::onComponentsDataChanged(const QModelIndex& /*topLeft*/,
    const QModelIndex& /*bottomRight*/, const QVector<int>& roles)
{
    if (roles.contains(ComponentRoles::IsSelected))
        emit componentsSelectionChanged();
    if (!roles.contains(ComponentRoles::InclusiveInstalledSize)
        && !roles.contains(ComponentRoles::InclusiveDownloadedSize))
        return;
    // All sizes are fetched in one call and looked up per row below. If the call fails, the map is
    // empty, no row is touched and the components keep their old sizes, though
    // componentsSizesChanged is still emitted.
    const ComponentInclusiveSizes sizes = Guarded("FetchComponentInclusiveSizes",
        [&] { return installer->FetchComponentInclusiveSizes(); });
    for (int row = 0; row < componentsModel.rowCount(); ++row)
    {
        const auto component = componentsModel.GetComponent(row);
        if (!component)
            continue;
        const auto found = sizes.constFind(component->GetIndex());
        if (found != sizes.constEnd())
            component->UpdateSize(found.value().first, found.value().second);
    }
    emit componentsSizesChanged();
}

// One selected top-level row is enough. An empty model gives false, so there is no valid selection
// until components have been loaded.
bool DataPresenter::IsValidComponentSelection() const
{
    for (int row = 0; row < topLevelComponents.rowCount(); ++row)
    {
        if (topLevelComponents.GetData(row, ComponentRoles::IsSelected).toBool())
            return true;
    }
    return false;
}

bool DataPresenter::IsComponentSelected(ComponentUIModel* component) const
{
    // The null test short-circuits, so the installer does not see a null component; null and a
    // failed call both come out as false.
    return component && Guarded("IsComponentSelected", [&] {
        return installer->IsComponentSelected(component);
    });
}

bool DataPresenter::IsComponentInstalled(int componentIndex) const
{
    // A QVariant without a value converts to false, so a row with no data for the role reads as
    // not installed. IsComponentDisabled by row works the same way.
    return topLevelComponents.GetData(componentIndex, ComponentRoles::IsInstalled).toBool();
}

bool DataPresenter::IsComponentDisabled(int componentIndex) const
{
    return topLevelComponents.GetData(componentIndex, ComponentRoles::IsDisabled).toBool();
}

bool DataPresenter::IsComponentDisabled(ComponentUIModel* component) const
{
    return component && Guarded("IsComponentDisabled", [&] {
        return installer->IsComponentDisabled(component);
    });
}

QString DataPresenter::GetComponentDisabledReasonBrief(ComponentUIModel* component) const
{
    if (!component)
        return QString();
    return Guarded("GetComponentDisabledReasonBrief",
        [&] { return installer->GetComponentDisabledReasonBrief(component); });
}

QString DataPresenter::GetComponentDisabledReasonBrief(int componentIndex) const
{
    // value() yields null when the variant holds no component pointer, and the pointer overload
    // called below turns null into an empty string.
    ComponentUIModel* component =
        topLevelComponents.GetData(componentIndex, ComponentRoles::Component)
            .value<ComponentUIModel*>();
    return GetComponentDisabledReasonBrief(component);
}

QString DataPresenter::GetComponentDisabledReasonFull(int componentIndex) const
{
    ComponentUIModel* component =
        topLevelComponents.GetData(componentIndex, ComponentRoles::Component)
            .value<ComponentUIModel*>();
    if (!component)
        return QString();
    return Guarded("GetComponentDisabledReasonFull",
        [&] { return installer->GetComponentDisabledReasonFull(component); });
}

QStringList DataPresenter::GetUpgradedComponentVersions(ComponentUIModel* component) const
{
    if (!component)
    {
        Core::Log::LogWarning(QStringLiteral("Getting upgraded versions for empty component"));
        return {};
    }
    try
    {
        return installer->GetUpgradedVersions(component->GetIndex());
    }
    catch (const Core::InvalidOperationException& error)
    {
        // The installer's refusal is treated as "no upgraded versions": the reason goes to the log
        // as a warning and the page gets an empty list.
        Core::Log::LogWarning(QStringLiteral(
                                  "Cannot get component's upgraded versions from installer: {}"),
            error.GetReason().toStdString());
        return {};
    }
}

void DataPresenter::OnComponentSelectionMade()
{
    // With no IDE integration in the package there is nothing to update and no signal to wait for,
    // so the follow-up step runs at once.
    if (GetIDEIntegrationList().isEmpty())
    {
        onIdeIntegrationUpdated();
        return;
    }
    // Dropping the earlier connection first keeps a repeated call from leaving two, which would
    // run the checks twice for one signal. The new connection is made before the request below, so
    // a signal emitted during that request is not missed.
    disconnect(ideIntegrationConnection);
    ideIntegrationConnection = connect(installer, &IInstaller::ideIntegrationUpdated, this,
        &DataPresenter::onIdeIntegrationUpdated);
    Guarded("UpdateIDEIntegrationAfterComponentSelection",
        [&] { return installer->UpdateIDEIntegrationAfterComponentSelection(); });
}

void DataPresenter::onIdeIntegrationUpdated()
{
    // Makes the connection one-shot: later IDE updates from the installer do not start the
    // prerequisite checks again. After a direct call there is nothing to disconnect, which is
    // harmless.
    disconnect(ideIntegrationConnection);
    const InstallerPage next = stepsModel.GetPage(stepsModel.GetCurrentStep() + 1);
    if (next == Undefined)
    {
        Core::Log::LogError(QStringLiteral("Invalid page sequence in GUI, next page is undefined"));
        return;
    }
    // These pages start the actual work, so the checks for BeforeInstall have to run now as well.
    // If the next page is Install, both moments are checked in order; for another page, only
    // AfterComponentSelection.
    const bool actionPage =
        next == Install || next == Remove || next == Modify || next == Repair || next == Download;
    if (actionPage)
        RunChecklist({ PreRequisiteSequence::AfterComponentSelection,
                         PreRequisiteSequence::BeforeInstall },
            true);
    else
        RunChecklist({ PreRequisiteSequence::AfterComponentSelection }, true);
}

void DataPresenter::ConfigurePageSequenceFromStartup(Core::InstallMode mode)
{
    stepsModel.SetStepsFromStartup(mode, isIDEPageVisible());
    Core::Log::LogMessage(QString::fromLatin1(GuiTexts::generatedSequence),
        logPageSequence().toStdString());
}

void DataPresenter::ConfigurePageSequenceFromWelcome(Core::InstallMode mode, bool isCustomInstall)
{
    // The two flags are opposites, so equal values mean the stored one is out of date. With
    // isCustomInstall true and the stored flag true, it becomes false and is announced; with true
    // and false nothing happens, which spares the bindings a needless signal.
    if (isCustomInstall == IsRecommendedInstallation)
    {
        IsRecommendedInstallation = !isCustomInstall;
        emit isRecommendedInstallationChanged();
    }
    // A refused mode is logged by the model; QML must not see the exception.
    try
    {
        stepsModel.SetStepsFromWelcome(mode, isCustomInstall, isIDEPageVisible());
    }
    catch (const Core::CoreException&)
    {
        return;
    }
    Core::Log::LogMessage(QString::fromLatin1(GuiTexts::generatedSequence),
        logPageSequence().toStdString());
}

void DataPresenter::ConfigurePageSequenceFromDashboard(Core::InstallMode mode)
{
    // A sequence started from the dashboard does not count as a recommended installation, so a
    // flag left over from the welcome page is cleared, with a signal only if it was set.
    if (IsRecommendedInstallation)
    {
        IsRecommendedInstallation = false;
        emit isRecommendedInstallationChanged();
    }
    // A refused mode is logged by the model; QML must not see the exception.
    try
    {
        stepsModel.SetStepsFromDashboard(mode, isIDEPageVisible());
    }
    catch (const Core::CoreException&)
    {
        return;
    }
    Core::Log::LogMessage(QString::fromLatin1(GuiTexts::generatedSequence),
        logPageSequence().toStdString());
}

void DataPresenter::StartProductAction(ProductUIModel* product, Core::InstallMode mode)
{
    // The order matters: the update check is stopped first, then the product and mode become the
    // active ones, and only then are packages loaded, since that call names no product and relies
    // on the active one.
    installer->StopProductUpdateCheck();
    Guarded("SetActiveProductFromModel",
        [&] { return installer->SetActiveProductFromModel(product, mode); });
    if (product)
        installer->LoadProductUnifiedPackages();
}

// Decides whether the wizard gets an IDE page. Visual Studio and its Build Tools count only if the
// package supports them and a complete version is on the machine; other supported IDEs count
// without looking at the machine. If the package supports only Visual Studio and no complete
// version is present, the page is hidden; add one other IDE to the list and it is shown.
bool DataPresenter::isIDEPageVisible() const
{
    if (installer->GetInstallMode() == Core::Update)
        return false;
    const QStringList all = GetIDEIntegrationList();
    QStringList remaining = all;
    const QString visualStudio = installer->GetIDEName(IDEType::VisualStudio);
    const bool vs =
        remaining.contains(visualStudio) && !GetCompleteVisualStudioVersions().isEmpty();
    remaining.removeAll(visualStudio);
    const QString buildTools = installer->GetIDEName(IDEType::VisualStudioBuildTools);
    const bool bt =
        remaining.contains(buildTools) && !GetCompleteVisualStudioBuildToolsVersions().isEmpty();
    remaining.removeAll(buildTools);
    // Both Visual Studio names have been removed by now, whether or not they counted, so what
    // remains is only the other IDEs.
    const bool others = !remaining.isEmpty();
    Core::Log::LogMessage(QStringLiteral(
        "IDEs supported by package components: [%4]. Considering IDEs on the machine, "
        "should be shown: VisualStudio=%1, VisualStudioBuildTools=%2, Others=%3")
                              .arg(int(vs))
                              .arg(int(bt))
                              .arg(int(others))
                              .arg(all.join(QLatin1Char(','))));
    return vs || bt || others;
}

// Joins the page names in step order, giving for example "[A,B,C]" for three pages and "[]" for an
// empty model.
QString DataPresenter::logPageSequence() const
{
    QStringList names;
    for (int i = 0; i < stepsModel.rowCount(); ++i)
        names.append(GetInstallerPageName(stepsModel.GetPage(i)));
    return QStringLiteral("[%1]").arg(names.join(QLatin1Char(',')));
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
