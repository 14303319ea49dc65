// The session's views of the sample product: the product model with its visible
// components, the listings, and the state of a component asked by its model.

#include "core/CoreException.h"
#include "installclient/ComponentBaseInfo.h"
#include "installclient/ProductUIModel.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/ActiveSample.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient;
using DataModel::DependencyType;

namespace {

QStringList Ids(const QList<ComponentUIModel::Ptr>& models)
{
    QStringList ids;
    for (const auto& model : models)
        ids << model->GetIndex().id;
    return ids;
}

class InstallerViewsTest : public ActiveSampleFixture
{ };

} // namespace

TEST_F(InstallerViewsTest, ProductModelListsTheVisibleComponentsOnce)
{
    auto session = ActiveSession();
    const std::unique_ptr<ProductUIModel> model = session->GetActiveProductModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetIndex(), Key(productId));
    EXPECT_EQ(model->GetName(), "Tarvo Sample Product");
    // No version text in the display record: the manifest's version.
    EXPECT_EQ(model->GetVersion(), "1.0.0");
    EXPECT_EQ(model->GetDescription(), "A small product to try the installer with.");
    EXPECT_TRUE(model->GetIcon().isEmpty());

    const QList<ComponentUIModel::Ptr> components = model->GetComponents();
    // Depth-first from the root; the core reached again below the examples is not repeated.
    EXPECT_EQ(Ids(components),
        (QStringList{ "tarvo.sample.core", "tarvo.sample.docs", "tarvo.sample.examples",
            "tarvo.sample.addon", "tarvo.sample.extras" }));
    ASSERT_EQ(components.size(), 5);
    EXPECT_EQ(components[0]->GetName(), "Sample core");
    EXPECT_EQ(Ids(components[2]->GetDependencyList(DependencyType::Required)),
        QStringList{ "tarvo.sample.core" });
    EXPECT_EQ(Ids(components[3]->GetDependencyList(DependencyType::Required)),
        QStringList{ "tarvo.sample.examples" });
    for (const auto& component : components)
    {
        EXPECT_TRUE(component->GetDependencyList(DependencyType::Optional).isEmpty());
        EXPECT_TRUE(component->GetDependencyList(DependencyType::Recommended).isEmpty());
    }
    // The dependency models are objects of their own.
    EXPECT_NE(components[2]->GetDependencyList(DependencyType::Required).first(), components[0]);

    // Without components, and none without an active product.
    EXPECT_TRUE(session->CreateProductModel(nullptr, true) == nullptr);
    session->ClearActiveProduct();
    EXPECT_EQ(session->GetActiveProductModel(), nullptr);
}

TEST_F(InstallerViewsTest, ListingsOfProductsAndComponents)
{
    LogCapture capture;
    auto session = ActiveSession();
    const QList<ComponentBaseInfo> products = session->GetProductsBaseInfo();
    ASSERT_EQ(products.size(), 1);
    EXPECT_EQ(products[0].GetIndex(), Key(productId));
    EXPECT_EQ(products[0].GetComponentName(), "Tarvo Sample Product");
    EXPECT_FALSE(products[0].IsComponentInstalled());

    QStringList names;
    for (const ComponentBaseInfo& info : session->GetComponentsBaseInfo())
    {
        names << info.GetComponentName();
        EXPECT_FALSE(info.IsComponentInstalled());
    }
    EXPECT_EQ(names,
        (QStringList{ "Sample core", "Documentation", "Examples", "Example add-on",
            "Linux extras" }));

    EXPECT_TRUE(session->GetInstalledProducts().isEmpty());
    EXPECT_TRUE(capture.EntriesContaining("The following products are installed").empty());

    MetaVariables::MetaVariablesManager variables;
    ProductUIModel unknown(Index{ "no.such.product", Core::Version("2.0"), "de-de" }, "", "", "",
        "", {}, {}, variables);
    EXPECT_EQ(session->GetProductLocation(&unknown), "");
    EXPECT_TRUE(capture.ContainsText(
        "Cannot get product install dir for product model 'no.such.product,v=2.0,l=de-de'"));
}

TEST_F(InstallerViewsTest, ComponentStatesAndTheirErrors)
{
    auto session = ActiveSession();
    const auto core = Model("tarvo.sample.core");
    const auto docs = Model("tarvo.sample.docs");
    const auto unknown = Model("no.such.component");

    EXPECT_FALSE(session->IsComponentInstalled(core.get()));
    EXPECT_FALSE(session->IsComponentDisabled(core.get()));
    EXPECT_TRUE(session->GetComponentDisabledReasonBrief(core.get()).isEmpty());
    EXPECT_TRUE(session->GetComponentDisabledReasonFull(core.get()).isEmpty());
    EXPECT_TRUE(session->GetUpgradedVersions(Key("tarvo.sample.core")).isEmpty());

    const QVector<DependencyType> all{ DependencyType::Required, DependencyType::Recommended,
        DependencyType::Optional };
    struct TopLevel
    {
        ComponentUIModel* model;
        QVector<DependencyType> types;
        bool expected;
    };
    const std::vector<TopLevel> topLevel = {
        { core.get(), { DependencyType::Required }, true },
        { docs.get(), { DependencyType::Required }, false },
        { docs.get(), all, true },
        { unknown.get(), all, false },
    };
    for (const TopLevel& row : topLevel)
        EXPECT_EQ(session->IsTopLevelVisibleComponent(row.model, row.types), row.expected)
            << row.model->StringIndex().toStdString();

    using Reason = std::function<void()>;
    const std::vector<std::pair<Reason, QString>> errors = {
        { [&] { session->IsComponentSelected(nullptr); },
            "<Installer>: Cannot get node for null component model." },
        { [&] { session->IsComponentDisabled(unknown.get()); },
            "<Installer>: Cannot get node 'no.such.component,v=1.0.0' from product's graph." },
        { [&] { session->IsTopLevelVisibleComponent(nullptr, all); },
            "<Installer>: Cannot get IsTopLevel for null component model." },
        { [&] { session->GetUpgradedVersions(Key("no.such.component")); },
            "<Installer>: Cannot find node for index no.such.component,v=1.0.0 in graph" },
    };
    for (const auto& error : errors)
        EXPECT_EQ(ReasonOf<Core::InvalidOperationException>(error.first), error.second);

    // Without an active product every query names the missing graph first.
    session->ClearActiveProduct();
    const QString noGraph =
        "<Installer>: Cannot get active product's graph: active product or graph is null.";
    const std::vector<Reason> withoutProduct = {
        [&] { session->IsComponentInstalled(core.get()); },
        [&] { session->IsComponentSelected(nullptr); },
        [&] { session->GetComponentDisabledReasonBrief(core.get()); },
        [&] { session->GetComponentDisabledReasonFull(core.get()); },
        [&] { session->IsTopLevelVisibleComponent(core.get(), all); },
        [&] { session->GetUpgradedVersions(Key("tarvo.sample.core")); },
    };
    for (const Reason& query : withoutProduct)
        EXPECT_EQ(ReasonOf<Core::InvalidOperationException>(query), noGraph);
    EXPECT_TRUE(session->GetComponentsBaseInfo().isEmpty());
    EXPECT_FALSE(session->IsActiveProductSet());
}
