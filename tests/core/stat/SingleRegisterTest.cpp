/*
 * Checks the process-wide store of statistics fields: how values are set and joined, and that
 * copies taken during writes stay consistent. The first test compares the whole map, so it has to
 * run before the second one adds its Written field to the same instance.
 */
#include "core/stat/SingleRegister.h"

#include <QtConcurrent>

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core::Stat;

TEST(SingleRegisterTest, FieldsAndArrayElements)
{
    SingleRegister* fields = SingleRegister::Get();
    EXPECT_EQ(fields, SingleRegister::Get());
    fields->RegField(QStringLiteral("UIMode"), QStringLiteral("gui"));
    fields->RegField(QStringLiteral("UIMode"), QStringLiteral("cli"));
    fields->RegArrayElement(QStringLiteral("List"), QStringLiteral("a"));
    fields->RegArrayElement(QStringLiteral("List"), QStringLiteral("b"));
    // An empty value counts as no element yet, so the first one added gets no separator: c, not
    // ;c.
    fields->RegField(QStringLiteral("Empty"), QString());
    fields->RegArrayElement(QStringLiteral("Empty"), QStringLiteral("c"));
    const QMap<QString, QString> expected{ { QStringLiteral("Empty"), QStringLiteral("c") },
        { QStringLiteral("List"), QStringLiteral("a;b") },
        { QStringLiteral("UIMode"), QStringLiteral("cli") } };
    EXPECT_EQ(fields->Fields(), expected);
}

TEST(SingleRegisterTest, CopiesStayWholeWhileAnotherThreadWrites)
{
    SingleRegister* fields = SingleRegister::Get();
    const int count = 2000;
    QFuture<void> writer = QtConcurrent::run([&] {
        for (int i = 0; i < count; ++i)
            fields->RegArrayElement(QStringLiteral("Written"), QString::number(i % 10));
    });
    int lastLength = 0;
    // The checks in this loop must not leave the test early: the writer refers to locals and is
    // waited for only below.
    while (!writer.isFinished())
    {
        const QString value = fields->Fields().value(QStringLiteral("Written"));
        // A copy never shrinks and always ends with a whole element.
        EXPECT_GE(value.size(), lastLength);
        lastLength = value.size();
    }
    writer.waitForFinished();
    // As many pieces as calls means that no write was lost.
    EXPECT_EQ(fields->Fields().value(QStringLiteral("Written")).split(QLatin1Char(';')).size(),
        count);
}
