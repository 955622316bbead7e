// The skin's run scan: which pixels a picture's runs cover, in which order their points
// come, and that the row and the per-pixel forms agree.
#include "controls/shapedform/run_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "counting_allocator.h"

// Found by argument-dependent lookup, so beside TRunPoint in the global namespace.
std::ostream& operator<<(std::ostream& Out, const TRunPoint& Point) {
    return Out << "(" << Point.X << ", " << Point.Y << ")";
}

namespace {

using TBgr = std::array<std::uint8_t, 3>;

// Colours of the pictures drawn as text. b, g and r differ from '.' in one byte each.
TBgr ColourOf(char C) {
    switch (C) {
        case '.':
            return {10, 20, 30};
        case 'b':
            return {11, 20, 30};
        case 'g':
            return {10, 21, 30};
        case 'r':
            return {10, 20, 31};
        case '#':
            return {0, 0, 0};
        // Every letter without a case of its own, such as 'w', becomes white, so a mistyped letter
        // in a picture gives a white pixel and no error.
        default:
            return {255, 255, 255};
    }
}

enum class TRowOrder { TopRowFirst, BottomRowFirst };

// A picture as plain pixels, and the same pixels laid out as a bitmap's bits: rows padded
// to four bytes (the padding never of the key colour), stored top or bottom row first.
class TTestPicture {
  public:
    // The pixels start as {0, 0, 0}, so until Set is called the whole picture is one colour and
    // has only key pixels.
    TTestPicture(int Width, int Height) : FWidth(Width), FHeight(Height), FPixels(Width * Height) {}

    // The first row fixes the width and every row is indexed up to it, so all rows must have the
    // same length. An empty list gives a picture of 0 by 0.
    explicit TTestPicture(const std::vector<std::string>& Rows)
        : TTestPicture(Rows.empty() ? 0 : static_cast<int>(Rows[0].size()),
                       static_cast<int>(Rows.size())) {
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x)
                Set(x, y, ColourOf(Rows[y][x]));
    }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    const TBgr& At(int X, int Y) const { return FPixels[Y * FWidth + X]; }
    void Set(int X, int Y, TBgr Colour) { FPixels[Y * FWidth + X] = Colour; }
    // The key is whatever colour the top-left pixel has, so that pixel itself can never belong to
    // a run.
    bool IsKey(int X, int Y) const { return At(X, Y) == At(0, 0); }

    // The result points into FBits, which each call fills anew. It is therefore usable only while
    // the picture lives, and a second call changes what an earlier result shows.
    TPixelRows Rows(TRowOrder Order) {
        // Rounds the row's bytes up to a multiple of four: 3 pixels take 9 bytes and get 12, while
        // 4 pixels fill their 12 exactly.
        const int stride = (3 * FWidth + 3) / 4 * 4;
        // Everything is filled first and the pixels written over it, which leaves 0xEE in the
        // padding. A scan that ran past the width would take it for pixels of a run.
        FBits.assign(static_cast<std::size_t>(stride) * FHeight, 0xEE);
        for (int y = 0; y < FHeight; ++y) {
            const int stored = Order == TRowOrder::TopRowFirst ? y : FHeight - 1 - y;
            for (int x = 0; x < FWidth; ++x)
                for (int i = 0; i < 3; ++i)
                    FBits[stored * stride + 3 * x + i] = At(x, y)[i];
        }
        if (Order == TRowOrder::TopRowFirst) return {FWidth, FHeight, FBits.data(), stride};
        // The picture's top row is stored last, so the start is that row and the negative stride
        // walks back. With 3 rows of 12 bytes the rows begin at 24, 12 and 0. This needs at least
        // one row.
        return {FWidth, FHeight, FBits.data() + (FHeight - 1) * stride, -stride};
    }

    // The pixel as a canvas gives it: red in the low byte.
    std::uint32_t Color(int X, int Y) const {
        // The bytes are held blue first, so they are put together in reverse: '.' is {10, 20, 30}
        // and gives 30 + 20 * 256 + 10 * 65536 = 660510.
        const TBgr& p = At(X, Y);
        return p[2] | p[1] << 8 | p[0] << 16;
    }

  private:
    int FWidth;
    int FHeight;
    std::vector<TBgr> FPixels;
    std::vector<std::uint8_t> FBits;
};

struct TRun {
    int Left;
    int Right;  // one past the last pixel
    int Row;
    bool operator==(const TRun&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TRun& Run) {
    return Out << "[" << Run.Left << ".." << Run.Right << " row " << Run.Row << "]";
}

// Copies the points, so the result stays as it is when Runs is filled by a later scan.
std::vector<TRunPoint> PointsOf(const TRunPolygons& Runs) {
    return {Runs.Points(), Runs.Points() + Runs.Count() * TRunPolygons::PointsPerRun};
}

// The runs, each read back from its four points after checking that they name the
// rectangle of one row in the order (left, top), (right, top), (right, bottom),
// (left, bottom). Only the first misshapen run is reported.
std::vector<TRun> RunsOf(const TRunPolygons& Runs, TRunPoint Origin = {0, 0}) {
    std::vector<TRun> runs;
    bool reported = false;
    for (int i = 0; i < Runs.Count(); ++i) {
        const TRunPoint* p = Runs.Points() + 4 * i;
        const int left = p[0].X, right = p[1].X, top = p[0].Y;
        // Left, right and top are taken from the first two points, and the others must agree with
        // them. A run of no width fails too, as left must be less than right.
        const bool wellFormed =
            Runs.PointCounts()[i] == 4 && left < right && p[1] == TRunPoint{right, top} &&
            p[2] == TRunPoint{right, top + 1} && p[3] == TRunPoint{left, top + 1};
        if (!wellFormed && !reported) {
            ADD_FAILURE() << "run " << i << " of " << Runs.PointCounts()[i] << " points " << p[0]
                          << " " << p[1] << " " << p[2] << " " << p[3];
            reported = true;
        }
        // A misshapen run is still added, which keeps the list as long as Runs. Taking off the
        // origin returns to picture coordinates: with origin (5, 9), points from (6, 9) to (8, 9)
        // become [1..3 row 0].
        runs.push_back({left - Origin.X, right - Origin.X, top - Origin.Y});
    }
    return runs;
}

// The runs must cover every pixel that differs from the top-left one exactly once and no
// other pixel, and be as long as they can be: one run for each stretch of such pixels.
void ExpectOutlines(const TTestPicture& Picture, const TRunPolygons& Runs,
                    TRunPoint Origin = {0, 0}) {
    const int w = Picture.Width(), h = Picture.Height();
    std::vector<int> cover(static_cast<std::size_t>(w) * h, 0);
    for (const TRun& run : RunsOf(Runs, Origin)) {
        // Must come before the counting below, which would otherwise write outside cover. On
        // failure it leaves the function, so the later checks are skipped.
        ASSERT_TRUE(run.Row >= 0 && run.Row < h && run.Left >= 0 && run.Right <= w) << run;
        for (int x = run.Left; x < run.Right; ++x)
            ++cover[run.Row * w + x];
    }
    int stretches = 0, wrong = 0;
    std::string firstWrong;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = !Picture.IsKey(x, y);
            // The count goes up only for a wrong pixel, because && stops at a right one, and the
            // text is made only for the first of them.
            if (cover[y * w + x] != (inside ? 1 : 0) && wrong++ == 0)
                firstWrong = "pixel " + std::to_string(x) + ", " + std::to_string(y) +
                             (inside ? " differs from the key" : " has the key colour") +
                             ", covered " + std::to_string(cover[y * w + x]) + " times";
            // A stretch is counted at its first pixel, the one in column 0 or just after a key
            // pixel. In ".##.##." these are columns 1 and 4, so two stretches.
            if (inside && (x == 0 || Picture.IsKey(x - 1, y))) ++stretches;
        }
    EXPECT_EQ(wrong, 0) << "first: " << firstWrong;
    // Coverage alone would accept [1..3] split into [1..2] and [2..3]. Once the coverage is right,
    // an equal count means that no stretch was split.
    EXPECT_EQ(Runs.Count(), stretches);
}

void ScanByPixel(const TTestPicture& Picture, TRunPoint Origin, TRunPolygons& Runs) {
    ScanRuns(
        Picture.Width(), Picture.Height(), [&](int x, int y) { return Picture.Color(x, y); },
        Origin, Runs);
}

// Runs lists the expected runs row by row from the top, and from left to right within a row; the
// comparison depends on that order.
struct TScanCase {
    std::string Name;
    std::vector<std::string> Rows;
    std::vector<TRun> Runs;
};

// GoogleTest calls this to show the parameter of a failing case, so the picture appears as drawn,
// one row to a line.
void PrintTo(const TScanCase& Row, std::ostream* Out) {
    for (const std::string& line : Row.Rows)
        *Out << "\n    " << line;
}

class ScanningAPicture : public ::testing::TestWithParam<TScanCase> {};

TEST_P(ScanningAPicture, GivesItsRunsFromEveryForm) {
    const TScanCase& row = GetParam();
    TTestPicture picture(row.Rows);
    // One object serves all three scans, so each has to replace the runs of the one before.
    TRunPolygons runs;
    for (TRowOrder order : {TRowOrder::TopRowFirst, TRowOrder::BottomRowFirst}) {
        SCOPED_TRACE(order == TRowOrder::TopRowFirst ? "top row first" : "bottom row first");
        ScanRuns(picture.Rows(order), {0, 0}, runs);
        EXPECT_EQ(RunsOf(runs), row.Runs);
        // Checks against the pixels themselves, independently of the table, so a wrong expectation
        // in the table shows up as well.
        ExpectOutlines(picture, runs);
    }
    SCOPED_TRACE("pixel by pixel");
    ScanByPixel(picture, {0, 0}, runs);
    EXPECT_EQ(RunsOf(runs), row.Runs);
    ExpectOutlines(picture, runs);
}

// Each run is given as left, right, row. The name of a case becomes part of the test's name, so it
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ScanningAPicture,
    ::testing::Values(TScanCase{"KeyColourInsideMakesHoles",
                                {".#####.", ".##.##.", ".#.#.#."},
                                {{1, 6, 0}, {1, 3, 1}, {4, 6, 1}, {1, 2, 2}, {3, 4, 2}, {5, 6, 2}}},
                      TScanCase{"RunsReachingTheRightEdgeEndThere",
                                {".##", "###", "..#"},
                                {{1, 3, 0}, {0, 3, 1}, {2, 3, 2}}},
                      TScanCase{"AllOfTheKeyColour", {"....", "....", "...."}, {}},
                      TScanCase{"RowsOfOnePixel", {".", "#", ".", "w"}, {{0, 1, 1}, {0, 1, 3}}},
                      TScanCase{"OnePixel", {"#"}, {}},
                      TScanCase{"KeyIsWhateverTheTopLeftPixelIs",
                                {"#..#", "....", "####"},
                                {{1, 3, 0}, {0, 4, 1}}},
                      TScanCase{"ColoursDifferingInOneByteOnly",
                                {"..b.g.r.", "bgr....."},
                                {{2, 3, 0}, {4, 5, 0}, {6, 7, 0}, {0, 3, 1}}},
                      TScanCase{"NeighbouringColoursJoinIntoOneRun",
                                {".#w#w.", "w#...."},
                                {{1, 5, 0}, {0, 2, 1}}}),
    [](const auto& Info) { return Info.param.Name; });

TEST(RunScan, GivesThePointsOfEachRunInOrderShiftedByTheOrigin) {
    TTestPicture picture({".##", "#.."});
    TRunPolygons runs;
    ScanRuns(picture.Rows(TRowOrder::TopRowFirst), {5, 9}, runs);
    // The first run, columns 1 to 3 of row 0, moves by (5, 9) to x from 6 to 8 and y from 9 to 10.
    // The second starts in column 0, hence at x = 5.
    const std::vector<TRunPoint> expected{{6, 9},  {8, 9},  {8, 10}, {6, 10},
                                          {5, 10}, {6, 10}, {6, 11}, {5, 11}};
    EXPECT_EQ(PointsOf(runs), expected);
    // Stops the test before the two counts below are read if there are fewer runs than that.
    ASSERT_EQ(runs.Count(), 2);
    EXPECT_EQ(runs.PointCounts()[0], 4);
    EXPECT_EQ(runs.PointCounts()[1], 4);

    ScanByPixel(picture, {5, 9}, runs);
    EXPECT_EQ(PointsOf(runs), expected);
}

TEST(RunScan, APictureWithoutPixelsHasNoRunsAndForgetsEarlierOnes) {
    TTestPicture earlier({".#", "#."});
    std::vector<std::uint8_t> bits(12, 0x80);
    // No columns and rows, no rows, no columns, and a size without bits: each must count as a
    // picture without pixels.
    const std::vector<TPixelRows> pictures{
        {0, 0, nullptr, 0}, {3, 0, bits.data(), 12}, {0, 3, bits.data(), 12}, {3, 3, nullptr, 12}};
    TRunPolygons runs;
    for (const TPixelRows& picture : pictures) {
        SCOPED_TRACE(std::to_string(picture.Width) + " x " + std::to_string(picture.Height));
        // Puts two runs in first, since otherwise a scan that left Runs untouched would pass as
        // well.
        ScanRuns(earlier.Rows(TRowOrder::TopRowFirst), {0, 0}, runs);
        ASSERT_EQ(runs.Count(), 2);
        ScanRuns(picture, {0, 0}, runs);
        EXPECT_TRUE(runs.Empty());
        EXPECT_EQ(runs.Count(), 0);
    }
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{4, 0}, std::pair{0, 4}}) {
        ScanRuns(earlier.Rows(TRowOrder::TopRowFirst), {0, 0}, runs);
        ScanRuns(
            width, height,
            [](int x, int y) {
                // Not even the key may be read here, as there is no top-left pixel.
                ADD_FAILURE() << "read pixel " << x << ", " << y << " of an empty picture";
                return 0;
            },
            {0, 0}, runs);
        EXPECT_TRUE(runs.Empty());
    }
}

TEST(RunScan, RecordsEveryRunOfAPictureWithMoreThan25000) {
    TTestPicture board(400, 130);
    // A chessboard makes each run one pixel long: 200 in a row of 400, so 26000 runs and 104000
    // points in 130 rows. The top-left pixel is '.', which makes '#' the runs.
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x)
            board.Set(x, y, ColourOf((x + y) % 2 ? '#' : '.'));
    TRunPolygons runs;
    ScanRuns(board.Rows(TRowOrder::BottomRowFirst), {3, 4}, runs);
    EXPECT_EQ(runs.Count(), 400 * 130 / 2);
    ExpectOutlines(board, runs, {3, 4});
}

TTestPicture RandomPicture(int Width, int Height, unsigned Seed) {
    std::mt19937 random(Seed);
    // Few colours, the key ('.') the most common, so that runs and holes of every length occur.
    const std::string colours = "....#wbgr";
    // Both ends are included, so the picks are 0 to 8 and '.' comes up in four of nine. A seed
    // repeats its picture with the same standard library, but another library may draw
    // differently.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(colours.size()) - 1);
    TTestPicture picture(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            picture.Set(x, y, ColourOf(colours[pick(random)]));
    // Makes '.' the key whatever was drawn there; any other colour would turn the many '.' pixels
    // into runs.
    picture.Set(0, 0, ColourOf('.'));
    return picture;
}

TEST(RunScan, PixelByPixelGivesTheSameRunsAsRows) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The widths 98, 99 and 100 give rows with 2, 3 and no bytes of padding.
        TTestPicture picture = RandomPicture(97 + seed, 61, seed);
        TRunPolygons byRows, byPixel;
        ScanRuns(picture.Rows(TRowOrder::BottomRowFirst), {12, 30}, byRows);
        ScanByPixel(picture, {12, 30}, byPixel);
        // Makes sure the comparison below has something to compare, as two empty results would
        // agree too.
        ASSERT_GT(byRows.Count(), 500);
        EXPECT_EQ(PointsOf(byPixel), PointsOf(byRows));
        EXPECT_EQ(byPixel.Count(), byRows.Count());
        ExpectOutlines(picture, byRows, {12, 30});
    }
}

TEST(RunScan, ARepeatedScanAllocatesNothing) {
    TTestPicture large = RandomPicture(300, 200, 7);
    TTestPicture small = RandomPicture(40, 30, 8);
    // Both layouts are made before the counting starts, because filling the bits allocates. Each
    // picture has its own bits, so the two stay valid side by side.
    const TPixelRows largeRows = large.Rows(TRowOrder::BottomRowFirst);
    const TPixelRows smallRows = small.Rows(TRowOrder::TopRowFirst);
    TRunPolygons runs;
    // This first scan of the large picture lets runs grow to the size that the counted scans then
    // have to manage with.
    ScanRuns(largeRows, {0, 0}, runs);
    const int largeCount = runs.Count();

    StartCountingAllocations();
    // The small picture comes in between to show that holding fewer runs does not give up the room
    // needed for the large one again.
    ScanRuns(smallRows, {0, 0}, runs);
    const int smallCount = runs.Count();
    ScanByPixel(large, {0, 0}, runs);
    ScanRuns(largeRows, {0, 0}, runs);
    // The contents are checked only after this, since the checking functions allocate vectors of
    // their own.
    EXPECT_EQ(StopCountingAllocations(), 0);

    EXPECT_LT(smallCount, largeCount);
    ExpectOutlines(large, runs);
    // Scanned again outside the counting, to check that no runs of the large picture remain behind
    // the fewer ones of the small.
    ScanRuns(smallRows, {0, 0}, runs);
    ExpectOutlines(small, runs);
}

}  // namespace
