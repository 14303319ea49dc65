/*
 * Builds a Searcher record from one JSON object. The plain string keys sit in two tables that pair
 * a key with a setter, and ReadTextKeys walks each table from top to bottom. "global" is a Boolean
 * and so is read by a call of its own between the two, and the keys that may hold lists come last.
 */
#include "manifestloader/SearcherReaders.h"

#include "manifestloader/FieldReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;
using DataModel::Searcher;

namespace {

using TextSetter = void (Searcher::*)(QString const&);

// One table row: a JSON key and the member function that receives its string. A setter must fit
// TextSetter, so Boolean and list keys cannot be rows.
struct TextKey
{
    char const* key;
    TextSetter setter;
};

// The string keys before and after "global", in reading order.
TextKey const textKeysBeforeGlobal[] = {
    { "customFileName", &Searcher::SetCustomFileName },
    { "customFunction", &Searcher::SetCustomFunction },
    { "customOutputFormat", &Searcher::SetCustomOutputFormat },
    { "debName", &Searcher::SetDebName },
    { "debVersion", &Searcher::SetDebVersion },
    { "defaultValue", &Searcher::SetDefaultValue },
    { "environmentVariable", &Searcher::SetEnvironmentVar },
    { "fileName", &Searcher::SetFileName },
    { "fileVersion", &Searcher::SetFileVersion },
};

// A further string key needs just a row here or above; its position decides when its setter runs.
TextKey const textKeysAfterGlobal[] = {
    { "msiProductCode", &Searcher::SetMsiProductCode },
    { "msiProductVersion", &Searcher::SetMsiProductVersion },
    { "msiUpgradeCode", &Searcher::SetMsiUpgradeCode },
    { "msiInstallPath", &Searcher::SetMsiInstallPath },
    { "registryData", &Searcher::SetRegistryData },
    { "registryKey", &Searcher::SetRegistryKey },
    { "registryType", &Searcher::SetRegistryType },
    { "registryValue", &Searcher::SetRegistryValue },
    { "rpmName", &Searcher::SetRpmName },
    { "rpmVersion", &Searcher::SetRpmVersion },
    { "upLanguage", &Searcher::SetUpLanguage },
    { "upName", &Searcher::SetUpName },
    { "upVersion", &Searcher::SetUpVersion },
    { "upProductLanguage", &Searcher::SetUpProductLanguage },
    { "upProductName", &Searcher::SetUpProductName },
    { "upProductVersion", &Searcher::SetUpProductVersion },
    { "graphUpLanguage", &Searcher::SetGraphUpLanguage },
    { "graphUpName", &Searcher::SetGraphUpName },
    { "graphUpVersion", &Searcher::SetGraphUpVersion },
};

// N is deduced from the array, so a table can grow without a separate count to keep in step.
template <std::size_t N>
void ReadTextKeys(TextKey const (&keys)[N], Searcher& searcher, JsonObject const& json)
{
    for (TextKey const& entry : keys)
        SetValue(QString::fromLatin1(entry.key), &searcher, json, entry.setter,
            &JsonValueBase::GetString, {});
}

} // namespace

Searcher JsonObjectToSearcher(JsonObject const& json)
{
    Searcher searcher;
    QStringList const required{ QStringLiteral("id") };
    ReadTextKeys(textKeysBeforeGlobal, searcher, json);
    SetValue(QStringLiteral("global"), &searcher, json, &Searcher::SetGlobal,
        &JsonValueBase::GetBool, {});
    ReadTextKeys(textKeysAfterGlobal, searcher, json);
    // required is passed with this read alone, so a missing "id" is noticed only after the scalar
    // keys have been read.
    PushBackAllSimpleObj(QStringLiteral("id"), json, &searcher, &Searcher::PushBackId,
        &JsonValueBase::GetString, required);
    PushBackAllSimpleObj(QStringLiteral("msiComponentCodes"), json, &searcher,
        &Searcher::PushBackMsiComponentCode, &JsonValueBase::GetString, {});
    PushBackAllSimpleObj(QStringLiteral("customParameters"), json, &searcher,
        &Searcher::PushBackCustomParameter, &JsonValueBase::GetString, {});
    // The push-back is a member of DataModel::Certificate, applied here to the Searcher itself, so
    // the names land in the searcher's certificate part.
    PushBackAllSimpleObj(QStringLiteral("certificateFileNames"), json, &searcher,
        &DataModel::Certificate::PushBackCertificateFileName, &JsonValueBase::GetString, {});
    return searcher;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller
