/*
 * Keeps the factories that the program registers and calls them when an executor or a session is
 * wanted. Registration has to come first, because a creation call with no factory to use throws.
 * The stores are plain statics without a lock, so both kinds of call rely on staying on one
 * thread.
 */
#include "app/RunModeRegistry.h"

#include "app/AppTexts.h"
#include "core/CoreException.h"
#include "installclient/IInstaller.h"

#include <QMap>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Filled on the main thread before the run-mode choice; read on it afterwards.
QMap<FrontEnd, FrontEndExecutorFactory>& FrontEnds()
{
    // Built on first use, so it exists even for a registration made during static initialization.
    static QMap<FrontEnd, FrontEndExecutorFactory> factories;
    return factories;
}

SessionFactory& Session()
{
    static SessionFactory factory;
    return factory;
}

} // namespace

void RegisterFrontEndExecutor(FrontEnd frontEnd, FrontEndExecutorFactory factory)
{
    FrontEnds().insert(frontEnd, std::move(factory));
}

void RegisterSessionFactory(SessionFactory factory)
{
    Session() = std::move(factory);
}

std::unique_ptr<InstallExecutor> CreateFrontEndExecutor(FrontEnd frontEnd,
    std::unique_ptr<InstallExecutor::Parser> parser, int argc, char** argv)
{
    // value() returns an empty function for an unknown key and adds no entry, so one test covers
    // both a missing and an empty factory.
    const FrontEndExecutorFactory factory = FrontEnds().value(frontEnd);
    if (!factory)
        throw Core::CoreException(
            QString::fromLatin1(AppTexts::FrontEndMissing)
                .arg(frontEnd == FrontEnd::Graphical ? QStringLiteral("graphical")
                                                     : QStringLiteral("text")));
    return factory(std::move(parser), argc, argv);
}

std::unique_ptr<IInstaller> CreateSession(const QString& manifestPath)
{
    if (!Session())
        throw Core::CoreException(QString::fromLatin1(AppTexts::NoSessionFactory));
    return Session()(manifestPath);
}

} // namespace InstallClient
} // namespace TarvoInstaller
