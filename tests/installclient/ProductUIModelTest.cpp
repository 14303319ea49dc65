// The product presentation model: links with the getting-started page resolved through
// the variables, the update it carries, and what QML reaches of it.

#include "installclient/ProductUIModel.h"

#include "metavariables/MetaVariablesManager.h"

#include <QMetaMethod>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;

namespace {

// The file name defaults to empty, so a case that passes only a URL builds a link with no local
// target.
DataModel::LinkResource Link(const char* id, const char* title, const char* url,
    const char* file = "")
{
    DataModel::LinkResource link;
    link.SetId(QString::fromUtf8(id));
    link.SetTitle(QString::fromUtf8(title));
    link.SetUrl(QString::fromUtf8(url));
    link.SetFileName(QString::fromUtf8(file));
    return link;
}

// Only the links and components vary between tests. The other values are fixed here and compared
// as literals in FieldsComponentsAndUpdate, so a change to one has to be made in both places. The
// variables manager is a local that ends with this call, while the tests read the links
// afterwards, so the model must not depend on it staying alive.
std::unique_ptr<ProductUIModel> Product(const QVector<DataModel::LinkResource>& links,
    const QList<ComponentUIModel::Ptr>& components = {})
{
    MetaVariables::MetaVariablesManager variables;
    variables.SetVariable(QStringLiteral("InstallDir"), QStringLiteral("/opt/tarvo/product"));
    return std::make_unique<ProductUIModel>(Index{ "p", Core::Version("2.0"), "en-us" },
        QStringLiteral("Product"), QStringLiteral("2.0 Gold"),
        QStringLiteral("data:image/png;base64,AA=="), QStringLiteral("About"), links, components,
        variables);
}

} // namespace

TEST(ProductUIModelTest, LinksAndTheGettingStartedPage)
{
    struct Case
    {
        const char* name;
        // Input of the case; the order matters, because a later link can replace an earlier one.
        QVector<DataModel::LinkResource> links;
        QStringList cli;
        QStringList html;
        QString remote;
        QString local;
        // In the cases below this equals whichever of remote and local is filled, and is empty
        // when neither is.
        QString shown;
    };
    // In the ordinal case "Forum" comes before "forum" because 'F' has the lower code. Links b and
    // d share the title "forum", so only d's URL remains, and its space stays unescaped in both
    // text forms. In the replacing case the second link has no file, so the local page becomes
    // empty instead of keeping old.html. An id spelled "GettingStarted" is listed like an ordinary
    // link and leaves all three page fields empty.
    const std::vector<Case> cases = {
        { "no links", {}, {}, {}, "", "", "" },
        { "titles in ordinal order, the later of one title wins",
            { Link("b", "forum", "https://b.example/x"), Link("c", "Forum", "https://c.example/"),
                Link("d", "forum", "https://d.example/y?q=1 2") },
            { "Forum: https://c.example/", "forum: https://d.example/y?q=1 2" },
            { "<a href=\"https://c.example/\">Forum</a>",
                "<a href=\"https://d.example/y?q=1 2\">forum</a>" },
            "", "", "" },
        { "remote getting-started only",
            { Link("gettingstarted", "Start", "https://start.example/") }, {}, {},
            "https://start.example/", "", "https://start.example/" },
        { "local file under the installation directory",
            { Link("gettingstarted", "Start", "", "[InstallDir]/doc/start.html") }, {}, {}, "",
            "file:///opt/tarvo/product/doc/start.html",
            "file:///opt/tarvo/product/doc/start.html" },
        { "a later getting-started link replaces both fields",
            { Link("gettingstarted", "Start", "https://old.example/", "[InstallDir]/old.html"),
                Link("gettingstarted", "Start", "https://new.example/") },
            {}, {}, "https://new.example/", "", "https://new.example/" },
        { "the id is case-sensitive", { Link("GettingStarted", "Start", "https://start.example/") },
            { "Start: https://start.example/" }, { "<a href=\"https://start.example/\">Start</a>" },
            "", "", "" },
    };
    for (const Case& c : cases)
    {
        // A new model for each case, so no links carry over; the streamed name tells which case
        // failed.
        const auto model = Product(c.links);
        EXPECT_EQ(model->GetCliLinks(), c.cli) << c.name;
        EXPECT_EQ(model->GetHtmlLinks(), c.html) << c.name;
        EXPECT_EQ(model->GetRemoteLinkById(QStringLiteral("gettingstarted")).toString(), c.remote)
            << c.name;
        EXPECT_EQ(model->GetLocalGetStartedLink().toString(), c.local) << c.name;
        EXPECT_EQ(model->GetGetStartedLink().toString(), c.shown) << c.name;
    }
}

TEST(ProductUIModelTest, OtherLinkIdsLookUpTitles)
{
    // Id and title differ only in case, which shows which of the two is the key.
    const auto model = Product({ Link("forum", "Forum", "https://forum.example/") });
    EXPECT_EQ(model->GetRemoteLinkById(QStringLiteral("Forum")).toString(),
        "https://forum.example/");
    // The id itself finds nothing and yields an empty URL; apart from the getting-started page, a
    // link is found by its title.
    EXPECT_TRUE(model->GetRemoteLinkById(QStringLiteral("forum")).isEmpty());
}

TEST(ProductUIModelTest, FieldsComponentsAndUpdate)
{
    auto component = std::make_shared<ComponentUIModel>(Index{ "c", Core::Version("1.0"), "" },
        DataModel::Display());
    const auto model = Product({}, { component });
    EXPECT_EQ(model->GetIndex(), (Index{ "p", Core::Version("2.0"), "en-us" }));
    EXPECT_EQ(model->GetName(), "Product");
    EXPECT_EQ(model->GetVersion(), "2.0 Gold");
    EXPECT_EQ(model->GetIcon(), "data:image/png;base64,AA==");
    EXPECT_EQ(model->GetDescription(), "About");
    // The list elements are shared pointers, so this compares identity: the model must return the
    // same component object, not an equal one.
    EXPECT_EQ(model->GetComponents(), QList<ComponentUIModel::Ptr>{ component });

    EXPECT_EQ(model->GetAvailableUpdate(), nullptr);
    // The test keeps its own reference to the update, so the pointer compared below stays valid
    // whatever ownership the model takes.
    std::shared_ptr<ProductUIModel> update = Product({});
    model->SetAvailableUpdate(update);
    EXPECT_EQ(model->GetAvailableUpdate(), update.get());
    model->SetAvailableUpdate(nullptr);
    EXPECT_EQ(model->GetAvailableUpdate(), nullptr);

    // A default-constructed model must answer its getters with empty values.
    const ProductUIModel empty;
    EXPECT_TRUE(empty.GetName().isEmpty());
    EXPECT_TRUE(empty.GetComponents().isEmpty());
    EXPECT_TRUE(empty.GetGetStartedLink().isEmpty());
}

TEST(ProductUIModelTest, QmlReachesTheNineInvokables)
{
    const auto model = Product({ Link("gettingstarted", "Start", "https://start.example/") });
    const QMetaObject* meta = model->metaObject();
    QStringList names;
    // Starting at methodOffset skips what is inherited from QObject, such as deleteLater. The
    // comparison below covers names, parameter types and order, so adding, renaming or moving an
    // invokable means updating the list.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        names << QString::fromLatin1(meta->method(i).methodSignature());
    EXPECT_EQ(names,
        (QStringList{ "GetName()", "GetVersion()", "GetIcon()", "GetDescription()", "GetCliLinks()",
            "GetHtmlLinks()", "GetRemoteLinkById(QString)", "GetLocalGetStartedLink()",
            "GetGetStartedLink()" }));
    QUrl url;
    // The call goes by name, as from QML; it returns false when no invokable matches the name and
    // argument types, and then the URL below would say nothing.
    ASSERT_TRUE(QMetaObject::invokeMethod(model.get(), "GetRemoteLinkById", Q_RETURN_ARG(QUrl, url),
        Q_ARG(QString, QStringLiteral("gettingstarted"))));
    EXPECT_EQ(url.toString(), "https://start.example/");
}
