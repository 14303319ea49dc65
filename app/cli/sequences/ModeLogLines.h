#pragma once

// The main-log line each handler of the install, modify and download sequences writes: the
// install mode names the call or the signal, the other two modes name themselves and the
// event ("Modify sequence: Tools screen next").

#include "app/cli/screens/InstallFlow.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

enum class ModeEvent
{
    ShowTools,
    ToolsNext,
    ToolsExpand,
    ToolsCollapse,
    DeselectionWarning,
    DeselectionWarningRemove,
    Select,
    TryDeselect,
    Deselect,
    UpdateRequiredSize,
    SelectionChanged,
    CheckAfterSelection,
    CheckResponse,
    PrerequisitesNext,
    PrerequisitesRecheck,
    Start,
    ProgressCancel,
    ConnectionError,
    SetProxy,
    GoToDashboard,
    CompleteExit,
    CloseFailure,
    ToolsQuit,
    IdeQuit,
    ProxyQuit
};

// The line of event in flow; nullptr when that mode writes none for it.
const char* ModeEventLine(InstallFlow flow, ModeEvent event);

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
