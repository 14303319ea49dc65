#include "StandInSession.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace TarvoInstaller {
namespace GuiStandIn {

namespace {

// These numbers must agree with the keys of the rows in FillSample. Keys used there but not named
// here, such as 264 and 270, are invisible to a delegate by name and are read by number through
// GetData.
QHash<int, QByteArray> ComponentRoles()
{
    return { { 257, "Name" }, { 259, "HtmlDescription" }, { 260, "RequiredDependencies" },
        { 261, "RecommendedDependencies" }, { 262, "OptionalDependencies" }, { 263, "IsSelected" },
        { 265, "IsInstalled" }, { 269, "ComponentVersion" }, { 272, "IsBeingInstalled" } };
}

QHash<int, QByteArray> ProductRoles()
{
    return { { 357, "ProductData" }, { 358, "ProductLinks" }, { 359, "Versions" },
        { 362, "UpdateInfo" } };
}

// Stores each pointer as QObject*, the type QML can use as an object, whatever class the item has.
QVariantList Objects(std::initializer_list<QObject*> objects)
{
    QVariantList list;
    for (QObject* object : objects)
        list.append(QVariant::fromValue(object));
    return list;
}

} // namespace

StandInSession::StandInSession(QObject* parent)
    : QObject(parent)
    , selectedComponents(ComponentRoles())
    , components(ComponentRoles())
    , topLevel(ComponentRoles())
    , installedProducts(ProductRoles())
{
    // Done in the body because data is declared before the models and so is constructed first;
    // here they all exist. The pointers are to members, so they hold for as long as the session
    // does.
    data.SetModels(&selectedComponents, &components, &topLevel, &installedProducts, &steps);
}

void StandInSession::Publish(QQmlEngine& engine)
{
    engine.rootContext()->setContextProperty(QStringLiteral("installerData"), &data);
    // The next three names share one executor, so a cursor override made through one shows in the
    // state read through another. The context does not own what it is given, so the session must
    // outlive the QML that uses it.
    engine.rootContext()->setContextProperty(QStringLiteral("installerExecutor"), &executor);
    engine.rootContext()->setContextProperty(QStringLiteral("mouseHelper"), &executor);
    engine.rootContext()->setContextProperty(QStringLiteral("utilitiesHelper"), &executor);
    engine.rootContext()->setContextProperty(QStringLiteral("standIn"), this);
}

void StandInSession::FillSample()
{
    // Clearing has to come first, or the answers set at the end of this function would be lost.
    data.clearAnswers();
    data.clearCalls();
    // A repeated fill makes new objects and keeps the earlier ones as children of the session, so
    // QML still holding an old item does not lose it. The items list likewise grows by six per
    // call.
    product = new StandInItem(QStringLiteral("Sample Toolkit"), QStringLiteral("2.1.0"),
        QStringLiteral("Compilers and libraries of the sample product."), this);
    auto make = [this](const char* name, const char* version) {
        items.append(
            new StandInItem(QString::fromUtf8(name), QString::fromUtf8(version), {}, this));
        return items.back();
    };
    StandInItem* compiler = make("Sample Compiler", "2.1.0");
    StandInItem* runtime = make("Sample Runtime", "2.1.0");
    StandInItem* debugger = make("Sample Debugger", "1.4.2");
    StandInItem* docs = make("Sample Documentation", "2.1.0");
    const QList<QHash<int, QVariant>> rows = {
        { { 257, compiler->name }, { 259, QStringLiteral("Optimising <b>compiler</b>.") },
            { 260, Objects({ runtime }) }, { 261, Objects({ debugger }) }, { 262, QVariantList() },
            { 263, true }, { 264, QVariant::fromValue<QObject*>(compiler) }, { 268, false },
            { 269, compiler->version }, { 270, QStringLiteral("120 MB") },
            { 273, QStringLiteral("40 MB") } },
        { { 257, docs->name }, { 259, QStringLiteral("Guides and references.") },
            { 260, QVariantList() }, { 261, QVariantList() }, { 262, QVariantList() },
            { 263, false }, { 264, QVariant::fromValue<QObject*>(docs) }, { 268, false },
            { 269, docs->version }, { 270, QStringLiteral("15 MB") },
            { 273, QStringLiteral("9 MB") } }
    };
    // Both models start with equal rows but hold them separately: a setValue on one does not show
    // in the other.
    topLevel.SetRows(rows);
    components.SetRows(rows);
    // One row is installed and the other is being installed, so a page can show both states at
    // once. Roles left out of these short rows read as empty.
    selectedComponents.SetRows({ { { 257, compiler->name }, { 265, true }, { 272, false } },
        { { 257, runtime->name }, { 265, false }, { 272, true } } });

    auto* installed = make("Installed Toolkit", "1.0.0");
    installed->description = QStringLiteral("The toolkit installed on this machine.");
    // Shares its name with the installed item and differs in version, 1.1.0 against 1.0.0; it goes
    // into the same row as the update.
    auto* update = make("Installed Toolkit", "1.1.0");
    const QVariantMap link{ { QStringLiteral("UserText"), QStringLiteral("Release Notes") },
        { QStringLiteral("Url"), QStringLiteral("https://example.invalid/notes") } };
    installedProducts.SetRows(
        { { { 357, QVariant::fromValue<QObject*>(installed) }, { 358, QVariantList{ link } },
            { 359, QStringList{ QStringLiteral("1.0.0"), QStringLiteral("0.9.0") } },
            { 362, QVariant::fromValue<QObject*>(update) } } });

    data.setProperty("CurrentProduct", QVariant::fromValue<QObject*>(product));
    data.setProperty("CurrentMode", 1);
    data.setProperty("InstallationLocation", QStringLiteral("/opt/sample/toolkit"));
    data.setProperty("DownloadLocation", QStringLiteral("/tmp/sample-download"));
    // Fixed text, not calculated: 120 + 15 from the two top-level rows, as 40 + 9 gives the 49 MB
    // below. Changing a size in the rows means changing these too.
    data.setProperty("InstallationSize", QStringLiteral("135 MB"));
    data.setProperty("DownloadTotalSize", QStringLiteral("49 MB"));
    data.setProperty("ValidComponentsSelection", true);
    data.setProperty("ValidIDESelection", true);
    data.setProperty("EclipseSupport", true);
    data.setProperty("SupportedEclipseVersions",
        QStringLiteral("<ul><li>2023-06 and later</li></ul>"));
    data.setProperty("CriticalPrerequisites",
        QStringList{ QStringLiteral("Not enough free disk space.") });
    data.setProperty("WarningPrerequisites",
        QStringList{ QStringLiteral("An older version is installed.") });
    data.setAnswer(QStringLiteral("GetInstallerVersion"), QStringLiteral("1.0.0"));
    data.setAnswer(QStringLiteral("GetEULAText"),
        QStringLiteral("<p>Licence terms of the sample.</p>"));
    data.setAnswer(QStringLiteral("GetTSIPText"),
        QStringLiteral("<p>What the improvement program collects.</p>"));
    data.setAnswer(QStringLiteral("GetUserErrors"),
        QStringList{ QStringLiteral("Cannot write to /opt/sample.") });
    data.setAnswer(QStringLiteral("GetInstallLocation"), QStringLiteral("/opt/installed/toolkit"));
    data.setAnswer(QStringLiteral("GetComponentDisabledReasonBrief"), QString());
    data.setAnswer(QStringLiteral("GetComponentDisabledReasonFull"), QString());
    data.setAnswer(QStringLiteral("GetUpgradedComponentVersions"), QStringList());
    data.setAnswer(QStringLiteral("IsComponentSelected"), true);
}

} // namespace GuiStandIn
} // namespace TarvoInstaller
