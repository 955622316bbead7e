/*
 * Splits a table of paths with ExtractFilePath, ExtractFileDir and ExtractFileExt and compares
 * each result with its row's expected text.
 */
#include <gtest/gtest.h>

#include "platform/sysutils.h"

namespace {

struct TPathCase {
    const wchar_t* Path;
    const wchar_t* FilePath;
    const wchar_t* FileDir;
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
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Path)));
        EXPECT_EQ(ExtractFilePath(c.Path), c.FilePath);
        EXPECT_EQ(ExtractFileDir(c.Path), c.FileDir);
        EXPECT_EQ(ExtractFileExt(c.Path), c.FileExt);
    }
}

}  // namespace
