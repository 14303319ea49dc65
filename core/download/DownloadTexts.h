/*
 * Holds the message texts as compile-time constants, so that log lines and user messages can be
 * changed without touching the code that sends them. Two marker styles are in use and depend on
 * the call: "%1" is filled with QString::arg before the text is handed over, while "{0}" is filled
 * from extra arguments of the Log functions. A marker's number must match the argument order at
 * the place of use, and the style cannot be swapped without changing that call.
 */
#pragma once

// Texts that the download classes write to logs and show to users, each in one place.

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {
namespace Texts {

// User-interface errors.
constexpr const char* diskSpaceError = "Download failed.\nFailed to save file %1 on disk - file "
                                       "system error occurred. Probably you are running out of "
                                       "disk space.";
// Shown when the connection check fails. It carries no details; those go to the log through
// connectionErrorLog.
constexpr const char* connectionError = "Download failed.\nFailed to establish internet "
                                        "connection. Check your connection settings.";
// %1 is the address in its log form. Shown when the size request ends in an error or with a status
// of 400 or more.
constexpr const char* checkFileError = "Download failed.\nFailed to check file %1 on server. File "
                                       "does not exist or invalid.";

// Offline mode.
constexpr const char* suppressedReason = "Suppressed";
constexpr const char* suppressedContentType = "text/html";
constexpr const char* suppressedError = "Internet connection is suppressed";
// The body is HTML, in keeping with the content type above.
constexpr const char* suppressedBody =
    "<html><body><h1>Internet connection is suppressed</h1></body></html>";

// Request replies.
constexpr const char* nullSender = "Download manager: null sender pointer";
// The error text comes first and the HTTP code second.
constexpr const char* httpErrorBrackets = "HTTP error string : [{0}] http code [{1}]";
constexpr const char* dmResponseCode = "DM response code: [{0}]";
constexpr const char* httpErrorCode = "HTTP ERROR: response code: [{0}]";
// The received size comes first, the written size second; a difference between them shows how much
// did not reach the file.
constexpr const char* writeError = "Write data to file error: received size[{0}] written size[{1}]";
constexpr const char* httpResponseCode = "HTTP response code: [{0}]";

// Download manager.
constexpr const char* getFileAsyncRequest = "<GetFileAsync>: request '%1'.";
constexpr const char* getFilesAsync = "DownloadManager::GetFilesAsync";
// The marker receives the word "true" or "false", as in the next text.
constexpr const char* useSystemProxy = "DownloadManager use system proxy: [{0}]";
constexpr const char* useEnvironmentProxy =
    "DownloadManager set use enviroment proxy settings: [{0}]";
// {0} is the host after credential masking, {1} the port as a number.
constexpr const char* proxySet = "Proxy configuration is set to [{0}:{1}]";
// Says only that a login was applied; the user and the password are kept out of the text.
constexpr const char* proxyCredentials = "DownloadManager set proxy login/password";
constexpr const char* proxyReset = "DownloadManager reset proxy settings";
// %1 is the URL in its log form and %2 the destination; either may be empty, since an empty one is
// what makes a job refused.
constexpr const char* jobRefused = "DownloadManager: job without URL or file path refused: [%1] "
                                   "to [%2]";

// Download controller.
constexpr const char* checkUrlInvalid = "DownloadManager URL to check internet connection invalid";
// Shows the address as it was before URL replacement, which may differ from the one requested.
constexpr const char* checkUrl = "DownloadManager check internet connection url [%1]";
constexpr const char* checkTimeout = "DownloadManager check internet connection timeout";
// The bare marker takes the only argument, the reply's error text.
constexpr const char* connectionErrorLog = "DownloadManager connection error[{}]";
// Receives "OK" or "ERROR" and is logged after every finished check, whatever its outcome.
constexpr const char* checkResult = "DownloadManager check connection: [{0}]";
// Logged by a batch that gives up before creating any downloader.
constexpr const char* stopOnConnectionError =
    "DownloadManager stop execution due to connection error";
// Only a warning: the batch goes on without a check.
constexpr const char* noCheckUrl =
    "DownloadManager no url to check connection. Incorrect user input";
constexpr const char* sizeRequest = "Get file size and perform download [%1]";
// Filled by chained arg calls, each taking the lowest marker left, so the calls must follow the
// order URL, size, batch total, destination.
constexpr const char* sizeAnswer = "Check file on server: [%1] File size: [%2] Total download "
                                   "size: [%3] Download to [%4]]";
constexpr const char* finishedJob = "Finished job [%1] status [%2]";
constexpr const char* completedJobs = "Completed jobs [{0}/{1}]";
constexpr const char* retryRequired = "DownloadManager: Download retry requared";
constexpr const char* tryStop = "Try to stop all jobs";
// {0} is the delay in milliseconds, {1} the number of attempts left.
constexpr const char* startRetryTimer = "DownloadManager: Start Retry download timer for {0} ms "
                                        ".Download retry remaining attempts: {1} ";
constexpr const char* resetRetryTimer = "DownloadManager: Reset retry download timer";
constexpr const char* ignoreResume = "Ignore resume download, already in progress";
constexpr const char* resumeAfterSetupError = "Resume download after network setup error";
constexpr const char* resume = "Resume download";
constexpr const char* resumeSizeUnknown = "Resume: file size unknown, request file size [{0}] ";
constexpr const char* externalCancel = "Get external cancel.";
constexpr const char* externalCancelStopped = "Get external cancel, but already stopped";
constexpr const char* batchDropped = "DownloadManager: batch handle dropped, ending the batch";

// File downloader.
constexpr const char* startFile = "Start file download '%1'";
constexpr const char* resizeError = "Download file '%1' resize error.";
constexpr const char* emptyFile = "File size is 0 '%1', no needs to download";
constexpr const char* chunkSkipped = "Download stopped, skip chunk download.";
constexpr const char* chunkRequest = "Download file chunk of '%1', range '%2'.";
constexpr const char* openSeekError = "Download file '%1' open/seek file error.";
constexpr const char* chunkHttpError = "HTTP error string : '%1', http code '%2'.";
// Sets the received status and Content-Range beside the range that was asked for, so a mismatch
// can be read from one line.
constexpr const char* chunkRejected = "Download file chunk of '%1' rejected: HTTP status [%2], "
                                      "Content-Range [%3], expected range '%4'.";
// %2 is what arrived and %3 what was expected, for example 600 of 1000 bytes.
constexpr const char* chunkShort = "Download file chunk of '%1' ended after %2 of %3 bytes.";
constexpr const char* remainingChunks = "Download file '%1' to '%2' remaining chunks [%3].";
// %1 and %2 name two different files, so their order must be kept.
constexpr const char* renameError = "Download file '%1' cannot replace '%2'.";
constexpr const char* plainRequest = "Download file '%1' without size in one request.";
constexpr const char* cancelDownloaded =
    "Cancel download file called, but file is already downloaded: '%1'";
constexpr const char* resumeFile = "Resume download file: '%1'";
constexpr const char* resumeDownloaded = "Resume download file: Already downloaded: '%1'";
constexpr const char* resumeNotStopped = "Resume download file: download was not stopped: '%1'";

// File receiver.
constexpr const char* receiveFile = "Receive file '%1' to '%2'.";
constexpr const char* checksumIncorrect = "Checksum of '%1' is incorrect.";
constexpr const char* urlMissing = "URL for the file is not specified.";
constexpr const char* startDownloading = "Start downloading '%1' to '%2'.";
constexpr const char* allOffline =
    "All requested files are available offline. Nothing to download.";
constexpr const char* downloadError = "File download error with the response code %1.";
constexpr const char* downloaded = "The file is downloaded.";
// Tells of two things at once, the mismatch and the removal, so it fits only where the file has
// been removed.
constexpr const char* downloadedChecksum =
    "Downloaded file '%1' does not match its checksum; it is removed.";

// Temporary name of a file being downloaded, beside its target.
constexpr const char* partialSuffix = ".part";

} // namespace Texts
} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
