/*
 * Supplies message texts as inline constexpr character arrays, which many source files can include
 * while sharing one definition of each.
 */
#pragma once

// Texts that the graphical front end writes to the logs or records for the user.

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {
namespace GuiTexts {

// Page sequence
inline constexpr char cannotLoadDialog[] = "Internal error: Cannot load an installer dialog.";
// %1 is the marker that QString::arg fills, while other texts here carry {}. A text must keep the
// marker style its caller fills, or the raw marker ends up in the output.
inline constexpr char cannotGoForward[] = "<GUI> Cannot go forward to the installation dialog %1.";
inline constexpr char cannotGoBack[] = "<GUI> Cannot go back to the installation dialog %1.";
inline constexpr char cannotGoCurrent[] = "<GUI> Cannot go to the installation dialog %1.";
inline constexpr char welcomeModeRefused[] = "Mode %1 page sequence called from welcome dialog!";
inline constexpr char dashboardInstallRefused[] =
    "Install mode page sequence called from dashboard!";
inline constexpr char generatedSequence[] = "Generated page sequence: {}";
inline constexpr char invalidPageSuffix[] = " (invalid value)";

// Links
inline constexpr char runAs[] = "Installer is run as {}";
inline constexpr char runAsAdmin[] = "admin";
inline constexpr char runAsNonAdmin[] = "Non-admin";
inline constexpr char openedUrl[] = "Opening url '{}' returned {}";
inline constexpr char startedOpener[] = "Started '{}' with arguments '{}': {}";
// The compiler joins the two literals into one, so the blank that ends the first keeps its last
// word apart from the next one.
inline constexpr char refusedUrlScheme[] = "Refused to open url '{}': only http, https, mailto "
                                           "and file urls are opened";
inline constexpr char noSessionUser[] =
    "Refused to open url '{}': the user of the login session is unknown or is root";

} // namespace GuiTexts
} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
