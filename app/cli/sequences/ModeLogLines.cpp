/*
 * Looks up the log text of an event for the running mode. The table has one row per event and one
 * column per mode, and ModeEventLine scans it for the row, then picks the column by flow. Rows are
 * matched by their event value, so their order does not matter, but a new event needs a row of its
 * own to get a text.
 */
#include "ModeLogLines.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

namespace {

// Rows are filled by position and the three texts have the same type, so swapped columns would
// still compile. A nullptr column means that mode writes no line for the event.
struct ModeLines
{
    ModeEvent event;
    // Also the text for any flow other than Modify and Download.
    const char* install;
    const char* modify;
    const char* download;
};

using E = ModeEvent;

// The modify and download texts keep their spelling ("prerequsites"): log readers match them.
constexpr ModeLines lines[] = {
    { E::ShowTools, nullptr, "Modify sequence: show tsd screen",
        "Download sequence: show tsd screen" },
    { E::ToolsNext, nullptr, "Modify sequence: Tools screen next",
        "Download sequence: Tools screen next" },
    { E::ToolsExpand, nullptr, "Modify sequence: Tools screen expand",
        "Download sequence: Tools screen expand" },
    { E::ToolsCollapse, nullptr, "Modify sequence: Tools screen collapse",
        "Download sequence: Tools screen collapse" },
    { E::DeselectionWarning, nullptr, "Modify sequence: Components deselection warning",
        "Download sequence: Components deselection warning" },
    { E::DeselectionWarningRemove, nullptr, "Modify sequence: Tools deselection warning remove",
        "Download sequence: Tools deselection warning remove" },
    { E::Select, "Call: SelectComponent by index", "Modify sequence: SelectComponent by index",
        "Download sequence: SelectComponent by index" },
    { E::TryDeselect, "Call: TryToDeselectComponent by index",
        "Modify sequence: TryToDeselectComponent by index",
        "Download sequence: TryToDeselectComponent by index" },
    { E::Deselect, "Call: DeselectComponent by index",
        "Modify sequence: DeselectComponent by index",
        "Download sequence: DeselectComponent by index" },
    { E::UpdateRequiredSize, "Call: UpdateRequiredSize", "Modify sequence: UpdateRequiredSize",
        "Download sequence: UpdateRequiredSize" },
    { E::SelectionChanged, "Signal: SelectionChanged", "Modify sequence: SelectionChanged",
        "Download sequence: SelectionChanged" },
    { E::CheckAfterSelection, nullptr,
        "Modify sequence: check after component selection prerequsites", nullptr },
    { E::CheckResponse, "Start checking prerequisites",
        "Modify sequence: CheckPrerequisitesResponse", "Start checking prerequisites" },
    { E::PrerequisitesNext, nullptr, "Modify sequence: prerequsites screen next", nullptr },
    { E::PrerequisitesRecheck, nullptr, "Modify sequence: prerequsites screen recheck", nullptr },
    { E::Start, nullptr, "Modify sequence: start modify", "Download sequence: start download" },
    { E::ProgressCancel, nullptr, nullptr, "Download sequence: progress screen cancel" },
    { E::ConnectionError, nullptr, "Modify sequence: connection error",
        "Download sequence: connection error" },
    { E::SetProxy, nullptr, "Modify sequence: set proxy", "Download sequence: set proxy" },
    { E::GoToDashboard, nullptr, "Modify sequence: go to dashboard",
        "Download sequence: go to dashboard" },
    { E::CompleteExit, nullptr, "Modify sequence: modify complete, exit",
        "Download sequence: download complete, exit" },
    { E::CloseFailure, nullptr, "Modify sequence: close failure screen",
        "Download sequence: close failure screen" },
    { E::ToolsQuit, nullptr, "Modify sequence: Tools screen quit", nullptr },
    { E::IdeQuit, nullptr, "Modify sequence: IDE screen quit", nullptr },
    { E::ProxyQuit, nullptr, "Modify sequence: proxy settings screen quit", nullptr },
};

} // namespace

// Returns a string literal, which lives as long as the program and must not be freed. Callers have
// to expect nullptr: ProgressCancel gives "Download sequence: progress screen cancel" for Download
// but nullptr for Modify.
const char* ModeEventLine(InstallFlow flow, ModeEvent event)
{
    for (const ModeLines& entry : lines)
    {
        // The first row with the event decides, so a second row for the same event would have no
        // effect.
        if (entry.event != event)
            continue;
        if (flow == Modify)
            return entry.modify;
        if (flow == Download)
            return entry.download;
        // Every remaining flow ends here, not just the install one: Select gives "Call:
        // SelectComponent by index", while Start gives nullptr.
        return entry.install;
    }
    // Reached only for an event without a row; the caller cannot tell this from an empty column.
    return nullptr;
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
