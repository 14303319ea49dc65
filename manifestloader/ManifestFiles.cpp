// The file loaders behind FromFile and FromFileChecked.

#include "manifestloader/ManifestLoader.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/utils/Signature.h"
#include "manifestloader/ManifestLoaderTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace TarvoInstaller {
namespace ManifestLoader {

namespace {

void LogInfo(QString const& text)
{
    Core::Log::Instance().Message(Core::Log::Info, false, text);
}

enum class CopyResult
{
    Copied,
    SourceUnreadable,
    TargetUnwritable
};

// Copies source into a new file at target, reading the source once from start to end.
CopyResult CopyOnce(QString const& source, QString const& target, QString& reason)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
    {
        reason = input.errorString();
        return CopyResult::SourceUnreadable;
    }
    QFile output(target);
    if (!output.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    {
        reason = output.errorString();
        return CopyResult::TargetUnwritable;
    }
    output.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;)
    {
        qint64 const count = input.read(buffer.data(), buffer.size());
        if (count < 0)
        {
            reason = input.errorString();
            return CopyResult::SourceUnreadable;
        }
        if (count == 0)
            break;
        if (output.write(buffer.constData(), count) != count)
        {
            reason = output.errorString();
            return CopyResult::TargetUnwritable;
        }
    }
    if (!output.flush())
    {
        reason = output.errorString();
        return CopyResult::TargetUnwritable;
    }
    output.close();
    return CopyResult::Copied;
}

// A manifest and its detached signature, each read once into a folder that only this
// process's user can enter (0700), and verified there. What is parsed afterwards is that
// copy, so the file cannot change between the check and its use.
class VerifiedManifestCopy
{
public:
    explicit VerifiedManifestCopy(QString const& path)
    {
        QString reason;
        CopyResult const result = CopyIn(path, reason);
        // A manifest or signature that cannot be read is left to the signature service,
        // whose own log lines tell a missing file from a missing signature.
        if (result == CopyResult::SourceUnreadable
            && !Core::Utils::Signature::Verify(path, nullptr))
            Fail(path);
        if (result != CopyResult::Copied)
        {
            Core::Log::Instance().Message(Core::Log::Error, false,
                QString::fromUtf8(Texts::manifestCopyFailed).arg(path, reason));
            Fail(path);
        }
        if (!Core::Utils::Signature::Verify(copyPath, nullptr))
            Fail(path);
    }

    QString Path() const { return copyPath; }

private:
    CopyResult CopyIn(QString const& path, QString& reason)
    {
        // Qt answers an unusable TMPDIR with an empty path, which would put the copy into
        // the working folder: then no copy is made at all.
        QString const temp = QDir::tempPath();
        if (temp.isEmpty() || QDir::isRelativePath(temp))
        {
            reason = QStringLiteral("no temporary folder");
            return CopyResult::TargetUnwritable;
        }
        folder.emplace(QDir(temp).filePath(QStringLiteral("tarvo-manifest-XXXXXX")));
        if (!folder->isValid())
        {
            reason = folder->errorString();
            return CopyResult::TargetUnwritable;
        }
        QString const name = QFileInfo(path).fileName();
        copyPath = folder->filePath(name.isEmpty() ? QStringLiteral("manifest") : name);
        CopyResult const manifest = CopyOnce(path, copyPath, reason);
        if (manifest != CopyResult::Copied)
            return manifest;
        return CopyOnce(Core::Utils::Signature::GetFileName(path),
            Core::Utils::Signature::GetFileName(copyPath), reason);
    }

    [[noreturn]] static void Fail(QString const& path)
    {
        throw Core::SignatureException(
            QString::fromUtf8(Texts::invalidManifestSignature).arg(path));
    }

    std::optional<QTemporaryDir> folder;
    QString copyPath;
};

std::unique_ptr<Core::Json::JsonDocument> ParseManifest(QString const& filePath,
    QString const& reportedPath)
{
    LogInfo(QString::fromUtf8(Texts::loadingManifestFile).arg(reportedPath));
    auto document = std::make_unique<Core::Json::JsonDocument>();
    if (document->ParseJsonFile(filePath) != 0 || !document->IsObject())
        throw Core::Json::JsonParseException(
            QString::fromUtf8(Texts::corruptedManifest).arg(reportedPath));
    LogInfo(QString::fromUtf8(Texts::deserializeManifest));
    return document;
}

} // namespace

namespace Detail {

std::unique_ptr<Core::Json::JsonDocument> LoadManifestDocument(QString const& path)
{
    return ParseManifest(path, path);
}

std::unique_ptr<Core::Json::JsonDocument> LoadCheckedManifestDocument(QString const& path)
{
    LogInfo(QString::fromUtf8(Texts::loadingCheckedManifestFile).arg(path));
    VerifiedManifestCopy const copy(path);
    return ParseManifest(copy.Path(), path);
}

} // namespace Detail
} // namespace ManifestLoader
} // namespace TarvoInstaller
