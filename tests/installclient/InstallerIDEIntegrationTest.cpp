// IDE integration choices of the sample product's package through the session: names,
// the integration update by the worker, the choices with their signals and the listing of
// the chosen integrations in the user log.

#include "core/CoreException.h"
#include "core/Log.h"
#include "installclient/package/Package.h"
#include "tests/installclient/ActiveSample.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient;

namespace {

// Exercises the IDE choices of a session in three ways. Names are checked on a session without a
// product; choices are made step by step on an active product, with every signal counted after
// each step; and the update request is followed through its answer, its refusal without a product
// and its recovery. The choices live in the package of the active product, so they need
// ActiveSession first and throw once ClearActiveProduct has been called. ChoiceSignals turns the
// signals of a step into a short list that can be compared in one go.
class InstallerIDEIntegrationTest : public ActiveSampleFixture
{ };

// Signal spies of every choice signal of the session, by name.
struct ChoiceSignals
{
    // Counting starts with construction, so signals emitted earlier, such as those during loading,
    // are not seen.
    explicit ChoiceSignals(Installer* session)
        : eclipsePathChanged(session, &IInstaller::eclipsePathChanged)
        , eclipsePathProcessed(session, &IInstaller::eclipsePathProcessed)
        , eclipsePathRejected(session, &IInstaller::eclipsePathRejected)
        , xcodePathChanged(session, &IInstaller::xcodePathChanged)
        , xcodePathRejected(session, &IInstaller::xcodePathRejected)
        , eclipseSourceChanged(session, &IInstaller::eclipseSourceChanged)
        , xcodeSourceChanged(session, &IInstaller::xcodeSourceChanged)
        , visualStudio(session, &IInstaller::selectedVisualStudioVersionsChanged)
        , buildTools(session, &IInstaller::selectedVisualStudioBuildToolsVersionsChanged)
    {
    }

    // "name count" of every spy that fired, then cleared.
    QStringList Take()
    {
        QStringList fired;
        // Entries appear in the order of this table and not in the order of emission, so a step
        // that fires several signals must list them this way. The pointers refer to the members,
        // which lets the loop clear the real spies.
        const std::pair<const char*, QSignalSpy*> spies[] = { { "eclipsePathChanged",
                                                                  &eclipsePathChanged },
            { "eclipsePathProcessed", &eclipsePathProcessed },
            { "eclipsePathRejected", &eclipsePathRejected },
            { "xcodePathChanged", &xcodePathChanged }, { "xcodePathRejected", &xcodePathRejected },
            { "eclipseSourceChanged", &eclipseSourceChanged },
            { "xcodeSourceChanged", &xcodeSourceChanged }, { "visualStudio", &visualStudio },
            { "buildTools", &buildTools } };
        for (const auto& spy : spies)
        {
            // Silent spies are left out, so an empty list means that nothing fired. Two Visual
            // Studio signals, for example, become "visualStudio 2".
            if (!spy.second->isEmpty())
                fired << QStringLiteral("%1 %2")
                             .arg(QLatin1String(spy.first))
                             .arg(spy.second->size());
            // Clearing makes the next call report only what fired since this one.
            spy.second->clear();
        }
        return fired;
    }

    QSignalSpy eclipsePathChanged, eclipsePathProcessed, eclipsePathRejected, xcodePathChanged,
        xcodePathRejected, eclipseSourceChanged, xcodeSourceChanged, visualStudio, buildTools;
};

} // namespace

TEST_F(InstallerIDEIntegrationTest, NamesOfIDETypesAndVersions)
{
    LogCapture capture;
    auto session = MakeSession();
    // No translation is installed: the keys come back.
    EXPECT_EQ(session->GetIDEName(IDEType::Eclipse), "[IDENameEclipse]");
    EXPECT_EQ(session->GetIDEName(IDEType::VisualStudio), "[IDENameVisualStudio]");
    EXPECT_EQ(session->GetIDEName(IDEType::VisualStudioBuildTools),
        "[IDENameVisualStudioBuildTools]");
    EXPECT_EQ(session->GetIDEName(IDEType::Xcode), "[IDENameXcode]");
    // The version becomes a parameter inside the key, ready to be filled into a translated text.
    EXPECT_EQ(session->GetVisualStudioName("2019"), "[IDENameVisualStudioVersion|Version[2019]]");
    EXPECT_EQ(session->GetVisualStudioBuildToolsName("2017"),
        "[IDENameVisualStudioBuildToolsVersion|Version[2017]]");
    // Drops whatever was logged so far, because the error entries are compared as a complete list.
    capture.Clear();
    // The value 4 lies outside the known types. The result is a null string, not merely an empty
    // one, and the number goes into the log.
    EXPECT_TRUE(session->GetIDEName(static_cast<IDEType>(4)).isNull());
    EXPECT_EQ(capture.EntriesOfLevel("ERROR"),
        std::vector<std::string>{ "ERROR : Name for IDE type 4 is not defined" });
}

TEST_F(InstallerIDEIntegrationTest, ChoicesAreStoredInThePackageAndSignalled)
{
    auto session = ActiveSession();
    ChoiceSignals fired(session.get());
    EXPECT_TRUE(session->GetAvailableIDETypes().isEmpty());
    EXPECT_TRUE(session->GetCompleteVisualStudioVersions().isEmpty());
    EXPECT_TRUE(session->GetIncompleteVisualStudioVersions().isEmpty());
    EXPECT_TRUE(session->GetMissingVisualStudioVersions().isEmpty());
    EXPECT_FALSE(session->IsEmbeddedEclipseAvailable());

    struct Step
    {
        const char* name;
        std::function<void()> action;
        QStringList signalsFired;
    };
    // Keeps the initial, empty path. It serves as the unchanged value in one step and as the
    // expected end state after the path has been cleared.
    const QString eclipse = session->GetEclipsePath();
    ASSERT_TRUE(eclipse.isEmpty());
    ASSERT_TRUE(WriteBytes(Path("ide/eclipse"), "#!/bin/sh\n"));
    // A small shell script with the owner's execute permission plays the Eclipse program that is
    // accepted; the folder "home" is the location that is rejected.
    QFile::setPermissions(Path("ide/eclipse"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The order matters, because each step builds on the state left by the ones before: choosing
    // the custom source again is silent only because it was just chosen. Setters also differ on an
    // unchanged value. The same Eclipse path reports "processed", the same Xcode path and the same
    // source report nothing, and the version setters signal on every call.
    const std::vector<Step> steps = {
        { "same Eclipse source", [&] { session->SetEclipseSource(session->GetEclipseSource()); },
            {} },
        { "custom Eclipse", [&] { session->SetEclipseSource(DataModel::EclipseSource::Custom); },
            { "eclipseSourceChanged 1" } },
        { "custom Eclipse again",
            [&] { session->SetEclipseSource(DataModel::EclipseSource::Custom); }, {} },
        { "same Eclipse path", [&] { session->SetEclipsePath(eclipse); },
            { "eclipsePathProcessed 1" } },
        { "no Eclipse there", [&] { session->SetEclipsePath(Path("home")); },
            { "eclipsePathRejected 1" } },
        { "an Eclipse", [&] { session->SetEclipsePath(Path("ide/eclipse")); },
            { "eclipsePathChanged 1" } },
        { "the Eclipse is stored",
            [&] { EXPECT_EQ(session->GetEclipsePath(), Path("ide/eclipse")); }, {} },
        { "cleared without a check", [&] { session->SetEclipsePath(""); },
            { "eclipsePathChanged 1" } },
        { "same Xcode path", [&] { session->SetXCodePath(session->GetXCodePath()); }, {} },
        { "custom Xcode", [&] { session->SetXCodeSource(DataModel::XCodeSource::Custom); },
            { "xcodeSourceChanged 1" } },
        { "no Xcode", [&] { session->SetXCodeSource(DataModel::XCodeSource::None); },
            { "xcodeSourceChanged 1" } },
        { "Visual Studio twice, unchanged",
            [&] {
                // The version is not selected to begin with, so neither call changes anything, and
                // both still signal.
                session->SetVisualStudioVersionSelected(Core::Version("2019"), false);
                session->SetVisualStudioVersionSelected(Core::Version("2019"), false);
            },
            { "visualStudio 2" } },
        { "Build Tools",
            [&] {
                session->SetVisualStudioBuildToolsVersionSelected(Core::Version("2017"), false);
            },
            { "buildTools 1" } },
    };
    for (const Step& step : steps)
    {
        step.action();
        // Take has to be called after every step, including the silent ones, or leftover signals
        // would be counted for the next step.
        EXPECT_EQ(fired.Take(), step.signalsFired) << step.name;
    }
    EXPECT_EQ(session->GetEclipseSource(), DataModel::EclipseSource::Custom);
    EXPECT_EQ(session->GetXCodeSource(), DataModel::XCodeSource::None);
    // The rejected path was never stored and the accepted one has been cleared, so the initial
    // value is back.
    EXPECT_EQ(session->GetEclipsePath(), eclipse);
    EXPECT_FALSE(session->IsVisualStudioVersionSelected(Core::Version("2019")));
}

TEST_F(InstallerIDEIntegrationTest, UpdateIsAnsweredOnceAndAFailedOneLeavesNothingPending)
{
    LogCapture capture;
    auto session = ActiveSession();
    QSignalSpy updated(session.get(), &IInstaller::ideIntegrationUpdated);
    QSignalSpy requested(session.get(), &IInstaller::SetIDEIntegrationAfterComponentSelection);
    // The second request arrives while the first is still pending, because no event loop runs
    // between the two calls. It is skipped with a log line and not queued.
    session->UpdateIDEIntegrationAfterComponentSelection();
    session->UpdateIDEIntegrationAfterComponentSelection();
    EXPECT_TRUE(capture.ContainsText("Skip UpdateIDEIntegrationAfterComponentSelection"));
    ASSERT_TRUE(updated.wait(10000));
    // Waits a further 300 ms to show that no second answer follows for the skipped request.
    EXPECT_FALSE(updated.wait(300));
    EXPECT_EQ(updated.size(), 1);
    ASSERT_EQ(requested.size(), 1);
    // The third argument of the request signal carries the session's package. It is used for the
    // listing below, before the active product is cleared.
    auto* package = requested.first()[2].value<Package*>();
    ASSERT_NE(package, nullptr);

    // The listing of the chosen integrations: only Eclipse.
    const QString userLog = Path("user.log");
    Core::Log::OpenUserLogFile(userLog);
    // The source is custom but no path was set, which is why the expected line shows "(path )"
    // with nothing after the word.
    session->SetEclipseSource(DataModel::EclipseSource::Custom);
    DumpIDEToUserLogFile(package);
    // Messages have to be flushed before the file is read, or the last lines of the listing might
    // not be there yet.
    Core::Log::FlushLogMessages();
    std::vector<std::string> texts = LogCapture::ReadTexts(userLog);
    Core::Log::CloseUserLogFile();
    const std::string heading = "Product will be (un)integrated with the following IDEs:";
    // Comparing from the heading to the end of the file ignores earlier lines but catches extra
    // ones after the list. If the heading is not found, the range is empty and the comparison
    // fails without reading past the end.
    const auto from = std::find(texts.begin(), texts.end(), heading);
    EXPECT_EQ(std::vector<std::string>(from, texts.end()),
        (std::vector<std::string>{ heading, "Eclipse IDE* (path )", "End of IDE list." }));

    // From here on the calls are refused, with a message that depends on what they need: the
    // update needs graph and package, the available types need the graph, and the stored choices
    // need only the package.
    session->ClearActiveProduct();
    EXPECT_EQ(ReasonOf<Core::InvalidOperationException>(
                  [&] { session->UpdateIDEIntegrationAfterComponentSelection(); }),
        "<Installer>: Cannot get active product's graph and package: active product or graph or "
        "package is null.");
    EXPECT_EQ(ReasonOf<Core::InvalidOperationException>([&] { session->GetAvailableIDETypes(); }),
        "<Installer>: Current product graph is not initialized.");
    const QString noPackage = "<Installer>: Current package is not initialized.";
    EXPECT_EQ(ReasonOf<Core::InvalidOperationException>([&] { session->GetEclipsePath(); }),
        noPackage);
    EXPECT_EQ(ReasonOf<Core::InvalidOperationException>(
                  [&] { session->SetXCodeSource(DataModel::XCodeSource::Custom); }),
        noPackage);
    EXPECT_EQ(ReasonOf<Core::InvalidOperationException>(
                  [&] { session->SetVisualStudioVersionSelected(Core::Version("2019"), true); }),
        noPackage);

    // The refused update took the flag and gave it back: the next request is answered.
    ASSERT_EQ(session->SetActiveProduct(productId, "1.0.0", "", Core::InstallMode::Install), 0);
    // The graph has to be loaded again for the newly activated product, since the update works on
    // both graph and package.
    QSignalSpy loaded(session.get(), &IInstaller::LoadProductUnifiedPackagesComplete);
    session->LoadProductUnifiedPackages();
    ASSERT_TRUE(loaded.wait(60000));
    updated.clear();
    session->UpdateIDEIntegrationAfterComponentSelection();
    EXPECT_TRUE(updated.wait(10000));
}
