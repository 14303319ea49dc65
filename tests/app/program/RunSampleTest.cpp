// The README's first command, scripts/run-sample.sh, on the programs of this build: every
// step it prints ends with exit code 0 and the installation is gone at the end.

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {

TEST(RunSampleTest, ListsInstallsRepairsAndRemovesTheSample)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"),
        { QStringLiteral(TARVO_SOURCE_DIR "/scripts/run-sample.sh"), QStringLiteral("--no-build"),
            QStringLiteral("--build-dir"), QStringLiteral(TARVO_BINARY_DIR),
            QStringLiteral("--run-dir"), folder.filePath(QStringLiteral("run")) });
    ASSERT_TRUE(script.waitForFinished(280000));
    const QString output = QString::fromUtf8(script.readAll());
    const QStringList lines = output.split(QLatin1Char('\n'));
    // What the README shows, in the test log.
    std::cout << output.toStdString();
    ASSERT_EQ(script.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(script.exitCode(), 0) << output.toStdString();

    EXPECT_EQ(lines.filter(QRegularExpression("^\\$ .*/tarvo-installer ")).size(), 5)
        << output.toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("exit code: ")).size(), 5);
    EXPECT_EQ(lines.filter(QStringLiteral("exit code: 0")).size(), 5);
    for (const char* expected : { "tarvo.sample.product 1.0.0            false     "
                                  "Tarvo Sample Product ",
             "tarvo.sample.core     1.0.0            true      Sample core    ",
             "The installation completed successfully.", "bin/sample-tool is back.",
             "The removal completed successfully.",
             "The installation folder holds no installed file any more." })
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected;
}

} // namespace
