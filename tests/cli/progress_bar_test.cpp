// The progress line: at most ten redraws a second, the end always drawn, the time left once an
// estimate is worth showing, nothing at all when stderr is no terminal.
#include "cli/ProgressBar.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Recorded
{
    std::int64_t now = 0;
    QStringList lines;
};

ProgressBar barFor(Recorded& r, bool enabled = true)
{
    return ProgressBar(enabled, [&r] { return r.now; }, [&r](const QString& text) { r.lines << text; });
}

} // namespace

TEST(ProgressBar, RedrawsAtMostTenTimesASecondAndAlwaysTheEnd)
{
    Recorded r;
    {
        ProgressBar bar = barFor(r);
        // 1000 chunks over two seconds, every one a new permille.
        for (int i = 1; i <= 1000; ++i) {
            r.now = i * 2;
            bar.show(static_cast<std::uint64_t>(i), 1000, QStringLiteral("session 1/1"));
        }
    }
    // The first, one per 100 ms after it (19), the end, and the final line feed.
    ASSERT_EQ(r.lines.size(), 1 + 19 + 1 + 1);
    EXPECT_TRUE(r.lines[r.lines.size() - 2].contains(QStringLiteral("100%")));
    EXPECT_EQ(r.lines.back(), QStringLiteral("\n"));
}

TEST(ProgressBar, ShowsTheTimeLeftFromThePace)
{
    Recorded r;
    ProgressBar bar = barFor(r);
    bar.show(0, 100, QStringLiteral("export"));
    r.now = 500;
    bar.show(10, 100, QStringLiteral("export"));
    EXPECT_FALSE(r.lines.back().contains(QStringLiteral("left"))) << "too early for an estimate";
    r.now = 30000; // 30 % in 30 s: 70 s to go
    bar.show(30, 100, QStringLiteral("export"));
    EXPECT_TRUE(r.lines.back().contains(QStringLiteral("1:10 left"))) << r.lines.back().toStdString();
}

TEST(ProgressBar, SilentWithoutATerminal)
{
    Recorded r;
    {
        ProgressBar bar = barFor(r, false);
        bar.show(1, 2, QStringLiteral("x"));
        bar.show(2, 2, QStringLiteral("x"));
    }
    EXPECT_TRUE(r.lines.isEmpty());
}
