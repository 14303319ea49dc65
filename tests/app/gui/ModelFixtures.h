/*
 * Builds presentation models in memory for tests that need only an id, a version and sometimes a
 * name or language. Both model builders make their index through one key helper, so a test can
 * form the matching index from the same arguments.
 */
#pragma once

// Presentation models of components and products for the list model tests.

#include "datamodel/Display.h"
#include "datamodel/Helpers.h"
#include "datamodel/LinkResource.h"
#include "installclient/ComponentUIModel.h"
#include "installclient/ProductUIModel.h"
#include "metavariables/MetaVariablesManager.h"

#include <memory>

namespace TarvoInstaller {
namespace Test {

inline InstallClient::Index Key(const QString& id, const QString& version,
    const QString& language = QString())
{
    return InstallClient::Index{ id, Core::Version(version), language };
}

// Carries a single set of texts, under the neutral language. The description is the name in bold
// tags, put in without escaping: "A" gives "<b>A</b>".
inline DataModel::Display NamedDisplay(const QString& name, const QString& version)
{
    DataModel::LocalizedResource texts;
    texts.SetLanguage(DataModel::NeutralLanguage());
    texts.SetTitle(name);
    texts.SetVersion(version);
    texts.SetDescription(QStringLiteral("<b>") + name + QStringLiteral("</b>"));
    DataModel::Display display;
    display.PushBackLocalizedResource(texts);
    return display;
}

// The id doubles as the title, so a test can expect the id as the shown name.
inline std::shared_ptr<InstallClient::ComponentUIModel> Component(const QString& id,
    const QString& version)
{
    return std::make_shared<InstallClient::ComponentUIModel>(Key(id, version),
        NamedDisplay(id, version));
}

// The name is separate from the id, so products with one id can differ in version, language or
// name. The component list stays empty.
inline std::shared_ptr<InstallClient::ProductUIModel> Product(const QString& id,
    const QString& version, const QString& name, const QString& language = QString(),
    const QVector<DataModel::LinkResource>& links = {})
{
    MetaVariables::MetaVariablesManager variables;
    return std::make_shared<InstallClient::ProductUIModel>(Key(id, version, language), name,
        version, QString(), QString(), links, QList<InstallClient::ComponentUIModel::Ptr>(),
        variables);
}

} // namespace Test
} // namespace TarvoInstaller
