// The component presentation model: texts by language, size texts, dependency lists, key
// text and equality. The test runs under the German system locale (set by CTest), so the
// neutral language is a fallback and not the current language.

#include "installclient/ComponentUIModel.h"
#include "installclient/ComponentBaseInfo.h"

#include "datamodel/Helpers.h"
#include "tests/support/LogCapture.h"

#include <QMetaMethod>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using DataModel::DependencyType;

namespace {

// Builds presentation models from a key and a display and compares what they hand out with fixed
// texts. The two helpers supply the input: this one makes a resource whose title, version and
// description carry a tag, so a test can tell which language a text was taken from, and Key makes
// the identity. The tests then cover choice of language, size formatting, dependency lists,
// identity and the methods reachable by name. The last one leaves the model and checks copies of
// the plain info record.
DataModel::LocalizedResource Texts(const QString& language, const QString& tag)
{
    DataModel::LocalizedResource texts;
    texts.SetLanguage(language);
    texts.SetTitle(QStringLiteral("Title ") + tag);
    texts.SetVersion(QStringLiteral("Version ") + tag);
    texts.SetDescription(QStringLiteral("<b>Description</b> ") + tag);
    return texts;
}

// Leaving out the language gives a null one, which the key text then omits.
Index Key(const QString& id, const QString& version, const QString& language = QString())
{
    return Index{ id, Core::Version(version), language };
}

} // namespace

TEST(ComponentUIModelTest, TextsComeFromTheCurrentElseTheNeutralLanguage)
{
    // The expected tags hold only under this locale, so the test stops here under another one.
    // With English as the current language, for example, the first case would show "en-us".
    ASSERT_EQ(DataModel::CurrentLanguage(), QStringLiteral("de-de"));
    struct Case
    {
        const char* name;
        QStringList languages; // one resource per language, tagged with the language
        QString shownTag; // empty: empty texts
    };
    const std::vector<Case> cases = {
        { "current and neutral", { "en-us", "de-de" }, "de-de" },
        { "neutral only", { "en-us" }, "en-us" },
        { "another language only", { "fr-fr" }, QString() },
        { "none", {}, QString() },
    };
    // With "en-us" and "de-de" present the German text wins although it was added second. With
    // "fr-fr" alone nothing matches, and the texts stay empty instead of showing the French ones.
    for (const Case& c : cases)
    {
        DataModel::Display display;
        for (const QString& language : c.languages)
            display.PushBackLocalizedResource(Texts(language, language));
        const ComponentUIModel model(Key("a", "1.0"), display);
        if (c.shownTag.isEmpty())
        {
            EXPECT_TRUE(model.GetName().isEmpty()) << c.name;
            EXPECT_TRUE(model.GetVersion().isEmpty()) << c.name;
            EXPECT_TRUE(model.GetHtmlDescription().isEmpty()) << c.name;
            continue;
        }
        EXPECT_EQ(model.GetName(), "Title " + c.shownTag) << c.name;
        EXPECT_EQ(model.GetVersion(), "Version " + c.shownTag) << c.name;
        EXPECT_EQ(model.GetHtmlDescription(), "<b>Description</b> " + c.shownTag) << c.name;
    }

    // No version text: no fallback to the key's version.
    DataModel::Display display;
    // Title and description are kept and only the version text is blanked, so the resource is
    // still the one chosen. The key says 2.5, yet the shown version must be empty.
    DataModel::LocalizedResource texts = Texts(QStringLiteral("de-de"), QStringLiteral("x"));
    texts.SetVersion(QString());
    display.PushBackLocalizedResource(texts);
    EXPECT_TRUE(ComponentUIModel(Key("a", "2.5"), display).GetVersion().isEmpty());
}

TEST(ComponentUIModelTest, SizeTextsFollowTheLastUpdate)
{
    struct Case
    {
        int64_t download;
        int64_t installed;
        const char* downloadText;
        const char* installedText;
    };
    // Units step by 1024: 1536 / 1024 gives "1.5 KB" and 2048 / 1024 gives "2 KB", without a
    // trailing ".0". The LL suffix makes the 3 GB product 64-bit, since 3221225472 does not fit a
    // 32-bit int.
    const std::vector<Case> cases = {
        { 100, 2048, "100 Bytes", "2 KB" },
        { 1536, 1048576, "1.5 KB", "1 MB" },
        { 0, 3LL * 1024 * 1024 * 1024, "0 Bytes", "3 GB" },
    };
    // One model serves all the cases, so each update has to replace the sizes and not add to them:
    // after 100 and then 1536 bytes the download text is "1.5 KB". Before any update both sizes
    // read as zero.
    ComponentUIModel model;
    EXPECT_EQ(model.GetInclusiveDownloadedSize(), "0 Bytes");
    EXPECT_EQ(model.GetInclusiveInstalledSize(), "0 Bytes");
    for (const Case& c : cases)
    {
        model.UpdateSize(c.download, c.installed);
        EXPECT_EQ(model.GetInclusiveDownloadedSize(), c.downloadText);
        EXPECT_EQ(model.GetInclusiveInstalledSize(), c.installedText);
    }
}

TEST(ComponentUIModelTest, DependenciesAreListedByTypeInCallOrder)
{
    TarvoInstaller::Test::LogCapture log;
    ComponentUIModel model(Key("a", "1.0"), DataModel::Display());
    auto b = std::make_shared<ComponentUIModel>(Key("b", "1.0"), DataModel::Display());
    auto c = std::make_shared<ComponentUIModel>(Key("c", "1.0"), DataModel::Display());
    model.AddDependency(b, DependencyType::Required);
    model.AddDependency(c, DependencyType::Required);
    model.AddDependency(b, DependencyType::Required);
    model.AddDependency(c, DependencyType::Optional);
    // Neither 3 nor -1 is a known type. Such a dependency is dropped with one error entry, and the
    // call still returns normally.
    model.AddDependency(b, static_cast<DependencyType>(3));
    model.AddDependency(b, static_cast<DependencyType>(-1));

    // Repeated adds are kept, so b appears twice, and the optional c added later does not show up
    // here. The elements are shared pointers, so the comparison is by object identity.
    const QList<ComponentUIModel::Ptr> required{ b, c, b };
    EXPECT_EQ(model.GetDependencyList(DependencyType::Required), required);
    EXPECT_TRUE(model.GetDependencyList(DependencyType::Recommended).isEmpty());
    EXPECT_EQ(model.GetDependencyList(DependencyType::Optional), QList<ComponentUIModel::Ptr>{ c });
    // Asking for an unknown type gives an empty list and logs no error: the log compared next
    // holds just the two entries from the refused adds.
    EXPECT_TRUE(model.GetDependencyList(static_cast<DependencyType>(3)).isEmpty());
    EXPECT_EQ(log.EntriesOfLevel("ERROR"),
        (std::vector<std::string>{ "ERROR : Unknown dependency type 3",
            "ERROR : Unknown dependency type -1" }));
}

TEST(ComponentUIModelTest, KeyTextAndEqualityUseTheKeyOnly)
{
    EXPECT_EQ(ComponentUIModel(Key("a.b", "1.2.3"), DataModel::Display()).StringIndex(),
        "a.b,v=1.2.3");
    // The language part is appended only when the key has a language.
    EXPECT_EQ(ComponentUIModel(Key("a.b", "1.2.3", "en-us"), DataModel::Display()).StringIndex(),
        "a.b,v=1.2.3,l=en-us");

    DataModel::Display named;
    named.PushBackLocalizedResource(Texts(QStringLiteral("de-de"), QStringLiteral("x")));
    const ComponentUIModel plain(Key("a", "1.0", "en-us"), DataModel::Display());
    // The two displays differ, one empty and one with texts, and the models are still equal. Each
    // comparison after this one changes a single part of the key: version, language, then id.
    EXPECT_TRUE(plain == ComponentUIModel(Key("a", "1.0", "en-us"), named));
    EXPECT_TRUE(plain != ComponentUIModel(Key("a", "1.1", "en-us"), named));
    EXPECT_TRUE(plain != ComponentUIModel(Key("a", "1.0", "de-de"), named));
    EXPECT_TRUE(plain != ComponentUIModel(Key("b", "1.0", "en-us"), named));
}

TEST(ComponentUIModelTest, QmlReachesTheSixInvokablesByName)
{
    ComponentUIModel model(Key("a", "1.0"), DataModel::Display());
    model.UpdateSize(100, 2048);
    const QMetaObject* meta = model.metaObject();
    QStringList names;
    // Starting at methodOffset skips what QObject contributes. Signals and slots of the class
    // would be listed too, so adding, renaming or reordering any of them changes this list.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        names << QString::fromLatin1(meta->method(i).name());
    EXPECT_EQ(names,
        (QStringList{ "GetName", "GetVersion", "GetInclusiveInstalledSize",
            "GetInclusiveDownloadedSize", "GetHtmlDescription", "StringIndex" }));
    QString text;
    // The call goes by name through the meta-object, so a method that is no longer invokable fails
    // here at run time and not when compiling.
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "GetInclusiveInstalledSize",
        Q_RETURN_ARG(QString, text)));
    EXPECT_EQ(text, "2 KB");
}

TEST(ComponentUIModelTest, BaseInfoCopiesEveryField)
{
    ComponentBaseInfo info;
    info.index = Key("p", "1.0", "en-us");
    info.componentName = QStringLiteral("Product");
    info.componentInstalled = true;
    ComponentBaseInfo copy;
    // Assignment is checked through this copy and copy construction through the temporary in the
    // last line.
    copy = info;
    EXPECT_EQ(copy.GetIndex(), Key("p", "1.0", "en-us"));
    EXPECT_EQ(copy.GetComponentName(), "Product");
    EXPECT_TRUE(ComponentBaseInfo(info).IsComponentInstalled());
}
