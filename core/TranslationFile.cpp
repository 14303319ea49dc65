/*
 * Keeps at most one translation of each object installed in the application. Load takes the
 * earlier one out, then checks, loads and installs the new file, and records its path last, so
 * AbsolutePath stays empty after a failed step. The application holds the list of installed
 * translators, so Load refuses to run without one, and the destructor then skips the removal.
 */
#include "core/TranslationFile.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/ProcessEnvironment.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

TranslationFile::TranslationFile() = default;

TranslationFile::~TranslationFile()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::removeTranslator(&translator);
}

QLocale TranslationFile::DefaultLocale()
{
    return QLocale();
}

QString TranslationFile::AbsolutePath() const
{
    return absolutePath;
}

bool TranslationFile::Load(const QString& name, QLocale locale)
{
    // Checked before any member changes, so the throw leaves the object as it was.
    if (QCoreApplication::instance() == nullptr)
        throw InvalidOperationException(QStringLiteral(
            "Attempt to install translation file without QCoreApplication instance"));

    const QString localeName = locale.name();
    const QString path = IO::JoinPath(ApplicationStartupPath(),
        name + QLatin1Char('.') + localeName + QStringLiteral(".qm"));
    // The same translator object is reused for the new file, so it leaves the application's list
    // before load() replaces its content. Removing one that was never installed does nothing.
    QCoreApplication::removeTranslator(&translator);
    absolutePath.clear();

    if (!QFileInfo::exists(path))
    {
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("TranslationFile: Translation file %1 does not exist.").arg(path));
        return false;
    }
    // Non-null empty delimiters and suffix: exactly this file, never a shorter name.
    if (!translator.load(path, QString(), QStringLiteral(""), QStringLiteral("")))
    {
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("TranslationFile: Failed to load translation file %1.").arg(path));
        return false;
    }
    if (!QCoreApplication::installTranslator(&translator))
    {
        // Qt keeps a translator it refuses (an empty one) in its list; take it out again.
        QCoreApplication::removeTranslator(&translator);
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("TranslationFile: Failed to use translation file %1.").arg(path));
        return false;
    }
    Log::Instance().Message(Log::Info, false,
        QStringLiteral("TranslationFile: Loaded file with translations %1 for locale %2")
            .arg(path, localeName));
    absolutePath = QFileInfo(path).canonicalFilePath();
    return true;
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
