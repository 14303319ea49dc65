/*
 * Converts JSON objects into payload, checksum, execute-parameter and exit-code records, returned
 * by value. The four readers do not call one another; each fills a default-constructed record key
 * by key, so an absent optional key leaves that record's default in place. JsonObjectToPayload
 * also turns checksum keys into a list.
 */
#include "manifestloader/PayloadReaders.h"

#include "manifestloader/EnumReaders.h"
#include "manifestloader/FieldReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;

DataModel::Payload JsonObjectToPayload(JsonObject const& json)
{
    using DataModel::Payload;
    Payload payload;
    // Only the file name is required; the other calls pass an empty list to mark their keys
    // optional.
    QStringList const required{ QStringLiteral("fileName") };
    SetValue(QStringLiteral("cache"), &payload, json, &Payload::SetCache, &JsonValueBase::GetBool,
        {});
    SetValue(QStringLiteral("preDownload"), &payload, json, &Payload::SetPreDownload,
        &JsonValueBase::GetBool, {});
    SetValue(QStringLiteral("fileName"), &payload, json, &Payload::SetFileName,
        &JsonValueBase::GetString, required);
    // Read as a 64-bit number, since sizes above 2147483647 do not fit a signed 32-bit one.
    SetValue(QStringLiteral("size"), &payload, json, &Payload::SetSize, &JsonValueBase::GetInt64,
        {});
    SetValue(QStringLiteral("url"), &payload, json, &Payload::SetUrl, &JsonValueBase::GetString,
        {});

    // One key per algorithm, weakest first, so the list order does not follow the JSON.
    for (Core::ChecksumAlgorithmName const& entry : Core::checksumAlgorithmNames)
    {
        // The algorithm's name is itself the JSON key. An object with "sha512" written before
        // "sha256" still yields two checksums, sha256 first.
        QString const name = QString::fromLatin1(entry.name);
        // A payload with none of these keys ends up with no checksums, and no error is raised
        // here.
        if (!json.HasMember(name))
            continue;
        DataModel::CheckSum checkSum;
        checkSum.SetAlgorithm(entry.algorithm);
        checkSum.SetValue(json.At(name).GetString());
        payload.PushBackCheckSum(checkSum);
    }
    return payload;
}

// A different layout from the payload's: here the value and the algorithm name have a key each,
// while a payload uses the algorithm name as the key.
DataModel::CheckSum JsonObjectToCheckSum(JsonObject const& json)
{
    using DataModel::CheckSum;
    CheckSum checkSum;
    SetValue(QStringLiteral("checksum"), &checkSum, json, &CheckSum::SetValue,
        &JsonValueBase::GetString, {});
    SetEnumValue(QStringLiteral("algorithm"), &checkSum, json, &CheckSum::SetAlgorithm,
        ChecksumAlgorithmNames(), {});
    return checkSum;
}

DataModel::ExecuteParameters JsonObjectToExecuteParameters(JsonObject const& json)
{
    using DataModel::ExecuteParameters;
    ExecuteParameters parameters;
    QStringList const required{ QStringLiteral("fileName") };
    SetValue(QStringLiteral("fileName"), &parameters, json, &ExecuteParameters::SetFileName,
        &JsonValueBase::GetString, required);
    PushBackAllSimpleObj(QStringLiteral("parameters"), json, &parameters,
        &ExecuteParameters::PushBackParameter, &JsonValueBase::GetString, {});
    // The setter belongs to Certificate, so certificate names are stored the same way here as for
    // custom prerequisites.
    PushBackAllSimpleObj(QStringLiteral("certificateFileNames"), json, &parameters,
        &DataModel::Certificate::PushBackCertificateFileName, &JsonValueBase::GetString, {});
    return parameters;
}

DataModel::ExitCodes JsonObjectToExitCodes(JsonObject const& json)
{
    using DataModel::ExitCodes;
    ExitCodes exitCodes;
    // The two lists are read independently, and a code given in both is stored in both; nothing
    // here compares them.
    PushBackAllSimpleObj(QStringLiteral("success"), json, &exitCodes,
        &ExitCodes::PushBackSuccessExitCode, &JsonValueBase::GetInt, {});
    PushBackAllSimpleObj(QStringLiteral("rebootRequired"), json, &exitCodes,
        &ExitCodes::PushBackRebootRequiredExitCode, &JsonValueBase::GetInt, {});
    return exitCodes;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller
