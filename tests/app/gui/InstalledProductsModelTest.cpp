/*
 * Checks the list of installed products as the dashboard shows it. Products go into
 * InstalledProductsModel, which has one row for each product, and InstalledProductsFilterModel
 * over it reduces, sorts and pins these rows to the visible cards. Available updates are set
 * separately and matched to rows by the whole product key. The tests therefore look up a row in
 * the model for raw data and read the filter for what a user would see.
 */
#include "ModelFixtures.h"

#include "app/gui/InstalledProductsFilterModel.h"
#include "app/gui/InstalledProductsModel.h"

#include "tests/support/LogCapture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient::UI;
using InstallClient::ProductUIModel;
using Test::Product;

namespace {

// The order of the members matters: the filter is destroyed before the model it reads, and the
// testers before both. As the filter's tester is attached before the constructor sets the source
// model, it watches that change as well.
struct Dashboard
{
    InstalledProductsModel model;
    InstalledProductsFilterModel filter;
    QAbstractItemModelTester modelTester{ &model,
        QAbstractItemModelTester::FailureReportingMode::Fatal };
    QAbstractItemModelTester filterTester{ &filter,
        QAbstractItemModelTester::FailureReportingMode::Fatal };

    Dashboard() { filter.setSourceModel(&model); }

    // "name version language" of each visible card, top to bottom.
    QStringList Cards() const
    {
        QStringList cards;
        for (int row = 0; row < filter.rowCount(); ++row)
        {
            auto* product = filter.index(row, 0)
                                .data(InstalledProductsModel::ProductDataRole)
                                .value<ProductUIModel*>();
            // Trimming removes the blank that is left at the end when a product has no language.
            cards << QString("%1 %2 %3")
                         .arg(product->GetName(), product->GetVersion(),
                             product->GetIndex().language)
                         .trimmed();
        }
        return cards;
    }
};

DataModel::Display UpdateDisplay(const QString& title, const QString& version)
{
    DataModel::Display display = TarvoInstaller::Test::NamedDisplay(title, version);
    DataModel::MediaResource icon;
    icon.SetBase64("aWNvbg==");
    display.SetIcon(icon);
    return display;
}

} // namespace

TEST(InstalledProductsModelTest, RowsVersionsAndLinks)
{
    DataModel::LinkResource forum;
    forum.SetId("forum");
    forum.SetTitle("Forum");
    forum.SetUrl("https://example.invalid/forum");
    DataModel::LinkResource docs;
    docs.SetId("docs");
    docs.SetTitle("Docs");
    docs.SetUrl("https://example.invalid/docs");

    Dashboard dashboard;
    EXPECT_EQ(dashboard.filter.GetInstalledProductsCount(), 0);
    // The update is version 9.0 for the installed 1.0. It must not show up in the version lists
    // below, which name installed versions only.
    dashboard.model.SetUpdatesInfo(
        { { TarvoInstaller::Test::Key("p", "1.0"), UpdateDisplay("P", "9.0") } });
    QSignalSpy count(&dashboard.filter,
        &InstalledProductsFilterModel::installedProductsCountChanged);
    // Reversed, the four products become q en-us, q de-de, p 2.0 and p 1.0 in rows 0 to 3, which
    // is where the row numbers 2 and 3 below come from.
    dashboard.model.Reset(
        { Product("p", "1.0", "P", QString(), { forum, docs }), Product("p", "2.0", "P"),
            Product("q", "1.0", "Q", "de-de"), Product("q", "1.0", "Q", "en-us") });
    EXPECT_GE(count.count(), 1);
    ASSERT_EQ(dashboard.model.rowCount(), 4);
    // Rows are in the reverse of the installer's order: newest version first.
    const QModelIndex newest = dashboard.model.index(2);
    EXPECT_EQ(newest.data(InstalledProductsModel::VersionsRole).toStringList(),
        (QStringList{ "2.0", "1.0" }));
    EXPECT_EQ(newest.data(InstalledProductsModel::RawVersionsRole).value<QList<Core::Version>>(),
        (QList<Core::Version>{ Core::Version("2.0"), Core::Version("1.0") }));
    QStringList links;
    for (QObject* link : dashboard.model.index(3)
                             .data(InstalledProductsModel::ProductLinksRole)
                             .value<QList<QObject*>>())
        links << link->property("UserText").toString() + "=" + link->property("Url").toString();
    EXPECT_EQ(links,
        (QStringList{ "Docs=https://example.invalid/docs",
            "Forum=https://example.invalid/forum" }));
    for (int role : QList<int>{ 356, 360, 363, Qt::DisplayRole })
        EXPECT_FALSE(newest.data(role).isValid()) << role;
    // Four rows end at index 3, so index 4 is invalid, and the model has to answer with an empty
    // value instead of reading past its list.
    EXPECT_FALSE(dashboard.model.data(dashboard.model.index(4), 357).isValid());
    EXPECT_EQ(dashboard.model.roleNames().size(), 4);

    // One card per id (both languages of q), by name.
    EXPECT_EQ(dashboard.Cards(), (QStringList{ "P 2.0", "Q 1.0 en-us", "Q 1.0 de-de" }));
    // The filter counts cards, not rows: the two versions of p share one card, so four rows give
    // three.
    EXPECT_EQ(dashboard.filter.GetInstalledProductsCount(), 3);
    EXPECT_TRUE(dashboard.filter.flags(dashboard.filter.index(0, 0)) & Qt::ItemIsEditable);

    // Choosing a version shows it until the next reset; an unknown text hides the card.
    EXPECT_TRUE(dashboard.filter.SetVersion(0, "1.0"));
    EXPECT_EQ(dashboard.Cards(), (QStringList{ "P 1.0", "Q 1.0 en-us", "Q 1.0 de-de" }));
    EXPECT_FALSE(dashboard.filter.SetVersion(7, "1.0"));
    // The call succeeds although no product has version 5.0. The choice counts for the id and not
    // for the single row, so both language cards of q disappear.
    EXPECT_TRUE(dashboard.filter.SetVersion(1, "5.0"));
    EXPECT_EQ(dashboard.Cards(), QStringList{ "P 1.0" });
}

TEST(InstalledProductsModelTest, UpdatesAndTheMostRecentProduct)
{
    Dashboard dashboard;
    auto alpha = Product("a", "1.0", "alpha");
    dashboard.model.Reset(
        { Product("z", "1.0", "Zeta"), alpha, Product("p", "1.0", "P"), Product("p", "2.0", "P") });
    // Names are compared with regard to case, and capitals come first, so alpha follows Zeta.
    EXPECT_EQ(dashboard.Cards(), (QStringList{ "P 2.0", "Zeta 1.0", "alpha 1.0" }));
    dashboard.filter.UpdateMostRecentProduct(TarvoInstaller::Test::Key("a", "1.0"));
    EXPECT_EQ(dashboard.Cards(), (QStringList{ "alpha 1.0", "P 2.0", "Zeta 1.0" }));

    // Keys are whole indexes: the update of 1.0 goes to that row only.
    QSignalSpy changed(&dashboard.model, &QAbstractItemModel::dataChanged);
    dashboard.model.SetUpdatesInfo(
        { { TarvoInstaller::Test::Key("p", "1.0"), UpdateDisplay("P", "3.0") } });
    // Only the row whose key has an update may announce a change. Its number is then taken from
    // the signal, so the check does not depend on the order of rows.
    ASSERT_EQ(changed.count(), 1);
    auto* update = dashboard.model.index(changed[0][0].toModelIndex().row())
                       .data(InstalledProductsModel::UpdateInfoRole)
                       .value<ProductUIModel*>();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->GetVersion(), "3.0");
    EXPECT_EQ(update->GetIcon(), "aWNvbg==");
    // The update is built from display data alone, so it has a version and an icon but no product
    // id.
    EXPECT_EQ(update->GetIndex().id, "");
    // Row 1 is the p card, as alpha is pinned above it. It shows 2.0, which has no update;
    // choosing 1.0 below brings up the very object found in the model.
    EXPECT_EQ(dashboard.filter.index(1, 0)
                  .data(InstalledProductsModel::UpdateInfoRole)
                  .value<ProductUIModel*>(),
        nullptr);
    ASSERT_TRUE(dashboard.filter.SetVersion(1, "1.0"));
    EXPECT_EQ(dashboard.filter.index(1, 0)
                  .data(InstalledProductsModel::UpdateInfoRole)
                  .value<ProductUIModel*>(),
        update);
    // A failed check brings an empty map: the update stays.
    dashboard.model.SetUpdatesInfo({});
    EXPECT_EQ(dashboard.filter.index(1, 0)
                  .data(InstalledProductsModel::UpdateInfoRole)
                  .value<ProductUIModel*>(),
        update);

    // A reset forgets the chosen version but keeps the most recent product first.
    dashboard.model.Reset({ Product("z", "1.0", "Zeta"), Product("a", "1.0", "alpha"),
        Product("p", "1.0", "P"), Product("p", "2.0", "P") });
    // P is back at 2.0 although 1.0 had been chosen, while alpha is still on top without another
    // call to UpdateMostRecentProduct.
    EXPECT_EQ(dashboard.Cards(), (QStringList{ "alpha 1.0", "P 2.0", "Zeta 1.0" }));
    dashboard.model.Reset({});
    EXPECT_EQ(dashboard.filter.GetInstalledProductsCount(), 0);
}
