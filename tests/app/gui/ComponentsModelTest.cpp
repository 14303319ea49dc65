/*
 * Checks the component list model and the two filter views that narrow it for the pages. The list
 * model is filled directly with components and runs without an installer, so roles that need one
 * stay unanswered. The views sit on a plain item model instead, whose rows carry those answers as
 * ready-made flags, so each case can set them freely. Model testers abort a run when a model
 * breaks Qt's rules, and captured log entries show how wrong access is reported.
 */
#include "ModelFixtures.h"

#include "app/gui/ComponentRoles.h"
#include "app/gui/ComponentsLevelFilterModel.h"
#include "app/gui/ComponentsModel.h"
#include "app/gui/ComponentsSelectionFilterModel.h"

#include "tests/support/LogCapture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient::UI;
using InstallClient::ComponentUIModel;
using Test::Component;
namespace Roles = ComponentRoles;

namespace {

// A source with the installer's answers written into the rows.
struct Row
{
    // May be null: Fill then names the row "missing" and stores a null pointer, which stands for a
    // row whose component cannot be reached.
    std::shared_ptr<ComponentUIModel> component;
    bool selected;
    bool topLevel;
    bool installed;
};

// Replaces all rows, also while a view is attached. The model takes ownership of the items but
// holds only raw component pointers, so the caller's shared pointers must outlive their use
// through the model.
void Fill(QStandardItemModel& model, const QList<Row>& rows)
{
    model.clear();
    for (const Row& row : rows)
    {
        auto* item = new QStandardItem;
        item->setData(row.component ? row.component->GetName() : QString("missing"), Roles::Name);
        item->setData(QVariant::fromValue(row.component.get()), Roles::Component);
        item->setData(row.selected, Roles::IsSelected);
        item->setData(row.topLevel, Roles::IsTopLevelVisible);
        item->setData(row.installed, Roles::IsInstalled);
        model.appendRow(item);
    }
}

// Lists the names in the model's own row order, so one comparison checks both the filtering and
// the sorting of a view.
QStringList Names(const QAbstractItemModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data(Roles::Name).toString();
    return names;
}

} // namespace

TEST(ComponentsModelTest, RolesOfTheComponentList)
{
    TarvoInstaller::Test::LogCapture capture;
    auto a = Component("a", "1.0");
    auto b = Component("b", "2.0");
    auto c = Component("c", "3.0");
    // One dependency of each of two kinds, so that each role can be seen to return its own kind
    // only; the recommended list stays empty.
    a->AddDependency(b, DataModel::DependencyType::Required);
    a->AddDependency(c, DataModel::DependencyType::Optional);
    // The first number is the download size, the second the installed size: 2048 bytes are shown
    // below as "2 KB".
    a->UpdateSize(2048, 3 * 1024 * 1024);

    ComponentsModel model(nullptr);
    // Attached before Reset, so the tester also watches the change from an empty list to two rows.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.Reset({ a, b });
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex first = model.index(0);
    EXPECT_EQ(first.data(Roles::Name).toString(), "a");
    EXPECT_EQ(first.data(Roles::ComponentVersion).toString(), "1.0");
    EXPECT_EQ(first.data(Roles::HtmlDescription).toString(), "<b>a</b>");
    EXPECT_EQ(first.data(Roles::InclusiveInstalledSize).toString(), a->GetInclusiveInstalledSize());
    EXPECT_EQ(first.data(Roles::InclusiveDownloadedSize).toString(), "2 KB");
    EXPECT_EQ(first.data(Roles::Component).value<ComponentUIModel*>(), a.get());
    EXPECT_EQ(first.data(Roles::RequiredDependencies).value<QList<QObject*>>(),
        QList<QObject*>{ b.get() });
    EXPECT_EQ(first.data(Roles::OptionalDependencies).value<QList<QObject*>>(),
        QList<QObject*>{ c.get() });
    EXPECT_TRUE(first.data(Roles::RecommendedDependencies).value<QList<QObject*>>().isEmpty());
    // Without an installer, and for roles and rows outside the table, nothing is answered.
    for (int role : QList<int>{ Roles::IsSelected, Roles::IsInstalled, 258,
             Roles::OperationPosition, Roles::IsBeingInstalled, Qt::DisplayRole })
        EXPECT_FALSE(first.data(role).isValid()) << role;
    // The rows are 0 and 1, so index(2) is invalid and data must answer it with an invalid value.
    EXPECT_FALSE(model.data(model.index(2), Roles::Name).isValid());
    EXPECT_EQ(model.roleNames().keys().size(), 7);
    EXPECT_EQ(model.roleNames().value(Roles::ComponentVersion), "ComponentVersion");

    // The list is read-only to views: both calls are refused, leave the name as it was and log an
    // error. The second call names no role, so Qt's default applies, EditRole, which is the 2 in
    // the log.
    EXPECT_FALSE(model.setData(first, "x", Roles::Name));
    EXPECT_FALSE(model.setData(first, "x"));
    EXPECT_EQ(first.data(Roles::Name).toString(), "a");
    EXPECT_EQ(capture.EntriesOfLevel("ERROR"),
        (std::vector<std::string>{
            "ERROR : Logic error: Data is set through ComponentsModel (role 257)",
            "ERROR : Logic error: Data is set through ComponentsModel (role 2)" }));
}

// Both components have the same name, so only a lookup that compares the version as well can find
// the right one.
TEST(ComponentsModelTest, LookupsTellVersionsApart)
{
    TarvoInstaller::Test::LogCapture capture;
    auto old = Component("a", "1.0");
    auto newer = Component("a", "2.0");
    ComponentsModel model(nullptr);
    model.Reset({ old, newer });
    EXPECT_EQ(model.FindByInstallerIndex(TarvoInstaller::Test::Key("a", "2.0")), newer.get());
    EXPECT_EQ(model.FindByInstallerIndex(TarvoInstaller::Test::Key("a", "1.0")), old.get());
    EXPECT_EQ(model.FindByInstallerIndex(TarvoInstaller::Test::Key("a", "3.0")), nullptr);
    // Name and version match here, but the third part of the key differs, which is enough for a
    // miss. The log prints the whole key, so the entry for 3.0 ends in a comma with nothing after
    // it.
    EXPECT_EQ(model.FindByInstallerIndex(TarvoInstaller::Test::Key("a", "1.0", "en-us")), nullptr);
    EXPECT_EQ(capture.EntriesOfLevel("WARNING"),
        (std::vector<std::string>{ "WARNING : Cannot find component 'a,3.0,' in components model",
            "WARNING : Cannot find component 'a,1.0,en-us' in components model" }));
    // The component passed in is a new object, so the match goes by what it identifies and not by
    // its address. An unknown component and null both give -1.
    EXPECT_EQ(model.GetComponentIndex(Component("a", "2.0")), 1);
    EXPECT_EQ(model.GetComponentIndex(Component("b", "2.0")), -1);
    EXPECT_EQ(model.GetComponentIndex(nullptr), -1);
    EXPECT_EQ(model.GetComponent(0), old);
    EXPECT_EQ(model.GetComponent(2), nullptr);
    // The comparison depends on order: the same two components swapped count as different.
    EXPECT_TRUE(model == (QList<ComponentUIModel::Ptr>{ old, newer }));
    EXPECT_TRUE(model != (QList<ComponentUIModel::Ptr>{ newer, old }));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.OnSelectionChanged();
    model.OnSizesChanged();
    ASSERT_EQ(changed.count(), 2);
    // One signal covers the whole list: its bottom right index is row 1, the last of two. The
    // third argument names only the roles that changed, so views need not read the others again.
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][2].value<QVector<int>>(), QVector<int>{ Roles::IsSelected });
    EXPECT_EQ(changed[1][2].value<QVector<int>>(),
        (QVector<int>{ Roles::InclusiveInstalledSize, Roles::InclusiveDownloadedSize }));
    // An empty list has no last row to name in a signal, so nothing is emitted and the count stays
    // at 2.
    model.Reset({});
    model.OnSelectionChanged();
    EXPECT_EQ(changed.count(), 2);
}

// Only the top-level flag decides: b is dropped although it is selected, and a stays although it
// is not. Row 1 of the view is therefore c, which is row 2 of the source.
TEST(ComponentsModelTest, LevelViewKeepsVisibleTopLevelRows)
{
    TarvoInstaller::Test::LogCapture capture;
    auto a = Component("a", "1");
    auto b = Component("b", "1");
    auto c = Component("c", "1");
    QStandardItemModel source;
    Fill(source,
        { { a, false, true, false }, { b, true, false, false }, { c, true, true, false } });
    ComponentsLevelFilterModel level;
    level.setSourceModel(&source);
    QAbstractItemModelTester tester(&level, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(Names(level), (QStringList{ "a", "c" }));
    EXPECT_EQ(level.GetData(1, Roles::Name).toString(), "c");
    // Two rows are left, so index 2 is past the end: the accessors answer with an invalid value or
    // null and log the access.
    EXPECT_FALSE(level.GetData(2, Roles::Name).isValid());
    EXPECT_EQ(level.GetComponentByIndex(1), c.get());
    EXPECT_EQ(level.GetComponentByIndex(2), nullptr);
    EXPECT_TRUE(
        capture.ContainsText("Access to ComponentsLevelFilterModel by index 2 is out of bounds"));
}

// A row needs both flags here: the hidden one is selected but not top-level and stays out. The row
// without a component is kept, and until operations are loaded the source order holds.
TEST(ComponentsModelTest, SelectionViewFollowsTheOperations)
{
    TarvoInstaller::Test::LogCapture capture;
    auto a = Component("a", "1.0");
    auto b = Component("b", "2.0");
    auto hidden = Component("h", "1.0");
    QStandardItemModel source;
    Fill(source,
        { { a, true, true, false }, { hidden, true, false, false }, { b, true, true, false },
            { nullptr, true, true, true } });
    ComponentsSelectionFilterModel selection;
    selection.setSourceModel(&source);
    QAbstractItemModelTester tester(&selection,
        QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(Names(selection), (QStringList{ "a", "b", "missing" }));
    EXPECT_EQ(selection.roleNames().value(Roles::IsInstalled), "IsInstalled");
    EXPECT_EQ(selection.roleNames().value(Roles::IsBeingInstalled), "IsBeingInstalled");
    EXPECT_EQ(selection.GetCurrentOperationIndex(), -1);

    // The operations run b before a; b occurs twice and takes its later position.
    selection.LoadOperationsList({ "b,v=2.0", "x,v=1", "a,v=1.0", "b,v=2.0" });
    // Loading a list starts nothing; the index stays at -1 until the first IncrementOperation.
    EXPECT_EQ(selection.GetCurrentOperationIndex(), -1);
    // Counted from 0, b stands at 0 and 3, x at 1 and a at 2. The later place wins for b, so a (2)
    // comes before b (3), and x matches no row. The row without a component has no position and
    // sorts to the front.
    EXPECT_EQ(Names(selection), (QStringList{ "missing", "a", "b" }));
    EXPECT_FALSE(selection.index(0, 0).data(Roles::OperationPosition).isValid());
    EXPECT_TRUE(
        capture.ContainsText("Cannot access component 'missing' data from selection model."));
    EXPECT_EQ(selection.index(1, 0).data(Roles::OperationPosition).toInt(), 2);
    EXPECT_EQ(selection.index(2, 0).data(Roles::OperationPosition).toInt(), 3);

    // Flags to set on a and b, whether an operation has started, and which of the two must then
    // count as being installed.
    struct Case
    {
        bool aInstalled;
        bool bInstalled;
        bool started;
        bool aBeing;
        bool bBeing;
    };
    // Rows: missing (installed), a, b.
    const QList<Case> cases = {
        { false, false, false, true, false },
        { false, false, true, true, false },
        { true, false, false, false, true },
        { true, true, true, false, false },
    };
    // In these cases it is the first row not yet installed that counts. With a installed and b
    // not, b is the one; with both installed, neither is.
    for (const Case& c : cases)
    {
        // Items are addressed by source row: 0 is a, 2 is b, and 1 is the hidden one.
        source.item(0)->setData(c.aInstalled, Roles::IsInstalled);
        source.item(2)->setData(c.bInstalled, Roles::IsInstalled);
        // Loading again also puts the index back to -1, so a start made in one case does not carry
        // over into the next.
        selection.LoadOperationsList({ "a,v=1.0", "b,v=2.0" });
        if (c.started)
            selection.IncrementOperation();
        const int aRow = Names(selection).indexOf("a");
        const int bRow = Names(selection).indexOf("b");
        EXPECT_EQ(selection.index(aRow, 0).data(Roles::IsBeingInstalled).toBool(), c.aBeing);
        EXPECT_EQ(selection.index(bRow, 0).data(Roles::IsBeingInstalled).toBool(), c.bBeing);
    }

    // Row 0 not installed: it is being installed only once an operation started.
    Fill(source, { { a, true, true, false }, { b, true, true, false } });
    // With the "missing" row gone, a is row 0 and has no installed row above it, so the start of
    // an operation decides.
    selection.LoadOperationsList({ "a,v=1.0", "b,v=2.0" });
    EXPECT_FALSE(selection.index(0, 0).data(Roles::IsBeingInstalled).toBool());
    // The spy is created after the loading, so it counts only what IncrementOperation emits.
    QSignalSpy changed(&selection, &QAbstractItemModel::dataChanged);
    selection.IncrementOperation();
    EXPECT_EQ(selection.GetCurrentOperationIndex(), 0);
    EXPECT_TRUE(selection.index(0, 0).data(Roles::IsBeingInstalled).toBool());
    EXPECT_FALSE(selection.index(1, 0).data(Roles::IsBeingInstalled).toBool());
    ASSERT_EQ(changed.count(), 1);

    // A deselected row leaves the view at once.
    source.item(0)->setData(false, Roles::IsSelected);
    // The view follows the source's change of flag by itself; the test neither reloads the
    // operations nor resets the filter.
    EXPECT_EQ(Names(selection), QStringList{ "b" });
}
