/*
 * Holds string constants only, nothing that runs. Many are templates whose %1 and %2 are markers
 * in the style of QString::arg, so their number and meaning form a contract with the call that
 * fills them, one the compiler does not check. The namespace Texts is open to other headers, so a
 * new name must not clash with theirs; the leading collector, worker or packages in most names
 * helps with that. As constexpr variables at namespace scope they have internal linkage, so
 * several source files can include them without a link conflict.
 */
#pragma once

// Log and user texts of the payload collector, its checksum worker and the package file
// collector.

namespace TarvoInstaller {
namespace InstallClient {
namespace Texts {

constexpr const char* collectorStarted = "<PayloadCollector>: Started payloads collecting.";
constexpr const char* collectorStartCancelled = "<PayloadCollector::Start>: payload cancelled.";
constexpr const char* collectorNoWorker = "Checksum checker thread is not initialized.";
// %1 is what to fetch and %2 where it goes. Both are text, so swapped arguments would still build
// and only mislead the reader of the log.
constexpr const char* collectorDownload = "<PayloadCollector>: download '%1' to '%2'.";
constexpr const char* collectorStartCancellation =
    "<PayloadCollector::Start>: cancellation requested.";
constexpr const char* collectorNothing = "<PayloadCollector>: No payloads to collect. Done.";
// Adjacent literals are joined without a separator, so the space that ends the first piece is
// needed; without it the text would read "cancelleddue".
constexpr const char* collectorSuppressed = "<PayloadCollector>: File download has been cancelled "
                                            "due to Internet connection is suppressed";
// Unlike the log text above, this one carries no class tag and names the variable and its value,
// so that the reader can find the setting. If the variable is renamed, this text has to follow.
constexpr const char* collectorSuppressedUser =
    "Because environment variable TARVO_SUPPRESS_INTERNET_CONNECTION is set to true, file "
    "download was cancelled";
constexpr const char* collectorStartDownloading =
    "<PayloadCollector>: Start downloading of missing files.";
constexpr const char* workerInterrupted =
    "<ChecksumWorker::VerifyExisting>: interruption is requested. Skipping check.";
constexpr const char* workerVerifying = "<ChecksumWorker>: Verifying checksum of '%1'.";
// Here %1 is the destination and %2 the local source; in workerCopying below it is the other way
// round, with the source first.
constexpr const char* workerCheckLocal = "<ChecksumWorker>: Destination '%1' does not exist or "
                                         "checksum is incorrect. Check local source '%2'.";
constexpr const char* workerLocalFound =
    "<ChecksumWorker>: local source is found '%1', expected checksum '%2'.";
constexpr const char* workerCopying =
    "<ChecksumWorker>: Correct local source file is found: '%1'. Copying it to '%2'.";
constexpr const char* workerCopyError = "File copy error. '%1'.";
// "Verified" means that the check was carried out, not that it passed: %2 carries the outcome, so
// the text also serves a wrong checksum.
constexpr const char* workerVerified =
    "<ChecksumWorker>: checksum of '%1' is verified. Correct: %2.";
// The line break is part of the text, so whatever shows it has to cope with two lines.
constexpr const char* integrityFailed =
    "Integrity check failed.\nChecksum of file %1 is not correct.";
constexpr const char* workerVerifyingDownloaded = "<ChecksumWorker>: verifying checksum of '%1'.";
constexpr const char* workerDownloadedDone =
    "<ChecksumWorker>: verifying checksum - done. Result: %1.";
constexpr const char* collectorExistingVerified =
    "<PayloadCollector>: Existing file '%1' is verified, status %2.";
constexpr const char* collectorExistingLeft =
    "<PayloadCollector>: Existing files to check left: %1";
constexpr const char* collectorExistingCancelled =
    "<PayloadCollector::ExistingFileVerificationCompleted>: cancellation requested.";
constexpr const char* collectorAddDownload = "<PayloadCollector>: Add '%1'->'%2' to download list.";
constexpr const char* collectorAllExisting = "All existing files are verified.";
constexpr const char* collectorNothingToDownload =
    "<PayloadCollector>: Nothing to download, we are done.";
constexpr const char* collectorJobCancelled =
    "<PayloadCollector::DownloadJobDone>: cancellation requested.";
constexpr const char* collectorJobFailed =
    "<PayloadCollector>: Download of '%1' is failed with "
    "code '%2'. No need to verify the checksum, it is failed.";
constexpr const char* collectorSendFailed =
    "<PayloadCollector>: Send payload download failed signal for file '%1'";
constexpr const char* collectorJobDone = "<PayloadCollector>: Download of '%1' to '%2' is done. "
                                         "Send payload info to the checksum checker.";
constexpr const char* collectorVerifiedCancelled =
    "<PayloadCollector::ChecksumVerifiedSlot>: cancellation requested.";
constexpr const char* collectorVerified =
    "<PayloadCollector>: checksum of '%1' is verified. Status: %2'";
constexpr const char* collectorLeft = "<PayloadCollector>: payloads left %1.";
constexpr const char* collectorAllDone = "<PayloadCollector>: All payloads are processed. Done.";
constexpr const char* collectorStop = "<PayloadCollector>: stop.";
constexpr const char* collectorResume = "<PayloadCollector>: resume.";
// One text covers two causes, so the log line alone does not tell a stopped collection from a
// download manager that has finished.
constexpr const char* collectorCannotResume = "<PayloadCollector>: can not resume, collecting is "
                                              "stopped or download manager complete execution";
constexpr const char* collectorDestructor = "<PayloadCollector>: destructor.";

constexpr const char* packagesPayloadFailed = "<UnifiedPackageCollector>: Payload failed file '%1'";
constexpr const char* packagesSection = "<UnifiedPackageCollector>: Package collecting: start "
                                        "payloads section processing of '%1'.";
constexpr const char* packagesSkipping =
    "Skipping '%1', because we collect only cache data, but this payload is not cache.";
constexpr const char* packagesPayload = "Payload '%1' to '%2'.";
constexpr const char* packagesLocalSource = "<UnifiedPackageCollector>: payload local source '%1'.";
constexpr const char* packagesAdded =
    "<UnifiedPackageCollector>: '%1' added for payload processing.";
constexpr const char* packagesCancelled = "<UnifiedPackageCollector::FileChecked>: cancelled.";
constexpr const char* packagesChecked = "<UnifiedPackageCollector>: '%1' is checked. Ok - %2.";
// %1 is the number processed so far and %2 the total: 3 and 10 read as "3 files of 10 are
// processed".
constexpr const char* packagesProcessed =
    "<UnifiedPackageCollector>: %1 files of %2 are processed.";
constexpr const char* packagesFileChecked = "File checked '%1', status %2.";
constexpr const char* packagesStop = "<UnifiedPackageCollector>: stop.";
// Counterpart of packagesCannotResume below: this one reports a stop after cancellation, that one
// a resume without a preceding stop.
constexpr const char* packagesCannotStop =
    "<UnifiedPackageCollector>: can not stop, collecting is already cancelled";
constexpr const char* packagesResume = "<UnifiedPackageCollector>: resume.";
constexpr const char* packagesCannotResume =
    "<UnifiedPackageCollector>: can not resume, collecting is not stopped";
constexpr const char* packagesDestructor = "UnifiedPackageCollector destructor";

} // namespace Texts
} // namespace InstallClient
} // namespace TarvoInstaller
