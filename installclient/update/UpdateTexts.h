/*
 * Holds the message patterns, folder and suffix names and option names for checking, downloading
 * and launching a product update, as compile-time C strings. Patterns carry the Qt place markers
 * %1 to %3, which QString::arg fills lowest number first, so a caller must supply its values in
 * that order and number. SortPayloads shows the path of a message: it decodes the pattern with
 * QString::fromLatin1, fills in the name and logs the result. Text used that way has to stay
 * within Latin-1, and plain ASCII reads the same in Latin-1 and UTF-8.
 */
#pragma once

// Texts of the product update check, download and launch, each in one place.

namespace TarvoInstaller {
namespace InstallClient {
namespace UpdateTexts {

constexpr const char* channelFolder = "channel";
// Includes its dot, so "a.json" with this appended is "a.json.sig". SortPayloads takes its
// signature ending from Core::Utils::Signature and not from here, so a change has to keep the two
// in step.
constexpr const char* signatureSuffix = ".sig";
constexpr const char* libarchive = "libarchive";
constexpr const char* optionProductId = "product-id";
constexpr const char* optionProductVersion = "product-ver";
constexpr const char* optionProductLanguage = "product-lang";
// Puts the dashes before a bare option name: with optionProductId as %1 it gives "--product-id". A
// name that brought its own dashes would come out with four.
constexpr const char* optionFormat = "--%1";

// The check.
constexpr const char* alreadyInProgress =
    "<ProductUpdateChecker::Start> check for product update is already in progress, skip.";
constexpr const char* startCheck =
    "<ProductUpdateChecker::Start> Start process of product update check.";
constexpr const char* analyzeProduct =
    "<ProductUpdateChecker::Start> Analyze product '%1', with package '%2'.";
// The url comes first here, whereas analyzeProduct starts with the product. A url may hold an
// escape such as "%2F", whose "%2" a chained second arg call would take for the product's marker;
// arg(url, product) fills both at once and leaves it alone.
constexpr const char* addChannel =
    "<ProductUpdateChecker::Start> Add channelmanifest with url '%1' for product '%2'.";
constexpr const char* cannotProcessPackage =
    "<ProductUpdateChecker::Start> Can't process package: %1.";
// Has no class tag, so a log search for "ProductUpdateChecker" does not find this line.
constexpr const char* addDownloadJob = "Add download job for '%1'";
// SortPayloads logs this just before it returns false. A payload named "../a.json" is reported
// here because it ends like a manifest but holds a slash.
constexpr const char* unsafeName =
    "<ProductUpdateChecker> Refused the name '%1' from a manifest: it is not a single file name.";

constexpr const char* channelDownloadCancelled =
    "<ProductUpdateChecker::ChannelManifestsDownload> cancellation requested.";
// The tag ending in "Connection" separates this from channelDownloadCancelled, so the log tells
// which of the two steps saw the request.
constexpr const char* channelHandlerCancelled =
    "<ProductUpdateChecker::ChannelManifestsDownloadConnection>: cancellation requested.";
constexpr const char* packageDownloadCancelled =
    "<ProductUpdateChecker::PackageManifestsDownload> cancellation requested.";
constexpr const char* packageHandlerCancelled =
    "<ProductUpdateChecker::PackageManifestsDownloadConnection>: cancellation requested.";
// The compiler joins the two literals with nothing between them; the space after "has" is what
// keeps the words apart. The other split texts depend on the same trailing space.
constexpr const char* channelSuppressed = "<ProductUpdateChecker> Channel manifest download has "
                                          "been cancelled due to Internet connection is suppressed";
constexpr const char* packageSuppressed = "<ProductUpdateChecker> Package manifest download has "
                                          "been cancelled due to Internet connection is suppressed";
constexpr const char* channelDownloadFailed =
    "<ProductUpdateChecker::ChannelManifestsDownload> download failed with response code '%1'.";
constexpr const char* packageDownloadFailed =
    "<ProductUpdateChecker::PackageManifestsDownload> download failed with response code '%1'.";
// Tagged "ChannelManifestsDownloadConnection", while the failure text is tagged
// "ChannelManifestsDownload". Searching for the shorter name without its closing bracket finds
// both outcomes.
constexpr const char* channelDownloadDone =
    "<ProductUpdateChecker::ChannelManifestsDownloadConnection> download finished successfully.";
constexpr const char* packageDownloadDone =
    "<ProductUpdateChecker::PackageManifestsDownloadConnection> download finished successfully.";
constexpr const char* stopRequested =
    "<ProductUpdateChecker::Stop> Reqeusted cancellation of check for product update process.";

// The analysis.
constexpr const char* channelAnalysisCancelled =
    "<ProductUpdateChecker::ChannelManifestsAnalysis> cancellation requested.";
constexpr const char* analyzeChannel =
    "<ProductUpdateChecker::ChannelManifestsAnalysis> Analyze channelmanifest '%1', for product "
    "'%2'.";
constexpr const char* foundNewerPackage =
    "<ProductUpdateChecker::ChannelManifestsAnalysis> Found newer package '%1'.";
constexpr const char* addPackageManifest =
    "<ProductUpdateChecker::ChannelManifestsAnalysis> add packagemanifest with url '%1', for "
    "product '%2'.";
constexpr const char* channelLoadFailed =
    "<ProductUpdateChecker::ChannelManifestsAnalysis> Channel manifest loading failed: %1";
constexpr const char* packageAnalysisCancelled =
    "<ProductUpdateChecker::PackageManifestsAnalysis> cancellation requested.";
constexpr const char* analyzePackage =
    "<ProductUpdateChecker::PackageManifestsAnalysis> Analyze packagemanifest '%1', for product "
    "'%2'.";
constexpr const char* noUpdate = "<ProductUpdateChecker::PackageManifestsAnalysis> There is no "
                                 "update for product '%1' in '%2'.";
constexpr const char* canBeUpdated =
    "<ProductUpdateChecker::PackageManifestsAnalysis> Product '%1' can be updated to '%2'.";
// Differs from noUpdate: here a newer version is named, but it is skipped for lack of a
// bootstrapper.
constexpr const char* noBootstrapper =
    "<ProductUpdateChecker::PackageManifestsAnalysis> Bootstrapper was not found for updating "
    "'%1' to '%2', skipping";
// Carries no class tag, unlike channelLoadFailed, so the two failures need different search terms.
constexpr const char* packageLoadFailed = "Package manifest loading failed: %1";

// The download and launch of an update.
constexpr const char* downloadUpdateCancelled =
    "<ProductUpdateChecker::DownloadUpdate> cancellation requested.";
constexpr const char* updateSuppressed = "<ProductUpdateChecker> Update download has been "
                                         "cancelled due to Internet connection is suppressed";
constexpr const char* alreadyLaunched =
    "<ProductUpdateChecker::DownloadUpdate> product update is already launched.";
// Has no marker, as there is no product to name; noUpdateKnown covers a product that exists but
// has no update.
constexpr const char* nonExistingProduct =
    "<ProductUpdateChecker::DownloadUpdate> Requested an update for non-existing product.";
constexpr const char* noUpdateKnown = "<ProductUpdateChecker::DownloadUpdate> Requested an update "
                                      "for product '%1', but there is no one.";
constexpr const char* startingUpdate =
    "<ProductUpdateChecker::DownloadUpdate> Starting update for product '%1'";
// CreatePrivateFolder returns false for a folder that is still there, so the cleanup announced
// here must be complete before that call can succeed on the same path.
constexpr const char* folderExists =
    "<ProductUpdateChecker::DownloadUpdate> Directory '%1' already exists, cleaning it up";
constexpr const char* folderRefused =
    "<ProductUpdateChecker::DownloadUpdate> Cannot prepare the update folder '%1'.";
constexpr const char* updateHandlerCancelled =
    "<ProductUpdateChecker::DownloadUpdate>: cancellation requested.";
constexpr const char* updateDownloadFailed =
    "<ProductUpdateChecker::DownloadUpdate> download failed with response code '%1'.";
constexpr const char* checksumInvalid =
    "<ProductUpdateChecker::InstallUpdate> bootstrapper's checksum in invalid: '%1'.";
// %1 is what was being extracted and %2 the reason, which stands unquoted at the end.
constexpr const char* extractionFailed =
    "<ProductUpdateChecker::DownloadUpdate> extraction of '%1' failed: %2";
constexpr const char* copyingPackageManifest =
    "<ProductUpdateChecker::InstallUpdate> copying package manifest from '%1' to '%2'";
// Tagged "DownloadUpdate", whereas copyingPackageManifest is tagged "InstallUpdate"; following one
// copy through the log means searching for both.
constexpr const char* copyFailed =
    "<ProductUpdateChecker::DownloadUpdate> copying of the package manifest failed: %1";
constexpr const char* downloadReady = "<ProductUpdateChecker::DownloadUpdate> download finished "
                                      "successfully, ready for installation.";
constexpr const char* installCancelled =
    "<ProductUpdateChecker::InstallUpdate> cancellation requested.";
constexpr const char* installUpdate = "<ProductUpdateChecker::InstallUpdate> Install update";
// Takes three values in the order file, arguments, mode. With too few, the remaining marker stays
// visible in the log line.
constexpr const char* launching =
    "<ProductUpdateChecker::InstallUpdate> launching '%1' with arguments '%2' in %3 mode";
// The wording fits the test in IsRegularFileIn, which is also false for a missing file, a link or
// a file in a subfolder, so the line alone does not tell which case applied.
constexpr const char* notRegularFile =
    "<ProductUpdateChecker::InstallUpdate> '%1' is not a regular file of the update folder.";
constexpr const char* finishedWith = "<ProductUpdateChecker::InstallUpdate> finished with the "
                                     "result %1";
constexpr const char* failedToLaunch = "<ProductUpdateChecker::InstallUpdate> failed to launch";
constexpr const char* launched =
    "<ProductUpdateChecker::InstallUpdate> successfully launched, now we should exit";

} // namespace UpdateTexts
} // namespace InstallClient
} // namespace TarvoInstaller
