/*
 * Checks the life of an installed translation: loading by name and locale from the program folder,
 * replacing it, failing to load, and removal when the object is destroyed. Whether a translation
 * is active is seen from outside, by translating one known key. The tests need the compiled file
 * inst.en_US.qm beside the test program. The case without an application object runs in a death
 * test, since destroying that object would harm the other tests.
 */
#include "core/TranslationFile.h"
#include "core/CoreException.h"
#include "core/UserVisibleStrings.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using TarvoInstaller::Core::InvalidOperationException;
using TarvoInstaller::Core::UserVisibleStringsBase;
using TarvoInstaller::Core::Utils::TranslationFile;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::S;

namespace {

using Lines = std::vector<std::string>;

const QLocale english(QLocale::English, QLocale::UnitedStates);
const char* const key = UserVisibleStringsBase::VersionRangeExactVersion;

// True while a translation of the key is installed.
bool Translated()
{
    // Translate returns the key itself when it finds no translation, so a different text means
    // that one is installed.
    return UserVisibleStringsBase::Translate(key) != QLatin1String(key);
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

TEST(TranslationFileTest, LoadsTheEnglishFileOfTheProgramFolderForTheDefaultLocale)
{
    // Set explicitly, so the result does not depend on the locale of the machine.
    QLocale::setDefault(english);
    EXPECT_EQ(S(TranslationFile::DefaultLocale().name()), "en_US");
    LogCapture capture;
    {
        TranslationFile translation;
        EXPECT_EQ(S(translation.AbsolutePath()), "");
        ASSERT_TRUE(translation.Load("inst", TranslationFile::DefaultLocale()));
        const QString path = ProgramFolder() + "/inst.en_US.qm";
        // AbsolutePath gives the canonical path with links resolved, while the log entry shows the
        // path as it was joined.
        EXPECT_EQ(S(translation.AbsolutePath()), S(QFileInfo(path).canonicalFilePath()));
        EXPECT_EQ(capture.Entries(),
            Lines{ "MESSAGE : TranslationFile: Loaded file with translations " + S(path)
                + " for locale en_US" });
        EXPECT_EQ(S(UserVisibleStringsBase::Translate(key).arg("2.0")), "version 2.0");
    }
    // Destroyed: its translation is gone from the application.
    EXPECT_FALSE(Translated());
}

TEST(TranslationFileTest, FailedLoadLeavesNoTranslationInstalled)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    {
        // The inner block closes both files at its end, so their bytes are written out before Load
        // reads them.
        QFile garbage(temp.filePath("garbage.en_US.qm"));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a translation");
        // A valid file without messages: Qt loads it but refuses to install it.
        QFile empty(temp.filePath("empty.en_US.qm"));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        const unsigned char magic[] = { 0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95, 0xCD, 0x21,
            0x1C, 0xBF, 0x60, 0xA1, 0xBD, 0xDD };
        empty.write(reinterpret_cast<const char*>(magic), sizeof magic);
    }
    // Names are joined under the program folder, so a relative name reaches the temporary one.
    const QString toTemp = QDir(ProgramFolder()).relativeFilePath(temp.path()) + "/";
    struct Row
    {
        const char* name;
        QString fileName;
        QLocale locale;
        std::string error;
    };
    // The rows fail at three successive steps: the file is missing, its content cannot be loaded,
    // and it loads but cannot be installed. In the first row the file for en_US exists, yet it
    // must not stand in for de_DE.
    const std::vector<Row> rows = {
        { "another country, no fall-back", "inst", QLocale(QLocale::German, QLocale::Germany),
            "Translation file " + S(ProgramFolder()) + "/inst.de_DE.qm does not exist." },
        { "not a translation", toTemp + "garbage", english,
            "Failed to load translation file " + S(temp.path()) + "/garbage.en_US.qm." },
        { "no messages", toTemp + "empty", english,
            "Failed to use translation file " + S(temp.path()) + "/empty.en_US.qm." },
    };
    for (const Row& row : rows)
    {
        TranslationFile translation;
        // Two loads first: a later load always replaces the earlier one.
        ASSERT_TRUE(translation.Load("inst", english));
        ASSERT_TRUE(translation.Load("inst", english));
        ASSERT_TRUE(Translated());
        // Created after the successful loads, so the first entry it holds comes from the failing
        // one.
        LogCapture capture;
        EXPECT_FALSE(translation.Load(row.fileName, row.locale)) << row.name;
        EXPECT_EQ(S(translation.AbsolutePath()), "") << row.name;
        EXPECT_FALSE(Translated()) << row.name;
        EXPECT_EQ(capture.Entries().front(), "ERROR : TranslationFile: " + row.error) << row.name;
    }
}

// Runs in a child process: ends the application object, then uses the translation file.
[[noreturn]] void WithoutApplication()
{
    static bool touched = false;
    // Created with new so that its end can be placed after the end of the application object.
    TranslationFile* loaded = new TranslationFile;
    if (!loaded->Load("inst", english))
        std::_Exit(3);
    // Qt would send a warning here if the destructor used the missing application. The flag is
    // static because a handler cannot be a lambda with captures.
    qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString&) { touched = true; });
    // Calls the destructor directly, as the object belongs to other code. From here on the process
    // may end only through _Exit, which keeps the owner from destroying it a second time.
    QCoreApplication::instance()->~QCoreApplication();
    if (QCoreApplication::instance() != nullptr)
        std::_Exit(4);
    delete loaded;
    if (touched)
        std::_Exit(2);
    TranslationFile translation;
    try
    {
        translation.Load("inst", english);
    }
    catch (const InvalidOperationException& e)
    {
        std::_Exit(
            e.GetReason() == "Attempt to install translation file without QCoreApplication instance"
                ? 0
                : 5);
    }
    std::_Exit(1);
}

TEST(TranslationFileDeathTest, WithoutAnApplicationLoadThrowsAndDestructionLeavesItAlone)
{
    // EXPECT_EXIT runs the function in a child process, so the application object of this process
    // stays alive.
    EXPECT_EXIT(WithoutApplication(), ::testing::ExitedWithCode(0), "");
}

} // namespace
