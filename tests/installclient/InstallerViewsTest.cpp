// The session's views of the sample product: the product model with its visible
// components, the listings, and the state of a component asked by its model.

#include "core/CoreException.h"
#include "installclient/ComponentBaseInfo.h"
#include "installclient/ProductUIModel.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/ActiveSample.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient;
using DataModel::DependencyType;

namespace {

// Keeps the order of the models, as the tests check the order of the listing as well as its
// content.
QStringList Ids(const QList<ComponentUIModel::Ptr>& models)
{
    QStringList ids;
    for (const auto& model : models)
        ids << model->GetIndex().id;
    return ids;
}

// Both helpers edit JSON that something else vouches for. UpdateEntry brings a recorded size and
// checksum in line with a changed file; PackageWithDisplay changes the package manifest and signs
// it again. A test that edits a file deeper in the package has to carry the change up to the
// signature itself.
class InstallerViewsTest : public ActiveSampleFixture
{
protected:
    // Gives the payload entry named fileName of the manifest at path the size and checksum
    // of content; false when no entry has that name.
    static bool UpdateEntry(const QString& path, const QString& fileName, const QByteArray& content)
    {
        QJsonObject manifest = QJsonDocument::fromJson(ReadBytes(path)).object();
        bool found = false;
        // Manifests keep their payloads under one of these two names, so the same helper serves
        // both content.json and packagemanifest.json.
        for (const char* list : { "packages", "includes" })
        {
            QJsonArray entries = manifest[list].toArray();
            for (int i = 0; i < entries.size(); ++i)
            {
                QJsonObject entry = entries[i].toObject();
                QJsonArray payloads = entry["payloads"].toArray();
                for (int j = 0; j < payloads.size(); ++j)
                {
                    QJsonObject payload = payloads[j].toObject();
                    // Does not stop at the first match: every payload with this name gets the new
                    // values.
                    if (payload["fileName"].toString() != fileName)
                        continue;
                    // Size and checksum describe the same bytes and are changed together, so that
                    // neither is left over from the old content.
                    payload["size"] = content.size();
                    payload["sha256"] = Sha256Hex(content);
                    // Array elements and objects are copies in Qt's JSON, so each changed level is
                    // written back into the one above it: payload, payload list, entry and, at the
                    // end, the manifest.
                    payloads[j] = payload;
                    found = true;
                }
                entry["payloads"] = payloads;
                entries[i] = entry;
            }
            if (manifest.contains(list))
                manifest[list] = entries;
        }
        // Without a match nothing is written, and the file keeps its old bytes.
        return found && WriteBytes(path, QJsonDocument(manifest).toJson());
    }

    // A copy of the sample package whose product entry shows this display record, signed
    // again; its folder.
    QString PackageWithDisplay(const char* folder, const QJsonObject& display)
    {
        const QString copy = Path(folder);
        EXPECT_TRUE(CopyTree(SamplePackage(), copy));
        const QString manifestPath = QDir(copy).filePath("packagemanifest.json");
        QJsonObject manifest = QJsonDocument::fromJson(ReadBytes(manifestPath)).object();
        QJsonArray packages = manifest["packages"].toArray();
        QJsonObject product = packages[0].toObject();
        // Replaces the whole record, so nothing of the sample's own texts can show through in a
        // test.
        product["display"] = display;
        packages[0] = product;
        manifest["packages"] = packages;
        // The signature belongs to the old bytes, so it is removed together with the manifest
        // before both are written anew.
        QFile::remove(manifestPath);
        QFile::remove(manifestPath + ".sig");
        EXPECT_EQ(TestPki::Get().WriteSigned(manifestPath, QJsonDocument(manifest).toJson()),
            manifestPath);
        return copy;
    }
};

} // namespace

// Reads everything the product model offers for the plain sample, then the two ways to get no
// model: a null product and no active product.
TEST_F(InstallerViewsTest, ProductModelListsTheVisibleComponentsOnce)
{
    auto session = ActiveSession();
    // The caller owns the model, and the component list is read from it while it is alive.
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
    // Fatal, because the checks below use fixed positions in this list.
    ASSERT_EQ(components.size(), 5);
    EXPECT_EQ(components[0]->GetName(), "Sample core");
    // The core is left out of a repeat in the flat listing, yet it still appears here as a
    // dependency of the examples.
    EXPECT_EQ(Ids(components[2]->GetDependencyList(DependencyType::Required)),
        QStringList{ "tarvo.sample.core" });
    EXPECT_EQ(Ids(components[3]->GetDependencyList(DependencyType::Required)),
        QStringList{ "tarvo.sample.examples" });
    // In this sample the components depend on each other through Required edges only.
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
    // The model taken earlier belongs to the test; the session itself has none to give any more.
    EXPECT_EQ(session->GetActiveProductModel(), nullptr);
}

TEST_F(InstallerViewsTest, AComponentWhoseManifestIsNotVisibleIsLeftOut)
{
    // The examples' manifest says it is not visible; no edge to it gives a visibility.
    const QString folder = Path("hidden");
    // The shared sample stays untouched; the changes below go into this copy.
    ASSERT_TRUE(CopyTree(SamplePackage(), folder));
    const QString relative = "sample.examples/manifest.json";
    QJsonObject examples =
        QJsonDocument::fromJson(ReadBytes(QDir(folder).filePath(relative))).object();
    examples["visible"] = false;
    // These bytes are both written to the file and used for its checksum, so the two cannot
    // differ.
    const QByteArray changed = QJsonDocument(examples).toJson();
    ASSERT_TRUE(WriteBytes(QDir(folder).filePath(relative), changed));
    // The chain is mended from the bottom up. The examples' manifest is recorded in content.json,
    // content.json in packagemanifest.json, and that file is covered by the signature. In another
    // order a checksum would be taken from a file that still changes afterwards.
    ASSERT_TRUE(UpdateEntry(QDir(folder).filePath("content.json"), relative, changed));
    // Read again only now, after its entry for the examples has been changed.
    const QByteArray content = ReadBytes(QDir(folder).filePath("content.json"));
    ASSERT_TRUE(
        UpdateEntry(QDir(folder).filePath("packagemanifest.json"), "content.json", content));
    // The signature comes last, over the final bytes of the package manifest.
    QFile::remove(QDir(folder).filePath("packagemanifest.json.sig"));
    ASSERT_FALSE(TestPki::Get().Sign(QDir(folder).filePath("packagemanifest.json")).isEmpty());

    auto session = MakeSession();
    session->LoadPackage(folder);
    ASSERT_EQ(session->SetActiveProduct(productId, "1.0.0", "", Core::InstallMode::Install), 0);
    const std::unique_ptr<ProductUIModel> model = session->GetActiveProductModel();
    ASSERT_NE(model, nullptr);
    const QList<ComponentUIModel::Ptr> components = model->GetComponents();
    // Only the examples are gone. The add-on stays in the list although it requires them.
    EXPECT_EQ(Ids(components),
        (QStringList{ "tarvo.sample.core", "tarvo.sample.docs", "tarvo.sample.addon",
            "tarvo.sample.extras" }));
    // The add-on requires the examples through an edge that is not visible either.
    ASSERT_EQ(components.size(), 4);
    // Position 2 is now the add-on; with the examples listed it was position 3.
    EXPECT_TRUE(components[2]->GetDependencyList(DependencyType::Required).isEmpty());
    EXPECT_EQ(session->GetComponentsBaseInfo().size(), 4);
    // Not top level even when asked for all three dependency types at once.
    EXPECT_FALSE(session->IsTopLevelVisibleComponent(Model("tarvo.sample.examples").get(),
        { DependencyType::Required, DependencyType::Recommended, DependencyType::Optional }));
}

TEST_F(InstallerViewsTest, ProductModelIconTextsAndLinks)
{
    ASSERT_TRUE(WriteBytes(Path("icon.png"), "png"));
    // One localized entry serves all cases; only the icon beside it changes. Its two links differ
    // in kind: one names a file below the installation folder and has an empty URL, the other has
    // a URL only.
    const QJsonObject localized{ { "language", "en-us" }, { "title", "Product with icon" },
        { "version", "1.0 Gold" },
        { "links",
            QJsonArray{ QJsonObject{ { "id", "gettingstarted" }, { "title", "Start" },
                            { "url", "" }, { "fileName", "[InstallDir]/doc/start.html" } },
                QJsonObject{ { "id", "forum" }, { "title", "Forum" },
                    { "url", "https://forum.example/" } } } } };
    // text is the icon expected from the model: a file URL, a data URL or the plain address.
    struct Case
    {
        const char* name;
        QJsonObject icon;
        QString text;
    };
    // The first case fills all three fields, and the existing file wins. A missing file falls back
    // to the data, and a URL that stands alone is passed on unchanged.
    const std::vector<Case> cases = {
        { "existing file before data",
            { { "fileName", Path("icon.png") }, { "base64", "AAAA" },
                { "url", "https://i/p.png" } },
            QUrl::fromLocalFile(Path("icon.png")).toString() },
        { "missing file, data without prefix",
            { { "fileName", Path("missing.png") }, { "base64", "AAAA" } },
            "data:image/png;base64,AAAA" },
        { "data with prefix", { { "base64", "data:image/png;base64,BBBB" } },
            "data:image/png;base64,BBBB" },
        { "URL only", { { "url", "https://icons.example/p.png" } }, "https://icons.example/p.png" },
    };
    int index = 0;
    for (const Case& c : cases)
    {
        // A folder of its own for each case, package0 to package3, so that no copy lands on top of
        // an earlier one. The Latin-1 bytes are a temporary that lives until the call has
        // returned, long enough for the pointer taken from it.
        const QString folder =
            PackageWithDisplay(QStringLiteral("package%1").arg(index++).toLatin1().constData(),
                QJsonObject{ { "icon", c.icon }, { "localized", QJsonArray{ localized } } });
        auto session = MakeSession();
        session->LoadPackage(folder);
        ASSERT_EQ(session->SetActiveProduct(productId, "1.0.0", "", Core::InstallMode::Install), 0)
            << c.name;
        const std::unique_ptr<ProductUIModel> model = session->GetActiveProductModel();
        ASSERT_NE(model, nullptr) << c.name;
        EXPECT_EQ(model->GetIcon(), c.text) << c.name;
        EXPECT_EQ(model->GetName(), "Product with icon") << c.name;
        // A version text in the display record goes before the manifest's 1.0.0.
        EXPECT_EQ(model->GetVersion(), "1.0 Gold") << c.name;
        // A link is shown as its title, a colon and the address. The entry without a URL is not
        // listed here.
        EXPECT_EQ(model->GetCliLinks(), QStringList{ "Forum: https://forum.example/" }) << c.name;
        // Not installed: no installation directory for the getting-started page yet.
        EXPECT_TRUE(model->GetGetStartedLink().isEmpty()) << c.name;
        // The new display record belongs to the product alone and leaves its components as they
        // were.
        EXPECT_EQ(model->GetComponents().size(), 5) << c.name;
    }
}

// Lists the sample before anything is installed, so the installed flags are all false. A product
// the session does not know is asked about at the end.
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
    // The titles of the five components, in the same order as in the product model.
    EXPECT_EQ(names,
        (QStringList{ "Sample core", "Documentation", "Examples", "Example add-on",
            "Linux extras" }));

    EXPECT_TRUE(session->GetInstalledProducts().isEmpty());
    // With nothing installed, not even the heading of that list is logged.
    EXPECT_TRUE(capture.EntriesContaining("The following products are installed").empty());

    MetaVariables::MetaVariablesManager variables;
    // Built by hand, because the session makes no model for a product it does not know. The id,
    // version and language are chosen so that each shows in the message below.
    ProductUIModel unknown(Index{ "no.such.product", Core::Version("2.0"), "de-de" }, "", "", "",
        "", {}, {}, variables);
    // An unknown product gives an empty location and a log entry instead of an exception.
    EXPECT_EQ(session->GetProductLocation(&unknown), "");
    // The language is part of the text only where there is one: with "de-de" it ends in
    // ",l=de-de", while indexes without a language end after the version.
    EXPECT_TRUE(capture.ContainsText(
        "Cannot get product install dir for product model 'no.such.product,v=2.0,l=de-de'"));
}

// Goes from ordinary answers to the errors: first known components, then null and unknown ones,
// and at last the same queries without an active product.
TEST_F(InstallerViewsTest, ComponentStatesAndTheirErrors)
{
    auto session = ActiveSession();
    const auto core = Model("tarvo.sample.core");
    const auto docs = Model("tarvo.sample.docs");
    // A model can be made for any id; whether the component exists is decided only when the
    // session looks it up.
    const auto unknown = Model("no.such.component");

    EXPECT_FALSE(session->IsComponentInstalled(core.get()));
    EXPECT_FALSE(session->IsComponentDisabled(core.get()));
    // Both forms of the reason are empty for a component that is not disabled.
    EXPECT_TRUE(session->GetComponentDisabledReasonBrief(core.get()).isEmpty());
    EXPECT_TRUE(session->GetComponentDisabledReasonFull(core.get()).isEmpty());
    EXPECT_TRUE(session->GetUpgradedVersions(Key("tarvo.sample.core")).isEmpty());

    const QVector<DependencyType> all{ DependencyType::Required, DependencyType::Recommended,
        DependencyType::Optional };
    // Holds plain pointers. The models belong to the three variables above, which outlive the
    // table.
    struct TopLevel
    {
        ComponentUIModel* model;
        QVector<DependencyType> types;
        bool expected;
    };
    // The answer depends on the types asked for: the documentation is not top level through
    // Required alone, but is with all three. An unknown component is simply not top level, whereas
    // IsComponentDisabled throws for the same model.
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
    // A null model and an unknown id give different messages, and an unknown id is named together
    // with its version.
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
    // Includes the null model from above. It now gets the message about the graph, which shows
    // that the graph is checked before the model.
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
    // The listing and the question about the active product still answer without one, where the
    // queries above throw.
    EXPECT_TRUE(session->GetComponentsBaseInfo().isEmpty());
    EXPECT_FALSE(session->IsActiveProductSet());
}
