#pragma once

// The one rule by which records pick the texts to show from entries filed by language
// tag: the current language, else the neutral language, else a default-constructed
// entry. Tags are compared exactly (de-at does not select de-de).

#include "datamodel/Helpers.h"

#include <QMap>
#include <QString>

namespace TarvoInstaller {
namespace DataModel {

template <typename T> T ChooseCurrentLanguageEntry(QMap<QString, T> const& byLanguage)
{
    auto it = byLanguage.constFind(CurrentLanguage());
    if (it != byLanguage.constEnd())
        return it.value();
    it = byLanguage.constFind(NeutralLanguage());
    if (it != byLanguage.constEnd())
        return it.value();
    return T();
}

// The entry filed under exactly that tag (not normalised), else a default-constructed one.
template <typename T>
T FindLanguageEntry(QMap<QString, T> const& byLanguage, QString const& language)
{
    return byLanguage.value(language, T());
}

} // namespace DataModel
} // namespace TarvoInstaller
