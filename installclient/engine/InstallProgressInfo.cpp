/*
 * Builds the message and percentage shown for a running operation. The base class keeps a plain
 * message and the percentage it is given; ComponentInstallProgress reuses that message as the
 * action word and puts the full line together on each call.
 */
#include "installclient/engine/InstallProgressInfo.h"

#include "installclient/engine/EngineTexts.h"

namespace TarvoInstaller {
namespace InstallClient {

InstallProgressBase::InstallProgressBase(const QString& message)
    : message(message)
{
}

QString InstallProgressBase::GetMessage() const
{
    return message;
}

unsigned int InstallProgressBase::GetProgress() const
{
    return progress;
}

void InstallProgressBase::SetProgress(unsigned int percent)
{
    progress = percent;
}

ComponentInstallProgress::ComponentInstallProgress(const QString& action, const QString& title,
    unsigned int current, unsigned int total)
    : InstallProgressBase(action)
    , title(title)
    , current(current)
    , total(total)
{
}

QString ComponentInstallProgress::GetMessage() const
{
    // Successive substitutions; the title comes last, so its text is never scanned again.
    return EngineTexts::ComponentProgressFormat.arg(InstallProgressBase::GetMessage())
        .arg(current)
        .arg(total)
        .arg(title);
}

// Position 1 of 3 gives 33.33, cut to 33. Position 3 of 4, the last, gives 75, so a 0-based
// position below count stays under 100. The position must not be negative, because the result is
// unsigned.
unsigned int OperationPercentage(int position, int count)
{
    if (count <= 0)
        return 0;
    float const percent = static_cast<float>(position) / static_cast<float>(count) * 100.0f;
    return static_cast<unsigned int>(percent);
}

} // namespace InstallClient
} // namespace TarvoInstaller
