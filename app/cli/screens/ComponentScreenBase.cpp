/*
 * Holds the component records and the two size lines, taking the terminal lock in each method that
 * reads or writes them. Records go in and out by value, so a caller's list is a snapshot and
 * editing it has no effect until SetComponentList is called again.
 */
#include "ComponentScreenBase.h"

#include "core/cliwidgets/TerminalLock.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;

namespace {

// Clears what a longer earlier size text left behind.
constexpr const char* SizePadding = "          ";

} // namespace

ComponentScreenBase::ComponentScreenBase()
    : requiredSizeText({ 30, 2 }, "0", WhiteOnBlack)
    , availableSizeText({ 30, 3 }, "0", WhiteOnBlack)
{
}

void ComponentScreenBase::SetComponentList(const QList<ComponentStruct>& list)
{
    TerminalLock lock(TerminalMutex());
    components = list;
}

QList<ComponentStruct> ComponentScreenBase::GetComponentList()
{
    TerminalLock lock(TerminalMutex());
    return components;
}

// Returns a copy of the first record whose model has this index, skipping records without a model.
// If none matches, the result is a default record, which callers can tell by its null model.
ComponentStruct ComponentScreenBase::GetComponentByIndex(Index index)
{
    TerminalLock lock(TerminalMutex());
    for (const ComponentStruct& record : components)
        if (record.model && record.model->GetIndex() == index)
            return record;
    return ComponentStruct();
}

void ComponentScreenBase::SetFocusIndex(const Index& index)
{
    TerminalLock lock(TerminalMutex());
    focusIndex = index;
}

void ComponentScreenBase::UpdateRequiredSize(QString sizeString)
{
    TerminalLock lock(TerminalMutex());
    // The ten spaces cover a text up to ten characters longer: "5 MB" after "1024.5 MB" is written
    // as 14 characters over the old 9.
    requiredSizeText.SetText(sizeString.toStdString() + SizePadding);
}

void ComponentScreenBase::UpdateAvailableSize(QString sizeString)
{
    TerminalLock lock(TerminalMutex());
    availableSizeText.SetText(sizeString.toStdString() + SizePadding);
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
