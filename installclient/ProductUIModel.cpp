/*
 * Sorts a product's link resources into the forms the front ends ask for: a map from title to URL,
 * a remote getting-started URL and a local file URL. The sorting happens once, in the second
 * constructor, and the getters only read its result. A change made to the variables afterwards
 * therefore does not reach an existing model.
 */
#include "installclient/ProductUIModel.h"

#include "installclient/ViewModelTexts.h"
#include "metavariables/MetaVariablesManager.h"

#include <QQmlEngine>

namespace TarvoInstaller {
namespace InstallClient {

ProductUIModel::ProductUIModel(QObject* parent)
    : QObject(parent)
{
    // QML must never delete a model it is handed: its owners hold it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

ProductUIModel::ProductUIModel(Index const& index, QString const& name, QString const& version,
    QString const& icon, QString const& description,
    QVector<DataModel::LinkResource> const& linkResources,
    QList<ComponentUIModel::Ptr> const& components, MetaVariables::MetaVariablesManager& variables,
    QObject* parent)
    : QObject(parent)
    , index(index)
    , name(name)
    , version(version)
    , icon(icon)
    , description(description)
    , components(components)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    for (const DataModel::LinkResource& link : linkResources)
    {
        const QUrl url(link.GetUrl(), QUrl::TolerantMode);
        if (link.GetId() != QLatin1String(Texts::gettingStartedLinkId))
        {
            // The title is the key, so a later link with the same title replaces the earlier one.
            links.insert(link.GetTitle(), url);
            continue;
        }
        // With several getting-started resources the last one wins, and an empty file name in it
        // clears the local link too.
        remoteGetStartedLink = url;
        QString file = link.GetFileName();
        if (!file.isEmpty())
            file = variables.ResolveAllNames(file);
        localGetStartedLink = file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
    }
}

QStringList ProductUIModel::GetCliLinks() const
{
    QStringList lines;
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        lines.append(
            QString::fromLatin1(Texts::cliLinkFormat).arg(it.key(), it.value().toString()));
    return lines;
}

QStringList ProductUIModel::GetHtmlLinks() const
{
    QStringList anchors;
    // The URL fills %1 and the title %2, the reverse of GetCliLinks. Passing both to one arg call
    // keeps percent sequences inside a URL from being taken as place markers.
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        anchors.append(
            QString::fromLatin1(Texts::htmlLinkFormat).arg(it.value().toString(), it.key()));
    return anchors;
}

QUrl ProductUIModel::GetRemoteLinkById(QString const& linkId) const
{
    // Tested before the map, because the constructor never puts this link there.
    if (linkId == QLatin1String(Texts::gettingStartedLinkId))
        return remoteGetStartedLink;
    return links.value(linkId);
}

QUrl ProductUIModel::GetGetStartedLink() const
{
    return remoteGetStartedLink.isEmpty() ? localGetStartedLink : remoteGetStartedLink;
}

} // namespace InstallClient
} // namespace TarvoInstaller
