// The shortcut records: per-language configurations and the choice for the current
// language. This executable runs under the French locale, set before main so that the
// system locale is read with it.

#include "datamodel/Shortcut.h"
#include "datamodel/Helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace TarvoInstaller {
namespace DataModel {

// GoogleTest finds this printer through argument-dependent lookup, so it has to stand in the
// namespace of LocalizedConfig. With it a failed comparison shows the four fields as readable
// text.
void PrintTo(LocalizedConfig const& config, std::ostream* out)
{
    *out << '{' << config.GetLanguage().toStdString() << ", " << config.GetDirectory().toStdString()
         << ", " << config.GetTitle().toStdString() << ", " << config.GetDescription().toStdString()
         << '}';
}

} // namespace DataModel
} // namespace TarvoInstaller

using namespace TarvoInstaller;
using DataModel::LocalizedConfig;
using DataModel::Shortcut;

namespace {

// The last argument of 1 makes setenv replace any LC_ALL inherited from the shell. The result is
// kept so that the first test can report a failure, as no test is running yet when this is
// initialised.
bool const localeSet = ::setenv("LC_ALL", "fr_FR.UTF-8", 1) == 0;

// The tag passes through SetLanguage, which normalises it, so expected values may be spelt
// differently from pushed ones: fr and fr_FR both give fr-fr.
LocalizedConfig Config(QString const& language, QString const& title,
    QString const& directory = QString())
{
    LocalizedConfig config;
    config.SetLanguage(language);
    config.SetTitle(title);
    config.SetDirectory(directory);
    return config;
}

} // namespace

TEST(Shortcut, RunsUnderTheFrenchLocale)
{
    // Stops the test if the variable couldn't be set, since the language compared next would then
    // depend on the machine.
    ASSERT_TRUE(localeSet);
    EXPECT_EQ(DataModel::CurrentLanguage(), QStringLiteral("fr-fr"));
}

TEST(Shortcut, DefaultsAreEmptyAndTheDefaultConfigurationIsNeutral)
{
    Shortcut const shortcut;
    EXPECT_TRUE(shortcut.GetId().isEmpty());
    EXPECT_TRUE(shortcut.GetFileName().isEmpty());
    EXPECT_TRUE(shortcut.GetParameters().isEmpty());
    EXPECT_EQ(shortcut.GetIcon(), DataModel::MediaResource());
    EXPECT_TRUE(shortcut.GetWorkingDirectory().isEmpty());
    EXPECT_TRUE(shortcut.GetInstallCondition().GetExpression().isEmpty());
    // Nothing was pushed, so this is a default-built configuration: its texts are empty, yet its
    // language reads en-us and not an empty string.
    LocalizedConfig const current = shortcut.GetCurrentLocalizedConfig();
    EXPECT_EQ(current.GetLanguage(), QStringLiteral("en-us"));
    EXPECT_TRUE(current.GetTitle().isEmpty());
    EXPECT_TRUE(current.GetDirectory().isEmpty());
    EXPECT_TRUE(current.GetDescription().isEmpty());
}

TEST(Shortcut, CurrentLanguageThenNeutralThenDefault)
{
    struct Row
    {
        QVector<LocalizedConfig> pushed;
        LocalizedConfig expected;
    };
    // The current language is fr-fr. The first row has no French entry and falls back to en-us;
    // the second has both and takes the French one, though it stands between the others; the third
    // has neither and yields a default configuration.
    Row const rows[] = {
        { { Config("de", "Werkzeug"), Config("en_US", "Tool") }, Config("en-us", "Tool") },
        { { Config("de", "Werkzeug"), Config("fr_FR", "Outil"), Config("en-us", "Tool") },
            Config("fr", "Outil") },
        { { Config("de", "Werkzeug") }, LocalizedConfig() },
        // No match on the language part alone.
        { { Config("fr_CA", "Outil canadien") }, LocalizedConfig() },
        // The first configuration of a language stays.
        { { Config("en-us", "First"), Config("en_US", "Second") }, Config("en-us", "First") },
    };
    for (Row const& row : rows)
    {
        Shortcut shortcut;
        for (LocalizedConfig const& config : row.pushed)
            shortcut.PushBackLocalized(config);
        EXPECT_EQ(shortcut.GetCurrentLocalizedConfig(), row.expected)
            << row.expected.GetTitle().toStdString();
    }
}

TEST(Shortcut, LocalizedConfigByExactTag)
{
    Shortcut shortcut;
    shortcut.PushBackLocalized(Config("de_DE", "Werkzeug", "Tarvo"));
    EXPECT_EQ(shortcut.GetLocalizedConfig("de-de"), Config("de-de", "Werkzeug", "Tarvo"));
    // The argument is compared as it stands. The entry was stored under the normalised de-de, so
    // the spelling it was pushed with doesn't find it.
    EXPECT_EQ(shortcut.GetLocalizedConfig("de_DE"), LocalizedConfig());
    EXPECT_EQ(shortcut.GetLocalizedConfig("it-it"), LocalizedConfig());
}

TEST(Shortcut, ConfigurationsCompareOnAllFourFields)
{
    LocalizedConfig const base = Config("de", "Werkzeug", "Tarvo");
    // Each variant starts as a copy of base and changes one field, so an inequality can be due to
    // that field alone.
    LocalizedConfig otherDirectory = base;
    otherDirectory.SetDirectory("Other");
    LocalizedConfig otherDescription = base;
    otherDescription.SetDescription("Text");
    EXPECT_EQ(base, Config("de-de", "Werkzeug", "Tarvo"));
    EXPECT_NE(base, otherDirectory);
    EXPECT_NE(base, otherDescription);
    EXPECT_NE(base, Config("en", "Werkzeug", "Tarvo"));
    // An unusable tag becomes the neutral language.
    EXPECT_EQ(Config("", "x").GetLanguage(), QStringLiteral("en-us"));
}

TEST(Shortcut, FieldsAreStoredAsGiven)
{
    Shortcut shortcut;
    shortcut.SetId("my shortcut / 1");
    shortcut.PushBackParameter("--open");
    // An empty parameter keeps its place between the others and isn't dropped.
    shortcut.PushBackParameter("");
    shortcut.PushBackParameter("--open");
    DataModel::DetectionCondition condition;
    condition.SetExpression("[InstallDir] != ''");
    shortcut.SetInstallCondition(condition);
    EXPECT_EQ(shortcut.GetId(), QStringLiteral("my shortcut / 1"));
    EXPECT_EQ(shortcut.GetParameters(), (QVector<QString>{ "--open", "", "--open" }));
    EXPECT_EQ(shortcut.GetInstallCondition().GetExpression(), QStringLiteral("[InstallDir] != ''"));
}
