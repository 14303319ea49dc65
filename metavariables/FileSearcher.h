#pragma once

#include "core/VersionRange.h"
#include "metavariables/ISearcher.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace MetaVariables {

// Every existing entry that matches a path template (references resolved in the
// searcher's manager; the last component may hold shell wildcards, matched ignoring
// case), as absolute paths joined by ";". Directories are always accepted; files only
// when the version range accepts every version or their version lies in it.
class FileSearcher : public ISearcher
{
public:
    FileSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
        const QString& fileName, const Core::VersionRange& fileVersion);

    // variable with the joined paths, or an empty result when nothing matched or the
    // template did not resolve.
    QHash<QString, QVariant> Execute(const QString& variable) override;

private:
    bool IsAccepted(const QFileInfo& entry) const;

    QString fileName;
    Core::VersionRange fileVersion;
};

} // namespace MetaVariables
} // namespace TarvoInstaller
