/*
 * Checks the keys of the user-visible texts and their translations: the syntax of a key, the place
 * markers a translation must carry, and the lookup itself. A key looks like
 * "[Name|Part[%1]|Part[%2]]", with markers numbered upwards from 1. The validators return only
 * true or false and log the reason, so the tests capture the log and compare both. The same
 * validators then run over the project's translation source, and the key constants are looked up
 * in the compiled file, which ties code and translations together.
 */
#include "core/UserVisibleStrings.h"
#include "core/FileSystem.h"
#include "core/TranslationFile.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using TarvoInstaller::Core::UserVisibleStringsBase;
using TarvoInstaller::Core::Utils::TranslationFile;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::S;

namespace {

using Lines = std::vector<std::string>;

const std::string prefix = "ERROR : UserVisibleStringsBase: ";

TEST(UserVisibleStringsTest, WellFormedKeysAreValid)
{
    LogCapture capture;
    // A marker may have a leading zero, so "%01" counts as 1, and it may have two digits, as the
    // key with eleven parts shows.
    for (const char* key : { "[CLIQuit]", "[SilentMessageFailLoadPackage|Path[%1]]", "[Key|A[%01]]",
             "[FixedPrereqErrorDescrNotEnoughSpace|Drive[%1]|Available[%2]|Required[%3]]",
             "[K|a[%1]|b[%2]|c[%3]|d[%4]|e[%5]|f[%6]|g[%7]|h[%8]|i[%9]|j[%10]|k[%11]]" })
        EXPECT_TRUE(UserVisibleStringsBase::isValidLiteral(key)) << key;
    EXPECT_EQ(capture.Entries(), Lines{});
}

// Positions count from 0 and name the first character that does not fit: in "[CLI Quit]" that is
// the blank at 4. In "[Key|A[%100]]" it is the third digit at 10, since a marker has two at most.
// "[Key|A[%1]" has 10 characters and lacks the closing bracket, so the position is one past the
// end.
TEST(UserVisibleStringsTest, MalformedKeysAreRejectedWithTheFirstFault)
{
    LogCapture capture;
    const std::string position = "Invalid literal syntax with error on position ";
    // A text that does not even start with a bracket is reported as "no match" without a position.
    // In well-formed keys the markers must run 1, 2, 3 in order: "%2" in first place is reported
    // as 2 retrieved, 1 expected, and a second "%1" as 1 retrieved, 2 expected.
    const std::vector<std::pair<const char*, std::string>> rows = {
        { "[]", position + "1: \"[]\"" },
        { "[CLI Quit]", position + "4: \"[CLI Quit]\"" },
        { "[Key|Name[1]]", position + "10: \"[Key|Name[1]]\"" },
        { "[Key|A[%100]]", position + "10: \"[Key|A[%100]]\"" },
        { "[CLIQuit]x", position + "9: \"[CLIQuit]x\"" },
        { "[Key|A[%1]", position + "10: \"[Key|A[%1]\"" },
        { "[Key{}]", position + "4: \"[Key{}]\"" },
        { "[K\xe4y]", position + "2: \"[K\xe4y]\"" },
        { "CLIQuit", "Invalid literal syntax with no match: \"CLIQuit\"" },
        { "", "Invalid literal syntax with no match: \"\"" },
        { "[Key|A[%2]|B[%1]]",
            "Unexpected place marker in literal \"[Key|A[%2]|B[%1]]\": 2 retrieved, 1 expected" },
        { "[Key|A[%1]|B[%1]]",
            "Unexpected place marker in literal \"[Key|A[%1]|B[%1]]\": 1 retrieved, 2 expected" },
        { "[Key|A[%0]]",
            "Unexpected place marker in literal \"[Key|A[%0]]\": 0 retrieved, 1 expected" },
        { nullptr, "Null literal." },
    };
    for (const auto& [key, error] : rows)
    {
        // Empties the capture so that each row is compared with its own entry alone.
        capture.Clear();
        // Streaming a null char pointer is not allowed, so the row with the null key prints a word
        // instead.
        EXPECT_FALSE(UserVisibleStringsBase::isValidLiteral(key)) << (key ? key : "null");
        EXPECT_EQ(capture.Entries(), Lines{ prefix + error }) << (key ? key : "null");
    }
}

// A text may use the markers in another order and more than once, but must contain each marker of
// the key and no other number. A percent sign without a digit behind it is plain text, as in "100%
// sure".
TEST(UserVisibleStringsTest, TranslatedTextsMustCarryExactlyTheKeysMarkers)
{
    LogCapture capture;
    struct Row
    {
        const char* key;
        const char* text;
        std::string error; // empty: the text is valid
    };
    // One fault is reported per text: "neither" lacks both markers, but only marker 1 is named.
    // With "%0" and "%2" the wrong number is reported and not the missing marker 1. From "%1000"
    // the value 100 is taken, so the last 0 no longer belongs to the marker.
    const std::vector<Row> rows = {
        { "[Key|A[%1]|B[%2]]", "%2 before %1 and %1 again", "" },
        { "[Key|A[%1]]", "100% sure about %1", "" },
        { "[CLIQuit]", "Quit", "" },
        { "[Key|A[%1]]", "\xc3\xa4 %1", "" },
        { "[Key|A[%1]|B[%2]]", "only %1",
            "Marker '2' from literal \"[Key|A[%1]|B[%2]]\" is not found in the string \"only "
            "%1\"" },
        { "[Key|A[%1]|B[%2]]", "neither",
            "Marker '1' from literal \"[Key|A[%1]|B[%2]]\" is not found in the string "
            "\"neither\"" },
        { "[Key|A[%1]]", "%0", "String \"%0\" has too small place marker value '0'" },
        { "[Key|A[%1]]", "%2",
            "String \"%2\" has too big place marker '2' value for literal \"[Key|A[%1]]\"" },
        { "[Key|A[%1]]", "%1000",
            "String \"%1000\" has too big place marker '100' value for literal \"[Key|A[%1]]\"" },
        { "[CLIQuit]", "Quit {} %1",
            "String \"Quit {} %1\" has too big place marker '1' value for literal \"[CLIQuit]\"" },
    };
    for (const Row& row : rows)
    {
        capture.Clear();
        const QString text = QString::fromUtf8(row.text);
        // An empty error in the row stands for two expectations at once: the result is true here,
        // and nothing is logged below.
        EXPECT_EQ(UserVisibleStringsBase::hasValidPlaceMarkers(row.key, text), row.error.empty())
            << row.text;
        EXPECT_EQ(capture.Entries(), row.error.empty() ? Lines{} : Lines{ prefix + row.error })
            << row.text;
    }
}

// Answers every request with its own source text and remembers the contexts asked for.
class EchoTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A std::string must not be built from a null pointer, so a missing context is noted as
        // empty text.
        contexts.insert(context ? context : "");
        return QString::fromLatin1(source);
    }
    // A QTranslator that has loaded no file counts as empty, and Qt refuses to install an empty
    // one, so the class has to deny it.
    bool isEmpty() const override { return false; }

    // Mutable because translate is const in the base class and still has to record the context.
    mutable std::set<std::string> contexts;
};

TEST(UserVisibleStringsTest, AKeyWithoutTranslationComesBackAsItIs)
{
    LogCapture capture;
    const char* key = "[NoSuchKey|Path[%1]]";
    // The returned key still holds its "%1", so arg fills it in and the user sees the path even
    // without a translation.
    EXPECT_EQ(S(UserVisibleStringsBase::Translate(key).arg("/opt/kit")),
        "[NoSuchKey|Path[/opt/kit]]");
    // The overload for QString must behave like the one for plain literals and log the same
    // warning.
    EXPECT_EQ(S(UserVisibleStringsBase::Translate(QString::fromLatin1(key))), key);

    // A translation equal to its key counts as none.
    EchoTranslator echo;
    ASSERT_TRUE(QCoreApplication::installTranslator(&echo));
    EXPECT_EQ(S(UserVisibleStringsBase::Translate("[CLIQuit]")), "[CLIQuit]");
    QCoreApplication::removeTranslator(&echo);
    // The set shows that the lookup asked in this one context only. It has to match the context
    // name in the translation source, which ProjectMessages checks.
    EXPECT_EQ(echo.contexts, std::set<std::string>{ "UserVisibleStrings" });

    const std::string warning = "WARNING : UserVisibleStringsBase: No translation for literal \"";
    // Three lookups without a translation leave three warnings. The first key appears twice, so a
    // repeated miss is logged again.
    EXPECT_EQ(capture.Entries(),
        (Lines{ warning + key + "\" provided", warning + key + "\" provided",
            warning + "[CLIQuit]\" provided" }));
}

// The project's translation file: every message is a valid key and keeps its markers.
std::vector<std::pair<std::string, QString>> ProjectMessages()
{
    std::vector<std::pair<std::string, QString>> messages;
    QFile file(TarvoInstaller::Core::IO::JoinPath(TARVO_TEST_DATA_DIR,
        "../../../core/translations/inst.en_US.ts"));
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // nothing.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << S(file.fileName());
    QXmlStreamReader xml(&file);
    // Keeps the last source text read. In the file a message has its source before its
    // translation, so the two belong together when the translation is reached.
    std::string source;
    while (!xml.atEnd())
    {
        // Only start tags matter. readElementText then reads on to the matching end tag, so the
        // loop goes on behind the element.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            EXPECT_EQ(S(xml.readElementText()), "UserVisibleStrings");
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText().toStdString();
        else if (xml.name() == QLatin1String("translation"))
            messages.emplace_back(source, xml.readElementText());
    }
    // The loop also ends when the XML is broken, so without this check a file cut short would look
    // like a complete one.
    EXPECT_FALSE(xml.hasError()) << S(xml.errorString());
    return messages;
}

TEST(UserVisibleStringsTest, ProjectTranslationFileHoldsValidKeysAndTexts)
{
    LogCapture capture;
    const auto messages = ProjectMessages();
    // Guards against a list that is empty or far too short, with which the loop below would pass
    // without checking much.
    ASSERT_GT(messages.size(), 200u);
    std::set<std::string> keys;
    for (const auto& [key, text] : messages)
    {
        // insert reports false in its second member when the key was there already, which reveals
        // a message listed twice.
        EXPECT_TRUE(keys.insert(key).second) << "twice: " << key;
        EXPECT_TRUE(UserVisibleStringsBase::isValidLiteral(key.c_str())) << key;
        EXPECT_TRUE(UserVisibleStringsBase::hasValidPlaceMarkers(key.c_str(), text)) << key;
        EXPECT_FALSE(text.isEmpty()) << key;
    }
    // The validators log each fault they find, so an empty capture confirms the results above.
    EXPECT_EQ(capture.Entries(), Lines{});
}

// Goes from the code to the file, while the previous test starts from the file: a constant whose
// text was changed or never translated shows up here. A new key constant has to be added to this
// list by hand to be covered.
TEST(UserVisibleStringsTest, EveryKeyConstantIsTranslatedByTheInstalledFile)
{
    using K = UserVisibleStringsBase;
    const std::vector<const char*> constants = { K::VersionRangeExactVersion,
        K::VersionRangeMaximalVersionInclusive, K::VersionRangeMaximalVersionExclusive,
        K::VersionRangeMinimalVersionInclusive, K::VersionRangeMinimalVersionExclusive,
        K::VersionRangeExactRangeInclusive, K::VersionRangeExactRangeExclusive,
        K::VersionRangeExactRangeMinimalVersionInclusiveMaximalVersionExclusive,
        K::VersionRangeExactRangeMinimalVersionExclusiveMaximalVersionInclusive,
        K::FixedPrereqErrorBriefNotEnoughSpace, K::FixedPrereqErrorDescrNotEnoughSpace,
        K::FixedPrereqErrorDescrNotEnoughSpaceQuota,
        K::FixedPrereqErrorDescrNotEnoughSpaceIncorrectPath, K::FixedPrereqErrorBriefNoPermission,
        K::FixedPrereqErrorDescrNoPermission, K::FixedPrereqErrorBriefTempFolder,
        K::FixedPrereqErrorDescrTempFolder, K::FixedPrereqErrorBriefUnsupportedFileSystems,
        K::FixedPrereqErrorDescrUnsupportedFileSystems, K::FixedPrereqErrorBriefNoAdminRights,
        K::FixedPrereqErrorDescrNoAdminRights, K::FixedPrereqErrorBriefOtherInstallActive,
        K::FixedPrereqErrorDescrOtherInstallActive, K::PreRequisiteBlockingProcessTitle,
        K::PreRequisiteBlockingProcessDescription, K::PreRequisiteBlockingProcessDescriptionSilent,
        K::PreRequisiteNotSupportedOSTitle, K::PreRequisiteNotTestedOSTitle,
        K::PreRequisiteNotSupportedOSDescription, K::PreRequisiteNotSupportedOSDescriptionSilent,
        K::PreRequisiteNotTestedOSDescription, K::PreRequisiteNotTestedOSDescriptionSilent,
        K::PreRequisiteSupportedHostArchitectureTitle,
        K::PreRequisiteSupportedHostArchitectureDescription, K::CommandLineHelpTextSectionUsage,
        K::CommandLineHelpTextSectionOptions, K::CommandLineHelpTextSectionAdditionalParameters,
        K::CommandLineErrorStepValidationParameterMissed,
        K::CommandLineErrorStepValidationParameterInvalidValueGeneral,
        K::CommandLineErrorStepValidationParameterInvalidValueSpecific,
        K::CommandLineHelpTextParamHelp, K::CommandLineHelpTextParamLogDir,
        K::CommandLineHelpTextParamConfig, K::CommandLineHelpTextParamAdditional,
        K::CommandLineHelpTextParamSilent, K::CommandLineHelpTextParamCLI,
        K::CommandLineHelpTextParamInstallDir, K::CommandLineHelpTextParamDownloadDir,
        K::CommandLineHelpTextParamProxy, K::CommandLineHelpTextParamProductId,
        K::CommandLineHelpTextParamProductVersion, K::CommandLineHelpTextParamProductLanguage,
        K::CommandLineHelpTextParamPackagePath, K::CommandLineHelpTextParamEula,
        K::CommandLineHelpTextParamInstallAction, K::CommandLineHelpTextParamDownloadCache,
        K::CommandLineHelpTextParamComponents,
        K::CommandLineHelpTextParamTarvoSWImprovementProgramConsent,
        K::CommandLineHelpTextParamContinueWithOptionalError,
        K::CommandLineHelpTextParamListProducts, K::CommandLineHelpTextParamListComponents };

    // Loaded before the capture starts, as a successful load writes a log entry that would break
    // the comparison with an empty list at the end. The object must live until the last lookup,
    // because its destruction removes the translation.
    TranslationFile translation;
    ASSERT_TRUE(translation.Load("inst", QLocale(QLocale::English, QLocale::UnitedStates)));
    LogCapture capture;
    for (const char* key : constants)
    {
        EXPECT_TRUE(UserVisibleStringsBase::isValidLiteral(key)) << key;
        // Without a translation the key itself comes back, so a difference is enough to prove that
        // the file has an entry.
        EXPECT_NE(S(UserVisibleStringsBase::Translate(key)), key) << key;
    }
    // One translated text is compared in full, with both markers filled in a single arg call, to
    // show that the versions land in the right order.
    EXPECT_EQ(S(UserVisibleStringsBase::Translate(K::VersionRangeExactRangeInclusive)
                      .arg("1.0", "2.0")),
        "any version from 1.0 to 2.0");
    // A lookup that finds nothing logs a warning, so the empty list covers this last text as well.
    EXPECT_EQ(capture.Entries(), Lines{});
}

} // namespace
