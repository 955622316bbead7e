/*
 * Runs tables of paths through the functions that split a path and the one that finds device
 * names, comparing each result with the text in its row.
 */
#include <gtest/gtest.h>

#include "platform/sysutils.h"

namespace {

struct TPathCase {
    const wchar_t* Path;
    const wchar_t* FilePath;
    const wchar_t* FileDir;
    // Includes the dot, so "page." gives "." and "page" nothing; the dot in C:\v1.2\page belongs
    // to a folder and does not count.
    const wchar_t* FileExt;
};

TEST(FilePath, SplitsAtTheLastSeparatorAndTheLastElementsLastDot) {
    const TPathCase cases[] = {
        {L"C:\\web\\page.html", L"C:\\web\\", L"C:\\web", L".html"},
        {L"C:\\page", L"C:\\", L"C:\\", L""},
        {L"C:\\v1.2\\page", L"C:\\v1.2\\", L"C:\\v1.2", L""},
        {L"/tmp/a.b.js", L"/tmp/", L"/tmp", L".js"},
        {L"page.", L"", L"", L"."},
        {L"page", L"", L"", L""},
        {L"", L"", L"", L""},
    };
    for (const TPathCase& c : cases) {
        // Names the row in a failure, since all rows share these expectations.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Path)));
        EXPECT_EQ(ExtractFilePath(c.Path), c.FilePath);
        EXPECT_EQ(ExtractFileDir(c.Path), c.FileDir);
        EXPECT_EQ(ExtractFileExt(c.Path), c.FileExt);
    }
}

// Windows opens a device for these names in any folder, whatever follows them.
TEST(FilePath, TellsTheNamesOfDevices) {
    const struct {
        const wchar_t* Path;
        // Upper case whatever the path's case, and empty for no device. Only the last element
        // counts, up to its first dot or colon and without trailing spaces: "nul .html" gives NUL.
        const wchar_t* Device;
    } cases[] = {
        {L"C:\\web\\nul.html", L"NUL"},
        {L"C:\\web\\Con.HTML", L"CON"},
        {L"aux", L"AUX"},
        {L"prn.tar.gz", L"PRN"},
        {L"C:\\web\\nul .html", L"NUL"},
        {L"com1.js", L"COM1"},
        {L"LPT9", L"LPT9"},
        {L"conout$.html", L"CONOUT$"},
        {L"nul:stream", L"NUL"},
        {L"com0.html", L""},
        {L"com10.html", L""},
        {L"nullity.html", L""},
        {L"a nul.html", L""},
        {L"C:\\nul\\page.html", L""},
        {L"~nul.html.velmora-new", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Path)));
        EXPECT_EQ(DeviceNameIn(c.Path), c.Device);
    }
}

}  // namespace
