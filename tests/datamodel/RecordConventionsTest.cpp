// Id and language rules, the IDE-source names and the manifest header.

#include "core/CoreException.h"
#include "datamodel/Helpers.h"
#include "datamodel/Manifest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::Manifest;

namespace {

// Pins the text rules that manifest records share: which ids are valid, how language tags are
// normalised, how IDE sources map to names, and how the manifest header builds its object id.
// Reason runs an action and turns a LogicErrorException into its reason text, or returns a marker
// no real reason matches, so a missing refusal shows up as a plain mismatch. Other exceptions pass
// through and fail the test. Ids and versions are refused by throwing, whereas an unknown language
// or source name falls back to a default.
QString Reason(std::function<void()> const& action)
{
    try
    {
        action();
    }
    catch (Core::LogicErrorException const& e)
    {
        return e.GetReason();
    }
    return QStringLiteral("<no LogicErrorException>");
}

} // namespace

// No order or first character is prescribed: an id may open with a brace, be a single digit or mix
// all the allowed signs.
TEST(CheckIdFormat, AcceptsLettersDigitsBracesDotsUnderscoresAndHyphens)
{
    for (char const* id : { "{1A2B}-x_y.z", "a.b_c-1{2}", "A", "0", "tools.core" })
        EXPECT_NO_THROW(DataModel::CheckIdFormat(QString::fromLatin1(id))) << id;
}

TEST(CheckIdFormat, RefusesAnythingElseNamingTheIdUnchanged)
{
    QString const refused[] = {
        QString(),
        QStringLiteral("a b"),
        QStringLiteral("a/b"),
        QStringLiteral("a,b"),
        QString::fromUtf8("caf\xc3\xa9"),
        QStringLiteral("abc\n"), // "$" would forgive a final line feed; the check does not
        QStringLiteral("\nabc"),
        QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
        QStringLiteral("[InstallDir]"),
    };
    for (QString const& id : refused)
    {
        EXPECT_EQ(Reason([&] { DataModel::CheckIdFormat(id); }),
            QStringLiteral("Incorrect id format: ") + id)
            << id.toStdString();
    }
}

// An unknown tag does not stop the caller: it gives en-us and logs one error with the text as
// given.
TEST(GetLanguage, NormalisesKnownTagsAndFallsBackToEnUsForOthers)
{
    struct Row
    {
        char const* text;
        char const* expected;
        bool logged;
    };
    // Empty text gives en-us silently, since no language is a normal case, while "zz_ZZ" gives the
    // same result with an error. A bare "de" gains its region and becomes de-de. Nothing is
    // trimmed, so " de" counts as unknown.
    Row const rows[] = {
        { "", "en-us", false },
        { "en_US", "en-us", false },
        { "en-US", "en-us", false },
        { "de", "de-de", false },
        { "fr_CA", "fr-ca", false },
        { "zz_ZZ", "en-us", true },
        { "garbage", "en-us", true },
        { " de", "en-us", true },
    };
    for (Row const& row : rows)
    {
        // A new capture for each row, so that an error logged for one tag cannot show up in the
        // next comparison.
        TarvoInstaller::Test::LogCapture capture;
        EXPECT_EQ(DataModel::GetLanguage(QString::fromLatin1(row.text)),
            QString::fromLatin1(row.expected))
            << row.text;
        std::vector<std::string> const expectedLines = row.logged
            ? std::vector<std::string>{ std::string("ERROR : Incorrect language format: ")
                  + row.text }
            : std::vector<std::string>{};
        EXPECT_EQ(capture.Entries(), expectedLines) << row.text;
    }
}

TEST(GetLanguage, NeutralLanguageIsEnUs)
{
    EXPECT_EQ(DataModel::NeutralLanguage(), QStringLiteral("en-us"));
}

TEST(IdeSources, NamesAndLookupsIgnoreCaseAndDefaultToNone)
{
    using DataModel::EclipseSource;
    using DataModel::XCodeSource;
    EXPECT_EQ(DataModel::EclipseSourceToString(EclipseSource::None), QStringLiteral("none"));
    EXPECT_EQ(DataModel::EclipseSourceToString(EclipseSource::Custom), QStringLiteral("custom"));
    EXPECT_EQ(DataModel::EclipseSourceToString(EclipseSource::Embedded),
        QStringLiteral("embedded"));
    // A value outside the enum must still give a name, so the conversion needs a fallback for
    // numbers it does not know.
    EXPECT_EQ(DataModel::EclipseSourceToString(static_cast<EclipseSource>(7)),
        QStringLiteral("none"));
    EXPECT_EQ(DataModel::XCodeSourceToString(XCodeSource::Custom), QStringLiteral("custom"));
    EXPECT_EQ(DataModel::XCodeSourceToString(static_cast<XCodeSource>(2)), QStringLiteral("none"));

    struct Row
    {
        char const* text;
        EclipseSource eclipse;
        XCodeSource xcode;
    };
    // The two lookups differ on "embedded": it is an Eclipse source but gives None for Xcode. Case
    // is ignored and blanks are not, so " custom" also gives None.
    Row const rows[] = {
        { "custom", EclipseSource::Custom, XCodeSource::Custom },
        { "CUSTOM", EclipseSource::Custom, XCodeSource::Custom },
        { "EMBEDDED", EclipseSource::Embedded, XCodeSource::None },
        { "embedded", EclipseSource::Embedded, XCodeSource::None },
        { "", EclipseSource::None, XCodeSource::None },
        { "none", EclipseSource::None, XCodeSource::None },
        { " custom", EclipseSource::None, XCodeSource::None },
    };
    for (Row const& row : rows)
    {
        EXPECT_EQ(DataModel::StringToEclipseSource(QString::fromLatin1(row.text)), row.eclipse)
            << row.text;
        EXPECT_EQ(DataModel::StringToXCodeSource(QString::fromLatin1(row.text)), row.xcode)
            << row.text;
    }
}

// The language starts empty rather than en-us. That difference matters, because the object id
// leaves out the language part until one is set.
TEST(ManifestHeader, DefaultsAreEmptyNullVersionAndComponent)
{
    Manifest const manifest;
    EXPECT_TRUE(manifest.GetId().isEmpty());
    EXPECT_TRUE(manifest.GetLanguage().isEmpty());
    EXPECT_TRUE(manifest.GetVersion().IsMinimal());
    EXPECT_EQ(manifest.GetType(), DataModel::ManifestType::Component);
}

// Each setter must check before it stores. Four refused calls follow two good ones, and the good
// values must still be there at the end.
TEST(ManifestHeader, RefusedIdOrVersionLeavesTheHeaderAsItWas)
{
    Manifest manifest;
    manifest.SetId(QStringLiteral("a.b_c-1{2}"));
    manifest.SetVersion(QStringLiteral("2.1.0"));
    EXPECT_EQ(Reason([&] { manifest.SetId(QStringLiteral("a b")); }),
        QStringLiteral("Incorrect id format: a b"));
    EXPECT_EQ(Reason([&] { manifest.SetId(QString()); }), QStringLiteral("Incorrect id format: "));
    // Refused for its second part, while 2.1.0 above passes; empty text is refused too, so a
    // version cannot be reset this way.
    EXPECT_EQ(Reason([&] { manifest.SetVersion(QStringLiteral("1.02")); }),
        QStringLiteral("Incorrect version format: 1.02"));
    EXPECT_EQ(Reason([&] { manifest.SetVersion(QString()); }),
        QStringLiteral("Incorrect version format: "));
    EXPECT_EQ(manifest.GetId(), QStringLiteral("a.b_c-1{2}"));
    EXPECT_EQ(manifest.GetVersion().ToString(), QStringLiteral("2.1.0"));
}

TEST(ManifestHeader, ObjectIdAddsTheLanguageOnlyWhenSet)
{
    Manifest manifest;
    manifest.SetId(QStringLiteral("tools.core"));
    // The blanks around the version are gone in the object id, which reads v=1.0, so differently
    // padded versions give the same id.
    manifest.SetVersion(QStringLiteral(" 1.0 "));
    EXPECT_EQ(manifest.GetObjectId(), QStringLiteral("tools.core,v=1.0"));
    // Setting an empty language is not the same as setting none: it is normalised to en-us, and
    // from then on the object id carries l=en-us.
    manifest.SetLanguage(QString());
    EXPECT_EQ(manifest.GetLanguage(), QStringLiteral("en-us"));
    EXPECT_EQ(manifest.GetObjectId(), QStringLiteral("tools.core,v=1.0,l=en-us"));
    manifest.SetLanguage(QStringLiteral("de"));
    EXPECT_EQ(manifest.GetObjectId(), QStringLiteral("tools.core,v=1.0,l=de-de"));

    // The static form works without a manifest and follows the same rule: an empty language leaves
    // out the ",l=" part.
    EXPECT_EQ(Manifest::GenerateObjectId(QStringLiteral("x"), QStringLiteral("2.1.0"), QString()),
        QStringLiteral("x,v=2.1.0"));
    // The id is put in place as it is, even when it looks like a placeholder.
    EXPECT_EQ(Manifest::GenerateObjectId(QStringLiteral("a%2"), QStringLiteral("1"),
                  QStringLiteral("en-us")),
        QStringLiteral("a%2,v=1,l=en-us"));
}
