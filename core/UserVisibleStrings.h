#pragma once

// User-visible texts are text keys such as "[CLIQuit]" or
// "[SilentMessageFailLoadPackage|Path[%1]]": a key name, then parameters each written
// Name[%n]. They are translated in the context "UserVisibleStrings"; the caller fills the
// place markers afterwards in one call, Translate(key).arg(first, second), so that a value
// holding "%1" is not taken for a marker.

#include <QString>

namespace TarvoInstaller {
namespace Core {

class UserVisibleStringsBase
{
public:
    // The translation context of every text key.
    static constexpr const char* context = "UserVisibleStrings";

    // The installed translation of literal, or literal itself (logged as a warning), so the
    // user still sees the key with its markers filled. literal is never null.
    static QString Translate(const char* literal);
    // The same for a key held as text (read as Latin-1).
    static QString Translate(const QString& literal);

    // Whether literal is a well-formed key whose place markers are numbered 1, 2, ... in
    // the order they stand. A rejected key is logged as an error.
    static bool isValidLiteral(const char* literal);

    // Whether text, a translation of literal, uses every place marker of the key and no
    // other; in any order and as often as it likes. A rejected text is logged as an error.
    static bool hasValidPlaceMarkers(const char* literal, const QString& text);

    // The text keys that code of several folders names through this class; each constant
    // holds its key. Their English texts are in core/translations.
    // Version ranges.
    static constexpr const char* VersionRangeExactVersion =
        "[VersionRangeExactVersion|Version[%1]]";
    static constexpr const char* VersionRangeMaximalVersionInclusive =
        "[VersionRangeMaximalVersionInclusive|MaximalVersion[%1]]";
    static constexpr const char* VersionRangeMaximalVersionExclusive =
        "[VersionRangeMaximalVersionExclusive|MaximalVersion[%1]]";
    static constexpr const char* VersionRangeMinimalVersionInclusive =
        "[VersionRangeMinimalVersionInclusive|MinimalVersion[%1]]";
    static constexpr const char* VersionRangeMinimalVersionExclusive =
        "[VersionRangeMinimalVersionExclusive|MinimalVersion[%1]]";
    static constexpr const char* VersionRangeExactRangeInclusive =
        "[VersionRangeExactRangeInclusive|MinimalVersion[%1]|MaximalVersion[%2]]";
    static constexpr const char* VersionRangeExactRangeExclusive =
        "[VersionRangeExactRangeExclusive|MinimalVersion[%1]|MaximalVersion[%2]]";
    static constexpr const char*
        VersionRangeExactRangeMinimalVersionInclusiveMaximalVersionExclusive =
            "[VersionRangeExactRangeMinimalVersionInclusiveMaximalVersionExclusive|MinimalVersion[%"
            "1]|MaximalVersion[%2]]";
    static constexpr const char*
        VersionRangeExactRangeMinimalVersionExclusiveMaximalVersionInclusive =
            "[VersionRangeExactRangeMinimalVersionExclusiveMaximalVersionInclusive|MinimalVersion[%"
            "1]|MaximalVersion[%2]]";

    // Built-in prerequisite checks.
    static constexpr const char* FixedPrereqErrorBriefNotEnoughSpace =
        "[FixedPrereqErrorBriefNotEnoughSpace]";
    static constexpr const char* FixedPrereqErrorDescrNotEnoughSpace =
        "[FixedPrereqErrorDescrNotEnoughSpace|Drive[%1]|Available[%2]|Required[%3]]";
    static constexpr const char* FixedPrereqErrorDescrNotEnoughSpaceQuota =
        "[FixedPrereqErrorDescrNotEnoughSpaceQuota|Drive[%1]|Required[%2]]";
    static constexpr const char* FixedPrereqErrorDescrNotEnoughSpaceIncorrectPath =
        "[FixedPrereqErrorDescrNotEnoughSpaceIncorrectPath|Reason[%1]]";
    static constexpr const char* FixedPrereqErrorBriefNoPermission =
        "[FixedPrereqErrorBriefNoPermission]";
    static constexpr const char* FixedPrereqErrorDescrNoPermission =
        "[FixedPrereqErrorDescrNoPermission|DirectoryName[%1]]";
    static constexpr const char* FixedPrereqErrorBriefTempFolder =
        "[FixedPrereqErrorBriefTempFolder]";
    static constexpr const char* FixedPrereqErrorDescrTempFolder =
        "[FixedPrereqErrorDescrTempFolder]";
    static constexpr const char* FixedPrereqErrorBriefUnsupportedFileSystems =
        "[FixedPrereqErrorBriefUnsupportedFileSystems|FileSystem[%1]]";
    static constexpr const char* FixedPrereqErrorDescrUnsupportedFileSystems =
        "[FixedPrereqErrorDescrUnsupportedFileSystems|FileSystem[%1]]";
    static constexpr const char* FixedPrereqErrorBriefNoAdminRights =
        "[FixedPrereqErrorBriefNoAdminRights]";
    static constexpr const char* FixedPrereqErrorDescrNoAdminRights =
        "[FixedPrereqErrorDescrNoAdminRights]";
    static constexpr const char* FixedPrereqErrorBriefOtherInstallActive =
        "[FixedPrereqErrorBriefOtherInstallActive]";
    static constexpr const char* FixedPrereqErrorDescrOtherInstallActive =
        "[FixedPrereqErrorDescrOtherInstallActive]";
    static constexpr const char* PreRequisiteBlockingProcessTitle =
        "[PreRequisiteBlockingProcessTitle]";
    static constexpr const char* PreRequisiteBlockingProcessDescription =
        "[PreRequisiteBlockingProcessDescription|Name[%1]]";
    static constexpr const char* PreRequisiteBlockingProcessDescriptionSilent =
        "[PreRequisiteBlockingProcessDescriptionSilent|Name[%1]]";
    static constexpr const char* PreRequisiteNotSupportedOSTitle =
        "[PreRequisiteNotSupportedOSTitle]";
    static constexpr const char* PreRequisiteNotTestedOSTitle = "[PreRequisiteNotTestedOSTitle]";
    static constexpr const char* PreRequisiteNotSupportedOSDescription =
        "[PreRequisiteNotSupportedOSDescription]";
    static constexpr const char* PreRequisiteNotSupportedOSDescriptionSilent =
        "[PreRequisiteNotSupportedOSDescriptionSilent]";
    static constexpr const char* PreRequisiteNotTestedOSDescription =
        "[PreRequisiteNotTestedOSDescription]";
    static constexpr const char* PreRequisiteNotTestedOSDescriptionSilent =
        "[PreRequisiteNotTestedOSDescriptionSilent]";
    static constexpr const char* PreRequisiteSupportedHostArchitectureTitle =
        "[PreRequisiteSupportedHostArchitectureTitle]";
    static constexpr const char* PreRequisiteSupportedHostArchitectureDescription =
        "[PreRequisiteSupportedHostArchitectureDescription]";

    // Command line: help sections and validation errors.
    static constexpr const char* CommandLineHelpTextSectionUsage =
        "[CommandLineHelpTextSectionUsage|ApplicationName[%1]]";
    static constexpr const char* CommandLineHelpTextSectionOptions =
        "[CommandLineHelpTextSectionOptions|OptionsListing[%1]]";
    static constexpr const char* CommandLineHelpTextSectionAdditionalParameters =
        "[CommandLineHelpTextSectionAdditionalParameters|ShortProperty[%1]|LongProperty[%2]]";
    static constexpr const char* CommandLineErrorStepValidationParameterMissed =
        "[CommandLineErrorStepValidationParameterMissed|Name[%1]]";
    static constexpr const char* CommandLineErrorStepValidationParameterInvalidValueGeneral =
        "[CommandLineErrorStepValidationParameterInvalidValueGeneral|Name[%1]]";
    static constexpr const char* CommandLineErrorStepValidationParameterInvalidValueSpecific =
        "[CommandLineErrorStepValidationParameterInvalidValueSpecific|Name[%1]|Value[%2]]";

    // Command line: help line of each option.
    static constexpr const char* CommandLineHelpTextParamHelp = "[CommandLineHelpTextParamHelp]";
    static constexpr const char* CommandLineHelpTextParamLogDir =
        "[CommandLineHelpTextParamLogDir]";
    static constexpr const char* CommandLineHelpTextParamConfig =
        "[CommandLineHelpTextParamConfig]";
    static constexpr const char* CommandLineHelpTextParamAdditional =
        "[CommandLineHelpTextParamAdditional]";
    static constexpr const char* CommandLineHelpTextParamSilent =
        "[CommandLineHelpTextParamSilent]";
    static constexpr const char* CommandLineHelpTextParamCLI = "[CommandLineHelpTextParamCLI]";
    static constexpr const char* CommandLineHelpTextParamInstallDir =
        "[CommandLineHelpTextParamInstallDir]";
    static constexpr const char* CommandLineHelpTextParamDownloadDir =
        "[CommandLineHelpTextParamDownloadDir]";
    static constexpr const char* CommandLineHelpTextParamProxy = "[CommandLineHelpTextParamProxy]";
    static constexpr const char* CommandLineHelpTextParamProductId =
        "[CommandLineHelpTextParamProductId]";
    static constexpr const char* CommandLineHelpTextParamProductVersion =
        "[CommandLineHelpTextParamProductVersion]";
    static constexpr const char* CommandLineHelpTextParamProductLanguage =
        "[CommandLineHelpTextParamProductLanguage]";
    static constexpr const char* CommandLineHelpTextParamPackagePath =
        "[CommandLineHelpTextParamPackagePath]";
    static constexpr const char* CommandLineHelpTextParamEula = "[CommandLineHelpTextParamEula]";
    static constexpr const char* CommandLineHelpTextParamInstallAction =
        "[CommandLineHelpTextParamInstallAction]";
    static constexpr const char* CommandLineHelpTextParamDownloadCache =
        "[CommandLineHelpTextParamDownloadCache]";
    static constexpr const char* CommandLineHelpTextParamComponents =
        "[CommandLineHelpTextParamComponents]";
    static constexpr const char* CommandLineHelpTextParamTarvoSWImprovementProgramConsent =
        "[CommandLineHelpTextParamTarvoSWImprovementProgramConsent]";
    static constexpr const char* CommandLineHelpTextParamContinueWithOptionalError =
        "[CommandLineHelpTextParamContinueWithOptionalError]";
    static constexpr const char* CommandLineHelpTextParamListProducts =
        "[CommandLineHelpTextParamListProducts]";
    static constexpr const char* CommandLineHelpTextParamListComponents =
        "[CommandLineHelpTextParamListComponents]";
};

} // namespace Core
} // namespace TarvoInstaller
