/*
 * Holds the list of wizard pages and the position in it. A SetStepsFrom call picks the sequence
 * for its entry point and passes it to Rebuild, which replaces the list and returns to the first
 * page under a model reset; GoNext and GoBack then move by one and emit currentStepChanged. Until
 * the first Rebuild the list is empty and the position is -1, so navigation gives
 * InstallationFail.
 */
#include "app/gui/StepsModel.h"

#include "app/gui/GuiTexts.h"
#include "core/CoreException.h"
#include "core/Log.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

namespace {

// The pages of an action on an installed product, after the page it starts from.
QList<InstallerPage> ActionPages(Core::InstallMode mode, bool ideIntegrationVisible)
{
    // The case labels are Core modes, while the unqualified names in the lists are pages, some of
    // which share a mode's name. An empty list means no sequence, which callers test before
    // rebuilding.
    switch (mode)
    {
    case Core::Modify:
        if (ideIntegrationVisible)
            return { Components, IdeIntegration, Modify };
        return { Components, Modify };
    case Core::Repair:
        return { Repair };
    case Core::Remove:
        return { Remove };
    case Core::Download:
        return { ComponentsForDownloadOnly, Download };
    default:
        return {};
    }
}

} // namespace

StepsModel::StepsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int StepsModel::rowCount(const QModelIndex& parent) const
{
    // A list: its rows have no children, or views would recurse into them.
    return parent.isValid() ? 0 : pages.size();
}

QVariant StepsModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= pages.size())
        return {};
    if (role == StepRole)
        return static_cast<int>(pages[row]);
    if (role == StepIndexRole)
        return row;
    return {};
}

void StepsModel::SetStepsFromStartup(Core::InstallMode mode, bool ideIntegrationVisible)
{
    if (mode == Core::Install)
    {
        // Undefined holds the place of the loading-time prerequisites page.
        Rebuild({ Undefined, Welcome });
        return;
    }
    // Modify with the IDE page gives PrerequisitesAfterLoading, Components, IdeIntegration,
    // Modify.
    const QList<InstallerPage> tail = ActionPages(mode, ideIntegrationVisible);
    if (!tail.isEmpty())
        Rebuild(QList<InstallerPage>{ PrerequisitesAfterLoading } + tail);
}

void StepsModel::SetStepsFromWelcome(Core::InstallMode mode, bool customInstall,
    bool ideIntegrationVisible)
{
    if (mode == Core::Download)
    {
        Rebuild({ Welcome, ComponentsForDownloadOnly, Download });
        return;
    }
    // Refused before Rebuild is reached, so the previous sequence survives the exception.
    if (mode != Core::Install)
    {
        const QString text = QString::fromLatin1(GuiTexts::welcomeModeRefused).arg(int(mode));
        Core::Log::LogError(text);
        throw Core::CoreException(text);
    }
    // Both flags set give Welcome, Components, IdeIntegration, TarvoSIP, Install; neither gives
    // Welcome, TarvoSIP, Install. The IDE page does not depend on customInstall.
    QList<InstallerPage> sequence{ Welcome };
    if (customInstall)
        sequence << Components;
    if (ideIntegrationVisible)
        sequence << IdeIntegration;
    sequence << TarvoSIP << Install;
    Rebuild(sequence);
}

void StepsModel::SetStepsFromDashboard(Core::InstallMode mode, bool ideIntegrationVisible)
{
    if (mode == Core::Install)
    {
        const QString text = QString::fromLatin1(GuiTexts::dashboardInstallRefused);
        Core::Log::LogError(text);
        throw Core::CoreException(text);
    }
    QList<InstallerPage> tail = ActionPages(mode, ideIntegrationVisible);
    // ActionPages returns an empty list for Update, so its single page is supplied here.
    if (mode == Core::Update)
        tail = { ProductUpdate };
    if (!tail.isEmpty())
        Rebuild(QList<InstallerPage>{ Dashboard } + tail);
}

InstallerPage StepsModel::GoNext()
{
    // With two pages and current 1, the test 2 >= 2 fails the move and the position stays 1.
    if (current + 1 >= pages.size())
        return Fail(GuiTexts::cannotGoForward, current + 1);
    ++current;
    // Emitted after the increment, because listeners read the new position.
    emit currentStepChanged();
    return pages[current];
}

InstallerPage StepsModel::GoBack()
{
    if (current <= 0)
        return Fail(GuiTexts::cannotGoBack, current - 1);
    --current;
    emit currentStepChanged();
    return pages[current];
}

InstallerPage StepsModel::GoCurrent()
{
    if (current < 0 || current >= pages.size())
        return Fail(GuiTexts::cannotGoCurrent, current);
    return pages[current];
}

InstallerPage StepsModel::GetPage(int index) const
{
    if (index < 0 || index >= pages.size())
        return Undefined;
    return pages[index];
}

bool StepsModel::operator==(const StepsModel& other) const
{
    return pages == other.pages && current == other.current;
}

void StepsModel::Rebuild(QList<InstallerPage> newPages)
{
    beginResetModel();
    pages = std::move(newPages);
    // Set before endResetModel, whose modelReset signal makes StepsFilterModel read the position
    // to place its window.
    current = 0;
    endResetModel();
}

// The target is the position asked for and is used for the log alone; current stays unchanged.
InstallerPage StepsModel::Fail(const char* line, int target)
{
    Core::Log::LogUserInterfaceError(QString::fromLatin1(GuiTexts::cannotLoadDialog));
    Core::Log::LogError(QString::fromLatin1(line).arg(target));
    return InstallationFail;
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
