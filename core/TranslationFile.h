#pragma once

// Loads one compiled translation (name "." locale ".qm") from the program's own folder
// and installs it into the application; text keys are then answered from it.

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

class TranslationFile
{
public:
    TranslationFile();
    // Uninstalls the translation while an application object still exists.
    ~TranslationFile();

    TranslationFile(const TranslationFile&) = delete;
    TranslationFile& operator=(const TranslationFile&) = delete;

    // The process default locale (QLocale::setDefault, else the system locale).
    static QLocale DefaultLocale();

    // Canonical path of the installed file; empty while none is installed.
    QString AbsolutePath() const;

    // Loads and installs (program folder)/(name).(locale name).qm, e.g. inst.en_US.qm.
    // Any earlier translation of this object is uninstalled first, whatever the outcome;
    // there is no fall-back to another file. False, logged as an error, when the file is
    // missing, unreadable or unusable. Throws Core::InvalidOperationException without a
    // QCoreApplication.
    bool Load(const QString& name, QLocale locale);

private:
    QTranslator translator;
    QString absolutePath;
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
