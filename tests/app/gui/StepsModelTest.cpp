/*
 * Tests the wizard's list of pages and the filter that shows a limited window of it. One of three
 * entry calls fills the list from the install mode and flags and puts the current step on the
 * first page; moves then go forward or back within it. The filter sits on that list as its source,
 * passes moves on to it and shows rows chosen around the current step. Failed moves return a
 * failure page and are logged, while refused entry calls throw.
 */
#include "app/gui/StepsModel.h"
#include "app/gui/StepsFilterModel.h"
#include "core/CoreException.h"
#include "core/Log.h"

#include "tests/support/LogCapture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient::UI;

namespace {

// Reads as many pages as the model has rows, so comparing the result checks both order and length.
QList<InstallerPage> Pages(const StepsModel& model)
{
    QList<InstallerPage> pages;
    for (int i = 0; i < model.rowCount(); ++i)
        pages << model.GetPage(i);
    return pages;
}

// Gives source rows, not filter rows: when the window starts at source row 2, the first filter row
// yields 2.
QList<int> VisibleRows(const StepsFilterModel& filter)
{
    QList<int> rows;
    for (int i = 0; i < filter.rowCount(); ++i)
        rows << filter.data(filter.index(i, 0), StepsModel::StepIndexRole).toInt();
    return rows;
}

} // namespace

TEST(StepsModelTest, SequencesOfEachEntryAndMode)
{
    enum Entry
    {
        Startup,
        WelcomeEntry,
        DashboardEntry
    };
    // The custom flag is passed only for the welcome entry; in the other rows it stays false and
    // has no effect.
    struct Case
    {
        Entry entry;
        Core::InstallMode mode;
        bool custom;
        bool ide;
        QList<InstallerPage> pages;
    };
    // An empty list means the call is accepted but leaves no pages. On the welcome entry, Install
    // gains Components from the custom flag and IdeIntegration from the ide flag, each on its own.
    // Download has no IDE page even with the flag set.
    const QList<Case> cases = {
        { Startup, Core::Install, false, true, { Undefined, Welcome } },
        { Startup, Core::Modify, false, true,
            { PrerequisitesAfterLoading, Components, IdeIntegration, Modify } },
        { Startup, Core::Modify, false, false, { PrerequisitesAfterLoading, Components, Modify } },
        { Startup, Core::Repair, false, true, { PrerequisitesAfterLoading, Repair } },
        { Startup, Core::Remove, false, true, { PrerequisitesAfterLoading, Remove } },
        { Startup, Core::Download, false, true,
            { PrerequisitesAfterLoading, ComponentsForDownloadOnly, Download } },
        { Startup, Core::Update, false, true, {} },
        { Startup, Core::None, false, true, {} },
        { Startup, Core::ConsoleWriter, false, true, {} },
        { WelcomeEntry, Core::Install, false, false, { Welcome, TarvoSIP, Install } },
        { WelcomeEntry, Core::Install, false, true,
            { Welcome, IdeIntegration, TarvoSIP, Install } },
        { WelcomeEntry, Core::Install, true, true,
            { Welcome, Components, IdeIntegration, TarvoSIP, Install } },
        { WelcomeEntry, Core::Download, true, true,
            { Welcome, ComponentsForDownloadOnly, Download } },
        { DashboardEntry, Core::Modify, false, true,
            { Dashboard, Components, IdeIntegration, Modify } },
        { DashboardEntry, Core::Modify, false, false, { Dashboard, Components, Modify } },
        { DashboardEntry, Core::Repair, false, false, { Dashboard, Repair } },
        { DashboardEntry, Core::Remove, false, false, { Dashboard, Remove } },
        { DashboardEntry, Core::Download, false, false,
            { Dashboard, ComponentsForDownloadOnly, Download } },
        { DashboardEntry, Core::Update, false, true, { Dashboard, ProductUpdate } },
        { DashboardEntry, Core::None, false, true, {} },
    };
    for (const Case& c : cases)
    {
        StepsModel model;
        // Attached before the model is filled, so that the row changes of the fill are checked
        // too. In fatal mode an inconsistency ends the test program.
        QAbstractItemModelTester tester(&model,
            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Filling moves the current step from -1 to 0 without the signal, so views must not rely
        // on it to learn of a new sequence.
        QSignalSpy moved(&model, &StepsModel::currentStepChanged);
        if (c.entry == Startup)
            model.SetStepsFromStartup(c.mode, c.ide);
        else if (c.entry == WelcomeEntry)
            model.SetStepsFromWelcome(c.mode, c.custom, c.ide);
        else
            model.SetStepsFromDashboard(c.mode, c.ide);
        EXPECT_EQ(Pages(model), c.pages) << c.entry << " " << c.mode;
        EXPECT_EQ(model.GetCurrentStep(), c.pages.isEmpty() ? -1 : 0);
        EXPECT_EQ(moved.count(), 0);
        for (int row = 0; row < c.pages.size(); ++row)
        {
            EXPECT_EQ(model.data(model.index(row), StepsModel::StepRole).toInt(),
                int(c.pages[row]));
            EXPECT_EQ(model.data(model.index(row), StepsModel::StepIndexRole).toInt(), row);
        }
    }
}

TEST(StepsModelTest, RefusedEntriesThrowAndKeepTheModel)
{
    TarvoInstaller::Test::LogCapture capture;
    StepsModel model;
    // Gives Welcome, Components, TarvoSIP and Install. Moving on to step 1 lets the test tell a
    // kept position from one reset to 0 or -1.
    model.SetStepsFromWelcome(Core::Install, true, false);
    model.GoNext();
    const QList<InstallerPage> before = Pages(model);
    EXPECT_THROW(model.SetStepsFromWelcome(Core::Modify, true, false), Core::CoreException);
    EXPECT_THROW(model.SetStepsFromDashboard(Core::Install, false), Core::CoreException);
    EXPECT_EQ(Pages(model), before);
    EXPECT_EQ(model.GetCurrentStep(), 1);
    // The welcome message carries the number of the refused mode, here 2 for Modify; the dashboard
    // message is fixed text.
    EXPECT_EQ(capture.EntriesOfLevel("ERROR"),
        (std::vector<std::string>{ "ERROR : Mode 2 page sequence called from welcome dialog!",
            "ERROR : Install mode page sequence called from dashboard!" }));
}

TEST(StepsModelTest, NavigationAndItsFailures)
{
    TarvoInstaller::Test::LogCapture capture;
    // These errors are kept statically, outside the models, so leftovers from earlier tests would
    // upset the exact list expected below.
    Core::Log::ClearUserInterfaceErrors();
    StepsModel empty;
    // The current step of an empty model is -1, so the targets are 0 for next, -2 for back and -1
    // for current. The log messages below show these numbers.
    EXPECT_EQ(empty.GoNext(), InstallationFail);
    EXPECT_EQ(empty.GoBack(), InstallationFail);
    EXPECT_EQ(empty.GoCurrent(), InstallationFail);
    // Asking for a page out of range gives Undefined and adds no GUI entry to the log, unlike a
    // failed move.
    EXPECT_EQ(empty.GetPage(-1), Undefined);
    EXPECT_EQ(empty.GetPage(0), Undefined);
    EXPECT_EQ(capture.EntriesContaining("<GUI>"),
        (std::vector<std::string>{ "ERROR : <GUI> Cannot go forward to the installation dialog 0.",
            "ERROR : <GUI> Cannot go back to the installation dialog -2.",
            "ERROR : <GUI> Cannot go to the installation dialog -1." }));
    // The user gets one general text for each of the three failures; the step number appears only
    // in the log.
    EXPECT_EQ(Core::Log::GetUserInterfaceErrors(),
        QStringList(
            QVector<QString>(3, "Internal error: Cannot load an installer dialog.").toList()));

    StepsModel model;
    // The sequence is Undefined, Welcome. Here Undefined is a real first page, so GoBack returning
    // it from step 1 is a success.
    model.SetStepsFromStartup(Core::Install, false);
    QSignalSpy moved(&model, &StepsModel::currentStepChanged);
    EXPECT_EQ(model.GoNext(), Welcome);
    EXPECT_EQ(model.GoNext(), InstallationFail);
    EXPECT_EQ(model.GoCurrent(), Welcome);
    EXPECT_EQ(model.GoBack(), Undefined);
    EXPECT_EQ(model.GoBack(), InstallationFail);
    EXPECT_EQ(model.GetCurrentStep(), 0);
    // Four moves were tried, but only the two that changed the step send the signal.
    EXPECT_EQ(moved.count(), 2);
    EXPECT_EQ(model.GetPage(2), Undefined);

    // Equality covers the current step as well as the pages: both models match at step 0 and
    // differ once one moves on.
    StepsModel same;
    same.SetStepsFromStartup(Core::Install, false);
    EXPECT_TRUE(same == model);
    same.GoNext();
    EXPECT_TRUE(same != model);
}

TEST(StepsModelTest, PageNames)
{
    EXPECT_EQ(GetInstallerPageName(Undefined), "Undefined");
    EXPECT_EQ(GetInstallerPageName(TarvoSIP), "TarvoSIP");
    EXPECT_EQ(GetInstallerPageName(ProductUpdate), "ProductUpdate");
    // The count enumerator is no page, so its name comes back marked as invalid.
    EXPECT_EQ(GetInstallerPageName(_InstallerPageCount_), "_InstallerPageCount_ (invalid value)");
}

TEST(StepsFilterModelTest, VisibleWindowFollowsTheCurrentStep)
{
    // The window slides but stays full at the ends. With a maximum of 3, step 2 sits in the middle
    // of rows 1 to 3, while step 4 shows 2 to 4. A maximum of 10 shows all five rows. The maximums
    // 0 and -1 leave row 0, even when the current step is 3.
    struct Case
    {
        int maximum;
        int position;
        QList<int> rows;
    };
    // Five pages: the dashboard Modify sequence with the IDE page and one more step.
    const QList<Case> cases = {
        { 3, 0, { 0, 1, 2 } },
        { 3, 2, { 1, 2, 3 } },
        { 3, 4, { 2, 3, 4 } },
        { 4, 1, { 0, 1, 2, 3 } },
        { 4, 4, { 1, 2, 3, 4 } },
        { 10, 2, { 0, 1, 2, 3, 4 } },
        { 0, 3, { 0 } },
        { -1, 0, { 0 } },
        { 1, 3, { 3 } },
    };
    for (const Case& c : cases)
    {
        StepsModel steps;
        StepsFilterModel filter;
        filter.setSourceModel(&steps);
        QAbstractItemModelTester tester(&filter,
            QAbstractItemModelTester::FailureReportingMode::Fatal);
        steps.SetStepsFromWelcome(Core::Install, true, true);
        filter.SetMaximumVisibleSteps(c.maximum);
        // Created after the fill, so it counts just the forward moves, one signal for each.
        QSignalSpy current(&filter, &StepsFilterModel::currentStepChanged);
        for (int i = 0; i < c.position; ++i)
            EXPECT_NE(filter.GoNext(), InstallationFail);
        EXPECT_EQ(current.count(), c.position);
        EXPECT_EQ(filter.GetCurrentStep(), c.position);
        EXPECT_EQ(VisibleRows(filter), c.rows) << c.maximum << " at " << c.position;
        EXPECT_EQ(filter.GetFirstVisible(), c.rows.first());
        // Counts the pages of the source, whatever the window hides.
        EXPECT_EQ(filter.CountAllSteps(), 5);
    }
}

TEST(StepsFilterModelTest, SourcesAndTheStoredMaximum)
{
    StepsFilterModel lone;
    // With no source at all a move gives Undefined, whereas a source without pages would give
    // InstallationFail.
    EXPECT_EQ(lone.GoNext(), Undefined);
    EXPECT_EQ(lone.GoBack(), Undefined);
    EXPECT_EQ(lone.GoCurrent(), Undefined);
    EXPECT_EQ(lone.GetCurrentStep(), -1);
    EXPECT_EQ(lone.CountAllSteps(), 0);
    EXPECT_EQ(lone.roleNames(), (QHash<int, QByteArray>{ { 457, "Step" }, { 458, "StepIndex" } }));

    StepsModel steps;
    steps.SetStepsFromDashboard(Core::Repair, false);
    StepsFilterModel filter;
    filter.setSourceModel(&steps);
    // The maximum is taken from the source's row count; the window follows at the next move.
    filter.SetMaximumVisibleSteps(2);
    EXPECT_EQ(VisibleRows(filter), QList<int>());
    steps.GoNext();
    EXPECT_EQ(VisibleRows(filter), (QList<int>{ 0, 1 }));
    // This time the window changes without a move: the current step is 1, so row 1 alone remains.
    filter.SetMaximumVisibleSteps(1);
    EXPECT_EQ(VisibleRows(filter), QList<int>{ 1 });

    // After a change of source the old one no longer moves the filter.
    StepsModel other;
    filter.setSourceModel(&other);
    QSignalSpy current(&filter, &StepsFilterModel::currentStepChanged);
    steps.GoNext();
    EXPECT_EQ(current.count(), 0);
    // The new source has no pages, so the step reads -1 and not the old model's 1.
    EXPECT_EQ(filter.GetCurrentStep(), -1);
}
