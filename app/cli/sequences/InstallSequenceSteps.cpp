// The install sequence before the installation: component choice, prerequisites, location
// and IDE integration.

#include "InstallSequenceCli.h"

#include "SequenceHelpers.h"
#include "SequenceTexts.h"

#include "core/PathFunctions.h"
#include "core/utils/Conversion.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// Carries the user's choices from the component list to the start of the run. Steps hand a request
// to the installer and often go on in the slot that receives its answer, so the order of screens
// is spread over these slots. The install flow goes from tools to folder, first check, IDE,
// consent, second check and run. The modify flow makes both checks back to back, then goes through
// the IDE step to the run, and the download flow runs right after the folder. The tools screen and
// its expanded view hold separate copies of rows and sizes, which the handlers pass across when
// switching.
QList<ComponentStruct> InstallSequenceCli::FillComponentList()
{
    QList<ComponentStruct> rows;
    const std::unique_ptr<ProductUIModel> model = installer->GetActiveProductModel();
    // Without an active product the list is empty, and callers show no rows.
    if (!model)
        return rows;
    using D = DataModel::DependencyType;
    const QVector<D> anyType{ D::Required, D::Recommended, D::Optional };
    const QVector<D> required{ D::Required };
    for (const std::shared_ptr<ComponentUIModel>& component : model->GetComponents())
    {
        ComponentStruct row;
        row.model = component;
        row.installed = installer->IsComponentInstalled(component.get());
        row.selected = installer->IsComponentSelected(component.get());
        row.disabled = installer->IsComponentDisabled(component.get());
        // The same question is asked with two sets of dependency types. A component that is top
        // level just through an Optional dependency gets topLevelVisible true and mandatory false;
        // one that is top level through a Required dependency gets both.
        row.topLevelVisible = installer->IsTopLevelVisibleComponent(component.get(), anyType);
        row.mandatory = installer->IsTopLevelVisibleComponent(component.get(), required);
        row.reasonBrief = installer->GetComponentDisabledReasonBrief(component.get());
        row.reasonFull = installer->GetComponentDisabledReasonFull(component.get());
        // A download replaces nothing, so no row is an upgrade there.
        row.hasUpgradedVersions =
            flow != Download && !installer->GetUpgradedVersions(component->GetIndex()).isEmpty();
        rows.push_back(row);
    }
    return rows;
}

QString InstallSequenceCli::RequiredSizeText()
{
    return Core::Utils::Conversion::SizeToString(
        static_cast<double>(installer->GetInstallationSizeInBytes()));
}

QString InstallSequenceCli::AvailableSizeText()
{
    // A location that cannot be read or measured shows as "?" rather than ending the UI.
    return Guarded<QString>(
        "Available space",
        [this] {
            const qint64 free =
                Core::IO::GetFreeDiskSpace(installer->GetActiveProductInstallationLocation());
            return Core::Utils::Conversion::SizeToString(static_cast<double>(free));
        },
        QStringLiteral("?"));
}

void InstallSequenceCli::SelectComponent(Index index, QList<Index> parentIndecies)
{
    LogEvent(ModeEvent::Select);
    // Guarded keeps a failure in the installer from ending the interface, as in AvailableSizeText.
    // The bool merely gives it a result type and is dropped here; the two deselect methods work
    // the same way.
    Guarded<bool>(
        "SelectComponent",
        [&] {
            installer->SelectComponent(index, parentIndecies);
            return true;
        },
        false);
}

// The first attempt at a deselection. When other components depend on this one,
// ComponentsDeselectionWarning receives those parents and asks the user; ignoredParents is passed
// on to the installer unchanged.
void InstallSequenceCli::TryDeselectComponent(Index index, QList<Index> ignoredParents)
{
    LogEvent(ModeEvent::TryDeselect);
    Guarded<bool>(
        "TryToDeselectComponent",
        [&] {
            installer->TryToDeselectComponent(index, ignoredParents);
            return true;
        },
        false);
}

// The deselection without the question, which ToolsDeselectionWarningRemove uses once the user has
// agreed.
void InstallSequenceCli::DeselectComponent(Index index)
{
    LogEvent(ModeEvent::Deselect);
    Guarded<bool>(
        "DeselectComponent",
        [&] {
            installer->DeselectComponent(index);
            return true;
        },
        false);
}

void InstallSequenceCli::ToolsScreenExpand(Index index)
{
    LogEvent(ModeEvent::ToolsExpand);
    toolsExpandScreen.UpdateRequiredSize(RequiredSizeText());
    toolsExpandScreen.UpdateAvailableSize(AvailableSizeText());
    // The rows are taken over from the tools screen, not queried again, while both sizes are
    // computed afresh. All of it is set before NextScreen, so the expanded view opens with current
    // data.
    toolsExpandScreen.SetComponentList(toolsScreen.GetComponentList());
    toolsExpandScreen.SetParentIndex(index);
    toolsExpandScreen.SetFocusIndex(index);
    NextScreen(&toolsExpandScreen);
}

void InstallSequenceCli::ToolsExpandScreenCollapse(Index index)
{
    LogEvent(ModeEvent::ToolsCollapse);
    toolsScreen.UpdateRequiredSize(RequiredSizeText());
    toolsScreen.UpdateAvailableSize(AvailableSizeText());
    // Selection changes made in the expanded view updated that screen alone, so its rows have to
    // be copied back; otherwise the tools screen would show the selection from before the
    // expansion.
    toolsScreen.SetComponentList(toolsExpandScreen.GetComponentList());
    toolsScreen.SetFocusIndex(index);
    NextScreen(&toolsScreen);
}

void InstallSequenceCli::ToolsScreenNext()
{
    LogEvent(ModeEvent::ToolsNext);
    if (flow == Modify)
    {
        // The modified product keeps its folder: both checks, then the results.
        LogEvent(ModeEvent::CheckAfterSelection);
        installer->CheckPrerequisitesAfterComponentSelection();
        return;
    }
    // The folder field starts with the current value for the flow, so accepting it unchanged sends
    // that same folder back to the installer.
    locationDirectoryScreen.SetCurrentDirValue(
        flow == Download ? installer->GetDownloadLocation() : InstallationLocation());
    locationDirectoryScreen.SetInstallFlow(flow);
    NextScreen(&locationDirectoryScreen);
}

void InstallSequenceCli::SelectionChanged()
{
    LogEvent(ModeEvent::SelectionChanged);
    const QList<ComponentStruct> rows = FillComponentList();
    // Only the active screen is refreshed. The other one gets its rows when the user switches to
    // it, through ToolsScreenExpand or ToolsExpandScreenCollapse.
    if (activeScreen == &toolsScreen)
    {
        toolsScreen.SetComponentList(rows);
        toolsScreen.UpdateComponents();
    }
    else if (activeScreen == &toolsExpandScreen)
    {
        toolsExpandScreen.SetComponentList(rows);
        toolsExpandScreen.UpdateComponents();
    }
}

void InstallSequenceCli::InstallationSizeChanged()
{
    const QString text = RequiredSizeText();
    LogEvent(ModeEvent::UpdateRequiredSize);
    if (activeScreen == &toolsScreen)
        toolsScreen.UpdateRequiredSize(text);
    else if (activeScreen == &toolsExpandScreen)
        toolsExpandScreen.UpdateRequiredSize(text);
}

void InstallSequenceCli::ComponentsDeselectionWarning(Index component, QList<Index> requiredParents,
    QList<Index> recommendedAndOptionalParents)
{
    LogEvent(ModeEvent::DeselectionWarning);
    // Remembered before NextScreen makes the warning the active screen. Remove and Keep read it
    // back from returnScreen to find the way to the tools screen or the expanded view.
    BaseScreen* calling = activeScreen;
    if (calling == &toolsScreen)
        toolsDeselectionWarningScreen.components = toolsScreen.GetComponentList();
    else if (calling == &toolsExpandScreen)
        toolsDeselectionWarningScreen.components = toolsExpandScreen.GetComponentList();
    toolsDeselectionWarningScreen.returnScreen = calling;
    toolsDeselectionWarningScreen.componentIndex = component;
    toolsDeselectionWarningScreen.requiredParents = requiredParents;
    toolsDeselectionWarningScreen.recommendedAndOptionalParents = recommendedAndOptionalParents;
    NextScreen(&toolsDeselectionWarningScreen);
}

void InstallSequenceCli::ToolsDeselectionWarningRemove(Index index)
{
    LogEvent(ModeEvent::DeselectionWarningRemove);
    // Deselecting comes first, so that the rows and sizes read next already reflect the removal.
    // The active screen is still the warning, so SelectionChanged and InstallationSizeChanged
    // update neither list screen; that is why the calling screen is filled by hand below.
    DeselectComponent(index);
    const QList<ComponentStruct> rows = FillComponentList();
    const QString required = RequiredSizeText();
    const QString available = AvailableSizeText();
    BaseScreen* calling = toolsDeselectionWarningScreen.returnScreen;
    if (calling == &toolsScreen)
    {
        toolsScreen.SetFocusIndex(index);
        toolsScreen.SetComponentList(rows);
        toolsScreen.UpdateRequiredSize(required);
        toolsScreen.UpdateAvailableSize(available);
    }
    else if (calling == &toolsExpandScreen)
    {
        toolsExpandScreen.SetFocusIndex(index);
        toolsExpandScreen.SetComponentList(rows);
        toolsExpandScreen.UpdateRequiredSize(required);
        toolsExpandScreen.UpdateAvailableSize(available);
    }
    // returnScreen is null if no screen was active when the warning came up; there is then nowhere
    // to return to.
    if (calling)
        NextScreen(calling);
}

// Keeping the component leaves the selection as it was, so rows and sizes stay valid and just the
// focus is put back on the component.
void InstallSequenceCli::ToolsDeselectionWarningKeep(Index index)
{
    BaseScreen* calling = toolsDeselectionWarningScreen.returnScreen;
    if (calling == &toolsScreen)
        toolsScreen.SetFocusIndex(index);
    else if (calling == &toolsExpandScreen)
        toolsExpandScreen.SetFocusIndex(index);
    if (calling)
        NextScreen(calling);
}

// True when the active product has neither critical nor warning results, so a single warning is
// enough to make the screen necessary.
bool InstallSequenceCli::SkipProductPrerequisites()
{
    return installer->GetPrerequisitesForActiveProduct(DataModel::PreRequisiteType::Critical)
               .isEmpty()
        && installer->GetPrerequisitesForActiveProduct(DataModel::PreRequisiteType::Warning)
               .isEmpty();
}

// Same test as SkipProductPrerequisites, but on the installer's own result lists.
// CheckPrerequisitesResponse uses it to decide whether to show a screen or move straight on.
bool InstallSequenceCli::SkipInstallerPrerequisites()
{
    return installer->GetCriticalPrerequisites().isEmpty()
        && installer->GetWarningPrerequisites().isEmpty();
}

void InstallSequenceCli::FillProductPrerequisites(PrerequisitesScreenCli& screen)
{
    FillPrerequisites(screen,
        installer->GetPrerequisitesForActiveProduct(DataModel::PreRequisiteType::Critical),
        installer->GetPrerequisitesForActiveProduct(DataModel::PreRequisiteType::Warning));
}

void InstallSequenceCli::FillInstallerPrerequisites(PrerequisitesScreenCli& screen)
{
    FillPrerequisites(screen, installer->GetCriticalPrerequisites(),
        installer->GetWarningPrerequisites());
}

void InstallSequenceCli::PrerequisitesAfterLoadingScreenRecheck()
{
    // The flag has to be up before the check is requested, because CheckPrerequisitesResponse
    // reads it to tell a recheck from a first visit and then clears it.
    afterLoadingPrerequisitesScreen.RecheckState(true);
    installer->CheckPrerequisitesAfterComponentSelection();
    afterLoadingPrerequisitesScreen.StartHanging(std::string());
}

void InstallSequenceCli::PrerequisitesBeforeInstallScreenRecheck()
{
    LogEvent(ModeEvent::PrerequisitesRecheck);
    beforeInstallPrerequisitesScreen.RecheckState(true);
    // The modify screen shows the results of both checks, so a recheck starts again from the first
    // one, and its answer requests the second. The other flows repeat just the check before
    // installation.
    if (flow == Modify)
        installer->CheckPrerequisitesAfterComponentSelection();
    else
        installer->CheckPrerequisitesBeforeInstall();
    beforeInstallPrerequisitesScreen.StartHanging(std::string());
}

void InstallSequenceCli::PrerequisitesBeforeInstallScreenNext()
{
    LogEvent(ModeEvent::PrerequisitesNext);
    StartRun();
}

void InstallSequenceCli::StartRun()
{
    LogEvent(ModeEvent::Start);
    // Registered before the progress screen is shown, since that showing is what starts the
    // installation. In the reverse order the moment could already have passed.
    StartInstallationWhenShown(&IInstaller::StartInstallation);
    NextScreen(&progressScreen);
}

// Decides what follows a finished check. The modify flow passes through twice, first storing
// results and then showing them together; the other flows handle each check separately, with its
// own screen.
void InstallSequenceCli::CheckPrerequisitesResponse(DataModel::PreRequisiteSequence sequence)
{
    LogEvent(ModeEvent::CheckResponse);
    if (flow == Modify && sequence == DataModel::PreRequisiteSequence::AfterComponentSelection)
    {
        // Copied before the second check is requested, because the same getters are read again for
        // that check's results.
        afterSelectionCritical = installer->GetCriticalPrerequisites();
        afterSelectionWarnings = installer->GetWarningPrerequisites();
        installer->CheckPrerequisitesBeforeInstall();
        return;
    }
    if (flow == Modify && sequence == DataModel::PreRequisiteSequence::BeforeInstall)
    {
        PrerequisitesScreenCli& screen = beforeInstallPrerequisitesScreen;
        screen.StopHanging();
        // Read and cleared at once, so that one recheck affects one answer.
        const bool rechecked = screen.RecheckState();
        screen.RecheckState(false);
        // Results of the second check come first, followed by the stored ones. With no result from
        // the second check and one stored warning, critical is empty and warnings has one entry,
        // so the screen is still shown.
        const auto critical = installer->GetCriticalPrerequisites() + afterSelectionCritical;
        const auto warnings = installer->GetWarningPrerequisites() + afterSelectionWarnings;
        if (critical.isEmpty() && warnings.isEmpty())
        {
            ShowIDEScreen();
            return;
        }
        FillPrerequisites(screen, critical, warnings);
        // After a recheck the screen is redrawn in place. If the user has meanwhile moved to
        // another screen, or this is the first visit, it is opened normally.
        if (rechecked && activeScreen == &screen)
            RefreshCurrentScreen();
        else
            NextScreen(&screen);
        return;
    }
    // From here each check has its own screen. A sequence other than these two returns without
    // touching any screen.
    PrerequisitesScreenCli* screen = nullptr;
    if (sequence == DataModel::PreRequisiteSequence::AfterComponentSelection)
        screen = &afterLoadingPrerequisitesScreen;
    else if (sequence == DataModel::PreRequisiteSequence::BeforeInstall)
    {
        // The consent screen stays in its waiting state while the check before installation runs,
        // so its wait ends here, whatever the result.
        consentScreen.StopHanging();
        screen = &beforeInstallPrerequisitesScreen;
    }
    else
        return;
    screen->StopHanging();
    const bool rechecked = screen->RecheckState();
    screen->RecheckState(false);
    // With nothing to report, the sequence goes on as if the user had passed the screen: to the
    // IDE step after the first check, or through the Next handler into the run after the second.
    if (SkipInstallerPrerequisites())
    {
        if (screen == &afterLoadingPrerequisitesScreen)
            ShowIDEScreen();
        else
            PrerequisitesBeforeInstallScreenNext();
        return;
    }
    FillInstallerPrerequisites(*screen);
    // On a recheck the screen is already open, so its content is replaced without opening it
    // again.
    if (!rechecked)
        NextScreen(screen);
}

void InstallSequenceCli::LocationDirScreenNext()
{
    const QString directory = locationDirectoryScreen.GetLocationDir();
    LogInfo(QString::fromUtf8(SequenceLog::LocationSet).arg(directory));
    // The screen stays until the answer: a refused folder keeps it with the reason.
    if (flow == Download)
        installer->SetDownloadLocation(directory);
    else
        installer->SetInstallationLocation(directory);
}

void InstallSequenceCli::DownloadLocationProcessed(SetLocationStatus status, QString requestedValue)
{
    // An accepted folder starts the run, so an answer that arrives under another screen must not
    // get that far.
    if (activeScreen != &locationDirectoryScreen)
        return;
    if (status == SetLocationStatus::Changed)
    {
        LogInfo(SequenceLog::LocationChanged);
        StartRun();
        return;
    }
    // This answer carries no previous folder. LocationRefusal uses that value in the locked
    // message alone.
    const QString text = LocationRefusal(status, QString(), requestedValue);
    if (!text.isEmpty())
        locationDirectoryScreen.SetLocationFailed(Utf8(text));
    LogInfo(SequenceLog::LocationErrors);
}

QString InstallSequenceCli::LocationRefusal(SetLocationStatus status, const QString& previousValue,
    const QString& requestedValue)
{
    // Changed falls to the default and gives an empty text, which callers take as nothing to show.
    // Skipped shares the message of an internal error.
    switch (status)
    {
    case SetLocationStatus::Skipped:
    case SetLocationStatus::FailedInternalError:
        return Tr(SequenceKeys::LocationInternalError).arg(requestedValue);
    case SetLocationStatus::FailedDirectoryLocked:
        // The two-argument form of arg fills both places in one pass. A requested folder named
        // "a%2" therefore stays intact, whereas chained calls would insert the previous folder
        // into its name.
        return Tr(SequenceKeys::LocationLocked).arg(requestedValue, previousValue);
    case SetLocationStatus::FailedInsufficientPermissions:
        return Tr(SequenceKeys::LocationInsufficientPermissions).arg(requestedValue);
    case SetLocationStatus::FailedNoDirectory:
        return Tr(SequenceKeys::LocationNoDirectory).arg(requestedValue);
    default:
        return QString();
    }
}

void InstallSequenceCli::InstallationLocationChanged(SetLocationStatus status,
    QString previousValue, QString requestedValue)
{
    if (status == SetLocationStatus::Changed)
    {
        LogInfo(SequenceLog::LocationChanged);
        // The screen does not change here; the answer to this check moves on to the prerequisites
        // screen or the IDE step.
        installer->CheckPrerequisitesAfterComponentSelection();
        return;
    }
    const QString text = LocationRefusal(status, previousValue, requestedValue);
    if (!text.isEmpty())
        locationDirectoryScreen.SetLocationFailed(Utf8(text));
    LogInfo(SequenceLog::LocationErrors);
}

void InstallSequenceCli::ShowIDEScreen()
{
    LogInfo(SequenceLog::IdeExists);
    // A product that supports no Eclipse version has nothing to ask, so the IDE screen is skipped.
    if (installer->GetSupportedEclipseVersions().isEmpty())
    {
        AfterIdeStep();
        return;
    }
    LogInfo(SequenceLog::EclipseStart);
    // The screen object is reused and the loop appends, so without clearing, a second visit would
    // list each version twice.
    ideIntegrationScreen.supportedEclipseVersions.clear();
    for (const Core::VersionRange& range : installer->GetSupportedEclipseVersions())
        ideIntegrationScreen.supportedEclipseVersions += range.ToHumanReadableString();
    ideIntegrationScreen.SetIsInternalEclipseExistInPackage(
        installer->IsEmbeddedEclipseAvailable());
    if (installer->GetEclipseSource() == DataModel::EclipseSource::Custom)
        ideIntegrationScreen.SetIsExternalEclipseSelectedInPreviousInstallation(true);
    ideIntegrationScreen.eclipsePath = installer->GetEclipsePath();
    NextScreen(&ideIntegrationScreen);
}

void InstallSequenceCli::IDEScreenNext()
{
    // The embedded Eclipse wins if both options are set. With neither set, own is false, the
    // source stays unchanged and the sequence still moves on.
    const bool own = !ideIntegrationScreen.IsInternalEclipseSelected()
        && ideIntegrationScreen.IsExternalEclipseSelected();
    if (ideIntegrationScreen.IsInternalEclipseSelected())
        installer->SetEclipseSource(DataModel::EclipseSource::Embedded);
    else if (own)
    {
        installer->SetEclipseSource(DataModel::EclipseSource::Custom);
        const QString path = ideIntegrationScreen.GetEclipsePath();
        LogInfo(QString::fromUtf8(SequenceLog::EclipsePathSet).arg(path));
        // Answers before it returns; the answer moves on or shows the refusal.
        installer->SetEclipsePath(path);
    }
    // For the user's own Eclipse, EclipsePathProcessedOrChanged takes this step. Taking it here as
    // well would advance twice, and in the modify flow it would call StartRun twice.
    if (!own)
        AfterIdeStep();
}

void InstallSequenceCli::AfterIdeStep()
{
    if (flow == Modify)
        StartRun();
    else
        NextScreen(&consentScreen);
}

void InstallSequenceCli::EclipsePathProcessedOrChanged()
{
    LogInfo(SequenceLog::EclipsePathChanged);
    AfterIdeStep();
}

void InstallSequenceCli::EclipsePathRejected(const QString& message)
{
    // A refusal matters just while the IDE screen is open; the screen then stays and shows the
    // reason, so the user can enter another path.
    if (activeScreen != &ideIntegrationScreen)
        return;
    LogInfo(SequenceLog::EclipsePathRejected);
    ideIntegrationScreen.SetEclipseMessageFailed(Utf8(message));
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
