#pragma once

// The key of a component in a package: id, version and language.

#include "core/Version.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

struct Index
{
    QString id;
    Core::Version version;
    QString language;

    bool operator==(const Index& other) const
    {
        return id == other.id && version == other.version && language == other.language;
    }
    bool operator!=(const Index& other) const { return !(*this == other); }
    // Id, then version, then language, as the pools order their nodes; maps key on it.
    bool operator<(const Index& other) const
    {
        if (id != other.id)
            return id < other.id;
        if (version != other.version)
            return version < other.version;
        return language < other.language;
    }
};

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::Index)
Q_DECLARE_METATYPE(QList<TarvoInstaller::InstallClient::Index>)
