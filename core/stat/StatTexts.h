/*
 * Holds the string constants shared by the statistics code, from register field names to log
 * formats. Many are map keys, compared values or parts of the request, so editing a text changes
 * behaviour: the writer of a register field and the mapper that reads it must use the same name.
 * Texts with %1, %2 or %3 are filled by QString::arg, and the number of markers has to match the
 * arguments at the place of use.
 */
#pragma once

// Names, settings and log texts of the usage statistics, each in one place.

namespace TarvoInstaller {
namespace Core {
namespace Stat {
namespace Texts {

// Fields of the register.
constexpr const char* fieldUiMode = "UIMode";
constexpr const char* fieldOnlineFlag = "OnlineFlag";
// Holds title and version joined by a space, such as "Editor 2.1".
constexpr const char* fieldProductName = "ProductName";
// Reaches the event only as the lowest digit of the combined code.
constexpr const char* fieldInstallStatus = "InstallStatus";
constexpr const char* fieldPlatform = "Platform";
constexpr const char* fieldPackageId = "PackageId";
// This field and the next two are registered empty when the run's fields are recorded, yet the
// message still lists them with empty values.
constexpr const char* fieldProductTag = "ProductTag";
constexpr const char* fieldLicenseType = "LicenseType";
constexpr const char* fieldSupportCode = "SupportCode";
// Must hold a name from the install-mode map before the event is mapped, because the mapping
// throws otherwise.
constexpr const char* fieldInstallMode = "InstallMode";

// Values of the register's fields.
constexpr const char* online = "online";
// The combined code does not look for this text: any value other than "online" is coded as 0x200.
constexpr const char* offline = "offline";
// Adds 0 to the combined code, like any value other than the two that follow.
constexpr const char* uiGui = "gui";
constexpr const char* uiSilent = "silent";
constexpr const char* uiCli = "cli";
constexpr const char* statusSuccess = "success";
constexpr const char* statusFail = "fail";
constexpr const char* statusCancel = "cancel";

// Fields of the event.
constexpr const char* eventTime = "EventTime";
// Takes the package id of the run.
constexpr const char* eventIdField = "Id";
constexpr const char* eventProductId = "ProductId";
// Used twice in the body: as a member of the event object holding eventId, and as a context key
// whose value is eventKind.
constexpr const char* eventEventId = "EventId";
constexpr const char* eventMessage = "Message";
constexpr const char* eventKind = "install-min";

// Members of the message and of the body.
constexpr const char* messageProductName = "product_name";
constexpr const char* messageLicType = "lic_type";
constexpr const char* messageSupportCode = "support_code";
// Carries the combined code, such as "4353", and not the status text.
constexpr const char* messageInstallStatus = "install_status";
constexpr const char* messageProductTag = "product_tag";
constexpr const char* bodyEvent = "Event";
constexpr const char* bodyContextData = "ContextData";
constexpr const char* bodyDomainId = "DomainId";
constexpr const char* bodySessionId = "SessionId";
constexpr const char* contextKey = "key";
constexpr const char* contextValue = "value";
// %1 takes the platform and %2 the product name with its version.
constexpr const char* productIdentity = "[%1] %2";

// Settings of the build: the maker's network and service.
constexpr const char* tarvoDomainPattern = ".tarvo.";
constexpr const char* serviceSourceDetection = "tsip-source.corp.tarvo.example";
// Compared as text with each resolved IPv4 address, so it has to be in plain dotted form without
// leading zeros.
constexpr const char* serviceSourceIp = "127.0.0.2";
constexpr const char* currentPlatform = "Linux";
// Goes into both the deviceId parameter of the URL and the SessionId of the body. It is fixed at
// build time, so it does not tell machines apart.
constexpr const char* deviceId = "5f0c2a7e-93d1-4b6a-a8e4-1c7d9b3f6e20";
constexpr const char* eventId = "b8e1d4c2-6a3f-47d0-9e5b-2f8a1c6d7e93";
constexpr const char* domainId = "0d9a6e3b-c4f2-4e81-b7a5-63e2f1d8c04a";
// %1 takes the device id. A further percent sign followed by a digit in either URL would be read
// by arg as another marker.
constexpr const char* releaseUrl = "https://tsip.tarvo.example/wsregcentertools/"
                                   "wsRegCenterTSIP.asmx/RecordTSIPData?deviceId=%1";
constexpr const char* debugUrl = "http://tsip-test.tarvo.example/wsRegCenterTools/"
                                 "wsRegCenterTSIP.asmx/RecordTSIPData?deviceId=%1";

// Environment switches.
constexpr const char* disableVariable = "TARVO_STATISTICS_DISABLE";
constexpr const char* testVariable = "TARVO_STATISTICS_TEST";

// Headers of the request.
constexpr const char* headerCharset = "charset";
constexpr const char* headerCharsetValue = "UTF-8";
constexpr const char* headerContentType = "content-type";
constexpr const char* headerContentTypeValue = "application/json";

// Log lines.
constexpr const char* suppressedSource =
    "ExternalSource: Statistics source cannot be detected due to Internet connection is "
    "suppressed";
constexpr const char* internalByDomain =
    "ExternalSource: Source is resolved by domain name => Source is internal";
// Written for each IPv4 address looked at, up to and including a matching one.
constexpr const char* resolvedIp = "ExternalSource: resolved ip: %1 ";
constexpr const char* internalByHost =
    "ExternalSource: Source is resolved by internal Tarvo host => Source is internal";
// Also logged when the host does resolve, but to addresses other than the expected one.
constexpr const char* externalByHost =
    "ExternalSource: Internal Tarvo host isn't resolved => Source is external";
constexpr const char* combinedCode = "GetCombinedInstallStatus : code=[%1]";
constexpr const char* nullManager = "Post::downloadManager is NULL";
constexpr const char* postRequest = "Statistics POST request: %1";
constexpr const char* mapperNotSet = "Mapper is not set";
constexpr const char* posterNotSet = "Poster is not set";
constexpr const char* disabled =
    "Statistics is not sending due to TARVO_STATISTICS_DISABLE is set to 1";
constexpr const char* dashedLine = "-----------------------------------------";
constexpr const char* fieldsHeader = "Anonymous statistics fields: ";
// Key and value are filled in by one arg call, so a "%1" inside a key is not replaced by the
// value.
constexpr const char* fieldLine = "    %1 = '%2'";
constexpr const char* sendingSuppressed =
    "Sending statistics is cancelled due to Internet connection is suppressed";
// Each marker takes 0 or 1, and all three must be 1 for sending to go on.
constexpr const char* notSent = "SendStatistics: Anonymous statistics was not sent: "
                                "ExternalSource=%1, EulaAccepted=%2, RegularMode=%3";
constexpr const char* sending = "SendStatistics: Sending anonymous";
// Also follows when sending is switched off by the environment, right after the line that says so.
constexpr const char* nullResponse = "SendStatistics: response is NULL";
constexpr const char* sendingFinished =
    "SendStatistics: sending anonymous statistics finished with result %1";

} // namespace Texts
} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller
