/*
 * Carries what the run modes have in common: the application object, the translation, the
 * installer session, the log location and the optional parameters. Initialize builds these in a
 * fixed order, since the log prefix and the URL replacements need a session and the translation
 * needs an application object. The constructors here create no application object; each mode does
 * that through CreateCoreApplication. The parser is filled before an executor is built and is only
 * read here. Without a session, the log folder can still come from the command line, while the
 * steps that need the session return early.
 */
#include "app/InstallExecutor.h"

#include "app/AppTexts.h"
#include "app/ExecutorLogNamingPolicy.h"
#include "app/ProxyOption.h"
#include "app/RunModeRegistry.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/ProcessEnvironment.h"
#include "datamodel/Enumerations.h"
#include "installclient/IInstaller.h"
#include "installclient/Proxy.h"
#include "installclient/SelfRemover.h"
#include "installclient/graph/PreRequisitesChecker.h"
#include "installclient/package/PayloadCollector.h"
#include "prerequisites/PreRequisiteResult.h"

#include <QDir>
#include <QLocale>
#include <QMetaType>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Each type is known under its qualified name (Q_DECLARE_METATYPE or Q_ENUM_NS); the short
// names are the aliases that queued connections and QML name them by.
void RegisterMetaTypes()
{
    // Qt can only queue a signal whose argument types are registered, so this has to run before
    // such a signal is emitted across a queued connection.
    qRegisterMetaType<Core::InstallMode>("InstallMode");
    qRegisterMetaType<DataModel::EclipseSource>("DataModel::EclipseSource");
    qRegisterMetaType<DataModel::XCodeSource>("DataModel::XCodeSource");
    qRegisterMetaType<Core::ReturnCode>("Core::ReturnCode");
    qRegisterMetaType<DataModel::PreRequisiteSequence>("PreRequisiteSequence");
    qRegisterMetaType<PreRequisiteManager::ExecutedPrerequisites>("ExecutedPrerequisites");
    qRegisterMetaType<PayloadData>("PayloadData");
}

} // namespace

InstallExecutor::InstallExecutor(std::unique_ptr<Parser> parser)
    : QObject(nullptr)
    , parser(std::move(parser))
{
}

InstallExecutor::InstallExecutor(std::unique_ptr<Parser> parser, int argc, char** argv)
    : QObject(nullptr)
    , argumentCount(argc)
    , argumentVector(argv)
    , parser(std::move(parser))
{
}

InstallExecutor::~InstallExecutor() = default;

void InstallExecutor::CreateCoreApplication()
{
    // Qt allows one application object at a time. Assigning alone would construct the new one
    // while the old one still exists, so the old one goes first.
    application.reset();
    application = std::make_unique<QCoreApplication>(argumentCount, argumentVector);
}

// Needs a session once the option is set with a value. An unset or empty option and a folder that
// is already in use both give NotRequested, so callers report nothing for them.
InstallExecutor::DownloadCacheChange InstallExecutor::ApplyDownloadCacheOption()
{
    DownloadCacheChange change;
    const QString value = parser->GetValue(Parser::DownloadCache);
    if (!parser->IsSet(Parser::DownloadCache) || value.isEmpty())
        return change;
    // Read before the change, so current still names the old folder afterwards. Both paths are
    // cleaned to make the comparison fair: on Windows "C:/a/../dl/" becomes "C:\dl" and equals a
    // current "C:\dl".
    change.current =
        QDir::toNativeSeparators(QDir::cleanPath(installer->GetDownloadCacheLocation()));
    change.requested = QDir::toNativeSeparators(QDir::cleanPath(value));
    if (change.current == change.requested)
        return change;
    change.result = installer->SetDownloadCacheLocation(change.requested)
        ? DownloadCacheChange::Changed
        : DownloadCacheChange::Locked;
    return change;
}

void InstallExecutor::LogDownloadCacheChange(const DownloadCacheChange& change)
{
    if (change.result == DownloadCacheChange::Changed)
        Core::Log::LogMessage(
            QString::fromLatin1(AppTexts::DownloadCacheChanged).arg(change.requested));
    else if (change.result == DownloadCacheChange::Locked)
        Core::Log::LogWarning(QString::fromLatin1(AppTexts::DownloadCacheLocked)
                                  .arg(change.requested, change.current));
}

void InstallExecutor::LoadTranslation()
{
    // The default locale is set even without an application object and applies to each QLocale
    // constructed by default from then on. The translation itself is skipped then, because Qt
    // installs translators on the application.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (QCoreApplication::instance())
        translationFile.Load(QString::fromLatin1(AppTexts::TranslationName),
            Core::Utils::TranslationFile::DefaultLocale());
}

void InstallExecutor::Initialize()
{
    if (QCoreApplication::instance())
        LoadTranslation();
    RegisterMetaTypes();

    Core::Log::LogMessage(QString::fromLatin1(AppTexts::CreatingInstaller));
    const QString manifestPath =
        QDir::toNativeSeparators(QDir::cleanPath(Core::Utils::ApplicationStartupPath()
            + QLatin1Char('/') + Core::installerManifestFileName()));
    // The old session is destroyed before the new one is created, so the two never exist side by
    // side.
    installer.reset();
    installer = CreateSession(manifestPath);
    IInstaller* session = installer.get();
    // The session is both sender and receiver, so these connections end with it. They are made
    // before a mode connects its own handlers in Run, and Qt calls slots in the order of
    // connection.
    connect(session, &IInstaller::installationCompleted, session,
        &IInstaller::CopyRemoveUserLogFiles);
    connect(session, &IInstaller::currentProductChanged, session, &IInstaller::OpenUserLogFile);
    Core::Log::LogMessage(QString::fromLatin1(AppTexts::InstallerCreated));

    // Runs only now because the manifest's prefix is asked of the session.
    UpdateLogNamingPolicy();
    ProcessOptionalParameters();
}

void InstallExecutor::UpdateLogNamingPolicy()
{
    Core::LogNamingPolicyUnified& policy = ExecutorLogNamingPolicy();
    if (parser->IsSet(Parser::LogDir))
    {
        Core::Log::LogMessage(QString::fromLatin1(AppTexts::MoveLogFiles));
        policy.SetLogDir(parser->GetValue(Parser::LogDir));
        if (Core::Log::UpdateLocation(policy))
            return;
        // The policy object is shared and outlives this call, so a folder the log did not accept
        // is taken out again before the prefix is tried.
        policy.SetLogDir(QString());
    }
    if (!installer)
        return;
    const QString prefix = installer->GetLogFolderPrefix();
    if (prefix.isEmpty())
        return;
    if (!policy.SetLogFolderPrefix(prefix))
        return;
    // As with the folder above, a prefix that the log cannot move to is withdrawn, so that
    // ExecutorLogFolder does not name a place the log is not in.
    if (!Core::Log::UpdateLocation(policy))
        policy.SetLogFolderPrefix(QString());
}

void InstallExecutor::ProcessOptionalParameters()
{
    if (!installer)
        return;
    if (parser->IsSet(Parser::DownloadURLReplacement))
    {
        const auto pairs =
            parser->ParseDownloadURLReplacement(parser->GetValue(Parser::DownloadURLReplacement));
        // Each pair is handed over as first and second, in the order the parser returns them; an
        // empty result leaves the session unchanged.
        for (const auto& pair : pairs)
            installer->SetReplaceUrl(pair.first, pair.second);
    }
}

void InstallExecutor::SelfRemove()
{
    if (installer)
        installer->GetSelfRemover().Run();
}

bool InstallExecutor::isInitializationSuccessful() const
{
    return initializationSuccessful;
}

} // namespace InstallClient
} // namespace TarvoInstaller
